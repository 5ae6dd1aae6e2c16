// Two item windows with the add-in's toolbar, and the one set up last
// closes first: the toolbar of the window left open still categorizes its
// item, by a pick in its Categorize menu and by its Remove button. On
// Outlook 2003 with Word as the e-mail editor (the window open at start is
// set up after the one the user opens) and with Outlook's own editor.
#include "tests/host/HostFixture.h"

namespace qy::test {
namespace {

struct ItemBarsCase {
  const char* name;
  std::int32_t version;
  const char* mailbox;
  const char* windows;  // the steps that leave the budget window open alone
};

const ItemBarsCase kCases[] = {
    {"WordMail2003", 11, "wordmail.xml",
     // The mail open at start gets its toolbar at its 2 s tick, after the
     // one opened now.
     "open item budget\nadvance 3s\nclose item 1\nadvance 4s\n"},
    {"Outlook2003", 11, "small.xml",
     "advance 3s\nopen item budget\nadvance 3s\nopen item trip\nadvance 3s\nclose item 2\nadvance 4s\n"
     "activate item 1\n"},
};

class HostItemBarsTest : public HostTest, public ::testing::WithParamInterface<ItemBarsCase> {};
INSTANTIATE_TEST_SUITE_P(Windows, HostItemBarsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ItemBarsCase>& info) { return info.param.name; });

TEST_P(HostItemBarsTest, TheWindowLeftOpenKeepsAWorkingToolbar) {
  const ItemBarsCase& c = GetParam();
  const HostRun run = RunScript(
      c.version,
      std::string(c.windows) +
          "itembar pick Categories > Ideas\nprint items Inbox\nitembar remove\nprint items Inbox\nprint errors\n",
      {"--mailbox", (fs::path(SourceDir()) / "platform" / "outlook" / "mailboxes" / c.mailbox).string()});
  ExpectCleanRun(run);
  const auto budget = [&](int occurrence) {
    for (const std::string& l : Block(run.output, "print items Inbox", occurrence))
      if (l.find("budget:") != std::string::npos) return l;
    return std::string("(none)");
  };
  EXPECT_THAT(budget(0), ContainsRegex("\\[Business, .*Ideas\\]")) << run.output;
  EXPECT_THAT(budget(1), HasSubstr("(no categories)")) << run.output;
  EXPECT_THAT(Joined(Block(run.output, "print errors")), HasSubstr("no Error.log"));
}

}  // namespace
}  // namespace qy::test
