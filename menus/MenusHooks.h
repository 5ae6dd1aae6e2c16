// What the toolbars, menus and ribbon ask of the parts of the add-in above
// them: the wrappers of the controls they create, the hidden form's
// measuring label, the item windows' toolbars, and the windows a menu entry
// opens (the Menu Builder, the options, about, layout and update windows,
// the Category Editor). menus/ never includes those parts: each fills in its
// answers when the add-in connects (the InstallFrom... functions below, one
// per folder, called by the add-in's connection), and the functions here
// call what was filled in. Each says what it does while nothing is
// registered, as in a process without the connected add-in (the folder's
// own tests).
//
// The hooks live in the process state, so a fresh process starts without
// them.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "core/mSharedWindows.h"
#include "platform/forms/Types.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/OutlookTypes.h"
#include "platform/win/Types.h"

namespace qy::codejock {
class StatusBar;
}  // namespace qy::codejock

namespace qy::hooks::menus {

// The families of the add-in's button wrappers that the toolbars and menus
// fill: the main-window toolbar's fixed buttons (one wrapper per Tag, never
// released as a family), and the menu families, whose wrappers are numbered
// and released as a whole before the family's menu is built again.
enum class ButtonFamily {
  ExplorerBar,
  Derazozade,
  Filter,
  Search,
  Context,
  Inspector,
  WordMail,
  RecentTag,
  RecentFilter,
  RecentSearch,
  RecentExplCat,
  RecentInspCat,
  RecentWordCat,
};

struct Hooks {
  // --- The add-in (addin/) ------------------------------------------------------------
  // mSinkButton.SinkExplBarButton and mSinkButton.Add<Family>Button (the
  // button wrappers' registry).
  std::function<void(ButtonFamily, const office::CommandBarControlPtr&)> sinkButton;
  // mSinkButton.Clear<Family>Buttons.
  std::function<void(ButtonFamily)> clearButtons;
  // frmHidden.lblComboWidth: the label takes the text as its caption and
  // answers its font.
  std::function<forms::Font(const std::string& sCaption)> comboWidthFont;
  // mInspectorBar.GetCategories (the item-window toolbar).
  std::function<void(const outlook::InspectorPtr&, const office::CommandBarPtr&, const std::string& sCriteria,
                     bool bLockComboBar)>
      addInspectorCategoryBoxes;
  // mInspectorBar.DerazozadeInspectorItem.
  std::function<void(const outlook::InspectorPtr&, const office::CommandBarPtr&, const outlook::ItemPtr&,
                     std::string& sOriginalCategories)>
      derazozadeInspectorItem;
  // mSinkInsp.GetWordComboBar.
  std::function<office::CommandBarPtr(const outlook::InspectorPtr&)> wordComboBar;
  // mSinkInsp.TagInspectorItem.
  std::function<void(const std::string& sCategories, const std::string& sCaption)> tagInspectorItem;

  // --- The Menu Builder (builder/) ------------------------------------------------------
  // mActions.ShowReport.
  std::function<void(const mShared::WindowObject&)> showMenuBuilder;
  // MB().goEditMenuRootPopup = Nothing (frmReport's state).
  std::function<void()> forgetMenuBuilderRootPopup;
  // frmReport.ProgressBar.Value, while the window exists.
  std::function<void(double dPercent)> menuBuilderProgress;
  // mReport.SaveReport.
  std::function<void(bool bUpdateOldDoc)> saveReport;
  // frmReport.hWnd, while the window exists and is visible (0 otherwise).
  std::function<platform::HWND()> visibleMenuBuilderWindow;
  // frmReport.CommandBars.StatusBar, while the window exists (nullptr otherwise).
  std::function<codejock::StatusBar*()> menuBuilderStatusBar;

  // --- The settings windows (settings_ui/) -------------------------------------------
  // frmOptions.ShowDialog.
  std::function<void()> showOptions;
  // frmOptions.Enabled = False, while the dialog is loaded.
  std::function<void()> disableOptions;
  // frmAbout.ShowDialog.
  std::function<void()> showAbout;
  // frmLayouts.Explorer := olExplorer, then frmLayouts.Show.
  std::function<void(const outlook::ExplorerPtr&)> showLayouts;
  // frmUpdates: unloaded when loaded, its owner cleared, loaded again.
  std::function<void()> checkForUpdates;

  // --- The Category Editor (editor/) -----------------------------------------------------
  // mCategories.LoadCategoryEditor.
  std::function<void(const outlook::ExplorerPtr&, bool bForceLoad)> loadCategoryEditor;
};

// The hooks of the running process.
Hooks& Registered();

// Fill in the members each folder answers; called, in this order, when the
// add-in connects.
void InstallFromEditor();
void InstallFromBuilder();
void InstallFromSettingsUi();
void InstallFromAddIn();

// --- The button wrappers ---------------------------------------------------------------
// Binds a control the toolbars or menus made to a new wrapper of the family.
// Not registered: the control stays without a wrapper (a click on it reaches
// nothing), as after a failed step of the registry, which never fails
// towards its caller either.
void SinkButton(ButtonFamily family, const office::CommandBarControlPtr& control);
// Releases every wrapper of a menu family. Not registered: there is none.
void ClearButtons(ButtonFamily family);

// --- The hidden form ------------------------------------------------------------------
// The font in which the toolbar's combo boxes measure sCaption. Not
// registered: the label's own font (Tahoma, 8.25 points).
forms::Font ComboWidthFont(const std::string& sCaption);

// --- The item windows' toolbars ----------------------------------------------------
// Adds a box for each category of sCriteria to an item window's toolbar.
// Not registered: no item-window toolbar is kept, and no box is added.
void AddInspectorCategoryBoxes(const outlook::InspectorPtr& olInspector, const office::CommandBarPtr& olComboBar,
                               const std::string& sCriteria, bool bLockComboBar);
// Writes the categories of the toolbar's visible boxes to the item. Not
// registered: nothing is written and sOriginalCategories stays as it is.
void DerazozadeInspectorItem(const outlook::InspectorPtr& olInspector, const office::CommandBarPtr& olComboBar,
                             const outlook::ItemPtr& oItem, std::string& sOriginalCategories);
// The add-in's toolbar in the Word document an item window edits. Not
// registered: none (nullptr), as no toolbar was added to Word.
office::CommandBarPtr WordComboBar(const outlook::InspectorPtr& olInspector);
// Writes the categories into Taglocity's box of the active item window
// captioned sCaption. Not registered: nothing is written.
void TagInspectorItem(const std::string& sCategories, const std::string& sCaption);

// --- The windows a menu entry opens ---------------------------------------------------
// The Menu Builder at the entry gsActionNode names. Not registered: there is
// no Menu Builder to open, and nothing happens.
void ShowMenuBuilder(const mShared::WindowObject& objWindow);
// The Menu Builder opens from no toolbar menu (no root popup to re-open).
// Not registered: nothing to forget.
void ForgetMenuBuilderRootPopup();
// The Menu Builder's status bar shows the menu build's progress. Not
// registered: no Menu Builder window shows it.
void MenuBuilderProgress(double dPercent);
// The Menu Builder writes its tree as gsMenusFileName (with gbNewMenusFile:
// only the generated entries, which makes a new menus file). Not
// registered: there is nothing to write it, and creating a new menus file
// fails and says so (ERR_GENERAL), as the load-error window's New File does.
void SaveReport(bool bUpdateOldDoc);
// The Menu Builder window while it is shown. Not registered: there is no
// Menu Builder window (0).
platform::HWND VisibleMenuBuilderWindow();
// The Menu Builder's status bar while the window exists. Not registered:
// there is no Menu Builder window (nullptr).
codejock::StatusBar* MenuBuilderStatusBar();
// The options dialog, modal. Not registered: nothing is shown.
void ShowOptions();
// A menu build started from the options dialog keeps the dialog disabled.
// Not registered: no dialog is open, nothing to disable.
void DisableOptions();
// The about box, modal. Not registered: nothing is shown.
void ShowAbout();
// The Category Editor layout dialog for the main window. Not registered:
// nothing is shown.
void ShowLayouts(const outlook::ExplorerPtr& olExplorer);
// A new update check at the user's request. Not registered: no check runs.
void CheckForUpdates();
// Opens or refreshes the main window's Category Editor. Not registered:
// there is no editor to open, and nothing happens.
void LoadCategoryEditor(const outlook::ExplorerPtr& olExplorer, bool bForceLoad);

}  // namespace qy::hooks::menus
