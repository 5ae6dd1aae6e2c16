// The update dialogs' shared load steps (font, placement, icon, the progress
// bar's style) and the two dialogs with a download running behind them: the
// connection bar of a requested check and the installer's progress window.
#include <string>

#include "core/ErrorWindows.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "core/mGraphics.h"
#include "core/mSettings.h"
#include "core/mSharedWindows.h"
#include "platform/codejock/Themes.h"
#include "platform/win/Windows.h"
#include "settings_ui/frmUD.h"
#include "settings_ui/frmUpdates.h"
#include "settings_ui/mUpdates.h"
#include "settings_ui/qyDownload.h"

namespace qy {
namespace {

// The seconds the connection bar takes to fill.
constexpr double kConnectSeconds = 20;

// Both download windows come here to cancel. Only the update form is unloaded, and its unload
// takes the dialogs down with it, so the callers don't unload themselves. Without a loaded update
// form nothing happens.
void UnloadCheck() {
  if (frmUpdates::Loaded()) frmUpdates::Unload();
}

// The Suite Controls style file of an Office theme; false: leave it.
bool SuiteStyleFile(std::int32_t lOfficeTheme, std::string& sFile) {
  const std::string folder = G().gsThemesFolder.string();
  // An empty file name with a true result is a choice of its own, which the caller still passes
  // on. Theme 9, for example, gives the folder plus "\qyWhite2013.dll", while theme 12 has no
  // case, returns false and leaves sFile untouched.
  switch (lOfficeTheme) {
    case 0:
    case 1:
    case 11:
      sFile.clear();
      return true;
    case 2:
      sFile = folder + "\\qySilver.dll";
      return true;
    case 3:
      sFile = folder + "\\qyBlack.dll";
      return true;
    case 4:
      sFile = folder + "\\qyAqua.dll";
      return true;
    case 5:
      sFile = folder + "\\qyBlue2010.dll";
      return true;
    case 6:
    case 15:
      sFile = folder + "\\qySilver2010.dll";
      return true;
    case 7:
      sFile = folder + "\\qyBlack2010.dll";
      return true;
    case 8:
    case 9:
    case 10:
    case 19:
      sFile = folder + "\\qyWhite2013.dll";
      return true;
    default:
      return false;
  }
}

}  // namespace

// --- Shared steps ----------------------------------------------------------------

void frmUDBase::DesignWindow(const std::string& sCaption, double width, double height, bool bControlBox) {
  Caption(sCaption);
  BorderStyle(forms::vbFixedSingle);
  ControlBox(bControlBox);
  MinButton(false);
  MaxButton(false);
  ShowInTaskbar(false);
  // Manual, so that the position PlaceOnOwner sets in the load handlers stands. frmUDSchedule sets
  // another start-up position after this call.
  StartUpPosition(forms::vbStartUpManual);
  Font(forms::Font{"Tahoma", 8.25});
  ClientWidth(width);
  ClientHeight(height);
}

void frmUDBase::TakeWindowsFont(std::initializer_list<forms::Control*> controls) {
  // Only the listed controls are changed here. lblConnectBar, for one, is left out by frmUDConnect
  // and has its own Tahoma font from Design.
  const forms::Font font = errorwindows::WindowsFont();
  Font(font);
  for (forms::Control* c : controls) c->Font(font);
}

void frmUDBase::PlaceOnOwner() {
  // HWND_TOPMOST is a special value in place of a window handle, so it can travel as a 32-bit
  // number. A false result means the window was not placed on the owner, and the screen's centre
  // is used instead.
  if (!mShared::CenterToWindowRect(hWnd(), frmUpdates::hWndOwner(), static_cast<std::int32_t>(platform::HWND_TOPMOST),
                                   0)) {
    mShared::CenterObjToScreen(mShared::WindowObject::OfForm(*this, Name()));
  }
}

void frmUDBase::Topmost(bool bTopmost) {
  // Only a dialog that stands on an owner window is topmost at all.
  if (frmUpdates::hWndOwner() == 0) return;
  // With SWP_NOMOVE and SWP_NOSIZE the zeros for position and size are ignored, and only the
  // stacking order changes.
  mShared::SWP(Name() + ".Topmost", hWnd(), static_cast<std::int32_t>(platform::SWP_NOMOVE | platform::SWP_NOSIZE), 0,
               0, 0, 0, static_cast<std::int32_t>(bTopmost ? platform::HWND_TOPMOST : platform::HWND_NOTOPMOST));
}

forms::PicturePtr frmUDBase::UpdateIcon() {
  // The application title serves as the picture's name, so an empty title is replaced by a fixed
  // one before the lookup.
  return errorwindows::IconPicture(G().gsAppTitle.empty() ? "Quillory" : G().gsAppTitle, mGraphics::FormIconSize());
}

void frmUDBase::StyleProgressBar(forms::ProgressBar& bar) {
  std::string sFile;
  // The style file goes into a setting shared by the whole process, so in this branch the bar
  // itself is not touched. A theme that SuiteStyleFile does not know leaves the setting as it was.
  if (errorwindows::AeroTheme()) {
    if (SuiteStyleFile(G().glOfficeTheme, sFile)) codejock::SuiteControlsGlobalSettings().ResourceImage(sFile);
  } else {
    bar.UseVisualStyle(true);
  }
}

namespace frmUD {

void ShowModal(frmUDBase& dialog) {
  // The dialog's unload handler makes the process state let go of its instance. This extra
  // reference keeps the object alive until the function returns, so the checks after Load and the
  // return from the modal Show do not touch a destroyed dialog.
  const auto keep = dialog.shared_from_this();
  dialog.Load();
  // The load handler reports a failure only through this flag. The failure's end handler may
  // already have unloaded the dialog, hence the second test before Unload.
  if (dialog.mbLoadFailed) {
    if (dialog.IsLoaded()) IgnoreErrors([&] { dialog.Unload(); });
    return;
  }
  // A load without a recorded failure can still leave the dialog unloaded, and then it is not
  // shown.
  if (!dialog.IsLoaded() || !dialog.Loaded()) return;
  dialog.Show(forms::vbModal);
}

namespace {

// The dialog of that class is loaded (no instance is made).
template <class T>
bool IsLoaded() {
  DialogState<T>& s = Dialog<T>();
  // Exists must be asked first, because going through the instance would make one when there is
  // none.
  return s.form.Exists() && s.form->Loaded();
}

template <class T>
void UnloadLoaded() {
  // Errors are swallowed for each dialog separately, so one failing unload does not keep UnloadAll
  // from reaching the next.
  if (IsLoaded<T>()) IgnoreErrors([] { Dialog<T>().form->Unload(); });
}

}  // namespace

bool ConnectLoaded() {
  return IsLoaded<frmUDConnect>();
}

bool ProgressLoaded() {
  return IsLoaded<frmUDProgress>();
}

void UnloadAll() {
  UnloadLoaded<frmUDConnect>();
  UnloadLoaded<frmUDProgress>();
  // The schedule goes before frmUDTrue and frmUDFalse, since either may have opened it and still
  // be waiting for it in ShowModal.
  UnloadLoaded<frmUDSchedule>();
  UnloadLoaded<frmUDTrue>();
  UnloadLoaded<frmUDFalse>();
}

std::string StateText() {
  const mUpdates::UpdateGlobals& u = mUpdates::U();
  static const char* const kDownloads[] = {"the update file", "the installer", "a status file"};
  std::string text = std::string("check: ") + (frmUpdates::Loaded() ? "running" : "not running") + "\n";
  text += std::string("automatic: ") + (G().gbAutomaticUpdateCheck ? "yes" : "no") + "\n";
  // The type is an index into the three names above. Type 1 gives "download: the installer"; a
  // value outside 0 to 2 leaves the line out instead of reading past the array.
  if (u.glDownloadType >= 0 && u.glDownloadType <= 2)
    text += std::string("download: ") + kDownloads[u.glDownloadType] + "\n";
  text += std::string("file read: ") + (u.gbUpdateFileRead ? "yes" : "no") + "\n";
  text += "message: \"" + u.gsUpdateMessage + "\"\n";
  std::string loaded;
  // Puts a comma before every name but the first, as in "frmUDTrue, frmUDSchedule".
  const auto add = [&](bool bLoaded, const char* name) {
    if (bLoaded) loaded += std::string(loaded.empty() ? "" : ", ") + name;
  };
  add(IsLoaded<frmUDConnect>(), "frmUDConnect");
  add(IsLoaded<frmUDTrue>(), "frmUDTrue");
  add(IsLoaded<frmUDProgress>(), "frmUDProgress");
  add(IsLoaded<frmUDFalse>(), "frmUDFalse");
  add(IsLoaded<frmUDSchedule>(), "frmUDSchedule");
  text += "dialogs loaded: " + (loaded.empty() ? std::string("none") : loaded) + "\n";
  text += "UpdateFrequency: " + mSettings::GetXMLSettingText("Settings", "UpdateFrequency", "7") + "\n";
  text += "UpdateLastCheck: " + mSettings::GetXMLSettingText("Settings", "UpdateLastCheck", "01/01/2000");
  return text;
}

}  // namespace frmUD

// --- frmUDConnect ---------------------------------------------------------------

frmUDConnect& frmUDConnect::Instance() {
  return *frmUD::Dialog<frmUDConnect>().form;
}
bool frmUDConnect::Exists() {
  return frmUD::Dialog<frmUDConnect>().form.Exists();
}

frmUDConnect::frmUDConnect(platform::Machine& machine) : frmUDBase(machine, "frmUDConnect") {
  ConnectBarTimer.TimerEvent = [this] { ConnectBarTimer_Timer(); };
  DownloadTimer.TimerEvent = [this] { DownloadTimer_Timer(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
}

void frmUDConnect::Design() {
  DesignWindow(G().gsAppTitle + " for Outlook", 6225, 735, false);
  imgIcon.Move(180, 135, 480, 480);
  lblConnectBar.Caption("Connecting to the Download Server...");
  lblConnectBar.AutoSize(true);
  lblConnectBar.BackStyle(0);
  lblConnectBar.Font(forms::Font{"Tahoma", 8.25});
  lblConnectBar.Move(840, 120);
  ConnectBar.Move(840, 360, 4305, 255);
  cmdCancel.Caption("Cancel");
  cmdCancel.Move(5265, 330, 825, 300);
  ConnectBarTimer.Enabled(false);
  DownloadTimer.Enabled(false);
}

void frmUDConnect::Form_Load() {
  // Set before any step that can fail, so that UnloadAll also finds a dialog whose load is under
  // way or has failed.
  mbLoaded = true;
  mbLoadFailed = false;
  Handled({"frmUDConnect.Form_Load"},
          [&] {
            ConnectBarTimer.Enabled(false);
            DownloadTimer.Enabled(false);
            TakeWindowsFont({&cmdCancel});
            StyleProgressBar(ConnectBar);
            // Done after the fonts and the style, from the label's actual height, to keep a gap of
            // 60 above the bar. With the bar at 360 and a label 195 high, the top becomes 360 - 60
            // - 195 = 105.
            lblConnectBar.Top(ConnectBar.Top() - 60 - lblConnectBar.Height());
            imgIcon.Transparent(true);
            imgIcon.Icon(UpdateIcon());
            PlaceOnOwner();
            mdConnectStart = vb::Now();
            msngConnectBarValue = 0;
            ConnectBarTimer.Interval(1000);
            ConnectBarTimer.Enabled(true);
            DownloadTimer.Interval(1000);
            // This handler runs before ShowModal calls Show. The timer puts the download off, so
            // that the window can appear first.
            DownloadTimer.Enabled(true);
          },
          {.recorded = [this] { LoadFailed(); }, .end = mUpdates::HandleUpdateError});
}

void frmUDConnect::DownloadTimer_Timer() {
  Handled({"frmUDConnect.DownloadTimer_Timer"},
          [&] {
            // The timer is used for one tick only. Left on, it would begin the same download again
            // a second later.
            DownloadTimer.Enabled(false);
            if (qyDownload* download = frmUpdates::FileDownload())
              download->BeginDownload(mUpdates::U().gsDownloadFile);
          },
          {.end = mUpdates::HandleUpdateError});
}

void frmUDConnect::ConnectBarTimer_Timer() {
  Handled({"frmUDConnect.ConnectBarTimer_Timer",
           {},
           "msngConnectBarValue",
           [this] { return Values{static_cast<double>(msngConnectBarValue)}; }},
          [&] {
            // Dates count in days, so the difference times 86400 is in seconds. After 5 seconds
            // the value is 100 * (5 / 20) = 25. Measuring from the start time instead of counting
            // ticks keeps the bar right when ticks come late.
            const double seconds = (vb::Now().value - mdConnectStart.value) * 86400.0;
            msngConnectBarValue = static_cast<float>(100.0 * (seconds / kConnectSeconds));
            if (msngConnectBarValue < 100) {
              ConnectBar.Value(msngConnectBarValue);
              return;
            }
            // Stopped before the cancelling, so that the time-out is handled once and not again on
            // each later tick.
            ConnectBarTimer.Enabled(false);
            qyDownload* download = frmUpdates::FileDownload();
            // The error is raised only when CancelDownload returns true; otherwise the time-out
            // passes without a message. Raised inside Handled, it ends in HandleUpdateError like
            // other failures of the check.
            if (frmUpdates::Loaded() && download && download->CancelDownload()) {
              Raise(ERR_GENERAL, "ConnectBarTimer maximum time was exceeded.");
            }
          },
          {.end = mUpdates::HandleUpdateError});
}

void frmUDConnect::cmdCancel_Click() {
  UnloadCheck();
}

void frmUDConnect::Form_QueryUnload(int& Cancel, int UnloadMode) {
  (void)Cancel;
  // The window's close command (it has no close box) cancels as Cancel does;
  // the update form's unload closes this window with it.
  if (UnloadMode == forms::vbFormControlMenu) UnloadCheck();
}

void frmUDConnect::Form_Unload(int& Cancel) {
  (void)Cancel;
  mbLoaded = false;
  ConnectBarTimer.Enabled(false);
  DownloadTimer.Enabled(false);
  // Release lets go of the stored instance only if it is this very object, so a late unload cannot
  // drop a newer dialog.
  frmUD::Release(this);
}

// --- frmUDProgress --------------------------------------------------------------

frmUDProgress& frmUDProgress::Instance() {
  return *frmUD::Dialog<frmUDProgress>().form;
}
bool frmUDProgress::Exists() {
  return frmUD::Dialog<frmUDProgress>().form.Exists();
}

frmUDProgress::frmUDProgress(platform::Machine& machine) : frmUDBase(machine, "frmUDProgress") {
  DownloadTimer.TimerEvent = [this] { DownloadTimer_Timer(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
}

void frmUDProgress::Design() {
  DesignWindow("Downloading", 6240, 1260, false);
  imgIcon.Move(180, 195, 480, 480);
  // The three labels differ only in text and top; the tops are 240 apart.
  const auto label = [](forms::Label& l, const std::string& sCaption, double top) {
    l.Caption(sCaption);
    l.AutoSize(true);
    l.BackStyle(0);
    l.Move(825, top);
  };
  label(lblTitle, "Downloading " + G().gsAppTitle + " for Outlook", 120);
  label(lblVersion, "Version:  #.#", 360);
  label(lblStatus, "Status:", 600);
  ProgressBar.Move(825, 885, 4305, 255);
  cmdCancel.Caption("Cancel");
  cmdCancel.Move(5250, 850, 825, 300);
  DownloadTimer.Enabled(false);
}

void frmUDProgress::Form_Load() {
  mbLoaded = true;
  mbLoadFailed = false;
  Handled({"frmUDProgress.Form_Load"},
          [&] {
            DownloadTimer.Enabled(false);
            PlaceOnOwner();
            TakeWindowsFont({&cmdCancel, &lblTitle, &lblVersion, &lblStatus});
            StyleProgressBar(ProgressBar);
            imgIcon.Transparent(true);
            imgIcon.Icon(UpdateIcon());
            DownloadTimer.Interval(100);
            DownloadTimer.Enabled(true);
          },
          {.recorded = [this] { LoadFailed(); }, .end = mUpdates::HandleUpdateError});
}

void frmUDProgress::DownloadTimer_Timer() {
  Handled({"frmUDProgress.DownloadTimer_Timer"},
          [&] {
            DownloadTimer.Enabled(false);
            // The name is read when the timer fires, not when the window opens. Both download
            // windows use the same gsDownloadFile, so it must hold the installer's by then.
            if (qyDownload* download = frmUpdates::FileDownload())
              download->BeginDownload(mUpdates::U().gsDownloadFile);
          },
          {.end = mUpdates::HandleUpdateError});
}

void frmUDProgress::cmdCancel_Click() {
  UnloadCheck();
}

void frmUDProgress::Form_QueryUnload(int& Cancel, int UnloadMode) {
  (void)Cancel;
  // Only the close command starts the unloading of the check. An unload by code, such as the one
  // from UnloadAll, must not call back into the update form.
  if (UnloadMode == forms::vbFormControlMenu) UnloadCheck();
}

void frmUDProgress::Form_Unload(int& Cancel) {
  (void)Cancel;
  mbLoaded = false;
  DownloadTimer.Enabled(false);
  frmUD::Release(this);
}

}  // namespace qy
