// The categories folder's hooks into the folders above it: what each call
// does while nothing is registered (a process without the connected add-in),
// and the connection registering every one of them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "addin/CoreHooks.h"
#include "addin/InspSaveClose.h"
#include "builder/frmReport.h"
#include "categories/CategoriesHooks.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

namespace hc = hooks::categories;

class CategoriesHooksTest : public CoreTest {};

// A use of the Menu Builder's window or of one of its parts fails as a
// reference that is not set; a combo box's criteria fails as a box that the
// registry does not hold.
TEST_F(CategoriesHooksTest, APartOfAHigherFolderThatIsNotThereFailsAsTheCallWould) {
  constexpr std::int32_t kObjectNotSet = 91;
  const struct {
    const char* name;
    std::function<void()> call;
    std::int32_t number;
    const char* description;
  } cases[] = {
      {"MenuBuilder", [] { hc::MenuBuilder(); }, kObjectNotSet, "Object variable or With block variable not set"},
      {"MenuBuilderTree", [] { hc::MenuBuilderTree(); }, kObjectNotSet,
       "Object variable or With block variable not set"},
      {"MenuBuilderScrollBar", [] { hc::MenuBuilderScrollBar(); }, kObjectNotSet,
       "Object variable or With block variable not set"},
      {"MenuBuilderCommands", [] { hc::MenuBuilderCommands(); }, kObjectNotSet,
       "Object variable or With block variable not set"},
      {"MenuBuilderPanes", [] { hc::MenuBuilderPanes(); }, kObjectNotSet,
       "Object variable or With block variable not set"},
      {"ClipboardGrid", [] { hc::ClipboardGrid(); }, kObjectNotSet, "Object variable or With block variable not set"},
      {"ExplComboCriteria", [] { hc::ExplComboCriteria("Expl.1"); }, ERR_GENERAL,
       "Explorer ComboBox is missing from the collection."},
  };
  for (const auto& c : cases) {
    const PendingError error = RaisedBy(c.call);
    EXPECT_EQ(error.number, c.number) << c.name;
    EXPECT_EQ(error.description, c.description) << c.name;
  }
}

// The answers the callers go on with: no Menu Builder, nothing saved, no
// counts, no shared category list, no query text, no folder name, no
// save-close mark, no combo box added.
TEST_F(CategoriesHooksTest, TheAnswersWhileNothingIsRegisteredAreNeutral) {
  EXPECT_FALSE(hc::MenuBuilderExists());
  EXPECT_FALSE(hc::SaveMenuBuilderChanges(true));
  EXPECT_EQ(hc::MenuBuilderCountsText(), "");
  EXPECT_EQ(hc::CategoryConstraints(), nullptr);
  EXPECT_EQ(hc::BuildRibbonQueryString("Node.Custom", "Business", "Category", 1, 2), "");
  EXPECT_EQ(hc::ParentName(nullptr), "");
  EXPECT_FALSE(hc::MarkSaveClose().Marked());
  EXPECT_EQ(hc::BuildGroupString(nullptr, nullptr), "");
  hc::ReApplySearch(nullptr);

  std::string sExplComboID = "kept";
  hc::AddExplorerComboBox("Business", "Business", "Node.Custom", "Category", 1, nullptr, nullptr, "", std::nullopt,
                          std::nullopt, sExplComboID, -1);
  EXPECT_EQ(sExplComboID, "kept");
}

// Registered, a mark tells the item windows that the add-in's own save is
// closing one for as long as any mark is held: a save made while another
// one's mark is held (from an event of the first) keeps the windows told
// until the outer mark goes too.
TEST_F(CategoriesHooksTest, ASaveCloseMarkHoldsUntilTheLastMarkGoes) {
  InstallCoreHooks();
  EXPECT_FALSE(mSinkInsp::SaveClose::Active());
  {
    const hc::SaveCloseMark outer = hc::MarkSaveClose();
    EXPECT_TRUE(outer.Marked());
    EXPECT_TRUE(mSinkInsp::SaveClose::Active());
    {
      const hc::SaveCloseMark inner = hc::MarkSaveClose();
      EXPECT_TRUE(inner.Marked());
      EXPECT_TRUE(mSinkInsp::SaveClose::Active());
    }
    EXPECT_TRUE(mSinkInsp::SaveClose::Active());
  }
  EXPECT_FALSE(mSinkInsp::SaveClose::Active());
  // Marked again after the last one went.
  {
    const hc::SaveCloseMark again = hc::MarkSaveClose();
    EXPECT_TRUE(mSinkInsp::SaveClose::Active());
  }
  EXPECT_FALSE(mSinkInsp::SaveClose::Active());
}

// The add-in's connection (InstallCoreHooks) registers every hook, so a
// connected add-in runs the higher folders' procedures where this folder
// used to call them.
TEST_F(CategoriesHooksTest, TheConnectionRegistersEveryHook) {
  InstallCoreHooks();
  const hc::Hooks& h = hc::Registered();
  const std::pair<const char*, bool> registered[] = {
      {"buildGroupString", bool(h.buildGroupString)},
      {"reApplySearch", bool(h.reApplySearch)},
      {"menuBuilderExists", bool(h.menuBuilderExists)},
      {"menuBuilder", bool(h.menuBuilder)},
      {"menuBuilderTree", bool(h.menuBuilderTree)},
      {"menuBuilderScrollBar", bool(h.menuBuilderScrollBar)},
      {"menuBuilderCommands", bool(h.menuBuilderCommands)},
      {"menuBuilderPanes", bool(h.menuBuilderPanes)},
      {"showCatActionsOverMenuBuilder", bool(h.showCatActionsOverMenuBuilder)},
      {"saveMenuBuilderChanges", bool(h.saveMenuBuilderChanges)},
      {"menuBuilderIdleText", bool(h.menuBuilderIdleText)},
      {"clearMenuBuilderJump", bool(h.clearMenuBuilderJump)},
      {"clipboardGrid", bool(h.clipboardGrid)},
      {"refreshClipboardIcons", bool(h.refreshClipboardIcons)},
      {"enableClipboardButtons", bool(h.enableClipboardButtons)},
      {"newMenuRecord", bool(h.newMenuRecord)},
      {"assignIcons", bool(h.assignIcons)},
      {"countRecords", bool(h.countRecords)},
      {"menuBuilderCountsText", bool(h.menuBuilderCountsText)},
      {"deleteReportSelection", bool(h.deleteReportSelection)},
      {"categoryConstraints", bool(h.categoryConstraints)},
      {"insertConstraint", bool(h.insertConstraint)},
      {"copyConstraints", bool(h.copyConstraints)},
      {"updateScrollbar", bool(h.updateScrollbar)},
      {"getButtonRC", bool(h.getButtonRC)},
      {"explComboCriteria", bool(h.explComboCriteria)},
      {"addExplorerComboBox", bool(h.addExplorerComboBox)},
      {"saveRecentCategorization", bool(h.saveRecentCategorization)},
      {"applyExplorerBar", bool(h.applyExplorerBar)},
      {"addInstantSearchString", bool(h.addInstantSearchString)},
      {"addTaglocitySearchString", bool(h.addTaglocitySearchString)},
      {"buildRibbonQueryString", bool(h.buildRibbonQueryString)},
      {"invalidateRibbons", bool(h.invalidateRibbons)},
      {"updateCATheme", bool(h.updateCATheme)},
      {"addItemEvent", bool(h.addItemEvent)},
      {"killAddItemEvent", bool(h.killAddItemEvent)},
      {"parentName", bool(h.parentName)},
      {"saveClose", bool(h.saveClose)},
  };
  for (const auto& [name, set] : registered) EXPECT_TRUE(set) << name << " is not registered at connection";

  // Registered, the Menu Builder is the builder's window.
  EXPECT_FALSE(hc::MenuBuilderExists());
  EXPECT_EQ(&hc::MenuBuilder(), static_cast<forms::Form*>(&frmReport::Instance()));
  EXPECT_TRUE(hc::MenuBuilderExists());
}

}  // namespace
}  // namespace qy::test
