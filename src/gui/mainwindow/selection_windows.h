// The windows a canvas click opens in analysis and watch state: the main
// window's hit variables in and out of the core's click result, and the
// parameter or result window of the element the click selected.
#pragma once

#include "core/editing/selection_clicks.h"

namespace tavolin {

class MainWindow;

HitVariables HitVariablesOf(const MainWindow& w);
void SetHitVariables(MainWindow& w, const HitVariables& hits);

// Opens the parameter window named, on the element the hit variables name.
void OpenParameterWindow(MainWindow& w, ParameterWindowKind kind);
// Opens the result window named, on the element the hit variables name.
void OpenResultWindow(MainWindow& w, ResultWindowKind kind);

}  // namespace tavolin
