// The categories folder's views of the folders above it: what each call
// does while nothing is registered (a process without the connected add-in),
// and the connection registering every one of them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "addin/InspSaveClose.h"
#include "builder/frmReport.h"
#include "core/CallsUp.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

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
      {"MenuBuilder", [] { hooks::MenuBuilder().Report().Window(); }, kObjectNotSet,
       "Object variable or With block variable not set"},
      {"MenuBuilderTree", [] { hooks::MenuBuilder().Report().TreeGrid(); }, kObjectNotSet,
       "Object variable or With block variable not set"},
      {"MenuBuilderScrollBar", [] { hooks::MenuBuilder().Report().TreeScrollBar(); }, kObjectNotSet,
       "Object variable or With block variable not set"},
      {"MenuBuilderCommands", [] { hooks::MenuBuilder().Report().Commands(); }, kObjectNotSet,
       "Object variable or With block variable not set"},
      {"MenuBuilderPanes", [] { hooks::MenuBuilder().Report().Panes(); }, kObjectNotSet,
       "Object variable or With block variable not set"},
      {"MenuBuilderSave", [] { hooks::MenuBuilder().Report().SaveChanges(true); }, kObjectNotSet,
       "Object variable or With block variable not set"},
      {"ClipboardIcons", [] { hooks::MenuBuilder().Clipboard().RefreshIcons(); }, kObjectNotSet,
       "Object variable or With block variable not set"},
      {"ClipboardGrid", [] { hooks::MenuBuilder().Clipboard().ClipboardGrid(); }, kObjectNotSet,
       "Object variable or With block variable not set"},
      {"ExplCombo", [] { hooks::Menus().GetExplCombo("Expl.1"); }, ERR_GENERAL,
       "Explorer ComboBox is missing from the collection."},
  };
  for (const auto& c : cases) {
    const PendingError error = RaisedBy(c.call);
    EXPECT_EQ(error.number, c.number) << c.name;
    EXPECT_EQ(error.description, c.description) << c.name;
  }
}

// The answers the callers go on with: no Menu Builder, no counts, no shared
// category list, no folder name, no save-close mark, no group query text.
TEST_F(CategoriesHooksTest, TheAnswersWhileNothingIsRegisteredAreNeutral) {
  EXPECT_FALSE(hooks::MenuBuilder().Exists());
  EXPECT_EQ(hooks::MenuBuilder().GetIdleText(), "");
  EXPECT_EQ(hooks::Editor().CategoryConstraints(), nullptr);
  EXPECT_EQ(hooks::AddIn().ParentName(nullptr), "");
  EXPECT_FALSE(hooks::SaveCloseMark().Marked());
  EXPECT_EQ(hooks::Query().BuildGroupString(nullptr, nullptr), "");
}

// Registered, a mark tells the item windows that the add-in's own save is
// closing one for as long as any mark is held: a save made while another
// one's mark is held (from an event of the first) keeps the windows told
// until the outer mark goes too.
TEST_F(CategoriesHooksTest, ASaveCloseMarkHoldsUntilTheLastMarkGoes) {
  hooks::InstallAll();
  EXPECT_FALSE(mSinkInsp::SaveClose::Active());
  {
    const hooks::SaveCloseMark outer;
    EXPECT_TRUE(outer.Marked());
    EXPECT_TRUE(mSinkInsp::SaveClose::Active());
    {
      const hooks::SaveCloseMark inner;
      EXPECT_TRUE(inner.Marked());
      EXPECT_TRUE(mSinkInsp::SaveClose::Active());
    }
    EXPECT_TRUE(mSinkInsp::SaveClose::Active());
  }
  EXPECT_FALSE(mSinkInsp::SaveClose::Active());
  // Marked again after the last one went.
  {
    const hooks::SaveCloseMark again;
    EXPECT_TRUE(mSinkInsp::SaveClose::Active());
  }
  EXPECT_FALSE(mSinkInsp::SaveClose::Active());
}

// The add-in's connection (hooks::InstallAll) registers every area's view, so
// a connected add-in runs the higher folders' procedures where this folder
// calls them.
TEST_F(CategoriesHooksTest, TheConnectionRegistersEveryHook) {
  hooks::InstallAll();
  const std::pair<const char*, bool> registered[] = {
      {"Query", views::IsRegistered<hooks::QueryView>()},
      {"MenuBuilder", views::IsRegistered<hooks::MenuBuilderView>()},
      {"Editor", views::IsRegistered<hooks::EditorView>()},
      {"Menus", views::IsRegistered<hooks::MenusView>()},
      {"SettingsUi", views::IsRegistered<hooks::SettingsUiView>()},
      {"AddIn", views::IsRegistered<hooks::AddInView>()},
  };
  for (const auto& [name, set] : registered) EXPECT_TRUE(set) << name << " is not registered at connection";

  // Registered, the Menu Builder is the builder's window.
  EXPECT_FALSE(hooks::MenuBuilder().Exists());
  EXPECT_EQ(&hooks::MenuBuilder().Report().Window(), static_cast<forms::Form*>(&frmReport::Instance()));
  EXPECT_TRUE(hooks::MenuBuilder().Exists());
}

}  // namespace
}  // namespace qy::test
