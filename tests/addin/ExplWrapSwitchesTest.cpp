// Folder and view switches of a main window and the checks that follow
// them: the editor reloaded, the Outbox and Taglocity's search folder, the
// All search folder followed on Outlook 2007 with Instant Search, the
// toolbar's combo boxes and the column-width hook.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/XmlBuild.h"
#include "menus/mComboDoc.h"
#include "platform/outlook/Item.h"
#include "settings_ui/layouts/mLayouts.h"
#include "tests/addin/ExplWrapFixture.h"
#include "tests/core/OutlookVersions.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

std::string Ids(const outlook::FolderPtr& folder) {
  return folder->EntryID() + folder->StoreID();
}

// --- Outlook 2010 and later ---------------------------------------------------------

using ExplWrapSwitchFrom2010Test = PerParam<ExplWrapTest, std::int32_t>;
INSTANTIATE_TEST_SUITE_P(Versions, ExplWrapSwitchFrom2010Test, ::testing::Values(14, 15), VersionName);

TEST_P(ExplWrapSwitchFrom2010Test, FromOutlook2010AViewSwitchReloadsThePaneAndRedrawsTheWindowSoonAfter) {
  const std::int32_t version = GetParam();
  Start(version);
  ShowEditor();
  auto wrap = Wrap();
  const platform::HWND hWnd = Explorer()->Hwnd();
  session->SwitchView(Explorer(), "By Sender");
  ASSERT_TRUE(wrap->LoadCETimerArmed());
  EXPECT_EQ(wrap->LoadCETimerInterval(), 100);
  const int redraws = Win().Painting(hWnd).redrawWindowCount;
  Advance(110);
  EXPECT_FALSE(wrap->LoadCETimerArmed());
  EXPECT_EQ(Win().Painting(hWnd).redrawWindowCount, redraws + 1);
  EXPECT_EQ(Win().Painting(hWnd).lastRedrawFlags, 0x181u);
  EXPECT_TRUE(Form()->Loaded());
}

// --- The Outbox and Taglocity's search folder -------------------------------------------

using ExplWrapSwitchVersionTest = PerParam<ExplWrapTest, std::int32_t>;
INSTANTIATE_TEST_SUITE_P(Versions, ExplWrapSwitchVersionTest, ::testing::ValuesIn(kAllVersions), VersionName);

TEST_P(ExplWrapSwitchVersionTest, TheOutboxEmptiesTheShownEditorAndItsSelectionIsNotRead) {
  const std::int32_t version = GetParam();
  Start(version);
  ShowEditor();
  session->SwitchFolder(Explorer(), Folder("Outbox"));
  EXPECT_TRUE(Wrap()->OutboxFolder());
  EXPECT_GE(Count(Form()->Received(), "ClearCategoryEditor"), 1u);
  Advance(2000);
  const std::size_t reads = Reads();
  Select({"o1"});
  Advance(1000);
  EXPECT_EQ(Reads(), reads);
  session->SwitchFolder(Explorer(), Folder("Inbox"));
  EXPECT_FALSE(Wrap()->OutboxFolder());
}

TEST_F(ExplWrapTest, TheOutboxLeavesAHiddenPaneAlone) {
  Start(14);
  ShowEditor();
  Wrap()->TaskPane()->Visible(false);
  session->SwitchFolder(Explorer(), Folder("Outbox"));
  EXPECT_TRUE(Wrap()->OutboxFolder());
  EXPECT_EQ(Count(Form()->Received(), "ClearCategoryEditor"), 0u);
}

// Outlook 2003 and 2007, with the add-in's toolbar.
using ExplWrapSwitchToolbarTest = PerParam<ExplWrapTest, std::int32_t>;
INSTANTIATE_TEST_SUITE_P(Versions, ExplWrapSwitchToolbarTest, ::testing::Values(11, 12), VersionName);

TEST_P(ExplWrapSwitchToolbarTest, TaglocitysSearchFolderReloadsTheEditorAndKeepsOnlyTheSearchBoxes) {
  const std::int32_t version = GetParam();
  Start(version);
  ShowEditor();
  session->SwitchFolder(Explorer(), Sub("Taglocity Search"));
  // The boxes as they are when Outlook reports the folder switch, after
  // the view switch that comes first.
  AddCombo(0, "Business");
  AddCombo(1, "Red");
  AddCombo(2, "Blue");
  const std::size_t reloads = Count(Form()->Received(), "ReloadCategories");
  Explorer()->events.FolderSwitch.Raise();
  EXPECT_TRUE(Form()->Loaded());
  EXPECT_EQ(Count(Form()->Received(), "ReloadCategories"), reloads + 1);
  EXPECT_EQ(ComboCaptions(), std::vector<std::string>{"Blue"});
}

TEST_F(ExplWrapTest, AFolderWithoutReadableSelectionTakesTheEditorAndTheBoxesAway) {
  Start(11);
  ShowEditor();
  AddCombo(0, "Business");
  AddCombo(2, "Blue");
  Explorer()->faults.Fail("Selection", static_cast<std::int32_t>(0x80004005), "no selection");
  // The folder switch event comes before any view switch of its own.
  bool cancel = false;
  Explorer()->events.BeforeFolderSwitch.Raise(Folder("Notes"), cancel);
  Explorer()->events.FolderSwitch.Raise();
  EXPECT_FALSE(Form()->Loaded());
  EXPECT_TRUE(ComboCaptions().empty());
}

TEST_F(ExplWrapTest, AfterAViewSwitchTheUnreadableSelectionRemovesNothing) {
  Start(11);
  ShowEditor();
  Explorer()->faults.Fail("Selection", static_cast<std::int32_t>(0x80004005), "no selection");
  bool cancel = false;
  Explorer()->events.BeforeFolderSwitch.Raise(Folder("Notes"), cancel);
  Explorer()->events.ViewSwitch.Raise();
  AddCombo(0, "Business");
  Explorer()->events.FolderSwitch.Raise();
  EXPECT_EQ(ComboCaptions(), std::vector<std::string>{"Business"});
}

// --- The editor after a view switch (Outlook 2003 and 2007) ---------------------------------

TEST_P(ExplWrapSwitchToolbarTest, TheFirstViewSwitchForceLoadsTheEditorWhenTheLayoutsAreNew) {
  const std::int32_t version = GetParam();
  Start(version);
  session->SwitchFolder(Explorer(), Folder("Notes"));
  EXPECT_TRUE(Form()->Loaded());
  EXPECT_TRUE(Form()->IsStartup()) << "the window's first view handling";
  EXPECT_EQ(Count(Form()->Received(), "ForceLoad"), 1u);
  session->SwitchFolder(Explorer(), Folder("Inbox"));
  EXPECT_EQ(Count(Form()->Received(), "ForceLoad"), 1u) << "later switches load the editor plainly";
  EXPECT_FALSE(Form()->IsStartup());
  EXPECT_EQ(Form()->UnloadCount(), 1);
}

TEST_F(ExplWrapTest, AnEditorThatWillNotUnloadIsReloadedHalfASecondLater) {
  Start(12);
  ShowEditor();
  Form()->faults.Fail("Unload", static_cast<std::int32_t>(0x80004005), "busy", 1);
  session->SwitchFolder(Explorer(), Folder("Notes"));
  EXPECT_THAT(ErrorLog(), HasSubstr("CheckContinue: ExplWrap.molExplorer_ViewSwitch"));
  EXPECT_THAT(ErrorLog(), HasSubstr("busy"));
  ASSERT_TRUE(Wrap()->LoadCETimerArmed());
  EXPECT_EQ(Wrap()->LoadCETimerInterval(), 500);
  const int unloads = Form()->UnloadCount();
  Advance(510);
  EXPECT_EQ(Form()->UnloadCount(), unloads + 1);
  EXPECT_TRUE(Form()->Loaded());
}

TEST_F(ExplWrapTest, TheCreateSearchFolderEntryFollowsTheFoldersItemType) {
  Start(12);
  G().gSearchEngineType = 0;
  auto popup = std::dynamic_pointer_cast<office::CommandBarPopup>(
      Wrap()->ComboBar()->Controls()->Add(office::msoControlPopup, {}, {}, {}, true));
  auto entry = popup->Controls()->Add(office::msoControlButton, {}, {}, {}, true);
  entry->Tag("Filter.CreateSearchFolder");
  session->SwitchFolder(Explorer(), Folder("Calendar"));
  EXPECT_FALSE(entry->Enabled());
  session->SwitchFolder(Explorer(), Sub("Projects"));
  EXPECT_TRUE(entry->Enabled());
}

// The folder and view identity kept between calls: the first call after the
// window opened, a view switch and a folder switch each see a change once; a
// failed read answers False and leaves the kept identity alone.
TEST_F(ExplWrapTest, TheFolderAndViewCheckSeesEachChangeOnceAndAFailedReadAsAChange) {
  Start(12);
  G().gSearchEngineType = 0;  // the view switches leave the identity to this test
  const mSinkExpl::ExplWrapPtr wrap = Wrap();
  EXPECT_FALSE(wrap->FolderViewUnchanged()) << "first call";
  EXPECT_TRUE(wrap->FolderViewUnchanged());
  session->SwitchView(Explorer(), "By Sender");
  EXPECT_FALSE(wrap->FolderViewUnchanged()) << "another view of the same folder";
  EXPECT_TRUE(wrap->FolderViewUnchanged());
  session->SwitchFolder(Explorer(), Sub("Projects"));
  EXPECT_FALSE(wrap->FolderViewUnchanged()) << "another folder";
  EXPECT_TRUE(wrap->FolderViewUnchanged());

  Explorer()->CurrentFolder()->faults.Fail("StoreID", static_cast<std::int32_t>(0x80004005), "StoreID failed", 1);
  EXPECT_FALSE(wrap->FolderViewUnchanged()) << "a failed read";
  EXPECT_TRUE(wrap->FolderViewUnchanged()) << "the failed call kept the identity it had";
  const std::string log = std::filesystem::exists(G().gsErrorFileName) ? ReadAnsi(G().gsErrorFileName) : "";
  EXPECT_THAT(log, Not(HasSubstr("StoreID failed"))) << "nothing is recorded";
}

// --- Outlook 2007 with Instant Search: the All search folder and back ---------------

class AllSearchFolderTest : public ExplWrapTest {
protected:
  void SetUp() override {
    ExplWrapTest::SetUp();
    Start(12);
    G().gSearchEngineType = 4;
    ShowEditor();
  }
};

TEST_F(AllSearchFolderTest, GoingThereRecordsTheFolderLeftAndComingBackWithAnEmptyBoxDropsTheSearchBoxes) {
  session->SwitchFolder(Explorer(), Sub("search folders\\All Mail"));
  EXPECT_EQ(Wrap()->OLAutoViewSwitchStatus(), Ids(Folder("Inbox")));
  AddCombo(0, "Business");
  AddCombo(2, "Blue");
  session->SwitchFolder(Explorer(), Folder("Inbox"));
  EXPECT_EQ(Wrap()->OLAutoViewSwitchStatus(), "");
  EXPECT_EQ(ComboCaptions(), std::vector<std::string>{}) << "categories and filters rebuilt, searches removed";
}

TEST_F(AllSearchFolderTest, GoingElsewhereOrWithTextInTheBoxForgetsTheRecord) {
  session->SwitchFolder(Explorer(), Sub("search folders\\All Mail"));
  bool cancel = false;
  Explorer()->events.BeforeFolderSwitch.Raise(Sub("Projects"), cancel);
  EXPECT_EQ(Wrap()->OLAutoViewSwitchStatus(), "") << "another folder than the one recorded";

  session->SwitchFolder(Explorer(), Folder("Inbox"));
  session->SwitchFolder(Explorer(), Sub("search folders\\All Mail"));
  ASSERT_EQ(Wrap()->OLAutoViewSwitchStatus(), Ids(Folder("Inbox")));
  session->TypeSearch(Explorer(), "budget");
  Explorer()->events.BeforeFolderSwitch.Raise(Folder("Inbox"), cancel);
  EXPECT_EQ(Wrap()->OLAutoViewSwitchStatus(), "") << "text in the search box";
}

TEST_F(AllSearchFolderTest, ACalendarViewWithSavedSearchBoxesIsMarkedAndItsSetDropped) {
  session->SwitchFolder(Explorer(), Folder("Calendar"));
  // The search boxes saved for the calendar's scope after the switch.
  std::string section = "Searches";
  pugi::xml_node scope = mComboDoc::GetComboBoxSaveElement(Explorer(), 2, section, true);
  xml::Append(xml::Append(scope, "ComboBar", {{"ID", "1"}}), "ComboBox",
              {{"Caption", "Blue"}, {"MenusFileName", "Custom"}, {"ComboText", "Blue"}});
  Advance(2000);
  Select({"a1"});
  Advance(10);
  EXPECT_EQ(Wrap()->OLAutoViewSwitchStatus(), "Calendar Switch");
  EXPECT_TRUE(scope.child("ComboBar")) << "the selection only marks";
  // A table view again: the mark goes.
  session->SwitchFolder(Explorer(), Folder("Inbox"));
  EXPECT_EQ(Wrap()->OLAutoViewSwitchStatus(), "");
}

TEST_F(AllSearchFolderTest, EmptyingTheSearchBoxDropsTheSavedSearchBoxesAtTheNextSelection) {
  std::string section = "Searches";
  pugi::xml_node scope = mComboDoc::GetComboBoxSaveElement(Explorer(), 2, section, true);
  xml::Append(xml::Append(scope, "ComboBar", {{"ID", "1"}}), "ComboBox",
              {{"Caption", "Blue"}, {"MenusFileName", "Custom"}, {"ComboText", "Blue"}});
  AddCombo(2, "Blue");
  Advance(2000);
  Select({"m3"});
  Advance(10);
  EXPECT_TRUE(ComboCaptions().empty());
  EXPECT_FALSE(scope.child("ComboBar")) << "the empty state is saved for the scope";
}

// --- Column widths ------------------------------------------------------------------------

TEST_F(ExplWrapTest, AutomaticSizingOn2007AppliesTheWidthsWithoutAHook) {
  Start(12);
  ShowEditor();
  ASSERT_FALSE(mLayouts::LoadLayoutsDoc());
  pugi::xml_node root = G().goLayoutsDoc->document_element();
  pugi::xml_node view = xml::Append(xml::Append(root, "ItemType", {{"Type", "0"}}), "View",
                                    {{"Name", "Messages"}, {"ColumnWidthsApply", "0"}, {"ColumnWidthsSetting", "1"}});
  xml::Append(view, "Columns");
  const outlook::ViewPtr messages = Explorer()->CurrentView();
  messages->XML("<view type=\"table\"><autosizing>0</autosizing></view>");
  messages->Save();
  session->SwitchView(Explorer(), "By Sender");
  session->SwitchView(Explorer(), "Messages");
  EXPECT_FALSE(Wrap()->SuperGridHooked());
  EXPECT_THAT(Explorer()->CurrentView()->XML(), Not(HasSubstr("<autosizing>")));
}

}  // namespace
}  // namespace qy::test
