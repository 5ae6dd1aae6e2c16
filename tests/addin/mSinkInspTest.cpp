// The registry of item-window wrappers: keys, trace lines, the option table
// of AddInsp, removal by key and identity, the Word toolbar lookups and the
// wrappers' end of life.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "addin/InspWrap.h"
#include "addin/InspWrap2007.h"
#include "addin/mSinkInsp.h"
#include "tests/addin/mSinkInspFixture.h"

namespace qy::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class InspRegistryTest : public OutlookTest {
protected:
  // The failure AddInsp passes on (number 0 when it wrapped the window).
  PendingError AddInspFailure(const outlook::InspectorPtr& inspector) {
    return RaisedBy([&] { mSinkInsp::AddInsp(inspector); });
  }
};

TEST_F(InspRegistryTest, BothClassesShareOneNumberingAndTraceTheirKeys) {
  StartOutlook(12);
  mSinkInsp::AddInsp(Open("note"));
  mSinkInsp::AddInsp2007(Open("mail"));
  mSinkInsp::AddInsp2007(Open("task"));
  EXPECT_THAT(mSinkInsp::InspWrapKeys(), ElementsAre("1", "2", "3"));
  const std::string log = DebugLogText();
  EXPECT_THAT(log, HasSubstr("Source: mSinkInsp.AddInsp ID:1\r\n"));
  EXPECT_THAT(log, HasSubstr("Source: mSinkInsp.AddInsp2007 ID:2\r\n"));
  EXPECT_THAT(log, HasSubstr("Source: mSinkInsp.AddInsp2007 ID:3\r\n"));
  EXPECT_THAT(log, HasSubstr("Source: InspWrap.Inspector ID:1\r\n"));
  // Each class keeps the start line of its latest window only.
  EXPECT_EQ(G().startTimes[3], "  I1: 03/07/12 14:30:15");
  EXPECT_EQ(G().startTimes[4], "  R3: 03/07/12 14:30:15");
  // The InspWrap is found by its key, the others are not InspWraps.
  EXPECT_EQ(mSinkInsp::GetInspWrap("1")->Inspector(), Item("note")->OpenInspector());
  EXPECT_EQ(RaisedBy([] { mSinkInsp::GetInspWrap("2"); }).number, ERR_GENERAL);
}

TEST_F(InspRegistryTest, WrappersNoteTheirItemAndItsCategoriesWithCommas) {
  // Outlook separates the categories by the list separator, here ";".
  platform::MachineConfig config = machine->config();
  config.regional.listSeparator = ";";
  machine->SetConfig(config);
  StartOutlook(11);
  // The item's two categories as Outlook keeps them (the fixture's own text
  // is split at commas only).
  Item("mail")->HostSet("Categories", std::string("Red; Blue"));
  mSinkInsp::AddInsp(Open("mail"));
  mSinkInsp::AddInsp(Open("mail2"));
  auto first = mSinkInsp::GetInspWrap("1");
  EXPECT_EQ(first->Item(), Item("mail"));
  EXPECT_EQ(Item("mail")->Categories(), "Red; Blue");
  EXPECT_EQ(first->ItemCategoriesOld(), "Red, Blue");
  EXPECT_EQ(mSinkInsp::GetInspWrap("2")->ItemCategoriesOld(), "");
}

struct OptionRow {
  const char* item;
  const char* option;
  const char* refusal;
};

TEST_F(InspRegistryTest, EachItemKindFollowsItsOptionAndRefusalsUseNoNumber) {
  StartOutlook(11);
  const OptionRow rows[] = {
      {"mail", "MailItems", "MailItem"},
      {"contact", "ContactItems", "ContactItem"},
      {"appointment", "AppointmentItems", "AppointmentItem"},
      {"meetingrequest", "AppointmentItems", "MeetingItem"},
      {"task", "TaskItems", "TaskItem"},
      {"taskaccept", "TaskItems", "TaskRequestAcceptItem"},
      {"taskdecline", "TaskItems", "TaskRequestDeclineItem"},
      {"taskrequest", "TaskItems", "TaskRequestItem"},
      {"taskupdate", "TaskItems", "TaskRequestUpdateItem"},
      {"note", "NoteItems", "NoteItem"},
      {"post", "PostItems", "PostItem"},
      {"journal", "JournalItems", "JournalItem"},
      {"distlist", "DistListItems", "DistListItem"},
  };
  int wrapped = 0;
  for (const OptionRow& row : rows) {
    SCOPED_TRACE(row.item);
    auto inspector = Open(row.item);
    Option(row.option, false);
    const PendingError refused = AddInspFailure(inspector);
    EXPECT_EQ(refused.number, ERR_CANCEL);
    EXPECT_EQ(refused.description, row.refusal);
    Option(row.option, true);
    EXPECT_EQ(AddInspFailure(inspector).number, 0);
    ++wrapped;
    EXPECT_EQ(mSinkInsp::InspWrapKeys().back(), std::to_string(wrapped));
  }
  // Refusals are silent.
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(InspRegistryTest, ReportsAndRemoteItemsAreNeverWrappedDocumentsAlways) {
  StartOutlook(11);
  for (const char* key : {"MailItems", "ContactItems", "PostItems", "NoteItems"}) Option(key, false);
  const PendingError report = AddInspFailure(Open("report"));
  EXPECT_EQ(report.number, ERR_CANCEL);
  EXPECT_EQ(report.description, "ReportItem");
  const PendingError remote = AddInspFailure(Open("remote"));
  EXPECT_EQ(remote.number, ERR_CANCEL);
  EXPECT_EQ(remote.description, "RemoteItem");
  EXPECT_EQ(AddInspFailure(Open("document")).number, 0);
  EXPECT_THAT(mSinkInsp::InspWrapKeys(), ElementsAre("1"));
}

TEST_F(InspRegistryTest, WordMailOfOutlook2003FollowsOnlyItsOwnOption) {
  StartOutlook(11, kRegistryMailbox, true);
  auto inspector = Open("mail");
  ASSERT_TRUE(inspector->IsWordMail());
  Option("MailItems", false);
  Option("WordMailItems", false);
  const PendingError refused = AddInspFailure(inspector);
  EXPECT_EQ(refused.number, ERR_CANCEL);
  EXPECT_EQ(refused.description, "IsWordMail");
  Option("WordMailItems", true);
  EXPECT_EQ(AddInspFailure(inspector).number, 0);
  EXPECT_TRUE(mSinkInsp::GetInspWrap("1")->WordMail());
}

TEST_F(InspRegistryTest, NumberingGoesOnAfterAReset) {
  StartOutlook(12);
  mSinkInsp::AddInsp2007(Open("mail"));
  mSinkInsp::AddInsp2007(Open("mail2"));
  mSinkInsp::ResetInspWraps();
  EXPECT_THAT(mSinkInsp::InspWrapKeys(), IsEmpty());
  mSinkInsp::AddInsp2007(Open("task"));
  EXPECT_THAT(mSinkInsp::InspWrapKeys(), ElementsAre("3"));
}

TEST_F(InspRegistryTest, AWrapperLeavesByItsKeyAndItself) {
  StartOutlook(11);
  // The item's two categories as Outlook keeps them (the fixture's own text
  // is split at commas only).
  Item("mail")->HostSet("Categories", std::string("Red; Blue"));
  mSinkInsp::AddInsp(Open("mail"));
  mSinkInsp::AddInsp(Open("mail2"));
  auto first = mSinkInsp::GetInspWrap("1");
  mSinkInsp::KillInsp("1", first);
  EXPECT_THAT(mSinkInsp::InspWrapKeys(), ElementsAre("2"));
  EXPECT_THAT(DebugLogText(), HasSubstr("Source: mSinkInsp.KillInsp ID:1\r\n"));
  // The wrapper lives on while its caller holds it.
  EXPECT_EQ(first->Key(), "1");
}

TEST_F(InspRegistryTest, ARemovalThatDoesNotMatchIsLoggedAndRemovesNothing) {
  StartOutlook(11);
  // The item's two categories as Outlook keeps them (the fixture's own text
  // is split at commas only).
  Item("mail")->HostSet("Categories", std::string("Red; Blue"));
  mSinkInsp::AddInsp(Open("mail"));
  mSinkInsp::AddInsp(Open("mail2"));
  auto first = mSinkInsp::GetInspWrap("1");
  auto second = mSinkInsp::GetInspWrap("2");
  // Another object under the key, the other class's remover, a key that is
  // not there: each passes on ERR_SAVE_ONLY.
  EXPECT_EQ(RaisedBy([&] { mSinkInsp::KillInsp("1", second); }).number, ERR_SAVE_ONLY);
  EXPECT_EQ(RaisedBy([&] { mSinkInsp::KillInsp2007("1", nullptr); }).number, ERR_SAVE_ONLY);
  EXPECT_EQ(RaisedBy([&] { mSinkInsp::KillInsp("9", first); }).number, ERR_SAVE_ONLY);
  EXPECT_THAT(mSinkInsp::InspWrapKeys(), ElementsAre("1", "2"));
  // At the top of a wrapper's timer the mismatch reaches the error log.
  TopLevel({"InspWrap.KillTemplateTimer_Timer"}, [&] { mSinkInsp::KillInsp("1", second); });
  EXPECT_THAT(ErrorLogText(), HasSubstr("Unexpected Error in KillInsp"));
}

TEST_F(InspRegistryTest, AMissingWrapperIsAGeneralFailure) {
  StartOutlook(11);
  const PendingError missing = RaisedBy([] { mSinkInsp::GetInspWrap("4"); });
  EXPECT_EQ(missing.number, ERR_GENERAL);
  EXPECT_THAT(missing.description, HasSubstr("An Inspector wrapper is missing from the collection."));
}

TEST_F(InspRegistryTest, AWordToolbarNameGivesItsWrappersKey) {
  StartOutlook(11);
  mSinkInsp::AddInsp(Open("mail"));
  auto bars = office::CommandBars::Create(office::CommandBarSystem::Create(11));
  struct Row {
    const char* name;
    const char* key;
    bool found;
  } rows[] = {{"Quillory.1", "1", true}, {"Quillory.1.x", "1", true}, {"Quillory", "Quillory", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string key = "unset";
    std::shared_ptr<InspWrap> wrapper;
    const PendingError failure = RaisedBy([&] { wrapper = mSinkInsp::GetWordInspWrap(bars->Add(row.name), key); });
    EXPECT_EQ(key, row.key);
    EXPECT_EQ(wrapper != nullptr, row.found);
    EXPECT_EQ(failure.number, row.found ? 0 : ERR_GENERAL);
  }
}

TEST_F(InspRegistryTest, AWordMailWindowGetsItsToolbarNamedWithItsKey) {
  StartOutlook(11, kRegistryMailbox, true);
  LoadMenuDocument();
  auto inspector = Open("mail");
  mSinkInsp::AddInsp(inspector);
  EXPECT_EQ(mSinkInsp::GetWordComboBar(inspector), nullptr);
  Advance(2000);
  office::CommandBarPtr bar = mSinkInsp::GetWordComboBar(inspector);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->Name(), "Quillory.1");
  std::string key;
  EXPECT_EQ(mSinkInsp::GetWordInspWrap(bar, key), mSinkInsp::GetInspWrap("1"));
  EXPECT_EQ(key, "1");
  // Filling the toolbar looked for the bar's window to hold its drawing:
  // not finding it there is no failure.
  EXPECT_EQ(ErrorLogText(), "");
  // A window that Word does not edit has no Word document.
  Diagnostics(false);
  StartOutlook(11);
  EXPECT_EQ(RaisedBy([&] { mSinkInsp::GetWordComboBar(Open("mail")); }).number, VBERR_OBJECT_NOT_SET);
}

TEST_F(InspRegistryTest, AClosedWindowsWrapperLeavesTheRegistry100msLater) {
  StartOutlook(12);
  session->OpenExplorer(session->Folder("Inbox"));
  auto inspector = Open("mail");
  mSinkInsp::AddInsp2007(inspector);
  ASSERT_TRUE(session->CloseInspector(inspector));
  EXPECT_THAT(mSinkInsp::InspWrapKeys(), ElementsAre("1"));
  EXPECT_EQ(G().closeTimes[3], "  R1: 03/07/12 14:30:15");
  Advance(100);
  EXPECT_THAT(mSinkInsp::InspWrapKeys(), IsEmpty());
  EXPECT_THAT(DebugLogText(), HasSubstr("Source: mSinkInsp.KillInsp2007 ID:1\r\n"));
  EXPECT_NE(G().golApp, nullptr);
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(InspRegistryTest, AWordMailWrapperStays3sLongerAndDeletesItsTemplates) {
  StartOutlook(11, kRegistryMailbox, true);
  session->OpenExplorer(session->Folder("Inbox"));
  auto inspector = Open("mail");
  mSinkInsp::AddInsp(inspector);
  const auto templates = AppFolder() / "Settings" / "Templates";
  WriteBytes(templates / "Quillory.1.dot", "template");
  WriteBytes(templates / "Quillory.1.New.dot", "template");
  WriteBytes(templates / "Quillory.12.dot", "another window's");
  ASSERT_TRUE(session->CloseInspector(inspector));
  Advance(100);
  EXPECT_THAT(mSinkInsp::InspWrapKeys(), ElementsAre("1"));
  Advance(3000);
  EXPECT_THAT(mSinkInsp::InspWrapKeys(), IsEmpty());
  EXPECT_FALSE(std::filesystem::exists(templates / "Quillory.1.dot"));
  EXPECT_FALSE(std::filesystem::exists(templates / "Quillory.1.New.dot"));
  EXPECT_TRUE(std::filesystem::exists(templates / "Quillory.12.dot"));
}

TEST_F(InspRegistryTest, ReloadingGivesEveryWordMailWindowANewWrapper) {
  StartOutlook(11, kRegistryMailbox, true);
  auto first = Open("mail");
  auto second = Open("mail2");
  auto post = Open("post");
  mSinkInsp::AddInsp(first);
  mSinkInsp::AddInsp(second);
  mSinkInsp::AddInsp(post);
  Advance(2000);
  mSinkInsp::ReloadInspectors();
  // The old wrappers wait 3 s for their removal beside the new ones.
  EXPECT_THAT(mSinkInsp::InspWrapKeys(), ElementsAre("1", "2", "3", "4", "5"));
  EXPECT_THAT(DebugLogText(), HasSubstr("Source: InspWrap.CreateGlobalTemplate ID:1\r\n"));
  EXPECT_EQ(Count(DebugLogText(), "InspWrap.CreateGlobalTemplate ID:"), 1u);
  Advance(3000);
  EXPECT_THAT(mSinkInsp::InspWrapKeys(), ElementsAre("3", "4", "5"));
  EXPECT_EQ(mSinkInsp::GetInspWrap("4")->Inspector(), first);
  EXPECT_EQ(mSinkInsp::GetInspWrap("5")->Inspector(), second);
}

}  // namespace
}  // namespace qy::test
