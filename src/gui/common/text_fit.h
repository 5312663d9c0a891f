// Room for texts longer than the controls the design gave them: the English
// translation's. The windows place their controls at fixed places made for
// the Chinese texts; in English windows a label or button too narrow for its
// text widens, first into the free space on its row, then by opening a
// column at its right edge (what lies right of the edge moves right, what
// spans it widens, so columns of boxes stay aligned); a wrapping label too
// short for its text opens a row below it the same way; and the window grows
// by what its contents grew. Chinese windows keep the design's places.
//
// The places a window's code gives its controls stay the design: each fit
// starts again from them, so a fit after a text changes never adds up.
#pragma once

class QObject;
class QWidget;

namespace tavolin {

enum class GrowTo { Right, Left };

// Fits the texts of `container`'s controls (and of the group boxes among
// them) now, growing `container` to the right, or to the left keeping its
// right edge. Does nothing in a Chinese window or in a container with a
// layout (the layout fits it).
void FitTexts(QWidget* container, GrowTo grow = GrowTo::Right);

// Keeps every window fitted while the English translation is installed:
// when a window is shown and whenever the text of one of its controls
// changes. Installed and removed with the language.
void KeepWindowsFitted(bool on);

// A control whose size is the window's own business (a value label, a
// vertical legend): the fit leaves it as it is.
void KeepSize(QWidget* control);

}  // namespace tavolin
