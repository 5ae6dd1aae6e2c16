// The about box: its window, its load, the diagnostics switch and the
// support buttons. The uninstall is in frmAboutUninstall.cpp.
#include "settings_ui/frmAbout.h"

#include <string>

#include "core/ErrorWindows.h"
#include "core/HuntERR31.h"
#include "core/OnFailure.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/frmMessage.h"
#include "core/mActions.h"
#include "core/mFiles.h"
#include "core/mGraphics.h"
#include "core/mSettings.h"
#include "core/mShared.h"
#include "core/mSharedWindows.h"
#include "core/mToolsWindows.h"
#include "platform/Machine.h"
#include "platform/win/Windows.h"

namespace qy {
namespace {

// Placement flags: no z-order change, no activation, no owner z-order change.
constexpr std::int32_t kCenterFlags = 532;

// A bitmap picture of the platform as the form controls show it.
forms::PicturePtr FormPicture(const office::PicturePtr& oPicture) {
  forms::Picture picture{forms::vbPicTypeBitmap, oPicture->width, oPicture->height, oPicture->name, {},
                         oPicture->handle};
  picture.Pixels.reserve(oPicture->pixels.size() * 4);
  // Each 32-bit value becomes four bytes in the order red, green, blue, alpha, the cast keeping
  // the low eight bits after each shift: 0x80FF4020 is stored as FF, 40, 20, 80.
  for (const std::uint32_t argb : oPicture->pixels) {
    picture.Pixels.push_back(static_cast<std::uint8_t>(argb >> 16));
    picture.Pixels.push_back(static_cast<std::uint8_t>(argb >> 8));
    picture.Pixels.push_back(static_cast<std::uint8_t>(argb));
    picture.Pixels.push_back(static_cast<std::uint8_t>(argb >> 24));
  }
  return std::make_shared<forms::Picture>(std::move(picture));
}

}  // namespace

// The shared pointer keeps the form object alive through the loop, even after a button handler has
// unloaded it. IsLoaded is tested first, so TakeShowAgain is asked only of a form that is still
// loaded; OK unloads the form and so ends the loop.
void frmAbout::ShowDialog() {
  const std::shared_ptr<frmAbout> form = forms::New<frmAbout>(P().machine());
  // A failed uninstall shows the about box again.
  do {
    form->Show(forms::vbModal);
  } while (form->IsLoaded() && form->TakeShowAgain());
  if (form->IsLoaded()) form->Unload();
}

frmAbout::frmAbout(platform::Machine& machine) : Form(machine, "frmAbout") {
  chkDiagnostics.Click = [this] { chkDiagnostics_Click(); };
  cmdEmail.Click = [this] { cmdEmail_Click(); };
  cmdSysInfo.Click = [this] { cmdSysInfo_Click(); };
  cmdOK.Click = [this] { cmdOK_Click(); };
  cmdUninstall.Click = [this] { cmdUninstall_Click(); };
  imgLicenseAgreement.Click = [this] { imgLicenseAgreement_Click(); };
  // The click belongs to the image, which Design lays over the label at the same position and
  // size; the label has no handler of its own.
  imgTarnwick.Click = [this] { lblTarnwick_Click(); };
}

void frmAbout::Design() {
  // The designed state of the check box is no user's switch.
  mbLoading = true;
  Caption("About Quillory");
  Icon(errorwindows::IconPicture("Quillory", 32));
  BorderStyle(forms::vbFixedDialog);
  MinButton(false);
  MaxButton(false);
  ShowInTaskbar(false);
  ClientWidth(6270);
  ClientHeight(4470);
  imgBanner.Move(240, 240, 960, 960);
  lblQuillory.Caption("Quillory");
  lblQuillory.FontName("Tahoma");
  lblQuillory.FontSize(14.25);
  lblQuillory.Move(1440, 240, 3600, 375);
  lblVersion.Move(1440, 690, 4200, 255);
  chkDiagnostics.Caption("Enable Diagnostics");
  // Must start checked: Form_Load clears the box when gbDiagnostics is off but never ticks it.
  chkDiagnostics.Value(forms::vbChecked);
  chkDiagnostics.Move(1440, 1050, 2400, 255);
  lblLicenseAgreement.Caption("License Agreement");
  lblLicenseAgreement.FontUnderline(true);
  lblLicenseAgreement.Move(1440, 1440, 1800, 255);
  imgLicenseAgreement.Move(1440, 1440, 1800, 255);
  imgLicenseAgreement.MousePointer(99);
  lblTarnwick.Caption(kWebAddress);
  lblTarnwick.FontUnderline(true);
  lblTarnwick.Move(3480, 1440, 2520, 255);
  imgTarnwick.Move(3480, 1440, 2520, 255);
  imgTarnwick.MousePointer(99);
  grpLegal.Move(240, 1830, 5790, 1320);
  lblWarning.Caption(
      "Warning: This computer program is protected by copyright law and international treaties. Unauthorized "
      "reproduction or distribution of this program, or any portion of it, may result in severe civil and "
      "criminal penalties, and will be prosecuted to the maximum extent possible under the law.");
  lblWarning.Move(120, 240, 5550, 960);
  // Overlaps the legal frame, which runs from 1830 to 3150 down the form while the bar runs from
  // 2460 to 2715, so Form_Load hides the bar.
  ProgressBar.Move(240, 2460, 5790, 255);
  cmdOK.Caption("&OK");
  cmdOK.Move(4800, 3900, 1215, 375);
  cmdEmail.Caption("&Email Support");
  cmdEmail.Move(240, 3900, 1455, 375);
  cmdSysInfo.Caption("&System Info...");
  cmdSysInfo.Move(1800, 3900, 1455, 375);
  cmdUninstall.Caption("&Uninstall");
  cmdUninstall.Move(3360, 3900, 1335, 375);
}

// Fills in what Design leaves open, such as position, banner, version and the stored diagnostics
// state. If a step fails, the form is hidden and unloaded instead of staying up half prepared.
void frmAbout::Form_Load() {
  const bool bLoaded = TopLevel({"frmAbout.Form_Load"}, [&] {
    HuntERR31::Trace("frmAbout.Form_Load");
    if (!mShared::CenterToForegroundMonitor(hWnd(), -1, kCenterFlags)) {
      mShared::CenterObjToScreen(mShared::WindowObject::OfForm(*this, "frmAbout"));
    }
    Font(errorwindows::WindowsFont());
    for (forms::PushButton* button : {&cmdEmail, &cmdOK, &cmdSysInfo, &cmdUninstall}) button->Font(Font());
    imgBanner.Picture(
        FormPicture(mGraphics::LoadImageFromResource("AboutBanner_" + std::to_string(mGraphics::FormIconSize()))));
    // mbLoading is still true here, so a Click raised by this change neither prompts nor saves.
    if (!G().gbDiagnostics) chkDiagnostics.Value(forms::vbUnchecked);
    lblVersion.Caption(G().gsAppTitle + " Version:  " + mShared::GetRegSetting("Settings", "Version", "1.0").Text());
    ProgressBar.Visible(false);
    cmdOK.Default(true);
    mbLoading = false;
  });
  if (bLoaded) return;
  // The failed body may have stopped before its own reset of the flag. Errors from Hide are
  // ignored so that Unload still runs.
  mbLoading = false;
  IgnoreErrors([&] { Hide(); });
  Unload();
}

void frmAbout::Form_Unload(int& Cancel) {
  TopLevel({"frmAbout.Form_Unload(Cancel)", [&] { return Values{Cancel}; }},
           [&] { HuntERR31::Trace("frmAbout.Form_Unload"); });
}

// Sets gbDiagnostics from the box, lets the user back out through a prompt when switching it on,
// then stores the final value and writes the settings file. Switching it off asks nothing.
void frmAbout::chkDiagnostics_Click() {
  // The load only shows the stored state.
  if (mbLoading) return;
  TopLevel({"frmAbout.chkDiagnostics_Click"}, [&] {
    Globals& g = G();
    machine().windows().DoEvents();
    HuntERR31::Trace("frmAbout.chkDiagnostics_Click");
    if (chkDiagnostics.Value() == forms::vbChecked) {
      g.gbDiagnostics = true;
      const std::shared_ptr<frmMessage> prompt = frmMessage::Instance();
      // If the prompt is already loaded it is not reused, and diagnostics go on without asking.
      if (mSettings::GetXMLSettingFlag("Settings", "PromptEnableDiagnostics", true) && !prompt->Loaded()) {
        const std::string sCrLf(text::kCrLf);
        prompt->Title("Enable Diagnostics");
        prompt->Message("If you are experiencing problems when using Quillory, then enable" + sCrLf +
                        "this option to instruct Quillory to save a log file on your computer." + sCrLf + sCrLf +
                        "If the problem repeats, then simply select \"Email Support\" and this log" + sCrLf +
                        "file will be sent to support and will help in troubleshooting the problem.");
        prompt->RemindCaption("Do not display this message again.");
        prompt->MsgStyle(0);
        prompt->MsgType(0);
        // Canceled is the starting answer, so diagnostics stay on only if the prompt clears it
        // while it is shown.
        prompt->Canceled(true);
        prompt->cmdOkDefault(false);
        prompt->hWndOwner(hWnd());
        // Guards the steps up to Dismiss: a failure there would otherwise leave the prompt loaded,
        // or mbLoading set so that later clicks on the box do nothing.
        OnFailure unload([&] {
          mbLoading = false;
          IgnoreErrors([&] { prompt->Unload(); });
        });
        prompt->Show(forms::vbModal);
        // Stored even when the prompt was canceled, and read before the prompt is unloaded. A
        // ticked reminder box saves False, so the next switch-on skips the prompt.
        mSettings::SaveXMLSetting("Settings", "PromptEnableDiagnostics",
                                  prompt->chkRemind.Value() == forms::vbUnchecked);
        if (prompt->Canceled()) {
          // Unticking from code can raise Click again; the flag makes that nested call return
          // before it saves anything.
          mbLoading = true;
          chkDiagnostics.Value(forms::vbUnchecked);
          mbLoading = false;
          g.gbDiagnostics = false;
        }
        unload.Dismiss();
        prompt->Unload();
      }
    } else {
      g.gbDiagnostics = false;
    }
    // Comes after the cancel branch has reset gbDiagnostics, so the stored value matches the box
    // whether the user switched on, switched off or canceled.
    mSettings::SaveXMLSetting("Errors", "Diagnostics", g.gbDiagnostics);
    std::filesystem::path sSettings = g.gsSettingsFileName;
    mFiles::SaveIndentedDoc(g.goSettingsDoc, sSettings, true, false);
    HuntERR31::Trace("frmAbout.chkDiagnostics_Click");
  });
}

// Hides the box before the support request starts. If the request fails, the Unload here is
// skipped, and the form, still loaded, is left to the final Unload in ShowDialog.
void frmAbout::cmdEmail_Click() {
  TopLevel({"frmAbout.cmdEmail_Click"}, [&] {
    Hide();
    mActions::RequestSupport();
    Unload();
  });
}

void frmAbout::cmdSysInfo_Click() {
  TopLevel({"frmAbout.cmdSysInfo_Click"}, [&] { mTools::StartSysInfo(); });
}

void frmAbout::cmdOK_Click() {
  TopLevel({"frmAbout.cmdOK_Click"}, [&] { Unload(); });
}

void frmAbout::imgLicenseAgreement_Click() {
  TopLevel({"frmAbout.imgLicenseAgreement_Click"}, [&] {
    // The part after the double colon names a page inside the help file: with the application
    // folder C:\App, hh.exe is given C:\App\Quillory.chm::/html\License Agreement.htm.
    const std::string sHelp = (G().gsAppFolder / "Quillory.chm").string() + "::/html\\License Agreement.htm";
    HuntERR31::Check(mShared::ShellEx(hWnd(), "hh.exe", sHelp, "", "open", 1, false), ERR_SAVE_ONLY,
                     "Error opening Help file");
  });
}

void frmAbout::lblTarnwick_Click() {
  TopLevel({"frmAbout.lblTarnwick_Click"}, [&] {
    HuntERR31::Check(mShared::ShellEx(hWnd(), kWebAddress, "", "", "open", 1, true), ERR_SAVE_ONLY,
                     "Error opening Tarnwick website");
  });
}

}  // namespace qy
