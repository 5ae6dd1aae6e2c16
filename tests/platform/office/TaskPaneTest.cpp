#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/office/AddIn.h"

namespace qy::office {
namespace {

struct FakeExplorer {};

class TaskPaneTest : public ::testing::Test {
protected:
  void SetUp() override {
    explorer_ = std::make_shared<FakeExplorer>();
    active_ = std::make_shared<FakeExplorer>();
    factory_.RegisterControl("TWQuillory.ctlTaskPane",
                             [] { return std::make_shared<SimpleTaskPaneContent>("TWQuillory.ctlTaskPane"); });
    factory_.SetActiveWindow([this] { return ObjectRef(ObjectKind::Explorer, active_, "Explorer"); });
  }
  ObjectRef Explorer() { return ObjectRef(ObjectKind::Explorer, explorer_, "Explorer"); }

  std::shared_ptr<FakeExplorer> explorer_, active_;
  CTPFactory factory_;
};

TEST_F(TaskPaneTest, ANewPaneIsHiddenAndReportsItsChanges) {
  auto pane = factory_.CreateCTP("twquillory.CTLTASKPANE", "Categories", Explorer());
  ASSERT_TRUE(pane);
  EXPECT_EQ(pane->Title(), "Categories");
  EXPECT_FALSE(pane->Visible());
  EXPECT_EQ(pane->DockPosition(), msoCTPDockPositionRight);
  EXPECT_TRUE(pane->Window().Is(Explorer()));
  EXPECT_EQ(pane->ContentControl()->ProgId(), "TWQuillory.ctlTaskPane");

  std::vector<std::string> events;
  auto a = pane->VisibleStateChange.Connect(
      [&](CustomTaskPanePtr p) { events.push_back(std::string("visible:") + (p->Visible() ? "True" : "False")); });
  auto b = pane->DockPositionStateChange.Connect(
      [&](CustomTaskPanePtr p) { events.push_back("dock:" + std::to_string(p->DockPosition())); });
  pane->Visible(true);
  pane->Visible(true);  // no change, no event
  pane->DockPosition(msoCTPDockPositionLeft);
  pane->Width(163);
  pane->UserClose();
  EXPECT_EQ(events, (std::vector<std::string>{"visible:True", "dock:0", "visible:False"}));
  EXPECT_EQ(pane->Width(), 163);

  // Left and right panes have no height of their own, top and bottom no width.
  EXPECT_THROW(pane->Height(100), platform::ComError);
  pane->DockPosition(msoCTPDockPositionTop);
  EXPECT_THROW(pane->Width(100), platform::ComError);
  EXPECT_THROW(pane->DockPosition(7), platform::ComError);

  pane->DockPositionRestrict(msoCTPDockPositionRestrictNoHorizontal);
  EXPECT_THROW(pane->DockPosition(msoCTPDockPositionBottom), platform::ComError);
  EXPECT_TRUE(pane->UserDock(msoCTPDockPositionFloating));
  EXPECT_FALSE(pane->UserDock(msoCTPDockPositionTop));
}

TEST_F(TaskPaneTest, CreationNeedsARegisteredControlAndTakesTheActiveWindowWhenNoneIsGiven) {
  try {
    factory_.CreateCTP("TWQuillory.NotInstalled", "Categories", Explorer());
    FAIL() << "an unregistered control was created";
  } catch (const platform::ComError& e) {
    EXPECT_EQ(e.number(), static_cast<std::int32_t>(0x80004005u));
  }
  auto pane = factory_.CreateCTP("TWQuillory.ctlTaskPane", "Categories");
  EXPECT_TRUE(pane->Window().Is(ObjectRef(ObjectKind::Explorer, active_)));
  EXPECT_EQ(factory_.Panes().size(), 1u);

  pane->Delete();
  EXPECT_TRUE(factory_.Panes().empty());
  EXPECT_THROW(pane->Visible(), platform::ComError);
}

}  // namespace
}  // namespace qy::office
