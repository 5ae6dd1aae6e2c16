// The tab control: the page of the selected item is the one shown, hidden
// items keep their index but cannot be chosen, hiding the selected item
// moves the selection to the first visible one, and SelectedChanged comes
// once per change, from code or from the user.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/TabControl.h"
#include "tests/platform/forms/FormsFixture.h"

namespace qy::forms::testing {
namespace {

using ::testing::ElementsAre;

class frmTabs : public Form {
public:
  explicit frmTabs(platform::Machine& machine) : Form(machine, "frmTabs") {
    Tabs.SelectedChanged = [this](int index) {
      changes.push_back(std::to_string(index) + (Tabs.ByUser() ? " user" : " code"));
    };
  }
  TabControl Tabs{*this, "Tabs"};
  PictureBox Page[3]{{*this, "Page", nullptr, 0}, {*this, "Page", nullptr, 1}, {*this, "Page", nullptr, 2}};
  std::vector<std::string> changes;

protected:
  void Design() override {
    Caption("Tabs");
    Tabs.InsertItem("First", &Page[0], "the first page");
    Tabs.InsertItem("Second", &Page[1]);
    Tabs.InsertItem("Third", &Page[2]);
  }
};

class TabControlTest : public FormsTest {
protected:
  std::vector<bool> Shown(frmTabs& f) { return {f.Page[0].Visible(), f.Page[1].Visible(), f.Page[2].Visible()}; }
};

TEST_F(TabControlTest, ShowsThePageOfTheSelectedItemOnly) {
  auto f = New<frmTabs>(machine());
  f->Load();
  EXPECT_EQ(f->Tabs.SelectedItem(), 0);
  EXPECT_THAT(Shown(*f), ElementsAre(true, false, false));
  f->Tabs.SelectedItem(2);
  EXPECT_THAT(Shown(*f), ElementsAre(false, false, true));
  f->Tabs.SelectedItem(2);
  EXPECT_THAT(f->changes, ElementsAre("2 code")) << "selecting the selected item is no change";
  EXPECT_EQ(f->Tabs.ItemToolTip(0), "the first page");
  f->Unload();
}

TEST_F(TabControlTest, AHiddenItemKeepsItsIndexAndCannotBeChosen) {
  auto f = New<frmTabs>(machine());
  f->Load();
  f->Tabs.ItemVisible(1, false);
  EXPECT_EQ(f->Tabs.ItemCount(), 3);
  EXPECT_THROW(f->Tabs.SelectedItem(1), platform::ComError);
  EXPECT_THROW(f->Tabs.UserSelect("Second"), UserActionError);
  f->Tabs.SelectedItem(2);
  // Hiding the selected item selects the first visible one.
  f->Tabs.ItemVisible(2, false);
  EXPECT_EQ(f->Tabs.SelectedItem(), 0);
  EXPECT_THAT(Shown(*f), ElementsAre(true, false, false));
  EXPECT_THAT(f->changes, ElementsAre("2 code", "0 code"));
  f->Unload();
}

TEST_F(TabControlTest, TheScriptedUserChoosesAnItemByCaptionOrIndex) {
  auto f = New<frmTabs>(machine());
  user().When("Tabs").Choose("Tabs", "third").Pick("Tabs", 1).Close();
  f->Show(vbModal);
  EXPECT_THAT(f->changes, ElementsAre("2 user", "1 user"));
}

}  // namespace
}  // namespace qy::forms::testing
