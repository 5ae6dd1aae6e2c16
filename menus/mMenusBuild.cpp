// mMenus: the menu kinds, and building a root popup at once with the reuse
// of the controls that still stand for the same entries.
#include <optional>
#include <string>

#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "core/mSettings.h"
#include "core/mShared.h"
#include "core/mTools.h"
#include "core/mToolsWindows.h"
#include "menus/MenuDoc.h"
#include "menus/mComboDoc.h"
#include "menus/mMenus.h"
#include "menus/mMenusInternal.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Inspector.h"
#include "platform/win/Windows.h"

namespace qy::mMenus {
namespace detail {

namespace {

using hooks::ButtonFamily;

constexpr MenuKind kKinds[] = {
    {1, "Derazozade.RootMenu", "RemoveExplorerTags", "ComboBar Explorer", "DerazozadeCaption", "Categori&ze",
     " Derazozade Menu", "Derazozade.", ButtonFamily::Derazozade},
    {2, "Filter.RootMenu", "RemoveFilters", "ComboBar Explorer", "FilterCaption", "F&ilter", " Filter Menu", "Filter.",
     ButtonFamily::Filter},
    {4, "Search.RootMenu", "RemoveSearches", "ComboBar Explorer", "SearchCaption", "&Search", " Search Menu", "Search.",
     ButtonFamily::Search},
    {32, "Derazozade.RootMenu", "", "", "", "", "", "Context.", ButtonFamily::Context},
    {64, "Derazozade.RootMenu", "RemoveInspectorTags", "ComboBar Inspector", "DerazozadeCaption", "Categori&ze",
     " Derazozade Menu", "Inspector.", ButtonFamily::Inspector},
    {128, "Derazozade.RootMenu", "RemoveWordTags", "ComboBar Inspector", "DerazozadeCaption", "Categori&ze",
     " Derazozade Menu", "WordMail.", ButtonFamily::WordMail},
};

}  // namespace

const MenuKind* KindOf(std::int32_t PopupType) {
  const std::int32_t lKind = PopupType == 8 || PopupType == 16 ? 4 : PopupType;
  for (const MenuKind& kind : kKinds)
    if (kind.popupType == lKind) return &kind;
  return nullptr;
}

std::string Attr(const pugi::xml_node& e, const char* name) {
  const pugi::xml_attribute a = e.attribute(name);
  if (!a) Raise(94, "Invalid use of Null");
  return a.value();
}

bool Shown(const pugi::xml_node& e, std::int32_t PopupType) {
  const pugi::xml_attribute a = e.attribute("PopupType");
  return a && (vb::CLng(std::string_view(a.value())) & PopupType) != 0;
}

bool HasChildNodes(const pugi::xml_node& e) {
  return static_cast<bool>(e.first_child());
}

std::string ButtonCaption(const pugi::xml_node& e, std::int32_t PopupType) {
  std::string sCaption = Attr(e, "Caption");
  if ((PopupType & 30) != 0 && Attr(e, "Criteria") == "#Group.Menu.Item#") {
    const std::size_t at = sCaption.find("All");
    if (at != std::string::npos) sCaption.replace(at, 3, "Any");
  }
  return sCaption;
}

void SecondPositionRule(const office::CommandBarControlPtr& ctrl) {
  if (ctrl->Index() != 2 || ctrl->BeginGroup()) return;
  if (ctrl->Parent()->Controls()->Item(1)->Priority() == 2) ctrl->BeginGroup(true);
}

office::CommandBarControlPtr AddControl(const office::CommandBarPtr& bar, std::int32_t type,
                                        std::optional<std::int32_t> before) {
  if (!bar) HuntERR31::RaiseObjectNotSet();
  return bar->Controls()->Add(type, std::nullopt, std::nullopt, before, true);
}

office::CommandBarPopupPtr AsPopup(const office::CommandBarControlPtr& ctrl) {
  if (!ctrl) HuntERR31::RaiseObjectNotSet();
  auto popup = std::dynamic_pointer_cast<office::CommandBarPopup>(ctrl);
  if (!popup) Raise(VBERR_TYPE_MISMATCH, "Type mismatch");
  return popup;
}

office::CommandBarButtonPtr AsButton(const office::CommandBarControlPtr& ctrl) {
  if (!ctrl) HuntERR31::RaiseObjectNotSet();
  auto button = std::dynamic_pointer_cast<office::CommandBarButton>(ctrl);
  if (!button) Raise(VBERR_TYPE_MISMATCH, "Type mismatch");
  return button;
}

bool IsObjectGone(std::int32_t number) {
  return number == VBERR_OBJECT_NOT_SET || number == 424;
}

}  // namespace detail

using namespace detail;

namespace {

const MenuKind& KindFor(std::int32_t PopupType) {
  const MenuKind* kind = KindOf(PopupType);
  if (!kind || PopupType == 32) Raise(VBERR_INVALID_CALL, "Invalid procedure call or argument");
  return *kind;
}

std::int32_t Priority(const pugi::xml_node& e) {
  return vb::CLng(std::string_view(Attr(e, "Priority")));
}

// The progress of one element: the Menu Builder's status bar, or the
// progress window of the Dialog program with its Cancel button.
void StepProgress(std::int32_t PopupType) {
  Globals& g = G();
  const auto percent = [&] {
    return g.glTotalProgressSteps > 0 ? static_cast<double>(g.glProgressStep) / g.glTotalProgressSteps * 100 : 0.0;
  };
  if (hooks::MenuBuilder().StatusProgress()) {
    g.glProgressStep = std::min(g.glProgressStep + (PopupType == 128 ? 4 : 1), g.glTotalProgressSteps);
    hooks::MenuBuilder().Progress(percent());
    Win().DoEvents();
  } else if (g.gbProgressBar) {
    if (vb::CBool(mShared::GetRegSetting("Progress Bar", "Cancel", false))) {
      if (PopupType == 128) Raise(ERR_CANCEL, "Canceled by User");
      if (mTools::DialogBox("Do you want to cancel loading the menu?", 52, "Cancel the Operation?") == 6)
        Raise(ERR_CANCEL, "Canceled by User");
      mShared::SaveRegSetting("Progress Bar", "Cancel", false);
      // A rebuild the options dialog started keeps the dialog disabled.
      hooks::SettingsUi().DisableOptions();
    }
    g.glProgressStep = std::min(g.glProgressStep + 1, g.glTotalProgressSteps);
    mShared::SaveRegSetting("Progress Bar", "Value", percent());
    Win().DoEvents();
  }
}

// The caption of a root popup: its setting, or the kind's default.
std::string RootCaption(const MenuKind& kind) {
  std::string sCaption = mSettings::GetXMLSettingText(kind.section, kind.captionKey, "");
  return sCaption.empty() ? kind.caption : sCaption;
}

// The number that remains of a name when its level is taken out.
std::int32_t NumberAfter(const std::string& sName, const std::string& sLevel) {
  return vb::CLng(std::string_view(sLevel.empty() ? sName : text::Replace(sName, sLevel, "")));
}

std::string LevelOf(const std::string& sName) {
  const std::size_t at = sName.rfind('.');
  return at == std::string::npos ? std::string() : sName.substr(0, at + 1);
}

// Whether a later sibling of the element is shown in the menu.
bool LaterSiblingShown(const pugi::xml_node& Item, std::int32_t PopupType) {
  for (pugi::xml_node n = Item.next_sibling(); n; n = n.next_sibling())
    if (n.type() == pugi::node_element && Shown(n, PopupType)) return true;
  return false;
}

}  // namespace

void LoadMenusByNodes(const office::CommandBarPtr& olComboBar, std::int32_t PopupType, const std::string& sSource,
                      bool bLoadError, bool bBackupFile) {
  Globals& g = G();
  // A build that fails to load or build is cleaned up and followed by a build
  // in load-error mode, which shows the load-error window, until a build
  // completes or the user quits. Each pass starts once the one before has
  // returned: nothing recurses. A forced pass that fails without the user
  // having answered the window (it could not be shown) ends the cycle.
  for (bool bRetry = true; bRetry; bLoadError = true, bBackupFile = g.gbBackupFile) {
    bRetry = false;
    const std::int32_t lAnswers = mFiles::LoadErrorAnswers();
    std::string sPopupTag, sCaption;
    std::int32_t lIndex = 0;
    bool bDeletePopup = false, bLoadFailure = false;
    office::CommandBarPopupPtr oRoot;
    Handled(
        {"mMenus.LoadMenusByNodes(olComboBar,PopupType,sSource,bLoadError,bBackupFile)",
         [&] {
           return Values{Variant::Object("CommandBar", olComboBar != nullptr), PopupType, sSource, bLoadError,
                         bBackupFile};
         },
         "sPopupTag,sCaption,lIndex,gbLoadError,gbBackupFile,bDeletePopup",
         [&] { return Values{sPopupTag, sCaption, lIndex, g.gbLoadError, g.gbBackupFile, bDeletePopup}; }},
        [&] {
          mComboDoc::LoadGlobalDoc(bLoadError, bBackupFile);
          g.gbLoadError = false;
          if (!g.goGlobalDoc) HuntERR31::RaiseObjectNotSet();
          const MenuKind& kind = KindFor(PopupType);
          sPopupTag = kind.rootTag;
          if (!olComboBar) HuntERR31::RaiseObjectNotSet();
          const office::CommandBarControlPtr oFound = olComboBar->FindControl(office::msoControlPopup, {}, sPopupTag);
          if (oFound) {
            oRoot = AsPopup(oFound);
          } else {
            const office::CommandBarControlPtr oRemove = olComboBar->FindControl({}, {}, std::string(kind.removeTag));
            if (!oRemove) HuntERR31::RaiseObjectNotSet();
            lIndex = oRemove->Index();
            sCaption = RootCaption(kind);
            oRoot = AsPopup(AddControl(olComboBar, office::msoControlPopup, lIndex));
            oRoot->Caption(sCaption);
            oRoot->TooltipText(g.gsAppTitle + kind.tooltip);
            oRoot->Tag(sPopupTag);
            oRoot->DescriptionText(std::to_string(PopupType));
            oRoot->Priority(1);
            oRoot->Visible(true);
            oRoot->BeginGroup(true);
          }
          hooks::AddIn().ClearButtons(kind.family);
          if (PopupType == 128) {
            g.gbProgressBar = !hooks::MenuBuilder().StatusProgress();
            if (g.gbProgressBar) {
              g.glProgressStep = 0;
              g.glTotalProgressSteps = g.glInspectorButtonCount;
              const std::string sProgress = "Installing " + g.gsAppTitle + " into the MS Word Email Editor...";
              const outlook::InspectorPtr olInspector = g.golApp ? g.golApp->ActiveInspector() : nullptr;
              mTools::SaveProgressBarSettings(sProgress, olInspector, true);
              mTools::DialogBox("Progress Bar", 64, "", olInspector);
            }
          }
          // The first user entry of this menu starts a group while it is built.
          pugi::xml_node oMarked;
          for (const pugi::xpath_node& n : g.goGlobalDoc->select_nodes("/Node/*")) {
            if (Priority(n.node()) == 1 && Shown(n.node(), PopupType)) {
              oMarked = n.node();
              Attr(oMarked, "BeginGroup");
              oMarked.attribute("BeginGroup").set_value("1");
              break;
            }
          }
          CreateMenusByNodes(g.goGlobalDoc->document_element(), oRoot, PopupType);
          g.gbBackupFile = false;
          if (PopupType == 128 && g.gbProgressBar) {
            mShared::SaveRegSetting("Progress Bar", "Value", -1);
            g.gbProgressBar = false;
          }
          if (oMarked) oMarked.attribute("BeginGroup").set_value("0");
          if ((PopupType & 30) != 0) {
            // The Standard popup, two places after Tools, is named for the menu.
            const office::CommandBarPtr oRootBar = oRoot->CommandBar();
            const office::CommandBarControlPtr oTools = oRootBar->FindControl({}, {}, std::string("Tools"));
            if (oTools) {
              const std::int32_t lStandard = oTools->Index() + 2;
              if (lStandard <= oRootBar->Controls()->Count())
                oRootBar->Controls()->Item(lStandard)->Caption(PopupType == 2 ? "Standard Filters"
                                                                              : "Standard Searches");
            }
          }
        },
        {.cleanUp =
             [&](Failure& failure) {
               if (failure.error.number != ERR_CANCEL) failure.error.number = ERR_MENU_LOAD;
               bDeletePopup = mTools::CustomizeDialogHandle() != 0;
               if (failure.error.number == ERR_CANCEL || bDeletePopup) {
                 if (PopupType == 128 || bDeletePopup) IgnoreErrors([&] { olComboBar->Delete(); });
                 failure.flags = EA_DEFAULT;
               } else {
                 bLoadFailure = true;
                 bRetry = !bLoadError || mFiles::LoadErrorAnswers() != lAnswers;
               }
             },
         .after =
             [&] {
               if (!bLoadFailure) return;
               IgnoreErrors([&] {
                 g.glProgressStep = 0;
                 if (g.gbProgressBar) {
                   mShared::SaveRegSetting("Progress Bar", "Value", -1);
                   g.gbProgressBar = false;
                 } else if (hooks::MenuBuilder().StatusProgress()) {
                   hooks::MenuBuilder().Progress(0);
                 }
               });
               IgnoreErrors([&] {
                 if (oRoot) oRoot->Delete();
               });
               g.goGlobalDoc.reset();
             }});
  }
}

void CreateMenusByNodes(const pugi::xml_node& FromEPopup, const office::CommandBarPopupPtr& ToCPopup,
                        std::int32_t PopupType) {
  const Globals& g = G();
  std::int32_t lCtrlIndex = 1;
  std::string sNodeName;
  PassOn({"mMenus.CreateMenusByNodes(FromEPopup,ToCPopup,PopupType)",
          [&] {
            return Values{Variant::Object("IXMLDOMElement", static_cast<bool>(FromEPopup)),
                          Variant::Object("CommandBarPopup", ToCPopup != nullptr), PopupType};
          },
          "lCtrlIndex,sNodeName,gbLoadError,gbBackupFile",
          [&] {
            return Values{lCtrlIndex, sNodeName, g.gbLoadError, g.gbBackupFile};
          }},
         [&] {
           const MenuKind& kind = KindFor(PopupType);
           if (!ToCPopup) HuntERR31::RaiseObjectNotSet();
           const office::CommandBarPtr oBar = ToCPopup->CommandBar();
           for (pugi::xml_node Item = FromEPopup.first_child(); Item; Item = Item.next_sibling()) {
             if (Item.type() != pugi::node_element) Raise(VBERR_TYPE_MISMATCH, "Type mismatch");
             sNodeName = Item.name();
             StepProgress(PopupType);
             if (!Shown(Item, PopupType)) continue;
             office::CommandBarControlPtr oCBarCtrl;
             if (PopupType != 128 && oBar->Controls()->Count() >= lCtrlIndex)
               SpeedMenu(ToCPopup, Item, lCtrlIndex, oCBarCtrl, PopupType);
             const bool bNew = !oCBarCtrl;
             if (HasChildNodes(Item)) {
               if (bNew) oCBarCtrl = AddControl(oBar, office::msoControlPopup, lCtrlIndex++);
               const office::CommandBarPopupPtr oPopup = AsPopup(oCBarCtrl);
               if (bNew || oPopup->Priority() != 4) {
                 oPopup->Tag(sNodeName);
                 oPopup->Caption(Attr(Item, "Caption"));
                 oPopup->TooltipText(Attr(Item, "MenuType"));
                 oPopup->Priority(Priority(Item));
                 oPopup->BeginGroup(Attr(Item, "BeginGroup") == "1");
                 SecondPositionRule(oPopup);
               }
               CreateMenusByNodes(Item, oPopup, PopupType);
               continue;
             }
             if (bNew) oCBarCtrl = AddControl(oBar, office::msoControlButton, lCtrlIndex++);
             const office::CommandBarButtonPtr oButton = AsButton(oCBarCtrl);
             const bool bBuiltIn = !bNew && oButton->Priority() == 4;
             if (!bBuiltIn || (PopupType & 31) == 0) oButton->Tag(kind.prefix + sNodeName);
             hooks::AddIn().SinkButton(kind.family, oButton);
             if (bBuiltIn) continue;
             oButton->Caption(ButtonCaption(Item, PopupType));
             oButton->BeginGroup(Attr(Item, "BeginGroup") == "1");
             SecondPositionRule(oButton);
             if (bNew) {
               oButton->TooltipText(Attr(Item, "MenuType"));
               oButton->DescriptionText(Attr(Item, "DescriptionText"));
               oButton->Priority(Priority(Item));
               oButton->Style(office::msoButtonIconAndCaption);
             }
             if (PopupType == 128) {
               PasteWordButtonFace(oButton, Item);
             } else {
               AssignButtonFace(oButton, Item);
             }
           }
         });
}

void SpeedMenu(const office::CommandBarPopupPtr& ToCPopup, const pugi::xml_node& Item, std::int32_t& lCtrlIndex,
               office::CommandBarControlPtr& oCBarCtrl, std::int32_t PopupType) {
  const std::int32_t lResetIndex = lCtrlIndex;
  bool bSiblingMatch = false;
  std::string sOldNodeName, sCtrlTag, sCtrlLevel, sItemLevel;
  std::int32_t lCtrlNumber = 0, lItemNumber = 0;
  office::CommandBarControlPtr oHeld;
  Handled({"mMenus.SpeedMenu(ToCPopup,Item,lCtrlIndex,oCBarCtrl,PopupType)",
           [&] {
             return Values{Variant::Object("CommandBarPopup", ToCPopup != nullptr),
                           Variant::Object("IXMLDOMElement", static_cast<bool>(Item)), lCtrlIndex,
                           Variant::Object("CommandBarControl", oCBarCtrl != nullptr), PopupType};
           },
           "bSiblingMatch,sOldNodeName,sCtrlTag,sCtrlLevel,sItemLevel,lCtrlNumber,lItemNumber,lResetIndex",
           [&] {
             return Values{bSiblingMatch, sOldNodeName, sCtrlTag,    sCtrlLevel,
                           sItemLevel,    lCtrlNumber,  lItemNumber, lResetIndex};
           }},
          [&] {
            oCBarCtrl = nullptr;
            const office::CommandBarControlsPtr oControls = ToCPopup->CommandBar()->Controls();
            oHeld = oControls->Item(lCtrlIndex);
            sOldNodeName = Item.attribute("OldNodeName").value();
            const std::int32_t lPriority = Priority(Item);
            bool bReuse = false;
            if (lPriority > 1) {
              if (lPriority == 4) {
                bReuse = true;
              } else if (lPriority == 5) {
                bReuse = oHeld->Priority() == 5;
              } else if (lPriority == 2 || lPriority == 3) {
                bReuse = oHeld->Priority() == lPriority && oHeld->TooltipText() == Attr(Item, "MenuType");
              }
            } else if (sOldNodeName != "NewNode") {
              const std::string sPrefix = PopupType == 32 ? "" : KindFor(PopupType).prefix;
              const auto tagOf = [&](const office::CommandBarControlPtr& c) {
                return sPrefix.empty() ? c->Tag() : text::Replace(c->Tag(), sPrefix, "");
              };
              sCtrlTag = tagOf(oHeld);
              sCtrlLevel = LevelOf(sCtrlTag);
              sItemLevel = LevelOf(sOldNodeName);
              if (sCtrlLevel == sItemLevel) {
                lCtrlNumber = NumberAfter(sCtrlTag, sCtrlLevel);
                lItemNumber = NumberAfter(sOldNodeName, sItemLevel);
                // Controls of entries that are gone since the last build.
                while (lCtrlIndex < oControls->Count() && lCtrlNumber < lItemNumber) {
                  oHeld->Delete();
                  oHeld = oControls->Item(lCtrlIndex);
                  sCtrlTag = tagOf(oHeld);
                  lCtrlNumber = NumberAfter(sCtrlTag, sCtrlLevel);
                }
                if (sCtrlTag == sOldNodeName) {
                  const bool bPopupCtrl = oHeld->Type() == office::msoControlPopup;
                  if (HasChildNodes(Item) != bPopupCtrl || oHeld->TooltipText() != Attr(Item, "MenuType")) {
                    oHeld->Delete();
                    oHeld = nullptr;
                  } else {
                    bReuse = true;
                  }
                }
              }
            }
            if (bReuse) {
              oCBarCtrl = oHeld;
              ++lCtrlIndex;
            }
            // The last shown entry of its level: nothing of an earlier build
            // stays after it.
            bSiblingMatch = LaterSiblingShown(Item, PopupType);
            if (!bSiblingMatch)
              while (oControls->Count() >= lCtrlIndex) oControls->Item(lCtrlIndex)->Delete();
          },
          {.cleanUp = [&](Failure& failure) {
            failure.error.number = ERR_SAVE_ONLY;
            IgnoreErrors([&] {
              lCtrlIndex = lResetIndex;
              if (oHeld) oHeld->Delete();
            });
            oCBarCtrl = nullptr;
          }});
}

void ExpandParents(const office::CommandBarPopupPtr& oCPopup) {
  PassOn(
      {"mMenus.ExpandParents(oCPopup)", [&] { return Values{Variant::Object("CommandBarPopup", oCPopup != nullptr)}; }},
      [&] {
        if (!oCPopup) HuntERR31::RaiseObjectNotSet();
        const std::string sTag = oCPopup->Tag();
        if (sTag == "Derazozade.RootMenu" || sTag == "Filter.RootMenu" || sTag == "Search.RootMenu") return;
        const office::CommandBarPtr oBar = oCPopup->Parent();
        if (!oBar) HuntERR31::RaiseObjectNotSet();
        const office::ObjectRef oOwner = oBar->Parent();
        if (oOwner.IsNothing()) HuntERR31::RaiseObjectNotSet();
        if (oOwner.TypeName() != "CommandBarPopup") Raise(VBERR_TYPE_MISMATCH, "Type mismatch");
        ExpandParents(oOwner.As<office::CommandBarPopup>());
        oCPopup->Execute();
      });
}

}  // namespace qy::mMenus
