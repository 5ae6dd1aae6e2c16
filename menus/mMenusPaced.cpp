// mMenus: the paced build, which fills a bar's root popups one level of the
// menu document per tick of its own timer (500 ms after the previous level
// was finished), and its end with the deferred rebuilds of menus that a
// vanished window or bar cut short.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "addin/explorer/mSinkExplQueries.h"
#include "categories/mSpecialDocs.h"
#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Vb.h"
#include "core/frmLoadError.h"
#include "core/mActions.h"
#include "core/mToolsWindows.h"
#include "core/qyTimer.h"
#include "menus/MenuDoc.h"
#include "menus/mComboDoc.h"
#include "menus/mExplorerBar.h"
#include "menus/mMenus.h"
#include "menus/mMenusInternal.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Inspector.h"
#include "platform/outlook/Item.h"
#include "platform/win/Windows.h"

namespace qy::mMenus {

using namespace detail;

namespace {

using hooks::ButtonFamily;
using HuntERR31::Trace;

constexpr std::int32_t kLevelInterval = 500;
constexpr const char* kRootTags[] = {"Derazozade.RootMenu", "Filter.RootMenu", "Search.RootMenu"};

using RootPopups = std::vector<std::pair<std::string, office::CommandBarPopupPtr>>;

// The PopupType a root popup carries as its DescriptionText.
std::int32_t PopupTypeOf(const office::CommandBarPopupPtr& oRoot) {
  return vb::CLng(std::string_view(oRoot->DescriptionText()));
}

// The main window holding a toolbar; null for a bar of another window.
outlook::ExplorerPtr ExplorerOf(const office::CommandBarPtr& olComboBar) {
  const office::ObjectRef parent = olComboBar->Parent();
  if (parent.Kind() != office::ObjectKind::Explorer) return nullptr;
  return parent.As<outlook::Explorer>();
}

office::CommandBarControlPtr DirectControl(const office::CommandBarPopupPtr& oRoot, const std::string& sTag) {
  return oRoot->CommandBar()->FindControl({}, {}, sTag);
}

// Deletes every control below the root popups.
void EmptyPopups(const RootPopups& colPopups) {
  for (const auto& entry : colPopups) {
    const office::CommandBarControlsPtr oControls = entry.second->Controls();
    while (oControls->Count() > 0) oControls->Item(1)->Delete();
  }
}

// One paced build of the root popups of one bar.
class PopupMenu : public std::enable_shared_from_this<PopupMenu> {
public:
  ~PopupMenu() {
    IgnoreErrors([&] {
      mcolPopups.clear();
      moLevelNodes.clear();
      moDoc.reset();
      ReleaseTimer();
    });
  }
  void Key(const std::string& sKey) { msKey = sKey; }
  // The build was started by a forced load, and whether the user answered
  // the load-error window in it: a forced build without an answer that fails
  // is not started again.
  void Forced(bool bForced, bool bAnswered) {
    mbForced = bForced;
    mbAnswered = bAnswered;
  }
  void Popups(const RootPopups& colPopups);
  void CreateMenusByLevel();
  // Whether this build fills the root popup.
  bool Holds(const office::CommandBarPopupPtr& oRoot) const {
    for (const auto& entry : mcolPopups)
      if (entry.second == oRoot) return true;
    return false;
  }

private:
  void CreateNextMenuLevel();
  void LoadMenusTimer_Timer();
  void BuildLevel(const office::CommandBarPopupPtr& oRoot, std::int32_t lPopupType);
  void AfterFirstLevel(const office::CommandBarPopupPtr& oRoot, std::int32_t lPopupType);
  void AfterSecondLevel(const office::CommandBarPopupPtr& oRoot, std::int32_t lPopupType);
  void ReleaseTimer() {
    mTimerConnection = {};
    LoadMenusTimer.reset();
  }

  std::string msKey;
  RootPopups mcolPopups;
  bool mbExplorerMenus = false;
  // An item context menu is among the roots: a failure once it was closed
  // ends the build, whatever root was being read.
  bool mbContextMenu = false;
  bool mbInspectorMenus = false;
  std::int16_t mlRightMouseButton = 0;
  std::int32_t mlLevel = 0;
  bool mbForced = false;
  bool mbAnswered = false;
  // The document the build reads, held for as long as it runs: a failure
  // elsewhere may drop or replace the global one between two ticks, while
  // the level's elements still point into this one.
  XmlDocPtr moDoc;
  std::vector<pugi::xml_node> moLevelNodes;
  std::shared_ptr<qyTimer> LoadMenusTimer;
  platform::Connection mTimerConnection;
};

// mMenus's own state: the counter and the running builds, keyed by the
// counter's text at their start, oldest first; and the deferred reloads.
struct PacedState {
  // A build started again after a failed level: on a tick of its own, once
  // the failing tick has returned.
  struct Restart {
    office::CommandBarPtr olComboBar;
    std::shared_ptr<qyTimer> timer;
    platform::Connection tick;
  };
  std::int32_t mlPopupMenuIndex = 0;
  std::vector<std::shared_ptr<Restart>> restarts;
  std::vector<std::pair<std::string, std::shared_ptr<PopupMenu>>> mcolPopupMenus;
  bool gbReloadExplorerMenus = false;
  bool gbReloadInspectorMenus = false;
  // The failure being handled in a level is only recorded.
  bool bRecordOnly = false;
};

PacedState& State() {
  return P().State<PacedState>();
}

// The end of a level's failure: the central handler, unless it is only to
// be recorded (a cancel, or Office's Customize dialog is open).
void EndLevelFailure() {
  PacedState& s = State();
  const bool bRecordOnly = std::exchange(s.bRecordOnly, false);
  if (!bRecordOnly) mActions::HandleError();
}

std::vector<pugi::xml_node> SelectLevel(const XmlDocPtr& oDoc, const std::string& sXPath) {
  std::vector<pugi::xml_node> nodes;
  for (const pugi::xpath_node& n : oDoc->select_nodes(sXPath.c_str())) nodes.push_back(n.node());
  return nodes;
}

// The load-error window is up (its modal loop runs the timers): a new round
// would show it again or read the document it is loading.
bool LoadErrorShowing() {
  if (G().gbGlobalDocLoading && G().goGlobalDoc) return true;
  if (!frmLoadError::Exists()) return false;
  const std::shared_ptr<frmLoadError> window = frmLoadError::Instance();
  return window->IsLoaded() && window->Visible();
}

void RestartTimer_Timer(const std::shared_ptr<PacedState::Restart>& restart) {
  TopLevel({"PopupMenu.RestartTimer_Timer"}, [&] {
    restart->timer->Enabled(false);
    if (LoadErrorShowing()) {
      // Once the window is answered.
      restart->timer->Enabled(true);
      return;
    }
    PacedState& s = State();
    std::erase(s.restarts, restart);
    restart->tick = {};
    const office::CommandBarPtr olComboBar = restart->olComboBar;
    // The new build empties the root popups before it fills them; it
    // records what it does not handle itself.
    IgnoreErrors([&] { LoadMenusByLevels(olComboBar, "PopupMenu.CreateNextMenuLevel", true, G().gbBackupFile); });
  });
}

void ArmRestart(const std::shared_ptr<PacedState::Restart>& restart) {
  restart->timer = qyTimer::Create();
  std::weak_ptr<PacedState::Restart> weak = restart;
  restart->tick = restart->timer->Timer.Connect([weak] {
    if (auto r = weak.lock()) RestartTimer_Timer(r);
  });
  restart->timer->Interval(kLevelInterval);
  restart->timer->Enabled(true);
}

// Starts the bar's build again on a later tick; a restart already waiting
// for the bar stands for this one.
void RestartLater(const office::CommandBarPtr& olComboBar) {
  if (!olComboBar) return;
  PacedState& s = State();
  for (const auto& r : s.restarts)
    if (r->olComboBar == olComboBar) return;
  auto restart = std::make_shared<PacedState::Restart>();
  restart->olComboBar = olComboBar;
  s.restarts.push_back(restart);
  ArmRestart(restart);
}

void PopupMenu::Popups(const RootPopups& colPopups) {
  PassOn({"PopupMenu.Popups"}, [&] {
    mcolPopups = colPopups;
    for (const auto& entry : mcolPopups) {
      const std::int32_t lPopupType = PopupTypeOf(entry.second);
      if ((lPopupType & 31) != 0) mbExplorerMenus = true;
      if ((lPopupType & 32) != 0) mbContextMenu = true;
      if ((lPopupType & 64) != 0) mbInspectorMenus = true;
    }
  });
}

void PopupMenu::CreateMenusByLevel() {
  PassOn({"PopupMenu.CreateMenusByLevel"}, [&] {
    mlRightMouseButton = Win().GetAsyncKeyState(platform::VK_RBUTTON);
    if (!G().goGlobalDoc) HuntERR31::RaiseObjectNotSet();
    moDoc = G().goGlobalDoc;
    moLevelNodes = SelectLevel(moDoc, "/Node/*");
    mlLevel = 1;
    CreateNextMenuLevel();
  });
}

void PopupMenu::BuildLevel(const office::CommandBarPopupPtr& oRoot, std::int32_t lPopupType) {
  if (!moDoc) HuntERR31::RaiseObjectNotSet();
  const pugi::xml_node oRootElement = moDoc->document_element();
  const MenuKind* kind = lPopupType == 128 ? nullptr : KindOf(lPopupType);
  const office::CommandBarPtr oRootBar = oRoot->CommandBar();
  for (const pugi::xml_node& Item : moLevelNodes) {
    if ((lPopupType & 32) != 0) {
      // A right click after the button was once seen up: the menu being
      // filled was left.
      const std::int16_t lState = Win().GetAsyncKeyState(platform::VK_RBUTTON);
      if (lState != 0 && mlRightMouseButton == 0) Raise(ERR_CANCEL, "The context menu was exited");
      if (lState == 0) mlRightMouseButton = 0;
    }
    if (!Shown(Item, lPopupType)) continue;
    office::CommandBarPtr oParentBar;
    if (Item.parent() == oRootElement) {
      oParentBar = oRootBar;
    } else {
      const office::CommandBarControlPtr oParent =
          oRootBar->FindControl(office::msoControlPopup, {}, std::string(Item.parent().name()), false, true);
      if (!oParent) continue;
      oParentBar = AsPopup(oParent)->CommandBar();
    }
    const bool bPopup = HasChildNodes(Item);
    const office::CommandBarControlPtr oCtrl =
        AddControl(oParentBar, bPopup ? office::msoControlPopup : office::msoControlButton, std::nullopt);
    if (bPopup) {
      oCtrl->Tag(Item.name());
      oCtrl->Caption(Attr(Item, "Caption"));
    } else {
      if (kind) {
        oCtrl->Tag(kind->prefix + std::string(Item.name()));
        hooks::AddIn().SinkButton(kind->family, oCtrl);
      }
      oCtrl->Caption(ButtonCaption(Item, lPopupType));
    }
    oCtrl->TooltipText(Attr(Item, "MenuType"));
    if (!bPopup) {
      oCtrl->DescriptionText(Attr(Item, "DescriptionText"));
      AsButton(oCtrl)->Style(office::msoButtonIconAndCaption);
    }
    oCtrl->Priority(vb::CLng(std::string_view(Attr(Item, "Priority"))));
    oCtrl->BeginGroup(Attr(Item, "BeginGroup") == "1");
    SecondPositionRule(oCtrl);
    if (!bPopup) AssignButtonFace(AsButton(oCtrl), Item);
  }
}

void PopupMenu::AfterFirstLevel(const office::CommandBarPopupPtr& oRoot, std::int32_t lPopupType) {
  if (lPopupType != 1) return;
  const Globals& g = G();
  const office::CommandBarControlPtr oRemove = oRoot->Parent()->FindControl({}, {}, std::string("RemoveExplorerTags"));
  if (oRemove && oRemove->Visible()) {
    if (const auto oItems = DirectControl(oRoot, "Derazozade.DerazozadeItems")) oItems->Visible(g.gbAddToComboBar);
  }
  if (const auto oRecent = DirectControl(oRoot, "RecentCategorizations")) oRecent->BeginGroup(false);
}

// Whether the bar's Remove button of a kind is visible (its group holds
// combo boxes); a missing button fails.
bool RemoveButtonShown(const office::CommandBarPtr& olComboBar, const char* sTag) {
  const office::CommandBarControlPtr oRemove = olComboBar->FindControl({}, {}, std::string(sTag));
  if (!oRemove) HuntERR31::RaiseObjectNotSet();
  return oRemove->Visible();
}

office::CommandBarPopupPtr AsPopupOrNull(const office::CommandBarControlPtr& oControl) {
  return std::dynamic_pointer_cast<office::CommandBarPopup>(oControl);
}

void PopupMenu::AfterSecondLevel(const office::CommandBarPopupPtr& oRoot, std::int32_t lPopupType) {
  const office::CommandBarPtr olComboBar = oRoot->Parent();
  const office::CommandBarControlPtr oTools = DirectControl(oRoot, "Tools");
  // The Standard popup, two places after Tools, is named for the menu.
  const auto nameStandard = [&](const char* sCaption) {
    if (!oTools) return;
    const office::CommandBarControlsPtr oControls = oRoot->Controls();
    const std::int32_t lStandard = oTools->Index() + 2;
    if (lStandard <= oControls->Count()) oControls->Item(lStandard)->Caption(sCaption);
  };
  switch (lPopupType) {
    case 1:
      mSpecialDocs::EnableUndoRedoButtons();
      mExplorerBar::SetPopupButtonsVisible(oRoot);
      mComboDoc::UpdateRecentExplCatMenu(ExplorerOf(olComboBar), olComboBar, 1);
      mComboDoc::UpdateRecentMenus("Tags");
      break;
    case 2: {
      mExplorerBar::SetPopupButtonsEnabled(oRoot, RemoveButtonShown(olComboBar, "RemoveFilters"),
                                           AsPopupOrNull(oTools));
      const outlook::ExplorerPtr olExplorer = ExplorerOf(olComboBar);
      const std::string sItemType = olExplorer ? mainwin::ExplItemType(olExplorer) : std::string();
      if (oTools) {
        const auto oFolder =
            AsPopup(oTools)->CommandBar()->FindControl({}, {}, std::string("Filter.CreateSearchFolder"));
        if (oFolder) oFolder->Enabled(sItemType == "0");
      }
      nameStandard("Standard Filters");
      mComboDoc::UpdateRecentMenus("Filters");
      break;
    }
    case 4:
    case 8:
    case 16:
      mExplorerBar::SetPopupButtonsEnabled(oRoot, RemoveButtonShown(olComboBar, "RemoveSearches"),
                                           AsPopupOrNull(oTools));
      nameStandard("Standard Searches");
      mComboDoc::UpdateRecentMenus("Searches");
      break;
    case 32:
      mComboDoc::UpdateRecentExplCatMenu(ExplorerOf(olComboBar), olComboBar, 32);
      break;
    case 64:
      mComboDoc::UpdateRecentInspCatMenu(olComboBar, false);
      break;
    default:
      break;
  }
}

void PopupMenu::CreateNextMenuLevel() {
  const std::shared_ptr<PopupMenu> self = shared_from_this();
  Globals& g = G();
  std::int32_t lPopupType = 0;
  bool bRestart = false;
  office::CommandBarPtr olRestartBar;
  Handled({"PopupMenu.CreateNextMenuLevel",
           {},
           "msKey,mlLevel,lPopupType,mbExplorerMenus,mbInspectorMenus",
           [&] {
             return Values{msKey, mlLevel, lPopupType, mbExplorerMenus, mbInspectorMenus};
           }},
          [&] {
            Trace("PopupMenu.CreateNextMenuLevel Level:" + std::to_string(mlLevel));
            for (const auto& entry : mcolPopups) {
              const office::CommandBarPopupPtr& oRoot = entry.second;
              lPopupType = PopupTypeOf(oRoot);
              pugi::xml_node oMarked;
              if (mlLevel == 1) {
                for (const pugi::xml_node& n : moLevelNodes) {
                  if (vb::CLng(std::string_view(Attr(n, "Priority"))) == 1 && Shown(n, lPopupType)) {
                    oMarked = n;
                    Attr(oMarked, "BeginGroup");
                    oMarked.attribute("BeginGroup").set_value("1");
                    break;
                  }
                }
              }
              BuildLevel(oRoot, lPopupType);
              if (mlLevel == 1) {
                if (oMarked) oMarked.attribute("BeginGroup").set_value("0");
                AfterFirstLevel(oRoot, lPopupType);
              } else if (mlLevel == 2) {
                AfterSecondLevel(oRoot, lPopupType);
              }
            }
            ++mlLevel;
            moLevelNodes = SelectLevel(moDoc, "/Node//*[@Level=" + std::to_string(mlLevel) + "]");
            if (!moLevelNodes.empty()) {
              LoadMenusTimer = qyTimer::Create();
              std::weak_ptr<PopupMenu> weak = self;
              mTimerConnection = LoadMenusTimer->Timer.Connect([weak] {
                if (auto builder = weak.lock()) builder->LoadMenusTimer_Timer();
              });
              LoadMenusTimer->Interval(kLevelInterval);
              LoadMenusTimer->Enabled(true);
              return;
            }
            g.gbBackupFile = false;
            KillPopupMenu(msKey, this);
          },
          {.cleanUp =
               [&](Failure& failure) {
                 std::int32_t& number = failure.error.number;
                 if ((lPopupType & 32) != 0 || mbContextMenu) {
                   number = ERR_CANCEL;
                 } else if (IsObjectGone(number)) {
                   number = ERR_CANCEL;
                   if (mbExplorerMenus) State().gbReloadExplorerMenus = true;
                   if (mbInspectorMenus) State().gbReloadInspectorMenus = true;
                 }
                 if (number != ERR_CANCEL) number = ERR_MENU_LOAD;
                 if (number == ERR_CANCEL || mTools::CustomizeDialogHandle() != 0) {
                   State().bRecordOnly = true;
                 } else if (!mbForced || mbAnswered) {
                   // The build starts again in load-error mode, which shows
                   // the load-error window, until a build completes or the
                   // user quits. A forced build whose load had no answer from
                   // the user (the window could not be shown) is not started
                   // once more.
                   bRestart = true;
                   IgnoreErrors([&] { olRestartBar = mcolPopups.front().second->Parent(); });
                 }
               },
           .end = EndLevelFailure,
           .after =
               [&] {
                 KillPopupMenu(msKey, this);
                 if (!bRestart) return;
                 g.goGlobalDoc.reset();
                 // Not from inside this failure: the new round starts on a
                 // tick after it returned.
                 RestartLater(olRestartBar);
               }});
}

void PopupMenu::LoadMenusTimer_Timer() {
  const std::shared_ptr<PopupMenu> self = shared_from_this();
  TopLevel({"PopupMenu.LoadMenusTimer_Timer"}, [&] {
    if (LoadMenusTimer) LoadMenusTimer->Enabled(false);
    ReleaseTimer();
    CreateNextMenuLevel();
  });
}

// Ends the other builds that fill any of these root popups: a new build
// of a bar replaces an older one.
void EndOlderBuilds(const RootPopups& colPopups, const std::shared_ptr<PopupMenu>& objNew) {
  std::vector<std::pair<std::string, const void*>> older;
  for (const auto& [sKey, builder] : State().mcolPopupMenus) {
    if (builder == objNew) continue;
    for (const auto& entry : colPopups)
      if (builder->Holds(entry.second)) {
        older.emplace_back(sKey, builder.get());
        break;
      }
  }
  for (const auto& [sKey, builder] : older) KillPopupMenu(sKey, builder);
}

// The deferred rebuild of the explorer menus, in the first main window that
// still has the toolbar.
void ReloadExplorerMenusNow() {
  const Globals& g = G();
  office::CommandBarPtr olComboBar;
  outlook::ExplorerPtr olExplorer;
  if (!g.golApp) return;
  IgnoreErrors([&] {
    const outlook::ExplorersPtr olExplorers = g.golApp->Explorers();
    for (std::int32_t i = 1; i <= olExplorers->Count() && !olComboBar; ++i) {
      olExplorer = olExplorers->Item(i);
      IgnoreErrors([&] { olComboBar = olExplorer->CommandBars()->Item(g.gsAppTitle); });
    }
  });
  if (!olComboBar) return;
  if (g.gbDerazozadeMenu) {
    LoadMenusByNodes(olComboBar, 1, "mMenus.KillPopupMenu.1", false, false);
    mComboDoc::UpdateRecentExplCatMenu(olExplorer, olComboBar, 1);
    mComboDoc::UpdateRecentMenus("Tags");
  }
  if (g.gbFilterMenu) {
    LoadMenusByNodes(olComboBar, 2, "mMenus.KillPopupMenu.2", false, false);
    mComboDoc::UpdateRecentMenus("Filters");
  }
  if (g.gSearchEngineType != 0) {
    LoadMenusByNodes(olComboBar, g.gSearchEngineType, "mMenus.KillPopupMenu.3", false, false);
    mComboDoc::UpdateRecentMenus("Searches");
  }
}

// The deferred rebuild of the item-window menu, in the first item window
// that shows an item it has a toolbar for.
void ReloadInspectorMenusNow() {
  const Globals& g = G();
  office::CommandBarPtr olComboBar;
  if (!g.golApp) return;
  IgnoreErrors([&] {
    const outlook::InspectorsPtr olInspectors = g.golApp->Inspectors();
    for (std::int32_t i = 1; i <= olInspectors->Count() && !olComboBar; ++i) {
      const outlook::InspectorPtr olInspector = olInspectors->Item(i);
      IgnoreErrors([&] {
        const outlook::ItemPtr olItem = olInspector->CurrentItem();
        if (!olItem) return;
        const bool bTakes = g.glOutlookVersion == 11 ? !olInspector->IsWordMail() : olItem->Class() == outlook::olNote;
        if (bTakes) olComboBar = olInspector->CommandBars()->Item(g.gsAppTitle);
      });
    }
  });
  if (!olComboBar) return;
  LoadMenusByNodes(olComboBar, 64, "mMenus.KillPopupMenu.4", false, false);
  mComboDoc::UpdateRecentInspCatMenu(olComboBar, false);
}

}  // namespace

void LoadMenusByLevels(const office::CommandBarPtr& olComboBar, const std::string& sSource, bool bLoadError,
                       bool bBackupFile) {
  Globals& g = G();
  PacedState& s = State();
  std::shared_ptr<PopupMenu> objPopupMenu;
  RootPopups colPopups;
  bool bRetry = false;
  const std::int32_t lAnswers = mFiles::LoadErrorAnswers();
  Handled({"mMenus.LoadMenusByLevels(olComboBar,sSource,bLoadError,bBackupFile)",
           [&] {
             return Values{Variant::Object("CommandBar", olComboBar != nullptr), sSource, bLoadError, bBackupFile};
           },
           "mlPopupMenuIndex,gbLoadError,gbBackupFile",
           [&] {
             return Values{s.mlPopupMenuIndex, g.gbLoadError, g.gbBackupFile};
           }},
          [&] {
            Trace("mMenus.LoadMenusByLevels");
            if (!olComboBar) return;
            ++s.mlPopupMenuIndex;
            objPopupMenu = std::make_shared<PopupMenu>();
            s.mcolPopupMenus.emplace_back(std::to_string(s.mlPopupMenuIndex), objPopupMenu);
            const bool bFoundLoaded = g.goGlobalDoc != nullptr;
            mComboDoc::LoadGlobalDoc(bLoadError, bBackupFile);
            g.gbLoadError = false;
            // The user had his say on this build's document: he answered the
            // load-error window, or another load had read the file already
            // (the document goes at a failure, so the next build shows it).
            const bool bAnswered = bFoundLoaded || mFiles::LoadErrorAnswers() != lAnswers;
            for (const char* sTag : kRootTags) {
              const office::CommandBarControlPtr oFound =
                  olComboBar->FindControl(office::msoControlPopup, {}, std::string(sTag));
              if (!oFound) continue;
              const office::CommandBarPopupPtr oRoot = AsPopup(oFound);
              const std::string sRootTag = sTag;
              if (sRootTag == "Derazozade.RootMenu") {
                const std::int32_t lPopupType = PopupTypeOf(oRoot);
                if (lPopupType == 1) {
                  hooks::AddIn().ClearButtons(ButtonFamily::Derazozade);
                } else if (lPopupType == 64) {
                  s.gbReloadInspectorMenus = false;
                  hooks::AddIn().ClearButtons(ButtonFamily::Inspector);
                } else if (lPopupType == 32) {
                  hooks::AddIn().ClearButtons(ButtonFamily::Context);
                }
              } else if (sRootTag == "Filter.RootMenu") {
                s.gbReloadExplorerMenus = false;
                hooks::AddIn().ClearButtons(ButtonFamily::Filter);
              } else {
                oRoot->DescriptionText(std::to_string(g.gSearchEngineType));
                s.gbReloadExplorerMenus = false;
                hooks::AddIn().ClearButtons(ButtonFamily::Search);
              }
              colPopups.emplace_back(sRootTag, oRoot);
            }
            if (colPopups.empty()) Raise(ERR_CANCEL, "No commandbar popups were found");
            // A build that starts again on the same popups replaces the one
            // running there and what earlier builds put in them.
            EndOlderBuilds(colPopups, objPopupMenu);
            EmptyPopups(colPopups);
            objPopupMenu->Key(std::to_string(s.mlPopupMenuIndex));
            objPopupMenu->Forced(bLoadError, bAnswered);
            objPopupMenu->Popups(colPopups);
            objPopupMenu->CreateMenusByLevel();
          },
          {.cleanUp =
               [&](Failure& failure) {
                 std::int32_t& number = failure.error.number;
                 if (!olComboBar || IsObjectGone(number)) number = ERR_CANCEL;
                 if (number != ERR_CANCEL) number = ERR_MENU_LOAD;
                 if (number == ERR_CANCEL || mTools::CustomizeDialogHandle() != 0) {
                   KillPopupMenu(std::to_string(s.mlPopupMenuIndex), objPopupMenu.get());
                   failure.flags = EA_DEFAULT;
                 } else {
                   bRetry = true;
                 }
               },
           .after =
               [&] {
                 if (!bRetry) return;
                 IgnoreErrors([&] { EmptyPopups(colPopups); });
                 g.goGlobalDoc.reset();
                 KillPopupMenu(std::to_string(s.mlPopupMenuIndex), objPopupMenu.get());
                 // The new build, in load-error mode, starts on a tick of its
                 // own once this one has returned; a forced build that failed
                 // without the user's answer is not started once more.
                 if (!bLoadError || mFiles::LoadErrorAnswers() != lAnswers) RestartLater(olComboBar);
               }});
}

void KillPopupMenu(const std::string& sID, const void* objPopupMenu) {
  PacedState& s = State();
  Handled({"mMenus.KillPopupMenu(sID,objPopupMenu)",
           [&] {
             return Values{sID, Variant::Object("PopupMenu", objPopupMenu != nullptr)};
           },
           "gbReloadExplorerMenus,gbReloadInspectorMenus",
           [&] {
             return Values{s.gbReloadExplorerMenus, s.gbReloadInspectorMenus};
           }},
          [&] {
            const auto it = std::find_if(s.mcolPopupMenus.begin(), s.mcolPopupMenus.end(),
                                         [&](const auto& entry) { return entry.first == sID; });
            if (it == s.mcolPopupMenus.end() || it->second.get() != objPopupMenu)
              Raise(ERR_SAVE_ONLY, "Unexpected Error in KillPopupMenu");
            // The builder may be the one running now: it goes when it returns.
            std::shared_ptr<PopupMenu> released = std::move(it->second);
            s.mcolPopupMenus.erase(it);
            if (!s.mcolPopupMenus.empty()) return;
            if (s.gbReloadExplorerMenus) {
              s.gbReloadExplorerMenus = false;
              ReloadExplorerMenusNow();
            }
            if (s.gbReloadInspectorMenus) {
              s.gbReloadInspectorMenus = false;
              ReloadInspectorMenusNow();
            }
          },
          {.cleanUp = [](Failure& failure) { failure.error.number = ERR_SAVE_ONLY; }});
}

std::int32_t PopupMenuIndex() {
  return State().mlPopupMenuIndex;
}

std::vector<std::string> RunningPopupMenus() {
  std::vector<std::string> keys;
  for (const auto& entry : State().mcolPopupMenus) keys.push_back(entry.first);
  return keys;
}

const void* PopupMenuObject(const std::string& sID) {
  for (const auto& entry : State().mcolPopupMenus)
    if (entry.first == sID) return entry.second.get();
  return nullptr;
}

bool& ReloadExplorerMenus() {
  return State().gbReloadExplorerMenus;
}

bool& ReloadInspectorMenus() {
  return State().gbReloadInspectorMenus;
}

}  // namespace qy::mMenus
