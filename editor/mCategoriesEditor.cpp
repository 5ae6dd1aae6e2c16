#include "editor/mCategoriesEditor.h"

#include <memory>
#include <string>

#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/MainWindows.h"
#include "core/Process.h"
#include "editor/frmCategories.h"
#include "platform/codejock/DockingPane.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/Explorer.h"
#include "settings_ui/layouts/mThemes.h"

namespace qy::mCategories {

void LoadCategoryEditor(const outlook::ExplorerPtr& olExplorer, bool bForceLoad) {
  PassOn({"mCategories.LoadCategoryEditor(olExplorer)",
          [&] { return Values{Variant::Object("Explorer", olExplorer != nullptr)}; }},
         [&] {
           outlook::ExplorerPtr olWindow = olExplorer;
           office::CommandBarPtr olComboBar;
           std::string sKey;
           const MainWindowPtr oExplWrap = hooks::AddIn().GetExplWrap(olWindow, olComboBar, sKey, false);
           HuntERR31::Check(oExplWrap != nullptr, ERR_GENERAL,
                            "The Explorer object could not be found in the collection");
           const std::shared_ptr<frmCategories> form = hooks::AddIn().CategoryEditorOf(oExplWrap);
           form->ExplWrap(oExplWrap);
           form->Explorer(olExplorer);
           form->hWndExplorer(oExplWrap->hWndExplorer());
           if (bForceLoad) {
             form->ForceLoad();
           } else {
             form->Load();
           }
           if (!form->Loaded()) return;
           if (bForceLoad) form->picFrame.Move(0, 0, form->ScaleWidth(), form->ScaleHeight());
           bool bSelection = false;
           IgnoreErrors([&] {
             form->Selection(olExplorer->Selection());
             bSelection = true;
           });
           if (!bSelection) return;
           form->ReadCategories(true, false, "mCategories.LoadCategoryEditor");
         });
}

void SetDockTheme(codejock::DockingPane& xDock) {
  PassOn({"mCategories.SetDockTheme(xDock)"}, [&] {
    mThemes::UpdateOfficeFont(0);
    // Without an Office font the panes keep their own.
    const std::shared_ptr<StdFont> gOfficeFont = mThemes::OfficeFont();
    forms::Font font;
    if (gOfficeFont) {
      font.Name = gOfficeFont->Name;
      font.Size = gOfficeFont->Size;
    }
    const bool b2003 = G().glOfficeTheme == 0;
    xDock.VisualTheme(b2003 ? 7 : 10);
    xDock.TabPaintManager().Appearance = b2003 ? 2 : 5;
    if (gOfficeFont) xDock.PanelPaintManager().Font = font;
    codejock::DockingPane::Painter& paint = xDock.PaintManager();
    paint.CaptionButtonStyle = 2;
    paint.HighlightActiveCaption = false;
    if (!b2003) {
      paint.CaptionFontWeight = 1000;
      paint.CaptionTextStyle = 3;
      if (gOfficeFont) paint.CaptionFontName = font.Name;
      paint.CaptionFontSize = 12;
    }
    xDock.RecalcLayout();
  });
}

}  // namespace qy::mCategories
