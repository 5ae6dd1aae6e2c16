// dsrAddIn: the add-in object that Outlook creates and connects.
#pragma once

namespace qy {

class dsrAddIn {
public:
  // Rotates the trace logs at start-up: the last run's DebugCurrent.log
  // becomes DebugPrevious.log while diagnostics are on; both go while they
  // are off. Then the add-in object's start-time text restarts.
  void CleanUpDebugLogs();
};

}  // namespace qy
