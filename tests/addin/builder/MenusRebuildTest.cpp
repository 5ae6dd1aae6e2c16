// The rebuild of the add-in's menus after a Menu Builder save on Outlook
// 2003: the main window's Derazozade menu is built from the saved file, and
// the built-in entries that the save generated follow the options as they
// stand, as on every other build of the toolbar.
#include <gtest/gtest.h>

#include <string>

#include "builder/frmReport.h"
#include "core/Process.h"
#include "menus/mActionsReport.h"
#include "platform/win/Windows.h"
#include "tests/addin/ToolbarFixture.h"

namespace qy::test {
namespace {

class MenusRebuildTest : public ToolbarTest {
protected:
  void TearDown() override {
    if (frmReport::Exists() && frmReport::Instance().IsLoaded()) frmReport::Instance().Unload();
    ToolbarTest::TearDown();
  }
  // The Menu Builder opened on the add-in's menus file and saved with a
  // change.
  void OpenAndSave() {
    G().gsActionNode = "Node";
    mActions::ShowReport({});
    machine->windows().Advance(20);
    ASSERT_TRUE(frmReport::Exists() && frmReport::Instance().IsLoaded());
    MB().gbChanges = true;
    ASSERT_TRUE(frmReport::Instance().SaveChanges(false));
  }
};

// The add-in starts on a menus file without built-in entries, so the save
// creates the Derazozade menu's Tools entries and the rebuild adds them to
// the toolbar: their states are those of the options.
struct OptionsCase {
  bool disableCatActions;
  bool addToComboBar;
};

class NewBuiltInEntriesTest : public MenusRebuildTest, public ::testing::WithParamInterface<OptionsCase> {};

TEST_P(NewBuiltInEntriesTest, FollowTheOptions) {
  const OptionsCase c = GetParam();
  Begin(11);
  G().gbDisableCatActions = c.disableCatActions;
  G().gbAddToComboBar = c.addToComboBar;
  OpenAndSave();
  const office::CommandBarPopupPtr root = Popup(ComboBar(), "Derazozade.RootMenu");
  ASSERT_TRUE(root);
  const office::CommandBarButtonPtr disable = ToolsEntry(root, "Derazozade.DisableCatActions");
  const office::CommandBarButtonPtr addToFilter = ToolsEntry(root, "Derazozade.AddToFilter");
  ASSERT_TRUE(disable);
  ASSERT_TRUE(addToFilter);
  EXPECT_EQ(disable->State(), c.disableCatActions ? office::msoButtonDown : office::msoButtonUp);
  EXPECT_EQ(addToFilter->Visible(), c.addToComboBar);
  EXPECT_FALSE(G().gbMenusReloading);
}

INSTANTIATE_TEST_SUITE_P(Options, NewBuiltInEntriesTest,
                         ::testing::Values(OptionsCase{true, false}, OptionsCase{false, true}));

}  // namespace
}  // namespace qy::test
