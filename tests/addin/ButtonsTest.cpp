// The button registry: one wrapper per Tag for the fixed buttons (Office
// raises Click on every button that shares the clicked button's Tag), menu
// families under running numbers, and clicks that climb to their toolbar and
// reach its dispatcher.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "addin/mSinkButton.h"
#include "addin/mSinkInsp.h"
#include "categories/mQueries.h"
#include "core/CallsUp.h"
#include "tests/addin/mSinkInspFixture.h"

namespace qy::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class ButtonRegistryTest : public OutlookTest {
protected:
  // A wrapper asks the add-in's registry which click it hears.
  void SetUp() override {
    OutlookTest::SetUp();
    qy::hooks::InstallFromAddIn();
  }
  // The add-in's toolbar of a window: a temporary bar named gsAppTitle.
  static office::CommandBarPtr Toolbar(const office::CommandBarsPtr& bars, const std::string& name = "Quillory") {
    auto bar = bars->Add(name, office::msoBarTop, false, true);
    bar->Visible(true);
    return bar;
  }
  static office::CommandBarButtonPtr Button(const office::CommandBarControlsPtr& controls, const std::string& tag,
                                            const std::string& action) {
    auto button = std::dynamic_pointer_cast<office::CommandBarButton>(
        controls->Add(office::msoControlButton, std::nullopt, std::nullopt, std::nullopt, true));
    button->Caption(action);
    button->Tag(tag);
    button->DescriptionText(action);
    return button;
  }
  std::size_t Dispatches(const std::string& name) { return Count(DebugLogText(), "Source: " + name); }
};

TEST_F(ButtonRegistryTest, AFixedTagHasOneWrapperForAllWindowsTheNewestOne) {
  StartOutlook(12);
  auto first = session->OpenExplorer(session->Folder("Inbox"));
  auto second = session->OpenExplorer(session->Folder("Calendar"));
  auto undo1 = Button(Toolbar(first->CommandBars())->Controls(), "ExplorerUndo", "ExplorerUndo");
  auto undo2 = Button(Toolbar(second->CommandBars())->Controls(), "ExplorerUndo", "ExplorerUndo");
  mSinkButton::SinkExplBarButton(undo1);
  mSinkButton::SinkExplBarButton(undo2);
  EXPECT_THAT(mSinkButton::RegisteredKeys("ExplBar"), ElementsAre("ExplorerUndo"));
  // Office raises Click on both buttons of the tag; one wrapper answers.
  ASSERT_TRUE(undo1->UserClick());
  EXPECT_EQ(Dispatches("mExplorerBar.ExplorerControlReturn"), 1u);
  // With nothing left to undo the row disables the Undo buttons of every
  // window; enabled again, the second window's is clicked.
  EXPECT_FALSE(undo2->Enabled());
  undo2->Enabled(true);
  ASSERT_TRUE(undo2->UserClick());
  EXPECT_EQ(Dispatches("mExplorerBar.ExplorerControlReturn"), 2u);
  // The undo row ran for each click: nothing to undo, nothing recorded.
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(ButtonRegistryTest, AnEntryWrappedInTwoWindowsActsOnceForAClickInEither) {
  StartOutlook(11);
  auto first = session->OpenExplorer(session->Folder("Inbox"));
  auto second = session->OpenExplorer(session->Folder("Calendar"));
  auto entry1 = Button(Toolbar(first->CommandBars())->Controls(), "Derazozade.Node.2", "ByItemCategories");
  auto entry2 = Button(Toolbar(second->CommandBars())->Controls(), "Derazozade.Node.2", "ByItemCategories");
  mSinkButton::AddDerazozadeButton(entry1);
  mSinkButton::AddDerazozadeButton(entry2);
  // Office raises the click on both entries; only the clicked one's wrapper
  // acts.
  entry1->Execute();
  EXPECT_EQ(Dispatches("mExplorerBar.ExplorerControlReturn"), 1u);
  entry2->Execute();
  EXPECT_EQ(Dispatches("mExplorerBar.ExplorerControlReturn"), 2u);
  // The family released and filled again for the second window only: the
  // first window's entry has no wrapper, the second's acts for it once.
  mSinkButton::ClearDerazozadeButtons();
  mSinkButton::AddDerazozadeButton(entry2);
  entry1->Execute();
  EXPECT_EQ(Dispatches("mExplorerBar.ExplorerControlReturn"), 3u);
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(ButtonRegistryTest, AWindowsButtonsKeepActingOnceTheRegisteredOnesAreGone) {
  StartOutlook(11);
  auto first = session->OpenExplorer(session->Folder("Inbox"));
  auto second = session->OpenExplorer(session->Folder("Calendar"));
  auto bar1 = Toolbar(first->CommandBars())->Controls();
  auto bar2 = Toolbar(second->CommandBars())->Controls();
  auto undo1 = Button(bar1, "ExplorerUndo", "ExplorerUndo");
  auto undo2 = Button(bar2, "ExplorerUndo", "ExplorerUndo");
  auto entry1 = Button(bar1, "Derazozade.Node.2", "ByItemCategories");
  auto entry2 = Button(bar2, "Derazozade.Node.2", "ByItemCategories");
  mSinkButton::SinkExplBarButton(undo1);
  mSinkButton::SinkExplBarButton(undo2);
  mSinkButton::AddDerazozadeButton(entry1);
  mSinkButton::ClearDerazozadeButtons();
  mSinkButton::AddDerazozadeButton(entry2);
  // The second window's controls, which hold the registered wrappers, go:
  // the first window's button and entry still act, once each.
  undo2->Delete();
  entry2->Delete();
  ASSERT_TRUE(undo1->UserClick());
  EXPECT_EQ(Dispatches("mExplorerBar.ExplorerControlReturn"), 1u);
  entry1->Execute();
  EXPECT_EQ(Dispatches("mExplorerBar.ExplorerControlReturn"), 2u);
  // A family released and not filled again stays silent.
  mSinkButton::ClearDerazozadeButtons();
  entry1->Execute();
  EXPECT_EQ(Dispatches("mExplorerBar.ExplorerControlReturn"), 2u);
  // A new wrapper of the same control replaces the one standing by: one
  // dispatch per click still.
  mSinkButton::AddDerazozadeButton(entry1);
  entry1->Execute();
  EXPECT_EQ(Dispatches("mExplorerBar.ExplorerControlReturn"), 3u);
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(ButtonRegistryTest, AMenuEntryClimbsThroughItsPopupsToTheToolbar) {
  StartOutlook(11);
  G().goGlobalDoc = std::make_shared<XmlDoc>();
  ASSERT_TRUE(G().goGlobalDoc->load_string(
      "<Node><Node.1 Caption=\"Colours\" Criteria=\"\" MenuType=\"Category\" Priority=\"1\">"
      "<Node.1.1 Caption=\"Red\" Criteria=\"Red\" MenuType=\"Category\" Priority=\"1\"/></Node.1></Node>"));
  auto explorer = session->OpenExplorer(session->Folder("Inbox"));
  auto bar = Toolbar(explorer->CommandBars());
  const auto entry = [&](const std::string& menu) {
    auto root = std::dynamic_pointer_cast<office::CommandBarPopup>(
        bar->Controls()->Add(office::msoControlPopup, std::nullopt, std::nullopt, std::nullopt, true));
    root->Tag(menu + ".RootMenu");
    auto sub = std::dynamic_pointer_cast<office::CommandBarPopup>(
        root->Controls()->Add(office::msoControlPopup, std::nullopt, std::nullopt, std::nullopt, true));
    return Button(sub->Controls(), menu + ".Node.1.1", "AddPathToComboBar");
  };
  // A Filter entry: its box lands on the toolbar and the view is filtered.
  auto red = entry("Filter");
  mSinkButton::AddFilterButton(red);
  red->Execute();
  EXPECT_EQ(Dispatches("mExplorerBar.ExplorerControlReturn"), 1u);
  auto box = bar->FindControl(office::msoControlComboBox);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Caption(), "Red");
  EXPECT_EQ(box->HelpContextId(), 1);
  EXPECT_THAT(mQueries::CurrentFilterString(explorer), HasSubstr("Red"));
  // (This bare toolbar has no window of its own to lock: the lock records
  // that only.)
  EXPECT_THAT(ErrorLogText(), ::testing::Not(HasSubstr("ExplButton.m_objButton_Click")));
  // A Derazozade entry reaches the dispatcher the same way; it categorizes
  // the selection at once (tested with the toolbar's picks).
  auto direct = entry("Derazozade");
  mSinkButton::AddDerazozadeButton(direct);
  direct->Execute();
  EXPECT_EQ(Dispatches("mExplorerBar.ExplorerControlReturn"), 2u);
  EXPECT_THAT(ErrorLogText(), HasSubstr("mActions.TagItems(olExplorer={Explorer}, sDerazozadeCategories='Red'"));
}

TEST_F(ButtonRegistryTest, AnActionOutsideTheTableDoesNothing) {
  StartOutlook(11);
  auto explorer = session->OpenExplorer(session->Folder("Inbox"));
  auto entry = Button(Toolbar(explorer->CommandBars())->Controls(), "Derazozade.Node.2", "ByItemCategories");
  mSinkButton::AddDerazozadeButton(entry);
  entry->Execute();
  EXPECT_EQ(Dispatches("mExplorerBar.ExplorerControlReturn"), 1u);
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(ButtonRegistryTest, FamiliesNumberTheirWrappersAndAreClearedAsAWhole) {
  StartOutlook(11);
  auto explorer = session->OpenExplorer(session->Folder("Inbox"));
  auto controls = Toolbar(explorer->CommandBars())->Controls();
  auto a = Button(controls, "Derazozade.Node.1", "ByItemCategories");
  auto b = Button(controls, "Derazozade.Node.2", "ByItemCategories");
  auto f = Button(controls, "Filter.Node.1", "ByItemCategories");
  mSinkButton::AddDerazozadeButton(a);
  mSinkButton::AddDerazozadeButton(b);
  mSinkButton::AddFilterButton(f);
  EXPECT_THAT(mSinkButton::RegisteredKeys("Derazozade"), ElementsAre("1", "2"));
  mSinkButton::ClearDerazozadeButtons();
  EXPECT_THAT(mSinkButton::RegisteredKeys("Derazozade"), IsEmpty());
  // The controls stay, but their clicks reach nothing any more.
  a->Execute();
  EXPECT_EQ(Dispatches("mExplorerBar.ExplorerControlReturn"), 0u);
  mSinkButton::AddDerazozadeButton(b);
  EXPECT_THAT(mSinkButton::RegisteredKeys("Derazozade"), ElementsAre("1"));
  EXPECT_THAT(mSinkButton::RegisteredKeys("Filter"), ElementsAre("1"));
  // A family that was never filled clears quietly.
  mSinkButton::ClearSearchButtons();
  EXPECT_THAT(mSinkButton::RegisteredKeys("Search"), IsEmpty());
}

TEST_F(ButtonRegistryTest, AControlThatCannotBeWrappedGetsNoWrapperAndNoFailure) {
  StartOutlook(11);
  auto explorer = session->OpenExplorer(session->Folder("Inbox"));
  auto controls = Toolbar(explorer->CommandBars())->Controls();
  auto combo = controls->Add(office::msoControlComboBox, std::nullopt, std::nullopt, std::nullopt, true);
  combo->Tag("Expl.1");
  mSinkButton::SinkExplBarButton(combo);
  mSinkButton::AddSearchButton(combo);
  mSinkButton::SinkExplBarButton(Button(controls, "", "About"));
  auto gone = Button(controls, "Help", "Help");
  gone->Delete();
  mSinkButton::SinkExplBarButton(gone);
  EXPECT_THAT(mSinkButton::RegisteredKeys("ExplBar"), IsEmpty());
  // The family's number was taken all the same.
  mSinkButton::AddSearchButton(Button(controls, "Search.Node.1", "AddPathToComboBar"));
  EXPECT_THAT(mSinkButton::RegisteredKeys("Search"), ElementsAre("2"));
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(ButtonRegistryTest, AnItemWindowButtonReachesTheItemWindowDispatcher) {
  StartOutlook(11);
  auto inspector = Open("mail");
  auto copy = Button(Toolbar(inspector->CommandBars())->Controls(), "InspectorCopy", "CopyInspectorCategories");
  mSinkButton::SinkInspBarButton(copy);
  inspector->CurrentItem()->Categories("Red;Blue");
  copy->Execute();
  EXPECT_EQ(Dispatches("mInspectorBar.InspectorControlReturn"), 1u);
  // The copy row ran: the open item's categories are in the copy buffer.
  EXPECT_EQ(G().gsPasteCategories, "Red,Blue");
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(ButtonRegistryTest, AWordToolbarButtonFindsItsWindowByTheBarsName) {
  StartOutlook(11, kRegistryMailbox, true);
  LoadMenuDocument();
  auto inspector = Open("mail");
  mSinkInsp::AddInsp(inspector);
  Advance(2000);
  office::CommandBarPtr bar = mSinkInsp::GetWordComboBar(inspector);
  ASSERT_NE(bar, nullptr);
  auto paste = Button(bar->Controls(), "WordPaste", "PasteInspectorCategories");
  mSinkButton::SinkWordBarButton(paste);
  EXPECT_THAT(mSinkButton::RegisteredKeys("WordBar"), ElementsAre("WordCopy", "RemoveWordTags", "WordPaste"));
  // Nothing copied: the paste reaches the dispatcher and changes nothing.
  G().gsPasteCategories.clear();
  paste->Execute();
  EXPECT_EQ(Dispatches("mInspectorBar.InspectorControlReturn"), 1u);
  EXPECT_EQ(inspector->CurrentItem()->Categories(), "Red;Blue");
}

TEST_F(ButtonRegistryTest, AContextMenuEntryReachesTheContextMenuDispatcher) {
  StartOutlook(12);
  auto explorer = session->OpenExplorer(session->Folder("Inbox"));
  office::CommandBarPtr menu = session->ItemContextMenu(explorer);
  ASSERT_NE(menu, nullptr);
  auto popup = std::dynamic_pointer_cast<office::CommandBarPopup>(
      menu->Controls()->Add(office::msoControlPopup, std::nullopt, std::nullopt, std::nullopt, true));
  auto entry = Button(popup->Controls(), "Context.Node.3", "ClearAllTags");
  mSinkButton::AddContextButton(entry);
  EXPECT_THAT(mSinkButton::RegisteredKeys("Context"), ElementsAre("1"));
  entry->Execute();
  EXPECT_EQ(Dispatches("mRibbonBar.ContextControlReturn Ctrl.DescriptionText:ClearAllTags"), 1u);
  mSinkButton::ClearContextButtons();
  entry->Execute();
  EXPECT_EQ(Dispatches("mRibbonBar.ContextControlReturn Ctrl.DescriptionText:ClearAllTags"), 1u);
}

}  // namespace
}  // namespace qy::test
