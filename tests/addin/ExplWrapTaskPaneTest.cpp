// The Category Editor's task pane of a main window (Outlook 2010 and 2013):
// creating it, placing it by the layout of the window's scope, loading the
// editor into it, the one delayed retry, saving, docking, floating, closing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/HuntERR31.h"
#include "core/mSettings.h"
#include "core/qyTimer.h"
#include "settings_ui/layouts/mSettingsTaskPane.h"
#include "tests/addin/ExplWrapTestFixture.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class TaskPaneTest : public ExplWrapPaneTest {
protected:
  office::CustomTaskPanePtr Pane() { return wrap->TaskPane(); }
  bool EditorLoaded() { return wrap->ExistingCategoryEditor() && wrap->ExistingCategoryEditor()->Loaded(); }
  platform::HWND MainWindow() { return explorer->Hwnd(); }
  // A layouts document whose one scope (all windows) holds the pane's layout.
  void SavedPane(const std::string& attributes) {
    Layouts("<Layouts Version=\"1.0\" CategoryEditorSharedPosition=\"0\"><TaskPane " + attributes + "/></Layouts>");
  }
};

// The cases that every version with task panes runs.
class TaskPaneVersionTest : public TaskPaneTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(TaskPaneVersionTest, WithoutAFactoryNothingIsMadeAndNothingFails) {
  Start(GetParam(), false);
  EXPECT_EQ(RaisedBy([&] { wrap->InitTaskPane(); }).number, 0);
  EXPECT_EQ(RaisedBy([&] { wrap->LoadTaskPane(true, true); }).number, 0);
  EXPECT_EQ(Pane(), nullptr);
  EXPECT_FALSE(wrap->TaskPaneIsVisible());
  EXPECT_FALSE(EditorLoaded());
}

TEST_P(TaskPaneVersionTest, AFirstStartDocksThePaneLeftShowsItAndLoadsTheEditorWritingNoLayout) {
  {
    Start(GetParam());
    EXPECT_FALSE(wrap->TaskPaneIsVisible());
    wrap->InitTaskPane();
    ASSERT_NE(Pane(), nullptr);
    EXPECT_EQ(Pane()->Title(), "Categories");
    EXPECT_EQ(Pane()->DockPosition(), office::msoCTPDockPositionLeft);
    EXPECT_EQ(Pane()->Width(), 163);
    EXPECT_TRUE(wrap->TaskPaneIsVisible());
    EXPECT_TRUE(EditorLoaded());
    // Not asked by the user: the editor reads at the next selection change.
    EXPECT_TRUE(wrap->ExistingCategoryEditor()->Received().empty());
    EXPECT_FALSE(LayoutsRoot().child("TaskPane")) << "loading writes no layout";
    EXPECT_EQ(LayoutsRoot().attribute("CategoryEditorSharedPosition").value(), std::string("0"));
    EXPECT_THAT(DebugLogText(), HasSubstr("Source: ExplWrap.InitTaskPane ID:1\r\n"));
    EXPECT_THAT(DebugLogText(), HasSubstr("Source: ExplWrap.LoadTaskPane ID:1\r\n"));
    // Once per window.
    wrap->InitTaskPane();
    EXPECT_EQ(Count(DebugLogText(), "ExplWrap.InitTaskPane ID:"), 1u);
    EXPECT_EQ(factory->Panes().size(), 1u);
  }
}

TEST_F(TaskPaneTest, AHiddenSavedPaneStaysHiddenUntilTheUserAsksAndThenTheSelectionIsRead) {
  Start(14);
  SavedPane("DockPosition=\"2\" Width=\"250\" Height=\"300\" Visible=\"False\"");
  wrap->InitTaskPane();
  ASSERT_NE(Pane(), nullptr);
  EXPECT_EQ(Pane()->DockPosition(), office::msoCTPDockPositionRight);
  EXPECT_EQ(Pane()->Width(), 250);
  EXPECT_FALSE(Pane()->Visible());
  EXPECT_FALSE(EditorLoaded()) << "the editor is loaded only into a visible pane";

  wrap->LoadTaskPane(true, true);
  EXPECT_TRUE(Pane()->Visible());
  ASSERT_TRUE(EditorLoaded());
  const auto form = wrap->ExistingCategoryEditor();
  EXPECT_EQ(form->Received(), (std::vector<std::string>{"Selection", "ReadCategories"}));
  ASSERT_NE(form->Selection(), nullptr);
  EXPECT_EQ(form->Selection()->Count(), 1);
  EXPECT_EQ(factory->Panes().size(), 1u) << "the pane is made once";
  EXPECT_FALSE(wrap->LoadingTaskPane());
}

TEST_F(TaskPaneTest, TheVisibilityEventsOfALoadArriveWhileTheLoadingMarkIsSet) {
  Start(15);
  std::vector<bool> marks;
  platform::Connection created, visible;
  created = factory->PaneCreated.Connect([&](office::CustomTaskPanePtr pane) {
    visible =
        pane->VisibleStateChange.Connect([&](office::CustomTaskPanePtr) { marks.push_back(wrap->LoadingTaskPane()); });
  });
  wrap->InitTaskPane();
  EXPECT_EQ(marks, (std::vector<bool>{true}));
  wrap->CloseTaskPane();
  EXPECT_EQ(marks, (std::vector<bool>{true, false}));
}

TEST_F(TaskPaneTest, EachSavedDockPositionRestoresItsOwnSizesAndAlwaysTheVisibility) {
  struct Case {
    std::int32_t dock;
    std::int32_t width, height;  // expected after the load
    bool visible;
  };
  // Saved: Width 240, Height 180; the pane starts at 200 x 200, docked right.
  const std::vector<Case> cases = {
      {0, 240, 200, true},  {2, 240, 200, false}, {1, 200, 180, true},
      {3, 200, 180, false}, {4, 240, 180, true},  {7, 200, 200, false},
  };
  Start(14);
  for (const Case& c : cases) {
    const auto pane = factory->CreateCTP(ExplWrap::kTaskPaneProgID, "Categories",
                                         office::ObjectRef(office::ObjectKind::Explorer, explorer, "Explorer"));
    const std::string visible = c.visible ? "True" : "0";
    SavedPane("DockPosition=\"" + std::to_string(c.dock) + "\" Width=\"240\" Height=\"180\" Visible=\"" + visible +
              "\"");
    mSettings::LoadTaskPaneLayout(pane, explorer, MainWindow(), false);
    EXPECT_EQ(pane->Width(), c.width) << c.dock;
    EXPECT_EQ(pane->Height(), c.height) << c.dock;
    EXPECT_EQ(pane->Visible(), c.visible) << c.dock;
    if (c.dock <= 4) {
      EXPECT_EQ(pane->DockPosition(), c.dock);
    }
    pane->Delete();
  }
}

TEST_F(TaskPaneTest, ALoadTakesOneRedrawLockAndOnlyWhenSomethingChanges) {
  Start(14);
  const auto pane = factory->CreateCTP(ExplWrap::kTaskPaneProgID, "Categories",
                                       office::ObjectRef(office::ObjectKind::Explorer, explorer, "Explorer"));
  SavedPane("DockPosition=\"0\" Width=\"300\" Height=\"200\" Visible=\"True\"");
  mSettings::LoadTaskPaneLayout(pane, explorer, MainWindow(), true);
  EXPECT_EQ(Win().Painting(MainWindow()).redrawOffCount, 1) << "dock and width changed: one lock";
  EXPECT_TRUE(Win().Painting(MainWindow()).redrawOn);
  mSettings::LoadTaskPaneLayout(pane, explorer, MainWindow(), true);
  EXPECT_EQ(Win().Painting(MainWindow()).redrawOffCount, 1) << "nothing changed: no lock";
}

TEST_F(TaskPaneTest, ADamagedSavedLayoutFailsToTheCallerKeepsWhatWasAppliedAndReleasesTheLock) {
  Start(14);
  const auto pane = factory->CreateCTP(ExplWrap::kTaskPaneProgID, "Categories",
                                       office::ObjectRef(office::ObjectKind::Explorer, explorer, "Explorer"));
  SavedPane("DockPosition=\"0\" Width=\"wide\" Height=\"200\" Visible=\"True\"");
  const PendingError e = RaisedBy([&] { mSettings::LoadTaskPaneLayout(pane, explorer, MainWindow(), true); });
  EXPECT_EQ(e.number, 13);
  EXPECT_THAT(e.description, HasSubstr("mSettings.LoadTaskPaneLayout"));
  EXPECT_THAT(e.description, HasSubstr("lDockPosition"));
  EXPECT_EQ(pane->DockPosition(), office::msoCTPDockPositionLeft) << "the dock position was applied";
  EXPECT_TRUE(Win().Painting(MainWindow()).redrawOn);
  EXPECT_EQ(Win().Painting(MainWindow()).redrawOffCount, 1);
}

TEST_P(TaskPaneVersionTest, APaneThatCannotBeMadeIsTriedOnceMoreAfterASecondAndThenFailsToTheCaller) {
  {
    Start(GetParam());
    factory->faults.Fail("CreateCTP", static_cast<std::int32_t>(0x80004005), "Unspecified error");
    EXPECT_EQ(RaisedBy([&] { wrap->InitTaskPane(); }).number, 0) << "the first failure is not passed on";
    EXPECT_EQ(Pane(), nullptr);
    ASSERT_NE(wrap->LoadCETimer(), nullptr);
    EXPECT_EQ(wrap->LoadCETimer()->Interval(), 1000);
    EXPECT_TRUE(wrap->LoadCETimer()->Enabled());
    EXPECT_EQ(Count(ErrorLogText(), "ExplWrap.LoadCETimer was activated."), 1u);
    EXPECT_THAT(ErrorLogText(), Not(HasSubstr("Unspecified error")));

    // The second attempt (what the timer runs) fails too: now it is recorded
    // and goes to the caller, and no third attempt is armed.
    const std::shared_ptr<qyTimer> armed = wrap->LoadCETimer();
    const PendingError e = RaisedBy([&] { wrap->LoadTaskPane(false, true); });
    EXPECT_NE(e.number, 0);
    EXPECT_THAT(e.description, HasSubstr("ExplWrap.LoadTaskPane"));
    EXPECT_THAT(e.description, HasSubstr("strCTPTypeName"));
    EXPECT_EQ(wrap->LoadCETimer(), armed);
    EXPECT_EQ(Count(ErrorLogText(), "ExplWrap.LoadCETimer was activated."), 1u);
    EXPECT_FALSE(wrap->LoadingTaskPane());
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, TaskPaneVersionTest, ::testing::Values(14, 15),
                         [](const ::testing::TestParamInfo<std::int32_t>& info) {
                           return "Outlook" + std::to_string(info.param);
                         });

TEST_F(TaskPaneTest, ARetryThatSucceedsLoadsThePane) {
  Start(14);
  factory->faults.Fail("CreateCTP", static_cast<std::int32_t>(0x80004005), "Unspecified error");
  wrap->InitTaskPane();
  factory->faults = platform::Faults();
  wrap->LoadTaskPane(false, true);
  ASSERT_NE(Pane(), nullptr);
  EXPECT_TRUE(Pane()->Visible());
  EXPECT_TRUE(EditorLoaded());
}

TEST_F(TaskPaneTest, PositionDocksThePaneAndSavesTheLayoutInTheWindowsScope) {
  Start(15);
  Layouts("<Layouts Version=\"1.0\" CategoryEditorSharedPosition=\"2\"/>");
  wrap->InitTaskPane();
  wrap->PositionTaskPane(office::msoCTPDockPositionBottom);
  EXPECT_EQ(Pane()->DockPosition(), office::msoCTPDockPositionBottom);
  const pugi::xml_node saved = LayoutsRoot().child("ItemType").child("View").child("TaskPane");
  ASSERT_TRUE(saved) << "per view: ItemType/View/TaskPane";
  EXPECT_EQ(LayoutsRoot().child("ItemType").attribute("Type").value(), std::string("0"));
  EXPECT_EQ(saved.attribute("DockPosition").value(), std::string("3"));
  EXPECT_EQ(saved.attribute("Width").value(), std::to_string(Pane()->Width()));
  EXPECT_EQ(saved.attribute("Height").value(), std::to_string(Pane()->Height()));
  EXPECT_EQ(saved.attribute("Visible").value(), std::string("True"));
  // Saving again rewrites the one element.
  wrap->CloseTaskPane();
  wrap->SaveExplorerTaskPaneLayout();
  EXPECT_EQ(std::distance(LayoutsRoot().children("ItemType").begin(), LayoutsRoot().children("ItemType").end()), 1);
  EXPECT_EQ(LayoutsRoot().child("ItemType").child("View").child("TaskPane").attribute("Visible").value(),
            std::string("False"));
}

TEST_F(TaskPaneTest, ASaveRewritesTheFirstOfEachLayoutAttributeInPlaceAndAppendsTheMissingOnesInOrder) {
  Start(14);
  wrap->InitTaskPane();
  const auto pane = Pane();
  pane->DockPosition(office::msoCTPDockPositionRight);
  pane->Width(250);
  const std::string now = "DockPosition=\"2\" Width=\"250\" Height=\"" + std::to_string(pane->Height()) + "\"";
  struct Case {
    std::string saved;     // the element's attributes before the save
    std::string expected;  // and after it
  };
  const std::vector<Case> cases = {
      {"", now + " Visible=\"True\""},
      {now + " Visible=\"True\"", now + " Visible=\"True\""},
      {"Visible=\"False\" Extra=\"x\" Width=\"10\"",
       "Visible=\"True\" Extra=\"x\" Width=\"250\" DockPosition=\"2\" Height=\"" + std::to_string(pane->Height()) +
           "\""},
      {"Width=\"1\" Width=\"2\" DockPositions=\"9\"",
       "Width=\"250\" Width=\"2\" DockPositions=\"9\" DockPosition=\"2\" Height=\"" + std::to_string(pane->Height()) +
           "\" Visible=\"True\""},
  };
  for (const Case& c : cases) {
    SavedPane(c.saved);
    mSettings::SaveTaskPaneLayout(pane, explorer);
    std::string text;
    for (pugi::xml_attribute a = LayoutsRoot().child("TaskPane").first_attribute(); a; a = a.next_attribute())
      text += std::string(text.empty() ? "" : " ") + a.name() + "=\"" + a.value() + "\"";
    EXPECT_EQ(text, c.expected) << c.saved;
  }
}

TEST_F(TaskPaneTest, ALoadReadsSavedTextsThatAreNoPlainNumbersAsTheLanguageConvertsThem) {
  struct Case {
    std::string width, visible;
    std::int32_t expectedWidth;
    bool expectedVisible;
  };
  const std::vector<Case> cases = {
      {"240", "True", 240, true}, {" 240 ", "true", 240, true}, {"2.4E2", "FALSE", 240, false},
      {"&HF0", "-1", 240, true},  {"0240", "0", 240, false},    {"239.5", " False ", 240, false},
  };
  Start(14);
  for (const Case& c : cases) {
    const auto pane = factory->CreateCTP(ExplWrap::kTaskPaneProgID, "Categories",
                                         office::ObjectRef(office::ObjectKind::Explorer, explorer, "Explorer"));
    SavedPane("DockPosition=\"0\" Width=\"" + c.width + "\" Height=\"100\" Visible=\"" + c.visible + "\"");
    mSettings::LoadTaskPaneLayout(pane, explorer, MainWindow(), false);
    EXPECT_EQ(pane->Width(), c.expectedWidth) << c.width;
    EXPECT_EQ(pane->Visible(), c.expectedVisible) << c.visible;
    pane->Delete();
  }
}

TEST_F(TaskPaneTest, AWindowWithoutAReadableFolderNeitherLoadsNorSavesALayout) {
  Start(14);
  wrap->InitTaskPane();
  // The editor's host saves the layout at every resize of the pane: the
  // folder is unreadable before the user resizes it.
  explorer->faults.Fail("CurrentFolder", 0x80004005, "The operation failed.");
  Pane()->UserResize(222, -1);
  EXPECT_FALSE(LayoutsRoot().child("TaskPane")) << "the resize saved nothing";
  wrap->SaveExplorerTaskPaneLayout();
  EXPECT_FALSE(LayoutsRoot().child("TaskPane"));
  mSettings::LoadTaskPaneLayout(Pane(), explorer, MainWindow(), false);
  EXPECT_EQ(Pane()->Width(), 222) << "the defaults are not applied either";
}

TEST_F(TaskPaneTest, CloseHidesThePaneAndKeepsIt) {
  Start(14);
  wrap->InitTaskPane();
  const auto pane = Pane();
  wrap->CloseTaskPane();
  EXPECT_EQ(Pane(), pane);
  EXPECT_FALSE(wrap->TaskPaneIsVisible());
  EXPECT_FALSE(Win().IsWindowVisible(pane->DockedHwnd()));
}

TEST_F(TaskPaneTest, FloatAnswersFalseForADockedHiddenOrNotYetSeparatePane) {
  Start(14);
  wrap->InitTaskPane();
  mSettings::SaveXMLSetting("Category Editor", "Left", 300);
  mSettings::SaveXMLSetting("Category Editor", "Top", 200);
  EXPECT_FALSE(wrap->FloatTaskPane()) << "docked";
  Pane()->DockPosition(office::msoCTPDockPositionFloating);
  EXPECT_FALSE(wrap->FloatTaskPane()) << "not a window of its own before the message loop ran";
  Win().DoEvents();
  // (The editor's host placed the new window at its first resize.) Put
  // elsewhere and hidden, the window is left alone.
  const platform::HWND floating = Pane()->FloatingHwnd();
  ASSERT_NE(floating, 0u);
  Win().SetWindowPos(floating, 0, 100, 120, 0, 0, platform::SWP_NOSIZE | platform::SWP_NOZORDER);
  wrap->CloseTaskPane();
  EXPECT_FALSE(wrap->FloatTaskPane()) << "hidden";
  platform::RECT rect{};
  Win().GetWindowRect(floating, rect);
  EXPECT_EQ(rect.left, 100) << "untouched";
  EXPECT_THAT(ErrorLogText(), Not(HasSubstr("FloatTaskPane")));
}

TEST_F(TaskPaneTest, AFloatingPaneGoesToTheSavedPlaceKeptOnAScreen) {
  struct Case {
    std::int32_t left, top;
    bool moved;
  };
  // -999: nothing saved.
  const std::vector<Case> cases = {{300, 200, true}, {-999, 200, false}, {-40000, -40000, true}};
  Start(15);
  wrap->InitTaskPane();
  Pane()->DockPosition(office::msoCTPDockPositionFloating);
  Win().DoEvents();
  const platform::HWND floating = Pane()->FloatingHwnd();
  ASSERT_NE(floating, 0u);
  EXPECT_EQ(mSettings::TaskPaneTopWindow(Pane()->ContentControl()), floating);
  for (const Case& c : cases) {
    Win().SetWindowPos(floating, 0, 100, 120, 0, 0, platform::SWP_NOSIZE | platform::SWP_NOZORDER);
    mSettings::SaveXMLSetting("Category Editor", "Left", c.left);
    mSettings::SaveXMLSetting("Category Editor", "Top", c.top);
    platform::RECT before{}, after{};
    Win().GetWindowRect(floating, before);
    EXPECT_TRUE(wrap->FloatTaskPane()) << c.left;
    Win().GetWindowRect(floating, after);
    EXPECT_EQ(after.right - after.left, before.right - before.left) << "the size stays";
    if (!c.moved) {
      EXPECT_EQ(after.left, 100);
      EXPECT_EQ(after.top, 120);
    } else if (c.left == 300) {
      EXPECT_EQ(after.left, 300);
      EXPECT_EQ(after.top, 200);
    } else {
      // Off every monitor: back inside the primary monitor's work area.
      platform::MONITORINFO info{};
      info.cbSize = sizeof(info);
      Win().GetMonitorInfo(Win().MonitorFromPoint({0, 0}, 1), info);
      EXPECT_GE(after.left, info.rcWork.left);
      EXPECT_GE(after.top, info.rcWork.top);
      EXPECT_LE(after.right, info.rcWork.right);
    }
  }
}

// The editor's docking host follows the task pane's content window: each
// resize saves the pane's layout, and the first resize of a float puts the
// window at the saved place, once in the editor's life.
TEST_F(TaskPaneTest, EachResizeSavesThePaneAndTheFirstFloatGoesToTheSavedPlaceOnce) {
  Start(14);
  wrap->InitTaskPane();
  ASSERT_TRUE(EditorLoaded());
  Pane()->UserResize(260, -1);
  EXPECT_EQ(LayoutsRoot().child("TaskPane").attribute("Width").value(), std::string("260"));
  mSettings::SaveXMLSetting("Category Editor", "Left", 300);
  mSettings::SaveXMLSetting("Category Editor", "Top", 200);
  Pane()->DockPosition(office::msoCTPDockPositionFloating);
  Win().DoEvents();
  const platform::HWND floating = Pane()->FloatingHwnd();
  ASSERT_NE(floating, 0u);
  Pane()->UserResize(280, -1);
  platform::RECT rect{};
  Win().GetWindowRect(floating, rect);
  EXPECT_EQ(rect.left, 300);
  EXPECT_EQ(rect.top, 200);
  // Put elsewhere by the user, the window stays there at later resizes.
  Win().SetWindowPos(floating, 0, 100, 120, 0, 0, platform::SWP_NOSIZE | platform::SWP_NOZORDER);
  Pane()->UserResize(290, -1);
  Win().GetWindowRect(floating, rect);
  EXPECT_EQ(rect.left, 100);
  EXPECT_EQ(rect.top, 120);
  EXPECT_EQ(LayoutsRoot().child("TaskPane").attribute("Width").value(), std::string("290"));
  EXPECT_THAT(ErrorLogText(), Not(HasSubstr("DockTaskPane_Resize")));
}

TEST_F(TaskPaneTest, AStoredFloatingPlaceThatIsNoNumberIsLoggedAndAskedForAgain) {
  Start(14);
  wrap->InitTaskPane();
  Pane()->DockPosition(office::msoCTPDockPositionFloating);
  Win().DoEvents();
  // The resizes of the float saved the window's place; the stored text is
  // damaged after them.
  mSettings::SaveXMLSetting("Category Editor", "Left", "far");
  mSettings::SaveXMLSetting("Category Editor", "Top", 20);
  EXPECT_FALSE(wrap->FloatTaskPane());
  EXPECT_THAT(ErrorLogText(), HasSubstr("mSettings.LoadTaskPaneFloatPosition"));
}

}  // namespace
}  // namespace qy::test
