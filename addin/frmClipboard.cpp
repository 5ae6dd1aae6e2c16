/*
 * Sets up the grid of entries kept for pasting and keeps command states, icons and the focus mark
 * in step with it. The constructor wires the grid's events, Design places the controls, and
 * Form_Load prepares the report and its drag and drop. EnableClipboardButtons reads this grid but
 * changes the command bars of the Menu Builder window, so it reaches into another form.
 */
#include "addin/frmClipboard.h"

#include "builder/frmReport.h"
#include "builder/mReport.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "editor/mEventsDrop.h"
#include "editor/mEventsEdit.h"
#include "platform/Machine.h"
#include "platform/win/Windows.h"

namespace qy {
namespace {

struct ClipboardFormState {
  // The factory runs when the form is first fetched, so Exists can be asked without making one.
  forms::Instance<frmClipboard> form{[] { return forms::New<frmClipboard>(P().machine()); }};
};

ClipboardFormState& State() {
  return P().State<ClipboardFormState>();
}

}  // namespace

frmClipboard& frmClipboard::Instance() {
  return *State().form.Get();
}

bool frmClipboard::Exists() {
  return State().form.Exists();
}

frmClipboard::frmClipboard(platform::Machine& machine) : Form(machine, "frmClipboard") {
  mEvents::WireMenuGrid(Clipboard, "frmClipboard.Clipboard");
  mEvents::WireMenuGridDrop(Clipboard, "frmClipboard.Clipboard");
}

void frmClipboard::Design() {
  Caption("Clipboard");
  BorderStyle(forms::vbBSNone);
  Clipboard.Move(0, 0, 4800, 3600);
  Clipboard.Tag("Clipboard");
  picOverlay.Visible(false);
  picOverlay.BorderStyle(0);
}

void frmClipboard::Form_Load() {
  TopLevel({"frmClipboard.Form_Load"}, [&] {
    mReport::InitializeReport(Clipboard, false);
    mEvents::AddReportConstraints(Clipboard.Columns());
    Clipboard.AllowEdit(true);
    Clipboard.EnableDragDrop("MenuBuilderFormat", codejock::xtpReportAllowDrop | codejock::xtpReportAllowDragCopy);
  });
}

void frmClipboard::RefreshIcons() {
  PassOn({"frmClipboard.RefreshIcons"}, [&] { mReport::AssignColorIcons(Clipboard); });
}

void frmClipboard::EnableClipboardButtons() {
  PassOn({"frmClipboard.EnableClipboardButtons"}, [&] {
    const bool bRows = Clipboard.Records().Count() > 0;
    codejock::CommandBars& bars = frmReport::Instance().CommandBars;
    // An id that has no action on the bars is skipped, so one absent command does not keep the
    // others from being set.
    for (const std::int32_t lId :
         {ID_CLIPBOARD_PASTE_AS_CHILD, ID_CLIPBOARD_INSERT_BEFORE, ID_CLIPBOARD_INCLUDE_CHILDREN, ID_CLIPBOARD_EMPTY})
      if (const codejock::CommandBarActionPtr action = bars.Action(lId)) action->Enabled(bRows);
  });
}

}  // namespace qy

namespace qy {

void frmClipboard::ClipboardHasFocus() {
  PassOn({"frmClipboard.ClipboardHasFocus"}, [&] {
    // Focus is moved only to a visible, enabled grid, but glHasFocus becomes 2 even when this step
    // is skipped.
    if (machine().windows().IsWindowVisible(Clipboard.hWnd()) && Clipboard.Enabled()) Clipboard.SetFocus();
    G().glHasFocus = 2;
  });
}

}  // namespace qy
