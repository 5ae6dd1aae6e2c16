/*
 * Runs a modal dialog whose list and combo boxes keep their rows and selection in the object
 * instead of in the window. The Add methods create the child controls, then RunDriven shows the
 * window and pumps messages until closed_ is true. Scripted steps arrive in Perform, which turns
 * them into WM_COMMAND messages to the dialog or text set in an edit. Messages to a list go to
 * ListProc, which works on the same lists_ entries as ListItems, ListSelection and SelectListItem,
 * so AddList has to come before any of these for an id.
 */
#include "platform/outlook/OutlookDialog.h"

#include <cstring>

#include "platform/Captions.h"
#include "platform/Machine.h"
#include "platform/Ui.h"
#include "platform/forms/Types.h"
#include "platform/win/Windows.h"

namespace qy::outlook {
using namespace qy::platform;

namespace {

// Folds ASCII letters only; other bytes, such as those of accented letters, pass unchanged and
// must match exactly.
std::string Folded(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return s;
}

// Copies a text into a caller's buffer (as CB_GETLBTEXT / LB_GETTEXT do).
LRESULT CopyOut(const std::string& text, LPARAM buffer) {
  // The caller's buffer needs room for the terminating NUL, which the returned length leaves out:
  // "Inbox" writes 6 bytes and returns 5. A null buffer only gets the length.
  if (buffer) std::memcpy(reinterpret_cast<char*>(buffer), text.c_str(), text.size() + 1);
  return static_cast<LRESULT>(text.size());
}

}  // namespace

OutlookDialog::OutlookDialog(Machine& machine, HWND owner, std::string caption)
    : DialogWindow(machine, owner, std::move(caption)) {}

void OutlookDialog::RunDriven() {
  const HWND owner = win_.GetWindow(hwnd(), GW_OWNER);
  // An owner that was already disabled is left so afterwards, since whoever disabled it still
  // expects that.
  const bool disable = owner && win_.IsWindowEnabled(owner);
  if (disable) win_.EnableWindow(owner, false);
  win_.ShowWindow(hwnd(), SW_SHOW);
  win_.RunModal([this] { return closed_; });
  // The owner is enabled before the dialog hides, because a disabled window cannot take over the
  // activation. Handlers run inside the modal loop may destroy either window, hence the IsWindow
  // checks.
  if (disable && win_.IsWindow(owner)) win_.EnableWindow(owner, true);
  if (win_.IsWindow(hwnd())) win_.ShowWindow(hwnd(), SW_HIDE);
  if (owner && win_.IsWindow(owner) && win_.IsWindowVisible(owner)) win_.SetActiveWindow(owner);
}

// RunDriven only hides the window, so control texts stay readable until the object goes.
OutlookDialog::~OutlookDialog() {
  if (hwnd() && win_.IsWindow(hwnd())) win_.DestroyWindow(hwnd());
}

HWND OutlookDialog::AddButton(int id, const std::string& caption, RECT rect) {
  labels_[id] = caption;
  return AddChild("Button", caption, id, rect);
}

HWND OutlookDialog::AddEdit(int id, const std::string& text, RECT rect) {
  return AddChild("Edit", text, id, rect);
}

HWND OutlookDialog::AddStatic(int id, const std::string& text, RECT rect) {
  return AddChild("Static", text, id, rect);
}

HWND OutlookDialog::AddList(int id, std::vector<std::string> items, bool combo, RECT rect) {
  const HWND box = AddChild(combo ? "ComboBox" : "ListBox", "", id, rect);
  lists_[id] = ListBox{std::move(items), -1, combo};
  // The procedure captures this, so the object must stay at its address while the box exists.
  win_.SetWindowProc(box, [this](HWND h, std::uint32_t msg, WPARAM wp, LPARAM lp) { return ListProc(h, msg, wp, lp); });
  return box;
}

// Hands out the live rows; changing them adjusts neither the selection nor a combo's shown text.
// An id without a list throws.
std::vector<std::string>& OutlookDialog::ListItems(int id) {
  return lists_.at(id).items;
}

int OutlookDialog::ListSelection(int id) const {
  return lists_.at(id).selection;
}

void OutlookDialog::SelectListItem(int id, int index) {
  ListBox& box = lists_.at(id);
  // Any index outside the rows clears the selection: with 3 rows, both 3 and -1 give -1. No change
  // notification is sent from here.
  box.selection = index >= 0 && index < static_cast<int>(box.items.size()) ? index : -1;
  if (box.combo) win_.SetWindowText(win_.GetDlgItem(hwnd(), id), box.selection < 0 ? "" : box.items[box.selection]);
}

std::string OutlookDialog::ItemText(int id) const {
  return win_.GetWindowText(win_.GetDlgItem(hwnd(), id));
}

void OutlookDialog::ItemText(int id, const std::string& text) {
  win_.SetWindowText(win_.GetDlgItem(hwnd(), id), text);
}

LRESULT OutlookDialog::ListProc(HWND h, std::uint32_t msg, WPARAM wp, LPARAM lp) {
  const int id = win_.GetDlgCtrlID(h);
  ListBox& box = lists_.at(id);
  const auto count = static_cast<LRESULT>(box.items.size());
  const auto at = static_cast<LRESULT>(static_cast<std::int64_t>(wp));
  switch (msg) {
    case LB_GETCOUNT:
    case CB_GETCOUNT:
      return count;
    case LB_GETCURSEL:
    case CB_GETCURSEL:
      return box.selection;
    case LB_SETCURSEL:
    case CB_SETCURSEL:
      SelectListItem(id, static_cast<int>(at));
      // Clearing the selection with -1 also returns LB_ERR, as in Windows.
      return box.selection < 0 ? LB_ERR : box.selection;
    case LB_GETTEXT:
    case CB_GETLBTEXT:
      if (at < 0 || at >= count) return LB_ERR;
      return CopyOut(box.items[static_cast<std::size_t>(at)], lp);
    case CB_GETLBTEXTLEN:
      if (at < 0 || at >= count) return LB_ERR;
      return static_cast<LRESULT>(box.items[static_cast<std::size_t>(at)].size());
    case WM_KEYDOWN: {
      int next = box.selection;
      if (wp == static_cast<WPARAM>(VK_UP)) next = box.selection <= 0 ? 0 : box.selection - 1;
      // Down from no selection (-1) goes to row 0 and stops at the last row: with 3 rows and row 2
      // selected, min(3, 2) stays 2 and nothing is sent.
      if (wp == static_cast<WPARAM>(VK_DOWN)) next = std::min(box.selection + 1, static_cast<int>(count) - 1);
      if (next != box.selection) {
        SelectListItem(id, next);
        const std::uint32_t note = box.combo ? CBN_SELCHANGE : LBN_SELCHANGE;
        // Sent after the selection has moved, so the handler reads the new row. The low word holds
        // the control id, the high word the notification code.
        win_.SendMessage(hwnd(), WM_COMMAND, static_cast<WPARAM>(id) | (static_cast<WPARAM>(note) << 16),
                         static_cast<LPARAM>(h));
      }
      return 0;
    }
    case WM_KEYUP:
      return 0;
    default:
      return win_.DefWindowProc(h, msg, wp, lp);
  }
}

// Button captions win over numbers, so a button labelled "7" is found before the control with id
// 7. Edits and lists have no entry in labels_ and are reached by their decimal id. 0 means no
// match.
int OutlookDialog::IdNamed(const std::string& target) const {
  const std::string want = Folded(StripAccessKey(target));
  for (const auto& [id, label] : labels_)
    if (Folded(StripAccessKey(label)) == want) return id;
  bool digits = !target.empty();
  for (char c : target) digits = digits && c >= '0' && c <= '9';
  return digits ? std::stoi(target) : 0;
}

void OutlookDialog::Tick(const std::string& target, bool on) {
  (void)on;
  throw forms::UserActionError("The dialog \"" + caption() + "\" has nothing to tick named \"" + target + "\"");
}

forms::WindowInfo OutlookDialog::DescribeWindow() {
  forms::WindowInfo info;
  info.kind = forms::WindowKind::Form;
  info.hwnd = hwnd();
  info.caption = win_.GetWindowText(hwnd());
  info.className = "#32770";
  win_.EnumChildWindows(hwnd(), [&](HWND child) {
    forms::ControlInfo c;
    c.type = win_.GetClassName(child);
    // The decimal id serves as the name, which IdNamed accepts back as a step's target.
    c.name = std::to_string(win_.GetDlgCtrlID(child));
    c.caption = win_.GetWindowText(child);
    if (c.type == "Static") info.texts.push_back(c.caption);
    info.controls.push_back(std::move(c));
    return true;
  });
  return info;
}

void OutlookDialog::Perform(const forms::Step& step) {
  if (PerformCommonStep(step)) return;
  using Kind = forms::Step::Kind;
  const std::string window = "the dialog \"" + caption() + "\"";
  switch (step.kind) {
    case Kind::Press:
    case Kind::Click: {
      const int id = IdNamed(step.target);
      // A numeric target yields an id even if no such control exists, so the child is looked up as
      // well.
      if (!id || !win_.GetDlgItem(hwnd(), id)) NotAStepFor(step, window);
      win_.SendMessage(hwnd(), WM_COMMAND, static_cast<WPARAM>(id), 0);
      return;
    }
    case Kind::Type: {
      const int id = IdNamed(step.target);
      const HWND edit = id ? win_.GetDlgItem(hwnd(), id) : 0;
      if (!edit || win_.GetClassName(edit) != "Edit") NotAStepFor(step, window);
      // Replaces the whole text instead of adding to it.
      win_.SetWindowText(edit, step.text);
      return;
    }
    case Kind::Tick:
    case Kind::Untick:
      Tick(step.target, step.kind == Kind::Tick);
      return;
    case Kind::Close:
    case Kind::Cancel:
      win_.SendMessage(hwnd(), WM_COMMAND, static_cast<WPARAM>(IDCANCEL), 0);
      return;
    case Kind::Key:
      // Enter and Escape act as OK and Cancel whichever control has the focus; other keys are
      // accepted without effect.
      if (step.number == VK_RETURN) win_.SendMessage(hwnd(), WM_COMMAND, static_cast<WPARAM>(IDOK), 0);
      if (step.number == VK_ESCAPE) win_.SendMessage(hwnd(), WM_COMMAND, static_cast<WPARAM>(IDCANCEL), 0);
      return;
    default:
      NotAStepFor(step, window);
  }
}

void OutlookDialog::PerformDefault() {
  win_.SendMessage(hwnd(), WM_COMMAND, static_cast<WPARAM>(IDCANCEL), 0);
}

}  // namespace qy::outlook
