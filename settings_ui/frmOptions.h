// frmOptions: the modal dialog "Quillory Options" in which the user edits the
// section "Options" of the settings document, on five pages of a tab control
// ("Auto Derazozade", "Ribbon Menus", "Toolbar Menus", "Toolbar Combo Boxes",
// "Other Settings"). Outlook 2003 and 2007 carry the toolbar pages, 2010 and
// later the ribbon page; groups move between pages by version.
//
// Loading fills every control from the settings (or from the process-wide
// option values read at start-up) and opens the dialog unchanged: Apply
// disabled, no change flag set. OK and Apply save (frmOptionsSave.cpp):
// every control back into the settings, the process-wide values, the
// toolbars, recent popups and ribbon that must show the change at once, and
// Settings.xml on disk. Cancel closes without saving; the close box asks.
//
// One instance for the whole process (Instance()); callers show it modally
// without owner (ShowDialog()).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/forms/Form.h"
#include "platform/forms/TabControl.h"

namespace qy {

class frmOptions : public forms::Form {
public:
  // The dialog's one instance (made on first use, not loaded).
  static frmOptions& Instance();
  // Shows the one instance modally without owner; returns when it is closed.
  static void ShowDialog();
  // True while the dialog is loaded and its load ran to the end (the menu
  // loader reads it without loading the dialog).
  static bool Loaded();

  explicit frmOptions(platform::Machine& machine);

  // Set before showing: the dialog opens on its "Ribbon Menus" page (the
  // request is used up by the load; cleared by the unload).
  void DisplayRibbonTab(bool bValue) { mbDisplayRibbonTab = bValue; }
  bool DisplayRibbonTab() const { return mbDisplayRibbonTab; }

  // --- State read by tests and the host ----------------------------------------
  bool MenusChanged() const { return mbMenusChanged; }
  bool RibbonChanged() const { return mbRibbonChanged; }
  std::int32_t MenuLevels() const { return mlMenuLevels; }

  // --- Controls -------------------------------------------------------------
  forms::TabControl TabControl{*this, "TabControl"};
  forms::PictureBox TabControlPage[5]{{*this, "TabControlPage", nullptr, 1},
                                      {*this, "TabControlPage", nullptr, 2},
                                      {*this, "TabControlPage", nullptr, 3},
                                      {*this, "TabControlPage", nullptr, 4},
                                      {*this, "TabControlPage", nullptr, 5}};
  forms::GroupBox grpTabControlPage[5]{{*this, "grpTabControlPage", &TabControlPage[0], 0},
                                       {*this, "grpTabControlPage", &TabControlPage[1], 1},
                                       {*this, "grpTabControlPage", &TabControlPage[2], 2},
                                       {*this, "grpTabControlPage", &TabControlPage[3], 3},
                                       {*this, "grpTabControlPage", &TabControlPage[4], 4}};

  // Page "Auto Derazozade".
  forms::GroupBox grpDerazozade{*this, "grpDerazozade", &grpTabControlPage[0]};
  forms::Label lblAutoDerazozade[2]{{*this, "lblAutoDerazozade", &grpDerazozade, 0},
                                    {*this, "lblAutoDerazozade", &grpDerazozade, 1}};
  forms::CheckBox chkAutoDerazozade[5]{{*this, "chkAutoDerazozade", &grpDerazozade, 0},
                                       {*this, "chkAutoDerazozade", &grpDerazozade, 1},
                                       {*this, "chkAutoDerazozade", &grpDerazozade, 2},
                                       {*this, "chkAutoDerazozade", &grpDerazozade, 3},
                                       {*this, "chkAutoDerazozade", &grpDerazozade, 4}};
  forms::PushButton cmdSelectCategories{*this, "cmdSelectCategories", &grpDerazozade};
  forms::ComboBox cmbAutoDerazozade{*this, "cmbAutoDerazozade", &grpDerazozade};
  forms::PushButton cmdAutoCatLearnMore{*this, "cmdAutoCatLearnMore", &grpDerazozade};
  forms::GroupBox grpRemoveCategories{*this, "grpRemoveCategories", &grpTabControlPage[0]};
  forms::Label lblRemoveCatgegories{*this, "lblRemoveCatgegories", &grpRemoveCategories};
  forms::CheckBox chkRemoveCategories[2]{{*this, "chkRemoveCategories", &grpRemoveCategories, 0},
                                         {*this, "chkRemoveCategories", &grpRemoveCategories, 1}};
  forms::GroupBox grpAutoCatWizard{*this, "grpAutoCatWizard", &grpTabControlPage[0]};
  forms::Label lblAutoCatWizard{*this, "lblAutoCatWizard", &grpAutoCatWizard};
  forms::PushButton cmdAutoCatWizard{*this, "cmdAutoCatWizard", &grpAutoCatWizard};

  // Page "Ribbon Menus".
  forms::GroupBox grpSearchMenu{*this, "grpSearchMenu", &grpTabControlPage[1]};
  forms::Label lblSearchMenu{*this, "lblSearchMenu", &grpSearchMenu};
  forms::CheckBox chkSearchMenu[2]{{*this, "chkSearchMenu", &grpSearchMenu, 0},
                                   {*this, "chkSearchMenu", &grpSearchMenu, 1}};
  forms::Label lblRibbonSearchEngine{*this, "lblRibbonSearchEngine", &grpSearchMenu};
  forms::ComboBox cmbRibbonSearchEngine{*this, "cmbRibbonSearchEngine", &grpSearchMenu};
  forms::PushButton cmdLearnSearchMenu{*this, "cmdLearnSearchMenu", &grpSearchMenu};
  forms::GroupBox grpRibbonMenus{*this, "grpRibbonMenus", &grpTabControlPage[1]};
  forms::Label lblRibbonMenus{*this, "lblRibbonMenus", &grpRibbonMenus};
  forms::GroupBox grpChkRibbonMenu{*this, "grpChkRibbonMenu", &grpRibbonMenus};
  forms::CheckBox chkRibbonMenus[8]{
      {*this, "chkRibbonMenus", &grpChkRibbonMenu, 0}, {*this, "chkRibbonMenus", &grpChkRibbonMenu, 1},
      {*this, "chkRibbonMenus", &grpChkRibbonMenu, 2}, {*this, "chkRibbonMenus", &grpChkRibbonMenu, 3},
      {*this, "chkRibbonMenus", &grpChkRibbonMenu, 4}, {*this, "chkRibbonMenus", &grpChkRibbonMenu, 5},
      {*this, "chkRibbonMenus", &grpChkRibbonMenu, 6}, {*this, "chkRibbonMenus", &grpChkRibbonMenu, 7}};
  forms::CheckBox chkRibbonMenuTab{*this, "chkRibbonMenuTab", &grpRibbonMenus};
  forms::GroupBox grpRibbonOutlookItems{*this, "grpRibbonOutlookItems", &grpTabControlPage[1]};
  forms::Label lblRibbonItems{*this, "lblRibbonItems", &grpRibbonOutlookItems};
  forms::GroupBox grpChkRibbonItems{*this, "grpChkRibbonItems", &grpRibbonOutlookItems};
  forms::CheckBox chkRibbonItems[9]{
      {*this, "chkRibbonItems", &grpChkRibbonItems, 0}, {*this, "chkRibbonItems", &grpChkRibbonItems, 1},
      {*this, "chkRibbonItems", &grpChkRibbonItems, 2}, {*this, "chkRibbonItems", &grpChkRibbonItems, 3},
      {*this, "chkRibbonItems", &grpChkRibbonItems, 4}, {*this, "chkRibbonItems", &grpChkRibbonItems, 5},
      {*this, "chkRibbonItems", &grpChkRibbonItems, 6}, {*this, "chkRibbonItems", &grpChkRibbonItems, 7},
      {*this, "chkRibbonItems", &grpChkRibbonItems, 8}};
  forms::CheckBox chkRibbonItemTab{*this, "chkRibbonItemTab", &grpRibbonOutlookItems};
  forms::GroupBox grpMaxRecentMenuItems{*this, "grpMaxRecentMenuItems", &grpTabControlPage[1]};
  forms::Label lblMaxRecentMenuItems{*this, "lblMaxRecentMenuItems", &grpMaxRecentMenuItems};
  forms::Label lblMaxRecentMenuItems2{*this, "lblMaxRecentMenuItems2", &grpMaxRecentMenuItems};
  forms::ComboBox cmbMaxRecentMenuItems{*this, "cmbMaxRecentMenuItems", &grpMaxRecentMenuItems};

  // Page "Toolbar Menus".
  forms::GroupBox grpMenus{*this, "grpMenus", &grpTabControlPage[2]};
  forms::Label lblMenus{*this, "lblMenus", &grpMenus};
  forms::CheckBox chkMenus[3]{
      {*this, "chkMenus", &grpMenus, 0}, {*this, "chkMenus", &grpMenus, 1}, {*this, "chkMenus", &grpMenus, 2}};
  forms::Label lblSearchEngine{*this, "lblSearchEngine", &grpMenus};
  forms::ComboBox cmbSearchEngine{*this, "cmbSearchEngine", &grpMenus};
  forms::PushButton cmdLearnMenus{*this, "cmdLearnMenus", &grpMenus};
  forms::GroupBox grpOutlookItems{*this, "grpOutlookItems", &grpTabControlPage[2]};
  forms::Label lblItems{*this, "lblItems", &grpOutlookItems};
  forms::GroupBox grpItems{*this, "grpItems", &grpOutlookItems};
  forms::CheckBox chkOutlookItems[9]{{*this, "chkOutlookItems", &grpItems, 0}, {*this, "chkOutlookItems", &grpItems, 1},
                                     {*this, "chkOutlookItems", &grpItems, 2}, {*this, "chkOutlookItems", &grpItems, 3},
                                     {*this, "chkOutlookItems", &grpItems, 4}, {*this, "chkOutlookItems", &grpItems, 5},
                                     {*this, "chkOutlookItems", &grpItems, 6}, {*this, "chkOutlookItems", &grpItems, 7},
                                     {*this, "chkOutlookItems", &grpItems, 8}};
  forms::CheckBox chkSeparateTab{*this, "chkSeparateTab", &grpOutlookItems};
  forms::GroupBox grpAutoExpand{*this, "grpAutoExpand", &grpTabControlPage[2]};
  forms::Label lblAutoExpand{*this, "lblAutoExpand", &grpAutoExpand};
  forms::CheckBox chkAutoExpand{*this, "chkAutoExpand", &grpAutoExpand};

  // Page "Toolbar Combo Boxes".
  forms::GroupBox grpSaveFilterBar{*this, "grpSaveFilterBar", &grpTabControlPage[3]};
  forms::GroupBox grpFilterBar{*this, "grpFilterBar", &grpSaveFilterBar};
  forms::OptionButton optSaveComboBar[4]{{*this, "optSaveComboBar", &grpFilterBar, 0},
                                         {*this, "optSaveComboBar", &grpFilterBar, 1},
                                         {*this, "optSaveComboBar", &grpFilterBar, 2},
                                         {*this, "optSaveComboBar", &grpFilterBar, 3}};
  forms::PushButton cmdLearnSave{*this, "cmdLearnSave", &grpSaveFilterBar};
  forms::GroupBox grpExpandableCombos{*this, "grpExpandableCombos", &grpTabControlPage[3]};
  forms::Label lblCommandBar[2]{{*this, "lblCommandBar", &grpSaveFilterBar, 0},
                                {*this, "lblCommandBar", &grpExpandableCombos, 1}};
  forms::CheckBox chkExpandableList[4]{{*this, "chkExpandableList", &grpExpandableCombos, 0},
                                       {*this, "chkExpandableList", &grpExpandableCombos, 1},
                                       {*this, "chkExpandableList", &grpExpandableCombos, 2},
                                       {*this, "chkExpandableList", &grpExpandableCombos, 3}};
  forms::PushButton cmdLearnExpandList{*this, "cmdLearnExpandList", &grpExpandableCombos};
  forms::GroupBox grpCleanComboBar{*this, "grpCleanComboBar", &grpTabControlPage[3]};
  forms::Label lblCleanComboBar{*this, "lblCleanComboBar", &grpCleanComboBar};
  forms::CheckBox chkCleanComboBar{*this, "chkCleanComboBar", &grpCleanComboBar};

  // Page "Other Settings".
  forms::GroupBox grpMarkRead{*this, "grpMarkRead", &grpTabControlPage[4]};
  forms::Label lblMarkRead{*this, "lblMarkRead", &grpMarkRead};
  forms::CheckBox chkMarkRead{*this, "chkMarkRead", &grpMarkRead};
  forms::GroupBox grpAppendOrReplace{*this, "grpAppendOrReplace", &grpTabControlPage[4]};
  forms::Label lblAppendOrReplace{*this, "lblAppendOrReplace", &grpAppendOrReplace};
  forms::GroupBox grpOptAppendOrReplace{*this, "grpOptAppendOrReplace", &grpAppendOrReplace};
  forms::OptionButton optAppendOrReplace[2]{{*this, "optAppendOrReplace", &grpOptAppendOrReplace, 0},
                                            {*this, "optAppendOrReplace", &grpOptAppendOrReplace, 1}};
  forms::Label lblAppendOrReplace2{*this, "lblAppendOrReplace2", &grpAppendOrReplace};
  forms::GroupBox grpContextMenu{*this, "grpContextMenu", &grpTabControlPage[4]};
  forms::Label lblContextMenu{*this, "lblContextMenu", &grpContextMenu};
  forms::CheckBox chkContextMenu{*this, "chkContextMenu", &grpContextMenu};
  forms::CheckBox chkRemoveContextMenu{*this, "chkRemoveContextMenu", &grpContextMenu};
  forms::GroupBox grpSearchSyntax{*this, "grpSearchSyntax", &grpTabControlPage[4]};
  forms::Label lblSearchSyntax{*this, "lblSearchSyntax", &grpSearchSyntax};
  forms::Label lblSearchSyntax2{*this, "lblSearchSyntax2", &grpSearchSyntax};
  forms::ComboBox cmbSearchSyntax{*this, "cmbSearchSyntax", &grpSearchSyntax};

  // The group pictures: OptionImage(n) in group n's top left corner, and the
  // four picture sets by Outlook version (11, 12, 14, 15).
  forms::IconLabel OptionImage[17]{{*this, "OptionImage", &grpOutlookItems, 0},
                                   {*this, "OptionImage", &grpDerazozade, 1},
                                   {*this, "OptionImage", &grpRemoveCategories, 2},
                                   {*this, "OptionImage", &grpAutoCatWizard, 3},
                                   {*this, "OptionImage", &grpSearchMenu, 4},
                                   {*this, "OptionImage", &grpRibbonMenus, 5},
                                   {*this, "OptionImage", &grpRibbonOutlookItems, 6},
                                   {*this, "OptionImage", &grpMaxRecentMenuItems, 7},
                                   {*this, "OptionImage", &grpMenus, 8},
                                   {*this, "OptionImage", &grpAutoExpand, 9},
                                   {*this, "OptionImage", &grpSaveFilterBar, 10},
                                   {*this, "OptionImage", &grpExpandableCombos, 11},
                                   {*this, "OptionImage", &grpCleanComboBar, 12},
                                   {*this, "OptionImage", &grpMarkRead, 13},
                                   {*this, "OptionImage", &grpAppendOrReplace, 14},
                                   {*this, "OptionImage", &grpContextMenu, 15},
                                   {*this, "OptionImage", &grpSearchSyntax, 16}};
  forms::ImageManager OptionImages[4]{{*this, "OptionImages", nullptr, 11},
                                      {*this, "OptionImages", nullptr, 12},
                                      {*this, "OptionImages", nullptr, 14},
                                      {*this, "OptionImages", nullptr, 15}};

  forms::PushButton cmdHelp{*this, "cmdHelp"};
  forms::PushButton cmdOK{*this, "cmdOK"};
  forms::PushButton cmdCancel{*this, "cmdCancel"};
  forms::PushButton cmdApply{*this, "cmdApply"};

  // --- Events -----------------------------------------------------------------
  void Form_Load() override;
  void Form_Activate() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;
  void Form_Unload(int& Cancel) override;
  void TabControl_SelectedChanged();
  void cmdHelp_Click();
  void cmdLearn_Click(const std::string& sTopic);
  void cmdAutoCatLearnMore_Click();
  void cmdOK_Click();
  void cmdApply_Click();
  void cmdCancel_Click();
  void cmdAutoCatWizard_Click();
  void cmdSelectCategories_Click();
  void chkRemoveCategories_Click(int Index);
  void optAppendOrReplace_Click();
  void optSaveComboBar_Click();

  // Writes every control back into the settings, updates the process-wide
  // values and what shows them, and saves Settings.xml. Failures pass to the
  // caller (the dialog is enabled again first).
  void SaveSettings();
  // The warning before erasing categories on receipt; False when the change
  // was withdrawn (or the call came from its own unchecking).
  bool PromptEraseCategoriesReceiving(std::int16_t Index);

protected:
  void Design() override;

private:
  // The global behind a check box of the toolbar's expandable-list options
  // (by its Tag), or nullptr.
  static bool* ExpandableListFlag(const std::string& sTag);
  void DesignPages();
  void DesignGroups();
  void DesignControls();
  void ConnectEvents();
  void LoadSteps(bool& bMenuFileExists);
  void FillAutoDerazozadePage();
  void FillRibbonPage(bool bMenuFileExists);
  void FillToolbarPage(bool bMenuFileExists);
  void FillComboBoxPage();
  void FillOtherSettings();
  void ArrangeRibbonPages();
  void FillSearchEngines(forms::ComboBox& cmbEngines, bool bRibbon, bool bMenuFileExists);
  void FillSyntaxComboBox();
  void LoadImages();
  void SizeCheckBoxes();
  // Enables Apply; with bFocus and a loaded dialog the focus goes to OK.
  void Changed(bool bFocus = false);
  void FocusOK();
  void ShowHelp(const std::string& sTopic);
  void MenuLevelsWarning();
  std::int32_t EngineOf(const std::string& sText, bool bRibbon) const;

  bool mbLoaded = false;
  bool mbDisplayRibbonTab = false;
  bool mbMenusChanged = false;
  bool mbRibbonChanged = false;
  bool mbPromptBusy = false;
  std::int32_t mlMenuLevels = 0;
  std::int32_t mlOutlookVersion = 0;
};

}  // namespace qy
