// Clearing the model for a new task: the mechanism part of "新建任务".
//
// The main window's ResetModel calls this and then resets what the windows own
// (editor state, curve history, timers, controls).
#pragma once

#include "core/model/mechanism.h"

namespace tavolin {

// Every table and driver list emptied (records in use cleared), the solve plan
// emptied, ProxyDrive (0, 0, 0), the proxy gear copy all zero, no remark,
// ReciprocatingMode, AnalysisOk and AssemblyFailed false, MaxDriverSpeed 0,
// FailureRecord.Kind 0. TimeStep is kept: the next analysis sets it anew.
void ClearMechanism(Mechanism& m);

}  // namespace tavolin
