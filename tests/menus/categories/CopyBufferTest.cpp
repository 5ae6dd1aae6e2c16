// The category copy buffer: copies from a selection, a conversation and an
// item window; pastes onto the selection through the toolbar and context
// menu; Outlook's categories dialog as a picker.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "categories/mActionsCopy.h"
#include "categories/mActionsPickers.h"
#include "categories/mSpecialDocs.h"
#include "menus/mExplorerBar.h"
#include "menus/mRibbonBarContext.h"
#include "platform/forms/Form.h"
#include "platform/forms/User.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/NameSpace.h"
#include "tests/categories/OutlookSessionFixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

const std::string kHeader = "01CD0A1B2C3D1111222233334444AAAABBBBCCCCDDDD";

const std::string kMailbox = R"(<Mailbox>
  <Categories><Category Name="Red" Color="1"/><Category Name="Blue" Color="8"/><Category Name="Green" Color="5"/>
  </Categories>
  <Store Name="Mailbox" Default="True">
    <Folder Name="Inbox" Default="Inbox">
      <Item Id="first" Subject="Offer" Categories="Red; Blue"/>
      <Item Id="second" Subject="Lunch" Categories="Green"/>
      <Item Id="plain" Subject="Plain"/>
      <Item Id="early" Subject="Budget" CreationTime="2012-03-05 09:00" Categories="Red, Blue" ConversationIndex=")" +
                             kHeader + R"("/>
      <Item Id="late" Subject="RE: Budget" CreationTime="2012-03-06 10:00" Categories="blue, Green"
            ConversationIndex=")" +
                             kHeader + R"(0000000001"/>
      <Item Id="task" Class="Task" Subject="Call"/>
    </Folder>
    <Folder Name="Deleted Items" Default="DeletedItems"/>
  </Store>
</Mailbox>)";

class CopyBufferTest : public OutlookSessionTest {
protected:
  void Start(std::int32_t version) {
    StartOutlook(version, kMailbox);
    G().gbDisableCatActions = true;
    auto undo = std::make_shared<pugi::xml_document>();
    undo->append_child("Undo");
    G().goUndoDoc = undo;
    explorer = session->OpenExplorer(session->Folder("Inbox"));
  }
  std::string& Buffer() { return G().gsPasteCategories; }
  outlook::ExplorerPtr explorer;
};

TEST_F(CopyBufferTest, ACopyTakesTheFirstSelectedItemWithCommasForSemicolons) {
  struct Case {
    std::vector<const char*> selected;
    const char* buffer;
  } cases[] = {
      {{"first", "second", "plain"}, "Red, Blue"},  // the items after the first are ignored
      {{"second", "first"}, "Green"},
      {{"plain", "first"}, ""},  // an item without categories empties the buffer
  };
  Start(12);
  for (const Case& c : cases) {
    std::vector<outlook::ItemPtr> items;
    for (const char* id : c.selected) items.push_back(Item(id));
    session->Select(explorer, items);
    Buffer() = "Before";
    mActions::CopyExplorerCategories(explorer);
    EXPECT_EQ(Buffer(), c.buffer) << c.selected.front();
  }
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(CopyBufferTest, AnUnreadableItemOrSelectionLeavesTheBufferSilently) {
  Start(14);
  session->Select(explorer, {Item("first")});
  Item("first")->faults.Fail("Categories", static_cast<std::int32_t>(0x80004005), "The operation failed.");
  Buffer() = "Kept";
  mActions::CopyExplorerCategories(explorer);
  EXPECT_EQ(Buffer(), "Kept");
  explorer->faults.Fail("Selection", 440, "The view does not allow it.");
  mActions::CopyExplorerCategories(explorer);
  EXPECT_EQ(Buffer(), "Kept");
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(CopyBufferTest, AnotherFailureIsLoggedOnlyWithTheBuffer) {
  Start(14);
  session->Select(explorer, {Item("first")});
  Buffer() = "Kept";
  // The view check reads the selection; the second read fails.
  int reads = 0;
  explorer->faults.Before("Selection", [&] {
    if (++reads == 2) explorer->faults.Fail("Selection", 13, "Type mismatch", 1);
  });
  mActions::CopyExplorerCategories(explorer);
  EXPECT_EQ(Buffer(), "Kept");
  const std::string log = ErrorLogText();
  EXPECT_THAT(log, HasSubstr("Error Method: mActions.CopyExplorerCategories"));
  EXPECT_THAT(log, HasSubstr("Error Name: ERR_SAVE_ONLY"));
  EXPECT_THAT(log, HasSubstr("gsPasteCategories='Kept'"));
}

TEST_F(CopyBufferTest, WithNothingSelectedOutlook2007KeepsTheBufferAnd2010CopiesTheConversation) {
  struct Case {
    std::int32_t version;
    const char* buffer;
  } cases[] = {
      {12, "Before"},
      {14, "Red, Blue, Green"},  // of two spellings the first one read stays
      {15, "Red, Blue, Green"},
  };
  for (const Case& c : cases) {
    Start(c.version);
    if (c.version >= 14) {
      session->Select(explorer, {}, {Item("late")});
    } else {
      session->Select(explorer, {});
    }
    Buffer() = "Before";
    mActions::CopyExplorerCategories(explorer);
    EXPECT_EQ(Buffer(), c.buffer) << c.version;
    EXPECT_EQ(ErrorLogText(), "");
  }
}

TEST_F(CopyBufferTest, AConversationCopyStopsAfterTwoSecondsWithWhatItRead) {
  Start(14);
  session->Select(explorer, {}, {Item("late")});
  // The older item is read first and takes its time.
  Item("early")->faults.Before("Categories", [this] { clock->Advance(2100); });
  Buffer() = "Before";
  mActions::CopyExplorerCategories(explorer);
  EXPECT_EQ(Buffer(), "Red, Blue");
}

TEST_F(CopyBufferTest, AConversationWhoseItemsCannotBeHadKeepsTheBuffer) {
  Start(14);
  session->Select(explorer, {}, {Item("late")});
  Buffer() = "Before";
  // Every item unreadable: the buffer was emptied and stays so.
  Item("early")->faults.Fail("Categories", 5, "Denied");
  Item("late")->faults.Fail("Categories", 5, "Denied");
  mActions::CopyExplorerCategories(explorer);
  EXPECT_EQ(Buffer(), "");
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(CopyBufferTest, AnItemWindowCopyNeverReports) {
  Start(11);
  const outlook::InspectorPtr inspector = Open("first");
  Buffer() = "Before";
  mActions::CopyInspectorCategories(inspector);
  EXPECT_EQ(Buffer(), "Red, Blue");
  inspector->CurrentItem()->faults.Fail("Categories", 5, "Denied");
  Buffer() = "Kept";
  mActions::CopyInspectorCategories(inspector);
  EXPECT_EQ(Buffer(), "Kept");
  EXPECT_EQ(ErrorLogText(), "");
}

// --- Paste through the front ends ---------------------------------------------------------

class PasteTest : public CopyBufferTest {
protected:
  // A toolbar button with the action, clicked through the dispatcher.
  office::CommandBarButtonPtr Button(const std::string& action) {
    if (!bar) bar = explorer->CommandBars()->Add("Quillory", {}, {}, true);
    auto button = std::dynamic_pointer_cast<office::CommandBarButton>(
        bar->Controls()->Add(office::msoControlButton, {}, {}, {}, true));
    button->DescriptionText(action);
    return button;
  }
  // A click through a dispatcher. The recent categorizations are not kept
  // yet: the one failure a paste may end with is that list's.
  template <class Dispatch>
  void Click(Dispatch dispatch) {
    try {
      dispatch();
    } catch (const PendingError& e) {
      EXPECT_THAT(e.description, HasSubstr("recent categorizations list"));
    }
  }
  office::CommandBarPtr bar;
};

TEST_F(PasteTest, ThePasteOfTheToolbarAndTheContextMenuFollowsTheKeys) {
  struct Case {
    bool shiftReplace;
    int key;  // 0: none
    const char* after;
  } cases[] = {
      {true, 0, "Green, Red, Blue"},            // a plain paste appends
      {true, platform::VK_SHIFT, "Red, Blue"},  // Shift replaces
      {false, 0, "Red, Blue"},                  // the option the other way round
      {false, platform::VK_SHIFT, "Green, Red, Blue"},
      {true, platform::VK_CONTROL, "Green"},  // Ctrl removes the copied names
  };
  for (bool context : {false, true}) {
    for (const Case& c : cases) {
      Start(12);
      G().gbShiftReplace = c.shiftReplace;
      Item("second")->Categories("Green, Red");
      Item("second")->Save();
      session->Select(explorer, {Item("second")});
      Buffer() = "Red, Blue";
      if (c.key) Win().SetKeyState(c.key, true);
      bar.reset();
      const auto button = Button("PasteExplorerCategories");
      Click([&] {
        if (context) {
          mRibbonBar::ContextControlReturn(explorer, button);
        } else {
          mExplorerBar::ExplorerControlReturn(explorer, bar, button);
        }
      });
      if (c.key) Win().SetKeyState(c.key, false);
      EXPECT_EQ(Item("second")->Categories(), c.after) << context << c.shiftReplace << c.key;
      EXPECT_EQ(Buffer(), "Red, Blue");
    }
  }
}

TEST_F(PasteTest, AnEmptyBufferChangesNothing) {
  Start(12);
  G().gbShiftReplace = false;  // a plain paste would replace
  session->Select(explorer, {Item("first")});
  Buffer() = "";
  mExplorerBar::ExplorerControlReturn(explorer, nullptr, Button("PasteExplorerCategories"));
  EXPECT_EQ(Item("first")->Categories(), "Red; Blue");
  EXPECT_FALSE(G().goUndoDoc->document_element().child("Categorization"));
}

TEST_F(PasteTest, CopyThenPasteCarriesTheCategoriesToAnotherSelection) {
  Start(12);
  G().gbShiftReplace = true;
  session->Select(explorer, {Item("first")});
  mExplorerBar::ExplorerControlReturn(explorer, nullptr, Button("CopyExplorerCategories"));
  session->Select(explorer, {Item("plain"), Item("second")});
  Click([&] { mRibbonBar::ContextControlReturn(explorer, Button("PasteExplorerCategories")); });
  EXPECT_EQ(Item("plain")->Categories(), "Red, Blue");
  EXPECT_EQ(Item("second")->Categories(), "Green, Red, Blue");
  EXPECT_FALSE(Item("plain")->IsDirty());
}

// --- The category picker ------------------------------------------------------------------

class PickerTest : public CopyBufferTest {
protected:
  forms::User& User() {
    if (!user) user = &forms::User::Attach(*machine);
    return *user;
  }
  forms::User* user = nullptr;
};

class OwnerForm : public forms::Form {
public:
  explicit OwnerForm(platform::Machine& m) : forms::Form(m, "frmOwner") {}
};

TEST_F(PickerTest, OnAMailItemThePickerAnswersTheChoiceAndLeavesTheItemAsItWas) {
  Start(12);
  platform::HWND hWndOwner = 0;
  User().When("Choose Outlook Categories").Tick("Green").Untick("Blue").Press("OK");
  const std::string sChosen =
      mActions::CategoryPicker("Red, Blue", nullptr, hWndOwner, "Choose Outlook Categories", Item("second"));
  EXPECT_EQ(sChosen, "Red, Green");
  EXPECT_EQ(Item("second")->Categories(), "Green");
  EXPECT_EQ(hWndOwner, 0);  // mail item mode chooses no owner
}

TEST_F(PickerTest, WithoutAMailItemATemporaryOneCarriesTheDialogAndTheOwnerWaits) {
  struct Case {
    bool form;
    const char* item;  // nullptr: none
  } cases[] = {{false, nullptr}, {false, "task"}, {true, "second"}};
  for (const Case& c : cases) {
    Start(14);
    auto form = forms::New<OwnerForm>(*machine);
    form->Show(forms::vbModeless);
    const platform::HWND expected = c.form ? form->hWnd() : Win().GetForegroundWindow();
    platform::HWND hWndOwner = 0;
    bool disabledMeanwhile = false;
    bool topmostMeanwhile = false;
    const std::size_t itemsBefore = session->Folder("Inbox")->Items()->Count();
    User()
        .When("Choose Outlook Categories")
        .Do([&](forms::UserTarget&) {
          disabledMeanwhile = !Win().IsWindowEnabled(expected);
          topmostMeanwhile = (Win().GetWindowLong(expected, platform::GWL_EXSTYLE) & platform::WS_EX_TOPMOST) != 0;
        })
        .Tick("Blue")
        .Press("OK");
    const std::string sChosen = mActions::CategoryPicker("Red", c.form ? form.get() : nullptr, hWndOwner,
                                                         "Choose Outlook Categories", c.item ? Item(c.item) : nullptr);
    EXPECT_EQ(sChosen, "Red, Blue") << c.form;
    EXPECT_EQ(hWndOwner, expected);
    EXPECT_TRUE(disabledMeanwhile);
    EXPECT_TRUE(topmostMeanwhile);
    EXPECT_TRUE(Win().IsWindowEnabled(expected));
    EXPECT_EQ(Win().GetWindowLong(expected, platform::GWL_EXSTYLE) & platform::WS_EX_TOPMOST, 0);
    if (c.item) {
      EXPECT_EQ(Item(c.item)->Categories(), c.item == std::string("task") ? "" : "Green");
    }
    // The temporary item was never saved anywhere.
    EXPECT_EQ(session->Folder("Inbox")->Items()->Count(), static_cast<std::int32_t>(itemsBefore));
    EXPECT_EQ(ErrorLogText(), "");
    form->Unload();
  }
}

TEST_F(PickerTest, ACancelledDialogAnswersThePresetCategories) {
  Start(11);
  platform::HWND hWndOwner = 0;
  // Outlook 2003 lists its registry master list, then the item's own names.
  User().When("Choose Outlook Categories").Tick("Red").Untick("VIP").Cancel();
  EXPECT_EQ(mActions::CategoryPicker("VIP", nullptr, hWndOwner, "Choose Outlook Categories", nullptr), "VIP");
  User().When("Choose Outlook Categories").Tick("Red").Untick("VIP").Press("OK");
  EXPECT_EQ(mActions::CategoryPicker("VIP", nullptr, hWndOwner, "Choose Outlook Categories", nullptr), "Red");
}

TEST_F(PickerTest, ADialogThatFailsBecomesAWarningAndTheOwnerComesBack) {
  Start(15);
  auto form = forms::New<OwnerForm>(*machine);
  form->Show(forms::vbModeless);
  platform::HWND hWndOwner = 0;
  Item("second")->faults.Fail("ShowCategoriesDialog", static_cast<std::int32_t>(0x80004005), "The operation failed.");
  try {
    mActions::CategoryPicker("Red", nullptr, hWndOwner, "Choose Outlook Categories", Item("second"));
    ADD_FAILURE() << "no failure";
  } catch (const PendingError& e) {
    EXPECT_EQ(e.number, ERR_APP_WARNING);
    EXPECT_EQ(e.description, "Unable to open the Category Picker");
  }
  // The given item gets its own categories back.
  EXPECT_EQ(Item("second")->Categories(), "Green");
  // A temporary item's dialog failing leaves the owner enabled again.
  app->faults.Fail("CreateItem", static_cast<std::int32_t>(0x80004005), "The operation failed.");
  hWndOwner = form->hWnd();
  EXPECT_THROW(mActions::CategoryPicker("Red", form.get(), hWndOwner, "Choose Outlook Categories", nullptr),
               PendingError);
  EXPECT_TRUE(Win().IsWindowEnabled(form->hWnd()));
  form->Unload();
}

}  // namespace
}  // namespace qy::test
