// The Word e-mail editor scene of host/scripts on Outlook 2003: the add-in's
// toolbar is one of Word's command bars in each mail window, named with the
// window's key; a pick in its menu, Copy, Paste and Remove categorize the
// window's own item, and nothing is recorded in Error.log. A template write
// cut short in an earlier run leaves nothing behind after the next start.
#include <spawn.h>
#include <unistd.h>

#include "tests/host/HostFixture.h"

namespace qy::test {
namespace {

TEST_F(HostTest, WordsMailToolbarCategorizesTheOpenItemWithoutAFailure) {
  const HostRun run = RunScript(
      11, ReadFile(ScenesFolder() / "word-mail.txt"),
      {"--mailbox", (fs::path(SourceDir()) / "platform" / "outlook" / "mailboxes" / "wordmail.xml").string()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_THAT(run.output, Not(HasSubstr("error:"))) << run.output;
  EXPECT_THAT(run.output, Not(HasSubstr("message box"))) << run.output;
  // Each window shows one bar of the add-in in Word, named with its key,
  // with the fixed controls, the menu and the item's boxes.
  const std::string first = Joined(Block(run.output, "itembar print", 0));
  const std::string second = Joined(Block(run.output, "itembar print", 1));
  EXPECT_EQ(Occurrences(first, "\"Quillory."), 1u) << first;
  EXPECT_EQ(Occurrences(second, "\"Quillory."), 1u) << second;
  for (const char* tag : {"WordCopy", "WordPaste", "Derazozade.RootMenu", "RemoveWordTags", "WordMail.Node.12.2"}) {
    EXPECT_THAT(first, HasSubstr(tag)) << tag;
    EXPECT_THAT(second, HasSubstr(tag)) << tag;
  }
  EXPECT_THAT(first, HasSubstr("combo box \"Business\""));
  EXPECT_THAT(second, HasSubstr("combo box \"Travel\""));
  const auto line = [&](const char* id, int occurrence) {
    for (const std::string& l : Block(run.output, "print items Inbox", occurrence))
      if (l.find(std::string(id) + ":") != std::string::npos) return l;
    return std::string("(none)");
  };
  // The pick, then Paste into the other window, then Remove there; the
  // subjects stay.
  EXPECT_THAT(line("budget", 0), HasSubstr("\"Budget 2012\" [Business, Urgent, Ideas]"));
  EXPECT_THAT(line("trip", 1), HasSubstr("\"RE: Trip to Lisbon\" [Travel, Personal, Business, Urgent, Ideas]"));
  EXPECT_THAT(line("trip", 2), HasSubstr("(no categories)"));
  EXPECT_THAT(line("budget", 2), HasSubstr("[Business, Urgent, Ideas]"));
  // No failure was recorded.
  EXPECT_THAT(Joined(Block(run.output, "print errors")), HasSubstr("no Error.log")) << run.output;
  EXPECT_FALSE(fs::exists(AddInFolder() / "Error.log"));
  // The templates went with the add-in's shutdown.
  EXPECT_FALSE(fs::exists(AddInFolder() / "Settings" / "Templates"));
}

// A template write killed midway left its temporary file beside the
// templates; the next start removes it once its writer has ended, and leaves
// a writer that still runs alone.
TEST_F(HostTest, ATemplateWriteCutShortLeavesNothingAfterTheNextStart) {
  // A process that has ended: a child started and waited for.
  pid_t ended = 0;
  char program[] = "true";
  char* const argv[] = {program, nullptr};
  ASSERT_EQ(posix_spawnp(&ended, program, nullptr, nullptr, argv, environ), 0);
  int status = 0;
  ASSERT_EQ(waitpid(ended, &status, 0), ended);
  const fs::path templates = AddInFolder() / "Settings" / "Templates";
  const fs::path left = templates / ("~Quillory.3.dot." + std::to_string(ended) + ".1.tmp");
  const fs::path running = templates / ("~Quillory.dot." + std::to_string(getpid()) + ".2.tmp");
  fs::create_directories(templates);
  WriteFile(left, "half a template");
  WriteFile(running, "a template being written");
  const HostRun run = RunScript(11, "advance 2s\nprint files\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const std::string files = Joined(Block(run.output, "print files"));
  EXPECT_THAT(files, Not(HasSubstr(left.filename().string()))) << files;
  EXPECT_THAT(files, HasSubstr(running.filename().string())) << files;
  EXPECT_FALSE(fs::exists(left));
  EXPECT_TRUE(fs::exists(running));
}

}  // namespace
}  // namespace qy::test
