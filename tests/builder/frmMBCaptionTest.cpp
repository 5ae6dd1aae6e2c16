// The Menu Builder caption dialog: what OK, Cancel and the close box keep
// of an edit, and that only a save of the Menu Builder with changes writes
// the caption into the settings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "builder/frmMBCaption.h"
#include "builder/frmReport.h"
#include "core/Process.h"
#include "core/mSettings.h"
#include "tests/builder/MenuBuilderFixture.h"

namespace qy::test {
namespace {

class CaptionDialogTest : public MenuBuilderTest {
protected:
  void SetUp() override {
    MenuBuilderTest::SetUp();
    Start(15);
    frmMBCaption& d = frmMBCaption::Instance();
    d.MenuBuilderCaption("&1 Menu Builder...");
    d.Changes(false);
    MB().gbChanges = false;
  }
};

// Each case: what the user types (nothing: no edit), how the dialog ends and
// what a question about the edit is answered; then the caption, the
// dialog's changed flag and gbChanges.
TEST_F(CaptionDialogTest, WhatTheDialogKeepsOfAnEdit) {
  struct Case {
    const char* name;
    const char* typed;   // nullptr: no edit
    const char* ending;  // "OK", "Cancel" or "close"
    const char* answer;  // the close box's question, "" when none is asked
    const char* caption;
    bool changes;
  };
  const Case cases[] = {
      {"OK without an edit", nullptr, "OK", "", "&1 Menu Builder...", false},
      {"an edit back to the same text counts", "&1 Menu Builder...", "OK", "", "&1 Menu Builder...", true},
      {"an empty caption is taken", "", "OK", "", "", true},
      {"Cancel drops the edit", "&Menus", "Cancel", "", "&1 Menu Builder...", false},
      {"the close box without an edit", nullptr, "close", "", "&1 Menu Builder...", false},
      {"the close box, Yes", "&Menus", "close", "yes", "&Menus", true},
      {"the close box, No", "&Menus", "close", "no", "&1 Menu Builder...", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frmMBCaption& d = frmMBCaption::Instance();
    d.MenuBuilderCaption("&1 Menu Builder...");
    d.Changes(false);
    MB().gbChanges = false;
    forms::Expectation& e = user->When("Menu Builder Caption");
    if (c.typed) {
      const std::string typed = c.typed;
      e.Do([typed](forms::UserTarget& t) {
        auto& f = dynamic_cast<frmMBCaption&>(t);
        f.editCaption.Text("x");
        f.editCaption.Text(typed);
      });
    }
    if (std::string(c.ending) == "OK") {
      e.Press("OK");
    } else if (std::string(c.ending) == "Cancel") {
      e.Press("Cancel");
    } else {
      e.Close();
    }
    if (*c.answer)
      DialogWill("when messagebox \"Save Changes?\" containing \"Save changes to the Menu Builder caption?\" answer " +
                 std::string(c.answer));
    d.Show(forms::vbModal);
    EXPECT_FALSE(d.IsLoaded());
    EXPECT_EQ(d.MenuBuilderCaption(), c.caption);
    EXPECT_EQ(d.Changes(), c.changes);
    EXPECT_EQ(MB().gbChanges, c.changes);
    EXPECT_EQ(DialogScriptLeft(), "");
  }
}

// Cancel in the close box's question keeps the dialog open with the edited
// text; the next OK takes it.
TEST_F(CaptionDialogTest, CancelInTheQuestionKeepsTheDialogOpen) {
  std::string shown;
  user->When("Menu Builder Caption")
      .Do([](forms::UserTarget& t) { dynamic_cast<frmMBCaption&>(t).editCaption.Text("&Edit Menus"); })
      .Close()
      .Do([&](forms::UserTarget& t) { shown = dynamic_cast<frmMBCaption&>(t).editCaption.Text(); })
      .Press("OK");
  DialogWill(
      "when messagebox \"Save Changes?\" containing \"Save changes to the Menu Builder caption?\" answer cancel");
  frmMBCaption::Instance().Show(forms::vbModal);
  EXPECT_EQ(shown, "&Edit Menus");
  EXPECT_EQ(frmMBCaption::Instance().MenuBuilderCaption(), "&Edit Menus");
}

// Opened from the Menu Builder: the dialog starts from the setting, an
// accepted caption enables Save and reaches the settings only with the
// save; showing the dialog again before that shows the accepted caption.
TEST_F(CaptionDialogTest, TheMenuBuilderSavesAnAcceptedCaption) {
  mSettings::SaveXMLSetting("Settings", "MenuBuilderCaption", "&Builder");
  Open();
  EXPECT_EQ(frmMBCaption::Instance().MenuBuilderCaption(), "&Builder");
  user->When("Menu Builder Caption")
      .Do([](forms::UserTarget& t) { dynamic_cast<frmMBCaption&>(t).editCaption.Text("&Menus"); })
      .Press("OK");
  Window().CommandBars.UserExecute(ID_TOOLS_MB_CAPTION);
  EXPECT_TRUE(SaveEnabled());
  EXPECT_EQ(Setting("Settings", "MenuBuilderCaption"), "&Builder");
  std::string shown;
  user->When("Menu Builder Caption")
      .Do([&](forms::UserTarget& t) { shown = dynamic_cast<frmMBCaption&>(t).editCaption.Text(); })
      .Press("Cancel");
  Window().CommandBars.UserExecute(ID_TOOLS_MB_CAPTION);
  EXPECT_EQ(shown, "&Menus");
  Window().CommandBars.UserExecute(ID_FILE_SAVE);
  EXPECT_EQ(Setting("Settings", "MenuBuilderCaption"), "&Menus");
  EXPECT_FALSE(frmMBCaption::Instance().Changes());
  EXPECT_FALSE(SaveEnabled());
  // The menus rebuilt by the save end with the new caption.
  ASSERT_TRUE(G().goGlobalDoc);
  std::vector<std::string> captions;
  for (const pugi::xpath_node& n : G().goGlobalDoc->select_nodes("//*[@DescriptionText='EditMenu']"))
    captions.push_back(n.node().attribute("Caption").value());
  EXPECT_THAT(captions, ::testing::Not(::testing::IsEmpty()));
  EXPECT_THAT(captions, ::testing::Each(std::string("&Menus")));
}

// A caption accepted but never saved is gone when the Menu Builder opens
// again: the dialog starts from the setting.
TEST_F(CaptionDialogTest, AnUnsavedCaptionIsDroppedWhenTheMenuBuilderOpensAgain) {
  Open();
  user->When("Menu Builder Caption")
      .Do([](forms::UserTarget& t) { dynamic_cast<frmMBCaption&>(t).editCaption.Text("&Menus"); })
      .Press("OK");
  Window().CommandBars.UserExecute(ID_TOOLS_MB_CAPTION);
  DialogWill("when messagebox \"Save Menu?\" containing \"Save changes to the current menu?\" answer no");
  Window().CommandBars.UserExecute(ID_APP_EXIT);
  ASSERT_FALSE(Loaded());
  EXPECT_EQ(Setting("Settings", "MenuBuilderCaption"), "(none)");
  Open();
  EXPECT_EQ(frmMBCaption::Instance().MenuBuilderCaption(), "&1 Menu Builder...");
  EXPECT_FALSE(frmMBCaption::Instance().Changes());
  EXPECT_FALSE(SaveEnabled());
  EXPECT_EQ(DialogScriptLeft(), "");
}

}  // namespace
}  // namespace qy::test
