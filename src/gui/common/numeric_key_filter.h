// The key filter of every numeric text box: a typed character above code 31
// that is not a digit, a full stop or a minus sign is discarded; control
// characters (backspace, Enter) and keys without text pass. Nothing else is
// checked while typing, so "-", "1.2.3" or "3-" can be typed; the box's owner
// decides what such text means when it reads it.
#pragma once

#include <QObject>

class QWidget;

namespace tavolin {

class NumericKeyFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Filters the keys typed into `box`; the filter is owned by the box.
    static void install(QWidget* box);

    // Whether a typed character passes.
    static bool passes(QChar c);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tavolin
