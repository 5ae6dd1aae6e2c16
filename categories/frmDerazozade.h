// frmDerazozade: the Auto Derazozade wizard. The user lists Outlook folders
// (optionally with their sub-folders); the run then gives every item of
// them categories made from its folder's name and the names of the folders
// above it, can copy every item into one folder, can add further categories,
// and can add entries that mirror the folder hierarchy to the Menu Builder's
// tree. Six pages: welcome, folders, copying, categorizing, summary and
// finish; the run itself is in frmDerazozadeRun.cpp.
//
// Opened modally from the options dialog ("Run Wizard") and from the Menu
// Builder; both set hWndOwner first and may read MenuLevels afterwards.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "categories/ItemWrap.h"
#include "platform/codejock/ReportControl.h"
#include "platform/forms/Form.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy {

// The folders the wizard shares with its run: the folder last picked with
// Add (during a run, the listed folder being worked on) and the folder the
// items are copied into. Released when the wizard unloads and on Finish.
struct DerazozadeFolderState {
  outlook::FolderPtr golDerazozadeFolder;
  outlook::FolderPtr golCopyToFolder;
};
DerazozadeFolderState& WizardFolders();

class frmDerazozade : public forms::Form {
public:
  // Shows a fresh wizard modally over hWndOwner (0: none) and answers its
  // MenuLevels once it has closed.
  static std::int32_t ShowWizard(platform::HWND hWndOwner);

  explicit frmDerazozade(platform::Machine& machine);

  void hWndOwner(platform::HWND hWnd) { mhWndOwner = hWnd; }
  // The number of menu levels after the latest run saved the menus file; 0
  // otherwise.
  std::int32_t MenuLevels() const { return mlMenuLevels; }

  // The caption of a new menu row named sName among rows captioned
  // siblingCaptions: the "&" before the first character that no sibling
  // uses as its access key (compared exactly), or in front when there is
  // none.
  static std::string ShortcutCaption(const std::string& sName, const std::vector<std::string>& siblingCaptions);

  // --- Controls -------------------------------------------------------------
  forms::Image imgBanner{*this, "imgBanner"};
  forms::Label lblBannerLarge{*this, "lblBannerLarge"};
  forms::Label lblBannerSmall{*this, "lblBannerSmall"};
  forms::Image imgWand{*this, "imgWand"};
  forms::Line linGrey{*this, "linGrey"};
  forms::Line linWhite{*this, "linWhite"};
  forms::ImageManager ImageManager{*this, "ImageManager"};

  forms::PictureBox picFrame[6]{{*this, "picFrame", nullptr, 0}, {*this, "picFrame", nullptr, 1},
                                {*this, "picFrame", nullptr, 2}, {*this, "picFrame", nullptr, 3},
                                {*this, "picFrame", nullptr, 4}, {*this, "picFrame", nullptr, 5}};
  forms::PushButton cmdBack[6]{{*this, "cmdBack", &picFrame[0], 0}, {*this, "cmdBack", &picFrame[1], 1},
                               {*this, "cmdBack", &picFrame[2], 2}, {*this, "cmdBack", &picFrame[3], 3},
                               {*this, "cmdBack", &picFrame[4], 4}, {*this, "cmdBack", &picFrame[5], 5}};
  forms::PushButton cmdNext[6]{{*this, "cmdNext", &picFrame[0], 0}, {*this, "cmdNext", &picFrame[1], 1},
                               {*this, "cmdNext", &picFrame[2], 2}, {*this, "cmdNext", &picFrame[3], 3},
                               {*this, "cmdNext", &picFrame[4], 4}, {*this, "cmdNext", &picFrame[5], 5}};
  forms::PushButton cmdCancel[6]{{*this, "cmdCancel", &picFrame[0], 0}, {*this, "cmdCancel", &picFrame[1], 1},
                                 {*this, "cmdCancel", &picFrame[2], 2}, {*this, "cmdCancel", &picFrame[3], 3},
                                 {*this, "cmdCancel", &picFrame[4], 4}, {*this, "cmdCancel", &picFrame[5], 5}};

  // Page 0
  forms::Label Label1Page0{*this, "Label1Page0", &picFrame[0]};
  forms::Label Label2{*this, "Label2", &picFrame[0]};
  forms::Label Label4{*this, "Label4", &picFrame[0]};
  forms::Label Label5{*this, "Label5", &picFrame[0]};
  // Page 1
  forms::Label Label1Page1{*this, "Label1Page1", &picFrame[1]};
  forms::Label Label1{*this, "Label1", &picFrame[1]};
  forms::Label Label3{*this, "Label3", &picFrame[1]};
  forms::ListBox FolderList{*this, "FolderList", &picFrame[1]};
  forms::PushButton cmdSelectDerazozadeFolder{*this, "cmdSelectDerazozadeFolder", &picFrame[1]};
  forms::PushButton cmdRemoveFolder{*this, "cmdRemoveFolder", &picFrame[1]};
  forms::PushButton cmdClearFolders{*this, "cmdClearFolders", &picFrame[1]};
  forms::CheckBox chkSubFolders{*this, "chkSubFolders", &picFrame[1]};
  // Page 2
  forms::Label Label8{*this, "Label8", &picFrame[2]};
  forms::Label Label11{*this, "Label11", &picFrame[2]};
  forms::CheckBox chkCopyToFolder{*this, "chkCopyToFolder", &picFrame[2]};
  forms::TextBox txtCopyToFolder{*this, "txtCopyToFolder", &picFrame[2]};
  forms::PushButton cmdSelectCopyToFolder{*this, "cmdSelectCopyToFolder", &picFrame[2]};
  forms::GroupBox grpItemOptions{*this, "grpItemOptions", &picFrame[2]};
  forms::OptionButton optNoItems{*this, "optNoItems", &grpItemOptions};
  forms::OptionButton optOriginalItems{*this, "optOriginalItems", &grpItemOptions};
  forms::OptionButton optCopiedItems{*this, "optCopiedItems", &grpItemOptions};
  forms::OptionButton optBoth{*this, "optBoth", &grpItemOptions};
  // Page 3
  forms::Label Label9{*this, "Label9", &picFrame[3]};
  forms::Label Label15{*this, "Label15", &picFrame[3]};
  forms::Label Label14{*this, "Label14", &picFrame[3]};
  forms::CheckBox chkAddToMenu{*this, "chkAddToMenu", &picFrame[3]};
  forms::CheckBox chkAddFolderNames{*this, "chkAddFolderNames", &picFrame[3]};
  forms::CheckBox chkAddParentName{*this, "chkAddParentName", &picFrame[3]};
  forms::Label lblCategories{*this, "lblCategories", &picFrame[3]};
  forms::TextBox txtCategories{*this, "txtCategories", &picFrame[3]};
  forms::PushButton cmdSelectCategories{*this, "cmdSelectCategories", &picFrame[3]};
  // Page 4: eight summary rows, each an image and a label.
  forms::Label Label10{*this, "Label10", &picFrame[4]};
  forms::Label Label7{*this, "Label7", &picFrame[4]};
  forms::Image imgCheck[8]{{*this, "imgCheck", &picFrame[4], 0}, {*this, "imgCheck", &picFrame[4], 1},
                           {*this, "imgCheck", &picFrame[4], 2}, {*this, "imgCheck", &picFrame[4], 3},
                           {*this, "imgCheck", &picFrame[4], 4}, {*this, "imgCheck", &picFrame[4], 5},
                           {*this, "imgCheck", &picFrame[4], 6}, {*this, "imgCheck", &picFrame[4], 7}};
  forms::Label lblFolders{*this, "lblFolders", &picFrame[4]};
  forms::Label lblSubFolders{*this, "lblSubFolders", &picFrame[4]};
  forms::Label lblCopyFolder{*this, "lblCopyFolder", &picFrame[4]};
  forms::Label lblOptions{*this, "lblOptions", &picFrame[4]};
  forms::Label lblFolderName{*this, "lblFolderName", &picFrame[4]};
  forms::Label lblParentFolderName{*this, "lblParentFolderName", &picFrame[4]};
  forms::Label lblMenu{*this, "lblMenu", &picFrame[4]};
  forms::Label lblAdditionalCategories{*this, "lblAdditionalCategories", &picFrame[4]};
  // Page 5
  forms::Label lblFinished{*this, "lblFinished", &picFrame[5]};
  forms::Label lblFinishMessage{*this, "lblFinishMessage", &picFrame[5]};

  // --- Events -----------------------------------------------------------------
  void Form_Load() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;
  void Form_Unload(int& Cancel) override;
  void cmdNext_Click(int Index);
  void cmdBack_Click(int Index);
  void cmdCancel_Click(int Index);
  void cmdSelectDerazozadeFolder_Click();
  void cmdRemoveFolder_Click();
  void cmdClearFolders_Click();
  void chkCopyToFolder_Click();
  void cmdSelectCopyToFolder_Click();
  void txtCopyToFolder_Change();
  void cmdSelectCategories_Click();

  // The page shown (0 to 5).
  int CurrentPage() const;
  // The folders of the list, in the order they were added.
  const std::vector<outlook::FolderPtr>& ListedFolders() const { return mcolFolders; }

  // The run (frmDerazozadeRun.cpp): true when it was not cancelled.
  bool AutoDerazozadeFolders();

protected:
  void Design() override;

private:
  struct MenuRow;  // a row of the Menu Builder's tree
  using MenuRowPtr = std::shared_ptr<MenuRow>;

  void SizeCheckBoxes();
  void ShowPage(int lIndex);
  void FillSummary();
  void FillFinishPage(bool bCompleted);
  // A message of the wizard through the Dialog program, over this window.
  std::int32_t Message(const std::string& sText, std::int32_t lStyle, const std::string& sTitle);
  // The listed folder that is the same Outlook folder, or nothing.
  bool IsListed(const outlook::FolderPtr& olFolder);

  // --- The run ----------------------------------------------------------------
  // Whether the run changes or copies items (otherwise only folders count).
  bool ItemRun();
  // Whether the folder is left out of a run with its whole tree.
  bool SkipSubFolder(const outlook::FolderPtr& olFolder);
  // Reads the progress window's Cancel and asks sQuestion; true (and
  // bExitSub) when the user confirms.
  bool CancelCheck(const std::string& sQuestion, bool& bExitSub);
  void Progress(std::int32_t& lItemNumber, std::int32_t lItemCount, const std::string& sCaption);
  void CountFolderItems(const outlook::FolderPtr& olFolder, std::int32_t& lItemCount, bool& bExitSub);
  void DerazozadeFolders(const outlook::FolderPtr& oFolder, std::int32_t& lItemCount, std::int32_t& lItemNumber,
                         const MenuRowPtr& xRecord, bool& bExitSub, ErrorTally& tally);
  // One item: its new categories (built in sCategories), its copy and its
  // conversation entry, as the item option says.
  void DerazozadeItem(const outlook::ItemPtr& oItem, const outlook::FolderPtr& oFolder, std::string& sCategories,
                      ErrorTally& tally, std::int32_t lItemCount, std::int32_t lItemNumber);
  // ", " and the folder names the options add for an item of oFolder.
  std::string FolderNames(const outlook::FolderPtr& oFolder);
  // Copies the item into the copy folder (given sCategories with
  // bSetCategories); a copy that cannot be made or moved is logged and
  // counted, and a stray copy deleted.
  void CopyItem(const outlook::ItemPtr& oItem, bool bSetCategories, const std::string& sCategories,
                std::int32_t lItemCount, std::int32_t lItemNumber);

  // --- The Menu Builder's tree (the "add to menu" option) ----------------------
  // Loads the Menu Builder hidden when it is not open; false when the user
  // refused the substitute menus file it loaded.
  bool LoadMenuBuilder(bool& bUnLoadReport, std::string& sMenusFileName);
  // The "Folders" row under the tree's root.
  MenuRowPtr AddFoldersRow();
  // The folder's row under xRecord.
  MenuRowPtr AddFolderRow(const MenuRowPtr& xRecord, const outlook::FolderPtr& oFolder);
  // Saves (when asked) and unloads a Menu Builder the run loaded, or brings
  // an open one up to date.
  void FinishMenuBuilder(bool bCanceled, bool bUnLoadReport, std::int32_t& lRecordCount);
  // Gives ShortcutRecord, a new child of Record, its caption with an access
  // key no other child of Record uses.
  void CreateShortcutName(const codejock::ReportRecord& Record, codejock::ReportRecord& ShortcutRecord);

  std::vector<outlook::FolderPtr> mcolFolders;
  std::int32_t mlDefaultItemType = 0;
  std::int32_t mlIconSizeSmall = 16;
  std::int32_t mlMenuLevels = 0;
  platform::HWND mhWndOwner = 0;
  // The latest run's items that could not be copied into the copy folder
  // and whose save failed.
  std::int32_t mlCopyErrorCount = 0;
  std::int32_t mlSaveErrorCount = 0;
};

}  // namespace qy
