// End-to-end scenes of host/scripts: a filtered search folder made through
// Outlook's dialogs and the add-in's form, and the Category Editor worked
// with the mouse and the keyboard.
#include "tests/host/HostFixture.h"

namespace qy::test {
namespace {

fs::path SceneFile(const std::string& name) {
  return fs::path(__FILE__).parent_path().parent_path().parent_path() / "host" / "scripts" / name;
}

// --- A filtered search folder -------------------------------------------------------------

class HostSearchFolderTest : public HostTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(HostSearchFolderTest, TheDialogsMakeTheNamedFolderOverThePickedFolderWithTheFilter) {
  const HostRun run = RunScript(GetParam(), ReadFile(SceneFile("searchfolder.txt")));
  ExpectCleanRun(run);
  // The main window shows the new folder; its view filter is the one built in
  // Outlook's Filter dialog.
  EXPECT_THAT(Joined(Block(run.output, "print windows")),
              ContainsRegex("explorer 1 \"Unread Inbox - Microsoft Outlook\": "
                            "\\\\\\\\Mailbox - Anna Lee\\\\[Ss]earch [Ff]olders\\\\Unread Inbox"));
  EXPECT_THAT(run.output, HasSubstr("afterwards the view's filter is \"(\"urn:schemas:httpmail:read\" = 0)\""));
  // The folder holds the Inbox's items (the picked folder alone, not its
  // subfolders' nor the Sent Items'); the filter lists the unread one.
  const std::vector<std::string> items = Block(run.output, "print items \"Unread Inbox\"");
  ASSERT_FALSE(items.empty()) << run.output;
  EXPECT_THAT(items.front(), HasSubstr("Unread Inbox: 10 item(s) (a search folder)"));
  EXPECT_THAT(Joined(items), HasSubstr("trip: Mail \"RE: Trip to Lisbon\""));
  EXPECT_THAT(Joined(items), Not(HasSubstr("plan:")));
  EXPECT_THAT(Joined(items), Not(HasSubstr("sent:")));
  const std::vector<std::string> listed = Block(run.output, "print list");
  ASSERT_EQ(listed.size(), 2u) << run.output;
  EXPECT_THAT(listed[0], HasSubstr("lists 1 item(s)"));
  EXPECT_THAT(listed[1], HasSubstr("budget: Mail \"Budget 2012\""));
  EXPECT_THAT(Joined(Block(run.output, "print errors")), HasSubstr("the add-in recorded no failure"));
}

// Outlook 2013 shows no toolbar of the add-in: the scene's Filter menu is not
// there, and the add-in's ribbon offers no search folder entry.
TEST_F(HostTest, OnOutlook2013TheSearchFolderSceneFindsNoFilterMenu) {
  const HostRun run = RunScript(15, ReadFile(SceneFile("searchfolder.txt")));
  EXPECT_THAT(run.output, HasSubstr("error: the add-in's ribbon (Outlook 2013) has no Filter menu"));
  EXPECT_THAT(Joined(Block(run.output, "print items \"Unread Inbox\"")), HasSubstr("no folder \"Unread Inbox\""));
}

INSTANTIATE_TEST_SUITE_P(Outlook, HostSearchFolderTest, ::testing::Values(11, 12),
                         [](const ::testing::TestParamInfo<std::int32_t>& info) {
                           return "Outlook" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace qy::test
