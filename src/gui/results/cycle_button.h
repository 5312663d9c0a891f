// The button of a result window that opens the cycle diagram "运动线图" for
// the window's element; the result window then closes, as it does whenever
// another window takes the focus.
#pragma once

#include <vector>

#include <QFont>
#include <QRect>
#include <QString>

#include "core/analysis/cycle.h"

class QPushButton;
class QWidget;

namespace tavolin {

class MainWindow;

// Placed at `twips` in `window`; a vertical one reads its caption top to
// bottom, one character a row (for a narrow strip beside a plot).
// The vertical button's caption font: `font`, made smaller until `caption`
// fits in `inside` (the button less its frame), turned a quarter round when
// `turned`, else one character a row.
QFont VerticalCaptionFont(const QFont& font, const QString& caption, QSize inside, bool turned);

QPushButton* AddCycleButton(QWidget* window, MainWindow& main, const QRect& twips, bool vertical,
                            const std::vector<CycleChannel>& channels);

}  // namespace tavolin
