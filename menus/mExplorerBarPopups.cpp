// The built-in entries of the toolbar's root popups (Outlook 2003 and 2007):
// the commands that work on the combo boxes, the pressed states of the
// option entries, and the Remove buttons that tell whether a group holds
// boxes.
#include <memory>
#include <string>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "core/mGraphics.h"
#include "menus/ExplCombo.h"
#include "menus/mActionsCombos.h"
#include "menus/mExplorerBar.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"

namespace qy::mExplorerBar {
namespace {

constexpr std::int32_t kFaceAddFilterOff = 601;
constexpr std::int32_t kFaceAddSearchOff = 5592;

Variant BarArg(const office::CommandBarPtr& bar) {
  return Variant::Object("CommandBar", bar != nullptr);
}
Variant PopupArg(const office::CommandBarPopupPtr& popup) {
  return Variant::Object("CommandBarPopup", popup != nullptr);
}

office::CommandBarButtonPtr FindButton(const office::CommandBarPtr& bar, const std::string& sTag) {
  return std::dynamic_pointer_cast<office::CommandBarButton>(bar->FindControl({}, {}, sTag));
}

office::CommandBarPopupPtr FindPopup(const office::CommandBarPtr& bar, const std::string& sTag) {
  return std::dynamic_pointer_cast<office::CommandBarPopup>(bar->FindControl(office::msoControlPopup, {}, sTag));
}

std::int32_t ButtonState(bool bDown) {
  return bDown ? office::msoButtonDown : office::msoButtonUp;
}

// The visibility of a Remove button of the bar; a missing button fails.
bool RemoveButtonVisible(const office::CommandBarPtr& olComboBar, const std::string& sTag) {
  const office::CommandBarControlPtr oRemove = olComboBar->FindControl({}, {}, sTag);
  if (!oRemove) HuntERR31::RaiseObjectNotSet();
  return oRemove->Visible();
}

// The face of the commands that put boxes into a filter: the "AddFilter"
// picture while there are boxes to put, else the built-in face 601.
void FilterFace(const office::CommandBarButtonPtr& oButton, bool bVisible) {
  if (bVisible) {
    oButton->Picture(mGraphics::LoadResBitmap("AddFilter"));
    oButton->Mask(mGraphics::LoadResBitmap("AddFilterMask"));
  } else {
    oButton->FaceId(kFaceAddFilterOff);
  }
}

// The face of the commands that put boxes into a search: "AddSearch" while
// there are boxes, else the built-in face 5592 (Outlook 2007) or the blank
// picture (Outlook 2003).
void SearchFace(const office::CommandBarButtonPtr& oButton, bool bVisible) {
  if (bVisible) {
    oButton->Picture(mGraphics::LoadResBitmap("AddSearch"));
    oButton->Mask(mGraphics::LoadResBitmap("AddSearchMask"));
  } else if (G().glOutlookVersion > 11) {
    oButton->FaceId(kFaceAddSearchOff);
  } else {
    oButton->Picture(mGraphics::LoadResBitmap("Blank"));
    oButton->Mask(mGraphics::LoadResBitmap("BlankMask"));
  }
}

constexpr const char* kFolderCommands[] = {"Derazozade.RemoveCategories", "Derazozade.ReplaceFolders",
                                           "Derazozade.AppendFolders", "Derazozade.RemoveFolders"};

}  // namespace

void SetAllPopupButtonStates(std::int32_t PopupType) {
  std::string sTag;
  PassOn({"mExplorerBar.SetAllPopupButtonStates(PopupType)", [&] { return Values{PopupType}; }, "sTag",
          [&] { return Values{sTag}; }},
         [&] {
           const Globals& g = G();
           if (g.glOutlookVersion > 12) return;
           if (PopupType == 1 && g.gbDerazozadeMenu) sTag = "Derazozade.RootMenu";
           if (PopupType == 2 && g.gbFilterMenu) sTag = "Filter.RootMenu";
           if (PopupType == 28 && g.gbSearchMenu) sTag = "Search.RootMenu";
           if (sTag.empty() || !g.golApp) return;
           const outlook::ExplorersPtr olExplorers = g.golApp->Explorers();
           for (std::int32_t i = 1; i <= olExplorers->Count(); ++i) {
             const outlook::ExplorerPtr olExplorer = olExplorers->Item(i);
             office::CommandBarPopupPtr oPopup;
             IgnoreErrors([&] {
               const office::CommandBarPtr olComboBar = olExplorer->CommandBars()->Item(g.gsAppTitle);
               if (olComboBar) oPopup = FindPopup(olComboBar, sTag);
             });
             if (!oPopup) continue;
             if (PopupType == 1) {
               SetPopupButtonsVisible(oPopup);
             } else {
               const bool bVisible =
                   RemoveButtonVisible(oPopup->Parent(), PopupType == 2 ? "RemoveFilters" : "RemoveSearches");
               SetPopupButtonsEnabled(oPopup, bVisible, nullptr);
             }
           }
         });
}

void SetPopupButtonsVisible(const office::CommandBarPopupPtr& oComboBarPopup) {
  std::int32_t PopupType = 0;
  bool bCombosVisible = false;
  PassOn({"mExplorerBar.SetPopupButtonsVisible(oComboBarPopup)", [&] { return Values{PopupArg(oComboBarPopup)}; },
          "gbAddToComboBar,PopupType,bCombosVisible",
          [&] {
            return Values{G().gbAddToComboBar, PopupType, bCombosVisible};
          }},
         [&] {
           if (!oComboBarPopup) return;
           const Globals& g = G();
           PopupType = vb::CLng(Variant(oComboBarPopup->DescriptionText()));
           const office::CommandBarPtr olComboBar = oComboBarPopup->Parent();
           const office::CommandBarPtr oMenu = oComboBarPopup->CommandBar();
           const office::CommandBarPopupPtr oTools = FindPopup(oMenu, "Tools");
           if (!oTools || PopupType != 1) return;
           bCombosVisible = RemoveButtonVisible(olComboBar, "RemoveExplorerTags");
           const office::CommandBarPtr oToolsMenu = oTools->CommandBar();
           if (const auto oButton = FindButton(oToolsMenu, "Derazozade.DisableCatActions"))
             oButton->State(ButtonState(g.gbDisableCatActions));
           if (const auto oButton = FindButton(oToolsMenu, "Derazozade.AddToComboBar"))
             oButton->State(ButtonState(g.gbAddToComboBar));
           if (const auto oButton = FindButton(oToolsMenu, "Derazozade.AddToFilter"))
             oButton->Visible(g.gbAddToComboBar);
           if (g.gSearchEngineType != 0)
             if (const auto oButton = FindButton(oToolsMenu, "Derazozade.AddToSearch"))
               oButton->Visible(g.gbAddToComboBar);
           for (const char* sTag : kFolderCommands)
             if (const auto oButton = FindButton(oToolsMenu, sTag)) oButton->Visible(g.gbAddToComboBar);
           if (g.gbAddToComboBar) {
             SetPopupButtonsEnabled(oComboBarPopup, bCombosVisible, oTools);
           } else if (bCombosVisible) {
             mActions::RemoveExplorerComboBoxes(olComboBar, 0);
             // The window that owns the toolbar; a bar of no main window
             // stores nothing for a scope it cannot tell.
             const office::ObjectRef oParent = olComboBar->Parent();
             SaveExplorerBar(oParent.Kind() == office::ObjectKind::Explorer ? oParent.As<outlook::Explorer>() : nullptr,
                             olComboBar, 0);
           }
           if (const auto oItems = FindButton(oMenu, "Derazozade.DerazozadeItems"))
             oItems->Visible(g.gbAddToComboBar && bCombosVisible);
           if (const office::CommandBarPopupPtr oRecent = FindPopup(oMenu, "RecentTags"))
             oRecent->Visible(g.gbAddToComboBar);
           if (const office::CommandBarPopupPtr oRecent = FindPopup(oMenu, "RecentCategorizations"))
             oRecent->BeginGroup(false);
         });
}

void SetPopupButtonsEnabled(const office::CommandBarPopupPtr& oComboBarPopup, bool bVisible,
                            office::CommandBarPopupPtr oToolsPopup) {
  std::int32_t PopupType = 0;
  PassOn({"mExplorerBar.SetPopupButtonsEnabled(oComboBarPopup,bVisible,oToolsPopup)",
          [&] {
            return Values{PopupArg(oComboBarPopup), bVisible, PopupArg(oToolsPopup)};
          },
          "PopupType", [&] { return Values{PopupType}; }},
         [&] {
           if (!oComboBarPopup) return;
           const Globals& g = G();
           PopupType = vb::CLng(Variant(oComboBarPopup->DescriptionText()));
           const office::CommandBarPtr oMenu = oComboBarPopup->CommandBar();
           if (!oToolsPopup) oToolsPopup = FindPopup(oMenu, "Tools");
           if (!oToolsPopup) return;
           const office::CommandBarPtr oTools = oToolsPopup->CommandBar();
           switch (PopupType) {
             case 1: {
               if (const auto oItems = FindButton(oMenu, "Derazozade.DerazozadeItems")) oItems->Visible(bVisible);
               if (const auto oButton = FindButton(oTools, "Derazozade.AddToFilter")) {
                 oButton->Enabled(bVisible);
                 FilterFace(oButton, bVisible);
               }
               if (g.gSearchEngineType != 0)
                 if (const auto oButton = FindButton(oTools, "Derazozade.AddToSearch")) {
                   oButton->Enabled(bVisible);
                   SearchFace(oButton, bVisible);
                 }
               for (const char* sTag : kFolderCommands)
                 if (const auto oButton = FindButton(oTools, sTag)) oButton->Enabled(bVisible);
               break;
             }
             case 2:
               if (const auto oButton = FindButton(oTools, "Filter.AllowDuplicateFilters"))
                 oButton->State(ButtonState(g.gbAllowDuplicateFilters));
               if (g.gSearchEngineType != 0)
                 if (const auto oButton = FindButton(oTools, "Filter.MoveToSearch")) {
                   oButton->Enabled(bVisible);
                   SearchFace(oButton, bVisible);
                 }
               break;
             case 4:
             case 8:
             case 16:
               if (const auto oButton = FindButton(oTools, "Search.AllowDuplicateSearches"))
                 oButton->State(ButtonState(g.gbAllowDuplicateSearches));
               if (const auto oButton = FindButton(oTools, "Search.MoveToFilter")) {
                 oButton->Enabled(bVisible);
                 FilterFace(oButton, bVisible);
               }
               break;
             default:
               break;
           }
         });
}

void SetRemoveButtonVisible(const office::CommandBarPtr& olComboBar, std::int32_t ComboType, bool bVisible) {
  PassOn({"mExplorerBar.SetRemoveButtonVisible(olComboBar,ComboType,bVisible)",
          [&] {
            return Values{BarArg(olComboBar), ComboType, bVisible};
          },
          "gbAddToComboBar", [&] { return Values{G().gbAddToComboBar}; }},
         [&] {
           if (!olComboBar) return;
           const Globals& g = G();
           const char* sTag = mActions::RemoveButtonTag(ComboType);
           if (!*sTag) return;
           if (const office::CommandBarControlPtr oRemove = olComboBar->FindControl({}, {}, std::string(sTag)))
             oRemove->Visible(bVisible);
           bool bRefresh = false;
           std::string sPopup;
           switch (ComboType) {
             case 0:
               bRefresh = g.gbAddToComboBar && g.gbDerazozadeMenu;
               sPopup = "Derazozade.RootMenu";
               break;
             case 1:
               bRefresh = g.gbFilterMenu;
               sPopup = "Filter.RootMenu";
               break;
             default:
               bRefresh = g.gbSearchMenu;
               sPopup = "Search.RootMenu";
               break;
           }
           if (bRefresh) SetPopupButtonsEnabled(FindPopup(olComboBar, sPopup), bVisible, nullptr);
         });
}

void SetDisableCatActionsButtonState(const outlook::ExplorerPtr& olExplorer) {
  IgnoreErrors([&] {
    if (!olExplorer) return;
    const office::CommandBarPtr olComboBar = olExplorer->CommandBars()->Item(G().gsAppTitle);
    if (!olComboBar) return;
    const office::CommandBarPopupPtr oTools = FindPopup(olComboBar, "Tools");
    if (!oTools) return;
    const auto oButton = std::dynamic_pointer_cast<office::CommandBarButton>(
        oTools->CommandBar()->FindControl(office::msoControlButton, {}, std::string("DisableCatActions")));
    if (oButton) oButton->State(ButtonState(G().gbDisableCatActions));
  });
}

}  // namespace qy::mExplorerBar
