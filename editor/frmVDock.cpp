// The virtual dock and its placeholder client: their looks, their load and
// unload, and the virtual dock's pane actions handed to its owner.
#include "editor/frmVDock.h"

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "editor/frmCategories.h"
#include "platform/codejock/Themes.h"

namespace qy {
namespace {

constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return r | (g << 8) | (b << 16);
}

// The outline's inset: half its width, in twips.
constexpr double kInset = kVDockBorderWidth / 2.0 * kVDockTwipsPerPixel;

void DesignWords(forms::Form& form, forms::PictureBox& border, forms::Label& word0, forms::Label& word1) {
  form.BorderStyle(forms::vbBSNone);
  form.ShowInTaskbar(false);
  form.ControlBox(false);
  border.BorderStyle(1);
  forms::Font font;
  font.Name = "Arial";
  font.Size = 24;
  font.Bold = true;
  word0.Caption("Docking");
  word1.Caption("Area");
  for (forms::Label* word : {&word0, &word1}) {
    word->Font(font);
    word->AutoSize(true);
    word->Height(555);
  }
  word0.Top(1140);
  word1.Top(1695);
}

// The words centred across the form's width, the outline inside its edges.
void ArrangeWords(forms::Form& form, forms::PictureBox& border, forms::Label& word0, forms::Label& word1) {
  const double width = form.Width();
  const double height = form.Height();
  for (forms::Label* word : {&word0, &word1}) word->Left((width - word->Width()) / 2);
  border.Width(width - 2 * border.Left() + kVDockTwipsPerPixel);
  border.Height(height - 2 * border.Top() + kVDockTwipsPerPixel);
}

}  // namespace

frmVDock::frmVDock(platform::Machine& machine) : forms::Form(machine, "frmVDock") {
  Dock.AttachToForm(*this);
  Dock.Action = [this](std::int32_t Action, const codejock::PanePtr& Pane, const codejock::PaneContainer& Container,
                       bool& Cancel) { Dock_Action(Action, Pane, Container, Cancel); };
}

void frmVDock::Design() {
  Caption("Virtual Dock");
  DesignWords(*this, BorderRect, Label0, Label1);
}

void frmVDock::Form_Load() {
  const bool bLoaded = TopLevel({"frmVDock.Form_Load"}, [&] {
    std::uint32_t lColor = BackColor();
    switch (G().glOfficeTheme) {
      case 0:
        if (codejock::ReportSystemTheme() == codejock::xtpSystemThemeBlue) lColor = Rgb(195, 218, 245);
        break;
      case 1:
      case 11:
        lColor = Rgb(200, 223, 255);
        break;
      case 2:
      case 4:
        lColor = Rgb(207, 211, 220);
        break;
      case 3:
        lColor = Rgb(180, 180, 180);
        break;
      default:
        break;
    }
    BackColor(lColor);
    BorderRect.Left(kInset);
    BorderRect.Top(kInset);
    // The docking host takes the form's window as its own.
    Dock.Attach(hWnd());
    mbLoaded_ = true;
  });
  if (!bLoaded) Unload();
}

void frmVDock::Form_Unload(int& Cancel) {
  (void)Cancel;
  mfrmOwner_.reset();
  mbLoaded_ = false;
}

void frmVDock::Arrange() {
  ArrangeWords(*this, BorderRect, Label0, Label1);
}

void frmVDock::Dock_Action(std::int32_t Action, const codejock::PanePtr& Pane, const codejock::PaneContainer& Container,
                           bool& Cancel) {
  TopLevel({"frmVDock.Dock_Action(Action,Pane,Container,Cancel)",
            [&] {
              return Values{Action, Variant::Object("DockingPanePane", Pane != nullptr),
                            Variant::Object("DockingPaneContainer", true), Cancel};
            }},
           [&] {
             // The owner may take this virtual dock down while it handles
             // the action: the form stays until the action has returned.
             const std::shared_ptr<forms::Form> self = shared_from_this();
             const std::shared_ptr<frmCategories> owner = mfrmOwner_;
             if (owner) owner->VDockAction(mDockPosition_, Action, Container, Cancel);
           });
}

frmVClient::frmVClient(platform::Machine& machine) : forms::Form(machine, "frmVClient") {}

void frmVClient::Design() {
  Caption("Virtual Dock Client");
  DesignWords(*this, BorderRect, Label0, Label1);
}

void frmVClient::Form_Load() {
  const bool bLoaded = TopLevel({"frmVClient.Form_Load"}, [&] {
    BorderRect.Left(kInset);
    BorderRect.Top(kInset);
    mbLoaded_ = true;
  });
  if (!bLoaded) Unload();
}

void frmVClient::Form_Unload(int& Cancel) {
  (void)Cancel;
  mbLoaded_ = false;
}

void frmVClient::Arrange() {
  ArrangeWords(*this, BorderRect, Label0, Label1);
}

}  // namespace qy
