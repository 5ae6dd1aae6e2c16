// The stored docking layouts of the Category Editor's hosts and the window
// searches of the dock positions: evening out holder sizes, the remembered
// floating frame, a taken container, whether a screen point lies over a
// container.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "editor/mDockData.h"
#include "platform/outlook/Explorer.h"
#include "platform/win/Windows.h"
#include "settings_ui/layouts/mLayouts.h"
#include "settings_ui/layouts/mSettingsDock.h"
#include "tests/addin/editor/ChecksFixture.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

class DockLayoutTest : public ChecksTest {
protected:
  platform::Windows& W() { return Win(); }
  platform::HWND Main() { return Explorer()->Hwnd(); }
  platform::HWND NavContainer() { return W().GetDlgItem(W().GetDlgItem(Main(), 103), 1); }
  // Stores a layout of the position: the editor pane (Pane-1) in holder
  // Pane-3 and, beside it, the client pane (Pane-2) in holder Pane-4, both
  // inside the splitter Pane-5 (the top container).
  pugi::xml_node StoreLayout(std::int32_t position, const std::string& paneCX, const std::string& holderCX,
                             bool shared = false) {
    mLayouts::LoadLayoutsDoc();
    bool bTaskPane = false;
    pugi::xml_node oDocks = mLayouts::GetLayoutDocksElement(Explorer(), true, bTaskPane);
    if (pugi::xml_node old = mLayouts::GetLayoutDockElement(Explorer(), position)) oDocks.remove_child(old);
    pugi::xml_document doc;
    const std::string client = position == 0 ? "Navigator" : "To-Do Bar";
    const std::string xml =
        "<Dock Position=\"" + std::to_string(position) +
        "\"><Summary Panes=\"5\" TopContainer=\"5\" Client=\"6\"/>"
        "<Pane-1 Type=\"0\" ID=\"1\" Title=\"Categories\" DockingHolder=\"3\" LastHolder=\"3\" DockingCX=\"" +
        paneCX + "\" DockingCY=\"300\"/><Pane-2 Type=\"0\" ID=\"2\" Title=\"" + client + "\" DockingHolder=\"" +
        (shared ? "3" : "4") +
        "\" LastHolder=\"4\" DockingCX=\"140\" DockingCY=\"300\"/>"
        "<Pane-3 Type=\"1\" Panes=\"1\" Selected=\"1\" Pane-1=\"1\" DockingCX=\"" +
        holderCX +
        "\" DockingCY=\"300\"/><Pane-4 Type=\"1\" Panes=\"1\" Selected=\"2\" Pane-1=\"2\" DockingCX=\"140\" "
        "DockingCY=\"300\"/><Pane-5 Type=\"2\" Horiz=\"1\" Panes=\"2\" Pane-1=\"3\" Pane-2=\"4\" DockingCX=\"9\" "
        "DockingCY=\"9\"/><Pane-6 Type=\"4\"/></Dock>";
    doc.load_string(xml.c_str());
    return oDocks.append_copy(doc.document_element());
  }
};

TEST_F(DockLayoutTest, HolderSizesAreCarriedIntoThePanesOnlyWhenTheyDifferByMoreThanTwo) {
  StartEditor(12);
  struct Case {
    const char* paneCX;
    const char* holderCX;
    bool changed;
  };
  for (const Case& c : {Case{"200", "202", false}, Case{"200", "203", true}, Case{"200", "197", true}}) {
    SCOPED_TRACE(std::string(c.paneCX) + " vs " + c.holderCX);
    // The host of the position holds that layout; the resize is judged on
    // what it writes back.
    codejock::DockingPane host;
    host.Index(0);
    host.LoadState([&] {
      std::ostringstream out;
      StoreLayout(0, c.paneCX, c.holderCX).print(out, "", pugi::format_raw);
      return out.str();
    }());
    bool bSingle = true;
    EXPECT_EQ(mDockData::ResizeDockingHolder(host, Explorer(), bSingle), c.changed);
    EXPECT_FALSE(bSingle);
  }
}

TEST_F(DockLayoutTest, ASharedHolderIsLeftAsTheHostWroteIt) {
  StartEditor(12);
  codejock::DockingPane host;
  host.Index(0);
  std::ostringstream out;
  StoreLayout(0, "200", "260", true).print(out, "", pugi::format_raw);
  ASSERT_TRUE(host.LoadState(out.str()));
  bool bSingle = false;
  EXPECT_FALSE(mDockData::ResizeDockingHolder(host, Explorer(), bSingle));
  EXPECT_TRUE(bSingle);
}

TEST_F(DockLayoutTest, TheFloatingFrameIsRememberedAndGivenToAnotherLayout) {
  StartEditor(12);
  codejock::DockingPane host;
  host.Index(0);
  host.CreatePane(1, 150, 300, codejock::DockRightOf)->Title("Categories");
  pugi::xml_node none;
  // A restore before anything was remembered changes nothing.
  EXPECT_FALSE(mDockData::SwapFloatingWindowAttributes(host, Explorer(), true, true, none, false, -1));
  // Floating, the pane's frame is found through the floating chain.
  host.FloatPane(host.FindPane(1), {100, 120, 400, 520});
  pugi::xml_node frame;
  ASSERT_TRUE(mDockData::SwapFloatingWindowAttributes(host, Explorer(), false, true, frame, false, -1));
  EXPECT_STREQ(frame.attribute("WindowRectLeftPos").value(), "100");
  // Another host floats its pane at the remembered rectangle.
  codejock::DockingPane other;
  other.Index(2);
  other.CreatePane(1, 150, 300, codejock::DockRightOf);
  pugi::xml_node given = frame;
  EXPECT_TRUE(mDockData::SwapFloatingWindowAttributes(other, Explorer(), true, false, given, true, 2));
  EXPECT_TRUE(other.FindPane(1)->Floating());
  EXPECT_EQ(other.FindPane(1)->FloatingRect().bottom, 520);
  // A remember that finds no frame forgets the old one.
  codejock::DockingPane docked;
  docked.Index(1);
  docked.CreatePane(1, 150, 300, codejock::DockRightOf)->Title("Categories");
  pugi::xml_node nothing;
  EXPECT_FALSE(mDockData::SwapFloatingWindowAttributes(docked, Explorer(), false, true, nothing, false, -1));
  pugi::xml_node later;
  EXPECT_FALSE(mDockData::SwapFloatingWindowAttributes(other, Explorer(), true, false, later, true, 2));
}

TEST_F(DockLayoutTest, AFloatingChainIsFollowedOnlyThroughNumberedReferences) {
  StartEditor(12);
  struct Case {
    const char* floatingHolder;
    const char* chain;  // the splitter and the frame
    bool found;
  };
  for (const Case& c : {
           Case{"9", "<Pane-8 Type=\"2\" Pane-1=\"9\"/><Pane-7 Type=\"3\" TopContaner=\"8\"/>", true},
           Case{"x", "<Pane-8 Type=\"2\" Pane-1=\"x\"/><Pane-7 Type=\"3\" TopContaner=\"8\"/>", false},
           Case{" 9", "<Pane-8 Type=\"2\" Pane-1=\" 9\"/><Pane-7 Type=\"3\" TopContaner=\"8\"/>", false},
           Case{"-9", "<Pane-8 Type=\"2\" Pane-1=\"-9\"/><Pane-7 Type=\"3\" TopContaner=\"8\"/>", false},
           // A splitter that is no numbered element has no number to follow.
           Case{"9", "<Summary Type=\"2\" Pane-1=\"9\"/><Pane-7 Type=\"3\" TopContaner=\"ry\"/>", false},
           Case{"9", "<S Type=\"2\" Pane-1=\"9\"/>", false},
       }) {
    SCOPED_TRACE(c.chain);
    mLayouts::LoadLayoutsDoc();
    bool bTaskPane = false;
    pugi::xml_node oDocks = mLayouts::GetLayoutDocksElement(Explorer(), true, bTaskPane);
    if (pugi::xml_node old = mLayouts::GetLayoutDockElement(Explorer(), 0)) oDocks.remove_child(old);
    pugi::xml_document doc;
    doc.load_string((std::string("<Dock Position=\"0\"><Pane-1 Type=\"0\" Title=\"Categories\" FloatingHolder=\"") +
                     c.floatingHolder + "\"/>" + c.chain + "</Dock>")
                        .c_str());
    oDocks.append_copy(doc.document_element());
    codejock::DockingPane host;
    host.Index(0);
    pugi::xml_node frame;
    bool bFound = !c.found;
    EXPECT_NO_THROW(bFound = mDockData::SwapFloatingWindowAttributes(host, Explorer(), false, false, frame, false, 0));
    EXPECT_EQ(bFound, c.found);
  }
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(DockLayoutTest, AFailedSaveOfAHostKeepsItsStoredLayout) {
  StartEditor(12);
  const std::string before = [&] {
    std::ostringstream out;
    StoreLayout(0, "150", "150").print(out, "", pugi::format_raw);
    return out.str();
  }();
  codejock::DockingPane host;
  host.Index(0);
  host.CreatePane(1, 150, 300, codejock::DockRightOf)->Title("Categories");
  host.faults.Fail("SaveState", 5, "Invalid procedure call or argument", 1);
  std::int32_t DockPosition = -1;
  EXPECT_THROW(mSettings::SaveCEDockLayout(host, Explorer(), 0, DockPosition), PendingError);
  const pugi::xml_node oDock = mLayouts::GetLayoutDockElement(Explorer(), 0);
  ASSERT_TRUE(oDock) << "the stored layout went with the failed save";
  std::ostringstream after;
  oDock.print(after, "", pugi::format_raw);
  EXPECT_EQ(after.str(), before);
}

TEST_F(DockLayoutTest, AContainerHoldingMoreThanItsClientIsNotRecorded) {
  StartEditor(12);
  mDockData::DockDataCollection data;
  platform::HWND hWndFolderBar = 0;
  mDockData::GetDockData(0, data, hWndFolderBar, Main());
  ASSERT_TRUE(data.Item(0));
  // Another add-in puts a window into the navigation pane's container.
  platform::WindowSpec spec;
  spec.className = "AfxWndW";
  spec.parent = NavContainer();
  spec.rect = {0, 0, 10, 10};
  W().CreateWindowEx(spec);
  mDockData::GetDockData(0, data, hWndFolderBar, Main());
  EXPECT_FALSE(data.Item(0));
  // Position 1 gives the folder bar too.
  mDockData::GetDockData(1, data, hWndFolderBar, Main());
  EXPECT_NE(hWndFolderBar, 0u);
  ASSERT_TRUE(data.Item(1));
  EXPECT_EQ(data.Item(1)->hWndClient, Explorer()->ItemListHwnd());
}

TEST_F(DockLayoutTest, APointLiesInsideAContainerOnlyStrictlyWithinItsEdges) {
  StartEditor(12);
  mDockData::DockDataCollection data;
  platform::HWND hWndFolderBar = 0;
  for (std::int32_t n = 0; n <= 2; ++n) mDockData::GetDockData(n, data, hWndFolderBar, Main());
  platform::RECT nav{};
  W().GetWindowRect(NavContainer(), nav);
  struct Case {
    platform::POINT pt;
    bool inside;
    std::int32_t position;
  };
  for (const Case& c : {Case{{nav.left + 5, nav.top + 5}, true, 0}, Case{{nav.left, nav.top + 5}, false, -1},
                        Case{{nav.right, nav.top + 5}, false, -1}, Case{{nav.left + 5, nav.bottom}, false, -1}}) {
    SCOPED_TRACE(std::to_string(c.pt.x) + "," + std::to_string(c.pt.y));
    std::int32_t position = -1;
    EXPECT_EQ(mCategories::InsideContainer(data, position, c.pt), c.inside);
    EXPECT_EQ(position, c.position);
  }
  // A container of exactly 50 pixels never matches.
  W().SetWindowPos(NavContainer(), 0, 0, 0, 50, 400, platform::SWP_NOMOVE | platform::SWP_NOZORDER);
  std::int32_t position = -1;
  EXPECT_FALSE(mCategories::InsideContainer(data, position, {nav.left + 5, nav.top + 5}));
}

// --- Docking beside the client pane -------------------------------------------------------

class DockCEPaneTest : public DockLayoutTest {
protected:
  // A window inside a frame at the rectangle (the frame a host shows a
  // pane's window in).
  platform::HWND InFrame(const platform::RECT& rect) {
    platform::WindowSpec frame;
    frame.className = "XTPDockingPaneTabbedContainer";
    frame.rect = rect;
    const platform::HWND hWndFrame = W().CreateWindowEx(frame);
    platform::WindowSpec child;
    child.className = "AfxWndW";
    child.parent = hWndFrame;
    child.rect = rect;
    return W().CreateWindowEx(child);
  }
};

TEST_F(DockCEPaneTest, TheSideOfTheDropDecidesTheFixedLayout) {
  StartEditor(12);
  const platform::RECT client{100, 100, 300, 500};
  struct Case {
    platform::RECT editor;
    const char* holder;   // the editor's DockingHolder afterwards
    const char* topKids;  // Pane-1, Pane-2 of the top splitter
    const char* options;
  };
  for (const Case& c : {Case{{90, 90, 200, 300}, "5", "4,7", "16"},    // above (the top test comes first)
                        Case{{50, 100, 150, 500}, "4", "4,5", "16"},   // equal tops, further left
                        Case{{150, 100, 350, 500}, "5", "6,4", "16"},  // to the right
                        Case{{100, 100, 300, 600}, "6", "7,4", "16"},  // below
                        Case{{120, 120, 280, 480}, "3", "", "18"}}) {  // inside: the layout stays
    SCOPED_TRACE(std::string(c.holder) + " " + c.topKids);
    codejock::DockingPane host;
    host.Index(0);
    host.LoadState([&] {
      std::ostringstream out;
      StoreLayout(0, "150", "150").print(out, "", pugi::format_raw);
      return out.str();
    }());
    const platform::HWND hWndEditor = InFrame(c.editor);
    const platform::HWND hWndClient = InFrame(client);
    mDockData::DockCEPane(host, Explorer(), hWndEditor, hWndClient);
    const pugi::xml_node oDock = mLayouts::GetLayoutDockElement(Explorer(), 0);
    ASSERT_TRUE(oDock);
    const pugi::xml_node oEditor = oDock.find_child_by_attribute("Title", "Categories");
    EXPECT_STREQ(oEditor.attribute("DockingHolder").value(), c.holder);
    EXPECT_STREQ(oEditor.attribute("Options").value(), c.options);
    if (*c.topKids) {
      const pugi::xml_node oTop = oDock.child("Pane-3");
      EXPECT_EQ(std::string(oTop.attribute("Pane-1").value()) + "," + oTop.attribute("Pane-2").value(), c.topKids);
      // Without a remembered floating frame the floating part is left out.
      EXPECT_FALSE(oDock.find_child_by_attribute("Type", "3"));
    }
    EXPECT_EQ(host.FindPane(1)->Handle(), hWndEditor);
    EXPECT_EQ(host.FindPane(2)->Handle(), hWndClient);
  }
  EXPECT_EQ(ErrorLog(), "");
}

// Kept as it is (the drop lies on no side of the client), the layout's
// floating frame takes the rectangle remembered when the drag began, not the
// one the host had at the drop.
TEST_F(DockCEPaneTest, AKeptLayoutTakesTheRememberedFloatingPlace) {
  StartEditor(12);
  // Remembered from the host the drag began in.
  codejock::DockingPane from;
  from.Index(2);
  from.CreatePane(1, 150, 300, codejock::DockRightOf)->Title("Categories");
  from.FloatPane(from.FindPane(1), {100, 120, 400, 520});
  pugi::xml_node remembered;
  ASSERT_TRUE(mDockData::SwapFloatingWindowAttributes(from, Explorer(), false, true, remembered, false, -1));
  // The host of the drop has a floating frame of its own elsewhere.
  codejock::DockingPane host;
  host.Index(0);
  host.CreatePane(1, 150, 300, codejock::DockRightOf)->Title("Categories");
  host.FloatPane(host.FindPane(1), {10, 20, 60, 90});
  mDockData::DockCEPane(host, Explorer(), InFrame({120, 120, 280, 480}), InFrame({100, 100, 300, 500}));
  const pugi::xml_node oDock = mLayouts::GetLayoutDockElement(Explorer(), 0);
  ASSERT_TRUE(oDock);
  EXPECT_STREQ(oDock.find_child_by_attribute("Title", "Categories").attribute("Options").value(), "18");
  const pugi::xml_node oFrame = oDock.find_child_by_attribute("Type", "3");
  ASSERT_TRUE(oFrame);
  std::ostringstream rect;
  for (const char* side : {"WindowRectLeftPos", "WindowRectTopPos", "WindowRectRightPos", "WindowRectBottomPos"})
    rect << oFrame.attribute(side).value() << " ";
  EXPECT_EQ(rect.str(), "100 120 400 520 ");
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(DockCEPaneTest, ARebuildThatFailsHalfwayLeavesTheStoredLayoutAsTheHostSavedIt) {
  StartEditor(12);
  // A To-Do Bar host whose layout holds no To-Do Bar pane: the rebuild
  // stops where it looks for the client pane.
  codejock::DockingPane todo;
  todo.Index(2);
  todo.CreatePane(1, 150, 300, codejock::DockRightOf)->Title("Categories");
  auto stored = [&] {
    std::ostringstream out;
    if (const pugi::xml_node oDock = mLayouts::GetLayoutDockElement(Explorer(), 2)) oDock.print(out);
    return out.str();
  };
  std::int32_t DockPosition = -1;
  mSettings::SaveCEDockLayout(todo, Explorer(), 2, DockPosition);
  const std::string saved = stored();
  // The editor dropped above and left of the client: a rebuild.
  mDockData::DockCEPane(todo, Explorer(), InFrame({0, 0, 40, 40}), InFrame({50, 50, 90, 90}));
  EXPECT_NE(ErrorLog().find("The client pane element was not found."), std::string::npos) << ErrorLog();
  EXPECT_EQ(stored(), saved) << "a half-done rebuild reached the stored layout";
}

TEST_F(DockCEPaneTest, TheItemListPositionIsLeftAloneAndAMissingClientPaneIsLogged) {
  StartEditor(12);
  codejock::DockingPane itemList;
  itemList.Index(1);
  itemList.CreatePane(1, 150, 300, codejock::DockRightOf)->Title("Categories");
  auto stored = [&] {
    std::ostringstream out;
    if (const pugi::xml_node oDock = mLayouts::GetLayoutDockElement(Explorer(), 1)) oDock.print(out);
    return out.str();
  };
  const std::string before = stored();
  mDockData::DockCEPane(itemList, Explorer(), InFrame({0, 0, 10, 10}), InFrame({50, 50, 90, 90}));
  EXPECT_EQ(stored(), before);
  EXPECT_FALSE(itemList.FindPane(1)->Handle());
  // A To-Do Bar host whose layout holds no To-Do Bar pane.
  codejock::DockingPane todo;
  todo.Index(2);
  todo.CreatePane(1, 150, 300, codejock::DockRightOf)->Title("Categories");
  mDockData::DockCEPane(todo, Explorer(), InFrame({0, 0, 10, 10}), InFrame({50, 50, 90, 90}));
  EXPECT_NE(ErrorLog().find("The client pane element was not found."), std::string::npos) << ErrorLog();
}

// --- What one process remembers and the next does not see --------------------------------

}  // namespace
}  // namespace qy::test
