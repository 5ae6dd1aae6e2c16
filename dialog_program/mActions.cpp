#include "dialog_program/mActions.h"

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/qyRegistry.h"
#include "dialog_program/DialogGlobals.h"
#include "platform/Win32.h"

namespace qy {

namespace dialog {

DialogGlobals& DG() {
  return P().State<DialogGlobals>();
}

}  // namespace dialog

namespace mActions {

namespace {

std::string BranchSection(const std::string& sSection) {
  return "Software\\Tarnwick\\" + G().gsAppTitle + "\\" + sSection;
}

constexpr const char* kNotFound = "The registry value was not found";

}  // namespace

Variant GetRegSetting(const std::string& sSection, const std::string& sKey, const Variant& vDefault) {
  return PassOn({"mActions.GetRegSetting(sSection,sKey,vDefault)",
                 [&] {
                   return Values{sSection, sKey, vDefault};
                 }},
                [&] {
                  qyRegistry oReg;
                  oReg.ClassKey(platform::HKEY_CURRENT_USER);
                  oReg.SectionKey(BranchSection(sSection));
                  oReg.ValueKey(sKey);
                  oReg.Default(vDefault);
                  return oReg.RegValue();
                });
}

void SaveRegSetting(const std::string& sSection, const std::string& sKey, const Variant& vValue) {
  PassOn({"mActions.SaveRegSetting(sSection,sKey,vValue)",
          [&] {
            return Values{sSection, sKey, vValue};
          }},
         [&] {
           qyRegistry oReg;
           oReg.ValueType(1);
           oReg.ClassKey(platform::HKEY_CURRENT_USER);
           oReg.SectionKey(BranchSection(sSection));
           oReg.ValueKey(sKey);
           oReg.RegValue(vValue);
         });
}

void GetGlobalVariables() {
  PassOn({"mActions.GetGlobalVariables"}, [&] {
    Globals& g = G();
    const std::filesystem::path ownFolder = P().module.path.parent_path();
    g.gsAppTitle = dialog::kProductTitle;
    const std::string sAppFolder = GetRegSetting("Settings", "AppFolder", ownFolder.string()).Text();
    g.gsAppFolder = sAppFolder.empty() ? ownFolder : std::filesystem::path(sAppFolder);
    g.gsAppVersion = GetRegSetting("Settings", "Version", kNotFound).Text();
    g.gsOutlookExtendedVersion = GetRegSetting("Settings", "OutlookExtendedVersion", kNotFound).Text();
    g.gsOutlookAddins = GetRegSetting("Settings", "OutlookAddins", kNotFound).Text();
    dialog::DG().gsFileName = std::string("Not Applicable in ") + dialog::kProgramTitle;
    // The log lies next to the program itself: a registry value never
    // chooses where the program writes.
    g.gsErrorFileName = ownFolder / "Error.log";
  });
}

void HandleDialogError() {
  IgnoreErrors([&] {
    if (HuntERR31::IsAppError()) return;
    // The report goes to the log before the status is written: a failing
    // registry write would record a report of its own in its place.
    IgnoreErrors([&] {
      Globals& g = G();
      if (g.gsErrorFileName.empty()) g.gsErrorFileName = P().module.path.parent_path() / "Error.log";
      HuntERR31::LogError(g.gsErrorFileName);
    });
    IgnoreErrors([&] { SaveRegSetting("Dialog", "DialogStatus", "Dialog Error"); });
  });
}

// The error end that the shared recording calls (CheckContinue and the
// record-only handler shape) is the program's own.
void HandleError() {
  HandleDialogError();
}

}  // namespace mActions
}  // namespace qy
