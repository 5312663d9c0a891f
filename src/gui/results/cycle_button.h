// The button of a result window that opens the cycle diagram "运动线图" for
// the window's element; the result window then closes, as it does whenever
// another window takes the focus.
#pragma once

#include <vector>

#include <QRect>

#include "core/analysis/cycle.h"

class QPushButton;
class QWidget;

namespace tavolin {

class MainWindow;

// Placed at `twips` in `window`; a vertical one reads its caption top to
// bottom, one character a row (for a narrow strip beside a plot).
QPushButton* AddCycleButton(QWidget* window, MainWindow& main, const QRect& twips, bool vertical,
                            const std::vector<CycleChannel>& channels);

}  // namespace tavolin
