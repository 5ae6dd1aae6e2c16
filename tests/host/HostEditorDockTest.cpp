// End-to-end drags of the Category Editor's pane by its caption
// (host/scripts/editor-dock-*.txt) on Outlook 2003 and 2007: each side of the
// container beside the navigation pane, the item list and (2007) the To-Do
// Bar, one drag after another, a refused drop beside Outlook's own pane and a
// drop outside every dock; a side dragged to comes back at the next start;
// the caption's menu and double-clicks (host/scripts/editor-pane.txt) and
// the splitter beside the pane (editor-splitter.txt).
#include "tests/host/HostFixture.h"

namespace qy::test {
namespace {

class HostEditorPaneDragTest : public HostTest, public ::testing::WithParamInterface<std::int32_t> {
protected:
  HostRun Scene(const std::string& name) { return RunScript(GetParam(), ReadFile(ScenesFolder() / name)); }
};

struct Drop {
  const char* command;
  const char* where;
};

// How the pane docked at a side lies against Outlook's window beside it.
std::string Relation(const std::string& side) {
  return side == "left" ? "left of" : side == "right" ? "right of" : side == "top" ? "above" : "below";
}

// Every drag lands where it was let go, starting from where the one before
// left the pane.
TEST_P(HostEditorPaneDragTest, ThePaneDocksAtEachSideOfTheNavigationPaneAndTheItemList) {
  const HostRun run = Scene("editor-dock-drag.txt");
  ExpectCleanRun(run);
  const char* const nav =
      "docked beside the navigation pane (position 0), beside Outlook's pane \"Navigator\", at the ";
  const char* const list = "docked beside the item list (position 1), at the ";
  for (const Drop& d : {Drop{"pane drag navigation left", "0left"}, Drop{"pane drag navigation right", "0right"},
                        Drop{"pane drag navigation top", "0top"}, Drop{"pane drag navigation bottom", "0bottom"},
                        Drop{"pane drag items top", "1top"}, Drop{"pane drag items bottom", "1bottom"},
                        Drop{"pane drag items left", "1left"}, Drop{"pane drag items right", "1right"}}) {
    SCOPED_TRACE(d.command);
    const std::string expected = std::string(d.where[0] == '0' ? nav : list) + (d.where + 1) + " side";
    // Laid out beside Outlook's window of the position, on the side dropped
    // at: the navigation pane, or the item list in the client area left.
    EXPECT_THAT(Joined(Block(run.output, d.command)), HasSubstr("the Category Editor: " + expected + ", its pane " +
                                                                Relation(d.where + 1) + " Outlook's window"))
        << run.output;
  }
  // The dock target beside Outlook's navigation pane itself is refused: let
  // go there, the pane floats from where the drag began.
  EXPECT_THAT(Joined(Block(run.output, "pane drag navigation right beside-client")),
              HasSubstr("the Category Editor: docked beside the item list (position 1), floating"));
  // A click leaves the pane where it is; let go outside every dock it
  // floats from the position where the drag began.
  EXPECT_THAT(Joined(Block(run.output, "pane click")), HasSubstr(std::string(list) + "right side"));
  EXPECT_THAT(Joined(Block(run.output, "pane float 40 300")),
              HasSubstr("docked beside the item list (position 1), floating"));
  EXPECT_THAT(Joined(Block(run.output, "print errors")), HasSubstr("the add-in recorded no failure"));
}

// The caption's menu stays open until the user picks or clicks away; a
// click away with no menu open is the script's mistake.
TEST_P(HostEditorPaneDragTest, AClickAwayClosesTheCaptionMenu) {
  const HostRun run = RunScript(GetParam(),
                                "advance 2s\nclose explorer 2\nactivate explorer 1\nselect budget trip invoice\n"
                                "editor open\nadvance 5s\npane menu\npane away\npane away\n");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_THAT(Joined(Block(run.output, "pane away", 0)),
              HasSubstr("the user clicks away from the menu of the Category Editor's pane caption: it closes"))
      << run.output;
  EXPECT_THAT(Joined(Block(run.output, "pane away", 1)),
              HasSubstr("the Category Editor shows no open menu (pane menu opens one)"))
      << run.output;
}

// Dragged below the navigation pane, the pane lies below it again when
// Outlook starts the next time, before the user does anything.
TEST_P(HostEditorPaneDragTest, ThePaneDraggedBelowTheNavigationPaneComesBackThereAtTheNextStart) {
  const HostRun first = Scene("editor-dock-restart.txt");
  ExpectCleanRun(first);
  const char* const below =
      "docked beside the navigation pane (position 0), beside Outlook's pane \"Navigator\", at the bottom side, its "
      "pane below Outlook's window";
  EXPECT_THAT(Joined(Block(first.output, "pane drag navigation bottom")), HasSubstr(below)) << first.output;
  const HostRun second = Scene("editor-dock-restart.txt");
  ExpectCleanRun(second);
  EXPECT_THAT(Joined(Block(second.output, "pane where")), HasSubstr(below)) << second.output;
  EXPECT_THAT(Joined(Block(second.output, "pane drag navigation bottom")), HasSubstr(below)) << second.output;
}

INSTANTIATE_TEST_SUITE_P(Versions, HostEditorPaneDragTest, ::testing::Values(11, 12),
                         [](const ::testing::TestParamInfo<std::int32_t>& info) {
                           return "Outlook" + std::to_string(info.param);
                         });

// The pane's caption menu is the editor's Tools menu and its entries work;
// a double-click on the floating frame's caption docks the pane back where
// it was docked, one on the docked caption floats it where it floated last.
TEST_P(HostEditorPaneDragTest, TheCaptionMenuPicksAnEntryAndADoubleClickTogglesTheFloatingFrame) {
  const HostRun run = Scene("editor-pane.txt");
  ExpectCleanRun(run);
  const std::string first = Joined(Block(run.output, "pane menu", 0));
  EXPECT_THAT(first, HasSubstr("a context menu shows:")) << run.output;
  for (const char* entry :
       {"Apply Categories to Selected Item(s)", "Add Categories to Filter >", "Filter Checked using \"And\"",
        "Category Editor Layout...", "Status Bar (checked)", "Close"})
    EXPECT_THAT(first, HasSubstr(entry)) << entry;
  EXPECT_THAT(Joined(Block(run.output, "pane pick \"Status Bar\"")),
              HasSubstr("the user picks \"Status Bar\" in the menu of the Category Editor's pane caption"));
  // The pick switched the status bar off: the menu shows it unchecked.
  const std::string second = Joined(Block(run.output, "pane menu", 1));
  EXPECT_THAT(second, HasSubstr("Status Bar")) << run.output;
  EXPECT_THAT(second, Not(HasSubstr("Status Bar (checked)")));

  // Floating, the frame is printed where it lies; "pane where" sees the same.
  const std::string floated = Joined(Block(run.output, "pane float 40 300"));
  const std::size_t at = floated.find("floating, its frame at ");
  ASSERT_NE(at, std::string::npos) << run.output;
  const std::string frame = floated.substr(at, floated.find('\n', at) - at);
  EXPECT_THAT(Joined(Block(run.output, "pane where", 0)), HasSubstr(frame));
  EXPECT_THAT(Joined(Block(run.output, "pane double-click", 0)),
              HasSubstr("docked beside the item list (position 1), at the right side, its pane right of Outlook's "
                        "window"))
      << run.output;
  EXPECT_THAT(Joined(Block(run.output, "pane where", 1)), HasSubstr("at the right side"));
  EXPECT_THAT(Joined(Block(run.output, "pane double-click", 1)), HasSubstr(frame)) << run.output;
  EXPECT_THAT(Joined(Block(run.output, "pane where", 2)), HasSubstr(frame));
  EXPECT_THAT(Joined(Block(run.output, "print errors")), HasSubstr("the add-in recorded no failure"));
}

// The splitter beside the docked pane, dragged with the mouse, sizes the
// pane's container; the layout kept for the window holds the new sizes.
TEST_P(HostEditorPaneDragTest, TheSplitterBesideThePaneSizesItsContainerAndTheLayoutKeepsIt) {
  const HostRun run = Scene("editor-splitter.txt");
  ExpectCleanRun(run);
  const std::string wider = Joined(Block(run.output, "pane splitter 60"));
  EXPECT_THAT(wider, HasSubstr("(its container 150 x 672)")) << run.output;
  EXPECT_THAT(wider, HasSubstr("the Category Editor: docked beside the item list (position 1), at the right side, its "
                               "pane right of Outlook's window, its container 210 x 672"));
  EXPECT_THAT(Joined(Block(run.output, "pane splitter -30")), HasSubstr("its container 180 x 672"));
  const std::string higher = Joined(Block(run.output, "pane splitter 40"));
  EXPECT_THAT(higher, HasSubstr("(its container 220 x 234)"));
  EXPECT_THAT(higher,
              HasSubstr("the Category Editor: docked beside the navigation pane (position 0), beside Outlook's "
                        "pane \"Navigator\", at the bottom side, its pane below Outlook's window, its container "
                        "220 x 274"));
  const std::string layouts = Joined(Block(run.output, "print layouts"));
  EXPECT_THAT(layouts,
              HasSubstr("<Pane-1 Type=\"0\" ID=\"1\" Title=\"Categories\" DockingCX=\"180\" DockingCY=\"672\""));
  EXPECT_THAT(layouts,
              HasSubstr("<Pane-1 Type=\"0\" ID=\"1\" Title=\"Categories\" DockingCX=\"220\" DockingCY=\"274\""));
  EXPECT_THAT(Joined(Block(run.output, "print errors")), HasSubstr("the add-in recorded no failure"));
}

TEST_F(HostTest, OnOutlook2007ThePaneDocksAtEachSideOfTheToDoBarAndBack) {
  const HostRun run = RunScript(12, ReadFile(ScenesFolder() / "editor-dock-todo.txt"));
  ExpectCleanRun(run);
  for (const char* side : {"left", "right", "top", "bottom"}) {
    SCOPED_TRACE(side);
    EXPECT_THAT(Joined(Block(run.output, std::string("pane drag todo ") + side)),
                HasSubstr("docked beside the To-Do Bar (position 2), beside Outlook's pane \"To-Do Bar\", at the " +
                          std::string(side) + " side, its pane " + Relation(side) + " Outlook's window"))
        << run.output;
  }
  EXPECT_THAT(Joined(Block(run.output, "pane drag todo left beside-client")),
              HasSubstr("docked beside the To-Do Bar (position 2), beside Outlook's pane \"To-Do Bar\", floating"));
  EXPECT_THAT(Joined(Block(run.output, "pane drag items right")),
              HasSubstr("docked beside the item list (position 1), at the right side"));
  EXPECT_THAT(Joined(Block(run.output, "print errors")), HasSubstr("the add-in recorded no failure"));
}

}  // namespace
}  // namespace qy::test
