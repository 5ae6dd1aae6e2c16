/*
 * Runs a six-page modal wizard that gathers Outlook folders, copy options and category options,
 * sums them up, starts the processing and reports the result. The Next handler checks the page it
 * leaves and then shows the following one, so the input travels forward through the controls
 * themselves. The chosen folders are kept twice, as paths in FolderList and as objects in
 * mcolFolders, and the handlers change the two together. The folder picked last and the copy-to
 * folder live in a state object outside the form, so they are cleared on load and on unload.
 * ShowWizard is the entry: it sets the owner window before showing the form, because Form_Load
 * centres on it.
 */
#include "categories/frmDerazozade.h"

#include <algorithm>
#include <array>
#include <utility>

#include "categories/mActionsPickers.h"
#include "core/ErrorWindows.h"
#include "core/HuntERR31.h"
#include "core/MainWindows.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "core/mGraphics.h"
#include "core/mShared.h"
#include "core/mTools.h"
#include "platform/Machine.h"
#include "platform/outlook/Folder.h"

namespace qy {
namespace {

// Sizes are in twips. At 15 twips per pixel the width is 7380 / 15 = 492 pixels and the banner's
// height 855 / 15 = 57, which is the size of the banner artwork made in Form_Load.
constexpr double kPageWidth = 7380;
constexpr double kPageHeight = 4500;
constexpr double kBannerHeight = 855;
// One pixel below the banner at 15 twips per pixel: 855 + 15 = 870. Form_Load takes the top of the
// pages from this line.
constexpr double kWhiteLineTop = 870;
// Pages are numbered 0 to 5. The frame, Back, Next and Cancel arrays share this index, so a page's
// buttons are found by its number.
constexpr int kPages = 6;
// These numbers are the keys under which Form_Load registers the pictures and FillSummary asks for
// them again.
constexpr int kImageCheck = 1;
constexpr int kImageCross = 2;
constexpr int kImageWand = 3;
constexpr const char* kFolderSelectionError = "Folder Selection Error";

// Flags of SetWindowPos when centring: no z-order change, no activation, no
// owner z-order change.
constexpr std::int32_t kCenterFlags = 532;

std::string Breaks() {
  return std::string(text::kCrLf) + std::string(text::kCrLf);
}

// A drawn picture of the wizard's own artwork, size pixels square (or wide
// by high).
forms::PicturePtr Artwork(const std::string& sName, std::int32_t lWidth, std::int32_t lHeight) {
  return std::make_shared<forms::Picture>(forms::Picture{forms::vbPicTypeIcon, lWidth, lHeight, sName, {}, 0});
}

}  // namespace

// The state hangs on P() and not on the form, so its folder references outlive a wizard window
// unless they are reset.
DerazozadeFolderState& WizardFolders() {
  return P().State<DerazozadeFolderState>();
}

// Show blocks until the modal form is closed or hidden; a form that was merely hidden is still
// loaded and is unloaded here. The local pointer keeps the object alive after the unload, so
// MenuLevels can still be read for the result.
std::int32_t frmDerazozade::ShowWizard(platform::HWND hWndOwner) {
  const std::shared_ptr<frmDerazozade> form = forms::New<frmDerazozade>(P().machine());
  form->hWndOwner(hWndOwner);
  form->Show(forms::vbModal);
  if (form->IsLoaded()) form->Unload();
  return form->MenuLevels();
}

// Wires the events to the handlers. The page number i is captured by value, so each button keeps
// its own page; a reference would dangle once the loop ends.
frmDerazozade::frmDerazozade(platform::Machine& machine) : Form(machine, "frmDerazozade") {
  for (int i = 0; i < kPages; ++i) {
    cmdNext[i].Click = [this, i] { cmdNext_Click(i); };
    cmdBack[i].Click = [this, i] { cmdBack_Click(i); };
    cmdCancel[i].Click = [this, i] { cmdCancel_Click(i); };
  }
  cmdSelectDerazozadeFolder.Click = [this] { cmdSelectDerazozadeFolder_Click(); };
  cmdRemoveFolder.Click = [this] { cmdRemoveFolder_Click(); };
  cmdClearFolders.Click = [this] { cmdClearFolders_Click(); };
  chkCopyToFolder.Click = [this] { chkCopyToFolder_Click(); };
  cmdSelectCopyToFolder.Click = [this] { cmdSelectCopyToFolder_Click(); };
  txtCopyToFolder.Change = [this] { txtCopyToFolder_Change(); };
  cmdSelectCategories.Click = [this] { cmdSelectCategories_Click(); };
}

// Sets the fixed texts, positions and starting states. What depends on the screen's resolution or
// the icon size is left to Form_Load, which moves the page frames again.
void frmDerazozade::Design() {
  Caption("Derazozade Wizard");
  BorderStyle(forms::vbFixedSingle);
  MinButton(false);
  MaxButton(false);
  ShowInTaskbar(false);
  // Manual, because Form_Load places the window itself.
  StartUpPosition(forms::vbStartUpManual);

  imgBanner.Stretch(true);
  imgBanner.Move(0, 0, kPageWidth, kBannerHeight);
  lblBannerLarge.Caption("Auto Derazozade Wizard");
  lblBannerLarge.FontName("Tahoma");
  lblBannerLarge.FontSize(17.25);
  // A BackStyle of 0 is transparent, so the banner picture shows behind the text.
  lblBannerLarge.BackStyle(0);
  lblBannerLarge.Move(240, 120, 5400, 420);
  lblBannerSmall.Caption("Automatically categorize Outlook items using folder names.");
  lblBannerSmall.FontName("Tahoma");
  lblBannerSmall.FontSize(8.25);
  lblBannerSmall.BackStyle(0);
  lblBannerSmall.Move(480, 540, 5400, 195);
  imgWand.Move(6480, 90);
  linGrey.X1(0);
  linGrey.X2(kPageWidth);
  linGrey.Y1(kBannerHeight);
  linGrey.Y2(kBannerHeight);
  linGrey.BorderColor(0x808080);
  linWhite.X1(0);
  linWhite.X2(kPageWidth);
  linWhite.Y1(kWhiteLineTop);
  linWhite.Y2(kWhiteLineTop);
  linWhite.BorderColor(0xFFFFFF);

  // The six frames lie on top of each other at the same place with their buttons at the same
  // spots; visibility alone decides which page the user sees.
  for (int i = 0; i < kPages; ++i) {
    picFrame[i].Move(0, kWhiteLineTop, kPageWidth, kPageHeight);
    cmdBack[i].Caption("< &Back");
    cmdBack[i].Move(3540, 3990, 1140, 345);
    cmdNext[i].Caption("&Next >");
    cmdNext[i].Move(4740, 3990, 1140, 345);
    cmdCancel[i].Caption("Cancel");
    cmdCancel[i].Move(6060, 3990, 1140, 345);
  }
  // There is no page before the first, and on the last page the work has already been run, so Back
  // and Cancel are off there.
  cmdBack[0].Enabled(false);
  cmdNext[4].Caption("&Derazozade");
  cmdNext[5].Caption("&Finish");
  cmdCancel[5].Enabled(false);

  const auto title = [](forms::Label& label, const char* sCaption) {
    label.Caption(sCaption);
    label.FontName("Tahoma");
    label.FontSize(14.25);
    label.Move(240, 180, 6900, 375);
  };
  const auto text = [](forms::Label& label, const char* sCaption, double dTop, double dHeight, double dSize = 8.25) {
    label.Caption(sCaption);
    label.FontName("Tahoma");
    label.FontSize(dSize);
    label.WordWrap(true);
    label.Move(240, dTop, 6900, dHeight);
  };
  const auto check = [](forms::CheckBox& box, const char* sCaption, double dTop) {
    box.Caption(sCaption);
    box.Move(360, dTop, 6600, 195);
  };

  title(Label1Page0, "Welcome to the Quillory Auto Derazozade Wizard");
  text(Label2,
       "This wizard assists users in converting from using folders to using categories by automatically "
       "categorizing items using folder and sub-folder names. ",
       720, 720, 9.75);
  text(Label4,
       "This wizard also automatically creates category menu items in the Derazozade Menu such that the menu "
       "structure mirrors the folder hierarchy.",
       1560, 720, 9.75);
  text(Label5,
       "During this process, each item can be copied to a single Outlook folder.  Locating all of the items into a "
       "single folder allows the folder to be easily searched using the newly created categories.",
       2400, 960, 9.75);

  title(Label1Page1, "Select Folders to Auto Derazozade");
  text(Label1,
       "Use the 'Add' button to add a folder to the list, then select the checkbox if you want the wizard to "
       "include sub-folder(s) for each folder in the list.  Selecting 'Next' will present options for copying "
       "and/or categorizing the items contained in these folders.",
       660, 615);
  text(Label3, "Folders:", 1320, 195);
  // A value of 2 allows extended selection with Shift and Ctrl, which is why the Remove handler
  // goes through every folder and not just one row.
  FolderList.MultiSelect(2);
  FolderList.Move(240, 1560, 5520, 1830);
  cmdSelectDerazozadeFolder.Caption("&Add...");
  cmdSelectDerazozadeFolder.Move(5880, 1560, 1260, 345);
  cmdRemoveFolder.Caption("&Remove");
  cmdRemoveFolder.Move(5880, 1980, 1260, 345);
  cmdClearFolders.Caption("Clear All");
  cmdClearFolders.Move(5880, 2400, 1260, 345);
  check(chkSubFolders, "Include all sub-folder(s) when processing each folder in the list", 3540);
  // Stays off while the folder list is empty. Adding a folder turns it on; clearing the list or
  // removing its last row turns it off.
  cmdNext[1].Enabled(false);

  title(Label8, "Select Options for Copying Items");
  text(Label11,
       "Copying items to a single folder allows the folder to be easily searched using the categories created by "
       "the wizard.  The orginal items will remain in their orginal folders.",
       660, 435);
  check(chkCopyToFolder, "Copy all original item(s) to another folder", 1200);
  txtCopyToFolder.Move(600, 1500, 5160, 315);
  // The copy-to controls and the two options that concern copied items start disabled, in step
  // with the unticked check box; chkCopyToFolder_Click switches all four together.
  txtCopyToFolder.Enabled(false);
  cmdSelectCopyToFolder.Caption("Select");
  cmdSelectCopyToFolder.Move(5880, 1485, 1260, 345);
  cmdSelectCopyToFolder.Enabled(false);
  grpItemOptions.Caption("Select which Items to Derazozade");
  grpItemOptions.Move(360, 1980, 6780, 1800);
  optNoItems.Caption("Derazozade neither item(s)");
  optNoItems.Move(240, 300, 6300, 255);
  optOriginalItems.Caption("Derazozade original item(s)");
  optOriginalItems.Move(240, 660, 6300, 255);
  // With no copy folder chosen at the start, the original items are the default target.
  optOriginalItems.Value(true);
  optCopiedItems.Caption("Derazozade copied item(s)");
  optCopiedItems.Move(240, 1020, 6300, 255);
  optCopiedItems.Enabled(false);
  optBoth.Caption("Derazozade both item(s)");
  optBoth.Move(240, 1380, 6300, 255);
  optBoth.Enabled(false);

  title(Label9, "Select Options for Auto Categorizing");
  text(Label15,
       "If items are categorized with their folder and parent folder name(s), and the folder name(s) are added to "
       "the Derazozade Menu, then Quillory can be used to categorize and search items using the same familiar "
       "folder hierarchy.",
       660, 615);
  text(Label14,
       "Furthermore, while folders are limited to placing items into a single folder, Quillory will categorize and "
       "search items based on many different combinations of categories.",
       1320, 435);
  check(chkAddToMenu, "Add the folder name(s) and hierarchy to the Quillory menu", 1860);
  check(chkAddFolderNames, "Derazozade each item with the item's folder name", 2160);
  check(chkAddParentName, "Derazozade each item with each parent folder name(s) in the folder's path", 2460);
  text(lblCategories, "Select additional categories to include when categorizing items:", 2880, 195);
  txtCategories.Move(360, 3180, 5400, 315);
  cmdSelectCategories.Caption("Select");
  cmdSelectCategories.Move(5880, 3165, 1260, 345);

  title(Label10, "The Wizard is Ready to Auto Derazozade");
  text(Label7, "Select Derazozade to begin the Auto Derazozade process, or select Back to change options.", 660, 435);
  // The order must match the rows in FillSummary, because imgCheck[i] is placed beside summary[i]
  // here and gets the picture of rows[i] there.
  forms::Label* summary[] = {&lblFolders,    &lblSubFolders,       &lblCopyFolder, &lblOptions,
                             &lblFolderName, &lblParentFolderName, &lblMenu,       &lblAdditionalCategories};
  for (int i = 0; i < 8; ++i) {
    // Rows are 330 twips apart: the last one starts at 1200 + 7 * 330 = 3510 and ends at 3765,
    // above the buttons at 3990.
    const double dTop = 1200 + i * 330;
    imgCheck[i].Move(360, dTop);
    summary[i]->FontName("Tahoma");
    summary[i]->FontSize(9.75);
    summary[i]->Move(840, dTop, 6300, 255);
  }

  title(lblFinished, "The Wizard Completed Successfully");
  text(lblFinishMessage, "Select Finish to end the Wizard or select Back to re-run the Wizard.", 720, 615);
}

// Prepares the form for display: clears what an earlier wizard left, fits the pages and check
// boxes to the screen's resolution, registers the pictures and centres the window.
void frmDerazozade::Form_Load() {
  TopLevel({"frmDerazozade.Form_Load"}, [&] {
    HuntERR31::Trace("frmDerazozade.Form_Load");
    mcolFolders.clear();
    DerazozadeFolderState& s = WizardFolders();
    s.golDerazozadeFolder.reset();
    s.golCopyToFolder.reset();

    // Pages start one real pixel below the white line. At 15 twips per pixel that is 870 + 15 =
    // 885, and the client height becomes 885 + 4500 = 5385.
    const double dPageTop = linWhite.Y1() + TwipsPerPixelY();
    ClientWidth(kPageWidth);
    ClientHeight(dPageTop + kPageHeight);

    Font(errorwindows::WindowsFont());
    for (int i = 0; i < kPages; ++i) {
      for (forms::PushButton* button : {&cmdBack[i], &cmdNext[i], &cmdCancel[i]}) button->Font(Font());
    }
    for (forms::PushButton* button :
         {&cmdClearFolders, &cmdRemoveFolder, &cmdSelectCategories, &cmdSelectDerazozadeFolder, &cmdSelectCopyToFolder})
      button->Font(Font());

    // Exactly one frame must be visible from here on, since CurrentPage reads the current page
    // from the frames' visibility.
    for (int i = 0; i < kPages; ++i) {
      picFrame[i].BorderStyle(0);
      picFrame[i].Move(0, dPageTop);
      picFrame[i].Visible(i == 0);
    }
    cmdNext[0].Default(true);

    // Half the form icon size, used for the summary marks and as the base for the banner and wand
    // sizes. Form icons of 32 pixels give 16 here.
    mlIconSizeSmall = mGraphics::FormIconSize() / 2;
    SizeCheckBoxes();

    // The check and the cross are registered in several sizes under one key; FillSummary asks for
    // the size in mlIconSizeSmall.
    for (const std::int32_t lSize : {16, 20, 24, 32}) {
      ImageManager.AddIcon(kImageCheck, Artwork("Check", lSize, lSize));
      ImageManager.AddIcon(kImageCross, Artwork("Cross", lSize, lSize));
    }
    // The wand's sizes are twice the small sizes plus 10, as asked for below: 16 gives 42, 20
    // gives 50, 24 gives 58 and 32 gives 74. A new small size needs its wand size added here too.
    for (const std::int32_t lSize : {42, 50, 58, 74}) ImageManager.AddIcon(kImageWand, Artwork("Wand", lSize, lSize));
    const std::int32_t lBanner = 2 * mlIconSizeSmall;
    imgBanner.Picture(Artwork("Banner_" + std::to_string(lBanner), 492, 57));
    imgWand.Picture(ImageManager.Icon(kImageWand, lBanner + 10));

    // Centres on the owner window and falls back to the screen when that does not succeed.
    if (!mShared::CenterToWindowRect(hWnd(), mhWndOwner, -1, kCenterFlags))
      mShared::CenterObjToScreen(mShared::WindowObject::OfForm(*this, "frmDerazozade"));
  });
}

// Gives the check boxes a height that is a whole number of pixels. At 12 twips per pixel 195 / 12
// = 16.25 rounds to 16, which is 192 twips; at 15 it stays 13 pixels, or 195 twips.
void frmDerazozade::SizeCheckBoxes() {
  std::int32_t lHeight = 0;
  TopLevel({"frmDerazozade.SizeCheckBoxes", {}, "lHeight", [&] { return Values{lHeight}; }, ERR_SAVE_ONLY}, [&] {
    const double dTwips = TwipsPerPixelY();
    lHeight = vb::CLng(vb::CLng(195.0 / dTwips) * dTwips);
    for (forms::Control* control : Controls()) {
      auto* box = dynamic_cast<forms::CheckBox*>(control);
      if (!box) continue;
      box->Height(lHeight);
      // Hiding and showing leaves every check box with Visible set to true, so a box meant to stay
      // hidden must be hidden after this method has run.
      box->Visible(false);
      box->Visible(true);
    }
  });
}

// There is no separate page counter: the first visible frame is the current page, and -1 means
// that none is visible.
int frmDerazozade::CurrentPage() const {
  for (int i = 0; i < kPages; ++i) {
    if (picFrame[i].Visible()) return i;
  }
  return -1;
}

// Hides the other frames before showing the wanted one, so two pages are not visible at once.
// lIndex must be between 0 and 5.
void frmDerazozade::ShowPage(int lIndex) {
  for (int i = 0; i < kPages; ++i) {
    if (i != lIndex) picFrame[i].Visible(false);
  }
  picFrame[lIndex].Visible(true);
}

// Shows a message with this form as its owner and returns the number of the button pressed. The
// styles used here are 48, a warning with OK, and 52, which is 48 + 4, a warning with Yes and No;
// 6 means Yes.
std::int32_t frmDerazozade::Message(const std::string& sText, std::int32_t lStyle, const std::string& sTitle) {
  return mTools::DialogBox(sText, lStyle, sTitle, mShared::WindowObject::OfForm(*this, "frmDerazozade"));
}

// Tells whether a folder is among those to be categorized. It compares the path with the list's
// rows first, then both IDs with the stored folders, which finds the same folder under another
// path. The entry ID counts only together with the store ID. olFolder must not be null.
bool frmDerazozade::IsListed(const outlook::FolderPtr& olFolder) {
  const std::string sPath = olFolder->FolderPath();
  for (int i = 0; i < FolderList.ListCount(); ++i) {
    if (FolderList.List(i) == sPath) return true;
  }
  const std::string sEntryID = olFolder->EntryID();
  const std::string sStoreID = olFolder->StoreID();
  return std::any_of(mcolFolders.begin(), mcolFolders.end(), [&](const outlook::FolderPtr& listed) {
    return listed->EntryID() == sEntryID && listed->StoreID() == sStoreID;
  });
}

// Checks the page being left and moves on. A case that breaks goes to page Index + 1; a case that
// returns after a message leaves the user on the same page to correct the input.
void frmDerazozade::cmdNext_Click(int Index) {
  std::int32_t lIndex = Index;
  TopLevel({"frmDerazozade.cmdNext_Click(Index)", [&] { return Values{Index}; }, "lIndex,mlIconSizeSmall",
            [&] {
              return Values{lIndex, mlIconSizeSmall};
            }},
           [&] {
             switch (Index) {
               case 0:
               case 1:
                 break;
               case 2:
                 // An empty text means that no folder is chosen, because txtCopyToFolder_Change
                 // keeps the box equal to the path of golCopyToFolder.
                 if (chkCopyToFolder.Value() == forms::vbChecked && txtCopyToFolder.Text().empty()) {
                   Message("Please either unselect the Copy To Folder option, " + G().gsMsgBreak +
                               "or select a folder to copy to.",
                           48, "Enter Copy To Folder");
                   return;
                 }
                 // Without items to categorize, the category choices on page 3 make no sense and
                 // are disabled; their values are kept. The menu check box stays usable, since
                 // menu entries do not depend on items being categorized.
                 for (forms::Control* control : std::initializer_list<forms::Control*>{
                          &chkAddFolderNames, &chkAddParentName, &txtCategories, &cmdSelectCategories})
                   control->Enabled(!optNoItems.Value());
                 break;
               case 3:
                 // FillSummary may have changed this caption to "&Process" on an earlier visit and
                 // does not set it back, so it is restored first.
                 cmdNext[4].Caption("&Derazozade");
                 // With neither folder names, parent names nor extra categories there is nothing
                 // to put on an item, so the choice becomes "neither". This must come before
                 // FillSummary, which reads it for the caption and the options row.
                 if (chkAddFolderNames.Value() == forms::vbUnchecked &&
                     chkAddParentName.Value() == forms::vbUnchecked && txtCategories.Text().empty())
                   optNoItems.Value(true);
                 FillSummary();
                 break;
               case 4:
                 // Stops a run without any effect: no copying, no category source and no menu
                 // entries.
                 if (chkCopyToFolder.Value() == forms::vbUnchecked && chkAddFolderNames.Value() == forms::vbUnchecked &&
                     chkAddParentName.Value() == forms::vbUnchecked && chkAddToMenu.Value() == forms::vbUnchecked &&
                     txtCategories.Text().empty()) {
                   Message("You have not selected to copy files, and neither have you selected " + G().gsMsgBreak +
                               "any options to categorize items or to add categories to the menu.  " + G().gsMsgBreak +
                               "Therefore, there is nothing to do." + Breaks() +
                               "Please either change your selected options or cancel the Wizard.",
                           48, "Auto Derazozade");
                   return;
                 }
                 // The whole run takes place inside this call, before the page changes. Its result
                 // decides whether the finish page reports a cancelled or a completed run.
                 FillFinishPage(AutoDerazozadeFolders());
                 break;
               // Finish on page 5. The return is needed: falling through would ask for page 6,
               // which lies beyond the arrays.
               default: {
                 DerazozadeFolderState& s = WizardFolders();
                 s.golDerazozadeFolder.reset();
                 s.golCopyToFolder.reset();
                 Unload();
                 return;
               }
             }
             lIndex = Index + 1;
             ShowPage(lIndex);
             // On the folder page Enter should add a folder, as Next is still disabled while the
             // list is empty.
             if (lIndex == 1) {
               cmdSelectDerazozadeFolder.Default(true);
             } else {
               cmdNext[lIndex].Default(true);
             }
           });
}

// Goes back one page without undoing any choice. From page 5 it leads to page 4, where the run can
// be started again.
void frmDerazozade::cmdBack_Click(int Index) {
  TopLevel({"frmDerazozade.cmdBack_Click(Index)", [&] { return Values{Index}; }}, [&] {
    if (Index == 0) return;
    ShowPage(Index - 1);
    cmdNext[Index - 1].Default(true);
  });
}

void frmDerazozade::cmdCancel_Click(int Index) {
  TopLevel({"frmDerazozade.cmdCancel_Click(Index)", [&] { return Values{Index}; }}, [&] {
    // Unloading from code does not arrive in Form_QueryUnload as vbFormControlMenu, so the user is
    // not asked a second time.
    if (Message("Cancel the Auto Derazozade Wizard?", 52, "Cancel Wizard?") == 6) Unload();
  });
}

// Asks for confirmation when the window is closed from its title bar or system menu; a Cancel
// other than 0 keeps it open. Other ways of unloading pass without a question.
void frmDerazozade::Form_QueryUnload(int& Cancel, int UnloadMode) {
  TopLevel({"frmDerazozade.Form_QueryUnload(Cancel,UnloadMode)",
            [&] {
              return Values{Cancel, UnloadMode};
            }},
           [&] {
             if (UnloadMode != forms::vbFormControlMenu) return;
             if (Message("Cancel the Auto Derazozade Wizard?", 52, "Cancel Wizard?") != 6) Cancel = 1;
           });
}

// Releases the folder objects on every way out, so the state outside the form does not hold on to
// Outlook folders after the wizard has closed. The Finish button has already reset two of them,
// which does no harm.
void frmDerazozade::Form_Unload(int& Cancel) {
  TopLevel({"frmDerazozade.Form_Unload(Cancel)", [&] { return Values{Cancel}; }}, [&] {
    HuntERR31::Trace("frmDerazozade.Form_Unload");
    mcolFolders.clear();
    DerazozadeFolderState& s = WizardFolders();
    s.golDerazozadeFolder.reset();
    s.golCopyToFolder.reset();
  });
}

// Translates the current choices into the eight lines of page 4, each with a check or a cross. It
// reads the controls directly, so it must run after the last change to them.
void frmDerazozade::FillSummary() {
  const bool bNoItems = optNoItems.Value();
  if (bNoItems) cmdNext[4].Caption("&Process");
  const std::size_t lCount = mcolFolders.size();
  // A row ties a label to its condition and its two texts. sYes is a string because the folder
  // count is built at run time.
  struct Row {
    forms::Label& label;
    bool bYes;
    std::string sYes;
    const char* sNo;
  };
  // The last text also results when "neither" is chosen, but it is not shown then, as the row's
  // condition is false and the other text is taken.
  const std::string sOptions = optOriginalItems.Value() ? "Only the Original items will be categorized."
                               : optCopiedItems.Value()
                                   ? "Only the Copied items will be categorized."
                                   : "Both the Original items and the Copied items will be categorized.";
  // Keep this order equal to the summary array in Design. The first row is always a yes, so its
  // empty second text is not used.
  const Row rows[] = {
      {lblFolders, true,
       std::to_string(lCount) + (lCount == 1 ? " Folder will be processed." : " Folders will be processed."), ""},
      {lblSubFolders, chkSubFolders.Value() == forms::vbChecked, "All sub-folders will be processed for each folder.",
       "No sub-folders will be processed."},
      {lblCopyFolder, chkCopyToFolder.Value() == forms::vbChecked, "All items will be copied to a single folder.",
       "No items will be copied."},
      {lblOptions, !bNoItems, sOptions, "No items will be categorized."},
      {lblFolderName, chkAddFolderNames.Value() == forms::vbChecked,
       "Each item will be categorized with their folder name.",
       "Items will NOT be categorized with their folder name."},
      {lblParentFolderName, chkAddParentName.Value() == forms::vbChecked,
       "Each item will be categorized with their parent folder name(s).",
       "Items will NOT be categorized with their parent folder name(s)."},
      {lblMenu, chkAddToMenu.Value() == forms::vbChecked, "Folder names will be added to the current menu.",
       "Folder names will NOT be added to the current menu."},
      {lblAdditionalCategories, !txtCategories.Text().empty(), "Additional categories will be added to each item.",
       "No additional categories will be added to each item."},
  };
  for (int i = 0; i < 8; ++i) {
    const Row& row = rows[i];
    row.label.Caption(row.bYes ? row.sYes : std::string(row.sNo));
    imgCheck[i].Picture(ImageManager.Icon(row.bYes ? kImageCheck : kImageCross, mlIconSizeSmall));
  }
}

// Writes the last page for one of three outcomes: cancelled, completed, or completed with items
// left out. Each branch sets the Back button itself, because a repeated run may find it in the
// state left by the previous one. After a full success Back is off.
void frmDerazozade::FillFinishPage(bool bCompleted) {
  constexpr const char* kBackToRerun = "Select Finish to end the Wizard or select Back to re-run the Wizard.";
  if (!bCompleted) {
    lblFinished.Caption("The Wizard was Canceled.");
    lblFinishMessage.Caption(kBackToRerun);
    cmdBack[5].Enabled(true);
    return;
  }
  if (mlCopyErrorCount == 0 && mlSaveErrorCount == 0) {
    lblFinished.Caption("The Wizard Completed Successfully");
    lblFinishMessage.Caption("Select Finish to end the Wizard.");
    cmdBack[5].Enabled(false);
    return;
  }
  // Items were left out: the user may run the wizard again.
  const auto items = [](std::int32_t lCount, const char* sWhat) {
    // A count of 1 gives "1 item could not be ...", a count of 3 "3 items could not be ...".
    return std::to_string(lCount) + (lCount == 1 ? " item " : " items ") + sWhat;
  };
  // Both counts can be above zero, so the second sentence is appended to the first.
  std::string sMessage;
  if (mlCopyErrorCount > 0) sMessage = items(mlCopyErrorCount, "could not be copied to the Copy To Folder.  ");
  if (mlSaveErrorCount > 0) sMessage += items(mlSaveErrorCount, "could not be categorized.  ");
  lblFinished.Caption("The Wizard Completed with Errors");
  lblFinishMessage.Caption(sMessage + std::string(text::kCrLf) + kBackToRerun);
  cmdBack[5].Enabled(true);
}

// Adds a picked folder once it has passed three checks: not listed yet, same item type as the
// others, and not the copy-to folder. A refused folder changes neither the list nor mcolFolders.
void frmDerazozade::cmdSelectDerazozadeFolder_Click() {
  DerazozadeFolderState& s = WizardFolders();
  TopLevel({"frmDerazozade.cmdSelectDerazozadeFolder_Click",
            {},
            "golDerazozadeFolder",
            [&] { return Values{Variant::Object("MAPIFolder", s.golDerazozadeFolder != nullptr)}; }},
           [&] {
             // Cleared first, so that the folder of an earlier pick cannot be taken for a new
             // choice.
             s.golDerazozadeFolder.reset();
             mActions::SelectFolder(s.golDerazozadeFolder, mShared::WindowObject::OfForm(*this, "frmDerazozade"));
             const outlook::FolderPtr olFolder = s.golDerazozadeFolder;
             if (!olFolder) return;
             // The first folder sets the item type that later folders and the copy-to folder must
             // share. Clearing the list therefore allows another type.
             if (mcolFolders.empty()) mlDefaultItemType = olFolder->DefaultItemType();
             const std::string sPath = olFolder->FolderPath();
             // A path already in the list is passed over without a message.
             for (int i = 0; i < FolderList.ListCount(); ++i) {
               if (FolderList.List(i) == sPath) return;
             }
             if (olFolder->DefaultItemType() != mlDefaultItemType) {
               Message("The folder you have just selected has a Default Item Type " + G().gsMsgBreak +
                           "that is different from the other folders in the folder list." + Breaks() +
                           "For the Auto Derazozade Wizard to work, all of the folders " + G().gsMsgBreak +
                           "in the folder list must have the same Default Item Type." + Breaks() +
                           "If you want to process this folder, then you will need to " + G().gsMsgBreak +
                           "clear the folder list and then select only folders of this type.",
                       48, kFolderSelectionError);
               return;
             }
             // Items are never copied into a folder being categorized.
             const outlook::FolderPtr& olCopyTo = s.golCopyToFolder;
             if (olCopyTo && olCopyTo->EntryID() == olFolder->EntryID() && olCopyTo->StoreID() == olFolder->StoreID()) {
               Message("This folder is the Copy To Folder.  Please either choose another " + G().gsMsgBreak +
                           "Copy To Folder, or choose another folder to categorize.",
                       48, kFolderSelectionError);
               return;
             }
             // The row and the object are added together; cmdRemoveFolder_Click finds the row
             // again by this path.
             FolderList.AddItem(sPath);
             mcolFolders.push_back(olFolder);
             cmdNext[1].Enabled(true);
           });
}

// Removes the selected folders from both the list and mcolFolders, matching the two by path.
void frmDerazozade::cmdRemoveFolder_Click() {
  std::int32_t lIndex = -1;
  DerazozadeFolderState& s = WizardFolders();
  TopLevel({"frmDerazozade.cmdRemoveFolder_Click",
            {},
            "lIndex,golDerazozadeFolder.FolderPath",
            [&] {
              std::string sPath;
              // The path is read here for an error report, so a failure of this read must not
              // raise another error.
              IgnoreErrors([&] {
                if (s.golDerazozadeFolder) sPath = s.golDerazozadeFolder->FolderPath();
              });
              return Values{lIndex, sPath};
            }},
           [&] {
             // Loops over a copy, because erasing from mcolFolders would invalidate the iterators
             // of a loop over it.
             const std::vector<outlook::FolderPtr> colFolders = mcolFolders;
             for (const outlook::FolderPtr& olFolder : colFolders) {
               const std::string sPath = olFolder->FolderPath();
               // The row is looked up afresh for each folder, since removing one moves the later
               // rows up. With A, B and C listed and A removed from row 0, C is found in row 1 and
               // no longer in row 2.
               lIndex = -1;
               for (int i = 0; i < FolderList.ListCount() && lIndex < 0; ++i) {
                 if (FolderList.List(i) == sPath) lIndex = i;
               }
               if (lIndex < 0 || !FolderList.Selected(lIndex)) continue;
               std::erase(mcolFolders, olFolder);
               FolderList.RemoveItem(lIndex);
             }
             if (FolderList.ListCount() == 0) cmdNext[1].Enabled(false);
           });
}

// mlDefaultItemType needs no reset: the next folder added to the empty collection sets it.
void frmDerazozade::cmdClearFolders_Click() {
  TopLevel({"frmDerazozade.cmdClearFolders_Click"}, [&] {
    FolderList.Clear();
    mcolFolders.clear();
    cmdNext[1].Enabled(false);
  });
}

// Unticking the box must not leave an option for copied items selected, so the choice falls back
// to the original items unless "neither" was chosen. The copy-to folder and its text stay for the
// next time the box is ticked.
void frmDerazozade::chkCopyToFolder_Click() {
  TopLevel({"frmDerazozade.chkCopyToFolder_Click"}, [&] {
    const bool bChecked = chkCopyToFolder.Value() == forms::vbChecked;
    for (forms::Control* control :
         std::initializer_list<forms::Control*>{&txtCopyToFolder, &cmdSelectCopyToFolder, &optCopiedItems, &optBoth})
      control->Enabled(bChecked);
    if (bChecked) return;
    if (!optNoItems.Value()) optOriginalItems.Value(true);
    optCopiedItems.Value(false);
    optBoth.Value(false);
  });
}

// Picks the copy-to folder and accepts it if it has the item type of the listed folders and is not
// one of them. This is the counterpart of the check made when a folder is added, so the rule holds
// in whichever order the two are chosen.
void frmDerazozade::cmdSelectCopyToFolder_Click() {
  DerazozadeFolderState& s = WizardFolders();
  TopLevel({"frmDerazozade.cmdSelectCopyToFolder_Click",
            {},
            "golCopyToFolder",
            [&] { return Values{Variant::Object("MAPIFolder", s.golCopyToFolder != nullptr)}; }},
           [&] {
             mActions::SelectFolder(s.golCopyToFolder, mShared::WindowObject::OfForm(*this, "frmDerazozade"));
             // The folder must be reset before the text is cleared: txtCopyToFolder_Change writes
             // the path of golCopyToFolder back into the box and would undo the clearing.
             const auto refuse = [&](const std::string& sText) {
               Message(sText, 48, kFolderSelectionError);
               s.golCopyToFolder.reset();
               txtCopyToFolder.Text("");
             };
             if (!s.golCopyToFolder) {
               txtCopyToFolder.Text("");
               return;
             }
             if (s.golCopyToFolder->DefaultItemType() != mlDefaultItemType) {
               refuse("The folder you have just selected has a Default Item Type " + G().gsMsgBreak +
                      "that is different from the folders in the Derazozade Folder List." + Breaks() +
                      "For the Auto Derazozade Wizard to work, the Copy To Folder must have " + G().gsMsgBreak +
                      "the same Default Item Type as the folders in the Derazozade Folder List." + Breaks() +
                      "Therefore, please select a different folder.");
               return;
             }
             if (IsListed(s.golCopyToFolder)) {
               refuse("This Copy To Folder is already included in the list of folders " + G().gsMsgBreak +
                      "to categorize.  Please either remove this folder from the " + G().gsMsgBreak +
                      "list of folders to categorize, or choose another folder.");
               return;
             }
             txtCopyToFolder.Text(s.golCopyToFolder->FolderPath());
           });
}

// Makes the box a mirror of golCopyToFolder. Typed text is replaced by the folder's path, or by
// nothing when no folder is set, so a folder can be chosen only through the Select button.
void frmDerazozade::txtCopyToFolder_Change() {
  TopLevel({"frmDerazozade.txtCopyToFolder_Change"}, [&] {
    const outlook::FolderPtr& olCopyTo = WizardFolders().golCopyToFolder;
    txtCopyToFolder.Text(olCopyTo ? olCopyTo->FolderPath() : std::string());
  });
}

// Lets the user pick additional categories, starting from those already in the box, and then
// brings the add-in's view of Outlook's categories up to date, as the picker may have changed
// them.
void frmDerazozade::cmdSelectCategories_Click() {
  std::string sCategories;
  Handled({"frmDerazozade.cmdSelectCategories_Click", {}, "sCategories", [&] { return Values{sCategories}; }},
          [&] {
            // The page is disabled while the picker is open, so its controls cannot be used
            // meanwhile.
            picFrame[3].Enabled(false);
            platform::HWND hWndOwner = hWnd();
            sCategories = mActions::CategoryPicker(txtCategories.Text(), nullptr, hWndOwner,
                                                   "Choose Outlook Categories", nullptr);
            picFrame[3].Enabled(true);
            // An empty result leaves the earlier choice in place.
            if (!sCategories.empty()) txtCategories.Text(sCategories);
            // Versions above 11 are Outlook 2007 and later, where categories have colours and the
            // icons need a refresh. Older versions reload the master list instead, and the wizard
            // is made topmost (-1) during the reload and returned to normal (-2) afterwards.
            if (G().glOutlookVersion > 11) {
              bool bIconChanges = false;
              hooks::AddIn().RefreshColorIcons("frmDerazozade.cmdSelectCategories_Click", true, false, true, true,
                                               bIconChanges);
            } else {
              mShared::SWP("frmDerazozade.cmdSelectCategories_Click", hWnd(), 19, 0, 0, 0, 0, -1);
              hooks::AddIn().ReloadCEMasterCategories();
              mShared::SWP("frmDerazozade.cmdSelectCategories_Click", hWnd(), 3, 0, 0, 0, 0, -2);
            }
          },
          // The page is usable again whatever happened to the picker.
          {.cleanUp = [&](Failure&) { picFrame[3].Enabled(true); }});
}

}  // namespace qy
