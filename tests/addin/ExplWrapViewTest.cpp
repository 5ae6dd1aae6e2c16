// What the wrapper does for the rest of the add-in after a change outside
// it: colour icons, toolbar menus, column widths, re-opening a toolbar menu
// after a pick and having Outlook apply the current view again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/HuntERR31.h"
#include "core/qyTimer.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/Application.h"
#include "tests/addin/ExplWrapTestFixture.h"
#include "tests/addin/editor/EditorFixture.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class ViewTest : public ExplWrapPaneTest {
protected:
  // The window with its toolbar (Outlook 2003 and 2007) built.
  void StartWithToolbar(std::int32_t version) {
    Start(version);
    wrap->LoadExplorer("test");
    ASSERT_NE(wrap->ComboBar(), nullptr);
  }
  office::CommandBarPopupPtr RootPopup(const std::string& tag) {
    auto popup = std::static_pointer_cast<office::CommandBarPopup>(
        wrap->ComboBar()->Controls()->Add(office::msoControlPopup, std::nullopt, std::nullopt, std::nullopt, true));
    popup->Tag(tag);
    popup->Caption(tag);
    return popup;
  }
  std::shared_ptr<frmCategories> LoadedEditor() { return LoadEditorInPane(wrap, explorer); }
  std::vector<office::CommandExecutionRecord> Executions() { return app->CommandBarSystem()->Executions(); }
};

class ViewVersionTest : public ViewTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(ViewVersionTest, TheToolbarServicesWorkOnlyWhereTheToolbarIs) {
  const std::int32_t version = GetParam();
  Start(version);
  const bool toolbar = version <= 12;
  if (toolbar) wrap->LoadExplorer("test");
  app->CommandBarSystem()->ClearExecutions();

  wrap->SetExplViewColumns(false);
  EXPECT_EQ(wrap->SetColumnsTimer() != nullptr, toolbar);

  auto bar = explorer->CommandBars()->Add(std::string("Picks"), office::msoBarTop, false, true);
  auto popup = std::static_pointer_cast<office::CommandBarPopup>(bar->Controls()->Add(office::msoControlPopup));
  popup->Tag("Filter.RootMenu");
  wrap->ExpandMenu(popup);
  EXPECT_EQ(wrap->ExpandMenuTimer() != nullptr, toolbar);

  wrap->RefreshCurrentView();
  EXPECT_EQ(Executions().empty(), !toolbar);

  wrap->RefreshMenuIcons();
  EXPECT_EQ(DebugLogText().find("ExplWrap.RefreshMenuIcons ID:1") != std::string::npos, version == 12);
  EXPECT_THAT(ErrorLogText(), Not(HasSubstr("ExplWrap.")));
}

TEST_P(ViewVersionTest, IconsRedrawTheWindowOnOutlook2007AndRefreshALoadedEditor) {
  const std::int32_t version = GetParam();
  Start(version);
  wrap->RefreshExplorerIcons(true, true);
  ASSERT_NE(wrap->ExistingCategoryEditor(), nullptr) << "the form object is made, not loaded";
  EXPECT_FALSE(wrap->ExistingCategoryEditor()->Loaded());
  EXPECT_TRUE(wrap->ExistingCategoryEditor()->Received().empty());

  const auto form = LoadedEditor();
  wrap->RefreshExplorerIcons(true, true);
  wrap->RefreshExplorerIcons(false, false);
  const std::vector<std::string> expected = version == 12
                                                ? std::vector<std::string>{"RedrawLockedClientWindow", "RefreshIcons"}
                                                : std::vector<std::string>{"RefreshIcons"};
  EXPECT_EQ(form->Received(), expected);
  EXPECT_EQ(Count(DebugLogText(), "ExplWrap.RefreshExplorerIcons ID:1"), 3u);
}

INSTANTIATE_TEST_SUITE_P(Versions, ViewVersionTest, ::testing::Values(11, 12, 14, 15),
                         [](const ::testing::TestParamInfo<std::int32_t>& info) {
                           return "Outlook" + std::to_string(info.param);
                         });

// --- Column widths --------------------------------------------------------------

TEST_F(ViewTest, WithoutAnEditorInTheReadingPaneTheWidthsFollow100msLater) {
  for (const bool readingPane : {false, true}) {
    Start(12);
    explorer->ShowPane(3, readingPane);
    wrap->SetExplViewColumns(false);
    ASSERT_NE(wrap->SetColumnsTimer(), nullptr) << readingPane;
    EXPECT_EQ(wrap->SetColumnsTimer()->Interval(), 100);
    EXPECT_TRUE(wrap->SetColumnsTimer()->Enabled());
    EXPECT_THAT(DebugLogText(), HasSubstr("ExplWrap.SetExplViewColumns ID:1"));
    wrap.reset();
    explorer.reset();
  }
}

TEST_F(ViewTest, ALoadedEditorBesideTheReadingPaneAppliesTheWidthsItselfOrAfterItsDrag) {
  Start(11);
  explorer->ShowPane(3, true);
  const auto form = LoadedEditor();
  wrap->SetExplViewColumns(false);
  EXPECT_EQ(wrap->SetColumnsTimer(), nullptr);
  EXPECT_EQ(form->Received(), (std::vector<std::string>{"ReloadView", "InstallNoDragDialog"}));
  EXPECT_FALSE(form->ReloadView());

  form->Dragging(true);
  wrap->SetExplViewColumns(false);
  EXPECT_TRUE(form->ReloadView()) << "the end of the drag installs the watch";
  EXPECT_EQ(form->Received(), (std::vector<std::string>{"ReloadView", "InstallNoDragDialog", "ReloadView"}));
  EXPECT_EQ(wrap->SetColumnsTimer(), nullptr);
}

TEST_F(ViewTest, ALongSessionKeepsOnlyTheEditorsRecentMembers) {
  Start(11);
  const auto form = LoadedEditor();
  for (int i = 0; i < 10000; ++i) form->ReloadView(i % 2 == 0);
  form->ReloadConstraints();
  EXPECT_LE(form->Received().size(), 4096u) << "the list of members run must not grow with every switch";
  EXPECT_GE(form->Received().size(), 2048u);
  EXPECT_EQ(form->Received().back(), "ReloadConstraints");
  EXPECT_EQ(form->Received()[form->Received().size() - 2], "ReloadView");
}

TEST_F(ViewTest, AFailureOfTheReadingPaneQuestionIsRecordedWithTheAnswerAndPassedOn) {
  Start(12);
  explorer->faults.Fail("IsPaneVisible", 0x80004005, "The operation failed.");
  const PendingError e = RaisedBy([&] { wrap->SetExplViewColumns(true); });
  EXPECT_NE(e.number, 0);
  EXPECT_THAT(e.description, HasSubstr("ExplWrap.SetExplViewColumns"));
  EXPECT_THAT(e.description, HasSubstr("bReadingPane"));
}

// --- Re-opening a menu after a pick ---------------------------------------------------

TEST_F(ViewTest, TheDerazozadeMenuWithoutAnEditorOpensAgainAtOnce) {
  StartWithToolbar(12);
  const auto popup = RootPopup("Derazozade.RootMenu");
  wrap->ExpandMenu(popup);
  EXPECT_EQ(popup->OpenCount(), 1);
  EXPECT_EQ(wrap->ExpandMenuTimer(), nullptr);
  EXPECT_EQ(wrap->ExpandedPopup(), nullptr);
  wrap->ExpandMenu(nullptr);
  EXPECT_EQ(wrap->ExpandMenuTimer(), nullptr);
}

TEST_F(ViewTest, OtherMenusOpenAgainAfterFiveSecondsAndOnlyTheLastPick) {
  StartWithToolbar(11);
  LoadedEditor();
  const auto derazozade = RootPopup("Derazozade.RootMenu");  // with an editor: by the timer too
  const auto filter = RootPopup("Filter.RootMenu");
  wrap->ExpandMenu(derazozade);
  ASSERT_NE(wrap->ExpandMenuTimer(), nullptr);
  EXPECT_EQ(wrap->ExpandMenuTimer()->Interval(), 5000);
  Advance(3000);
  wrap->ExpandMenu(filter);
  Advance(2500);
  EXPECT_EQ(derazozade->OpenCount(), 0) << "replaced by the second pick";
  EXPECT_EQ(filter->OpenCount(), 0);
  Advance(2500);
  EXPECT_EQ(filter->OpenCount(), 1);
  EXPECT_EQ(wrap->ExpandMenuTimer(), nullptr);
  EXPECT_EQ(wrap->ExpandedPopup(), nullptr);
  Advance(10000);
  EXPECT_EQ(derazozade->OpenCount(), 0);
  EXPECT_EQ(filter->OpenCount(), 1);
}

TEST_F(ViewTest, APopupGoneBeforeTheTimerFiresIsPassedOverQuietly) {
  StartWithToolbar(12);
  const auto filter = RootPopup("Filter.RootMenu");
  wrap->ExpandMenu(filter);
  filter->Delete();
  Advance(5000);
  EXPECT_EQ(wrap->ExpandedPopup(), nullptr);
  EXPECT_EQ(wrap->ExpandMenuTimer(), nullptr);
  EXPECT_THAT(ErrorLogText(), Not(HasSubstr("ExpandMenu")));
}

// --- Applying the current view again ----------------------------------------------------

TEST_F(ViewTest, TheCurrentViewRunsAgainThenTheRefreshCommandMarkedAsRefreshing) {
  for (const std::int32_t version : {11, 12}) {
    StartWithToolbar(version);
    const std::string view = explorer->CurrentView()->Name();
    std::vector<bool> marks;
    auto sink = explorer->events.ViewSwitch.Connect([&] { marks.push_back(wrap->RefreshingView()); });
    app->CommandBarSystem()->ClearExecutions();
    // One left over from an earlier run goes first.
    wrap->ComboBar()->Controls()->Add(office::msoControlButton, 1661, std::nullopt, std::nullopt, true);
    wrap->RefreshCurrentView();
    const auto runs = Executions();
    ASSERT_EQ(runs.size(), 2u) << version;
    EXPECT_EQ(runs[0].onAction, outlook::kCurrentViewAction);
    EXPECT_EQ(runs[0].parameter, view);
    EXPECT_EQ(runs[1].id, 1661);
    EXPECT_EQ(marks, (std::vector<bool>{false, true}));
    EXPECT_FALSE(wrap->RefreshingView());
    EXPECT_EQ(wrap->ComboBar()->FindControl(std::nullopt, 1661), nullptr) << "the bar never keeps one";
    sink.Disconnect();
    wrap.reset();
    explorer.reset();
  }
}

TEST_F(ViewTest, WithoutAPressedViewEntryOnlyTheRefreshCommandRuns) {
  StartWithToolbar(12);
  auto popup =
      std::static_pointer_cast<office::CommandBarPopup>(explorer->CommandBars()->FindControl(std::nullopt, 30124));
  ASSERT_NE(popup, nullptr);
  for (const auto& control : popup->Controls()->All())
    std::static_pointer_cast<office::CommandBarButton>(control)->State(office::msoButtonUp);
  app->CommandBarSystem()->ClearExecutions();
  wrap->RefreshCurrentView();
  ASSERT_EQ(Executions().size(), 1u);
  EXPECT_EQ(Executions()[0].id, 1661);
}

TEST_F(ViewTest, AFailedRefreshDoesNotLeaveLaterViewSwitchesMarked) {
  StartWithToolbar(12);
  bool refreshing = false;
  auto sink = explorer->events.ViewSwitch.Connect([&] {
    if (wrap->RefreshingView()) {
      refreshing = true;
      throw platform::ComError(static_cast<std::int32_t>(0x80004005), "The operation failed.");
    }
  });
  const PendingError e = RaisedBy([&] { wrap->RefreshCurrentView(); });
  ASSERT_TRUE(refreshing);
  EXPECT_NE(e.number, 0);
  EXPECT_THAT(e.description, HasSubstr("ExplWrap.RefreshCurrentView"));
  EXPECT_FALSE(wrap->RefreshingView());
}

}  // namespace
}  // namespace qy::test
