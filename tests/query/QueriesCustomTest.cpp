// The custom filter through Outlook's own Filter dialog, and the search
// folders Outlook's New Search Folder dialog makes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>

#include "categories/mQueries.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/mShared.h"
#include "platform/forms/User.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/FilterDialog.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/NameSpace.h"
#include "platform/outlook/SearchFolderDialogs.h"
#include "platform/outlook/SearchFolders.h"
#include "platform/win/Windows.h"
#include "tests/categories/OutlookSessionFixture.h"
#include "tests/core/Fixture.h"
#include "tests/query/SearchFolderMailbox.h"

namespace qy::test {
namespace {

const std::string kUnread = "\"urn:schemas:httpmail:read\" = 0";
const std::string kSubject = "\"urn:schemas:httpmail:subject\" LIKE '%Budget%'";
const std::string kSqlItem = std::to_string(outlook::kFilterSqlEditId);

class QueriesCustomTest : public OutlookSessionTest {
protected:
  void Start(std::int32_t version) {
    StartOutlook(version, kSearchFolderMailbox);
    app->SetQuitWhenLastWindowCloses(false);
    G().gsAppTitle = "Quillory";
    explorer = app->Explorers()->Item(1);
    comboBar = explorer->CommandBars()->Add(std::string("Quillory"));
  }
  void TearDown() override {
    forms::User::Detach(*machine);
    comboBar.reset();
    explorer.reset();
    OutlookSessionTest::TearDown();
  }
  std::string ViewFilter() {
    pugi::xml_document doc;
    doc.load_string(explorer->CurrentView()->XML().c_str());
    return doc.document_element().child("filter").text().get();
  }
  std::string DialogHandle() { return mShared::GetRegSetting("Dialog", "hWndDialog", "(none)").Text(); }
  // What the Filter dialog showed when the user came to it.
  struct Seen {
    std::string caption;
    std::string sql;
    platform::HWND hwnd = 0;
  };
  forms::Expectation& ExpectFilterDialog(Seen& seen) {
    return forms::User::Attach(*machine).When("Custom Filter").Do([this, &seen](forms::UserTarget& target) {
      const forms::WindowInfo info = target.DescribeWindow();
      seen.caption = info.caption;
      seen.hwnd = info.hwnd;
      seen.sql = Win().GetWindowText(Win().GetDlgItem(info.hwnd, outlook::kFilterSqlEditId));
    });
  }
  outlook::ExplorerPtr explorer;
  office::CommandBarPtr comboBar;
};

TEST_F(QueriesCustomTest, TheFilterTheUserLeavesIsAnsweredAndTheViewIsLeftAlone) {
  for (std::int32_t version : {11, 12}) {
    Start(version);
    mShared::SaveRegSetting("Dialog", "hWndDialog", "4242");  // left from an earlier watch
    Seen seen;
    ExpectFilterDialog(seen).Type(kSqlItem, kSubject).Press("OK");
    EXPECT_EQ(mQueries::CustomFilter(kUnread, 0), kSubject) << version;
    EXPECT_EQ(seen.caption, "Custom Filter") << version;
    EXPECT_EQ(seen.sql, kUnread) << version;
    EXPECT_EQ(DialogHandle(), std::to_string(seen.hwnd)) << version;
    EXPECT_EQ(ViewFilter(), "") << version;
    EXPECT_EQ(comboBar->FindControl(std::nullopt, outlook::kFilterControlId), nullptr) << version;
  }
}

TEST_F(QueriesCustomTest, CancelAnswersTheCriteriaPassedInAndAnEmptyFilterIsAResult) {
  const struct {
    const char* step;
    std::string typed;
    std::string expected;
  } cases[] = {{"Cancel", kSubject, kUnread}, {"close", kSubject, kUnread}, {"OK", "", ""}};
  for (std::int32_t version : {11, 12}) {
    for (const auto& c : cases) {
      Start(version);
      Seen seen;
      auto& expectation = ExpectFilterDialog(seen).Type(kSqlItem, c.typed);
      if (std::string(c.step) == "close") {
        expectation.Close();
      } else {
        expectation.Press(c.step);
      }
      EXPECT_EQ(mQueries::CustomFilter(kUnread, 0), c.expected) << version << c.step;
      EXPECT_EQ(ViewFilter(), "") << version << c.step;
    }
  }
}

TEST_F(QueriesCustomTest, AFilterControlLeftOnTheBarIsReplacedSoTheBarNeverHoldsTwo) {
  Start(12);
  comboBar->Controls()->Add(office::msoControlButton, outlook::kFilterControlId);
  Seen seen;
  forms::User::Attach(*machine)
      .When("Custom Filter")
      .Do([&](forms::UserTarget&) {
        seen.hwnd = 1;
        EXPECT_EQ(explorer->CommandBars()->FindControls(std::nullopt, outlook::kFilterControlId).size(), 1u);
      })
      .Press("Cancel");
  EXPECT_EQ(mQueries::CustomFilter(kUnread, 0), kUnread);
  EXPECT_EQ(seen.hwnd, 1u);
  EXPECT_TRUE(explorer->CommandBars()->FindControls(std::nullopt, outlook::kFilterControlId).empty());
}

TEST_F(QueriesCustomTest, FailuresReachTheCallerWithAMessageForTheUser) {
  Start(12);
  comboBar->Delete();
  try {
    mQueries::CustomFilter(kUnread, 0);
    FAIL() << "no failure";
  } catch (const PendingError& e) {
    EXPECT_EQ(e.number, ERR_MESSAGE);
    EXPECT_EQ(e.helpFile, "The Custom Filter dialog failed to open.\r\nPlease restart Outlook and try again.");
  }
  explorer->Close();
  try {
    mQueries::CustomFilter(kUnread, 0);
    FAIL() << "no failure";
  } catch (const PendingError& e) {
    EXPECT_EQ(e.number, ERR_MESSAGE);
    // The description passed on is the recorded report of the failure.
    EXPECT_THAT(e.description, ::testing::StartsWith("Error: There is no active Explorer."));
  }
}

// --- Outlook's New Search Folder dialog, driven by its window messages ---------------

class QueriesSearchFolderDialogTest : public QueriesCustomTest {
protected:
  // Runs the dialog; drive() acts on it once it is open.
  void RunNewSearchFolder(const std::function<void(platform::HWND)>& drive) {
    const platform::HWND main = explorer->Hwnd();
    Win().SetTimer(0, 0, 10, [this, drive, main](platform::HWND, std::uint32_t, std::uintptr_t id, std::uint32_t) {
      Win().KillTimer(0, id);
      platform::HWND dialog = 0;
      Win().EnumWindows([&](platform::HWND h) {
        if (Win().GetClassName(h) == "#32770" && Win().GetWindow(h, platform::GW_OWNER) == main) dialog = h;
        return !dialog;
      });
      drive(dialog);
    });
    comboBar->Controls()->Add(office::msoControlButton, outlook::kNewSearchFolderControlId)->Execute();
  }
  platform::HWND Item(platform::HWND dialog, int id) { return Win().GetDlgItem(dialog, id); }
  platform::LRESULT Send(platform::HWND h, std::uint32_t msg, platform::WPARAM wp = 0, platform::LPARAM lp = 0) {
    return Win().SendMessage(h, msg, wp, lp);
  }
};

TEST_F(QueriesSearchFolderDialogTest, TheCustomEntryMakesASearchFolderOverTheMailboxShownInTheWindow) {
  for (std::int32_t version : {11, 12}) {
    Start(version);
    std::string mailboxes;
    RunNewSearchFolder([&](platform::HWND dialog) {
      ASSERT_NE(dialog, 0u);
      const platform::HWND kinds = Item(dialog, outlook::kSearchFolderKindsId);
      const platform::HWND mailIn = Item(dialog, outlook::kSearchMailInId);
      const auto count = Send(kinds, platform::LB_GETCOUNT);
      char buffer[256];
      for (platform::LRESULT i = 0; i < Send(mailIn, platform::CB_GETCOUNT); ++i) {
        buffer[Send(mailIn, platform::CB_GETLBTEXT, static_cast<platform::WPARAM>(i),
                    reinterpret_cast<platform::LPARAM>(buffer))] = 0;
        mailboxes += std::string(buffer) + ";";
      }
      EXPECT_EQ(Send(mailIn, platform::CB_GETCURSEL), 0);
      // The neighbour first, then Down onto the custom entry.
      Send(kinds, platform::LB_SETCURSEL, static_cast<platform::WPARAM>(count - 2));
      Send(kinds, platform::WM_KEYDOWN, platform::VK_DOWN);
      Send(kinds, platform::WM_KEYUP, platform::VK_DOWN);
      EXPECT_EQ(Send(kinds, platform::LB_GETCURSEL), count - 1);
      Win().SetTimer(0, 0, 10, [&, dialog](platform::HWND, std::uint32_t, std::uintptr_t id, std::uint32_t) {
        Win().KillTimer(0, id);
        const platform::HWND custom = Win().GetActiveWindow();
        EXPECT_EQ(Win().GetWindowText(Item(custom, outlook::kCustomFoldersId)), "Mailbox - Anna Lee");
        Win().SetWindowText(Item(custom, outlook::kCustomNameId), "Unread Budget");
        Win().SetTimer(0, 0, 10, [&, dialog](platform::HWND, std::uint32_t, std::uintptr_t id2, std::uint32_t) {
          Win().KillTimer(0, id2);
          Send(Win().GetActiveWindow(), platform::WM_COMMAND, platform::IDYES);
          Win().PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
        });
        Win().PostMessage(custom, platform::WM_COMMAND, platform::IDOK, 0);
      });
      Win().PostMessage(dialog, platform::WM_COMMAND, outlook::kChooseCustomCommand, 0);
    });
    EXPECT_EQ(mailboxes, "Mailbox - Anna Lee;Archive;") << version;
    const outlook::FolderPtr folder = explorer->CurrentFolder();
    ASSERT_NE(folder, nullptr) << version;
    EXPECT_EQ(folder->FolderPath(), "\\\\Mailbox - Anna Lee\\Search Folders\\Unread Budget") << version;
    ASSERT_NE(folder->searchDefinition, nullptr) << version;
    EXPECT_EQ(folder->searchDefinition->criteria, "") << version;
    EXPECT_EQ(folder->ShowItemCount(), outlook::olShowUnreadItemCount) << version;
    // Every item of the mailbox's folders, the subfolders' included.
    EXPECT_EQ(folder->Items()->Count(), 4) << version;
    EXPECT_EQ(folder->UnReadItemCount(), 2) << version;
  }
}

TEST_F(QueriesSearchFolderDialogTest, CancelMakesNoFolderAndLeavesTheWindowOnItsFolder) {
  Start(12);
  RunNewSearchFolder([&](platform::HWND dialog) { Send(dialog, platform::WM_COMMAND, platform::IDCANCEL); });
  EXPECT_EQ(outlook::SearchFoldersRoot(app->Ns()->StoreList()[0]), nullptr);
  EXPECT_EQ(explorer->CurrentFolder()->Name(), "Inbox");
}

}  // namespace
}  // namespace qy::test
