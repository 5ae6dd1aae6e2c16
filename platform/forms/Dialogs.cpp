/*
 * Shows modal message boxes, file windows, choice lists and check lists, and turns what the
 * scripted user does in them into a return value. Each concrete window lays itself out in its
 * constructor: Open first, because children are placed relative to the open window, then AddChild,
 * then RunModal. Input arrives by two roads, steps through Perform and window messages through
 * Proc and ChildProc to OnCommand, and both end by setting the same result fields. Finished reads
 * those fields to end the modal loop. The results live in the C++ object and not in the window, so
 * the entry functions can read them after RunModal has destroyed the window.
 */
#include "platform/forms/Dialogs.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "platform/Captions.h"
#include "platform/Machine.h"
#include "platform/Ui.h"
#include "platform/forms/DialogWindow.h"
#include "platform/forms/TextMetrics.h"
#include "platform/win/Windows.h"

namespace qy::forms {
using namespace qy::platform;

namespace {

// Posted by a window to itself to give the user a turn. It lies in the WM_APP range, so it does
// not clash with system messages.
constexpr std::uint32_t WM_QY_USERTURN = WM_APP + 0x3A2;
// Shared by the labels. OnCommand in the message box and the file window has no case for it, so it
// cannot answer them.
constexpr int kStaticId = 0xFFFF;
constexpr int kFileNameId = 1152;  // the file-name edit box
constexpr int kFilterId = 1136;    // the file-type box

// Lowers ASCII letters only and leaves other bytes as they are, so multi-byte text stays intact
// and the result does not depend on the locale.
std::string Fold(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------
// Message-box buttons
// ---------------------------------------------------------------------------

std::vector<std::pair<int, std::string>> MessageBoxButtons(std::uint32_t style) {
  // The low four bits of the style select the button set. The order within a set matters:
  // MessageBoxDefaultAnswer indexes into it and the message box lays its buttons out in it. An
  // unknown set falls back to a single OK.
  switch (style & 0xF) {
    case MB_OKCANCEL:
      return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
      return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL:
      return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
      return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL:
      return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default:
      return {{IDOK, "OK"}};
  }
}

// Takes the default button by its position in the set. MB_YESNO | MB_DEFBUTTON2 gives position 1
// and so IDNO.
int MessageBoxDefaultAnswer(std::uint32_t style) {
  const auto buttons = MessageBoxButtons(style);
  std::size_t at = 0;
  if ((style & 0xF00) == MB_DEFBUTTON2) at = 1;
  if ((style & 0xF00) == MB_DEFBUTTON3) at = 2;
  // A position past the end falls back to the first button: MB_OK | MB_DEFBUTTON2 asks for
  // position 1 of a one-button set and gets IDOK.
  if (at >= buttons.size()) at = 0;
  return buttons[at].first;
}

// The answer for closing the box or pressing Escape. A Cancel button wins, and a lone OK counts as
// its own way out. Otherwise the result is 0, as for MB_YESNO and MB_ABORTRETRYIGNORE, and callers
// must read that as "cannot be dismissed", not as an answer.
int MessageBoxCloseAnswer(std::uint32_t style) {
  const auto buttons = MessageBoxButtons(style);
  for (const auto& [id, caption] : buttons) {
    if (id == IDCANCEL) return IDCANCEL;
  }
  if (buttons.size() == 1 && buttons[0].first == IDOK) return IDOK;
  return 0;
}

// Splits a filter at '|' or NUL and pairs the pieces as label and pattern. "Text|*.txt|All|*.*"
// gives {Text, *.txt} and {All, *.*}. A label left without a pattern at the end is dropped.
std::vector<std::pair<std::string, std::string>> ParseFilter(const std::string& filter) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : filter) {
    if (c == '|' || c == '\0') {
      parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  // The last piece has no separator after it when the filter uses '|', so it is added here. A
  // filter that ends in a separator leaves nothing to add.
  if (!current.empty()) parts.push_back(current);
  std::vector<std::pair<std::string, std::string>> out;
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty() && parts[i + 1].empty()) break;  // the double NUL at the end
    out.emplace_back(parts[i], parts[i + 1]);
  }
  return out;
}

namespace detail {

// ---------------------------------------------------------------------------
// DialogWindow
// ---------------------------------------------------------------------------

DialogWindow::DialogWindow(Machine& machine, HWND owner, std::string caption, std::string className)
    : machine_(machine), win_(machine.windows()), caption_(std::move(caption)), className_(std::move(className)) {
  // The owner passed in may be a control inside a window, so its root is kept: that is the window
  // to disable and to centre on. With no owner or a dead handle owner_ stays 0, and the window is
  // centred on the screen and disables nothing.
  if (owner && win_.IsWindow(owner)) owner_ = win_.GetAncestor(owner, GA_ROOT);
}

// Cleans up when RunModal did not reach its end, for instance because an exception left the modal
// loop. After a normal run ownerDisabled_ is false and hwnd_ is 0, so neither line acts a second
// time.
DialogWindow::~DialogWindow() {
  if (ownerDisabled_ && owner_ && win_.IsWindow(owner_)) win_.EnableWindow(owner_, true);
  if (hwnd_ && win_.IsWindow(hwnd_)) win_.DestroyWindow(hwnd_);
}

std::string DialogWindow::caption() const {
  // The stored caption serves before Open and after RunModal has destroyed the window.
  return hwnd_ && win_.IsWindow(hwnd_) ? win_.GetWindowText(hwnd_) : caption_;
}

void DialogWindow::Open(int clientWidth, int clientHeight) {
  const int dpiX = win_.LogPixelsX();
  const int dpiY = win_.LogPixelsY();
  // The frame is 3 pixels wide and the caption bar 22 high at 96 dpi, scaled to the screen's
  // resolution. At 120 dpi they become 4 (from 3.75) and 28 (from 27.5). The client size is taken
  // in pixels as given and is not scaled.
  const int border = static_cast<int>(std::lround(3 * dpiX / 96.0));
  const int captionBar = static_cast<int>(std::lround(22 * dpiY / 96.0));
  const int w = clientWidth + 2 * border;
  const int h = clientHeight + 2 * border + captionBar;
  RECT area{0, 0, win_.GetSystemMetrics(SM_CXSCREEN), win_.GetSystemMetrics(SM_CYSCREEN)};
  if (owner_) win_.GetWindowRect(owner_, area);
  // The difference goes negative when the dialog is wider than its owner, and it then overhangs on
  // both sides: an owner from 100 to 400 and a width of 366 give 100 - 33 = 67.
  const int left = area.left + (area.right - area.left - w) / 2;
  const int top = area.top + (area.bottom - area.top - h) / 2;
  WindowSpec spec;
  spec.className = className_;
  spec.text = caption_;
  spec.owner = owner_;
  spec.rect = {left, top, left + w, top + h};
  // These insets must add up to what w and h gained over the client size, or the children would no
  // longer fit the client area.
  spec.frame = {border, border + captionBar, border, border};
  // Hidden until RunModal, so that the children can be added first.
  spec.visible = false;
  spec.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  // The procedure holds this, so the object must stay at its address for as long as the window
  // exists. The destructor destroys a window that is still there.
  spec.proc = [this](HWND hw, std::uint32_t msg, WPARAM wp, LPARAM lp) { return Proc(hw, msg, wp, lp); };
  hwnd_ = win_.CreateWindowEx(spec);
  if (!hwnd_) RaiseFormError(kErrIllegalCall, "The window \"" + caption_ + "\" could not be created");
}

// The rectangle is given in client coordinates, while the specification takes screen coordinates,
// hence the shift by the client origin. Open must have run before, since both the origin and the
// parent come from hwnd_.
HWND DialogWindow::AddChild(const std::string& className, const std::string& text, int id, RECT rect) {
  POINT origin{0, 0};
  win_.ClientToScreen(hwnd_, origin);
  WindowSpec spec;
  spec.className = className;
  spec.text = text;
  spec.parent = hwnd_;
  spec.rect = {rect.left + origin.x, rect.top + origin.y, rect.right + origin.x, rect.bottom + origin.y};
  spec.dialogId = id;
  // Labels and the list classes used here get no tab stop; buttons, edit boxes and combo boxes do.
  spec.style = className == "Button" || className == "Edit" || className == "ComboBox" ? WS_TABSTOP : 0;
  spec.proc = [this](HWND hw, std::uint32_t msg, WPARAM wp, LPARAM lp) { return ChildProc(hw, msg, wp, lp); };
  return win_.CreateWindowEx(spec);
}

void DialogWindow::RunModal() {
  User* user = User::Of(machine_);
  // Checked before anything is shown or disabled, since a modal loop with nobody to answer would
  // wait without end. The exception carries the window's description, so the caller can see what
  // was asked.
  if (!user) {
    throw UnexpectedWindow("The window \"" + caption_ + "\" opened and no scripted user is attached to answer it:\n" +
                           DescribeWindow().Describe());
  }
  // An owner that is already disabled, say by another modal window, is left alone and not
  // remembered, so that this window does not enable it too early when it closes.
  if (owner_ && win_.IsWindowEnabled(owner_)) {
    win_.EnableWindow(owner_, false);
    ownerDisabled_ = true;
  }
  win_.ShowWindow(hwnd_, SW_SHOW);
  // The focus goes to the edit box, else the default button, else the first.
  HWND focus = 0;
  HWND firstButton = 0;
  // Returning false stops the enumeration, so the first edit box found takes the focus. Returning
  // true goes on past buttons, because an edit box may still follow.
  win_.EnumChildWindows(hwnd_, [&](HWND child) {
    const std::string cls = win_.GetClassName(child);
    if (cls == "Edit") {
      focus = child;
      return false;
    }
    if (cls == "Button" && !firstButton) firstButton = child;
    return true;
  });
  if (!focus) focus = defaultChild_ ? defaultChild_ : firstButton;
  if (focus) win_.SetFocus(focus);
  // Posted and not called directly, so that the user's first turn runs inside the modal loop
  // started on the next line.
  win_.PostMessage(hwnd_, WM_QY_USERTURN, 0, 0);
  win_.RunModal([this] { return Finished(); });
  // The owner is enabled before the dialog is destroyed. In the other order the system would find
  // the owner still disabled and could activate some other window.
  if (ownerDisabled_ && owner_ && win_.IsWindow(owner_)) win_.EnableWindow(owner_, true);
  ownerDisabled_ = false;
  if (hwnd_ && win_.IsWindow(hwnd_)) {
    const HWND gone = hwnd_;
    // Cleared before the destruction, so that messages arriving during it see no window, caption()
    // uses the stored text and the destructor does not destroy the window again.
    hwnd_ = 0;
    win_.DestroyWindow(gone);
  }
  if (owner_ && win_.IsWindow(owner_) && win_.IsWindowVisible(owner_)) win_.SetActiveWindow(owner_);
}

// Offers the window to the user once. A turn can still be in the queue when a click or key has
// already answered the window, hence the test of Finished().
void DialogWindow::UserTurn() {
  User* user = User::Of(machine_);
  if (!user || Finished()) return;
  // The callback keeps its own copy of the token and tests it before it touches any member through
  // this. Asking again goes through the message queue, so repeated turns do not nest on the stack.
  const auto token = Token();
  user->WindowOpened(*this, true, [this, token] {
    // The steps left the window open: the user is asked again.
    if (*token && !Finished() && hwnd_) win_.PostMessage(hwnd_, WM_QY_USERTURN, 0, 0);
  });
}

// Turns closing, Escape, Enter and button commands into OnCommand, so a derived class decides in
// one place whether the window may end.
LRESULT DialogWindow::Proc(HWND hwnd, std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_QY_USERTURN:
      UserTurn();
      return 0;
    case WM_COMMAND:
      // The control's id is in the low word; the high word carries the notification code and is
      // dropped.
      OnCommand(static_cast<int>(wParam & 0xFFFF));
      return 0;
    // Not passed on to DefWindowProc, whose standard handling of WM_CLOSE destroys the window. A
    // message box with only Yes and No can thus ignore the request and stay open.
    case WM_CLOSE:
      OnCommand(IDCANCEL);
      return 0;
    case WM_KEYDOWN:
      if (wParam == static_cast<WPARAM>(VK_ESCAPE)) OnCommand(IDCANCEL);
      if (wParam == static_cast<WPARAM>(VK_RETURN)) OnCommand(defaultChild_ ? win_.GetDlgCtrlID(defaultChild_) : IDOK);
      return 0;
    default:
      return win_.DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

// Children report straight to OnCommand with their own id and send no WM_COMMAND to the parent.
// Check boxes are of class "Button" too, so a click or Space on one arrives here in the same way.
LRESULT DialogWindow::ChildProc(HWND hwnd, std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
  const bool button = win_.GetClassName(hwnd) == "Button";
  switch (msg) {
    case WM_LBUTTONUP:
      // Acts when the mouse button is released, and a disabled button stays silent.
      if (button && win_.IsWindowEnabled(hwnd)) OnCommand(win_.GetDlgCtrlID(hwnd));
      return 0;
    case WM_KEYDOWN:
      if (wParam == static_cast<WPARAM>(VK_ESCAPE)) {
        OnCommand(IDCANCEL);
      } else if (wParam == static_cast<WPARAM>(VK_RETURN) || (button && wParam == static_cast<WPARAM>(VK_SPACE))) {
        // A focused button presses itself, even if another one is the default: Enter on Cancel
        // cancels. From any other child Enter goes to the default button, or counts as OK when
        // there is none.
        OnCommand(button ? win_.GetDlgCtrlID(hwnd) : (defaultChild_ ? win_.GetDlgCtrlID(defaultChild_) : IDOK));
      }
      return 0;
    case WM_CHAR:
      // Typed characters are appended at the end of the text; there is no caret. Codes below 32,
      // such as the one Enter produces, are not inserted, and anything outside ASCII becomes '?'.
      if (win_.GetClassName(hwnd) == "Edit" && wParam >= 32) {
        std::string text = win_.GetWindowText(hwnd);
        text += static_cast<char>(wParam < 0x80 ? wParam : '?');
        win_.SetWindowText(hwnd, text);
      }
      return 0;
    default:
      return win_.DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

// ---------------------------------------------------------------------------
// The message box
// ---------------------------------------------------------------------------

namespace {

// A message box whose whole state is answer_: 0 while it is open, else the id of one of its
// buttons. The buttons are derived anew from style_ wherever they are needed, so layout,
// description and answers agree.
class MessageBoxWindow : public DialogWindow {
public:
  MessageBoxWindow(Machine& machine, HWND owner, std::string text, std::string caption, std::uint32_t style)
      : DialogWindow(machine, owner, std::move(caption)), text_(std::move(text)), style_(style) {
    const Font font{"Segoe UI", 9};
    const int dpi = win_.LogPixelsY();
    const int margin = 12;
    // Any icon bit in the style reserves 32 pixels for the icon and 12 for the gap after it.
    const int icon = (style_ & 0xF0) ? 32 + 12 : 0;
    const auto buttons = MessageBoxButtons(style_);
    // Buttons are 75 wide with gaps of 7: two take 2 * 75 + 7 = 157.
    const int buttonsWidth = static_cast<int>(buttons.size()) * 75 + static_cast<int>(buttons.size() - 1) * 7;
    // Text wraps at five eighths of the screen width, 1200 pixels on a screen of 1920.
    const int maxText = win_.GetSystemMetrics(SM_CXSCREEN) * 5 / 8;
    const text::Extent e = text::MeasureWrapped(font, text_, maxText, dpi);
    // The wider of text and button row decides. With an icon, text 100 wide and two buttons it is
    // max(100 + 44 + 24, 157 + 24) = 181, and the row then starts at 181 - 12 - 157 = 12.
    const int width = std::max(e.width + icon + 2 * margin, buttonsWidth + 2 * margin);
    // A single line of text still leaves room for the full height of the icon.
    const int textHeight = std::max(e.height, icon ? 32 : 0);
    const int height = margin + textHeight + margin + 23 + margin;
    Open(width, height);
    AddChild("Static", text_, kStaticId, {margin + icon, margin, margin + icon + e.width, margin + e.height});
    int x = width - margin - buttonsWidth;
    const int y = height - margin - 23;
    const int defaultAnswer = MessageBoxDefaultAnswer(style_);
    for (const auto& [id, label] : buttons) {
      const HWND b = AddChild("Button", label, id, {x, y, x + 75, y + 23});
      if (id == defaultAnswer) SetDefaultChild(b);
      // The button's width of 75 and the gap of 7, as counted in buttonsWidth.
      x += 82;
    }
  }

  int answer() const { return answer_; }

  WindowInfo DescribeWindow() override {
    WindowInfo info;
    info.kind = WindowKind::MessageBox;
    info.hwnd = hwnd();
    info.caption = caption();
    info.className = "#32770";
    info.texts.push_back(text_);
    info.style = style_;
    const int def = MessageBoxDefaultAnswer(style_);
    const int close = MessageBoxCloseAnswer(style_);
    for (const auto& [id, label] : MessageBoxButtons(style_)) {
      ControlInfo c;
      c.type = "Button";
      // The id serves as the name, and Perform accepts it as a target beside the label.
      c.name = std::to_string(id);
      c.caption = label;
      c.isDefault = id == def;
      // A box with a lone OK shows that button as both default and cancel. With Yes and No no
      // button is marked as cancel.
      c.isCancel = id == close && close != 0;
      info.controls.push_back(std::move(c));
    }
    return info;
  }

  void Perform(const Step& step) override {
    // Steps common to all windows are tried first; the switch sees only those left over.
    if (PerformCommonStep(step)) return;
    switch (step.kind) {
      case Step::Kind::Press:
      case Step::Kind::Click: {
        // Labels are compared without access key or case, so "yes", "&Yes" and the id "6" all
        // press Yes.
        const std::string want = Fold(platform::StripAccessKey(step.target));
        for (const auto& [id, label] : MessageBoxButtons(style_)) {
          if (Fold(platform::StripAccessKey(label)) == want || step.target == std::to_string(id)) {
            answer_ = id;
            return;
          }
        }
        throw UserActionError("The message box \"" + caption() + "\" has no button \"" + step.target + "\"");
      }
      case Step::Kind::Answer:
        // Only an id among the box's own buttons is accepted: IDCANCEL is refused by a Yes / No
        // box.
        for (const auto& [id, label] : MessageBoxButtons(style_)) {
          if (id == step.number) {
            answer_ = id;
            return;
          }
        }
        throw UserActionError("The message box \"" + caption() + "\" has no button answering " +
                              std::to_string(step.number));
      case Step::Kind::Close:
      case Step::Kind::Cancel: {
        const int close = MessageBoxCloseAnswer(style_);
        // An explicit step to close a box that has no way out fails here, so the script learns of
        // it. The Escape key on the same box below is ignored and leaves it open.
        if (!close) throw UserActionError("The message box \"" + caption() + "\" cannot be closed or cancelled");
        answer_ = close;
        return;
      }
      case Step::Kind::Key:
        if (step.number == VK_RETURN || step.number == VK_SPACE) {
          answer_ = MessageBoxDefaultAnswer(style_);
        } else if (step.number == VK_ESCAPE) {
          if (MessageBoxCloseAnswer(style_)) answer_ = MessageBoxCloseAnswer(style_);
        }
        return;
      default:
        NotAStepFor(step, "the message box \"" + caption() + "\"");
    }
  }

  bool Finished() override { return answer_ != 0; }
  void PerformDefault() override { answer_ = MessageBoxDefaultAnswer(style_); }

protected:
  void OnCommand(int id) override {
    // IDCANCEL also comes from WM_CLOSE and Escape, so it is translated: a lone OK answers IDOK,
    // and a box that cannot be dismissed stays open.
    if (id == IDCANCEL) {
      if (MessageBoxCloseAnswer(style_)) answer_ = MessageBoxCloseAnswer(style_);
      return;
    }
    // An id that belongs to none of the buttons leaves the answer as it was.
    for (const auto& [button, label] : MessageBoxButtons(style_)) {
      if (button == id) answer_ = id;
    }
  }

private:
  std::string text_;
  std::uint32_t style_;
  int answer_ = 0;
};

}  // namespace

int ShowMessageBoxWindow(Machine& machine, User& user, HWND owner, const std::string& text, const std::string& caption,
                         std::uint32_t style) {
  (void)user;
  // The user is found again through the machine in RunModal. The answer is read from the object,
  // whose window is gone by then.
  MessageBoxWindow box(machine, owner, text, caption, style);
  box.RunModal();
  return box.answer();
}

// ---------------------------------------------------------------------------
// The file window
// ---------------------------------------------------------------------------

// A list window (choice or check list) as the user sees it before its list:
// caption, class and label.
WindowInfo DescribeListWindow(const DialogWindow& window, const std::string& label) {
  WindowInfo info;
  info.kind = WindowKind::Form;
  info.hwnd = window.hwnd();
  info.caption = window.caption();
  info.className = window.className();
  info.texts.push_back(label);
  return info;
}

// The positions assume a client width of 360, which both list windows open with: Cancel ends at
// 348 and leaves a margin of 12.
void AddOkCancel(DialogWindow& window, int top) {
  window.SetDefaultChild(window.AddChild("Button", "OK", IDOK, {192, top, 267, top + 23}));
  window.AddChild("Button", "Cancel", IDCANCEL, {273, top, 348, top + 23});
}

void DescribeAcceptCancel(WindowInfo& info, const char* accept) {
  for (const char* b : {accept, "Cancel"}) {
    ControlInfo c;
    c.type = "Button";
    c.name = b;
    c.caption = b;
    // Compares pointers, not text: b is a copy of accept in the first round and points to the
    // literal in the second.
    c.isDefault = b == accept;
    c.isCancel = !c.isDefault;
    info.controls.push_back(c);
  }
}

bool DialogWindow::PerformAcceptCancelStep(const Step& step) {
  switch (step.kind) {
    case Step::Kind::Press:
    case Step::Kind::Click:
    case Step::Kind::Answer:
      // AcceptCancelAnswer throws for an unknown button, so OnCommand sees only IDOK or IDCANCEL
      // here.
      OnCommand(AcceptCancelAnswer(step, "OK", "window \"" + caption_ + "\""));
      return true;
    case Step::Kind::Cancel:
    case Step::Kind::Close:
      OnCommand(IDCANCEL);
      return true;
    case Step::Kind::Key:
      if (step.number == VK_RETURN) OnCommand(IDOK);
      if (step.number == VK_ESCAPE) OnCommand(IDCANCEL);
      // Other keys count as handled and change nothing.
      return true;
    default:
      return false;
  }
}

// An Answer step is judged by its number, a press or click by its target. The accept button
// answers to its own label only: with "&Save", "save" gives IDOK but "OK" fails.
int AcceptCancelAnswer(const Step& step, const char* accept, const std::string& window) {
  if (step.kind == Step::Kind::Answer) {
    if (step.number == IDOK || step.number == IDCANCEL) return static_cast<int>(step.number);
    throw UserActionError("The " + window + " answers only OK or Cancel");
  }
  const std::string t = Fold(platform::StripAccessKey(step.target));
  // "1" and "2" are IDOK and IDCANCEL written as text, so a button can also be named by its id.
  if (t == Fold(platform::StripAccessKey(accept)) || t == "1") return IDOK;
  if (t == "cancel" || t == "2") return IDCANCEL;
  throw UserActionError("The " + window + " has no button \"" + step.target + "\"");
}

namespace {

// A file window for opening or saving. It keeps a reference to the caller's OpenFileName, which
// must outlive it, and writes to it only when a name has passed every test in Accept.
class FileWindow : public DialogWindow {
public:
  FileWindow(Machine& machine, OpenFileName& ofn, bool save)
      : DialogWindow(machine, ofn.hwndOwner, ofn.Title.empty() ? (save ? "Save As" : "Open") : ofn.Title),
        ofn_(ofn),
        save_(save),
        filters_(ParseFilter(ofn.Filter)) {
    // The filter index counts from 1 and is forced into range: with three filters 0 becomes 1 and
    // 9 becomes 3. Without filters it is 1, so each use as a subscript has to test for an empty
    // list first.
    filterIndex_ = std::clamp(ofn.FilterIndex, 1, std::max<int>(1, static_cast<int>(filters_.size())));
    name_ = ofn.FileName;
    Open(560, 120);
    AddChild("Static", "File &name:", kStaticId, {12, 12, 100, 32});
    nameBox_ = AddChild("Edit", name_, kFileNameId, {110, 12, 548, 35});
    AddChild("Static", "Files of &type:", kStaticId, {12, 45, 100, 65});
    AddChild("ComboBox", filters_.empty() ? std::string() : filters_[filterIndex_ - 1].first, kFilterId,
             {110, 45, 548, 68});
    SetDefaultChild(AddChild("Button", save_ ? "&Save" : "&Open", IDOK, {392, 85, 467, 108}));
    AddChild("Button", "Cancel", IDCANCEL, {473, 85, 548, 108});
  }

  bool Chosen() const { return done_ && chosen_; }

  WindowInfo DescribeWindow() override {
    WindowInfo info;
    info.kind = WindowKind::File;
    info.saveFile = save_;
    info.hwnd = hwnd();
    info.caption = caption();
    info.className = "#32770";
    info.filter = ofn_.Filter;
    info.initialDir = ofn_.InitialDir;
    // Read from the edit box, so the user also sees characters that were typed into it.
    info.fileName = CurrentName();
    ControlInfo name;
    name.type = "Edit";
    name.name = "FileName";
    name.caption = CurrentName();
    info.controls.push_back(name);
    ControlInfo types;
    types.type = "ComboBox";
    types.name = "FileType";
    for (const auto& f : filters_) types.items.push_back(f.first);
    // The description counts file types from 0, as the Pick step does, while filterIndex_ counts
    // from 1.
    types.value = filterIndex_ - 1;
    if (!filters_.empty()) types.caption = filters_[filterIndex_ - 1].first;
    info.controls.push_back(types);
    DescribeAcceptCancel(info, save_ ? "&Save" : "&Open");
    return info;
  }

  void Perform(const Step& step) override {
    if (PerformCommonStep(step)) return;
    switch (step.kind) {
      case Step::Kind::File:
        // Names the file and accepts in one step. If Accept refuses, the window stays open with
        // the new name in its box and the user is asked again.
        SetName(step.text);
        Accept();
        return;
      case Step::Kind::Type: {
        const std::string t = Fold(platform::StripAccessKey(step.target));
        // The box can be named by its described name, by its label with or without the colon, or
        // by its control id.
        if (t != "filename" && t != "file name:" && t != "file name" && t != std::to_string(kFileNameId)) {
          throw UserActionError("The file window \"" + caption() + "\" has no box \"" + step.target + "\"");
        }
        SetName(step.text);
        return;
      }
      case Step::Kind::Choose:
      case Step::Kind::Pick: {
        int index = -1;
        if (step.kind == Step::Kind::Pick) {
          // Pick gives a position from 0; Choose looks for the label exactly as written, case
          // included. An unknown label leaves -1, which the range test below rejects.
          index = static_cast<int>(step.number);
        } else {
          for (std::size_t i = 0; i < filters_.size(); ++i) {
            if (filters_[i].first == step.text) index = static_cast<int>(i);
          }
        }
        if (index < 0 || index >= static_cast<int>(filters_.size())) {
          throw UserActionError("The file window \"" + caption() + "\" has no file type \"" + step.text + "\"");
        }
        filterIndex_ = index + 1;
        return;
      }
      case Step::Kind::Press:
      case Step::Kind::Click:
      case Step::Kind::Answer:
        OnCommand(AcceptCancelAnswer(step, save_ ? "&Save" : "&Open", "file window \"" + caption() + "\""));
        return;
      case Step::Kind::Cancel:
      case Step::Kind::Close:
        CancelWindow();
        return;
      case Step::Kind::Key:
        if (step.number == VK_RETURN) Accept();
        if (step.number == VK_ESCAPE) CancelWindow();
        return;
      default:
        NotAStepFor(step, "the file window \"" + caption() + "\"");
    }
  }

  bool Finished() override { return done_; }
  // With no instruction the window is cancelled, so no file is chosen by accident.
  void PerformDefault() override { CancelWindow(); }

protected:
  void OnCommand(int id) override {
    if (id == IDOK) Accept();
    if (id == IDCANCEL) CancelWindow();
  }

private:
  // The edit box is the authority while it exists, because typed characters change its text but
  // not name_.
  std::string CurrentName() const {
    if (nameBox_ && win_.IsWindow(nameBox_)) return const_cast<Windows&>(win_).GetWindowText(nameBox_);
    return name_;
  }
  void SetName(const std::string& name) {
    name_ = name;
    if (nameBox_ && win_.IsWindow(nameBox_)) win_.SetWindowText(nameBox_, name);
  }
  void CancelWindow() {
    done_ = true;
    chosen_ = false;
  }
  // Completes the typed name, tests it against the flags and only then ends the window. Each early
  // return leaves done_ false, so the window stays open for another try.
  void Accept() {
    const std::string typed = CurrentName();
    if (typed.empty()) return;  // Open with no name does nothing
    std::filesystem::path path = std::filesystem::path(typed);
    // With InitialDir "C:\data" and DefExt "txt", "report" becomes "C:\data\report.txt". A name
    // that already has an extension keeps it, and an absolute path ignores the initial folder.
    if (path.is_relative() && !ofn_.InitialDir.empty()) path = std::filesystem::path(ofn_.InitialDir) / path;
    if (!path.has_extension() && !ofn_.DefExt.empty()) path += "." + ofn_.DefExt;
    // With an error code the file tests do not throw for a missing drive or a denied folder; such
    // a path simply counts as not there.
    std::error_code ec;
    const bool exists = std::filesystem::is_regular_file(path, ec);
    const std::filesystem::path folder = path.parent_path();
    // A bare file name without an initial folder has no parent path and refers to the current
    // directory, which is taken to exist.
    const bool folderExists = folder.empty() || std::filesystem::is_directory(folder, ec);
    Ui& ui = machine_.ui();
    // The folder is tested before the file, so a wrong folder is reported as such and not as a
    // missing file. The message box is owned by this window and runs its own modal loop inside
    // this call.
    if ((ofn_.Flags & OFN_PATHMUSTEXIST) && !folderExists) {
      ui.MessageBox(hwnd(), path.string() + "\r\nPath does not exist.\r\nCheck the path and try again.", caption(),
                    MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    if (!save_ && (ofn_.Flags & OFN_FILEMUSTEXIST) && !exists) {
      ui.MessageBox(hwnd(), path.string() + "\r\nFile not found.\r\nCheck the file name and try again.", caption(),
                    MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    if (save_ && (ofn_.Flags & OFN_OVERWRITEPROMPT) && exists) {
      const int answer = ui.MessageBox(hwnd(), path.string() + " already exists.\r\nDo you want to replace it?",
                                       caption(), MB_YESNO | MB_ICONEXCLAMATION);
      // Anything but Yes keeps the file window open, so the user can pick another name.
      if (answer != IDYES) return;
    }
    // Written only here, so a cancelled window leaves the caller's structure as it was. The path
    // stored is the completed one, not the text typed.
    ofn_.FileName = path.string();
    ofn_.FileTitle = path.filename().string();
    ofn_.FilterIndex = filterIndex_;
    chosen_ = true;
    done_ = true;
  }

  OpenFileName& ofn_;
  bool save_;
  std::vector<std::pair<std::string, std::string>> filters_;
  int filterIndex_ = 1;
  std::string name_;
  HWND nameBox_ = 0;
  bool done_ = false;
  bool chosen_ = false;
};

bool RunFileWindow(Machine& machine, OpenFileName& ofn, bool save) {
  FileWindow window(machine, ofn, save);
  window.RunModal();
  return window.Chosen();
}

// ---------------------------------------------------------------------------
// The choice window
// ---------------------------------------------------------------------------

class ChoiceWindow : public DialogWindow {
public:
  // A starting selection outside the list becomes -1, meaning none. The list box is a plain child
  // window whose text is the selected item.
  ChoiceWindow(Machine& machine, HWND owner, const std::string& caption, std::string label, std::string listName,
               const std::vector<std::string>& items, int selected)
      : DialogWindow(machine, owner, caption),
        label_(std::move(label)),
        listName_(std::move(listName)),
        items_(items),
        selected_(selected >= 0 && selected < static_cast<int>(items.size()) ? selected : -1) {
    Open(360, 300);
    AddChild("Static", label_, kStaticId, {12, 12, 348, 30});
    list_ = AddChild("ListBox", selected_ >= 0 ? items_[static_cast<std::size_t>(selected_)] : std::string(),
                     kChoiceListId, {12, 34, 348, 256});
    AddOkCancel(*this, 265);
  }

  // Empty when the window was cancelled. Otherwise the index is valid, because Accept refuses to
  // finish without a selection.
  std::optional<int> Chosen() const {
    if (!accepted_) return std::nullopt;
    return selected_;
  }

  WindowInfo DescribeWindow() override {
    WindowInfo info = DescribeListWindow(*this, label_);
    ControlInfo list;
    list.type = "ListBox";
    list.name = listName_;
    list.items = items_;
    list.value = selected_;
    if (selected_ >= 0) list.caption = items_[static_cast<std::size_t>(selected_)];
    info.controls.push_back(list);
    DescribeAcceptCancel(info, "OK");
    return info;
  }

  void Perform(const Step& step) override {
    if (PerformCommonStep(step)) return;
    switch (step.kind) {
      case Step::Kind::File:
        // IndexOf throws for an unknown item before the selection changes, so a wrong name leaves
        // the window as it was.
        Select(IndexOf(step.text));
        Accept();
        return;
      case Step::Kind::Choose:
      case Step::Kind::Pick: {
        if (Fold(step.target) != Fold(listName_)) {
          throw UserActionError("The window \"" + caption() + "\" has no list \"" + step.target + "\"");
        }
        const int index = step.kind == Step::Kind::Pick ? static_cast<int>(step.number) : IndexOf(step.text);
        // Guards Pick, whose number comes straight from the step; IndexOf has already thrown for a
        // text it does not find.
        if (index < 0 || index >= static_cast<int>(items_.size())) {
          throw UserActionError("The list \"" + listName_ + "\" has no item " + std::to_string(index));
        }
        Select(index);
        return;
      }
      default:
        if (!PerformAcceptCancelStep(step)) NotAStepFor(step, "the window \"" + caption() + "\"");
    }
  }

  bool Finished() override { return done_; }
  // Ends without setting accepted_, so the default counts as a cancel even when an item is
  // selected.
  void PerformDefault() override { done_ = true; }

protected:
  void OnCommand(int id) override {
    if (id == IDOK) Accept();
    if (id == IDCANCEL) done_ = true;
  }

private:
  static constexpr int kChoiceListId = 1000;

  // The item by its text: exactly, else without regard to ASCII case.
  int IndexOf(const std::string& text) const {
    // The exact pass comes first so that items differing only in case stay distinct: in {"ok",
    // "OK"} the text "OK" finds the second.
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (items_[i] == text) return static_cast<int>(i);
    }
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (Fold(items_[i]) == Fold(text)) return static_cast<int>(i);
    }
    throw UserActionError("The window \"" + caption() + "\" lists no \"" + text + "\"");
  }
  // The index must be in range; the callers check it before they get here.
  void Select(int index) {
    selected_ = index;
    if (list_ && win_.IsWindow(list_)) win_.SetWindowText(list_, items_[static_cast<std::size_t>(index)]);
  }
  void Accept() {
    if (selected_ < 0) return;  // OK without a selection does nothing
    accepted_ = true;
    done_ = true;
  }

  std::string label_;
  std::string listName_;
  std::vector<std::string> items_;
  int selected_ = -1;
  HWND list_ = 0;
  bool accepted_ = false;
  bool done_ = false;
};

// ---------------------------------------------------------------------------
// The check-list window
// ---------------------------------------------------------------------------

class CheckListWindow : public DialogWindow {
public:
  CheckListWindow(Machine& machine, HWND owner, const std::string& caption, std::string label,
                  const std::vector<std::string>& items, std::vector<bool> ticked, int listId)
      : DialogWindow(machine, owner, caption), label_(std::move(label)), items_(items), ticked_(std::move(ticked)) {
    // Brings the ticks to one per item: missing ones start unticked and surplus ones are cut off.
    // The later subscripts rely on this.
    ticked_.resize(items_.size(), false);
    const int rows = static_cast<int>(items_.size());
    // Each row takes 20 pixels, and an empty list still gets one. Three items give 34 + 60 = 94, a
    // client height of 134 and buttons at 102.
    const int listBottom = 34 + 20 * std::max(rows, 1);
    Open(360, listBottom + 40);
    AddChild("Static", label_, kStaticId, {12, 12, 348, 30});
    // The list window is created only for a caller that names an id for it. The boxes are children
    // of the dialog itself, not of this list.
    if (listId != 0) AddChild("SysListView32", "", listId, {12, 34, 348, listBottom});
    for (int i = 0; i < rows; ++i) {
      // The id encodes the row, so OnCommand can recover the index: the third box has 1002. Boxes
      // are 18 high, which leaves 2 pixels between rows.
      AddChild("Button", items_[static_cast<std::size_t>(i)], kFirstBoxId + i, {12, 34 + 20 * i, 348, 52 + 20 * i});
    }
    AddOkCancel(*this, listBottom + 8);
  }

  std::optional<std::vector<bool>> Ticked() const {
    if (!accepted_) return std::nullopt;
    return ticked_;
  }

  WindowInfo DescribeWindow() override {
    WindowInfo info = DescribeListWindow(*this, label_);
    for (std::size_t i = 0; i < items_.size(); ++i) {
      ControlInfo box;
      box.type = "CheckBox";
      box.name = items_[i];
      box.caption = items_[i];
      box.value = ticked_[i] ? 1 : 0;
      info.controls.push_back(box);
    }
    DescribeAcceptCancel(info, "OK");
    return info;
  }

  void Perform(const Step& step) override {
    if (PerformCommonStep(step)) return;
    switch (step.kind) {
      case Step::Kind::Tick:
        Set(IndexOf(step.target), true);
        return;
      case Step::Kind::Untick:
        Set(IndexOf(step.target), false);
        return;
      case Step::Kind::Check:
        Set(IndexOf(step.target), step.number != 0);
        return;
      case Step::Kind::Press:
      case Step::Kind::Click:
        // Items are looked up before the buttons, so an item called "Cancel" is toggled by a press
        // and does not close the window.
        if (const int index = Find(step.target); index >= 0) {
          OnCommand(kFirstBoxId + index);
          return;
        }
        // A press or click is either carried out here or throws for an unknown button, so the
        // result needs no test.
        PerformAcceptCancelStep(step);
        return;
      default:
        if (!PerformAcceptCancelStep(step)) NotAStepFor(step, "the window \"" + caption() + "\"");
    }
  }

  bool Finished() override { return done_; }
  // Accepts the ticks as they stand, unlike the choice window, whose default is to cancel.
  void PerformDefault() override { OnCommand(IDOK); }

protected:
  void OnCommand(int id) override {
    if (id == IDOK) {
      accepted_ = true;
      done_ = true;
    } else if (id == IDCANCEL) {
      done_ = true;
    } else if (id >= kFirstBoxId && id < kFirstBoxId + static_cast<int>(items_.size())) {
      Set(id - kFirstBoxId, !ticked_[static_cast<std::size_t>(id - kFirstBoxId)]);
    }
  }

private:
  static constexpr int kFirstBoxId = 1000;

  // The item by its text: exactly, else without regard to ASCII case; -1
  // when there is none.
  int Find(const std::string& text) const {
    // A target may carry an access key that the item lacks, so the exact pass tries the text both
    // as given and stripped.
    const std::string plain = platform::StripAccessKey(text);
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (items_[i] == text || items_[i] == plain) return static_cast<int>(i);
    }
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (Fold(items_[i]) == Fold(text)) return static_cast<int>(i);
    }
    return -1;
  }
  int IndexOf(const std::string& text) const {
    const int index = Find(text);
    if (index < 0) throw UserActionError("The window \"" + caption() + "\" lists no \"" + text + "\"");
    return index;
  }
  // Needs a valid index: IndexOf throws when there is none, and OnCommand tests the range first.
  void Set(int index, bool ticked) { ticked_[static_cast<std::size_t>(index)] = ticked; }

  std::string label_;
  std::vector<std::string> items_;
  std::vector<bool> ticked_;
  bool accepted_ = false;
  bool done_ = false;
};

}  // namespace
}  // namespace detail

// Answers the position of the chosen item, counted from 0, or nothing when the window was
// cancelled.
std::optional<int> ChooseFromList(Machine& machine, HWND owner, const std::string& caption, const std::string& label,
                                  const std::string& listName, const std::vector<std::string>& items, int selected) {
  detail::ChoiceWindow window(machine, owner, caption, label, listName, items, selected);
  window.RunModal();
  return window.Chosen();
}

// Answers one flag per item in the order of items, whatever the length of ticked, or nothing when
// cancelled.
std::optional<std::vector<bool>> ChooseChecked(Machine& machine, HWND owner, const std::string& caption,
                                               const std::string& label, const std::vector<std::string>& items,
                                               const std::vector<bool>& ticked, int listId) {
  detail::CheckListWindow window(machine, owner, caption, label, items, ticked, listId);
  window.RunModal();
  return window.Ticked();
}

// False means cancelled, and ofn is then unchanged. On true it holds the full path, the bare file
// name and the file type chosen.
bool GetOpenFileName(Machine& machine, OpenFileName& ofn) {
  return detail::RunFileWindow(machine, ofn, false);
}
bool GetSaveFileName(Machine& machine, OpenFileName& ofn) {
  return detail::RunFileWindow(machine, ofn, true);
}

}  // namespace qy::forms
