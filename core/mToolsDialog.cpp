// The dialog bridge: the add-in shows no message box, file window or
// progress window in Outlook's process. Each request is described in the
// run-time registry section "Dialog" (the progress window in "Progress
// Bar"), handed to Pellwin's DialogHost, which runs the Dialog program next
// to the add-in, and its result is read back from the same section.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "core/mFiles.h"
#include "core/mShared.h"
#include "core/mTools.h"
#include "platform/Fonts.h"
#include "platform/Machine.h"
#include "platform/forms/Controls.h"
#include "platform/pellwin/DialogHost.h"
#include "platform/win/Windows.h"
#include "resources/Resources.h"

namespace qy::mTools {

namespace {

constexpr const char* kProgressBar = "Progress Bar";
constexpr const char* kDialogClosed = "Dialog Closed";
constexpr std::int32_t VBERR_DIVISION_BY_ZERO = 11;

// The last whole percent written to the progress window and the last one
// shown by a progress-bar control of a form: they live for the whole run and
// are never reset.
struct ProgressState {
  std::int32_t lLastProgressCounter = 0;
  std::int32_t lLastPaneCounter = 0;
};

bool IsFileRequest(const std::string& sMsg) {
  return sMsg == "Open New File" || sMsg == "Save New File" || sMsg == "Save File As";
}

Variant ObjectValue(const mShared::WindowObject& o) {
  return o.IsNothing() ? Variant::Object("Nothing", false) : Variant::Object(o.TypeName());
}

// Whether the file holds exactly these bytes. The size is looked at first;
// the file is then compared piece by piece through one buffer (the program
// is large and every dialog and progress window checks it: no copy of the
// whole file is made).
bool FileHolds(const std::filesystem::path& path, std::string_view bytes) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size != bytes.size()) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  constexpr std::size_t kPiece = 64 * 1024;
  std::vector<char> buffer(std::min(kPiece, bytes.size()));
  for (std::size_t offset = 0; offset < bytes.size();) {
    const std::size_t n = std::min(buffer.size(), bytes.size() - offset);
    in.read(buffer.data(), static_cast<std::streamsize>(n));
    if (in.gcount() != static_cast<std::streamsize>(n)) return false;
    if (std::string_view(buffer.data(), n) != bytes.substr(offset, n)) return false;
    offset += n;
  }
  // Nothing may follow what was compared.
  return in.peek() == std::char_traits<char>::eof();
}

// The Dialog program in the add-in's folder is the one the add-in carries:
// written from the resource when missing, and written again when the file
// there differs from it (a stale or foreign program is never started).
void EnsureDialogProgram(const std::filesystem::path& sShellApp) {
  if (mFiles::FileExists(sShellApp)) {
    const std::optional<std::string_view> embedded = resources::Find("Dialog.exe");
    if (embedded && FileHolds(sShellApp, *embedded)) return;
    if (embedded) {
      std::error_code ec;
      std::filesystem::remove(sShellApp, ec);
      if (ec) Raise(VBERR_PERMISSION_DENIED, "Permission denied");
    }
  }
  LoadDataIntoFile("Dialog.exe", sShellApp, false);
}

// The percent of item lItemNumber of lItemCount, halves to the even
// neighbour; a count of 0 fails as the division does.
std::int32_t Percent(std::int32_t lItemNumber, std::int32_t lItemCount) {
  if (lItemCount == 0) {
    if (lItemNumber == 0) Raise(VBERR_OVERFLOW, "Overflow");
    Raise(VBERR_DIVISION_BY_ZERO, "Division by zero");
  }
  return vb::CLng(static_cast<double>(lItemNumber) / static_cast<double>(lItemCount) * 100.0);
}

// The name of the font of the add-in's windows (frmHidden.WindowsFont).
std::string WindowsFontName() {
  return hooks::AddIn().WindowsFont().Name;
}

// Hands the described request to a new DialogHost: mode 1 waits until the
// dialog has closed, mode 0 returns once the progress window has started.
void RunShellDialog(std::int32_t lMode) {
  pellwin::DialogHost host(P().machine(), G().gsAppFolder);
  host.RunShellDialog(lMode);
}

}  // namespace

std::int32_t DialogBox(const std::string& sMsg, std::int32_t Buttons, const std::string& Title,
                       const mShared::WindowObject& objOwner) {
  std::string sRequest = sMsg;
  std::string sTitle = Title;
  return Handled({"mTools.DialogBox(sMsg,Buttons,Title)",
                  [&] {
                    return Values{sRequest, Buttons, sTitle};
                  }},
                 [&] {
                   if (sRequest.empty()) return 0;
                   Globals& g = G();
                   if (sTitle.empty()) sTitle = g.gsAppTitle;
                   g.gsMessage = sRequest;

                   const std::filesystem::path sShellApp = g.gsAppFolder / "Dialog.exe";
                   EnsureDialogProgram(sShellApp);

                   mShared::SaveObjRect("Dialog", objOwner, false);
                   mShared::SaveRegSetting("Dialog", "ShellApp", sShellApp.string());
                   mShared::SaveRegSetting("Dialog", "DialogType", Buttons);
                   mShared::SaveRegSetting("Dialog", "DialogCaption", sTitle);
                   mShared::SaveRegSetting("Dialog", "DialogAction", sRequest);
                   mShared::SaveRegSetting("Settings", "MenusFileName", g.gsMenusFileName);
                   mShared::SaveRegSetting("Dialog", "hCallingProcessID",
                                           static_cast<std::int32_t>(P().machine().windows().GetCurrentProcessId()));
                   // The outcome of an earlier request must not stand for this one.
                   mShared::SaveRegSetting("Dialog", "DialogStatus", "");
                   mShared::SaveRegSetting("Dialog", "DialogError", "");

                   if (sRequest == kProgressBar) {
                     RunShellDialog(0);
                   } else {
                     RunShellDialog(1);
                     DialogMessageCheck(sRequest);
                     if (hooks::MenuBuilderView& report = hooks::MenuBuilder(); report.Loaded() && !report.Closing())
                       report.LayoutPanes();
                   }

                   std::int32_t lResult = 0;
                   IgnoreErrors([&] { lResult = vb::CLng(std::string_view(sRequest)); });
                   return lResult;
                 },
                 // An information box or the progress window: the user sees
                 // nothing of the failure, which is only logged, and the call
                 // answers OK. Any other request passes its failure on.
                 {.cleanUp =
                      [&](Failure& failure) {
                        if (Buttons == 64 && !IsFileRequest(sMsg)) {
                          failure.error.number = ERR_SAVE_ONLY;
                        } else {
                          failure.flags = EA_DEFAULT;
                        }
                      },
                  .after = [] { return 1; }});
}

void DialogMessageCheck(std::string& sMsg) {
  std::string sDialogStatus, sDialogAction, sDialogError;
  PassOn(
      {"mTools.DialogMessageCheck",
       {},
       "sDialogStatus,sDialogAction,sDialogError,sMsg",
       [&] {
         return Values{sDialogStatus, sDialogAction, sDialogError, sMsg};
       }},
      [&] {
        sDialogStatus = mShared::GetRegSetting("Dialog", "DialogStatus", "").Text();
        sDialogAction = mShared::GetRegSetting("Dialog", "DialogAction", "").Text();
        sDialogError = mShared::GetRegSetting("Dialog", "DialogError", "").Text();
        HuntERR31::Check(sDialogStatus == kDialogClosed, ERR_GENERAL,
                         "The shell dialog did not succeed completing the dialog box.");
        if (sDialogAction == "-1") {
          sMsg = "-1";
        } else if (sDialogAction == "-2") {
          sMsg = "-1";
          DialogBox(sDialogError, 16, "File Dialog Error");
        } else if (sDialogAction == "-3") {
          sMsg = "-1";
          DialogBox(
              "An unhandled error occurred during the file dialog.\r\nThe error details are listed below...\r\n\r\n" +
                  HuntERR31::ErrReport(),
              16, "File Dialog Error");
        } else if (IsFileRequest(sMsg)) {
          G().gsMenusFileName = sDialogAction;
        } else {
          sMsg = sDialogAction;
        }
      });
}

void SaveProgressBarSettings(const std::string& sCaption, const mShared::WindowObject& objWindow, bool bCancelButton) {
  PassOn({"mTools.SaveProgressBarSettings(sCaption,objWindow,bCancelButton)",
          [&] {
            return Values{sCaption, ObjectValue(objWindow), bCancelButton};
          }},
         [&] {
           mShared::SaveRegSetting(kProgressBar, "FontName", WindowsFontName());
           mShared::SaveRegSetting(kProgressBar, "FontSize", "8");
           mShared::SaveRegSetting(kProgressBar, "Caption", sCaption);
           mShared::SaveRegSetting(kProgressBar, "CancelButton", vb::BoolText(bCancelButton));
           mShared::SaveRegSetting(kProgressBar, "Cancel", "False");
           mShared::SaveRegSetting(kProgressBar, "Value", "0");
           mShared::SaveObjRect(kProgressBar, objWindow, false);
         });
}

void UpdateProgressBar(const std::shared_ptr<outlook::Explorer>& olExplorer, const std::string& sCaption,
                       std::int32_t& lItemNumber, std::int32_t lItemCount, bool bDoEvents) {
  ProgressState& state = P().State<ProgressState>();
  // Most items of a long run leave the whole percent as it was: that case
  // (which cannot fail) returns before the handler is set up.
  if (lItemCount > 0 && lItemNumber >= 0) {
    if (lItemCount < lItemNumber) lItemNumber = lItemCount;
    if (Percent(lItemNumber, lItemCount) == state.lLastProgressCounter) return;
  }
  std::int32_t lProgressCounter = 0;
  PassOn({"mTools.UpdateProgressBar(olExplorer,sCaption,lItemNumber,lItemCount,bDoEvents)",
          [&] {
            return Values{Variant::Object("Explorer", olExplorer != nullptr), sCaption, lItemNumber, lItemCount,
                          bDoEvents};
          },
          "sCaption,lProgressCounter,lLastProgressCounter",
          [&] {
            return Values{sCaption, lProgressCounter, state.lLastProgressCounter};
          }},
         [&] {
           if (lItemCount < lItemNumber) lItemNumber = lItemCount;
           lProgressCounter = Percent(lItemNumber, lItemCount);
           if (lProgressCounter == state.lLastProgressCounter) return;
           state.lLastProgressCounter = lProgressCounter;
           if (vb::CBool(mShared::GetRegSetting(kProgressBar, "Cancel", false))) {
             const std::int32_t lAnswer =
                 DialogBox(sCaption, 52, "Cancel the Operation?", mShared::WindowObject(olExplorer));
             HuntERR31::Check(lAnswer == 7, ERR_CANCEL, "Canceled by User");
             mShared::SaveRegSetting(kProgressBar, "Cancel", "False");
           }
           mShared::SaveRegSetting(kProgressBar, "Value", lProgressCounter);
           if (bDoEvents) P().machine().windows().DoEvents();
         });
}

void UpdateProgressPane(forms::ProgressBar& xProgressBar, std::int32_t lProgressStep,
                        std::int32_t lTotalProgressSteps) {
  ProgressState& state = P().State<ProgressState>();
  // Most steps of a long scan leave the whole percent as it was: that case
  // (which cannot fail) returns before the handler is set up.
  if (lTotalProgressSteps > 0 && lProgressStep >= 0) {
    if (Percent(std::min(lProgressStep, lTotalProgressSteps), lTotalProgressSteps) == state.lLastPaneCounter) return;
  }
  std::int32_t lProgressCounter = 0;
  PassOn({"mTools.UpdateProgressPane(xProgressBar,lProgressStep,lTotalProgressSteps)",
          [&] {
            return Values{Variant::Object(xProgressBar.TypeName()), lProgressStep, lTotalProgressSteps};
          },
          "lProgressCounter,lLastProgressCounter",
          [&] {
            return Values{lProgressCounter, state.lLastPaneCounter};
          }},
         [&] {
           if (lTotalProgressSteps < lProgressStep) lProgressStep = lTotalProgressSteps;
           lProgressCounter = Percent(lProgressStep, lTotalProgressSteps);
           if (lProgressCounter == state.lLastPaneCounter) return;
           state.lLastPaneCounter = lProgressCounter;
           xProgressBar.Value(lProgressCounter);
           P().machine().windows().RedrawWindow(
               xProgressBar.hWnd(), nullptr,
               platform::RDW_INVALIDATE | platform::RDW_ALLCHILDREN | platform::RDW_UPDATENOW);
         });
}

}  // namespace qy::mTools
