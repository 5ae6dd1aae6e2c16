// The recent popups of the main windows' toolbars (and of the item context
// menu), refilled in place from the combo-bar document's lists: the recent
// combo sets of a kind ("Tags", "Filters", "Searches") and the recent
// categorizations. Each recent popup holds the scope popup at position 1
// and the global list's newest entries from position 2; the scope popup
// holds the current scope's list.
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "categories/mQueries.h"
#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "core/mSettings.h"
#include "menus/MenuDoc.h"
#include "menus/mComboDoc.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/word/Word.h"

namespace qy::mComboDoc {
namespace {

using hooks::ButtonFamily;
using HuntERR31::Trace;

constexpr std::size_t kMaxRecentEntries = 60;

// One kind of list: the entries' element name and the caption of an entry.
struct ListKind {
  const char* sEntry;
  std::function<std::string(const pugi::xml_node&)> caption;
};

const ListKind kCategorizations{"Categorization",
                                [](const pugi::xml_node& e) { return std::string(e.attribute("Categories").value()); }};
const ListKind kComboSets{"ComboBar", [](const pugi::xml_node& e) {
                            std::string sCaption;
                            for (pugi::xml_node c : e.children()) {
                              if (c.type() != pugi::node_element) continue;
                              sCaption += ", " + std::string(c.attribute("ComboText").value());
                            }
                            return mQueries::RemoveComma(sCaption);
                          }};

std::vector<pugi::xml_node> Entries(const pugi::xml_node& oList, const ListKind& kind) {
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node c : oList.children(kind.sEntry)) out.push_back(c);
  return out;
}

// What one refill works with besides the popup: the list, the first entry
// position, the tag prefix (the button's Index follows it), the action and
// the wrapper family of the buttons.
struct Refill {
  pugi::xml_node oList;
  const ListKind& kind;
  std::int32_t lFirst;
  std::string sTagPrefix;
  std::string sAction;
  ButtonFamily family;
};

// The list's oldest entries beyond 60 go, and with bUniqueIDs every older
// set with the ID of a newer one (a set without an ID counts as the ID "").
// One walk from the newest entry back: the first 60 kept, everything older
// goes, so that only the kept sets' IDs are remembered.
void TrimList(pugi::xml_node oList, const ListKind& kind, bool bUniqueIDs) {
  // The views point into the kept sets' attributes, which stay.
  std::vector<std::string_view> seen;
  std::size_t lKept = 0;
  pugi::xml_node oEntry = oList.last_child();
  while (oEntry) {
    pugi::xml_node oOlder = oEntry.previous_sibling();
    if (std::string_view(oEntry.name()) == kind.sEntry) {
      bool bKeep = lKept < kMaxRecentEntries;
      if (bKeep && bUniqueIDs) {
        const std::string_view sID = oEntry.attribute("ID").value();
        bKeep = std::find(seen.begin(), seen.end(), sID) == seen.end();
        if (bKeep) seen.push_back(sID);
      }
      if (bKeep)
        ++lKept;
      else
        oList.remove_child(oEntry);
    }
    oEntry = oOlder;
  }
}

void RefillPopup(const office::CommandBarPopupPtr& oPopup, const Refill& r, std::int32_t& lIndex,
                 std::int32_t& lMenuLength) {
  pugi::xml_node oList = r.oList;
  std::vector<pugi::xml_node> entries = Entries(oList, r.kind);
  const std::int32_t lMax = vb::CLng(mSettings::GetXMLSetting("Options", "MaxRecentMenuItems", 20));
  lMenuLength = std::min(lMax, static_cast<std::int32_t>(entries.size()));
  const office::CommandBarControlsPtr olControls = oPopup->Controls();
  const std::int32_t lWanted = std::max(0, lMenuLength + r.lFirst - 1);
  while (olControls->Count() > lWanted) olControls->Item(olControls->Count())->Delete();
  while (olControls->Count() < lWanted) {
    const office::CommandBarControlPtr oButton = olControls->Add(office::msoControlButton, {}, {}, {}, true);
    if (r.lFirst == 2 && olControls->Count() == 2) oButton->BeginGroup(true);
  }
  for (lIndex = olControls->Count(); lIndex >= r.lFirst; --lIndex) {
    entries = Entries(oList, r.kind);
    const std::int32_t lEntry = static_cast<std::int32_t>(entries.size()) - lIndex + r.lFirst - 1;
    const bool bInList = lEntry >= 0 && lEntry < static_cast<std::int32_t>(entries.size());
    office::CommandBarControlPtr oButton;
    std::string sCaption;
    const bool bFilled = IgnoreErrors([&] {
      oButton = olControls->Item(lIndex);
      if (!bInList) Raise(VBERR_SUBSCRIPT, "Subscript out of range");
      sCaption = r.kind.caption(entries[static_cast<std::size_t>(lEntry)]);
      oButton->Tag(r.sTagPrefix + std::to_string(oButton->Index()));
      oButton->DescriptionText(r.sAction);
      oButton->Caption(sCaption);
    });
    if (bFilled && !sCaption.empty()) {
      hooks::AddIn().SinkButton(r.family, oButton);
      continue;
    }
    if (bInList) oList.remove_child(entries[static_cast<std::size_t>(lEntry)]);
    if (oButton) oButton->Delete();
  }
}

// The recent popup tagged sTag on the bar, or nothing when the bar has none
// or the popup holds no control.
office::CommandBarPopupPtr RecentPopup(const office::CommandBarPtr& olComboBar, const std::string& sTag) {
  if (!olComboBar) return nullptr;
  auto oPopup = std::dynamic_pointer_cast<office::CommandBarPopup>(olComboBar->FindControl({}, {}, sTag, false, true));
  if (!oPopup || oPopup->Controls()->Count() == 0) return nullptr;
  return oPopup;
}

// Position 1 of a recent popup: the scope popup, retagged and captioned by
// the scope setting.
office::CommandBarPopupPtr ScopePopup(const office::CommandBarPopupPtr& oRecent) {
  auto oScope = std::dynamic_pointer_cast<office::CommandBarPopup>(oRecent->Controls()->Item(1));
  if (!oScope) Raise(VBERR_TYPE_MISMATCH, "Type mismatch");
  oScope->Tag("ReTagged");
  switch (G().glComboBoxSaveOption) {
    case 1:
      oScope->Caption("This Item Type Only");
      break;
    case 2:
      oScope->Caption("This View Only");
      break;
    case 3:
      oScope->Caption("This Folder Only");
      break;
    default:
      break;
  }
  return oScope;
}

// Loads every menus file the sets of a recent list name (a copy of the list
// is walked): the boxes of a file that no longer loads, or whose entry is
// gone or changed, leave the ComboBar document, and so does a set left
// without boxes.
void ValidateList(const pugi::xml_node& oList) {
  pugi::xml_document oCheck;
  ValidateExistingMenuDocs(oCheck.append_copy(oList));
}

pugi::xml_node GlobalRecent(const std::string& sSection) {
  const pugi::xml_node oRecent = G().goComboDoc->document_element().child(sSection.c_str()).child("Recent");
  if (!oRecent) HuntERR31::RaiseObjectNotSet();
  return oRecent;
}

}  // namespace

void UpdateRecentMenus(const std::string& sComboSource) {
  std::int32_t lCtrlIndex = 0;
  std::int32_t lMenuLength = 0;
  PassOn({"mComboDoc.UpdateRecentMenus(sComboSource)", [&] { return Values{sComboSource}; }, "lCtrlIndex,lMenuLength",
          [&] {
            return Values{lCtrlIndex, lMenuLength};
          }},
         [&] {
           const Globals& g = G();
           if (g.glOutlookVersion >= 14) return;
           Trace("mComboDoc.UpdateRecentMenus Menu:" + sComboSource);
           LoadComboDoc();
           ButtonFamily family{};
           if (sComboSource == "Tags") {
             family = ButtonFamily::RecentTag;
           } else if (sComboSource == "Filters") {
             family = ButtonFamily::RecentFilter;
           } else if (sComboSource == "Searches") {
             family = ButtonFamily::RecentSearch;
           } else {
             Raise(VBERR_INVALID_CALL, "Invalid procedure call or argument");
           }
           if (!g.golApp) HuntERR31::RaiseObjectNotSet();
           const outlook::ExplorersPtr olExplorers = g.golApp->Explorers();
           for (std::int32_t i = 1; i <= olExplorers->Count(); ++i) {
             const outlook::ExplorerPtr olExplorer = olExplorers->Item(i);
             hooks::AddIn().ClearButtons(family);
             office::CommandBarPtr olComboBar;
             IgnoreErrors([&] { olComboBar = olExplorer->CommandBars()->Item(g.gsAppTitle); });
             const office::CommandBarPopupPtr oRecent = RecentPopup(olComboBar, "Recent" + sComboSource);
             if (!oRecent) continue;
             const office::CommandBarPopupPtr oScope = ScopePopup(oRecent);
             const pugi::xml_node oGlobal = GlobalRecent(sComboSource);
             ValidateList(oGlobal);
             TrimList(oGlobal, kComboSets, true);
             RefillPopup(oRecent, {oGlobal, kComboSets, 2, "Recent." + sComboSource, "Recent" + sComboSource, family},
                         lCtrlIndex, lMenuLength);
             if (g.glComboBoxSaveOption == 0) {
               oScope->Visible(false);
             } else {
               oScope->Visible(true);
               std::string sComboType = sComboSource;
               const pugi::xml_node oScopeElement = GetComboBoxSaveElement(olExplorer, 0, sComboType, false);
               const pugi::xml_node oScopeList = oScopeElement.child("Recent");
               if (!oScopeList) {
                 oScope->Enabled(false);
               } else {
                 ValidateList(oScopeList);
                 TrimList(oScopeList, kComboSets, true);
                 RefillPopup(
                     oScope,
                     {oScopeList, kComboSets, 1, "RecentFldrOrView." + sComboSource, "Recent" + sComboSource, family},
                     lCtrlIndex, lMenuLength);
                 oScope->Enabled(oScope->Controls()->Count() > 0);
               }
             }
             oRecent->Enabled(oRecent->Controls()->Count() > 1);
           }
         });
}

void UpdateRecentExplCatMenu(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar,
                             std::int32_t PopupType) {
  std::int32_t lIndex = 0;
  std::int32_t lMenuLength = 0;
  office::CommandBarPopupPtr oRecent;
  office::CommandBarPopupPtr oScope;
  // The enabled states follow the popups' contents, also after a failure.
  auto setEnabled = [&] {
    const Globals& g = G();
    if (oScope && g.glComboBoxSaveOption != 0 && g.glOutlookVersion < 14)
      oScope->Enabled(oScope->Controls()->Count() > 0);
    if (oRecent) oRecent->Enabled(oRecent->Controls()->Count() > 1);
  };
  Handled({"mComboDoc.UpdateRecentExplCatMenu(olExplorer,olComboBar,PopupType)",
           [&] {
             return Values{Variant::Object("Explorer", olExplorer != nullptr),
                           Variant::Object("CommandBar", olComboBar != nullptr), PopupType};
           },
           "lIndex,lMenuLength",
           [&] {
             return Values{lIndex, lMenuLength};
           }},
          [&] {
            const Globals& g = G();
            LoadComboDoc();
            if (PopupType == 1) hooks::AddIn().ClearButtons(ButtonFamily::RecentExplCat);
            oRecent = RecentPopup(olComboBar, "RecentCategorizations");
            if (!oRecent) return;
            oScope = ScopePopup(oRecent);
            const bool bContext = (PopupType & 32) != 0;
            const ButtonFamily family = bContext ? ButtonFamily::Context : ButtonFamily::RecentExplCat;
            const pugi::xml_node oGlobal = GlobalRecent("Categorizations");
            TrimList(oGlobal, kCategorizations, false);
            RefillPopup(
                oRecent,
                {oGlobal, kCategorizations, 2, bContext ? "Recent.ContextCategorizations" : "Recent.Categorizations",
                 "RecentCategorizations", family},
                lIndex, lMenuLength);
            if (g.glComboBoxSaveOption != 0 && g.glOutlookVersion < 14) {
              oScope->Visible(true);
              std::string sComboType = "Categorizations";
              const pugi::xml_node oScopeList = GetComboBoxSaveElement(olExplorer, 0, sComboType, false);
              if (!oScopeList) {
                oScope->Enabled(false);
              } else {
                TrimList(oScopeList, kCategorizations, false);
                RefillPopup(oScope,
                            {oScopeList, kCategorizations, 1,
                             bContext ? "RecentFldrOrView.ContextCategorizations" : "RecentFldrOrView.Categorizations",
                             "RecentCategorizations", family},
                            lIndex, lMenuLength);
                oScope->Enabled(oScope->Controls()->Count() > 0);
              }
            } else {
              oScope->Visible(false);
            }
            oRecent->Enabled(oRecent->Controls()->Count() > 1);
          },
          {.cleanUp = [&](Failure&) { IgnoreErrors(setEnabled); }, .flags = EA_DEFAULT});
}

void UpdateRecentInspCatMenu(const office::CommandBarPtr& olComboBar, bool bWordMail) {
  std::int32_t lIndex = 0;
  std::int32_t lMenuLength = 0;
  PassOn({"mComboDoc.UpdateRecentInspCatMenu(olComboBar,bWordMail)",
          [&] {
            return Values{Variant::Object("CommandBar", olComboBar != nullptr), bWordMail};
          },
          "lIndex,lMenuLength",
          [&] {
            return Values{lIndex, lMenuLength};
          }},
         [&] {
           LoadComboDoc();
           if (bWordMail) {
             hooks::AddIn().ClearButtons(ButtonFamily::RecentWordCat);
           } else {
             hooks::AddIn().ClearButtons(ButtonFamily::RecentInspCat);
           }
           // The item-window and Word menus build their recent popup empty.
           if (!olComboBar) return;
           const auto oRecent = std::dynamic_pointer_cast<office::CommandBarPopup>(
               olComboBar->FindControl({}, {}, std::string("RecentCategorizations"), false, true));
           if (!oRecent) return;
           const pugi::xml_node oGlobal = GlobalRecent("Categorizations");
           TrimList(oGlobal, kCategorizations, false);
           RefillPopup(
               oRecent,
               {oGlobal, kCategorizations, 1, bWordMail ? "Recent.WordCategorizations" : "Recent.InspCategorizations",
                "RecentCategorizations", bWordMail ? ButtonFamily::RecentWordCat : ButtonFamily::RecentInspCat},
               lIndex, lMenuLength);
           oRecent->Enabled(oRecent->Controls()->Count() > 0);
           if (bWordMail) {
             // The template of Word's active document counts as saved after
             // the refill.
             const office::ObjectRef oParent = olComboBar->Parent();
             if (oParent.Kind() == office::ObjectKind::Document)
               oParent.As<word::Document>()->Application()->ActiveDocument()->AttachedTemplate()->Saved(true);
           }
         });
}

}  // namespace qy::mComboDoc
