// Long selection runs and long undo and redo show the Dialog program's
// progress window over a disabled main window; the user's Cancel there asks
// first, and a Yes ends the command with the items done so far kept.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "categories/mActionsDerazozade.h"
#include "categories/mSpecialDocs.h"
#include "platform/outlook/Item.h"
#include "tests/addin/categories/DialogOutlookFixture.h"
#include "tests/core/OutlookVersions.h"

namespace qy::test {
namespace {

constexpr int kMany = 51;

std::string ManyItems() {
  std::string xml = R"(<Mailbox><Store Name="Mailbox" Default="True"><Folder Name="Inbox" Default="Inbox">)";
  for (int i = 1; i <= kMany; ++i)
    xml += "<Item Id=\"m" + std::to_string(i) + "\" Subject=\"M" + std::to_string(i) + "\"/>";
  return xml + R"(</Folder><Folder Name="Deleted Items" Default="DeletedItems"/></Store></Mailbox>)";
}

enum class Command { TagItems, Undo, UndoSelected };

class LongRunProgressTest : public DialogOutlookTest {
protected:
  void SetUp() override {
    DialogOutlookTest::SetUp();
    StartOutlook(ManyItems());
  }
  std::vector<outlook::ItemPtr> Items(int n) {
    std::vector<outlook::ItemPtr> items;
    for (int i = 1; i <= n; ++i) items.push_back(Item("m" + std::to_string(i)));
    return items;
  }
  // An undo step that gives the first n items "Old" back.
  void UndoStepOf(int n) {
    pugi::xml_node step = G().goUndoDoc->document_element().append_child("Categorization");
    step.append_attribute("Undo").set_value("True");
    for (const outlook::ItemPtr& item : Items(n)) {
      pugi::xml_node record = step.append_child("Item");
      record.append_attribute("EntryID").set_value(item->EntryID().c_str());
      record.append_attribute("StoreID").set_value(session->Folder("Inbox")->StoreID().c_str());
      record.append_attribute("Categories").set_value("Old");
    }
  }
  // Prepares and runs the command over the first n items; bProgressBar of
  // a selection run in progress.
  PendingError Run(Command command, int n, bool& progress) {
    Select(Items(n));
    if (command != Command::TagItems) UndoStepOf(n);
    return RaisedBy([&] {
      std::string categories = "Old";
      switch (command) {
        case Command::TagItems:
          mActions::TagItems(explorer, categories, false, false, 2, progress);
          break;
        case Command::Undo:
          mSpecialDocs::UndoExplorer(explorer, true);
          break;
        case Command::UndoSelected:
          mSpecialDocs::UndoSelected(explorer, true);
          break;
      }
    });
  }
  int Changed() {
    int n = 0;
    for (const outlook::ItemPtr& item : Items(kMany)) n += item->Categories() == "Old";
    return n;
  }
};

std::string CommandName(Command command) {
  switch (command) {
    case Command::TagItems:
      return "TagItems";
    case Command::Undo:
      return "Undo";
    case Command::UndoSelected:
      return "UndoSelected";
  }
  return "";
}

// Each command over 50 and over 51 items.
using LongRunCountTest = PerParam<LongRunProgressTest, std::tuple<Command, int>>;
INSTANTIATE_TEST_SUITE_P(Commands, LongRunCountTest,
                         ::testing::Combine(::testing::Values(Command::TagItems, Command::Undo, Command::UndoSelected),
                                            ::testing::Values(50, 51)),
                         [](const ::testing::TestParamInfo<LongRunCountTest::ParamType>& info) {
                           return CommandName(std::get<0>(info.param)) + "_" + std::to_string(std::get<1>(info.param));
                         });

TEST_P(LongRunCountTest, FiftyItemsRunWithoutTheProgressWindowFiftyOneWithIt) {
  const auto [command, n] = GetParam();
  bool progress = false;
  bool enabledMeanwhile = true;
  bool flagMeanwhile = false;
  OnSave("Inbox", [&](const outlook::ItemPtr&) {
    enabledMeanwhile = enabledMeanwhile && MainWindowEnabled();
    flagMeanwhile = flagMeanwhile || G().gbProgressBar;
  });
  EXPECT_EQ(Run(command, n, progress).number, 0);
  EXPECT_EQ(Changed(), n);
  const bool shown = n > 50;
  EXPECT_EQ(DialogRuns(), shown ? 1u : 0u);
  EXPECT_EQ(enabledMeanwhile, !shown);
  EXPECT_EQ(flagMeanwhile, shown);
  if (command == Command::TagItems) {
    EXPECT_EQ(progress, shown);
  }
  if (shown) {
    EXPECT_EQ(Progress("Value"), "-1");
  }
  EXPECT_TRUE(MainWindowEnabled());
  EXPECT_FALSE(G().gbProgressBar);
  EXPECT_EQ(Log(), "");
}

// A command and the question a Cancel in its progress window asks.
struct CancelCase {
  Command command;
  const char* question;
};
const CancelCase kCancelCases[] = {
    {Command::TagItems, "Do you want to cancel categorizing the selection?"},
    {Command::Undo, "Do you want to cancel undoing the categorization?"},
    {Command::UndoSelected, "Do you want to cancel undoing the categorization?"},
};

// Each command with the answer Yes and No.
using LongRunCancelTest = PerParam<LongRunProgressTest, std::tuple<CancelCase, bool>>;
INSTANTIATE_TEST_SUITE_P(Commands, LongRunCancelTest,
                         ::testing::Combine(::testing::ValuesIn(kCancelCases), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<LongRunCancelTest::ParamType>& info) {
                           return CommandName(std::get<0>(info.param).command) +
                                  (std::get<1>(info.param) ? "_Yes" : "_No");
                         });

TEST_P(LongRunCancelTest, ACancelInTheProgressWindowAsksAndAYesKeepsWhatWasDone) {
  const auto& [c, yes] = GetParam();
  // The user presses Cancel while the first item is saved at the
  // latest; the question comes before the second item is touched.
  OnSave("Inbox", [&](const outlook::ItemPtr& item) {
    if (item->Subject() == "M1") {
      EXPECT_TRUE(CancelPressed());
    }
  });
  DialogWill("when \"Quillory\" wait 200, press \"Cancel\"");
  DialogWill(std::string("when messagebox \"Cancel the Operation?\" containing \"") + c.question + "\" answer " +
             (yes ? "yes" : "no"));
  bool progress = false;
  const PendingError e = Run(c.command, kMany, progress);
  EXPECT_EQ(DialogScriptLeft(), "");
  EXPECT_TRUE(MainWindowEnabled());
  EXPECT_FALSE(G().gbProgressBar);
  if (!yes) {
    EXPECT_EQ(e.number, 0);
    EXPECT_EQ(Changed(), kMany);
    EXPECT_EQ(Progress("Cancel"), "False");
    EXPECT_EQ(Progress("Value"), "-1");
    return;
  }
  EXPECT_EQ(e.number, ERR_CANCEL);
  EXPECT_EQ(e.description, "Canceled by User");
  // At most the first item is done, and it stays done and recorded.
  const int done = Changed();
  EXPECT_LE(done, 1);
  EXPECT_EQ(Item("m2")->Categories(), "");
  const pugi::xml_node last = G().goUndoDoc->document_element().last_child();
  if (c.command == Command::TagItems) {
    EXPECT_EQ(std::distance(last.children("Item").begin(), last.children("Item").end()), done);
  } else {
    // The items not put back stay in an undo step.
    std::size_t left = 0;
    for (pugi::xml_node step : G().goUndoDoc->document_element().children("Categorization"))
      if (std::string_view(step.attribute("Undo").value()) == "True")
        left += static_cast<std::size_t>(std::distance(step.children("Item").begin(), step.children("Item").end()));
    EXPECT_EQ(left, static_cast<std::size_t>(kMany - done));
  }
  // The command's handler closes the progress window.
  mShared::SaveRegSetting("Progress Bar", "Value", -2);
}

}  // namespace
}  // namespace qy::test
