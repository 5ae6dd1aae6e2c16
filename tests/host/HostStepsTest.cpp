// End-to-end scenes of the user's single steps: toolbar picks with the
// modifier keys held (2003, 2007), items deleted and moved before an undo,
// conversation headers and series occurrences (2010, 2013), the Category
// Editor's filter box, Lookeen's toolbar as the search engine (2003, 2007),
// one item printed whole, and the progress window of a large run.
#include "tests/host/HostFixture.h"

namespace qy::test {
namespace {

using ::testing::ElementsAre;

std::string Scene(const std::string& name) {
  return ReadFile(ScenesFolder() / name);
}

std::string VersionName(const ::testing::TestParamInfo<std::int32_t>& info) {
  return "Outlook" + std::to_string(info.param);
}

class HostStepsTest : public HostTest, public ::testing::WithParamInterface<std::int32_t> {
protected:
  // The first line of each "print item <id>" block: the item with its
  // categories.
  static std::vector<std::string> ItemHeads(const std::string& output, const std::string& id, int count) {
    std::vector<std::string> heads;
    for (int i = 0; i < count; ++i) {
      const std::vector<std::string> block = Block(output, "print item " + id, i);
      heads.push_back(block.empty() ? std::string("(missing)") : block.front());
    }
    return heads;
  }
};

// --- The toolbar's modifier keys -----------------------------------------------------------

class HostToolbarKeysTest : public HostStepsTest {};

TEST_P(HostToolbarKeysTest, APickAppendsCtrlRemovesShiftReplacesAndCtrlWinsOverShift) {
  const HostRun run = RunScript(GetParam(), Scene("toolbar-keys.txt"));
  ExpectCleanRun(run);
  // The user opens the menus down to the entry before clicking it.
  EXPECT_THAT(Joined(Block(run.output, "click Derazozade.Node.12.3 ctrl")),
              HasSubstr("the user opens the menu \"Categories\"\nthe user clicks button \"&Personal\""));
  EXPECT_THAT(ItemHeads(run.output, "budget", 4),
              ElementsAre(HasSubstr("[Business, Urgent, Personal]"), HasSubstr("[Business, Urgent] "),
                          HasSubstr("[Personal]"), HasSubstr("(no categories)")))
      << run.output;
}

INSTANTIATE_TEST_SUITE_P(Outlook, HostToolbarKeysTest, ::testing::Values(11, 12), VersionName);

// --- Deleting and moving items, then undo ------------------------------------------------------

class HostItemsTest : public HostStepsTest {};

TEST_P(HostItemsTest, UndoSkipsTheItemDeletedForGoodAndPutsBackTheMovedOne) {
  const HostRun run = RunScript(GetParam(), Scene("items.txt"));
  ExpectCleanRun(run);
  // One item with its importance, flags and dates.
  const std::string invoice = Joined(Block(run.output, "print item invoice"));
  for (const char* line : {"Importance = 1\n", "FlagStatus = 2\n", "FlagRequest = \"Follow up\"\n",
                           "FlagDueBy = 2012-03-12\n", "ReceivedTime = 2012-03-05 12:00\n", "UnRead = False\n"})
    EXPECT_THAT(invoice, HasSubstr(line)) << invoice;
  EXPECT_THAT(Joined(Block(run.output, "delete budget", 0)),
              HasSubstr("it is now in \\\\Mailbox - Anna Lee\\Deleted Items"));
  EXPECT_THAT(Joined(Block(run.output, "delete budget", 1)), HasSubstr("it is deleted for good"));
  // The moved item gets its categories back where it is now; the deleted one
  // is not recorded for redo, and the second undo finds nothing, quietly.
  EXPECT_THAT(ItemHeads(run.output, "trip", 1).front(),
              HasSubstr("[Travel, Personal] in \\\\Mailbox - Anna Lee\\Inbox\\Projects"));
  const std::string undo = Joined(Block(run.output, "print undo"));
  EXPECT_EQ(Occurrences(undo, "<Item "), 1u) << undo;
  EXPECT_THAT(undo, HasSubstr("<Categorization Undo=\"False\">"));
  EXPECT_THAT(undo, HasSubstr("Categories=\"Travel, Personal, Waiting\""));
  EXPECT_THAT(Joined(Block(run.output, "undo", 1)), Not(HasSubstr("message")));
}

INSTANTIATE_TEST_SUITE_P(Outlook, HostItemsTest, ::testing::Values(11, 12, 14, 15), VersionName);

// --- Conversation headers and series occurrences ----------------------------------------------

class HostConversationsTest : public HostStepsTest {};

TEST_P(HostConversationsTest, AHeaderIsCategorizedAndAnOccurrenceOpensByItsId) {
  const HostRun run = RunScript(GetParam(), Scene("conversations.txt"));
  ExpectCleanRun(run);
  EXPECT_THAT(Block(run.output, "select conversation trip"),
              ElementsAre(HasSubstr(": 1 conversation header(s)"), "  header \"Trip to Lisbon\" (collapsed) of trip",
                          "  0 item(s) selected besides"));
  EXPECT_THAT(ItemHeads(run.output, "trip", 1).front(), HasSubstr("[Travel, Personal, Waiting]"));
  EXPECT_THAT(Joined(Block(run.output, "print item standup-0308")), HasSubstr("Start = 2012-03-08 09:00\n"));
  EXPECT_THAT(Joined(Block(run.output, "print windows")),
              HasSubstr("item window 1 \"Stand-up - Appointment\": standup-0308: Appointment \"Stand-up\""));
}

INSTANTIATE_TEST_SUITE_P(Outlook, HostConversationsTest, ::testing::Values(14, 15), VersionName);

TEST_F(HostTest, Outlook2007ShowsNoConversationHeaders) {
  const HostRun run = RunScript(12, "advance 2s\nselect conversation trip\n");
  EXPECT_THAT(run.output, HasSubstr("error: Outlook 2010 and later show conversation headers; this is Outlook 2007"));
}

// --- The Category Editor's filter box ------------------------------------------------------

class HostFilterBoxTest : public HostStepsTest {};

TEST_P(HostFilterBoxTest, TypingNarrowsTheRowsBackspaceWidensThemAndEscapeShowsThemAll) {
  const HostRun run = RunScript(GetParam(), Scene("editor-filterbox.txt"));
  ExpectCleanRun(run);
  EXPECT_THAT(Block(run.output, "editor filter Bu"),
              ElementsAre(HasSubstr("types \"Bu\""), "  the filter box shows \"Bu\""));
  const std::string narrowed = Joined(Block(run.output, "editor print", 0));
  EXPECT_THAT(narrowed, HasSubstr(": 1 rows"));
  EXPECT_THAT(narrowed, HasSubstr("[x] Business"));
  EXPECT_THAT(Joined(Block(run.output, "editor print", 1)), HasSubstr("(no rows)"));
  EXPECT_THAT(Joined(Block(run.output, "editor filter-key backspace")),
              HasSubstr("the filter box shows \"Bu\" and keeps the focus"));
  EXPECT_EQ(Joined(Block(run.output, "editor print", 2)), narrowed);
  EXPECT_THAT(Joined(Block(run.output, "editor filter-key escape")),
              HasSubstr("the filter box shows \"\"; the focus has left it"));
  const std::string all = Joined(Block(run.output, "editor print", 3));
  EXPECT_THAT(all, HasSubstr(": 8 rows"));
  EXPECT_THAT(all, HasSubstr("filter box: \"\""));
}

INSTANTIATE_TEST_SUITE_P(Outlook, HostFilterBoxTest, ::testing::Values(12, 15), VersionName);

// --- Lookeen's toolbar --------------------------------------------------------------------

class HostLookeenToolbarTest : public HostStepsTest {};

TEST_P(HostLookeenToolbarTest, ASearchFromTheMenuRunsInTheToolbarsQuickSearchBox) {
  const HostRun run = RunScript(GetParam(), Scene("lookeen-toolbar.txt"));
  ExpectCleanRun(run);
  EXPECT_THAT(Block(run.output, "peer read lookeen-toolbar"),
              ElementsAre("the quick-search box of Lookeen's toolbar holds \"cat:\"Business\"\""));
  EXPECT_THAT(Joined(Block(run.output, "print peers")), HasSubstr("searches run (Enter): \"cat:\"Business\"\""));
}

INSTANTIATE_TEST_SUITE_P(Outlook, HostLookeenToolbarTest, ::testing::Values(11, 12), VersionName);

TEST_F(HostTest, LookeensToolbarIsNoPartOfOutlook2010) {
  const HostRun run = RunScript(14, "peer install lookeen toolbar\n");
  EXPECT_THAT(run.output, HasSubstr("error: Lookeen's toolbar is Outlook 2003's and 2007's"));
}

// --- The progress window ------------------------------------------------------------------

TEST_F(HostTest, TheProgressWindowOfALargeRunShowsWithItsCaptionAndCloses) {
  const HostRun run = RunScript(15, Scene("progress.txt"));
  ExpectCleanRun(run);
  EXPECT_THAT(Joined(Block(run.output, "categorize Categories > Personal")),
              HasSubstr("  the add-in's Dialog program shows the progress window \"Categorizing selected items...\"\n"
                        "  the progress window closes (the add-in writes Value -1)"));
  EXPECT_THAT(Joined(Block(run.output, "undo")),
              HasSubstr("the progress window \"Undoing Previous Categorization...\""));
}

// --- Help ---------------------------------------------------------------------------------

TEST_F(HostTest, TheHelpListsEveryStepTheUserCanTake) {
  const HostRun run = RunHost({"--help"});
  for (const char* usage :
       {"click <tag> [<n>|<text>] [shift] [ctrl]", "delete <id>", "move <id> <folder>",
        "select <id> [<id> ...] | all | conversation <id> [<id> ...]", "print item <id>", "editor filter <text>",
        "editor filter-key <key> [shift] [ctrl]", "Lookeen [8] [pane] [noshortcut] [toolbar]",
        "pane dock <title> left|top|right|bottom|float", "pane size <title> <width> <height>"})
    EXPECT_THAT(run.output, HasSubstr(usage));
}

}  // namespace
}  // namespace qy::test
