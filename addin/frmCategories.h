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
  std::vector<std::string> received_;
  std::int32_t unloadCount_ = 0;
};

}  // namespace qy
