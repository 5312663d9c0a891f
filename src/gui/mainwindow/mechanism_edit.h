// One command's edit of the mechanism, for the change history: the tables as
// they were when the command began are kept as an undo step when it ends,
// if the command changed them. A refused edit (missing input, a full table)
// leaves the tables as they were and so records nothing.
#pragma once

#include <memory>

#include "gui/mainwindow/main_window.h"

namespace tavolin {

class MechanismEdit {
public:
    explicit MechanismEdit(MainWindow& w)
        : w_(w), before_(std::make_unique<Mechanism>(w.model())) {}
    ~MechanismEdit() { w_.recordEdit(*before_); }
    MechanismEdit(const MechanismEdit&) = delete;
    MechanismEdit& operator=(const MechanismEdit&) = delete;

private:
    MainWindow& w_;
    std::unique_ptr<Mechanism> before_;
};

}  // namespace tavolin
