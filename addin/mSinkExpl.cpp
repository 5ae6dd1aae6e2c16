#include "addin/mSinkExpl.h"

#include <utility>

#include "addin/ExplWrap.h"
#include "builder/frmClipboard.h"
#include "builder/frmEditor.h"
#include "builder/frmReport.h"
#include "builder/mEditor.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Vb.h"
#include "editor/frmCategories.h"
#include "menus/mComboDoc.h"
#include "menus/mMenus.h"
#include "menus/mRibbonBar.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Inspector.h"
#include "platform/outlook/Item.h"
#include "platform/win/Windows.h"

namespace qy::mSinkExpl {
namespace {

// The module's two variables: the keyed list of wrappers in insertion order
// and the number of the last wrapper made.
struct SinkExplState {
  std::vector<std::pair<std::string, ExplWrapPtr>> mcolExplWraps;
  std::int32_t mlExplWrapID = 0;
};

SinkExplState& S() {
  return P().State<SinkExplState>();
}

using HuntERR31::Trace;

Variant ExplorerArg(const outlook::ExplorerPtr& olExplorer) {
  return Variant::Object("Explorer", olExplorer != nullptr);
}
Variant ComboBarArg(const office::CommandBarPtr& olComboBar) {
  return Variant::Object("CommandBar", olComboBar != nullptr);
}
Variant WrapArg(const ExplWrapPtr& oExplWrap) {
  return Variant::Object("ExplWrap", oExplWrap != nullptr);
}
std::string HexHandle(platform::HWND hWnd) {
  return vb::Hex(static_cast<std::int32_t>(hWnd));
}

// The wrappers as they are now: a loop goes on over the wrappers it started
// with even when one of them leaves the list meanwhile.
std::vector<ExplWrapPtr> Snapshot() {
  std::vector<ExplWrapPtr> out;
  for (auto& entry : S().mcolExplWraps) out.push_back(entry.second);
  return out;
}

// The editor notifications: every loaded Category Editor in list order;
// editors that were never loaded are skipped.
template <class Fn>
void ForEachLoadedEditor(Fn&& fn) {
  for (const ExplWrapPtr& oExplWrap : Snapshot()) {
    const std::shared_ptr<frmCategories> form = oExplWrap->frmCategories();
    if (form->Loaded()) fn(*form);
  }
}

const char* const kViewTypeMessage =
    "Quillory was unable to read the current Outlook view type.\r\n"
    "If this error repeats, then try restarting Outlook and/or your computer.\r\n"
    "If this error still repeats, then try re-installing Quillory.";

}  // namespace

// --- The wrapper registry ----------------------------------------------------

void AddExpl(const outlook::ExplorerPtr& olExplorer) {
  SinkExplState& s = S();
  PassOn({"mSinkExpl.AddExpl(olExplorer)", [&] { return Values{ExplorerArg(olExplorer)}; }, "mlExplWrapID",
          [&] { return Values{s.mlExplWrapID}; }},
         [&] {
           const outlook::ApplicationPtr olApp = G().golApp;
           HuntERR31::Check(olApp != nullptr, VBERR_OBJECT_NOT_SET, "Object variable or With block variable not set");
           const std::int32_t lExplorers = olApp->Explorers()->Count();
           HuntERR31::CheckContinue(!(s.mlExplWrapID == 1 && lExplorers == 1), ERR_SAVE_ONLY,
                                    "Second Explorer Wrap Error", "mSinkExpl.AddExpl", "mlExplWrapID",
                                    {s.mlExplWrapID});
           ++s.mlExplWrapID;
           const std::string sKey = std::to_string(s.mlExplWrapID);
           Trace("mSinkExpl.AddExpl ID:" + sKey);
           auto oExplWrap = std::make_shared<ExplWrap>();
           oExplWrap->Key(sKey);
           oExplWrap->Explorer(olExplorer);
           s.mcolExplWraps.emplace_back(sKey, oExplWrap);
         });
}

void LoadExplorers() {
  PassOn({"mSinkExpl.LoadExplorers"}, [&] {
    Trace("mSinkExpl.LoadExplorers");
    for (const ExplWrapPtr& oExplWrap : Snapshot()) oExplWrap->LoadExplorer("mSinkExpl.LoadExplorers");
  });
}

ExplWrapPtr GetExplWrap(outlook::ExplorerPtr& olExplorer, office::CommandBarPtr& olComboBar, std::string& sExplWrapKey,
                        bool bFirstWrap) {
  return PassOn({"mSinkExpl.GetExplWrap(olComboBar,olExplorer,sExplWrapKey,bFirstWrap)",
                 [&] {
                   return Values{ComboBarArg(olComboBar), ExplorerArg(olExplorer), sExplWrapKey, bFirstWrap};
                 }},
                [&]() -> ExplWrapPtr {
                  ExplWrapPtr oExplWrap;
                  if (bFirstWrap) {
                    if (!S().mcolExplWraps.empty()) oExplWrap = S().mcolExplWraps.front().second;
                  } else if (!sExplWrapKey.empty()) {
                    oExplWrap = GetExplWrapByKey(sExplWrapKey);
                  } else if (G().glOutlookVersion < 14) {
                    if (!olComboBar) {
                      EnsureExplorer(olExplorer);
                      if (olExplorer) olComboBar = olExplorer->CommandBars()->Item(G().gsAppTitle);
                    }
                    if (olComboBar) {
                      const office::CommandBarControlPtr oKey = olComboBar->FindControl({}, {}, std::string("Key"));
                      if (oKey) {
                        sExplWrapKey = oKey->Caption();
                        oExplWrap = GetExplWrapByKey(sExplWrapKey);
                      }
                    }
                  } else {
                    EnsureExplorer(olExplorer);
                    if (olExplorer) {
                      for (const ExplWrapPtr& oWrap : Snapshot()) {
                        if (oWrap->Explorer() == olExplorer) {
                          oExplWrap = oWrap;
                          break;
                        }
                      }
                      if (!oExplWrap) GetExplWrapFromCaption(olExplorer, oExplWrap);
                    }
                  }
                  HuntERR31::Check(oExplWrap != nullptr, ERR_SAVE_ONLY, "Explorer Wrap was not found.");
                  return oExplWrap;
                });
}

ExplWrapPtr GetExplWrapByKey(const std::string& sKey) {
  ExplWrapPtr oExplWrap;
  IgnoreErrors([&] {
    for (auto& entry : S().mcolExplWraps) {
      if (entry.first == sKey) {
        oExplWrap = entry.second;
        break;
      }
    }
  });
  return oExplWrap;
}

void GetExplWrapFromCaption(outlook::ExplorerPtr& olExplorer, ExplWrapPtr& oExplWrap) {
  std::string sCaption;
  std::string sNewCaption;
  PassOn({"mSinkExpl.GetExplWrapFromCaption(olExplorer,oExplWrap)",
          [&] {
            return Values{ExplorerArg(olExplorer), WrapArg(oExplWrap)};
          },
          "sCaption,sNewCaption",
          [&] {
            return Values{sCaption, sNewCaption};
          },
          ERR_SAVE_ONLY},
         [&] {
           HuntERR31::Check(olExplorer != nullptr, VBERR_OBJECT_NOT_SET,
                            "Object variable or With block variable not set");
           sCaption = olExplorer->Caption();
           for (const ExplWrapPtr& oWrap : Snapshot()) {
             const outlook::ExplorerPtr& olWrapExplorer = oWrap->Explorer();
             if (!olWrapExplorer || olWrapExplorer->Caption() != sCaption) continue;
             sNewCaption = sCaption + oWrap->Key();
             oWrap->SetExplorerCaption(sNewCaption);
             bool bMarked = false;
             try {
               bMarked = olExplorer->Caption() == sNewCaption;
             } catch (...) {
               // The marked window gets its caption back before the failure
               // goes on.
               IgnoreErrors([&] { oWrap->SetExplorerCaption(sCaption); });
               throw;
             }
             oWrap->SetExplorerCaption(sCaption);
             if (bMarked) {
               oExplWrap = oWrap;
               return;
             }
           }
           HuntERR31::Check(false, ERR_SAVE_ONLY, "Explorer Wrap was not found.");
         });
}

void KillExpl(const std::string& sExplWrapKey, const ExplWrapPtr& objExplWrap) {
  PassOn({"mSinkExpl.KillExpl(sExplWrapKey,objExplWrap)",
          [&] {
            return Values{sExplWrapKey, WrapArg(objExplWrap)};
          }},
         [&] {
           auto& list = S().mcolExplWraps;
           auto it = list.begin();
           while (it != list.end() && it->first != sExplWrapKey) ++it;
           if (it == list.end()) Raise(VBERR_INVALID_CALL, "Invalid procedure call or argument");
           HuntERR31::Check(it->second == objExplWrap, ERR_SAVE_ONLY, "Unexpected Error in KillExpl");
           IgnoreErrors([&] { list.erase(it); });
           Trace("mSinkExpl.KillExpl ID:" + sExplWrapKey);
         });
}

void ResetExplWraps() {
  SinkExplState& s = S();
  s.mlExplWrapID = 0;
  // The wrappers go after the list is empty, so that nothing they do on
  // their way out finds them.
  std::vector<std::pair<std::string, ExplWrapPtr>> old;
  old.swap(s.mcolExplWraps);
  old.clear();
}

void UnloadCategoryEditors() {
  TopLevel({"mSinkExpl.UnloadCategoryEditors", {}, {}, {}, ERR_SAVE_ONLY}, [&] {
    for (const ExplWrapPtr& oExplWrap : Snapshot()) {
      const std::shared_ptr<frmCategories> form = oExplWrap->frmCategories();
      if (form->Loaded()) form->Unload();
    }
  });
}

std::vector<ExplWrapPtr> ExplWraps() {
  return Snapshot();
}

// --- Queries about one main window --------------------------------------------

void EnsureExplorer(outlook::ExplorerPtr& olExplorer) {
  // Each step goes on when the one before it failed.
  if (olExplorer) return;
  const outlook::ApplicationPtr olApp = G().golApp;
  if (!olApp) return;
  IgnoreErrors([&] { olExplorer = olApp->ActiveExplorer(); });
  if (olExplorer) return;
  IgnoreErrors([&] {
    const outlook::ExplorersPtr olExplorers = olApp->Explorers();
    if (olExplorers->Count() == 1) olExplorer = olExplorers->Item(1);
  });
}

namespace {

// The pattern of the name and path readers: "" for no Explorer and for a
// view or folder that cannot be read; other failures are recorded and
// handled, with the result "".
template <class Read>
std::string ReadText(std::string_view signature, const outlook::ExplorerPtr& olExplorer, std::string_view varName,
                     Read&& read) {
  std::string sResult;
  const bool bDone = TopLevel(
      {signature, [&] { return Values{ExplorerArg(olExplorer)}; }, varName, [&] { return Values{sResult}; }}, [&] {
        if (!olExplorer) return;
        read(sResult);
      });
  return bDone ? sResult : std::string();
}

outlook::ViewPtr CurrentViewOf(const outlook::ExplorerPtr& olExplorer) {
  outlook::ViewPtr olView;
  IgnoreErrors([&] { olView = olExplorer->CurrentView(); });
  return olView;
}

outlook::FolderPtr CurrentFolderOf(const outlook::ExplorerPtr& olExplorer) {
  outlook::FolderPtr olFolder;
  IgnoreErrors([&] { olFolder = olExplorer->CurrentFolder(); });
  return olFolder;
}

}  // namespace

std::string ExplViewXML(const outlook::ExplorerPtr& olExplorer) {
  Trace("mSinkExpl.ExplViewXML");
  return ReadText("mSinkExpl.ExplViewXML(olExplorer)", olExplorer, "sXML", [&](std::string& sXML) {
    const outlook::ViewPtr olView = CurrentViewOf(olExplorer);
    if (!olView) return;
    sXML = olView->XML();
  });
}

std::string ExplViewName(const outlook::ExplorerPtr& olExplorer) {
  return ReadText("mSinkExpl.ExplViewName(olExplorer)", olExplorer, "sViewName", [&](std::string& sViewName) {
    const outlook::ViewPtr olView = CurrentViewOf(olExplorer);
    if (!olView) return;
    IgnoreErrors([&] { sViewName = olView->Name(); });
  });
}

std::string ExplItemType(const outlook::ExplorerPtr& olExplorer) {
  return ReadText("mSinkExpl.ExplItemType(olExplorer)", olExplorer, "sItemType", [&](std::string& sItemType) {
    const outlook::FolderPtr olFolder = CurrentFolderOf(olExplorer);
    if (!olFolder) return;
    IgnoreErrors([&] { sItemType = std::to_string(olFolder->DefaultItemType()); });
  });
}

std::string ExplFolderName(const outlook::ExplorerPtr& olExplorer) {
  return ReadText("mSinkExpl.ExplFolderName(olExplorer)", olExplorer, "sFolderName", [&](std::string& sFolderName) {
    const outlook::FolderPtr olFolder = CurrentFolderOf(olExplorer);
    if (!olFolder) return;
    IgnoreErrors([&] { sFolderName = olFolder->Name(); });
  });
}

std::string ExplFolderPath(const outlook::ExplorerPtr& olExplorer) {
  return ReadText("mSinkExpl.ExplFolderPath(olExplorer)", olExplorer, "sFolderPath", [&](std::string& sFolderPath) {
    const outlook::FolderPtr olFolder = CurrentFolderOf(olExplorer);
    if (!olFolder) return;
    IgnoreErrors([&] { sFolderPath = olFolder->FolderPath(); });
  });
}

std::string ExplFolderElementPath(const outlook::ExplorerPtr& olExplorer, std::string& sEntryID,
                                  std::string& sStoreID) {
  std::string sFolderElementPath;
  const bool bDone = TopLevel({"mSinkExpl.ExplFolderElementPath(olExplorer,sEntryID,sStoreID)",
                               [&] {
                                 return Values{ExplorerArg(olExplorer), sEntryID, sStoreID};
                               },
                               "sFolderElementPath", [&] { return Values{sFolderElementPath}; }},
                              [&] {
                                if (!olExplorer) return;
                                const outlook::FolderPtr olFolder = CurrentFolderOf(olExplorer);
                                if (!olFolder) return;
                                if (IgnoreErrors([&] { sEntryID = olFolder->EntryID(); }))
                                  IgnoreErrors([&] { sStoreID = olFolder->StoreID(); });
                                // The identifiers stay out of the path text: the path names
                                // them as variables that the query binds.
                                if (!sEntryID.empty() && !sStoreID.empty())
                                  sFolderElementPath = "/Folder[@EntryID=$EntryID and @StoreID=$StoreID]";
                              });
  return bDone ? sFolderElementPath : std::string();
}

pugi::xpath_variable_set FolderElementVariables(const std::string& sEntryID, const std::string& sStoreID) {
  pugi::xpath_variable_set vars;
  vars.set("EntryID", sEntryID.c_str());
  vars.set("StoreID", sStoreID.c_str());
  return vars;
}

std::int32_t ExplViewType(outlook::ExplorerPtr& olExplorer) {
  return PassOn({"mSinkExpl.ExplViewType(olExplorer)",
                 [&] { return Values{ExplorerArg(olExplorer)}; },
                 {},
                 {},
                 ERR_MESSAGE_DIALOG,
                 kViewTypeMessage},
                [&]() -> std::int32_t {
                  EnsureExplorer(olExplorer);
                  HuntERR31::Check(olExplorer != nullptr, ERR_MESSAGE_DIALOG, "The olExplorer was nothing");
                  outlook::ViewPtr olView = CurrentViewOf(olExplorer);
                  if (!olView) {
                    const outlook::FolderPtr olFolder = olExplorer->CurrentFolder();
                    if (olFolder) olView = olFolder->CurrentView();
                  }
                  HuntERR31::Check(olView != nullptr, ERR_MESSAGE_DIALOG, "The Current Explorer View was not found");
                  return olView->ViewType();
                });
}

void ValidateExplorerSelection(const outlook::ExplorerPtr& olExplorer, const std::string& sMessage) {
  PassOn({"mSinkExpl.ValidateExplorerSelection(olExplorer)", [&] { return Values{ExplorerArg(olExplorer)}; }}, [&] {
    outlook::SelectionPtr olSelection;
    IgnoreErrors([&] {
      if (olExplorer) olSelection = olExplorer->Selection();
    });
    if (olSelection) return;
    if (sMessage.empty()) Raise(ERR_CANCEL, "Canceled due to an invalid Explorer.Selection");
    Raise(ERR_APP_MESSAGE, sMessage);
  });
}

platform::HWND GetExplorerHandleFromComboBar(outlook::ExplorerPtr& olExplorer, office::CommandBarPtr& olComboBar) {
  platform::HWND hWndExplorer = 0;
  return PassOn({"mSinkExpl.GetExplorerHandleFromComboBar(olExplorer,olComboBar)",
                 [&] {
                   return Values{ExplorerArg(olExplorer), ComboBarArg(olComboBar)};
                 },
                 "hWndExplorer", [&] { return Values{HexHandle(hWndExplorer)}; }},
                [&]() -> platform::HWND {
                  if (!olComboBar) {
                    EnsureExplorer(olExplorer);
                    if (olExplorer) olComboBar = olExplorer->CommandBars()->Item(G().gsAppTitle);
                  }
                  if (!olComboBar) return 0;
                  const office::CommandBarControlPtr oKey = olComboBar->FindControl({}, {}, std::string("Key"));
                  if (!oKey) return 0;
                  hWndExplorer = static_cast<platform::HWND>(vb::CLng(std::string_view(oKey->Parameter())));
                  if (hWndExplorer == 0) {
                    std::string sKey = oKey->Caption();
                    outlook::ExplorerPtr olNoExplorer;
                    office::CommandBarPtr olNoComboBar;
                    hWndExplorer = GetExplWrap(olNoExplorer, olNoComboBar, sKey, false)->hWndExplorer();
                  }
                  return hWndExplorer;
                });
}

platform::HWND GetExplorerHandle(const std::string& sSource, outlook::ExplorerPtr& olExplorer,
                                 office::CommandBarPtr& olComboBar) {
  platform::HWND hWndExplorer = 0;
  return TopLevel(
      {"mSinkExpl.GetExplorerHandle(sSource,olExplorer,olComboBar)",
       [&] {
         return Values{sSource, ExplorerArg(olExplorer), ComboBarArg(olComboBar)};
       },
       "hWndExplorer", [&] { return Values{HexHandle(hWndExplorer)}; }, ERR_SAVE_ONLY},
      [&]() -> platform::HWND {
        if (G().glOutlookVersion < 14) {
          hWndExplorer = GetExplorerHandleFromComboBar(olExplorer, olComboBar);
        } else {
          office::CommandBarPtr olNoComboBar;
          std::string sNoKey;
          hWndExplorer = GetExplWrap(olExplorer, olNoComboBar, sNoKey, false)->hWndExplorer();
        }
        HuntERR31::Check(hWndExplorer != 0, ERR_SAVE_ONLY, "The handle to the Explorer Window could not be found.");
        return hWndExplorer;
      },
      platform::HWND{0});
}

std::string GetCurrentSearchString(outlook::ExplorerPtr& olExplorer) {
  return PassOn({"mSinkExpl.GetCurrentSearchString(olExplorer)", [&] { return Values{ExplorerArg(olExplorer)}; }},
                [&]() -> std::string {
                  office::CommandBarPtr olNoComboBar;
                  std::string sNoKey;
                  return GetExplWrap(olExplorer, olNoComboBar, sNoKey, false)->CurrentSearchString(0);
                });
}

bool SetCurrentSearchString(outlook::ExplorerPtr& olExplorer, const std::string& sSearchString) {
  return TopLevel(
      {"mSinkExpl.SetCurrentSearchString(olExplorer,sSearchString)",
       [&] {
         return Values{ExplorerArg(olExplorer), sSearchString};
       },
       {},
       {},
       ERR_SAVE_ONLY},
      [&] {
        office::CommandBarPtr olNoComboBar;
        std::string sNoKey;
        GetExplWrap(olExplorer, olNoComboBar, sNoKey, false)->CurrentSearchString(0, sSearchString);
        return true;
      },
      false);
}

// --- Notifications to all main windows ---------------------------------------------

void UpdateCEThemes(const std::string& sSource) {
  PassOn({"mSinkExpl.UpdateCEThemes(sSource)", [&] { return Values{sSource}; }}, [&] {
    Trace("mSinkExpl.UpdateCEThemes");
    ForEachLoadedEditor([&](frmCategories& form) { form.UpdateCETheme(sSource); });
  });
}

void ResetCEDisableCatActions() {
  PassOn({"mSinkExpl.ResetCEDisableCatActions"},
         [&] { ForEachLoadedEditor([](frmCategories& form) { form.ResetDisableCatActions(); }); });
}

void ReloadCEMasterCategories() {
  PassOn({"mSinkExpl.ReloadCEMasterCategories"},
         [&] { ForEachLoadedEditor([](frmCategories& form) { form.ReloadMasterCategories(); }); });
}

void ReloadCEConstraints() {
  PassOn({"mSinkExpl.ReloadCEConstraints"}, [&] {
    Trace("mSinkExpl.ReloadCEConstraints");
    ForEachLoadedEditor([](frmCategories& form) { form.ReloadConstraints(); });
  });
}

void RefreshColorIcons(const std::string& sSource, bool bReloadMenuBuilder, bool bRedrawExplorers, bool bReloadMenus,
                       bool bReloadCategoryEditors, bool& bIconChanges) {
  platform::HWND hWndOutlook = 0;
  PassOn({"mSinkExpl.RefreshColorIcons(sSource,bReloadMenuBuilder,bRedrawExplorers,bReloadMenus,"
          "bReloadCategoryEditors,bIconChanges)",
          [&] {
            return Values{sSource,      bReloadMenuBuilder,     bRedrawExplorers,
                          bReloadMenus, bReloadCategoryEditors, bIconChanges};
          },
          "hWndOutlook", [&] { return Values{HexHandle(hWndOutlook)}; }},
         [&] {
           Globals& g = G();
           Trace("mSinkExpl.RefreshColorIcons MenuBuilder:" + vb::BoolText(bReloadMenuBuilder) +
                 ", Explorers:" + vb::BoolText(bRedrawExplorers) + ", Menus:" + vb::BoolText(bReloadMenus) +
                 ", CEs:" + vb::BoolText(bReloadCategoryEditors));
           if (!bIconChanges)
             bIconChanges =
                 mRibbonBar::Load2007CategoriesCollection("mSinkExpl.RefreshColorIcons", sSource, nullptr, true);
           if (!bIconChanges) return;
           platform::Windows& win = Win();
           if (bRedrawExplorers) {
             constexpr std::uint32_t kRedrawAll =
                 platform::RDW_INVALIDATE | platform::RDW_ALLCHILDREN | platform::RDW_UPDATENOW;  // 0x181
             hWndOutlook = win.FindWindowEx(0, 0, "rctrl_renwnd32", nullptr);
             while (hWndOutlook != 0) {
               win.RedrawWindow(hWndOutlook, nullptr, kRedrawAll);
               hWndOutlook = win.FindWindowEx(0, hWndOutlook, "rctrl_renwnd32", nullptr);
             }
           }
           if (bReloadMenus) {
             mRibbonBar::InvalidateRibbons("RootMenu", 31);
             if (win.FindWindowEx(0, 0, "rctrl_notewnd32", nullptr) != 0) RefreshNoteIcons();
           }
           if (bReloadMenuBuilder && g.gbReportLoaded) {
             if (!frmReport::Instance().ReportEditing()) frmReport::Instance().RefreshIcons();
             if (!frmEditor::Instance().EditorEditing() && g.glView == 1) mEditor::SyncReportOrder();
             if (!frmClipboard::Instance().ClipboardEditing()) frmClipboard::Instance().RefreshIcons();
           }
           for (const ExplWrapPtr& oExplWrap : Snapshot())
             oExplWrap->RefreshExplorerIcons(bRedrawExplorers, bReloadCategoryEditors);
           if (bReloadMenus && g.glOutlookVersion == 12) {
             for (const ExplWrapPtr& oExplWrap : Snapshot()) oExplWrap->RefreshMenuIcons();
             if (g.gbDerazozadeMenu) mComboDoc::UpdateRecentMenus("Tags");
             if (g.gbFilterMenu) mComboDoc::UpdateRecentMenus("Filters");
             if (g.gbSearchMenu) mComboDoc::UpdateRecentMenus("Searches");
           }
         });
}

void RefreshNoteIcons() {
  PassOn({"mSinkExpl.RefreshNoteIcons"}, [&] {
    const outlook::ApplicationPtr olApp = G().golApp;
    HuntERR31::Check(olApp != nullptr, VBERR_OBJECT_NOT_SET, "Object variable or With block variable not set");
    const outlook::InspectorsPtr olInspectors = olApp->Inspectors();
    const std::int32_t lCount = olInspectors->Count();
    for (std::int32_t i = 1; i <= lCount; ++i) {
      const outlook::InspectorPtr olInspector = olInspectors->Item(i);
      const outlook::ItemPtr olItem = olInspector->CurrentItem();
      if (!olItem || olItem->Class() != outlook::olNote) continue;
      office::CommandBarPtr olComboBar;
      IgnoreErrors([&] { olComboBar = olInspector->CommandBars()->Item(G().gsAppTitle); });
      if (olComboBar) {
        mMenus::LoadMenusByNodes(olComboBar, 64, "mSinkExpl.RefreshNoteIcons", false, false);
        mComboDoc::UpdateRecentInspCatMenu(olComboBar, false);
      }
      // Writing the categories back redraws the note in its colour.
      const std::string sCategories = olItem->Categories();
      olItem->Categories(sCategories);
    }
  });
}

}  // namespace qy::mSinkExpl
