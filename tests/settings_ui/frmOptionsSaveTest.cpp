// Saving the options: what OK, Apply, Cancel and the close box keep, the
// values written and the process-wide values they change, the ribbon's
// invalidation, and the warning before erasing categories on receipt.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Process.h"
#include "core/mSettings.h"
#include "menus/mRibbonBar.h"
#include "platform/office/Ribbon.h"
#include "settings_ui/frmOptions.h"
#include "tests/settings_ui/OptionsFixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

TEST_F(OptionsTest, ApplyWritesTheControlsAndSavesTheFileOkClosesCancelDropsLaterChanges) {
  Start(15);
  bool applyAfter = true;
  Open(
      [&](frmOptions& f) {
        f.cmbAutoDerazozade.UserChoose("Forever");
        f.TabControl.UserSelect("Other Settings");
        f.chkMarkRead.UserClick();
        f.cmdApply.UserClick();
        applyAfter = f.cmdApply.Enabled();
        // Changed after Apply, then cancelled: lost.
        f.TabControl.UserSelect("Auto Derazozade");
        f.chkAutoDerazozade[0].UserClick();
      },
      [](forms::Expectation& e) { e.Press("Cancel"); });
  EXPECT_FALSE(applyAfter);
  EXPECT_EQ(SavedSetting("AutoCatFrequency"), "0");
  EXPECT_EQ(SavedSetting("MarkAsRead"), "True");
  EXPECT_EQ(SavedSetting("AutoCatInbox"), "True") << "the change after Apply was cancelled";

  Open([&](frmOptions& f) { f.cmbAutoDerazozade.UserChoose("6 Months"); },
       [](forms::Expectation& e) { e.Press("OK"); });
  EXPECT_EQ(SavedSetting("AutoCatFrequency"), "6");
  EXPECT_EQ(Log(), "");
}

TEST_F(OptionsTest, AnUnchangedRecentCountIsNotRewritten) {
  Start(15);
  Open(
      [](frmOptions& f) {
        f.TabControl.UserSelect("Other Settings");
        f.chkMarkRead.UserClick();
      },
      [](forms::Expectation& e) { e.Press("OK"); });
  EXPECT_EQ(SavedSetting("MaxRecentMenuItems"), "(missing)");
  Open(
      [](frmOptions& f) {
        f.TabControl.UserSelect("Other Settings");
        f.cmbMaxRecentMenuItems.UserChoose("40");
      },
      [](forms::Expectation& e) { e.Press("OK"); });
  EXPECT_EQ(SavedSetting("MaxRecentMenuItems"), "40");
  EXPECT_EQ(G().glMaxRecentMenuItems, 40);
}

TEST_F(OptionsTest, AutoExpandIsWrittenOnlyForAnEnglishRibbonOutlook) {
  for (const bool english : {false, true}) {
    SCOPED_TRACE(english);
    Start(14);
    G().gbEnglishOutlook = english;
    mSettings::SaveXMLSetting("Options", "AutoExpandMenu", "Kept");
    Open(
        [](frmOptions& f) {
          f.TabControl.UserSelect("Other Settings");
          f.chkMarkRead.UserClick();
        },
        [](forms::Expectation& e) { e.Press("OK"); });
    EXPECT_EQ(Setting("AutoExpandMenu"), english ? "False" : "Kept");
  }
}

TEST_F(OptionsTest, ARibbonChangeInvalidatesTheWholeRibbonOnceAfterTheSave) {
  Start(15);
  auto ui = std::make_shared<office::RibbonUI>(nullptr);
  mRibbonBar::Ribbon(ui);
  Open(
      [](frmOptions& f) {
        f.TabControl.UserSelect("Ribbon Menus");
        f.chkRibbonItems[0].UserClick();
      },
      [](forms::Expectation& e) { e.Press("&Apply").Press("Cancel"); });
  ASSERT_EQ(ui->Requests().size(), 1u);
  EXPECT_EQ(ui->Requests().front().kind, "Invalidate");
  EXPECT_EQ(SavedSetting("MailItems"), "False");
  mRibbonBar::Ribbon(nullptr);
}

TEST_F(OptionsTest, TheSaveOptionOfTheComboBoxesIsWrittenOnlyWhereTheToolbarHasThem) {
  Start(11);
  Open(
      [](frmOptions& f) {
        f.TabControl.UserSelect("Toolbar Combo Boxes");
        f.optSaveComboBar[1].UserClick();
      },
      [](forms::Expectation& e) { e.Press("OK"); });
  EXPECT_EQ(G().glComboBoxSaveOption, 1);
  EXPECT_EQ(SavedSetting("ComboBoxSaveOption"), "1");
  Start(15);
  Open(
      [](frmOptions& f) {
        f.TabControl.UserSelect("Other Settings");
        f.chkMarkRead.UserClick();
      },
      [](forms::Expectation& e) { e.Press("OK"); });
  EXPECT_EQ(Setting("ComboBoxSaveOption"), "1") << "unchanged on Outlook 2013";
}

TEST_F(OptionsTest, TheToolbarMenuChoicesReachTheProcessAndTheSettings) {
  Start(12);
  Open(
      [](frmOptions& f) {
        f.TabControl.UserSelect("Toolbar Menus");
        f.chkMenus[1].UserClick();
      },
      [](forms::Expectation& e) { e.Press("OK"); });
  EXPECT_FALSE(G().gbFilterMenu);
  EXPECT_EQ(SavedSetting("FilterMenu"), "False");
  EXPECT_EQ(SavedSetting("SearchEngineType"), "4");
}

struct CloseCase {
  const char* answer;
  bool saved;
  bool stillOpen;
};

TEST_F(OptionsTest, TheCloseBoxAsksOnlyWithPendingChanges) {
  const std::vector<CloseCase> cases = {{"yes", true, false}, {"no", false, false}, {"cancel", false, true}};
  Start(15);
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.answer);
    mSettings::SaveXMLSetting("Options", "MarkAsRead", false);
    DialogWill(std::string("when messagebox \"Apply Changes?\" containing \"apply the changes before closing\" "
                           "answer ") +
               c.answer);
    bool open = false;
    Open(
        [](frmOptions& f) {
          f.TabControl.UserSelect("Other Settings");
          f.chkMarkRead.UserClick();
        },
        [&](forms::Expectation& e) {
          e.Close();
          if (c.stillOpen) {
            e.Do([&](forms::UserTarget& t) { open = dynamic_cast<frmOptions&>(t).IsLoaded(); }).Press("Cancel");
          }
        });
    EXPECT_EQ(open, c.stillOpen);
    EXPECT_EQ(Setting("MarkAsRead"), c.saved ? "True" : "False");
  }
  // No pending change: no question.
  Open([](frmOptions&) {}, [](forms::Expectation& e) { e.Close(); });
  EXPECT_EQ(DialogScriptLeft(), "");
  EXPECT_EQ(Log(), "");
}

TEST_F(OptionsTest, CancellingTheEraseWarningUnticksTheBoxAndTheReminderSticksEitherWay) {
  Start(15);
  for (const bool cancel : {true, false}) {
    SCOPED_TRACE(cancel);
    mSettings::SaveXMLSetting("Settings", "PromptEraseCategoriesReceiving", true);
    user->When("Erase Categories when Receiving Items").Tick("chkRemind").Press(cancel ? "&Cancel" : "&OK");
    int value = -1;
    bool apply = !cancel;
    Open([&](frmOptions& f) {
      f.chkRemoveCategories[0].UserClick();
      value = f.chkRemoveCategories[0].Value();
      apply = f.cmdApply.Enabled();
    });
    EXPECT_EQ(value, cancel ? 0 : 1);
    EXPECT_EQ(apply, !cancel);
    EXPECT_EQ(Setting("PromptEraseCategoriesReceiving", "Settings"), "False");
  }
  // Switched off: no warning at all.
  bool apply = false;
  Open([&](frmOptions& f) {
    f.chkRemoveCategories[0].UserClick();
    apply = f.cmdApply.Enabled();
  });
  EXPECT_TRUE(apply);
  EXPECT_EQ(Log(), "");
}

TEST_F(OptionsTest, HelpOpensThePagesTopicByTheViewersFullPath) {
  Start(15);
  Open([](frmOptions& f) {
    f.TabControl.UserSelect("Other Settings");
    f.cmdHelp.UserClick();
    f.TabControl.UserSelect("Ribbon Menus");
    f.cmdLearnSearchMenu.UserClick();
  });
  const auto& started = machine->processes().Started();
  ASSERT_EQ(started.size(), 2u);
  const std::string chm = (AppFolder() / "Quillory.chm").string() + "::/html\\";
  EXPECT_EQ(started[0].arguments,
            (std::vector<std::string>{(windows / "hh.exe").string(), chm + "Other Settings.htm"}));
  EXPECT_EQ(started[1].arguments,
            (std::vector<std::string>{(windows / "hh.exe").string(), chm + "Search Engines.htm"}));
}

}  // namespace
}  // namespace qy::test
