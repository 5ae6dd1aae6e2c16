// The toolbar's search boxes of Outlook 2007, saved per folder (the default
// ComboBoxSaveOption): a folder's search comes back with the folder, and
// only a search box the user emptied himself drops them. The boxes of the
// other makers' add-ins show what the user types into them.
#include "tests/host/HostFixture.h"

namespace qy::test {
namespace {

// The first line of a "print list" block: what the window lists.
std::string Listed(const std::vector<std::string>& block) {
  return block.empty() ? "(nothing)" : block.front();
}

TEST_F(HostTest, AFoldersSearchBoxesSearchAgainWhenTheUserComesBack) {
  const HostRun run =
      RunScript(12,
                "advance 2s\n"
                "query search Categories > Business\n"
                "advance 1s\n"
                "folder Projects\n"
                "advance 1s\n"
                "print list\n"
                "folder Inbox\n"
                "advance 1s\n"
                "print list\n"
                "print commandbars\n"
                // The user empties Outlook's search box and
                // clicks an item: the boxes go, also for later.
                "peer search outlook \"\"\n"
                "advance 1s\n"
                "select trip\n"
                "advance 2s\n"
                "print commandbars\n"
                "folder Projects\n"
                "advance 1s\n"
                "folder Inbox\n"
                "advance 1s\n"
                "print list\n",
                {"--mailbox", (fs::path(SourceDir()) / "platform" / "outlook" / "mailboxes" / "small.xml").string()});
  ExpectCleanRun(run);
  const std::string searched = "search \"category:=\"Business\"\"";
  // The subfolder has no saved search: it lists everything.
  EXPECT_THAT(Listed(Block(run.output, "print list", 0)), Not(HasSubstr("search ")));
  // Back in the Inbox its search runs again and its box is on the toolbar.
  EXPECT_THAT(Listed(Block(run.output, "print list", 1)), HasSubstr("lists 1 item(s)"));
  EXPECT_THAT(Listed(Block(run.output, "print list", 1)), HasSubstr(searched)) << run.output;
  EXPECT_THAT(Joined(Block(run.output, "print commandbars", 0)), HasSubstr("combo box \"Business\""));
  // Emptied by the user, the search stays gone.
  EXPECT_THAT(Joined(Block(run.output, "print commandbars", 1)), Not(HasSubstr("combo box \"Business\"")));
  EXPECT_THAT(Listed(Block(run.output, "print list", 2)), HasSubstr("lists 3 item(s)"));
  EXPECT_THAT(Listed(Block(run.output, "print list", 2)), Not(HasSubstr("search ")));
}

struct TypedBoxCase {
  const char* name;
  std::int32_t version;
  // What the user installs and opens before typing.
  std::string before;
  std::string box;
};

class HostPeerBoxTest : public HostTest, public ::testing::WithParamInterface<TypedBoxCase> {};

TEST_P(HostPeerBoxTest, ABoxHoldsWhatTheUserTyped) {
  const TypedBoxCase& c = GetParam();
  const std::string accented = "Gr\xC3\xBC\xC3\x9F";
  const HostRun run = RunScript(c.version, c.before + "peer type " + c.box + " abc\npeer read " + c.box +
                                               "\npeer type " + c.box + " " + accented + "\npeer read " + c.box + "\n");
  ExpectCleanRun(run);
  EXPECT_THAT(Joined(Block(run.output, "peer read " + c.box)), HasSubstr("holds \"abc\"")) << run.output;
  // Typing again starts from an empty box, a character at a time.
  EXPECT_THAT(Joined(Block(run.output, "peer read " + c.box, 1)), HasSubstr("holds \"" + accented + "\""))
      << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, HostPeerBoxTest,
    ::testing::Values(TypedBoxCase{"Taglocity2013", 15, "peer install taglocity\n", "taglocity"},
                      TypedBoxCase{"LookeenWindow2010", 14, "peer install lookeen\npeer open lookeen\n", "lookeen"},
                      TypedBoxCase{"LookeenPane2010", 14, "peer install lookeen pane\n", "lookeen-pane"},
                      TypedBoxCase{"LookeenToolbar2007", 12, "peer install lookeen toolbar\n", "lookeen-toolbar"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qy::test
