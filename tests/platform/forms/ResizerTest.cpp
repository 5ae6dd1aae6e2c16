// The resizer control keeps a form's controls in proportion to the form's
// inner size: from the layout it took at load, or when it was last shown
// again, and only while it is visible.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/forms/FormsFixture.h"

namespace qy::forms::testing {
namespace {

using ::testing::ElementsAre;

class frmStretch : public Form {
public:
  explicit frmStretch(platform::Machine& machine) : Form(machine, "frmStretch") {}

  Label lblTitle{*this, "lblTitle"};
  ListBox lstItems{*this, "lstItems"};
  Frame fraButtons{*this, "fraButtons"};
  CommandButton cmdOK{*this, "cmdOK", &fraButtons};
  Line linRule{*this, "linRule"};
  forms::Timer tmrTick{*this, "tmrTick"};
  forms::Resizer Resizer{*this, "Resizer"};

  // What the form's own Resize event found: the list's width at that moment.
  std::vector<double> seenListWidths;
  void Form_Resize() override { seenListWidths.push_back(lstItems.Width()); }

  std::vector<double> Layout() {
    return {lblTitle.Left(),    lblTitle.Top(),      lblTitle.Width(),  lblTitle.Height(), lstItems.Left(),
            lstItems.Top(),     lstItems.Width(),    lstItems.Height(), fraButtons.Left(), fraButtons.Top(),
            fraButtons.Width(), fraButtons.Height(), cmdOK.Left(),      cmdOK.Top(),       cmdOK.Width(),
            cmdOK.Height(),     linRule.X1(),        linRule.Y1(),      linRule.X2(),      linRule.Y2()};
  }

protected:
  void Design() override {
    Caption("Stretch");
    BorderStyle(vbSizable);
    ClientWidth(6000);
    ClientHeight(3000);
    lblTitle.Move(150, 150, 3000, 300);
    lstItems.Move(150, 600, 5700, 1500);
    fraButtons.Move(3000, 2250, 3000, 600);
    cmdOK.Move(150, 150, 1200, 300);
    linRule.X1(0);
    linRule.Y1(450);
    linRule.X2(6000);
    linRule.Y2(450);
    tmrTick.Move(90, 90);
    tmrTick.Enabled(false);
  }
};

// Twice the width and one and a half times the height: every place and size
// follows (also inside the frame, and the line's ends), the timer stays, and
// the form's own Resize event already sees the new layout. A new load starts
// from the design again.
TEST_F(FormsTest, TheResizerScalesEveryControlBeforeTheFormsResizeEvent) {
  auto frm = New<frmStretch>(machine());
  frm->Load();
  EXPECT_DOUBLE_EQ(frm->Resizer.BaseWidth(), 6000);
  EXPECT_DOUBLE_EQ(frm->Resizer.BaseHeight(), 3000);
  frm->ClientWidth(12000);
  frm->ClientHeight(4500);
  EXPECT_THAT(frm->Layout(), ElementsAre(300, 225, 6000, 450,    //
                                         300, 900, 11400, 2250,  //
                                         6000, 3375, 6000, 900,  //
                                         300, 225, 2400, 450,    //
                                         0, 675, 12000, 675));
  EXPECT_THAT(frm->seenListWidths, ElementsAre(11400, 11400));
  EXPECT_DOUBLE_EQ(frm->tmrTick.Left(), 90);

  // Back to the designed size: back to the designed layout.
  frm->ClientWidth(6000);
  frm->ClientHeight(3000);
  EXPECT_THAT(frm->Layout(), ElementsAre(150, 150, 3000, 300, 150, 600, 5700, 1500, 3000, 2250, 3000, 600, 150, 150,
                                         1200, 300, 0, 450, 6000, 450));

  frm->ClientWidth(9000);
  frm->Unload();
  frm->Load();
  EXPECT_DOUBLE_EQ(frm->lstItems.Width(), 5700);
  EXPECT_DOUBLE_EQ(frm->Resizer.BaseWidth(), 6000);
}

// Hidden, the resizer leaves the controls alone; shown again it keeps the
// layout of that moment in proportion. A minimized form moves nothing.
TEST_F(FormsTest, TheResizerRestartsFromTheLayoutItIsShownAgainWith) {
  auto frm = New<frmStretch>(machine());
  frm->Resizer.Visible(false);
  frm->ClientWidth(12000);
  EXPECT_DOUBLE_EQ(frm->lstItems.Width(), 5700);

  // The code lays the list out itself, then shows the resizer again.
  frm->lstItems.Width(11700);
  frm->Resizer.Visible(true);
  EXPECT_DOUBLE_EQ(frm->Resizer.BaseWidth(), 12000);
  frm->ClientWidth(6000);
  EXPECT_DOUBLE_EQ(frm->lstItems.Width(), 5850);
  EXPECT_DOUBLE_EQ(frm->lstItems.Left(), 75);
  EXPECT_DOUBLE_EQ(frm->lblTitle.Width(), 1500);

  // Shown while already visible changes nothing.
  frm->Resizer.Visible(true);
  EXPECT_DOUBLE_EQ(frm->Resizer.BaseWidth(), 12000);

  frm->Show();
  frm->WindowState(vbMinimized);
  EXPECT_DOUBLE_EQ(frm->lstItems.Width(), 5850);
  frm->WindowState(vbNormal);
  EXPECT_DOUBLE_EQ(frm->lstItems.Width(), 5850);
  frm->Unload();
}

}  // namespace
}  // namespace qy::forms::testing
