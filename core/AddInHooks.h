// What core and the folders above it ask of the areas above core: the
// add-in (addin/) and the Menu Builder (builder/), one view each, registered
// when the add-in connects (InstallCoreHooks). core never includes them;
// while one is not registered (a folder's own tests), its view's bodies say
// what happens.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Views.h"
#include "platform/Fonts.h"
#include "platform/forms/Types.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/OutlookTypes.h"
#include "platform/win/Types.h"

namespace qy {

// A font object: face name and size in points.
struct StdFont {
  std::string Name;
  float Size = 0;
};

class MainWindow;  // core/MainWindows.h
using MainWindowPtr = std::shared_ptr<MainWindow>;

namespace mainwin {

// The add-in: its hidden form (frmHidden), Outlook's application object and
// the main-window wrappers (mSinkExpl). Not registered: the machine's message
// font, no theme, icon or Outlook, no wrapper (finding one fails as for a key
// that is not found) and nothing to notify or open.
class AddInView {
public:
  virtual ~AddInView() = default;
  // The Windows message font, the suite controls' theme (5: Aero), a system icon from the check-box images.
  virtual forms::Font WindowsFont() {
    const platform::FontFace face = platform::MessageFontFace(P().machine().config());
    return forms::Font{face.name, face.points};
  }
  virtual std::int32_t SuiteControlsTheme() { return 0; }
  virtual forms::PicturePtr MessageIcon(std::int32_t /*lIconId*/, std::int32_t /*lSize*/) { return nullptr; }
  // A new "Outlook.Application", as a program creates it.
  virtual outlook::ApplicationPtr CreateOutlookApplication() { return nullptr; }
  // The wrapper of a window, toolbar or key (mSinkExpl.GetExplWrap); all wrappers in list order.
  virtual MainWindowPtr GetExplWrap(outlook::ExplorerPtr& /*olExplorer*/, office::CommandBarPtr& /*olComboBar*/,
                                    std::string& /*sExplWrapKey*/, bool /*bFirstWrap*/) {
    Raise(ERR_SAVE_ONLY, "Explorer Wrap was not found.");
  }
  virtual std::vector<MainWindowPtr> ExplWraps() { return {}; }
  // Notifications to every main window.
  virtual void RefreshColorIcons(const std::string& /*sSource*/, bool /*bReloadMenuBuilder*/, bool /*bRedrawExplorers*/,
                                 bool /*bReloadMenus*/, bool /*bReloadCategoryEditors*/, bool& /*bIconChanges*/) {}
  virtual void ReloadCEMasterCategories() {}
  virtual void ReloadCEConstraints() {}
  virtual void ResetCEDisableCatActions() {}
  virtual void EnableUndoRedoButtons() {}
  // The hidden form's deferred windows (Category Actions, layouts, custom search) and every window's search again.
  virtual void ShowCatActions() {}
  virtual void ShowViewLayouts() {}
  virtual void ShowMySearch() {}
  virtual void ReApplyAllSearches() {}
};
inline AddInView& AddIn() {
  return views::Of<AddInView>();
}

}  // namespace mainwin

namespace hooks::core {

// The Menu Builder (frmReport, mReport) while it is loaded, the base of the
// higher folders' views of it. Not registered: no window or file, not loaded,
// loading or closing, nothing to enable, mark or lay out, and naming or
// saving a new menus file fails.
class MenuBuilderView {
public:
  virtual ~MenuBuilderView() = default;
  // Its flags: the window is loaded (gbReportLoaded), loading a menus file
  // into its tree (gbReportLoading), closing (gbReportClosing); its document
  // marked as changed (gbChanges := True).
  virtual bool Loaded() { return false; }
  virtual bool Loading() { return false; }
  virtual bool Closing() { return false; }
  virtual void MarkChanged() {}
  // frmReport.Enabled := True; its window handle (0: none).
  virtual platform::HWND EnableWindow() { return 0; }
  virtual std::string LastGoodReportLoadFileName() { return ""; }
  virtual void RemoveLastGoodReportLoadFileName(const std::string& /*sFileName*/) {}
  virtual std::string CurrentComboBarMenusFileName() { return ""; }
  virtual std::string MenusReloadingFileName() { return ""; }
  // Its Save command enabled; a new menus file: its free name as gsMenusFileName (mFiles.CreateNewFileName), then
  // mReport.SaveReport (gbNewMenusFile: the generated entries only); its panes laid out.
  virtual void EnableSave() {}
  virtual void CreateNewFileName() {
    HuntERR31::Check(false, ERR_GENERAL, "A new menu file cannot be created: the Menu Builder is not available.");
  }
  virtual void SaveReport(bool /*bUpdateOldDoc*/) {
    HuntERR31::Check(false, ERR_GENERAL, "A new menu file cannot be created: the Menu Builder is not available.");
  }
  virtual void LayoutPanes() {}
};
inline MenuBuilderView& MenuBuilder() {
  return views::Of<MenuBuilderView>();
}

void InstallFromBuilder();

}  // namespace hooks::core
}  // namespace qy
