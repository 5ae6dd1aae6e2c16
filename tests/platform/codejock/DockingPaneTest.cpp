// The docking panes of a form: a pane shows the form window it holds, the
// window is hidden when the pane closes, and the form's Visible follows, so
// that its controls can take the focus while the pane shows them.
#include <gtest/gtest.h>

#include "platform/codejock/DockingPane.h"
#include "tests/platform/forms/FormsFixture.h"

namespace qy::forms::testing {
namespace {

class frmPaneContent : public Form {
public:
  explicit frmPaneContent(platform::Machine& machine) : Form(machine, "frmPaneContent") {}
  TextBox txtName{*this, "txtName"};
  codejock::DockingPane Dock;

protected:
  void Design() override {
    Caption("Pane content");
    txtName.Move(120, 120, 3000, 315);
  }
};

class DockingPaneTest : public FormsTest {};

TEST_F(DockingPaneTest, APaneShowsTheFormItHoldsAndHidesItWhenItCloses) {
  const HWND main = MainWindow();
  auto form = New<frmPaneContent>(machine());
  form->Load();
  form->Dock.AttachToForm(*form);
  ASSERT_FALSE(form->Visible());
  EXPECT_THROW(form->txtName.SetFocus(), platform::ComError);  // a hidden form's control takes no focus

  // Held by a shown pane: the window shows (without taking the activation
  // from the main window) and the form is visible.
  const codejock::PanePtr pane = form->Dock.CreatePane(1, 200, 400, codejock::DockLeftOf);
  pane->Handle(form->hWnd());
  EXPECT_TRUE(win().IsWindowVisible(form->hWnd()));
  EXPECT_TRUE(form->Visible());
  EXPECT_EQ(win().GetActiveWindow(), main);
  form->txtName.SetFocus();
  EXPECT_EQ(win().GetFocus(), form->txtName.hWnd());

  // Closed, the window and the form are hidden; shown again, both show.
  pane->Close();
  EXPECT_FALSE(win().IsWindowVisible(form->hWnd()));
  EXPECT_FALSE(form->Visible());
  form->Dock.ShowPane(1);
  EXPECT_TRUE(form->Visible());
  form->Unload();
}

TEST_F(DockingPaneTest, APaneNotSitedOnAFormOrClosedShowsNothing) {
  MainWindow();
  auto form = New<frmPaneContent>(machine());
  form->Load();
  // Not sited: the pane only keeps the handle.
  const codejock::PanePtr pane = form->Dock.CreatePane(1, 200, 400, codejock::DockLeftOf);
  pane->Handle(form->hWnd());
  EXPECT_FALSE(form->Visible());
  // Sited, but the pane is closed when it gets the window.
  form->Dock.AttachToForm(*form);
  pane->Close();
  pane->Handle(0);
  pane->Handle(form->hWnd());
  EXPECT_FALSE(win().IsWindowVisible(form->hWnd()));
  EXPECT_FALSE(form->Visible());
  form->Unload();
}

}  // namespace
}  // namespace qy::forms::testing
