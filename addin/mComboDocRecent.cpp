// The recent-categorization popups of the main windows' toolbars and of the
// item context menu, refilled in place from the combo-bar document's lists.
#include <string>
#include <vector>

#include "addin/mComboDoc.h"
#include "addin/mSinkButton.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "core/mSettings.h"

namespace qy::mComboDoc {
namespace {

// Limits what the document keeps, not what a popup shows; the shown number comes from the setting
// MaxRecentMenuItems.
constexpr std::size_t kMaxRecentEntries = 60;

// Gives a snapshot in document order that can be indexed. It goes stale once an element is removed
// from the list, so callers fetch it again after each removal.
std::vector<pugi::xml_node> Entries(const pugi::xml_node& oList) {
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node c : oList.children("Categorization")) out.push_back(c);
  return out;
}

// What one refill works with: the list's element, the first entry position,
// the tag prefix and the wrapper family of the buttons.
struct Refill {
  pugi::xml_node oList;
  // 2 in the main popup, whose first control is the scope popup, and 1 in the scope popup itself.
  std::int32_t lFirst;
  std::string sPrefix;
  void (*wrap)(const office::CommandBarControlPtr&);
};

// Reuses the buttons already there: first the number of controls is brought in line with the
// entries, then each button is filled from the bottom up. The list's last element is shown at the
// top. lIndex and lMenuLength belong to the caller, so that its error record can tell how far the
// refill came.
void RefillPopup(const office::CommandBarPopupPtr& oPopup, const Refill& r, std::int32_t& lIndex,
                 std::int32_t& lMenuLength) {
  pugi::xml_node oList = r.oList;
  std::vector<pugi::xml_node> entries = Entries(oList);
  while (entries.size() > kMaxRecentEntries) {
    // The front element is the one shown furthest down, so the list is shortened from there.
    oList.remove_child(entries.front());
    entries = Entries(oList);
  }
  const std::int32_t lMax = vb::CLng(mSettings::GetXMLSetting("Options", "MaxRecentMenuItems", 20));
  lMenuLength = std::min(lMax, static_cast<std::int32_t>(entries.size()));
  const office::CommandBarControlsPtr olControls = oPopup->Controls();
  // Five entries with lFirst 2 need 5 + 2 - 1 = 6 controls: the scope popup and five buttons. The
  // lower bound of 0 keeps a negative setting from giving a negative count.
  const std::int32_t lWanted = std::max(0, lMenuLength + r.lFirst - 1);
  while (olControls->Count() > lWanted) olControls->Item(olControls->Count())->Delete();
  while (olControls->Count() < lWanted) {
    const office::CommandBarControlPtr oButton = olControls->Add(office::msoControlButton, {}, {}, {}, true);
    // Draws the separator between the scope popup and the first entry, when that first button is
    // newly made.
    if (r.lFirst == 2 && olControls->Count() == 2) oButton->BeginGroup(true);
  }
  // Runs downwards because a pass may delete its control, which would shift the positions after it
  // but not those still to come.
  for (lIndex = olControls->Count(); lIndex >= r.lFirst; --lIndex) {
    entries = Entries(oList);
    // Turns the order round: with 5 entries and lFirst 2, control 2 gets entry 5 - 2 + 2 - 1 = 4,
    // the last, and control 6 gets entry 0. If a pass removes its entry, size and lIndex both drop
    // by one, so the next pass has the same lEntry, now holding the element that followed the
    // removed one.
    const std::int32_t lEntry = static_cast<std::int32_t>(entries.size()) - lIndex + r.lFirst - 1;
    office::CommandBarControlPtr oButton;
    std::string sCaption;
    const bool bFilled = IgnoreErrors([&] {
      oButton = olControls->Item(lIndex);
      if (lEntry < 0 || lEntry >= static_cast<std::int32_t>(entries.size()))
        Raise(VBERR_SUBSCRIPT, "Subscript out of range");
      const pugi::xml_node oEntry = entries[static_cast<std::size_t>(lEntry)];
      sCaption = oEntry.attribute("Categories").value();
      oButton->Tag(r.sPrefix + std::to_string(oButton->Index()));
      oButton->DescriptionText("RecentCategorizations");
      oButton->Caption(sCaption);
    });
    if (bFilled && !sCaption.empty()) {
      r.wrap(oButton);
      continue;
    }
    // An entry that could not be shown or has no text is taken out of the document too, so it does
    // not come back at the next refill.
    if (lEntry >= 0 && lEntry < static_cast<std::int32_t>(entries.size()))
      oList.remove_child(entries[static_cast<std::size_t>(lEntry)]);
    if (oButton) oButton->Delete();
  }
}

}  // namespace

// Refills the main popup and, below it, the popup for the current scope. The two popup pointers
// live outside the guarded body so that the clean-up can still set their enabled states when the
// body fails part way.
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
    // The scope popup counts as one control even while hidden, so there are entries only from a
    // count of 2 on.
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
            // Must come before goComboDoc is used further down.
            LoadComboDoc();
            // Comes before the test for a toolbar, so the old wrappers are dropped even when there
            // is nothing to refill.
            if (PopupType == 1) mSinkButton::ClearRecentExplCatButtons();
            if (!olComboBar) return;
            // Searches by tag, through nested popups as well and without leaving out hidden
            // controls.
            oRecent = std::dynamic_pointer_cast<office::CommandBarPopup>(
                olComboBar->FindControl({}, {}, std::string("RecentCategorizations"), false, true));
            if (!oRecent || oRecent->Controls()->Count() == 0) {
              // Emptied so that the clean-up leaves an unfilled popup's enabled state alone.
              oRecent.reset();
              return;
            }
            oScope = std::dynamic_pointer_cast<office::CommandBarPopup>(oRecent->Controls()->Item(1));
            if (!oScope) Raise(VBERR_TYPE_MISMATCH, "Type mismatch");
            oScope->Tag("ReTagged");
            switch (g.glComboBoxSaveOption) {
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
            // A bit test, unlike the comparison with 1 above: 33 would count as a context menu but
            // would not clear the wrappers.
            const bool bContext = (PopupType & 32) != 0;
            auto wrap = bContext ? &mSinkButton::AddContextButton : &mSinkButton::AddRecentExplCatButton;
            const pugi::xml_node oGlobal = G().goComboDoc->document_element().child("Categorizations").child("Recent");
            if (!oGlobal) HuntERR31::RaiseObjectNotSet();
            RefillPopup(oRecent,
                        {oGlobal, 2, bContext ? "Recent.ContextCategorizations" : "Recent.Categorizations", wrap},
                        lIndex, lMenuLength);
            if (g.glComboBoxSaveOption != 0 && g.glOutlookVersion < 14) {
              oScope->Visible(true);
              std::string sComboType = "Categorizations";
              const pugi::xml_node oScopeList = GetComboBoxSaveElement(olExplorer, 0, sComboType, false);
              if (!oScopeList) {
                oScope->Enabled(false);
              } else {
                RefillPopup(
                    oScope,
                    {oScopeList, 1,
                     bContext ? "RecentFldrOrView.ContextCategorizations" : "RecentFldrOrView.Categorizations", wrap},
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

}  // namespace qy::mComboDoc
