// End-to-end cases of the Category Editor and the selection it shows: the
// editor shown at Outlook's start lists the selected item's categories (also
// in the main window the user comes back to), Tab in the grid sends what the
// user types next into the filter box, and an apply after a selected item
// left the folder writes the rows to the items still selected.
#include "tests/host/HostFixture.h"

namespace qy::test {
namespace {

std::string VersionName(const ::testing::TestParamInfo<std::int32_t>& info) {
  return "Outlook" + std::to_string(info.param);
}

std::string Mailbox(const std::string& name) {
  return (fs::path(qy::test::SourceDir()) / "platform" / "outlook" / "mailboxes" / name).string();
}

// The names of a category list ("A, B"), or of the item's list in a
// "print items" block.
std::vector<std::string> Names(const std::string& list) {
  std::vector<std::string> names;
  std::istringstream in(list);
  for (std::string name; std::getline(in, name, ',');) {
    const std::size_t first = name.find_first_not_of(' ');
    if (first != std::string::npos) names.push_back(name.substr(first));
  }
  return names;
}
std::vector<std::string> Names(const std::string& block, const std::string& id) {
  std::smatch m;
  if (!std::regex_search(block, m, std::regex(id + ": [^\\n]*\\[([^\\]]*)\\]"))) return {};
  return Names(m[1].str());
}

class HostEditorSelectionTest : public HostTest, public ::testing::WithParamInterface<std::int32_t> {
protected:
  HostRun OnSmallMailbox(const std::string& script) {
    return RunScript(GetParam(), script, {"--mailbox", Mailbox("small.xml")});
  }
};

// Outlook starts with the Inbox's first item selected (Business): the
// editor the window shows from its start lists it checked, without any
// selection change, and Enter leaves the item as it is.
TEST_P(HostEditorSelectionTest, TheEditorShownAtStartListsTheSelectedItemsCategories) {
  const HostRun run = OnSmallMailbox(
      "advance 4s\n"
      "editor open\n"
      "advance 2s\n"
      "editor print\n"
      "editor apply\n"
      "advance 2s\n"
      "print items Inbox\n");
  ExpectCleanRun(run);
  const std::string shown = Joined(Block(run.output, "editor print"));
  EXPECT_THAT(shown, HasSubstr(": 3 rows")) << shown;
  EXPECT_THAT(shown, ContainsRegex("\\[x\\] Business")) << shown;
  EXPECT_THAT(shown, ContainsRegex("\\[ \\] Travel")) << shown;
  EXPECT_THAT(shown, HasSubstr(GetParam() >= 15 ? "status bar: \"CATEGORIES: 3\"" : "status bar: \"3 Categories\""));
  EXPECT_THAT(Joined(Block(run.output, "print items Inbox")), HasSubstr("budget: Mail \"Budget 2012\" [Business]"));
}

INSTANTIATE_TEST_SUITE_P(Outlook, HostEditorSelectionTest, ::testing::Values(11, 12, 14, 15), VersionName);

using HostEditorComeBackTest = HostEditorSelectionTest;

// The sample mailbox starts with a second main window and an item window
// in front of the first: the first window's editor could not read its
// selection then. Coming back to that window, the user sees its selection.
TEST_P(HostEditorComeBackTest, TheWindowTheUserComesBackToShowsItsSelection) {
  const HostRun run = RunScript(GetParam(),
                                "advance 4s\n"
                                "close explorer 2\n"
                                "activate explorer 1\n"
                                "editor open\n"
                                "advance 2s\n"
                                "editor print\n");
  ExpectCleanRun(run);
  const std::string shown = Joined(Block(run.output, "editor print"));
  EXPECT_THAT(shown, Not(HasSubstr("(no rows)"))) << shown;
  // budget (Business) and trip (Travel, Personal) are selected.
  EXPECT_THAT(shown, ContainsRegex("\\[-\\] Business")) << shown;
  EXPECT_THAT(shown, ContainsRegex("\\[-\\] Travel")) << shown;
  EXPECT_THAT(shown, ContainsRegex("\\[-\\] Personal")) << shown;
}

INSTANTIATE_TEST_SUITE_P(Outlook, HostEditorComeBackTest, ::testing::Values(11, 12, 15), VersionName);

using HostEditorTabTest = HostEditorSelectionTest;

// Tab in the grid gives the filter box the keyboard focus: the letters
// typed next go into the box and narrow the rows; they find no row in the
// grid.
TEST_P(HostEditorTabTest, TabSendsTheTypedTextIntoTheFilterBox) {
  const HostRun run = OnSmallMailbox(
      "advance 4s\n"
      "select budget trip minutes\n"
      "editor open\n"
      "advance 2s\n"
      "editor key tab\n"
      "editor type av\n"
      "editor print\n"
      "editor type x\n"
      "editor print\n");
  ExpectCleanRun(run);
  EXPECT_THAT(Joined(Block(run.output, "editor type av")), HasSubstr("the filter box shows \"av\""));
  const std::string narrowed = Joined(Block(run.output, "editor print", 0));
  EXPECT_THAT(narrowed, HasSubstr(": 1 rows")) << narrowed;
  EXPECT_THAT(narrowed, ContainsRegex("\\[-\\] Travel")) << narrowed;
  EXPECT_THAT(narrowed, HasSubstr("filter box: \"av\"")) << narrowed;
  const std::string none = Joined(Block(run.output, "editor print", 1));
  EXPECT_THAT(none, HasSubstr("(no rows)")) << none;
  EXPECT_THAT(none, HasSubstr("filter box: \"avx\"")) << none;
}

INSTANTIATE_TEST_SUITE_P(Outlook, HostEditorTabTest, ::testing::Values(12, 15), VersionName);

using HostEditorItemLeftTest = HostEditorSelectionTest;

// Two drafts selected and read; the user checks Travel, sends one of them
// and presses Enter: the draft still selected gets Travel and keeps what
// the mixed rows leave to each item. When instead another item came into
// the selection, Enter reads the selection and writes nothing.
TEST_P(HostEditorItemLeftTest, TheRowsReachTheItemsLeftWhenASelectedItemLeavesTheFolder) {
  const std::string start =
      "advance 4s\n"
      "folder Drafts\n"
      "deliver Drafts Id=d2 Class=Mail Subject=\"Second offer\" To=\"ben.ortiz@example.com\" Categories=Personal\n"
      "deliver Drafts Id=d3 Class=Mail Subject=\"Third offer\" To=\"ben.ortiz@example.com\" Categories=Business\n"
      "editor open\n"
      "select draft d2\n"
      "advance 2s\n"
      "editor check Travel\n";
  {
    const HostRun run = OnSmallMailbox(start +
                                       "send draft\n"
                                       "editor apply\n"
                                       "advance 2s\n"
                                       "print items Drafts\n"
                                       "editor print\n");
    ExpectCleanRun(run);
    const std::string drafts = Joined(Block(run.output, "print items Drafts"));
    EXPECT_THAT(drafts, HasSubstr("d2: Mail \"Second offer\" [Personal, Travel]")) << drafts;
    EXPECT_THAT(drafts, HasSubstr("d3: Mail \"Third offer\" [Business]")) << drafts;
    // Read again: the rows are the draft's own.
    const std::string shown = Joined(Block(run.output, "editor print"));
    EXPECT_THAT(shown, ContainsRegex("\\[x\\] Personal")) << shown;
    EXPECT_THAT(shown, ContainsRegex("\\[x\\] Travel")) << shown;
    EXPECT_THAT(shown, ContainsRegex("\\[ \\] Business")) << shown;
  }
  {
    const HostRun run = OnSmallMailbox(start +
                                       "select draft d2 d3\n"
                                       "editor apply\n"
                                       "advance 2s\n"
                                       "print items Drafts\n");
    ExpectCleanRun(run);
    const std::string drafts = Joined(Block(run.output, "print items Drafts"));
    EXPECT_THAT(drafts, HasSubstr("draft: Mail \"Offer\" [Business]")) << drafts;
    EXPECT_THAT(drafts, HasSubstr("d2: Mail \"Second offer\" [Personal]")) << drafts;
    EXPECT_THAT(drafts, HasSubstr("d3: Mail \"Third offer\" [Business]")) << drafts;
  }
}

INSTANTIATE_TEST_SUITE_P(Outlook, HostEditorItemLeftTest, ::testing::Values(11, 12, 14, 15), VersionName);

// Three drafts: d1 (Beta), d2 (Beta, Gamma) and d3 (Gamma); the master list
// holds Omega too.
constexpr const char* kDraftsMailbox = R"(<?xml version="1.0" encoding="utf-8"?>
<Mailbox UILanguage="1033" UserName="Anna Lee" UserAddress="anna.lee@example.com">
  <Categories>
    <Category Name="Beta" Color="8"/><Category Name="Gamma" Color="5"/><Category Name="Omega" Color="2"/>
  </Categories>
  <COMAddIns>
    <COMAddIn ProgId="TWQuillory.dsrAddIn" Description="Quillory Add-in for Outlook" Connect="True"/>
  </COMAddIns>
  <Store Name="Mailbox - Anna Lee" FilePath="C:\Mail\anna.pst" Default="True">
    <Folder Name="Inbox" Default="Inbox"/>
    <Folder Name="Drafts" Default="Drafts">
      <Item Id="d1" Class="Mail" Subject="First" To="ben.ortiz@example.com" Categories="Beta"/>
      <Item Id="d2" Class="Mail" Subject="Second" To="ben.ortiz@example.com" Categories="Beta, Gamma"/>
      <Item Id="d3" Class="Mail" Subject="Third" To="ben.ortiz@example.com" Categories="Gamma"/>
    </Folder>
    <Folder Name="Outbox" Default="Outbox"/><Folder Name="Sent Items" Default="SentMail"/>
    <Folder Name="Deleted Items" Default="DeletedItems"/><Folder Name="Junk E-mail" Default="Junk"/>
    <Folder Name="Calendar" Default="Calendar"/><Folder Name="Contacts" Default="Contacts"/>
    <Folder Name="Tasks" Default="Tasks"/><Folder Name="Notes" Default="Notes"/>
    <Folder Name="Journal" Default="Journal"/>
  </Store>
  <Explorer Folder="Inbox"/>
</Mailbox>
)";

using HostEditorItemLeftPauseTest = HostEditorSelectionTest;

// d1 and d2 read, Omega checked, d1 sent, and the user takes a moment: the
// selection change of the send leaves the rows as they are, and Enter gives
// the draft left Omega, keeping Beta (checked for all) and Gamma (mixed).
// Esc, an item that comes into the selection or a folder switch read the
// selection instead, and Enter then writes nothing.
TEST_P(HostEditorItemLeftPauseTest, TheRowsWaitForEnterWhileOnlyItemsLeftTheSelection) {
  const fs::path mailbox = folder_.path() / "drafts.xml";
  WriteFile(mailbox, kDraftsMailbox);
  const std::string start =
      "advance 4s\n"
      "folder Drafts\n"
      "editor open\n"
      "select d1 d2\n"
      "advance 2s\n"
      "editor click Omega check\n"
      "send d1\n"
      "advance 2s\n";
  struct Case {
    const char* name;
    const char* steps;
    const char* d2;
  };
  const Case cases[] = {
      {"Enter after the pause", "", "Beta, Gamma, Omega"},
      {"Esc, then Enter", "editor key esc\n", "Beta, Gamma"},
      {"an item comes in", "select d2 d3\nadvance 2s\n", "Beta, Gamma"},
      {"a folder switch and back", "folder Inbox\nadvance 2s\nfolder Drafts\nselect d2\nadvance 2s\n", "Beta, Gamma"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HostRun run = RunScript(GetParam(),
                                  start + c.steps +
                                      "editor print\n"
                                      "editor apply\n"
                                      "advance 2s\n"
                                      "print items Drafts\n",
                                  {"--mailbox", mailbox.string()});
    ExpectCleanRun(run);
    const std::string drafts = Joined(Block(run.output, "print items Drafts"));
    EXPECT_THAT(Names(drafts, "d2"), ::testing::UnorderedElementsAreArray(Names(c.d2))) << drafts;
    EXPECT_THAT(drafts, HasSubstr("d3: Mail \"Third\" [Gamma]")) << drafts;
    // Before Enter the rows are still the ones the user changed, or read
    // again from what is selected now.
    const std::string shown = Joined(Block(run.output, "editor print"));
    EXPECT_THAT(shown, ContainsRegex(std::string(c.steps).empty() ? "\\[x\\] Omega" : "\\[ \\] Omega")) << shown;
  }
}

INSTANTIATE_TEST_SUITE_P(Outlook, HostEditorItemLeftPauseTest, ::testing::Values(11, 12, 14, 15), VersionName);

}  // namespace
}  // namespace qy::test
