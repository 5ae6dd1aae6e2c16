// frmCategories: the Category Editor form of one main window. Its wrapper
// (ExplWrap::frmCategories) creates the object on first use without loading
// it; the form is loaded into the window's docking pane (Outlook 2003 and
// 2007) or task pane (2010 and later) and unloaded again when the window
// closes or the add-in disconnects.
//
// The editor's grid, command bars, docking and theme are not built yet: a
// loaded form holds no controls, so the members that refresh its content
// (theme, icons, choice lists, master categories, the "Disable All Category
// Actions" command) have nothing to update. Loaded and the unload handling
// work as they will with the content.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Faults.h"
#include "platform/office/AddIn.h"
#include "platform/outlook/OutlookTypes.h"
#include "platform/win/Types.h"

namespace qy {

class ExplWrap;

class frmCategories : public std::enable_shared_from_this<frmCategories> {
public:
  frmCategories() = default;
  ~frmCategories();
  frmCategories(const frmCategories&) = delete;
  frmCategories& operator=(const frmCategories&) = delete;

  // What the wrapper binds before it loads the form.
  void ExplWrap(const std::shared_ptr<qy::ExplWrap>& oExplWrap) { mExplWrap_ = oExplWrap; }
  void Explorer(const outlook::ExplorerPtr& olExplorer) { molExplorer_ = olExplorer; }
  void qyTaskPane(const office::TaskPaneContentPtr& oTaskPane) { mqyTaskPane_ = oTaskPane; }
  void ExplWrapKey(const std::string& sKey) { msExplWrapKey_ = sKey; }
  void hWndExplorer(platform::HWND hWnd) { mhWndExplorer_ = hWnd; }

  // True while the form is loaded.
  bool Loaded() const { return mbLoaded_; }
  // Loads the form (Form_Load).
  void Load();
  // Unloads the form: its unload handling runs (Form_Unload).
  void Unload();
  void Form_Unload();

  void UpdateCETheme(const std::string& sSource);
  void ResetDisableCatActions();
  void ReloadMasterCategories();
  void ReloadConstraints();
  void RefreshIcons();
  void RedrawLockedClientWindow();

  // What the main window's wrapper asks of the editor. The editor's own
  // reading, docking and layouts are not built yet: each member keeps what
  // it is given and notes the call in Received().
  // The selection the editor works on (it decides whether it is a large one).
  void Selection(const outlook::SelectionPtr& olSelection);
  const outlook::SelectionPtr& Selection() const { return molSelection_; }
  // Reads the selection's categories into the editor.
  void ReadCategories(bool bLoadCategories, bool bForceRead, const std::string& sSource);
  // Start-up after the form was loaded into its pane.
  void Startup();
  // Set before loading: the form is loaded at the window's start-up.
  void Startup(bool bStartup) { mbStartup_ = bStartup; }
  bool IsStartup() const { return mbStartup_; }
  // Empties the editor's grid (its records deleted, the grid populated
  // again).
  void ClearCategoryEditor();
  // Re-reads the categories of the current selection.
  void ReloadCategories();
  // Loads the form when needed and opens its pane at its dock position.
  void ForceLoad();
  // Saves the docking layout of the editor's current dock position.
  void SaveCEDockLayouts();
  // Arms the timer that hooks the reading pane and re-applies the columns.
  void InstallNoDragDialog();
  // The next view switch reloads the editor's view.
  void ReloadView(bool bReload);
  bool ReloadView() const { return mbReloadView_; }
  // An apply of the editor's check boxes to the items is running.
  bool SavingCategories() const { return mbSavingCategories_; }
  void SavingCategories(bool bSaving) { mbSavingCategories_ = bSaving; }
  // One-shot: set after the editor's own save; reading it clears it.
  bool SkipReload();
  void SkipReload(bool bSkip) { mbSkipReload_ = bSkip; }
  // The editor's setting: selection changes reload the editor.
  bool ReloadSelectionEnabled() const { return mbReloadSelectionEnabled_; }
  void ReloadSelectionEnabled(bool bEnabled) { mbReloadSelectionEnabled_ = bEnabled; }
  // The form is closing; a drag of its pane between dock positions runs.
  bool Closing() const { return mbClosing_; }
  bool Dragging() const { return mbDragging_; }
  void Dragging(bool bDragging) { mbDragging_ = bDragging; }

  // The members the form was asked to run while loaded, in order (names
  // without the form's prefix: "UpdateCETheme", "RefreshIcons", ...).
  const std::vector<std::string>& Received() const { return received_; }
  std::int32_t UnloadCount() const { return unloadCount_; }

  // Failures on demand (as the emulated objects have): a member named here
  // fails ("Unload", "UpdateCETheme", ...).
  platform::Faults faults;

private:
  void Note(const char* member);
  std::weak_ptr<qy::ExplWrap> mExplWrap_;
  outlook::ExplorerPtr molExplorer_;
  office::TaskPaneContentPtr mqyTaskPane_;
  std::string msExplWrapKey_;
  platform::HWND mhWndExplorer_ = 0;
  bool mbLoaded_ = false;
  outlook::SelectionPtr molSelection_;
  bool mbReloadView_ = false;
  bool mbSavingCategories_ = false;
  bool mbSkipReload_ = false;
  bool mbReloadSelectionEnabled_ = true;
  bool mbClosing_ = false;
  bool mbDragging_ = false;
  bool mbStartup_ = false;
  std::vector<std::string> received_;
  std::int32_t unloadCount_ = 0;
};

}  // namespace qy
