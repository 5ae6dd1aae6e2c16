// The ribbon's click dispatch: every button, toggle button and dynamic-menu
// entry of the add-in hands its control here; a main window's click (or an
// item context menu's, which acts on the main window showing the selection)
// runs the action its tag names.
#include <cstdint>
#include <string>

#include "categories/frmCatActOpt.h"
#include "categories/frmCatActions.h"
#include "categories/mActionsCopy.h"
#include "categories/mActionsDerazozade.h"
#include "categories/mActionsFolders.h"
#include "categories/mSpecialDocs.h"
#include "core/HuntERR31.h"
#include "core/MSendInput.h"
#include "core/MainWindows.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "core/mSettings.h"
#include "core/mShared.h"
#include "menus/MenuDoc.h"
#include "menus/MenusHooks.h"
#include "menus/RibbonXml.h"
#include "menus/mComboDoc.h"
#include "menus/mExplorerBar.h"
#include "menus/mRibbonBar.h"
#include "menus/mRibbonBarInspDispatch.h"
#include "platform/Machine.h"
#include "platform/outlook/Explorer.h"
#include "platform/win/Windows.h"

namespace qy::mRibbonBar {
namespace {

using HuntERR31::Trace;
using xml::ControlArg;

// Triggers of the category actions.
constexpr std::int32_t kTriggerBySubject = 0;
constexpr std::int32_t kTriggerMenu = 2;
constexpr std::int32_t kTriggerPaste = 8;
constexpr std::int32_t kTriggerManual = 1024;

platform::Windows& Win() {
  return P().machine().windows();
}

// The wrapper of the main window.
MainWindowPtr ExplWrapOf(const outlook::ExplorerPtr& olExplorer) {
  outlook::ExplorerPtr olWindow = olExplorer;
  office::CommandBarPtr olNoComboBar;
  std::string sNoKey;
  return mainwin::AddIn().GetExplWrap(olWindow, olNoComboBar, sNoKey, false);
}

bool ModifierRule(const outlook::ExplorerPtr& olExplorer, const std::string& sCategories, std::int32_t lTrigger,
                  bool& bProgressBar) {
  return mActions::TagItemsByModifierKeys(olExplorer, sCategories, lTrigger, bProgressBar);
}

// The number that remains of the id without sWord.
std::int32_t EntryNumber(const std::string& sId, const std::string& sWord) {
  return static_cast<std::int32_t>(vb::Val(text::Replace(sId, sWord, "")));
}

// The keytips that re-open the Derazozade menu go out only while the main
// window that was clicked is still the foreground window: they never reach
// another window.
void ReopenMenu(const outlook::ExplorerPtr& olExplorer, const std::string& sSendKeys) {
  if (sSendKeys == "NoSendKeys") return;
  const platform::HWND hWndExplorer = ExplWrapOf(olExplorer)->hWndExplorer();
  if (hWndExplorer == 0 || Win().GetForegroundWindow() != hWndExplorer) return;
  MSendInput::MySendKeys(sSendKeys, 0);
}

}  // namespace

void RibbonControlReturn(const office::IRibbonControlPtr& Ctrl) {
  PassOn({"mRibbonBar.RibbonControlReturn(Ctrl)", [&] { return Values{ControlArg(Ctrl)}; }}, [&] {
    if (!Ctrl) HuntERR31::RaiseObjectNotSet();
    const office::ObjectRef oContext = Ctrl->Context();
    switch (oContext.Kind()) {
      case office::ObjectKind::Explorer:
        ExplRibbonControlReturn(oContext.As<outlook::Explorer>(), Ctrl);
        return;
      case office::ObjectKind::Selection:
        ExplRibbonControlReturn(oContext.As<outlook::Selection>()->Parent(), Ctrl);
        return;
      case office::ObjectKind::Inspector:
        InspRibbonControlReturn(Ctrl);
        return;
      default:
        break;
    }
    // Recorded only: nothing is done for a window of another kind.
    TopLevel({"mRibbonBar.RibbonControlReturn(Ctrl)", [&] { return Values{ControlArg(Ctrl)}; }}, [&] {
      const std::string sType = oContext.IsNothing() ? "Nothing" : oContext.TypeName();
      HuntERR31::Check(false, ERR_SAVE_ONLY, "Invalid Ctrl.Context of type " + sType);
    });
  });
}

void ParseExplCtrlID(const office::IRibbonControlPtr& Ctrl, std::string& sCtrlID, std::string& sAction,
                     std::string& sSendKeys) {
  PassOn({"mRibbonBar.ParseExplCtrlID(Ctrl,sCtrlID,sAction,sSendKeys)",
          [&] {
            return Values{ControlArg(Ctrl), sCtrlID, sAction, sSendKeys};
          }},
         [&] {
           std::string sId = Ctrl->Id();
           const std::size_t lKeys = sId.find('.');
           if (lKeys == std::string::npos) Raise(VBERR_INVALID_CALL, "Invalid procedure call or argument");
           const std::string sKeys = sId.substr(0, lKeys);
           sId = text::Replace(sId, sKeys + ".", "");
           const std::size_t lMenu = sId.find('.');
           if (lMenu == std::string::npos) Raise(VBERR_INVALID_CALL, "Invalid procedure call or argument");
           sAction = sId.substr(0, lMenu);
           sCtrlID = text::Replace(sId, sAction + ".", "");
           sSendKeys = sKeys == "NoSendKeys" ? sKeys : "%" + sKeys;
         });
}

void ExplRibbonControlReturn(const outlook::ExplorerPtr& olExplorer, const office::IRibbonControlPtr& Ctrl) {
  std::string sCtrlID, sCriteria, sAction, sSendKeys;
  bool bProgressBar = false;
  PassOn({"mRibbonBar.ExplRibbonControlReturn(olExplorer,Ctrl)",
          [&] {
            return Values{Variant::Object("Explorer", olExplorer != nullptr), ControlArg(Ctrl)};
          },
          "sCtrlID,sCriteria, sAction,sSendKeys,bProgressBar",
          [&] {
            return Values{sCtrlID, sCriteria, sAction, sSendKeys, bProgressBar};
          }},
         [&] {
           Trace("mRibbonBar.ExplRibbonControlReturn");
           Globals& g = G();
           const std::string sTag = Ctrl->Tag();
           if (sTag == "AddPathToComboBar") {
             ParseExplCtrlID(Ctrl, sCtrlID, sAction, sSendKeys);
             const pugi::xml_node oElement = mFiles::GetMenuElement(g.goGlobalDoc, sCtrlID);
             if (!oElement) Raise(VBERR_OBJECT_NOT_SET, "Object variable or With block variable not set");
             if (sAction != "Derazozade") {
               AddPathToQuery(olExplorer, oElement, sAction);
               return;
             }
             if (!CategoriesFromMenu(sCriteria, oElement, mShared::WindowObject(olExplorer))) return;
             const bool bNoCtrl = ModifierRule(olExplorer, sCriteria, kTriggerMenu, bProgressBar);
             if (bNoCtrl && !bProgressBar && g.gbAutoExpandMenu) ReopenMenu(olExplorer, sSendKeys);
             mComboDoc::SaveRecentCategorization(sCriteria, nullptr,
                                                 "mRibbonBar.ExplRibbonControlReturn.AddPathToComboBar");
           } else if (sTag == "AddDateToComboBar") {
             ParseExplCtrlID(Ctrl, sCtrlID, sAction, sSendKeys);
             const pugi::xml_node oElement = mFiles::GetMenuElement(g.goGlobalDoc, sCtrlID);
             if (!oElement) Raise(VBERR_OBJECT_NOT_SET, "Object variable or With block variable not set");
             AddDateToQuery(olExplorer, oElement, sAction);
           } else if (sTag == "Updates") {
             g.gbAutomaticUpdateCheck = false;
             hooks::menus::CheckForUpdates();
           } else if (sTag == "EditCategories") {
             ExplWrapOf(olExplorer)->LoadTaskPane(true, true);
           } else if (sTag == "CEPositionLeft") {
             ExplWrapOf(olExplorer)->PositionTaskPane(0);
           } else if (sTag == "CEPositionRight") {
             ExplWrapOf(olExplorer)->PositionTaskPane(2);
           } else if (sTag == "CEPositionTop") {
             ExplWrapOf(olExplorer)->PositionTaskPane(1);
           } else if (sTag == "CEPositionBottom") {
             ExplWrapOf(olExplorer)->PositionTaskPane(3);
           } else if (sTag == "CloseCE") {
             ExplWrapOf(olExplorer)->CloseTaskPane();
           } else if (sTag == "About") {
             hooks::menus::ShowAbout();
           } else if (sTag == "Help") {
             // The viewer is started by its full path with the page as its
             // one argument; a failure is recorded by the shell helper.
             mShared::ShellEx(Win().GetForegroundWindow(), "hh.exe",
                              (g.gsAppFolder / "Quillory.chm").string() + "::/html\\Introduction.htm", "", "open", 1,
                              false);
           } else if (sTag == "Layout") {
             hooks::menus::ShowLayouts(olExplorer);
           } else if (sTag == "Configure") {
             hooks::menus::ShowOptions();
           } else if (sTag == "EditCatActions") {
             mainwin::AddIn().ShowCatActions();
           } else if (sTag == "ApplyCatActions") {
             std::string sNone;
             mActions::TagItems(olExplorer, sNone, false, false, kTriggerManual, bProgressBar);
           } else if (sTag == "DisableCatActions") {
             g.gbDisableCatActions = !g.gbDisableCatActions;
             mSettings::SaveXMLSetting("Options", "DisableCatActions", g.gbDisableCatActions);
             mainwin::AddIn().ResetCEDisableCatActions();
             InvalidateRibbons("grpQYActions.DisableCatActions", 8);
             InvalidateRibbons("grpQYActions.DisableCatActions", 16);
             InvalidateRibbons("DisableCatActions.2", 1);
           } else if (sTag == "SettingsCatActions") {
             // The dialog works on the rules of the window, loaded unseen
             // when it is not open.
             if (!frmCatActions::Loaded()) {
               frmCatActions::SilentLoad(true);
               frmCatActions::Load();
             }
             frmCatActOpt::ShowDefaultOnly();
             if (frmCatActions::Loaded()) frmCatActions::Unload();
           } else if (sTag == "RibbonCopy" || sTag == "CopyExplorerCategories") {
             mActions::CopyExplorerCategories(olExplorer);
           } else if (sTag == "RibbonPaste" || sTag == "PasteExplorerCategories") {
             // Nothing copied: nothing to paste, whatever the keys say.
             sCriteria = g.gsPasteCategories;
             if (sCriteria.empty()) return;
             ModifierRule(olExplorer, sCriteria, kTriggerPaste, bProgressBar);
             mComboDoc::SaveRecentCategorization(sCriteria, nullptr, "mRibbonBar.ExplRibbonControlReturn.RibbonPaste");
           } else if (sTag == "RibbonUndo" || sTag == "RibbonRedo") {
             mSpecialDocs::UndoExplorer(olExplorer, sTag == "RibbonUndo");
           } else if (sTag == "UndoSelected" || sTag == "RedoSelected") {
             mSpecialDocs::UndoSelected(olExplorer, sTag == "UndoSelected");
           } else if (sTag == "ClearAllTags") {
             std::string sNone;
             mActions::TagItems(olExplorer, sNone, true, true, kTriggerMenu, bProgressBar);
           } else if (sTag == "DerazozadeBySubject") {
             ModifierRule(olExplorer, "", kTriggerBySubject, bProgressBar);
           } else if (sTag == "ClearTagsByFolder") {
             mActions::TagFolders(olExplorer, "", true, true);
           } else if (sTag == "RecentCategorizations") {
             std::int32_t lIndex = EntryNumber(Ctrl->Id(), "RecentRibbonCategorizations");
             sCriteria = mComboDoc::GetRecentCategories("Recent.RibbonCategorization", lIndex, nullptr);
             ModifierRule(olExplorer, sCriteria, kTriggerMenu, bProgressBar);
           } else if (sTag == "RecentSearches") {
             sCriteria = mComboDoc::GetRecentSearchString("Recent.RibbonSearch",
                                                          EntryNumber(Ctrl->Id(), "RecentRibbonSearches"));
             std::string sQuery = " AND " + sCriteria;
             switch (g.gSearchEngineType) {
               case 4:
                 mExplorerBar::AddInstantSearchString(olExplorer, sQuery, ItemDropDownIndex(), false);
                 break;
               case 8:
                 ExplWrapOf(olExplorer)->AddLookeen2010SearchString(sQuery, ItemDropDownIndex(), true, false);
                 break;
               case 16:
                 mExplorerBar::AddTaglocitySearchString(olExplorer, sQuery, ItemDropDownIndex(), false);
                 break;
               default:
                 break;
             }
           } else if (sTag == "EditMenu") {
             ParseExplCtrlID(Ctrl, sCtrlID, sAction, sSendKeys);
             g.gsActionNode = sCtrlID;
             // The ribbon re-opens no menu after the Menu Builder closes.
             g.gsExpandedNodeName.clear();
             hooks::menus::ForgetMenuBuilderRootPopup();
             hooks::menus::ShowMenuBuilder(olExplorer);
           }
         });
}

}  // namespace qy::mRibbonBar
