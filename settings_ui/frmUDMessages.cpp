// The update dialogs that talk to the user: the offer of a newer version,
// the result box and the schedule of the automatic check.
#include <fstream>
#include <iterator>
#include <string>

#include "core/ErrorWindows.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "core/frmShowError.h"
#include "core/mGraphics.h"
#include "core/mSettings.h"
#include "core/mSharedWindows.h"
#include "platform/Ansi.h"
#include "platform/win/Windows.h"
#include "settings_ui/frmUD.h"
#include "settings_ui/frmUpdates.h"
#include "settings_ui/frmUpdatesWindow.h"
#include "settings_ui/mUpdates.h"

namespace qy {
namespace {

// The Windows message icons and the sounds of the result box.
constexpr std::uint32_t kMbIconInformation = 0x40;
constexpr std::uint32_t kMbIconError = 0x10;

void UnloadConnect() {
  // Asks first whether the window is loaded, as Instance would make a new one. An unload by code
  // does not count as the close command in frmUDConnect's Form_QueryUnload, so the check itself
  // goes on.
  if (frmUD::ConnectLoaded()) frmUDConnect::Instance().Unload();
}

// The whole file as text (the update file is in the ANSI code page).
std::string ReadWholeFile(const std::string& sFileName) {
  // Binary mode keeps the line ends as they are in the file. An empty file gives an empty text,
  // while one that can't be opened raises error 53 in the caller's handler.
  std::ifstream in(sFileName, std::ios::binary);
  HuntERR31::Check(static_cast<bool>(in), 53, "File not found");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return platform::ansi::ToUtf8(text);
}

// The schedule dialog, shown modally over one of the update dialogs.
void ShowSchedule() {
  frmUD::ShowModal(frmUDSchedule::Instance());
}

}  // namespace

// --- frmUDTrue ----------------------------------------------------------------

frmUDTrue& frmUDTrue::Instance() {
  return *frmUD::Dialog<frmUDTrue>().form;
}
bool frmUDTrue::Exists() {
  return frmUD::Dialog<frmUDTrue>().form.Exists();
}

frmUDTrue::frmUDTrue(platform::Machine& machine) : frmUDBase(machine, "frmUDTrue") {
  cmdYes.Click = [this] { cmdYes_Click(); };
  cmdNo.Click = [this] { cmdNo_Click(); };
  cmdReadme.Click = [this] { cmdReadme_Click(); };
  cmdSchedule.Click = [this] { cmdSchedule_Click(); };
}

void frmUDTrue::Design() {
  DesignWindow(G().gsAppTitle + " for Outlook", 4965, 1680, true);
  lblMessage.AutoSize(true);
  lblMessage.Move(1050, 195);
  imgIcon.Move(300, 210, 480, 480);
  // Each button is 1125 wide and the lefts are 1200 apart, which leaves gaps of 75. The last one
  // ends at 3720 + 1125 = 4845, so the right margin is 120 like the left one.
  const auto button = [](forms::PushButton& b, const char* sCaption, double left) {
    b.Caption(sCaption);
    b.Move(left, 1215, 1125, 345);
  };
  button(cmdYes, "&Yes", 120);
  button(cmdNo, "&No", 1320);
  button(cmdReadme, "&Read Me", 2520);
  button(cmdSchedule, "&Schedule", 3720);
}

void frmUDTrue::Form_Load() {
  mbLoaded = true;
  mbLoadFailed = false;
  Handled({"frmUDTrue.Form_Load"},
          [&] {
            // The connection window has done its part once there is an offer, and it closes before
            // this dialog is placed and shown.
            UnloadConnect();
            TakeWindowsFont({&cmdYes, &cmdNo, &cmdReadme, &cmdSchedule, &lblMessage});
            PlaceOnOwner();
            imgIcon.Transparent(true);
            imgIcon.Icon(UpdateIcon());
            const Globals& g = G();
            // The new version is read at load time, so the update form must know it before the
            // dialog is shown.
            lblMessage.Caption(g.gsAppTitle + " version " + frmUpdates::NewVersion() + " is now available." + "\r\n" +
                               "You are currently using version " + g.gsAppVersion + "." + "\r\n" + "\r\n" +
                               "Do you want to download the new version?");
          },
          {.recorded = [this] { LoadFailed(); }, .end = mUpdates::HandleUpdateError});
}

void frmUDTrue::cmdYes_Click() {
  // The answer has to be set before Unload, because the update form goes on once the dialog is
  // gone.
  mUpdates::U().gsUpdateMessage = "Yes";
  // The update form's hidden window comes to this dialog's centre, so that
  // the progress window that follows opens where this one stood.
  const platform::HWND hidden = frmUpdates::WindowHandle();
  platform::RECT rect{}, hiddenRect{};
  // When there is no hidden window or a rectangle can't be had, only the move is skipped; the
  // answer stays "Yes" and the dialog still closes.
  if (hidden && windows().GetWindowRect(hWnd(), rect) && windows().GetWindowRect(hidden, hiddenRect)) {
    // The middle of this dialog less half the hidden window's width. A dialog from 400 to 800 and
    // a hidden window 200 wide give 600 - 100 = 500.
    const std::int32_t lLeft = (rect.left + rect.right) / 2 - (hiddenRect.right - hiddenRect.left) / 2;
    const std::int32_t lTop = (rect.top + rect.bottom) / 2 - (hiddenRect.bottom - hiddenRect.top) / 2;
    // The flags leave size, stacking order and activation alone, so the hidden window is moved and
    // nothing else.
    mShared::SWP("frmUDTrue.cmdYes_Click", hidden,
                 static_cast<std::int32_t>(platform::SWP_NOSIZE | platform::SWP_NOZORDER | platform::SWP_NOACTIVATE),
                 lLeft, lTop, 0, 0, 0);
  }
  Unload();
}

void frmUDTrue::cmdNo_Click() {
  mUpdates::U().gsUpdateMessage = "No";
  Unload();
}

void frmUDTrue::cmdReadme_Click() {
  Handled({"frmUDTrue.cmdReadme_Click"},
          [&] {
            // Read before the topmost state is given up, so a file that can't be read leaves the
            // dialog as it stood.
            const std::string sText = ReadWholeFile(mUpdates::U().gsDownloadFile);
            Topmost(false);
            // The viewer shows the text as it is: plain text, nothing in it
            // is taken as markup or as a link.
            frmShowError::Instance()->ErrorReport("", sText);
            // The check can end while the viewer is open and take this dialog with it. Then there
            // is no window left to raise.
            if (IsLoaded()) Topmost(true);
          },
          {.end = mUpdates::HandleUpdateError});
}

void frmUDTrue::cmdSchedule_Click() {
  Handled({"frmUDTrue.cmdSchedule_Click"},
          [&] {
            // A topmost dialog would otherwise stay in front of the schedule window it opens.
            Topmost(false);
            ShowSchedule();
            if (IsLoaded()) Topmost(true);
          },
          {.end = mUpdates::HandleUpdateError});
}

void frmUDTrue::Form_QueryUnload(int& Cancel, int UnloadMode) {
  (void)Cancel;
  // The close box counts as No. The buttons unload by code, which comes with another mode, so the
  // "Yes" set by cmdYes_Click is not overwritten here.
  if (UnloadMode == forms::vbFormControlMenu) mUpdates::U().gsUpdateMessage = "No";
}

void frmUDTrue::Form_Unload(int& Cancel) {
  (void)Cancel;
  mbLoaded = false;
  frmUD::Release(this);
}

// --- frmUDFalse -----------------------------------------------------------------

frmUDFalse& frmUDFalse::Instance() {
  return *frmUD::Dialog<frmUDFalse>().form;
}
bool frmUDFalse::Exists() {
  return frmUD::Dialog<frmUDFalse>().form.Exists();
}

frmUDFalse::frmUDFalse(platform::Machine& machine) : frmUDBase(machine, "frmUDFalse") {
  cmdOK.Click = [this] { cmdOK_Click(); };
  cmdSchedule.Click = [this] { cmdSchedule_Click(); };
}

void frmUDFalse::Design() {
  DesignWindow(G().gsAppTitle + " for Outlook", 5310, 1365, true);
  imgIcon.Move(300, 240, 480, 480);
  lblMessage.Caption("Message");
  lblMessage.AutoSize(true);
  lblMessage.Move(1050, 240);
  cmdOK.Caption("&OK");
  cmdOK.Move(1560, 840, 1125, 345);
  cmdSchedule.Caption("&Schedule");
  cmdSchedule.Move(2760, 840, 1125, 345);
}

void frmUDFalse::Form_Load() {
  mbLoaded = true;
  mbLoadFailed = false;
  // A failure here is only logged: the check goes on.
  Handled({"frmUDFalse.Form_Load", {}, {}, {}, ERR_SAVE_ONLY},
          [&] {
            UnloadConnect();
            TakeWindowsFont({&cmdOK, &cmdSchedule, &lblMessage});
            // Whether the update file was read decides both icon and sound: information if it was,
            // error if not.
            const bool bInformation = mUpdates::U().gbUpdateFileRead;
            imgIcon.Transparent(true);
            imgIcon.Icon(errorwindows::IconPicture(bInformation ? "Information" : "Error", mGraphics::FormIconSize()));
            errorwindows::MessageBeep(bInformation ? kMbIconInformation : kMbIconError);
            lblMessage.Caption(mUpdates::U().gsUpdateMessage);
            // The label starts at 1050, so 1500 leaves 450 to its right, and the difference of
            // Width and ScaleWidth adds the borders. A label 3000 wide gives an inner width of
            // 4500. The caption must be set first, since the label sizes itself to it.
            Width(lblMessage.Width() + 1500 + (Width() - ScaleWidth()));
            // Centres the two buttons as a pair; 37.5 is half the gap of 75. With an inner width
            // of 4500, OK starts at 2250 - 37.5 - 1125 = 1087.5 and Schedule at 2287.5, which
            // leaves 1087.5 on the right as well.
            cmdOK.Left(ScaleWidth() / 2 - 37.5 - cmdOK.Width());
            cmdSchedule.Left(cmdOK.Left() + cmdOK.Width() + 75);
            // Comes after the width is final, or the dialog would be centred by its old size.
            PlaceOnOwner();
          },
          {.recorded = [this] { LoadFailed(); }, .end = mUpdates::HandleUpdateError});
}

void frmUDFalse::cmdOK_Click() {
  Unload();
}

void frmUDFalse::cmdSchedule_Click() {
  Handled({"frmUDFalse.cmdSchedule_Click", {}, {}, {}, ERR_SAVE_ONLY},
          [&] {
            // The caption alone decides what the button does, so a caller must set exactly
            // kSendEmail, ampersand included.
            if (cmdSchedule.Caption() == kSendEmail) {
              mShared::ShellEx(hWnd(), mUpdates::U().gsMailToLink, "", "", "open", 1, false);
              Unload();
              return;
            }
            Topmost(false);
            ShowSchedule();
            if (IsLoaded()) Topmost(true);
          },
          {.end = mUpdates::HandleUpdateError});
}

// There is no query handler here, as this dialog leaves no answer behind: the close box may do
// just what OK does.
void frmUDFalse::Form_Unload(int& Cancel) {
  (void)Cancel;
  mbLoaded = false;
  frmUD::Release(this);
}

// --- frmUDSchedule --------------------------------------------------------------

frmUDSchedule& frmUDSchedule::Instance() {
  return *frmUD::Dialog<frmUDSchedule>().form;
}
bool frmUDSchedule::Exists() {
  return frmUD::Dialog<frmUDSchedule>().form.Exists();
}

frmUDSchedule::frmUDSchedule(platform::Machine& machine) : frmUDBase(machine, "frmUDSchedule") {
  // The numbers are the stored setting: -1 for each startup, 0 for never, otherwise the days
  // between checks.
  optStartup.Click = [this] { Option_Click(-1); };
  optEachDay.Click = [this] { Option_Click(1); };
  opt7Days.Click = [this] { Option_Click(7); };
  opt30Days.Click = [this] { Option_Click(30); };
  optNever.Click = [this] { Option_Click(0); };
  cmdOK.Click = [this] { cmdOK_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
}

void frmUDSchedule::Design() {
  DesignWindow("Auto Update Schedule", 3300, 2445, true);
  // Must follow DesignWindow, which sets the manual position. This dialog's load handler does not
  // call PlaceOnOwner, so its place comes from here.
  StartUpPosition(forms::vbStartUpOwner);
  grpFrequency.Caption("Check for Updates");
  grpFrequency.Font(forms::Font{"Tahoma", 8.25});
  grpFrequency.Move(150, 105, 1620, 2190);
  const auto option = [](forms::OptionButton& o, const char* sCaption, double top) {
    o.Caption(sCaption);
    o.Font(forms::Font{"Tahoma", 8.25});
    o.Move(120, top, 1332, 192);
  };
  option(optStartup, "Each &Startup", 348);
  option(optEachDay, "&Once per day", 708);
  option(opt7Days, "Every &7 days", 1065);
  option(opt30Days, "Every &30 days", 1428);
  option(optNever, "&Never", 1788);
  cmdOK.Caption("&OK");
  cmdOK.Move(1935, 165, 1215, 375);
  cmdCancel.Caption("&Cancel");
  cmdCancel.Move(1935, 645, 1215, 375);
}

void frmUDSchedule::Form_Load() {
  mbLoaded = true;
  mbLoadFailed = false;
  // Declared outside the handled block so that the error record can include the text that was
  // read.
  std::string sFrequency;
  Handled({"frmUDSchedule.Form_Load", {}, "sFrequency", [&] { return Values{sFrequency}; }},
          [&] {
            TakeWindowsFont({&cmdOK, &cmdCancel});
            // Without a stored setting the 7-day option is selected, and its Click then stores the
            // 7.
            sFrequency = mSettings::GetXMLSettingText("Settings", "UpdateFrequency", "7");
            // The conversion accepts more than the check below allows. A stored 40000 raises error
            // 6, the load counts as failed and ShowModal does not show the dialog.
            const std::int32_t lFrequency = vb::CLng(std::string_view(sFrequency));
            // A 16-bit whole number, as the setting has always been read.
            if (lFrequency < -32768 || lFrequency > 32767) Raise(6, "Overflow");
            // Kept before an option is selected, as this is the value Cancel and the close box
            // write back.
            mlFrequencyAtLoad = lFrequency;
            // Selecting an option by code raises its Click, which writes the
            // same value back.
            switch (mlFrequencyAtLoad) {
              case -1:
                optStartup.Value(true);
                break;
              case 1:
                optEachDay.Value(true);
                break;
              case 7:
                opt7Days.Value(true);
                break;
              case 30:
                opt30Days.Value(true);
                break;
              case 0:
                optNever.Value(true);
                break;
              // A number without an option, such as 14, selects none. OK then leaves the 14 in the
              // settings unless the user clicks an option.
              default:
                break;
            }
          },
          {.recorded = [this] { LoadFailed(); }, .end = mUpdates::HandleUpdateError});
}

void frmUDSchedule::Option_Click(std::int32_t lFrequency) {
  mSettings::SaveXMLSetting("Settings", "UpdateFrequency", std::to_string(lFrequency));
}

void frmUDSchedule::RestoreFrequency() {
  // If 7 was loaded and the user clicked the 30-day option, 30 is already stored, and this puts
  // the 7 back.
  mSettings::SaveXMLSetting("Settings", "UpdateFrequency", std::to_string(mlFrequencyAtLoad));
}

void frmUDSchedule::cmdOK_Click() {
  // Nothing is left to save, since each click has already stored its value.
  Unload();
}

void frmUDSchedule::cmdCancel_Click() {
  // Needed here because Unload by code does not restore anything in Form_QueryUnload.
  RestoreFrequency();
  Unload();
}

void frmUDSchedule::Form_QueryUnload(int& Cancel, int UnloadMode) {
  (void)Cancel;
  // The close box works like Cancel. An unload by code, from OK or from UnloadAll, keeps the value
  // last clicked.
  if (UnloadMode == forms::vbFormControlMenu) RestoreFrequency();
}

void frmUDSchedule::Form_Unload(int& Cancel) {
  (void)Cancel;
  mbLoaded = false;
  frmUD::Release(this);
}

}  // namespace qy
