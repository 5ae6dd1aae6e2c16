// The Dialog program's report header. The program shares the add-in's error
// recording, but it cannot know the add-in's running state: the start and
// close times, the languages, the menus file and the loaded windows and
// menus read "Not Applicable in Dialog". It shows no DPI and calls the
// search-language line "Search Language:".
#include <string>
#include <string_view>

#include "core/HuntERR31.h"
#include "dialog_program/DialogGlobals.h"

namespace qy::HuntERR31 {

std::string HeaderTemplate() {
  return HeaderTemplateWith("    OS: %OS%", "    Search Language: %SearchLanguage%");
}

std::string ModuleField(std::string_view name) {
  if (name == "DPI") return {};
  const std::string& notApplicable = dialog::DG().gsFileName;
  if (!notApplicable.empty()) return notApplicable;
  // Before the start-up values are read.
  return std::string("Not Applicable in ") + dialog::kProgramTitle;
}

}  // namespace qy::HuntERR31
