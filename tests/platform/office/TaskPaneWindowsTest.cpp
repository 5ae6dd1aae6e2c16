// A task pane's windows in its main window: docked, floating as a window of
// its own after the message loop ran, docked again, deleted. And a popup's
// Execute, which drops its menu down.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Machine.h"
#include "platform/office/AddIn.h"
#include "platform/office/CommandBars.h"
#include "platform/win/Windows.h"

namespace qy::office {
namespace {

struct FakeExplorer {};

class TaskPaneWindowsTest : public ::testing::Test {
protected:
  void SetUp() override {
    machine_ = platform::Machine::InMemory();
    platform::WindowSpec main;
    main.className = "rctrl_renwnd32";
    main.text = "Inbox - Outlook";
    main.rect = {0, 0, 1000, 700};
    main_ = W().CreateWindowEx(main);
    explorer_ = std::make_shared<FakeExplorer>();
    factory_.RegisterControl("TWQuillory.qyTaskPane",
                             [] { return std::make_shared<SimpleTaskPaneContent>("TWQuillory.qyTaskPane"); });
    factory_.SetWindows(&W(), [this](const ObjectRef& window) -> std::uint32_t {
      return window.Kind() == ObjectKind::Explorer ? main_ : 0;
    });
  }
  platform::Windows& W() { return machine_->windows(); }
  CustomTaskPanePtr Pane() {
    return factory_.CreateCTP("TWQuillory.qyTaskPane", "Categories",
                              ObjectRef(ObjectKind::Explorer, explorer_, "Explorer"));
  }
  platform::HWND Root(platform::HWND hwnd) { return W().GetAncestor(hwnd, platform::GA_ROOT); }

  std::unique_ptr<platform::Machine> machine_;
  platform::HWND main_ = 0;
  std::shared_ptr<FakeExplorer> explorer_;
  CTPFactory factory_;
};

TEST_F(TaskPaneWindowsTest, TheContentLivesInTheMainWindowAndShowsWithThePane) {
  const auto pane = Pane();
  const platform::HWND content = pane->ContentControl()->Hwnd();
  ASSERT_NE(content, 0u);
  EXPECT_EQ(content, pane->ContentHwnd());
  EXPECT_EQ(Root(content), main_);
  EXPECT_EQ(W().GetClassName(pane->DockedHwnd()), "MsoWorkPane");
  EXPECT_EQ(W().GetWindowText(pane->DockedHwnd()), "Categories");
  EXPECT_FALSE(W().IsWindowVisible(content));
  pane->Visible(true);
  EXPECT_TRUE(W().IsWindowVisible(content));
  pane->DockPosition(msoCTPDockPositionLeft);
  pane->Width(180);
  platform::RECT rect{};
  W().GetWindowRect(pane->DockedHwnd(), rect);
  EXPECT_EQ(rect.right - rect.left, 180);
  pane->UserClose();
  EXPECT_FALSE(W().IsWindowVisible(content));
}

TEST_F(TaskPaneWindowsTest, AFloatingPaneBecomesAWindowOfItsOwnWhenTheLoopRunsAndComesBackWhenDocked) {
  const auto pane = Pane();
  pane->Visible(true);
  const platform::HWND content = pane->ContentHwnd();
  pane->DockPosition(msoCTPDockPositionFloating);
  EXPECT_EQ(Root(content), main_) << "not yet";
  EXPECT_EQ(pane->FloatingHwnd(), 0u);
  W().DoEvents();
  const platform::HWND floating = pane->FloatingHwnd();
  ASSERT_NE(floating, 0u);
  EXPECT_EQ(Root(content), floating);
  EXPECT_EQ(W().GetWindow(floating, platform::GW_OWNER), main_);
  EXPECT_TRUE(W().IsWindowVisible(floating));
  EXPECT_FALSE(W().IsWindowVisible(pane->DockedHwnd()));

  EXPECT_TRUE(pane->UserDock(msoCTPDockPositionRight));
  EXPECT_EQ(Root(content), main_);
  EXPECT_FALSE(W().IsWindow(floating));
  EXPECT_TRUE(W().IsWindowVisible(content));
}

TEST_F(TaskPaneWindowsTest, DockedAgainBeforeTheLoopRanItNeverFloats) {
  const auto pane = Pane();
  pane->DockPosition(msoCTPDockPositionFloating);
  pane->DockPosition(msoCTPDockPositionTop);
  W().DoEvents();
  EXPECT_EQ(pane->FloatingHwnd(), 0u);
  EXPECT_EQ(Root(pane->ContentHwnd()), main_);
}

TEST_F(TaskPaneWindowsTest, DeletingThePaneTakesItsWindows) {
  const auto pane = Pane();
  pane->DockPosition(msoCTPDockPositionFloating);
  W().DoEvents();
  const platform::HWND docked = pane->DockedHwnd(), floating = pane->FloatingHwnd();
  pane->Delete();
  EXPECT_FALSE(W().IsWindow(docked));
  EXPECT_FALSE(W().IsWindow(floating));
}

TEST(CommandBarPopupExecuteTest, ExecuteDropsThePopupDownUnlessItIsDisabled) {
  auto system = CommandBarSystem::Create(12);
  auto explorer = std::make_shared<FakeExplorer>();
  auto bars = CommandBars::Create(system, ObjectRef(ObjectKind::Explorer, explorer, "Explorer"));
  auto bar = bars->Add("Quillory", msoBarTop, false, true);
  bar->Visible(true);
  auto popup = std::static_pointer_cast<CommandBarPopup>(bar->Controls()->Add(msoControlPopup, {}, {}, {}, true));
  popup->Execute();
  EXPECT_TRUE(popup->IsOpen());
  EXPECT_EQ(popup->OpenCount(), 1);
  EXPECT_TRUE(system->Executions().empty()) << "opening a menu runs no command";
  popup->CloseMenu();
  popup->Enabled(false);
  EXPECT_THROW(popup->Execute(), platform::ComError);
  EXPECT_FALSE(popup->IsOpen());
}

}  // namespace
}  // namespace qy::office
