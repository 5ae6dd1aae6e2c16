// What one process remembers of the Category Editor's docking that the next
// does not see: the floating frame and the item list found last.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "editor/mDockData.h"
#include "platform/codejock/DockingPane.h"
#include "platform/win/Windows.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

// A process on its own, without the add-in: the test starts a fresh one on
// the same machine, as the next run of Outlook does.
class DockDataProcessTest : public CoreTest {};

TEST_F(DockDataProcessTest, TheRememberedFloatingFrameIsOnlyThatOfTheProcess) {
  codejock::DockingPane host;
  host.Index(0);
  pugi::xml_document doc;
  pugi::xml_node frame = doc.append_child("Pane-7");
  frame.append_attribute("WindowRectLeftPos") = "100";
  frame.append_attribute("WindowRectTopPos") = "120";
  frame.append_attribute("WindowRectRightPos") = "400";
  frame.append_attribute("WindowRectBottomPos") = "520";
  ASSERT_TRUE(mDockData::SwapFloatingWindowAttributes(host, nullptr, false, false, frame, false, 0));
  pugi::xml_document other;
  pugi::xml_node given = other.append_child("Pane-7");
  EXPECT_TRUE(mDockData::SwapFloatingWindowAttributes(host, nullptr, true, false, given, false, 0));
  EXPECT_STREQ(given.attribute("WindowRectBottomPos").value(), "520");
  Process::Reset(*machine);
  pugi::xml_node fresh = other.append_child("Pane-8");
  EXPECT_FALSE(mDockData::SwapFloatingWindowAttributes(host, nullptr, true, false, fresh, false, 0));
  EXPECT_FALSE(fresh.first_attribute());
}

TEST_F(DockDataProcessTest, TheItemListFoundLastIsOnlyThatOfTheProcess) {
  platform::WindowSpec main;
  main.className = "rctrl_renwnd32";
  main.rect = {0, 0, 800, 600};
  const platform::HWND hWndMain = Win().CreateWindowEx(main);
  platform::WindowSpec list;
  list.className = "SUPERGRID";
  list.parent = hWndMain;
  list.dialogId = 4704;
  list.rect = {0, 0, 400, 600};
  const platform::HWND hWndList = Win().CreateWindowEx(list);
  platform::HWND hWndFound = 0;
  ASSERT_TRUE(mDockData::FindItemListHandle2010(hWndMain, hWndFound));
  EXPECT_EQ(hWndFound, hWndList);
  EXPECT_EQ(mDockData::LastFocusItemList(), hWndList);
  // A main window without a list of its own, in the next process: the list
  // the last one found is not taken.
  Process::Reset(*machine);
  EXPECT_EQ(mDockData::LastFocusItemList(), 0u);
  main.text = "Other";
  const platform::HWND hWndBare = Win().CreateWindowEx(main);
  platform::HWND hWndNone = 0;
  EXPECT_FALSE(mDockData::FindItemListHandle2010(hWndBare, hWndNone));
  EXPECT_EQ(hWndNone, 0u);
}

}  // namespace
}  // namespace qy::test
