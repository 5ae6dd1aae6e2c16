// The toolbars rebuilt after the menu options changed: the root popups
// switched on are added and built on every main window, those switched off
// deleted, a Search popup of another engine replaced.
#include <memory>
#include <string>
#include <vector>

#include "categories/mSpecialDocs.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "core/WindowLock.h"
#include "core/mSettings.h"
#include "core/mShared.h"
#include "core/mTools.h"
#include "menus/mActionsCombos.h"
#include "menus/mComboDoc.h"
#include "menus/mExplorerBar.h"
#include "menus/mExplorerBarButtons.h"
#include "menus/mMenus.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "query/mQueries.h"

namespace qy::mExplorerBar {
namespace {

// The open main windows with the toolbar of the add-in's title, in Outlook's
// order; a window whose bars cannot be read is left out.
std::vector<std::pair<outlook::ExplorerPtr, office::CommandBarPtr>> ToolbarWindows() {
  std::vector<std::pair<outlook::ExplorerPtr, office::CommandBarPtr>> out;
  const Globals& g = G();
  if (!g.golApp) return out;
  const outlook::ExplorersPtr olExplorers = g.golApp->Explorers();
  for (std::int32_t i = 1; i <= olExplorers->Count(); ++i) {
    const outlook::ExplorerPtr olExplorer = olExplorers->Item(i);
    office::CommandBarPtr olComboBar;
    IgnoreErrors([&] { olComboBar = olExplorer->CommandBars()->Item(g.gsAppTitle); });
    if (olComboBar) out.emplace_back(olExplorer, olComboBar);
  }
  return out;
}

void DeleteRootPopup(const office::CommandBarPtr& olComboBar, const std::string& sTag) {
  if (const office::CommandBarControlPtr oPopup = olComboBar->FindControl(office::msoControlPopup, {}, sTag))
    oPopup->Delete();
}

bool StoredFlag(const char* sKey) {
  return mSettings::GetXMLSettingFlag("Options", sKey, true);
}

}  // namespace

void ReloadExplorerMenus(const mShared::WindowObject& objWindow) {
  std::int32_t PopupType = 0;
  bool bComboBarUpdated = false, bSearchMenuEnabled = false;
  Handled({"mExplorerBar.ReloadExplorerMenus(objWindow)",
           [&] {
             return Values{objWindow.IsNothing() ? Variant::Object("Nothing", false)
                                                 : Variant::Object(objWindow.TypeName())};
           },
           "PopupType,bComboBarUpdated,glTotalProgressSteps,glProgressStep,gbProgressBar,bSearchMenuEnabled",
           [&] {
             const Globals& g = G();
             return Values{PopupType,        bComboBarUpdated, g.glTotalProgressSteps,
                           g.glProgressStep, g.gbProgressBar,  bSearchMenuEnabled};
           }},
          [&] {
            Globals& g = G();
            g.glProgressStep = 0;
            g.glTotalProgressSteps = 0;
            mComboDoc::LoadGlobalDoc(false, false);
            const bool bOldDerazozade = StoredFlag("DerazozadeMenu");
            const bool bOldFilter = StoredFlag("FilterMenu");
            const std::int32_t lOldEngine = vb::CLng(mSettings::GetXMLSetting("Options", "SearchEngineType", 0));
            if (lOldEngine == g.gSearchEngineType) {
              bSearchMenuEnabled = StoredFlag("SearchMenu");
            } else {
              bSearchMenuEnabled = false;
              mSettings::SaveXMLSetting("Options", "SearchMenu", g.gbSearchMenu);
            }
            if (g.glOutlookVersion < 14) {
              // The steps of building: one per menu element of each menu
              // switched on now.
              if (g.goGlobalDoc) {
                for (const pugi::xpath_node& n : g.goGlobalDoc->select_nodes("/Node//*[@PopupType]")) {
                  const std::int32_t lBits = vb::CLng(Variant(std::string(n.node().attribute("PopupType").value())));
                  if (g.gbDerazozadeMenu && !bOldDerazozade && (lBits & 1)) ++g.glProgressStep;
                  if (g.gbFilterMenu && !bOldFilter && (lBits & 2)) ++g.glProgressStep;
                  if (g.gbSearchMenu && !bSearchMenuEnabled && (lBits & g.gSearchEngineType)) ++g.glProgressStep;
                }
              }
              const auto windows = ToolbarWindows();
              for (std::size_t i = 0; i < windows.size(); ++i) g.glTotalProgressSteps += g.glProgressStep;
              g.glProgressStep = 0;
              if (g.glTotalProgressSteps > 0) {
                g.gbProgressBar = true;
                mTools::SaveProgressBarSettings("Loading Menus...", objWindow, true);
                mTools::DialogBox("Progress Bar", 64, "", objWindow);
              }
              for (const auto& [olExplorer, olComboBar] : windows) {
                bComboBarUpdated = false;
                WindowLock oLock;
                oLock.LockComboBar(olComboBar, "mExplorerBar.ReloadExplorerMenus", true);
                if (!bSearchMenuEnabled) DeleteRootPopup(olComboBar, "Search.RootMenu");
                const auto buttons = [&] {
                  if (bComboBarUpdated) return;
                  bComboBarUpdated = true;
                  AddExplorerBarButtons(olComboBar, true);
                };
                if (g.gbDerazozadeMenu != bOldDerazozade) {
                  buttons();
                  if (g.gbDerazozadeMenu) {
                    PopupType = 1;
                    mMenus::LoadMenusByNodes(olComboBar, 1, "mExplorerBar.ReloadExplorerMenus.1", false, false);
                  } else {
                    DeleteRootPopup(olComboBar, "Derazozade.RootMenu");
                    mActions::RemoveExplorerComboBoxes(olComboBar, 0);
                    SaveExplorerBar(olExplorer, olComboBar, 0);
                  }
                }
                if (g.gbFilterMenu != bOldFilter) {
                  buttons();
                  if (g.gbFilterMenu) {
                    PopupType = 2;
                    mMenus::LoadMenusByNodes(olComboBar, 2, "mExplorerBar.ReloadExplorerMenus.2", false, false);
                  } else {
                    DeleteRootPopup(olComboBar, "Filter.RootMenu");
                    if (g.gbSearchMenu) mQueries::ReApplySearch(olExplorer);
                  }
                }
                if (g.gSearchEngineType != 0 && g.gbSearchMenu != bSearchMenuEnabled) {
                  buttons();
                  if (g.gbSearchMenu) {
                    PopupType = g.gSearchEngineType;
                    mMenus::LoadMenusByNodes(olComboBar, g.gSearchEngineType, "mExplorerBar.ReloadExplorerMenus.3",
                                             false, false);
                  } else {
                    DeleteRootPopup(olComboBar, "Search.RootMenu");
                  }
                  if (g.glOutlookVersion > 11) {
                    if (g.gSearchEngineType == 4) {
                      bool bSearchCombosAdded = false;
                      GetExplorerBar(olExplorer, olComboBar, 2, bSearchCombosAdded);
                    } else {
                      olExplorer->ClearSearch();
                    }
                  }
                }
                PopupType = 0;
              }
            }
            mSettings::SaveXMLSetting("Options", "DerazozadeMenu", g.gbDerazozadeMenu);
            mSettings::SaveXMLSetting("Options", "FilterMenu", g.gbFilterMenu);
            if (g.gSearchEngineType != 0) mSettings::SaveXMLSetting("Options", "SearchMenu", g.gbSearchMenu);
            mSettings::SaveXMLSetting("Options", "SearchEngineType", g.gSearchEngineType);
            if (g.gbDerazozadeMenu) {
              SetAllPopupButtonStates(1);
              mComboDoc::UpdateRecentMenus("Tags");
              mComboDoc::UpdateAllRecentCatMenus();
              mSpecialDocs::EnableUndoRedoButtons();
            }
            if (g.gbFilterMenu) {
              SetAllPopupButtonStates(2);
              mComboDoc::UpdateRecentMenus("Filters");
            }
            if (g.gbSearchMenu) {
              SetAllPopupButtonStates(28);
              mComboDoc::UpdateRecentMenus("Searches");
            }
            if (g.gbProgressBar) {
              mShared::SaveRegSetting("Progress Bar", "Value", -1);
              g.gbProgressBar = false;
            }
          },
          {.cleanUp =
               [](Failure&) {
                 // The choices not stored yet go back to the stored ones, and
                 // the toolbars follow them.
                 Globals& g = G();
                 if (g.glOutlookVersion >= 14) return;
                 IgnoreErrors([&] {
                   struct Menu {
                     bool& bChoice;
                     const char* sKey;
                     const char* sPopup;
                     bool bUndo;
                   };
                   const Menu menus[] = {{g.gbDerazozadeMenu, "DerazozadeMenu", "Derazozade.RootMenu", true},
                                         {g.gbFilterMenu, "FilterMenu", "Filter.RootMenu", true},
                                         {g.gbSearchMenu, "SearchMenu", "Search.RootMenu", g.gSearchEngineType != 0}};
                   for (const Menu& m : menus) {
                     if (!m.bUndo) continue;
                     bool bStored = true;
                     IgnoreErrors([&] { bStored = StoredFlag(m.sKey); });
                     if (bStored == m.bChoice) continue;
                     m.bChoice = bStored;
                     if (bStored) continue;
                     for (const auto& window : ToolbarWindows())
                       IgnoreErrors([&] { DeleteRootPopup(window.second, m.sPopup); });
                   }
                 });
                 IgnoreErrors([&] {
                   for (const auto& window : ToolbarWindows())
                     IgnoreErrors([&] { AddExplorerBarButtons(window.second, true); });
                 });
               },
           .after = [] { G().gbProgressBar = false; }});
}

}  // namespace qy::mExplorerBar
