// The item-window scene of host/scripts on Outlook 2003: the add-in's
// toolbar in two item windows copies one item's categories and pastes them
// onto another, a pick in its menu adds a category, Shift+Paste replaces and
// Remove clears, each shown by the item's categories and boxes.
#include "tests/host/HostFixture.h"

namespace qy::test {
namespace {

TEST_F(HostTest, ItemWindowToolbarsCopyPasteAndCategorizeTheOpenItem) {
  const HostRun run = RunScript(11, ReadFile(ScenesFolder() / "itemwindow.txt"));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_THAT(run.output, Not(HasSubstr("error:"))) << run.output;
  EXPECT_THAT(run.output, Not(HasSubstr("message box"))) << run.output;
  // The first window's toolbar: its fixed controls and the item's boxes.
  const std::string bars = Joined(Block(run.output, "print commandbars"));
  for (const char* tag : {"InspectorCopy", "InspectorPaste", "Derazozade.RootMenu", "RemoveInspectorTags"})
    EXPECT_THAT(bars, HasSubstr(tag)) << tag;
  EXPECT_THAT(bars, HasSubstr("\"Business\""));
  EXPECT_THAT(bars, HasSubstr("\"Urgent\""));
  // Paste added the copied categories; the pick added its own; Shift+Paste
  // replaced them; Remove cleared them.
  const auto trip = [&](int occurrence) {
    for (const std::string& line : Block(run.output, "print items Inbox", occurrence))
      if (line.find("trip:") != std::string::npos) return line;
    return std::string("(none)");
  };
  EXPECT_THAT(trip(0), HasSubstr("Travel, Personal, Business, Urgent"));
  EXPECT_THAT(trip(1), HasSubstr("Travel, Personal, Business, Urgent, Ideas"));
  EXPECT_THAT(trip(2), HasSubstr("Business, Urgent"));
  EXPECT_THAT(trip(2), Not(HasSubstr("Travel")));
  EXPECT_THAT(trip(3), Not(HasSubstr("Business")));
  // The sample's Outlook lists Taglocity 3 (not connected): the add-in looks
  // for its tags box after each change; the window in front then has no
  // caption, which is logged only. Nothing else is recorded.
  const std::string log = Joined(Block(run.output, "print errors"));
  EXPECT_EQ(Occurrences(log, "Error Method: "), Occurrences(log, "Error Method: mTools.GetWndCaption")) << log;
  EXPECT_EQ(Occurrences(log, "Error Method: "), Occurrences(log, "Call Stack: mSinkInsp.TagInspectorItem")) << log;
}

}  // namespace
}  // namespace qy::test
