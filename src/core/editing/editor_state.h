// The canvas tools' pending-click state: what an unfinished bar, track,
// slider, gear or fixed connection has picked so far, and the gear window's
// wait for its reference bar. All zero at start and after a new task.
#pragma once

#include "core/model/mechanism.h"

namespace tavolin {

struct EditorState {
    Ref PendingPoint = 0;     // start point of the bar or track being drawn
    Ref NewBarStart = 0;      // first end of the bar or track being created
    Ref NewBarEnd = 0;        // second end of the bar or track being created
    bool SliderCreated = false;
    bool AwaitingExtensionEnd = false;  // next click gives the extension bar's far end
    Ref PendingGearCentre = 0;
    Ref FixFirstBar = 0;      // bar-bar fixing: bar picked first
    Ref FixFirstPick = 0;     // gear-bar fixing: gear or bar picked first
    bool FixFirstIsGear = false;
    bool PickingGearReference = false;  // the gear window waits for a bar click
    double SnapX = 0, SnapY = 0;        // result of the last projection onto a bar
};

}  // namespace tavolin
