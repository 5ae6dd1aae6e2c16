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

namespace {

constexpr std::string_view kHeaderTemplate =
    "Error: %Descr% %nl%"
    "    Time: %Time%    Computer: %Comp% %nl%"
    "    Start Times:%StartTimes% %nl%"
    "    Close Times:%CloseTimes% %nl%"
    "    OS: %OS% %nl%"
    "    Language: %OSLanguage%  ID: %OSLanguageID% %nl%"
    "    Outlook Language: %OLLanguage%  ID: %OLLanguageID% %nl%"
    "    Search Language: %SearchLanguage% %nl%"
    "    %appTitle% %QYVer%   Outlook %olVer% %nl%"
    "      Addin:  %olAddins% %nl%"
    "    Menus Filename: %Filename% %nl%"
    "    Report Loaded: %ReportLoaded% %nl%"
    "    Derazozade Menu Loaded: %DerazozadeLoaded% %nl%"
    "    Filter Menu Loaded: %FilterLoaded% %nl%"
    "    Search Menu Loaded: %SearchLoaded% %nl%"
    "    Error Application: %App% %Ver% %nl%"
    "    Error Source: %Source% %nl%"
    "    Error Method: %MethodName% %nl%"
    "    Error Name: %ErrName% %nl%"
    "    Error Number: %ErrNum% %nl%"
    "    Error Hex: %ErrHex% %nl%";

}  // namespace

std::string_view HeaderTemplate() {
  return kHeaderTemplate;
}

std::string ModuleField(std::string_view name) {
  if (name == "DPI") return {};
  const std::string& notApplicable = dialog::DG().gsFileName;
  if (!notApplicable.empty()) return notApplicable;
  // Before the start-up values are read.
  return std::string("Not Applicable in ") + dialog::kProgramTitle;
}

}  // namespace qy::HuntERR31
