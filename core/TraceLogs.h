// The trace logs kept beside the add-in: DebugCurrent.log, written by the
// trace of this run, and DebugPrevious.log, the last run's.
#pragma once

namespace qy::HuntERR31 {

// Rotates the trace logs at start-up: the last run's DebugCurrent.log
// becomes DebugPrevious.log while diagnostics are on; both go while they
// are off. Then the add-in object's start-time text restarts.
void CleanUpDebugLogs();

}  // namespace qy::HuntERR31
