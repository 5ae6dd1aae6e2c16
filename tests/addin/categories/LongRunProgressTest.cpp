// Long selection runs and long undo and redo show the Dialog program's
// progress window over a disabled main window; the user's Cancel there asks
// first, and a Yes ends the command with the items done so far kept.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "categories/mActionsDerazozade.h"
#include "categories/mSpecialDocs.h"
#include "platform/outlook/Item.h"
#include "tests/addin/categories/DialogOutlookFixture.h"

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

TEST_F(LongRunProgressTest, FiftyItemsRunWithoutTheProgressWindowFiftyOneWithIt) {
  for (const Command command : {Command::TagItems, Command::Undo, Command::UndoSelected}) {
    for (const int n : {50, 51}) {
      SCOPED_TRACE(static_cast<int>(command) * 100 + n);
      TearDown();
      SetUp();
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
  }
}

TEST_F(LongRunProgressTest, ACancelInTheProgressWindowAsksAndAYesKeepsWhatWasDone) {
  struct Case {
    Command command;
    const char* question;
  } cases[] = {
      {Command::TagItems, "Do you want to cancel categorizing the selection?"},
      {Command::Undo, "Do you want to cancel undoing the categorization?"},
      {Command::UndoSelected, "Do you want to cancel undoing the categorization?"},
  };
  for (const Case& c : cases) {
    for (const bool yes : {true, false}) {
      SCOPED_TRACE(std::string(c.question) + (yes ? " yes" : " no"));
      TearDown();
      SetUp();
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
        continue;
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
  }
}

}  // namespace
}  // namespace qy::test
