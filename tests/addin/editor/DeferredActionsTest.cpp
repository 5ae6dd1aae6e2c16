// The Category Editor with Outlook's categories dialog, its reloads from the
// window's selection, and the requests its action timer serves one per tick:
// the unload, adding the checked rows to Outlook's list, the caption flash
// of the docked pane and the re-fit of the docking holders.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "core/HuntERR31.h"
#include "core/mSettings.h"
#include "platform/forms/User.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/NameSpace.h"
#include "tests/addin/editor/ChecksFixture.h"
#include "tests/core/OutlookVersions.h"

namespace qy::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
namespace cmd = CategoryEditorCommand;

class DeferredActionsTest : public ChecksTest {
protected:
  void TearDown() override {
    forms::User::Detach(*machine);
    ChecksTest::TearDown();
  }
  forms::User& User() { return forms::User::Attach(*machine); }
  void Execute(std::int32_t id) { Editor().CommandBars_Execute(id); }
  // The user picks the names in Outlook's categories dialog (none: cancel).
  void WillPick(const std::vector<std::string>& names) {
    auto& script = User().When("Choose Outlook Categories");
    for (const std::string& name : names) script.Tick(name);
    if (names.empty()) {
      script.Cancel();
    } else {
      script.Press("OK");
    }
  }
  // The recent categorizations of the whole add-in, oldest first.
  std::vector<std::string> Recent() {
    std::vector<std::string> out;
    if (!G().goComboDoc) return out;
    for (const auto& n : G().goComboDoc->select_nodes("/ComboBars/Categorizations/Recent/Categorization"))
      out.push_back(n.node().attribute("Categories").value());
    return out;
  }
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    for (const auto& row : Grid().Rows())
      out.push_back(std::get<std::string>(row->Record()->Item(2)->Value()) + "=" +
                    std::to_string(std::get<std::int32_t>(row->Record()->Item(0)->Value())));
    return out;
  }
  std::vector<std::string> OutlookNames() {
    std::vector<std::string> names;
    for (const auto& c : app->Ns()->MasterCategories()->All()) names.push_back(c->HostName());
    return names;
  }
  codejock::DockingPane& Dock1() { return Editor().Dock[1]; }
  // The editor of Outlook 2013 with a folder of Taglocity's search results
  // beside the Inbox.
  void StartWithTaglocityFolder() {
    std::string xml = ChecksMailboxXml(0);
    const std::string folder =
        "<Folder Name=\"Taglocity Search\" ItemType=\"Mail\">"
        "<Item Id=\"tagged\" Subject=\"Tagged\" Categories=\"Extra\"/></Folder>";
    xml.insert(xml.find("</Store>"), folder);
    StartEditorOn(xml, 15);
  }
};

// --- Outlook's categories dialog -------------------------------------------------------

// A pick by the modifier keys and the option, and the categories of "br"
// (Blue, Red) and "b" (Blue) after picking Bonus.
struct PickCase {
  const char* name;
  bool shiftReplace;
  bool ctrl;
  bool shift;
  const char* br;
  const char* b;
};
const PickCase kPickCases[] = {
    {"PlainPickReplaces", false, false, false, "Bonus", "Bonus"},
    {"ShiftAdds", false, false, true, "Blue, Red, Bonus", "Blue, Bonus"},
    {"TheOptionTurnsAPlainPickRound", true, false, false, "Blue, Red, Bonus", "Blue, Bonus"},
    {"TheOptionTurnsShiftRound", true, false, true, "Bonus", "Bonus"},
    {"CtrlWinsThePickIsRemoved", false, true, true, "Blue, Red", "Blue"},
};

// The fixture's parameter is an index into the versions by the cases.
constexpr std::int32_t kPickVersions[] = {11, 12, 15};
constexpr std::int32_t kPickCaseCount = static_cast<std::int32_t>(std::size(kPickCases));

class DeferredPickTest : public DeferredActionsTest {
protected:
  static std::int32_t Version(std::int32_t run) { return kPickVersions[run / kPickCaseCount]; }
  static const PickCase& Case(std::int32_t run) { return kPickCases[run % kPickCaseCount]; }
};
INSTANTIATE_TEST_SUITE_P(Cases, DeferredPickTest,
                         ::testing::Range(0, static_cast<std::int32_t>(std::size(kPickVersions)) * kPickCaseCount),
                         [](const ::testing::TestParamInfo<std::int32_t>& info) {
                           return OutlookName(kPickVersions[info.param / kPickCaseCount]) + "_" +
                                  kPickCases[info.param % kPickCaseCount].name;
                         });

TEST_P(DeferredPickTest, ThePickedNamesCategorizeTheSelectionByTheModifierKeysAndTheOption) {
  const std::int32_t version = Version(GetParam());
  const PickCase& c = Case(GetParam());
  StartEditor(version);
  G().gbShiftReplace = c.shiftReplace;
  if (c.ctrl) session->EditItem(Item("b"), "Categories", std::string("Blue, Bonus"));
  if (c.ctrl) session->EditItem(Item("br"), "Categories", std::string("Blue, Red, Bonus"));
  SelectAndRead({"br", "b"});
  Win().SetFocus(Grid().hWnd());
  WillPick({"Bonus"});
  Win().SetKeyState(platform::VK_CONTROL, c.ctrl);
  Win().SetKeyState(platform::VK_SHIFT, c.shift);
  Execute(cmd::ID_TOOLS_EDIT_OUTLOOK_CATEGORIES);
  Win().SetKeyState(platform::VK_CONTROL, false);
  Win().SetKeyState(platform::VK_SHIFT, false);
  EXPECT_EQ(Categories("br"), c.br);
  EXPECT_EQ(Categories("b"), c.b);
  // A removal is remembered the same way.
  EXPECT_THAT(Recent(), ElementsAre("Bonus"));
  // The editor shows the items as they are now, and the focus is back.
  EXPECT_EQ(Check("Bonus"), c.ctrl ? kCategoryUnchecked : kCategoryChecked);
  EXPECT_EQ(Win().GetFocus(), Grid().hWnd());
  EXPECT_EQ(ErrorLog(), "");
}

class DeferredVersionTest : public DeferredActionsTest {};
INSTANTIATE_TEST_SUITE_P(Versions, DeferredVersionTest, ::testing::Values(11, 15), VersionName);

TEST_P(DeferredVersionTest, APickerClosedWithoutAChoiceChangesNothingButStillReloadsTheEditor) {
  StartEditor(GetParam());
  SelectAndRead({"br"});
  const std::size_t reloads = Count(Editor().Received(), "ReloadCategories");
  WillPick({});
  Execute(cmd::ID_TOOLS_EDIT_OUTLOOK_CATEGORIES);
  EXPECT_EQ(Categories("br"), "Blue, Red");
  EXPECT_THAT(Recent(), IsEmpty());
  EXPECT_EQ(Count(Editor().Received(), "ReloadCategories"), reloads + 1);
  EXPECT_EQ(Check("Blue"), kCategoryChecked);
}

TEST_F(DeferredActionsTest, AFailingPickerEndsTheCommandBeforeAnythingIsChangedOrReloaded) {
  StartEditor(15);
  SelectAndRead({"br"});
  const std::size_t reloads = Count(Editor().Received(), "ReloadCategories");
  // The temporary item that carries Outlook's dialog cannot show it.
  app->faults.Fail("CreateItem", static_cast<std::int32_t>(0x80004005), "The operation failed.");
  Execute(cmd::ID_TOOLS_EDIT_OUTLOOK_CATEGORIES);
  app->faults.HealAll();
  EXPECT_EQ(Categories("br"), "Blue, Red");
  EXPECT_EQ(Count(Editor().Received(), "ReloadCategories"), reloads);
}

// --- Reloading -----------------------------------------------------------------------------

TEST_F(DeferredActionsTest, AReloadOfAnEmptySelectionShowsTheRowsWithoutReadCategories) {
  StartEditor(15);
  SelectAndRead({"br"});
  ASSERT_EQ(Check("Blue"), kCategoryChecked);
  session->Select(Explorer(), {});
  Editor().ReloadCategories();
  EXPECT_EQ(Editor().listCategories.ListCount(), 0);
  EXPECT_THAT(Rows(), ElementsAre("Blue=10", "Bonus=10", "Red=10"));
}

TEST_F(DeferredActionsTest, WithoutASelectionOnlyTaglocitysSearchFolderShowsTheMasterList) {
  StartWithTaglocityFolder();
  SelectAndRead({"work"});
  ASSERT_EQ(Check("Extra"), kCategoryChecked);
  Explorer()->faults.Fail("Selection", static_cast<std::int32_t>(0x80004005), "The operation failed.");
  // Elsewhere the editor stays as it was.
  Editor().ReloadCategories();
  EXPECT_EQ(Check("Extra"), kCategoryChecked);
  // In Taglocity's folder the read names go, the master list stays.
  Explorer()->faults.HealAll();
  session->SwitchFolder(Explorer(), Sub("Taglocity Search"));
  Advance(2000);
  SelectAndRead({"tagged"});
  ASSERT_EQ(Check("Extra"), kCategoryChecked);
  Explorer()->faults.Fail("Selection", static_cast<std::int32_t>(0x80004005), "The operation failed.");
  Editor().ReloadCategories();
  EXPECT_EQ(Editor().listCategories.ListCount(), 0);
  EXPECT_THAT(Rows(), ElementsAre("Blue=10", "Bonus=10", "Red=10"));
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(DeferredActionsTest, AReloadAskedForDuringAReadFollowsTheRead) {
  StartEditor(15);
  SelectAndRead({"br"});
  std::size_t readsDuring = 0;
  std::size_t readsBefore = 0;
  bool asked = false;
  Item("br")->faults.Before("Categories", [&] {
    if (asked) return;
    asked = true;
    readsBefore = Count(Editor().Received(), "ReadCategories");
    Editor().ReloadCategories();
    readsDuring = Count(Editor().Received(), "ReadCategories");
  });
  Editor().ReadCategories(true, true, "test");
  Item("br")->faults.HealAll();
  ASSERT_TRUE(asked);
  // Nothing was read inside the running read; the reload's read came after.
  EXPECT_EQ(readsDuring, readsBefore);
  EXPECT_EQ(Count(Editor().Received(), "ReadCategories"), readsBefore + 1);
  EXPECT_EQ(Check("Red"), kCategoryChecked);
  EXPECT_EQ(ErrorLog(), "");
}

// --- The action timer ------------------------------------------------------------------------

TEST_F(DeferredActionsTest, OpeningTheShownPaneFlashesItsCaptionThreeTimesAndEndsPlain) {
  StartEditor(12);
  ASSERT_EQ(Editor().Tag(), "1");
  Editor().ForceLoad();
  EXPECT_TRUE(Dock1().CaptionHighlighted());
  EXPECT_TRUE(Editor().HighlightPending());
  std::vector<bool> lit;
  for (int tick = 0; tick < 5; ++tick) {
    Advance(300);
    lit.push_back(Dock1().CaptionHighlighted());
  }
  EXPECT_THAT(lit, ElementsAre(false, true, false, true, false));
  EXPECT_FALSE(Editor().HighlightPending());
  EXPECT_EQ(Editor().HighlightTicks(), 0);
  EXPECT_FALSE(Editor().ActionTimer.Enabled());
}

TEST_F(DeferredActionsTest, ANewRequestDuringAFlashContinuesItsCount) {
  StartEditor(12);
  Editor().ForceLoad();
  Advance(600);
  EXPECT_EQ(Editor().HighlightTicks(), 2);
  Editor().ForceLoad();
  EXPECT_TRUE(Dock1().CaptionHighlighted());
  Advance(900);
  EXPECT_FALSE(Editor().HighlightPending());
  EXPECT_FALSE(Dock1().CaptionHighlighted());
}

TEST_F(DeferredActionsTest, AFlashStepThatFailsIsRecordedAndTheFlashGoesOn) {
  StartEditor(12);
  Editor().ForceLoad();
  Advance(300);
  Dock1().faults.Fail("RedrawPanes", 5, "Invalid procedure call or argument", 1);
  Advance(300);
  EXPECT_THAT(ErrorLog(), ::testing::HasSubstr("frmCategories.ActionTimer_Timer"));
  EXPECT_TRUE(Editor().HighlightPending());
  EXPECT_TRUE(Editor().ActionTimer.Enabled());
  Advance(2000);
  EXPECT_FALSE(Editor().HighlightPending());
  EXPECT_FALSE(Dock1().CaptionHighlighted());
  EXPECT_FALSE(Editor().ActionTimer.Enabled());
}

TEST_F(DeferredActionsTest, RequestsMadeTogetherAreServedOnePerTickInTheirOrderAndNoneIsLost) {
  StartEditor(12);
  mSettings::SaveXMLSetting("Settings", "AskAddChkToOutlookCategories", "False");
  SelectAndRead({"work"});
  ASSERT_EQ(Check("Extra"), kCategoryChecked);
  Editor().DeferResizeDockingHolder();
  Execute(cmd::ID_TOOLS_ADD_TO_OUTLOOK_CATEGORIES);
  Editor().ForceLoad();
  // The first tick adds the checked rows, nothing else.
  Advance(300);
  EXPECT_FALSE(Editor().AddToOutlookCategoriesPending());
  EXPECT_THAT(OutlookNames(), Contains("Extra"));
  EXPECT_TRUE(Editor().HighlightPending());
  EXPECT_EQ(Editor().HighlightTicks(), 0);
  EXPECT_TRUE(Editor().ResizeDockingHolderPending());
  EXPECT_TRUE(Editor().ActionTimer.Enabled());
  // The flash runs its course, then the re-fit is served.
  Advance(1500);
  EXPECT_FALSE(Editor().HighlightPending());
  EXPECT_TRUE(Editor().ResizeDockingHolderPending());
  Advance(100);
  EXPECT_FALSE(Editor().ResizeDockingHolderPending());
  EXPECT_FALSE(Editor().ActionTimer.Enabled());
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(DeferredActionsTest, AnUnloadDropsThePendingRequests) {
  StartEditor(12);
  Editor().ForceLoad();
  Execute(cmd::ID_TOOLS_ADD_TO_OUTLOOK_CATEGORIES);
  Editor().DeferResizeDockingHolder();
  ASSERT_TRUE(Editor().Unload());
  EXPECT_FALSE(Editor().HighlightPending());
  EXPECT_FALSE(Editor().AddToOutlookCategoriesPending());
  EXPECT_FALSE(Editor().ResizeDockingHolderPending());
  EXPECT_FALSE(Editor().ActionTimer.Armed());
  EXPECT_EQ(Editor().HighlightTicks(), 0);
}

TEST_F(DeferredActionsTest, AReFitWithoutADockPositionDoesNothing) {
  StartEditor(15);
  ASSERT_EQ(Editor().Tag(), "");
  Editor().DeferResizeDockingHolder();
  Advance(100);
  EXPECT_FALSE(Editor().ResizeDockingHolderPending());
  EXPECT_FALSE(Editor().ActionTimer.Enabled());
  EXPECT_TRUE(Editor().Loaded());
  EXPECT_EQ(ErrorLog(), "");
}

}  // namespace
}  // namespace qy::test
