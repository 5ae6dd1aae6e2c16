// The host's requests: a pick follows the modifier keys held at the moment
// it runs and the option ShiftReplace; the copy buffer is shown as it is;
// unknown requests are refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "addin/HostCommands.h"
#include "tests/addin/mSinkInspFixture.h"

namespace qy::test {
namespace {

const char* kPickMailbox = R"(<Mailbox><Store Name="Mailbox" Default="True">
    <Folder Name="Inbox" Default="Inbox">
      <Item Id="a" Subject="A" Categories="Blue, Red"/>
      <Item Id="b" Subject="B" Categories="Blue, Red"/>
      <Item Id="c" Subject="C" Categories="Blue, Red"/>
    </Folder>
    <Folder Name="Deleted Items" Default="DeletedItems"/></Store></Mailbox>)";

class HostCommandsTest : public OutlookTest {
protected:
  void SetUp() override {
    OutlookTest::SetUp();
    StartOutlook(15, kPickMailbox);
    G().gbDisableCatActions = true;
    G().goUndoDoc = std::make_shared<pugi::xml_document>();
    G().goUndoDoc->append_child("Categorizations");
    auto explorer = session->OpenExplorer(session->Folder("Inbox"));
    session->Select(explorer, {Item("a"), Item("b")});
  }
  // Runs the request with the keys held; the keys are let go afterwards.
  std::string Run(const std::vector<std::string>& words, bool shift = false, bool ctrl = false) {
    Win().SetKeyState(platform::VK_SHIFT, shift);
    Win().SetKeyState(platform::VK_CONTROL, ctrl);
    std::string answer;
    EXPECT_TRUE(HostCommands::Run(words, answer));
    Win().SetKeyState(platform::VK_SHIFT, false);
    Win().SetKeyState(platform::VK_CONTROL, false);
    return answer;
  }
};

struct KeyCase {
  bool shiftReplace;
  bool shift;
  bool ctrl;
  const char* result;  // of "Blue, Red" after the pick "Red, Green"
};

TEST_F(HostCommandsTest, APickFollowsTheKeysAndTheShiftReplaceOption) {
  const KeyCase cases[] = {
      {true, false, false, "Blue, Red, Green"},  // plain adds
      {true, true, false, "Red, Green"},         // Shift replaces
      {false, false, false, "Red, Green"},       // plain replaces
      {false, true, false, "Blue, Red, Green"},  // Shift adds
      {true, false, true, "Blue"},               // Ctrl removes
      {false, true, true, "Blue"},               // Ctrl wins over Shift
  };
  for (const KeyCase& k : cases) {
    SCOPED_TRACE(std::string("ShiftReplace ") + (k.shiftReplace ? "on" : "off") + (k.shift ? " Shift" : "") +
                 (k.ctrl ? " Ctrl" : ""));
    for (const char* id : {"a", "b"}) {
      Item(id)->Categories("Blue, Red");
      Item(id)->Save();
    }
    G().gbShiftReplace = k.shiftReplace;
    EXPECT_EQ(Run({"pick", "Red, Green"}, k.shift, k.ctrl), "");
    EXPECT_EQ(Item("a")->Categories(), k.result);
    EXPECT_EQ(Item("b")->Categories(), k.result);
    // Only the selection changes.
    EXPECT_EQ(Item("c")->Categories(), "Blue, Red");
  }
  EXPECT_EQ(ErrorLogText(), "");
}

// Looking at the copy buffer changes neither it nor the items.
TEST_F(HostCommandsTest, TheCopyBufferIsShownAsItIs) {
  EXPECT_EQ(Run({"copy-buffer"}), "the copy buffer holds nothing");
  G().gsPasteCategories = "Green, Blue";
  EXPECT_EQ(Run({"copy-buffer"}), "the copy buffer holds \"Green, Blue\"");
  EXPECT_EQ(G().gsPasteCategories, "Green, Blue");
  EXPECT_EQ(Item("a")->Categories(), "Blue, Red");
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(HostCommandsTest, UnknownRequestsAreRefusedAndDocumentsComeAsText) {
  std::string answer = "old";
  EXPECT_FALSE(HostCommands::Run({"wizardry"}, answer));
  EXPECT_EQ(answer, "");
  EXPECT_FALSE(HostCommands::Run({}, answer));
  Run({"pick", "Green"});
  EXPECT_THAT(Run({"undo-document"}), ::testing::HasSubstr("Categories=\"Blue, Red\""));
  G().goConversationsDoc.reset();
  EXPECT_EQ(Run({"conversations"}), "(the add-in holds no conversation memory)");
}

}  // namespace
}  // namespace qy::test
