// The Dialog program's process-wide values beyond the shared Globals: its
// title and the file-name line of its error reports.
#pragma once
#include <string>

namespace qy::dialog {

// The program's title, which names it in its error reports.
inline constexpr const char* kProgramTitle = "Dialog";
// The product title, which also names the run-time registry branch.
inline constexpr const char* kProductTitle = "Quillory";
// The only command line the program accepts.
inline constexpr const char* kStartDialog = "/StartDialog";

struct DialogGlobals {
  // "Not Applicable in " + the program's title: the menus-file line and every
  // other line about the add-in's running state that the program cannot know.
  std::string gsFileName;
};

DialogGlobals& DG();

}  // namespace qy::dialog
