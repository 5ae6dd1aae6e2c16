/*
 * Asks how to go on after a menu file failed to load, and leaves the choice in globals such as
 * gsMenusFileName, gbBackupFile and gbDisconnect. The form must already hold its texts, its
 * mbRetry and mbLoadBackup flags and its quit option when it loads. Form_Load copies them into the
 * controls, and ConfigureDialog reads them back from there, decides on the last good file and lays
 * out the window. The button handlers change the globals first and unload last, so a step that
 * fails leaves the window open for another choice. The close box is refused, which makes the
 * buttons the user's way out.
 */
#include "core/frmLoadError.h"

#include <algorithm>

#include "core/CallsUp.h"
#include "core/ErrorWindows.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "core/mActions.h"
#include "core/mFiles.h"
#include "core/mGraphics.h"
#include "core/mShared.h"
#include "core/mTools.h"

namespace qy {

namespace {

struct LoadErrorWindowState {
  forms::Instance<frmLoadError> form{[] { return forms::New<frmLoadError>(P().machine()); }};
  // A window still open when the process state ends closes with it.
  ~LoadErrorWindowState() {
    // Peek may give null, hence the test before IsLoaded. The unload runs inside IgnoreErrors
    // because an exception must not leave a destructor.
    if (const std::shared_ptr<frmLoadError> f = form.Peek(); f && f->IsLoaded()) IgnoreErrors([&] { f->Unload(); });
  }
};

LoadErrorWindowState& State() {
  return P().State<LoadErrorWindowState>();
}

constexpr const char* kCrLf = "\r\n";

// Layout quantities in twips.
constexpr double kTextMargin = 200;
// Space above the bold title of a section; the button group gets this plus kTextGap, 300 in all.
constexpr double kSectionGap = 200;
// Space between a bold title and the first text under it.
constexpr double kTitleGap = 60;
// Space between two texts of the same section.
constexpr double kTextGap = 100;
// The step by which FitLabel widens a label for its trial and, if needed, narrows it afterwards.
constexpr double kWrapTrial = 600;
// Least space left and right of the button group, and the space below it.
constexpr double kGroupMargin = 165;
// A Left beyond the right edge of the group, used for buttons that are not offered. With buttons
// 1440 wide the widest group measures 9792.
constexpr double kOutOfSight = 20000;
// Distance from the right edge of the band to the left edge of the warning icon. For the designed
// width this gives 9945 - 1050 = 8895, the place set in Design.
constexpr double kIconFromRight = 1050;

// The icons of ErrorImages.
enum Icon : std::int32_t {
  // These values are the keys for both AddIconSizes in Design and Icon in Form_Load, so an icon is
  // found only under the number it was added with.
  kIconNewFile = 1,
  kIconBrowse = 2,
  kIconLoadBackup = 3,
  kIconReloadFile = 4,
  kIconRetry = 5,
  kIconQuit = 6,
  kIconWarning = 7,
};

double Bottom(const forms::Control& c) {
  return c.Top() + c.Height();
}

// Gives the end of a sentence that ConfigureDialog begins, which is why the texts start in lower
// case: "... create a new file or " is followed by "cancel." Values other than 0 and 1 get the
// text for continuing, matching the caption that Form_Load picks.
std::string QuitMessage(std::int32_t lOption) {
  const std::string nl2 = std::string(kCrLf) + kCrLf;
  switch (lOption) {
    case 0:
      return "disable the add-in.";
    case 1:
      return "cancel." + nl2 +
             "If cancel is selected, then the operation that called the load routine will be canceled.";
    default:
      return "continue." + nl2 +
             "If continue is selected, then Quillory will continue to look for the menu file "
             "and will load the menu file as soon as it is found.  This option is useful if the menu file is "
             "saved on a network and you are waiting for the network to connect.";
  }
}

// Sets no error number, unlike the helper of the same name for the general error window, so
// failures here are not marked ERR_SAVE_ONLY.
ErrSite ButtonSite(std::string_view signature) {
  return ErrSite{signature};
}

}  // namespace

std::shared_ptr<frmLoadError> frmLoadError::Instance() {
  return State().form.Get();
}
bool frmLoadError::Exists() {
  return State().form.Exists();
}

frmLoadError::frmLoadError(platform::Machine& machine) : Form(machine, "frmLoadError") {
  cmdRetry.Click = [this] { cmdRetry_Click(); };
  cmdReloadFile.Click = [this] { cmdReloadFile_Click(); };
  cmdLoadBackup.Click = [this] { cmdLoadBackup_Click(); };
  cmdBrowse.Click = [this] { cmdBrowse_Click(); };
  cmdNewFile.Click = [this] { cmdNewFile_Click(); };
  cmdQuit.Click = [this] { cmdQuit_Click(); };
}

void frmLoadError::Design() {
  errorwindows::DesignFrame(*this, "Quillory File Load Error", 9945, 5910);

  errorwindows::StyleTitleBand(picTitle, lblErrorTitle, "A File Load Error Occurred", lblSoftwareName);
  picTitle.Move(0, 0, 9945, 915);
  imgWarning.Move(8895, 150, 600, 600);
  lblErrorTitle.Move(285, 135, 3330, 345);
  lblSoftwareName.Move(285, 495, 3285, 315);
  // A grey line with a white one 15 twips below it, one pixel at 96 dpi, looks like a groove under
  // the title band. ConfigureDialog later stretches both to the real width.
  Line1.BorderColor(0x808080);
  Line1.X1(0);
  Line1.Y1(915);
  Line1.X2(10005);
  Line1.Y2(915);
  Line2.BorderColor(forms::vbWhite);
  Line2.X1(0);
  Line2.Y1(930);
  Line2.X2(10005);
  Line2.Y2(930);

  const forms::Font bold = errorwindows::BoldFont();
  titleDescription.Font(bold);
  titleDescription.Caption("Error Description:");
  titleDescription.Move(240, 1125, 1500, 195);
  lblDescription.Move(435, 1425, 945, 195);
  // Wrapping plus AutoSize makes the height follow the width; FitLabel works by comparing such
  // heights.
  lblDescription.WordWrap(true);
  lblDescription.AutoSize(true);
  lblError.Move(435, 1725, 1665, 195);
  lblError.WordWrap(true);
  lblError.AutoSize(true);
  titleFileStatus.Font(bold);
  titleFileStatus.Caption("File Locations:");
  titleFileStatus.Move(240, 2160, 1260, 195);
  lblFileStatus.Move(435, 2460, 855, 195);
  // Without WordWrap the label grows sideways with its text. ConfigureDialog takes that width to
  // decide how wide the window must be, so that long paths stay on one line.
  lblFileStatus.AutoSize(true);
  lblBackupStatus.Move(435, 2745, 1125, 195);
  lblBackupStatus.AutoSize(true);
  titleRemedy.Font(bold);
  titleRemedy.Caption("Error Resolution:");
  titleRemedy.Move(240, 3165, 1440, 195);
  lblRemedy.Move(435, 3480, 1215, 195);
  lblRemedy.WordWrap(true);
  lblRemedy.AutoSize(true);

  grpOptions.Font(forms::Font{"Tahoma", 9.75});
  grpOptions.Caption("File Load Options");
  grpOptions.Move(165, 4215, 9615, 1530);
  cmdRetry.Caption("Retry This File");
  // The Left and Width values of the six buttons are starting values; ConfigureDialog gives them a
  // common width and new places.
  cmdRetry.Move(180, 330, 1440, 1020);
  cmdReloadFile.Caption("Last Good File");
  cmdReloadFile.Move(1725, 330, 1440, 1020);
  cmdLoadBackup.Caption("Load Backup File");
  cmdLoadBackup.Move(3270, 330, 1530, 1020);
  cmdBrowse.Caption("Browse for File");
  cmdBrowse.Move(4905, 330, 1440, 1020);
  cmdNewFile.Caption("Create New File");
  cmdNewFile.Move(6450, 330, 1440, 1020);
  // The caption is left out because it depends on mlLoadErrorQuitOption, which Form_Load reads.
  cmdQuit.Move(7995, 330, 1440, 1020);

  errorwindows::AddIconSizes(ErrorImages, kIconNewFile, "Create New File");
  errorwindows::AddIconSizes(ErrorImages, kIconBrowse, "Browse for File");
  errorwindows::AddIconSizes(ErrorImages, kIconLoadBackup, "Load Backup File");
  errorwindows::AddIconSizes(ErrorImages, kIconReloadFile, "Last Good File");
  errorwindows::AddIconSizes(ErrorImages, kIconRetry, "Retry This File");
  errorwindows::AddIconSizes(ErrorImages, kIconQuit, "Quit");
  errorwindows::AddIconSizes(ErrorImages, kIconWarning, "Warning");
}

void frmLoadError::Form_Load() {
  Handled(ErrSite{"frmLoadError.Form_Load"},
          [&] {
            // 1. Trace; 2. the prompted flag.
            HuntERR31::Trace("frmLoadError.Form_Load");
            // Set ahead of the steps that may fail, so it stays true even when the load breaks off
            // later.
            mbPrompted = true;

            // 3. to 5. The icons.
            const std::int32_t s = mGraphics::FormIconSize();
            const std::int32_t lWarning = errorwindows::WarningIconWidth(s);
            imgWarning.Transparent(true);
            imgWarning.Icon(ErrorImages.Icon(kIconWarning, lWarning));
            imgWarning.IconWidth(lWarning);
            cmdNewFile.Icon(ErrorImages.Icon(kIconNewFile, s));
            cmdBrowse.Icon(ErrorImages.Icon(kIconBrowse, s));
            cmdLoadBackup.Icon(ErrorImages.Icon(kIconLoadBackup, s));
            cmdReloadFile.Icon(ErrorImages.Icon(kIconReloadFile, s));
            cmdRetry.Icon(ErrorImages.Icon(kIconRetry, s));
            switch (mlLoadErrorQuitOption) {
              case 0:
                cmdQuit.Caption("Disable Add-in");
                cmdQuit.Icon(ErrorImages.Icon(kIconQuit, s));
                break;
              case 1:
                cmdQuit.Caption("Cancel");
                cmdQuit.Icon(ErrorImages.Icon(kIconQuit, s));
                break;
              default:
                cmdQuit.Caption("Continue");
                // Continuing means looking for the file again, so this case shows the retry icon
                // and not the quit icon.
                cmdQuit.Icon(ErrorImages.Icon(kIconRetry, s));
                break;
            }

            // 6. The texts; 7. the remedies the caller offers.
            lblDescription.Caption(msDescription);
            lblError.Caption(msError);
            lblFileStatus.Caption(msFileStatus);
            lblBackupStatus.Caption(msBackupStatus);
            // The Enabled states are also the input of ConfigureDialog, which reads them to choose
            // the row of buttons, so they must be set before it runs. The captions must be set
            // first too, because it measures the labels. cmdReloadFile is missing here since
            // ConfigureDialog decides on it.
            cmdRetry.Enabled(mbRetry);
            cmdLoadBackup.Enabled(mbLoadBackup);

            // 8. Offered buttons, remedy text, layout and place.
            ConfigureDialog();

            // 9. The warning sound.
            errorwindows::MessageBeep(48);
          },
          // Closed without a choice: nothing of the global state changes.
          {.after = [&] { IgnoreErrors([&] { Unload(); }); }});
}

// Fits a wrapping label to the window while avoiding a last line with very little text. With a
// form width of 9945 and a Left of 435, usable is 9945 - 435 - 400 = 9110. The text is measured at
// 9710 and then at 9110; if it became higher, a few words slipped onto a new line, and the width
// drops to 8510 to move more words down. The form must have its final width before this is called.
void frmLoadError::FitLabel(forms::Label& label) {
  const double usable = vb::CLng(Width() - label.Left() - 2 * kTextMargin);
  label.Width(usable + kWrapTrial);
  // Has to be read between the two width settings, since the second one may change it.
  const double h = vb::CLng(label.Height());
  label.Width(usable);
  if (label.Height() > h) label.Width(usable - kWrapTrial);
}

void frmLoadError::ConfigureDialog() {
  // Declared outside the body so that the error site can report it; it is still empty if the
  // failure comes before step 1.
  std::string sQuitMsg;
  // A failure is passed on to Form_Load, whose after step unloads the window.
  PassOn({"frmLoadError.ConfigureDialog",
          {},
          "mlLoadErrorQuitOption,sQuitMsg",
          [&] {
            return Values{mlLoadErrorQuitOption, sQuitMsg};
          }},
         [&] {
           const Globals& g = G();
           // 1. The quit clause.
           sQuitMsg = QuitMessage(mlLoadErrorQuitOption);

           // 2. Button width and spacing.
           const std::int32_t W = vb::CLng(cmdNewFile.Width());
           // Whole-number division: a width of 1440 gives a gap of 144.
           const std::int32_t S = W / 10;
           // The places below advance in steps of W + S, so the buttons must share one width;
           // Design makes cmdLoadBackup wider than the rest.
           for (forms::PushButton* b : {&cmdRetry, &cmdReloadFile, &cmdLoadBackup, &cmdBrowse, &cmdNewFile, &cmdQuit})
             b->Width(W);

           // 3. The optional remedies start out of sight.
           cmdReloadFile.Enabled(false);
           cmdLoadBackup.Left(kOutOfSight);
           cmdReloadFile.Left(kOutOfSight);
           cmdRetry.Left(kOutOfSight);

           // 4. Last Good File, only while the Menu Builder is loaded.
           hooks::MenuBuilderView& report = hooks::MenuBuilder();
           if (report.Loaded()) {
             if (report.Loading()) {
               // While the Menu Builder is loading a file, the candidate is the name it kept from
               // the last successful load. An empty name means there is none, and the button stays
               // off.
               const std::string sLastGood = report.LastGoodReportLoadFileName();
               if (!sLastGood.empty()) {
                 cmdReloadFile.Enabled(true);
                 msReloadFileName = sLastGood;
               } else {
                 msReloadFileName.clear();
               }
             } else if (g.gbMenusReloading) {
               const std::string sReloading = report.MenusReloadingFileName();
               const std::string sCurrent = report.CurrentComboBarMenusFileName();
               // The current file is offered only if it differs from the one being reloaded, as
               // going back to the file that failed would be no remedy. The disk is asked last,
               // once the name is known not to be empty.
               if (sReloading != sCurrent && !sCurrent.empty() && mFiles::FileExists(sCurrent)) {
                 cmdReloadFile.Enabled(true);
                 msReloadFileName = sCurrent;
               }
             }
           }

           // 5. The offered set: one place per remedy, the row centred in
           // the group, the remedies named left to right.
           const bool R = cmdRetry.Enabled();
           const bool B = cmdLoadBackup.Enabled();
           const bool L = cmdReloadFile.Enabled();
           std::int32_t lGroup = 0;
           std::string sLead;
           if (R && B && L) {
             // Six buttons, so the centre falls into a gap and cmdBrowse starts half a gap to its
             // right. With W = 1440 and S = 144 the group is 9792 wide and c is 4896; cmdBrowse
             // goes to 4968, cmdRetry to 216, and cmdQuit ends at 9576, again 216 from the edge.
             lGroup = 6 * W + 8 * S;
             const std::int32_t c = lGroup / 2;
             cmdBrowse.Left(c + S / 2);
             cmdNewFile.Left(cmdBrowse.Left() + W + S);
             cmdQuit.Left(cmdNewFile.Left() + W + S);
             cmdLoadBackup.Left(cmdBrowse.Left() - S - W);
             cmdReloadFile.Left(cmdLoadBackup.Left() - S - W);
             cmdRetry.Left(cmdReloadFile.Left() - S - W);
             sLead =
                 "To remedy the error, you have the options to either retry the current file, reload the last file "
                 "that loaded successfully, load the backup file, browse for another file, create a new file or ";
           } else if (R && (B || L)) {
             // Five buttons, so cmdBrowse itself sits on the centre. With W = 1440 the group is
             // 8208 wide, c is 4104, cmdBrowse goes to 3384 and cmdRetry to 216.
             lGroup = 5 * W + 7 * S;
             const std::int32_t c = lGroup / 2;
             cmdBrowse.Left(c - W / 2);
             cmdNewFile.Left(cmdBrowse.Left() + W + S);
             cmdQuit.Left(cmdNewFile.Left() + W + S);
             // B and L together were handled above, so exactly one of them holds here and B alone
             // tells which.
             forms::PushButton& offered = B ? cmdLoadBackup : cmdReloadFile;
             offered.Left(cmdBrowse.Left() - S - W);
             cmdRetry.Left(offered.Left() - S - W);
             sLead = B ? "To remedy the error, you have the options to either retry the current file, load the "
                         "backup file, browse for another file, create a new file or "
                       : "To remedy the error, you have the options to either retry the current file, reload the "
                         "last file that loaded successfully, browse for another file, create a new file or ";
           } else if (B && L) {
             // Both without Retry: each gets its own place, as in the
             // other cases, and the text names both.
             lGroup = 5 * W + 7 * S;
             const std::int32_t c = lGroup / 2;
             cmdBrowse.Left(c - W / 2);
             cmdNewFile.Left(cmdBrowse.Left() + W + S);
             cmdQuit.Left(cmdNewFile.Left() + W + S);
             cmdLoadBackup.Left(cmdBrowse.Left() - S - W);
             cmdReloadFile.Left(cmdLoadBackup.Left() - S - W);
             sLead =
                 "To remedy the error, you have the options to either load the last file "
                 "that loaded successfully, load the backup file, browse for a file, create a new file or ";
           } else if (B || L) {
             // Four buttons, with the centre in the gap between cmdBrowse and cmdNewFile. With W =
             // 1440 the group is 6624 wide, cmdNewFile goes to 3384 and the offered remedy to 216.
             lGroup = 4 * W + 6 * S;
             const std::int32_t c = lGroup / 2;
             cmdNewFile.Left(c + S / 2);
             cmdQuit.Left(cmdNewFile.Left() + W + S);
             cmdBrowse.Left(cmdNewFile.Left() - S - W);
             forms::PushButton& offered = B ? cmdLoadBackup : cmdReloadFile;
             offered.Left(cmdBrowse.Left() - S - W);
             sLead = B ? "To remedy the error, you have the options to either load the backup file, browse for a "
                         "file, create a new file or "
                       : "To remedy the error, you have the options to either load the last file "
                         "that loaded successfully, browse for a file, create a new file or ";
           } else if (R) {
             // The same four places as in the case before, with cmdRetry as the leftmost button.
             lGroup = 4 * W + 6 * S;
             const std::int32_t c = lGroup / 2;
             cmdNewFile.Left(c + S / 2);
             cmdQuit.Left(cmdNewFile.Left() + W + S);
             cmdBrowse.Left(cmdNewFile.Left() - S - W);
             cmdRetry.Left(cmdBrowse.Left() - S - W);
             sLead =
                 "To remedy the error, you have the options to either retry the current file, browse for another "
                 "file, create a new file or ";
           } else {
             // Only the three buttons that are always offered remain, with cmdNewFile on the
             // centre: for W = 1440 the group is 5040 wide and the places are 216, 1800 and 3384.
             lGroup = 3 * W + 5 * S;
             const std::int32_t c = lGroup / 2;
             cmdNewFile.Left(c - W / 2);
             cmdQuit.Left(cmdNewFile.Left() + W + S);
             cmdBrowse.Left(cmdNewFile.Left() - S - W);
             sLead = "To remedy the error, you have the options to either browse for a file, create a new file or ";
           }
           grpOptions.Width(lGroup);

           // 6. The window's width: the longer status text, but never
           // narrower than the button group.
           lblFileStatus.Left(lblDescription.Left());
           lblBackupStatus.Left(lblDescription.Left());
           // A status text 9000 wide at a Left of 435 asks for 435 + 9000 + 400 = 9835. The
           // six-button group asks for 330 + 9792 = 10122 and would win.
           double dClientWidth =
               lblDescription.Left() + std::max(lblFileStatus.Width(), lblBackupStatus.Width()) + 2 * kTextMargin;
           if (2 * kGroupMargin + lGroup > dClientWidth) dClientWidth = 2 * kGroupMargin + lGroup;
           // Must come before the band and the text blocks: both ScaleWidth below and the Width
           // used by FitLabel depend on it.
           ClientWidth(dClientWidth);

           // 7. The title band.
           picTitle.Left(0);
           picTitle.Width(vb::CLng(ScaleWidth()));
           const double dBand = picTitle.Width();
           imgWarning.Left(dBand - kIconFromRight);
           Line1.X2(dBand);
           Line2.X2(dBand);

           // 9. The text blocks under their titles.
           lblDescription.Top(Bottom(titleDescription) + kTitleGap);
           FitLabel(lblDescription);
           lblError.Left(lblDescription.Left());
           lblError.Top(Bottom(lblDescription) + kTextGap);
           FitLabel(lblError);
           titleFileStatus.Left(titleDescription.Left());
           // With no error text the section moves up to lblDescription, so the empty label leaves
           // no gap.
           titleFileStatus.Top((lblError.Caption().empty() ? Bottom(lblDescription) : Bottom(lblError)) + kSectionGap);
           lblFileStatus.Left(lblError.Left());
           lblFileStatus.Top(Bottom(titleFileStatus) + kTitleGap);
           lblBackupStatus.Left(lblFileStatus.Left());
           lblBackupStatus.Top(Bottom(lblFileStatus) + kTextGap);
           titleRemedy.Left(titleFileStatus.Left());
           titleRemedy.Top(Bottom(lblBackupStatus) + kSectionGap);
           lblRemedy.Caption(sLead + sQuitMsg);
           lblRemedy.Left(lblFileStatus.Left());
           lblRemedy.Top(Bottom(titleRemedy) + kTitleGap);
           FitLabel(lblRemedy);
           grpOptions.Top(Bottom(lblRemedy) + kSectionGap + kTextGap);
           // Centred in the window; when the group set the width, this gives exactly kGroupMargin,
           // as (10122 - 9792) / 2 = 165.
           grpOptions.Left((ScaleWidth() - lGroup) / 2);
           // The height is known only now that the last block has its place, and the centring
           // below needs it.
           ClientHeight(Bottom(grpOptions) + kGroupMargin);
           for (forms::PushButton* b : {&cmdLoadBackup, &cmdReloadFile, &cmdBrowse, &cmdRetry})
             b->Height(cmdNewFile.Height());
           for (forms::PushButton* b : {&cmdLoadBackup, &cmdReloadFile, &cmdBrowse}) b->Top(cmdNewFile.Top());

           // 10. Centred on the foreground window's monitor, above all.
           if (!mShared::CenterToForegroundMonitor(hWnd(), -1, 0x214)) {
             mShared::CenterObjToScreen(mShared::WindowObject::OfForm(*this, "frmLoadError"));
           }
         });
}

void frmLoadError::cmdRetry_Click() {
  TopLevel(ButtonSite("frmLoadError.cmdRetry_Click"), [&] {
    Globals& g = G();
    // Both conditions are needed: a missing file is restored only when it was a copy of the
    // backup. In the other cases the name and the flags stay as they are.
    if (!mFiles::FileExists(g.gsMenusFileName) && g.gbBackupFile) {
      // The loader deleted the copy of the backup that failed: copy again.
      mTools::DialogBox("To retry the backup file, the backup file will again be " + g.gsMsgBreak +
                            "copied using the original filename." + kCrLf + kCrLf +
                            "Another attempt will then be made to load this file.",
                        64, "");
      mFiles::CopyFile(mFiles::MenuBackupName(g.gsMenusFileName), g.gsMenusFileName, true);
    }
    Unload();
  });
}

void frmLoadError::cmdReloadFile_Click() {
  TopLevel(ButtonSite("frmLoadError.cmdReloadFile_Click"), [&] {
    Globals& g = G();
    // The name was chosen by ConfigureDialog, which enables this button only after setting it.
    g.gsMenusFileName = msReloadFileName;
    // The Menu Builder adds it again when it loads.
    hooks::MenuBuilder().RemoveLastGoodReportLoadFileName(msReloadFileName);
    // The chosen file is no copy of the backup; a flag left true could make a later cmdRetry_Click
    // overwrite the choice with a backup copy.
    g.gbBackupFile = false;
    Unload();
  });
}

void frmLoadError::cmdLoadBackup_Click() {
  TopLevel(ButtonSite("frmLoadError.cmdLoadBackup_Click"), [&] {
    Globals& g = G();
    // Taken before CreateNewFileName changes gsMenusFileName; afterwards the backup name would be
    // derived from the new file.
    const std::string sBackup = mFiles::MenuBackupName(g.gsMenusFileName);
    std::string sMsg;
    if (mFiles::FileExists(g.gsMenusFileName)) {
      // The file that failed stays as it is; the backup goes to a new name.
      hooks::MenuBuilder().CreateNewFileName();
      // Built after the new name exists, so that the message shows the path the backup is really
      // copied to.
      sMsg = std::string("To be safe, the backup file will be copied to a new file before loading.") + kCrLf + kCrLf +
             "The new file path is:" + kCrLf + g.gsMenusFileName + kCrLf + kCrLf +
             "After verifying the file, you can use the Menu Builder to re-save this file using the original name.";
    } else {
      sMsg = "The backup file will be copied using the original filename.  " + g.gsMsgBreak +
             "An attempt will then be made to load this file.";
    }
    mTools::DialogBox(sMsg, 64, "");
    // Copies to whatever gsMenusFileName holds by now: the new name, or the original one when that
    // file was missing. If the copy fails, the flags below are not touched.
    mFiles::CopyFile(sBackup, g.gsMenusFileName, true);
    hooks::MenuBuilderView& report = hooks::MenuBuilder();
    if (report.Loaded()) report.EnableSave();
    report.MarkChanged();
    // Lets cmdRetry_Click copy the backup again if this copy fails to load and is gone.
    g.gbBackupFile = true;
    Unload();
  });
}

void frmLoadError::cmdBrowse_Click() {
  TopLevel(ButtonSite("frmLoadError.cmdBrowse_Click"), [&] {
    Globals& g = G();
    // Kept for comparison, because the dialog stores the chosen file in gsMenusFileName.
    const std::string sMenusFileName = g.gsMenusFileName;
    // Cancelled: the window stays open.
    if (mTools::DialogBox("Open New File", 64, "") == -1) return;
    // Picking the failing file again has to be confirmed. An answer other than 1 makes Check raise
    // ERR_CANCEL, which skips the Unload and leaves the window open.
    if (g.gsMenusFileName == sMenusFileName) {
      const std::int32_t lAnswer = mTools::DialogBox(std::string("The file you have selected is the same file") +
                                                         kCrLf + "that is currently causing the load error." + kCrLf +
                                                         kCrLf + "Do you want to retry this file?",
                                                     305, g.gsAppTitle);
      HuntERR31::Check(lAnswer == 1, ERR_CANCEL, "Canceled by User");
    }
    g.gbBackupFile = false;
    Unload();
  });
}

void frmLoadError::cmdNewFile_Click() {
  TopLevel(ButtonSite("frmLoadError.cmdNewFile_Click"), [&] {
    Globals& g = G();
    // The order counts: the new name comes first, then the new-file flag and the changed mark, and
    // only then the save. The message follows the save, so it appears only when that did not
    // raise.
    hooks::MenuBuilder().CreateNewFileName();
    g.gbNewMenusFile = true;
    hooks::MenuBuilder().MarkChanged();
    hooks::MenuBuilder().SaveReport(false);
    mTools::DialogBox("A new file was created named " + g.gsMenusFileName, 64, "");
    Unload();
  });
}

void frmLoadError::cmdQuit_Click() {
  TopLevel(ButtonSite("frmLoadError.cmdQuit_Click"), [&] {
    // Option 2 stands for continuing and leaves gbDisconnect as it is; disabling and cancelling
    // both set it.
    if (mlLoadErrorQuitOption != 2) G().gbDisconnect = true;
    Unload();
  });
}

// Unloads started by the buttons arrive here as well, with another UnloadMode, and pass through
// unhindered.
void frmLoadError::Form_QueryUnload(int& Cancel, int UnloadMode) {
  if (UnloadMode != forms::vbFormControlMenu) return;
  // The close box is refused: one of the remedies must be chosen.
  Cancel = 1;
  // Cancel is set before the message is shown, so the window stays open even if the message itself
  // fails.
  TopLevel({"frmLoadError.Form_QueryUnload(Cancel,UnloadMode)",
            [&] {
              return Values{Cancel, UnloadMode};
            }},
           [&] {
             mTools::DialogBox("Please choose one of the available options to close the window.", 64,
                               "Select an Option");
           });
}

}  // namespace qy
