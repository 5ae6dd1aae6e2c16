/*
 * Runs one modal error window on the error that HuntERR31 holds at that moment. ShowModal takes
 * the single form out of the process state, unloads any remains and shows it. Design gives the
 * controls their starting places; Form_Load then fills in the texts, restacks the rows by their
 * real heights and enlarges the window if needed. Clicks reach the handlers through the lambdas
 * set in the constructor, and the handlers run inside TopLevel, where a failure ends. Handlers
 * that open a report viewer or the help page first call DropTopmost, since this window would
 * otherwise cover what they open.
 */
#include "core/frmError.h"

#include <fstream>
#include <iterator>

#include "core/ErrorWindows.h"
#include "core/HuntERR31.h"
#include "core/OnFailure.h"
#include "core/Process.h"
#include "core/frmShowError.h"
#include "core/mActions.h"
#include "core/mFiles.h"
#include "core/mGraphics.h"
#include "core/mShared.h"
#include "core/mTools.h"
#include "platform/Ansi.h"

namespace qy {

namespace {

struct ErrorWindowState {
  forms::Instance<frmError> form{[] { return forms::New<frmError>(P().machine()); }};
  // A window still open when the process state ends closes with it.
  ~ErrorWindowState() {
    // The pointer is null when no window was ever made, so it is tested before IsLoaded is asked.
    if (const std::shared_ptr<frmError> f = form.Peek(); f && f->IsLoaded()) {
      // An exception that leaves a destructor ends the process, so a failing unload is swallowed
      // here.
      IgnoreErrors([&] { f->Unload(); });
    }
  }
};

ErrorWindowState& State() {
  return P().State<ErrorWindowState>();
}

double Bottom(const forms::Control& c) {
  return c.Top() + c.Height();
}

// The signature text of a button handler; its failures are logged only.
ErrSite ButtonSite(std::string_view signature) {
  ErrSite site{signature};
  site.number = ERR_SAVE_ONLY;
  return site;
}

}  // namespace

std::shared_ptr<frmError> frmError::Instance() {
  return State().form.Get();
}
bool frmError::Exists() {
  return State().form.Exists();
}

void frmError::ShowModal() {
  const std::shared_ptr<frmError> f = Instance();
  // A window left loaded (a showing that failed) loads afresh, so that it
  // shows the error now being handled.
  if (f->IsLoaded()) f->Unload();
  // The qualification is needed: a plain ShowModal would find this static member, which takes no
  // argument. The local pointer f keeps the form alive until the modal run returns.
  qy::ShowModal(*f);
}

frmError::frmError(platform::Machine& machine) : Form(machine, "frmError") {
  cmdClose.Click = [this] { cmdClose_Click(); };
  cmdEmail.Click = [this] { cmdEmail_Click(); };
  cmdDetails.Click = [this] { cmdDetails_Click(); };
  cmdViewLog.Click = [this] { cmdViewLog_Click(); };
  cmdSysInfo.Click = [this] { cmdSysInfo_Click(); };
  lblMistakes.Click = [this] { lblMistakes_Click(); };
}

void frmError::Design() {
  errorwindows::DesignFrame(*this, "Quillory Error", 5670, 3405);

  errorwindows::StyleTitleBand(picTitle, lblError, "An Error Occurred", lblSoftwareName);
  picTitle.Move(-15, 15, 6030, 915);
  imgWarning.Move(4605, 150, 600, 600);
  lblError.Move(285, 120, 2295, 345);
  lblSoftwareName.Move(285, 480, 3285, 315);
  grpError.Move(-15, 840, 6075, 120);

  const forms::Font bold = errorwindows::BoldFont();
  lblDescription.Font(bold);
  lblDescription.Caption("Error Description:");
  lblDescription.Move(240, 1125, 1500, 195);
  // WordWrap together with AutoSize keeps the width and lets a long text grow downwards; Form_Load
  // relies on the resulting height when it stacks the rows.
  ErrDescription.Move(432, 1392, 3564, 192);
  ErrDescription.WordWrap(true);
  ErrDescription.AutoSize(true);
  lblSource.Font(bold);
  lblSource.Caption("Error Source:");
  lblSource.Move(240, 1800, 1140, 195);
  AppVersion.Move(435, 2070, 3615, 195);
  AppVersion.AutoSize(true);
  ErrSource.Move(435, 2325, 3615, 195);
  ErrSource.WordWrap(true);
  ErrSource.AutoSize(true);
  ErrMethod.Move(435, 2580, 3615, 195);
  ErrMethod.WordWrap(true);
  ErrMethod.AutoSize(true);
  ErrLine.Move(435, 2820, 3615, 195);
  ErrLine.AutoSize(true);

  cmdClose.Caption("Close");
  cmdClose.Move(4170, 1095, 1380, 375);
  cmdEmail.Caption("Email Support");
  cmdEmail.Move(4170, 1545, 1380, 375);
  cmdDetails.Caption("View Details");
  cmdDetails.Move(4170, 1995, 1380, 375);
  cmdViewLog.Caption("View Error Log");
  cmdViewLog.Move(4170, 2445, 1380, 375);
  cmdSysInfo.Caption("&System Info...");
  cmdSysInfo.Move(4170, 2895, 1380, 375);

  forms::Font link{"Tahoma", 8.25};
  link.Underline = true;
  lblMistakes.Font(link);
  lblMistakes.BackStyle(0);
  lblMistakes.Caption("We Pay for Our Mistakes");
  lblMistakes.Move(435, 3105, 1785, 195);
  imgMistakes.Stretch(true);
  imgMistakes.Picture(errorwindows::IconPicture("We Pay for Our Mistakes", 125));
  imgMistakes.Move(390, 3090, 1875, 255);
  imgMistakes.MousePointer(99);  // the hand
  lblMistakes.MousePointer(99);
  // The picture spans 390 to 2265 across and the label 435 to 2220, so they overlap and the label
  // has to lie in front.
  lblMistakes.ZOrder(0);

  // The 1 is the key under which Form_Load asks ErrorImages for the icon; both places must agree.
  errorwindows::AddIconSizes(ErrorImages, 1, "Warning");
}

void frmError::Form_Load() {
  // If a step of the load fails, the after part unloads the half-filled window, and an error in
  // that unload is ignored so that it cannot hide the first one.
  Handled(ErrSite{"frmError.Form_Load"},
          [&] {
            const Globals& g = G();
            // 1. Trace.
            HuntERR31::Trace("frmError.Form_Load");

            // 2. The warning icon, a little larger than the window icons.
            const std::int32_t lWidth = errorwindows::WarningIconWidth(mGraphics::FormIconSize());
            imgWarning.Transparent(true);
            imgWarning.Icon(ErrorImages.Icon(1, lWidth));
            imgWarning.IconWidth(lWidth);

            // 3. The Windows message font for the window and its buttons.
            Font(errorwindows::WindowsFont());
            for (forms::PushButton* b : {&cmdClose, &cmdEmail, &cmdDetails, &cmdViewLog, &cmdSysInfo}) b->Font(Font());

            // 4. What happened and where.
            ErrDescription.Caption(HuntERR31::ReportDescription());
            AppVersion.Caption(g.gsAppTitle + " Version " + g.gsAppVersion);
            ErrSource.Caption("Source:  " + HuntERR31::ReportSource());
            // The HuntERR31 prefix matters here and below: inside this class, plain ErrMethod and
            // ErrLine are the labels.
            ErrMethod.Caption("Method:  " + HuntERR31::ErrMethod());
            const bool bLine = HuntERR31::ErrLine() != 0;
            // A line of 0 means that no line number is known. The row is then hidden and the link
            // moves up under ErrMethod, so no gap stays.
            if (bLine) {
              ErrLine.Caption("Line Number:  " + std::to_string(HuntERR31::ReportLine()));
            } else {
              ErrLine.Visible(false);
            }

            // 5. The rows follow the labels' sizes.
            lblSource.Top(Bottom(ErrDescription) + 150);
            // Each row starts from the bottom of the one above, so the captions must be set before
            // and these lines must keep their order. With the heights from Design, ErrDescription
            // ends at 1392 + 192 = 1584, lblSource goes to 1734 and ends at 1929, and AppVersion
            // goes to 2004.
            AppVersion.Top(Bottom(lblSource) + 75);
            ErrSource.Top(Bottom(AppVersion) + 60);
            ErrMethod.Top(Bottom(ErrSource) + 60);
            if (bLine) {
              ErrLine.Top(Bottom(ErrMethod) + 60);
              lblMistakes.Top(Bottom(ErrLine) + 60);
            } else {
              lblMistakes.Top(Bottom(ErrMethod) + 60);
            }
            imgMistakes.Top(lblMistakes.Top());

            // 6. The window grows to keep the link 405 twips above its bottom.
            const double dInner = ScaleHeight();
            // Height() - dInner is the share of the frame and title bar, which must be added back
            // to the inner height. With the link at 3300 and an inner height of 3405, 3705 is
            // needed and the window grows by 300; it never shrinks here.
            if (lblMistakes.Top() + 405 > dInner) Height(lblMistakes.Top() + 405 + Height() - dInner);

            // 7. Centred on the foreground window's monitor, above all windows.
            if (!mShared::CenterToForegroundMonitor(hWnd(), -1, 528)) {
              mShared::CenterObjToScreen(mShared::WindowObject::OfForm(*this, "frmError"));
            }

            // 8. The warning sound.
            errorwindows::MessageBeep(48);
          },
          {.after = [&] { IgnoreErrors([&] { Unload(); }); }});
}

void frmError::DropTopmost(const char* sErrIn) {
  mShared::SWP(sErrIn, hWnd(), 3, 0, 0, 0, 0, -2);
}

void frmError::ShowDetails() {
  frmShowError::Instance()->ErrorReport(G().gsAppTitle + " Error Details", HuntERR31::ErrReport());
}

void frmError::cmdClose_Click() {
  // Unloading ends the modal run, and with it ShowModal returns to its caller.
  TopLevel(ButtonSite("frmError.cmdClose_Click"), [&] { Unload(); });
}

void frmError::cmdEmail_Click() {
  TopLevel(ButtonSite("frmError.cmdEmail_Click"),
           [&] { mActions::SendEmail(mShared::WindowObject::OfForm(*this, "frmError"), true, "Error Dialog"); });
}

void frmError::cmdDetails_Click() {
  TopLevel(ButtonSite("frmError.cmdDetails_Click"), [&] {
    DropTopmost("frmError.cmdDetails_Click");
    ShowDetails();
  });
}

void frmError::cmdViewLog_Click() {
  TopLevel(ButtonSite("frmError.cmdViewLog_Click"), [&] {
    DropTopmost("frmError.cmdViewLog_Click");
    const Globals& g = G();
    // Without a log file the user gets the report of the current error instead. If the file
    // vanishes between this test and the read, GetErrorLog raises and the click ends in TopLevel.
    if (mFiles::FileExists(g.gsErrorFileName)) {
      frmShowError::Instance()->ErrorReport(g.gsAppTitle + " Error Log", GetErrorLog());
    } else {
      ShowDetails();
    }
  });
}

void frmError::cmdSysInfo_Click() {
  TopLevel(ButtonSite("frmError.cmdSysInfo_Click"), [&] { mTools::StartSysInfo(); });
}

void frmError::lblMistakes_Click() {
  TopLevel(ButtonSite("frmError.lblMistakes_Click"), [&] {
    DropTopmost("frmError.lblMistakes_Click");
    // HTML Help takes the help file and the page inside it as one argument, joined by "::/".
    const bool bOpened = mShared::ShellEx(
        hWnd(), "hh.exe", (G().gsAppFolder / "Quillory.chm").string() + "::/html\\We Pay for Our Mistakes.htm", "",
        "open", 1, false);
    HuntERR31::Check(bOpened, ERR_SAVE_ONLY, "Error opening Help file");
  });
}

std::string frmError::GetErrorLog() {
  return PassOn(ButtonSite("frmError.GetErrorLog"), [&] {
    // Binary mode hands over the bytes as stored, with no translation of line ends on Windows.
    std::ifstream in(G().gsErrorFileName, std::ios::binary);
    if (!in) Raise(VBERR_FILE_NOT_FOUND, "File not found");
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration. An empty log gives an empty string.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) Raise(VBERR_PATH_FILE_ACCESS, "Path/File access error");
    return platform::ansi::ToUtf8(bytes);
  });
}

}  // namespace qy
