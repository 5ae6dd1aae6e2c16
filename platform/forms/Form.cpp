#include "platform/forms/Form.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/Captions.h"
#include "platform/Machine.h"
#include "platform/forms/TextMetrics.h"
#include "platform/win/Windows.h"

namespace qy::forms {
using namespace qy::platform;

namespace {

// Posted to a form's window when it has been shown: the scripted user's turn
// (wParam 1: shown modally).
constexpr std::uint32_t WM_QY_USERTURN = WM_APP + 0x3A1;
constexpr std::uintptr_t kTimerBase = 0x5100;

}  // namespace

// The loaded forms of one machine (its Forms collection), kept with the
// machine. When the machine goes, forms still loaded are cut off from it.
struct MachineForms {
  std::vector<Form*> loaded;  // in load order
  ~MachineForms() {
    const std::vector<Form*> left = loaded;
    loaded.clear();
    for (Form* f : left) f->Orphan();
  }
};

namespace {

MachineForms& FormsOf(Machine& machine) {
  std::shared_ptr<void>& slot = machine.ui().Slot("qy.forms.loaded");
  if (!slot) slot = std::make_shared<MachineForms>();
  return *static_cast<MachineForms*>(slot.get());
}

int Px(double twips, double tpp) {
  return static_cast<int>(std::lround(twips / tpp));
}

int Scaled(int pixels, int dpi) {
  return static_cast<int>(std::lround(pixels * dpi / 96.0));
}

std::string CaptionOf(Control& c) {
  if (auto* b = dynamic_cast<CommandButton*>(&c)) return b->Caption();
  if (auto* k = dynamic_cast<CheckBox*>(&c)) return k->Caption();
  if (auto* o = dynamic_cast<OptionButton*>(&c)) return o->Caption();
  if (auto* l = dynamic_cast<Label*>(&c)) return l->Caption();
  if (auto* i = dynamic_cast<IconLabel*>(&c)) return i->Caption();
  if (auto* f = dynamic_cast<Frame*>(&c)) return f->Caption();
  return {};
}

}  // namespace

// ---------------------------------------------------------------------------
// Life
// ---------------------------------------------------------------------------

Form::Form(Machine& machine, std::string name) : machine_(&machine), name_(std::move(name)) {}

Form::~Form() {
  terminated_ = true;
  if (orphaned_) return;
  if (hwnd_) {
    destroying_ = true;
    if (windows().IsWindow(hwnd_)) windows().DestroyWindow(hwnd_);
    hwnd_ = 0;
  }
  RemoveFromLoaded();
}

void Form::RemoveFromLoaded() {
  if (!registered_) return;
  registered_ = false;
  auto& list = FormsOf(*machine_).loaded;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Form::Orphan() {
  orphaned_ = true;
  registered_ = false;
  terminated_ = true;  // no events any more
  hwnd_ = 0;
  for (Control* c : controls_) c->hwnd_ = 0;
  loaded_ = false;
  p_.visible = false;
  std::shared_ptr<Form> self = std::move(self_);
  self_.reset();
}

Windows& Form::windows() const {
  return machine_->windows();
}

void Form::Register(Control* control) {
  control->dialogId_ = nextId_++;
  control->order_ = static_cast<int>(controls_.size());
  controls_.push_back(control);
}

void Form::Unregister(Control* control) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
}

void Form::EnsureInitialized() {
  if (initialized_) return;
  initialized_ = true;
  Form_Initialize();
}

void Form::RaiseTerminate() {
  if (terminated_ || orphaned_) return;
  terminated_ = true;
  try {
    Form_Terminate();
  } catch (...) {
    // The instance is going: nobody is left to hear of a failure here.
  }
}

void Form::Touch() const {
  if (loaded_ || loading_ || unloading_ || destroying_ || terminated_ || orphaned_) return;
  const_cast<Form*>(this)->Load();
}

void Form::Load() {
  if (loaded_ || loading_ || terminated_) return;
  if (orphaned_) RaiseFormError(kErrIllegalCall, "The machine of the form is gone", name_);
  EnsureInitialized();
  loaded_ = true;
  loading_ = true;
  shownSinceLoad_ = false;
  try {
    p_ = Props{};
    for (Control* c : controls_) c->Reset();
    Design();
    // Controls whose font the design did not set take the form's, as the
    // designer gives each new control the form's font.
    for (Control* c : controls_) {
      if (!c->base_.fontSet) {
        c->base_.font = p_.font;
        c->OnFontChanged();
      }
    }
    frame_ = FramePixels();
    WindowSpec spec;
    spec.className = "ThunderFormDC";
    spec.text = p_.caption;
    spec.rect = OuterPixels();
    spec.frame = frame_;
    spec.visible = false;
    spec.enabled = p_.enabled;
    std::uint32_t style = p_.borderStyle == vbBSNone ? WS_POPUP : WS_OVERLAPPED;
    if (HasCaptionBar()) style |= WS_CAPTION;
    if (p_.controlBox && p_.borderStyle != vbBSNone) style |= WS_SYSMENU;
    if (p_.borderStyle == vbSizable || p_.borderStyle == vbSizableToolWindow) style |= WS_THICKFRAME;
    spec.style = style;
    std::uint32_t ex = 0;
    if (p_.borderStyle == vbFixedToolWindow || p_.borderStyle == vbSizableToolWindow) ex |= WS_EX_TOOLWINDOW;
    if (p_.showInTaskbar) ex |= WS_EX_APPWINDOW;
    spec.exStyle = ex;
    spec.proc = [this](HWND h, std::uint32_t msg, WPARAM wp, LPARAM lp) { return Proc(h, msg, wp, lp); };
    hwnd_ = windows().CreateWindowEx(spec);
    if (!hwnd_) RaiseFormError(kErrIllegalCall, "The form's window could not be created", name_);
    lastPixels_ = spec.rect;
    // Containers first: a control's window goes inside its container's.
    std::vector<Control*> pending = controls_;
    while (!pending.empty()) {
      const std::size_t before = pending.size();
      for (auto it = pending.begin(); it != pending.end();) {
        Control* c = *it;
        if (!c->container_ || c->container_->hwnd_ || c->container_->ClassName().empty()) {
          c->CreateWindowNow();
          it = pending.erase(it);
        } else {
          ++it;
        }
      }
      if (pending.size() == before) {  // a container of another form: inside the form
        for (Control* c : pending) c->container_ = nullptr;
      }
    }
    Place(0);
    auto& list = FormsOf(*machine_).loaded;
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    registered_ = true;
    if (auto self = weak_from_this().lock()) self_ = std::move(self);
    movedSinceLoad_ = false;
  } catch (...) {
    loading_ = false;
    loaded_ = false;
    DestroyWindows();
    throw;
  }
  loading_ = false;
  Form_Load();
}

void Form::Show(int modal, Form& owner) {
  Show(modal, owner.hWnd());
}

void Form::Show(int modal, HWND owner) {
  if (modal != vbModeless && modal != vbModal)
    RaiseFormError(kErrIllegalCall, "Invalid procedure call or argument", name_);
  const bool wasVisible = loaded_ && p_.visible;
  if (modal == vbModal && wasVisible) {
    RaiseFormError(kErrAlreadyShown, "Form already displayed; can't show modally", name_);
  }
  if (modal == vbModeless && !wasVisible && ModalShowing()) {
    RaiseFormError(kErrModelessWhileModal, "Can't show non-modal form when modal form is displayed", name_);
  }
  const HWND previousActive = windows().GetActiveWindow();
  Load();
  if (!loaded_ || !hwnd_) return;  // unloaded by its own Form_Load
  if (modal == vbModal && !User::Of(*machine_)) {
    throw UnexpectedWindow("The window \"" + p_.caption + "\" (" + name_ +
                           ") was shown modally, and no scripted user is attached to answer it.");
  }
  if (owner && owner != hwnd_) {
    windows().SetWindowLong(hwnd_, GWL_HWNDPARENT, static_cast<std::int32_t>(owner));
    if (!shownSinceLoad_ && p_.startUpPosition == vbStartUpOwner && !movedSinceLoad_) Place(owner);
  }
  const bool first = !shownSinceLoad_;
  shownSinceLoad_ = true;
  p_.visible = true;
  const int command = p_.windowState == vbMinimized   ? SW_SHOWMINIMIZED
                      : p_.windowState == vbMaximized ? SW_SHOWMAXIMIZED
                                                      : SW_SHOW;
  const auto keep = weak_from_this().lock();
  if (first) {
    Form_Resize();
    if (!loaded_ || !hwnd_) return;
  }
  windows().ShowWindow(hwnd_, command);
  if (!loaded_ || !hwnd_) return;
  if (!ActiveControl()) FocusFirst();
  if (modal == vbModal) {
    RunModalLoop(previousActive);
  } else {
    windows().PostMessage(hwnd_, WM_QY_USERTURN, 0, 0);
  }
}

bool Form::ModalShowing() const {
  for (Form* f : FormsOf(*machine_).loaded) {
    if (f->modalDepth_ > 0) return true;
  }
  return false;
}

void Form::RunModalLoop(HWND previousActive) {
  const auto keep = weak_from_this().lock();
  Windows& win = windows();
  const std::uint32_t pid = win.GetCurrentProcessId();
  std::vector<HWND> disabled;
  win.EnumWindows([&](HWND h) {
    if (h != hwnd_ && win.GetWindowThreadProcessId(h, nullptr) == pid && win.IsWindowVisible(h) &&
        win.IsWindowEnabled(h) && win.GetWindow(h, GW_OWNER) != hwnd_) {
      disabled.push_back(h);
    }
    return true;
  });
  for (HWND h : disabled) win.EnableWindow(h, false);
  ++modalDepth_;
  const HWND self = hwnd_;
  auto restore = [&] {
    --modalDepth_;
    for (HWND h : disabled) {
      if (win.IsWindow(h)) win.EnableWindow(h, true);
    }
    if (previousActive && previousActive != self && win.IsWindow(previousActive) &&
        win.IsWindowVisible(previousActive) && win.IsWindowEnabled(previousActive) &&
        !(loaded_ && p_.visible && hwnd_ == self)) {
      win.SetActiveWindow(previousActive);
    }
  };
  try {
    win.PostMessage(hwnd_, WM_QY_USERTURN, 1, 0);
    win.RunModal([this, self] { return !loaded_ || !p_.visible || hwnd_ != self || terminated_; });
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

void Form::Hide() {
  Touch();
  p_.visible = false;
  if (hwnd_) windows().ShowWindow(hwnd_, SW_HIDE);
}

bool Form::Unload() {
  return UnloadBy(vbFormCode);
}

bool Form::CloseBy(int unloadMode) {
  return UnloadBy(unloadMode);
}

bool Form::UnloadBy(int mode) {
  if (!loaded_) return true;
  if (loading_) RaiseFormError(kErrUnloadHere, "Unable to unload within this context", name_);
  if (unloading_) return false;
  const auto keep = weak_from_this().lock();
  struct Guard {
    bool& flag;
    explicit Guard(bool& f) : flag(f) { flag = true; }
    ~Guard() { flag = false; }
  } guard(unloading_);

  int cancel = 0;
  Form_QueryUnload(cancel, mode);
  if (cancel || !loaded_) return !loaded_;
  // The forms this one owns go first.
  std::vector<Form*> owned;
  for (Form* f : FormsOf(*machine_).loaded) {
    if (f != this && f->loaded_ && f->hwnd_ && hwnd_ && windows().GetWindow(f->hwnd_, GW_OWNER) == hwnd_) {
      owned.push_back(f);
    }
  }
  for (Form* f : owned) {
    const auto hold = f->weak_from_this().lock();
    if (f->loaded_ && !f->UnloadBy(vbFormOwner)) return false;
  }
  cancel = 0;
  Form_Unload(cancel);
  if (cancel || !loaded_) return !loaded_;
  Finish();
  return true;
}

// The windows go; the instance and its members stay.
void Form::Finish() {
  DestroyWindows();
  loaded_ = false;
  p_.visible = false;
  shownSinceLoad_ = false;
  lastFocus_ = nullptr;
  RemoveFromLoaded();
  std::shared_ptr<Form> self = std::move(self_);
  self_.reset();
  // `self` goes at the end of the caller's statement chain: the callers hold
  // their own reference while they still use the form.
}

void Form::DestroyWindows() {
  destroying_ = true;
  for (Control* c : controls_) c->DestroyWindowNow();
  if (hwnd_ && windows().IsWindow(hwnd_)) windows().DestroyWindow(hwnd_);
  hwnd_ = 0;
  for (Control* c : controls_) c->hwnd_ = 0;
  destroying_ = false;
}

// ---------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------

bool Form::HasCaptionBar() const {
  if (p_.borderStyle == vbBSNone) return false;
  return !(p_.caption.empty() && !p_.controlBox && !p_.minButton && !p_.maxButton);
}

RECT Form::FramePixels() const {
  if (hwnd_) return frame_;
  const int dpiX = windows().LogPixelsX();
  const int dpiY = windows().LogPixelsY();
  int border = 0;
  switch (p_.borderStyle) {
    case vbBSNone:
      border = 0;
      break;
    case vbSizable:
    case vbSizableToolWindow:
      border = 8;
      break;
    default:
      border = 3;
      break;
  }
  const bool tool = p_.borderStyle == vbFixedToolWindow || p_.borderStyle == vbSizableToolWindow;
  const int caption = HasCaptionBar() ? (tool ? 18 : 22) : 0;
  RECT f;
  f.left = Scaled(border, dpiX);
  f.right = Scaled(border, dpiX);
  f.top = Scaled(border, dpiY) + Scaled(caption, dpiY);
  f.bottom = Scaled(border, dpiY);
  return f;
}

double Form::TwipsPerPixelX() const {
  return windows().TwipsPerPixelX();
}
double Form::TwipsPerPixelY() const {
  return windows().TwipsPerPixelY();
}

RECT Form::OuterPixels() const {
  const double tx = TwipsPerPixelX();
  const double ty = TwipsPerPixelY();
  const int l = Px(p_.left, tx);
  const int t = Px(p_.top, ty);
  return {l, t, l + Px(p_.width, tx), t + Px(p_.height, ty)};
}

void Form::ApplyRect() {
  if (!hwnd_) return;
  const RECT r = OuterPixels();
  lastPixels_ = r;
  if (windows().IsIconic(hwnd_) || windows().IsZoomed(hwnd_)) return;
  RECT now;
  windows().GetWindowRect(hwnd_, now);
  if (now == r) return;
  applying_ = true;
  try {
    windows().SetWindowPos(hwnd_, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  } catch (...) {
    applying_ = false;
    throw;
  }
  applying_ = false;
}

void Form::SyncFromWindow() const {
  if (!hwnd_ || applying_ || !windows().IsWindow(hwnd_)) return;
  if (windows().IsIconic(hwnd_)) return;
  RECT r;
  if (!windows().GetWindowRect(hwnd_, r) || r == lastPixels_) return;
  auto* self = const_cast<Form*>(this);
  const double tx = TwipsPerPixelX();
  const double ty = TwipsPerPixelY();
  if (r.left != lastPixels_.left || r.top != lastPixels_.top) self->movedSinceLoad_ = true;
  self->p_.left = r.left * tx;
  self->p_.top = r.top * ty;
  self->p_.width = (r.right - r.left) * tx;
  self->p_.height = (r.bottom - r.top) * ty;
  lastPixels_ = r;
}

void Form::Place(HWND owner) {
  Windows& win = windows();
  const double tx = TwipsPerPixelX();
  const double ty = TwipsPerPixelY();
  const int w = Px(p_.width, tx);
  const int h = Px(p_.height, ty);
  RECT area{};
  switch (p_.startUpPosition) {
    case vbStartUpOwner: {
      HWND on = owner ? owner : win.GetActiveWindow();
      if (on == hwnd_) on = 0;
      if (!on || !win.GetWindowRect(on, area)) {
        area = {0, 0, win.GetSystemMetrics(SM_CXSCREEN), win.GetSystemMetrics(SM_CYSCREEN)};
      }
      break;
    }
    case vbStartUpScreen:
      area = {0, 0, win.GetSystemMetrics(SM_CXSCREEN), win.GetSystemMetrics(SM_CYSCREEN)};
      break;
    case vbStartUpWindowsDefault: {
      RECT work{};
      win.SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
      const int step = Scaled(26, win.LogPixelsX());
      p_.left = (work.left + step) * tx;
      p_.top = (work.top + step) * ty;
      ApplyRect();
      return;
    }
    default:
      ApplyRect();
      return;
  }
  const int left = area.left + (area.right - area.left - w) / 2;
  const int top = area.top + (area.bottom - area.top - h) / 2;
  p_.left = left * tx;
  p_.top = top * ty;
  ApplyRect();
}

// ---------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------

const std::string& Form::Caption() const {
  Touch();
  return p_.caption;
}
void Form::Caption(const std::string& text) {
  Touch();
  p_.caption = text;
  if (hwnd_) windows().SetWindowText(hwnd_, text);
}

double Form::Left() const {
  Touch();
  SyncFromWindow();
  return p_.left;
}
void Form::Left(double twips) {
  Move(twips);
}
double Form::Top() const {
  Touch();
  SyncFromWindow();
  return p_.top;
}
void Form::Top(double twips) {
  Move(kUnchanged, twips);
}
double Form::Width() const {
  Touch();
  SyncFromWindow();
  return p_.width;
}
void Form::Width(double twips) {
  Move(kUnchanged, kUnchanged, twips);
}
double Form::Height() const {
  Touch();
  SyncFromWindow();
  return p_.height;
}
void Form::Height(double twips) {
  Move(kUnchanged, kUnchanged, kUnchanged, twips);
}

void Form::Move(double left, double top, double width, double height) {
  Touch();
  SyncFromWindow();
  if ((width != kUnchanged && (width < 0 || width > 0x7FFF * TwipsPerPixelX())) ||
      (height != kUnchanged && (height < 0 || height > 0x7FFF * TwipsPerPixelY()))) {
    RaiseFormError(kErrInvalidProperty, "Invalid property value", name_);
  }
  const double oldLeft = p_.left, oldTop = p_.top;
  if (left != kUnchanged) p_.left = left;
  if (top != kUnchanged) p_.top = top;
  if (width != kUnchanged) p_.width = width;
  if (height != kUnchanged) p_.height = height;
  if (p_.left != oldLeft || p_.top != oldTop) movedSinceLoad_ = true;
  ApplyRect();
}

double Form::ScaleWidth() const {
  Touch();
  SyncFromWindow();
  const RECT f = FramePixels();
  return std::max(0.0, p_.width - (f.left + f.right) * TwipsPerPixelX());
}
double Form::ScaleHeight() const {
  Touch();
  SyncFromWindow();
  const RECT f = FramePixels();
  return std::max(0.0, p_.height - (f.top + f.bottom) * TwipsPerPixelY());
}
void Form::ClientWidth(double twips) {
  Touch();
  SyncFromWindow();
  const RECT f = FramePixels();
  Move(kUnchanged, kUnchanged, twips + (f.left + f.right) * TwipsPerPixelX());
}
void Form::ClientHeight(double twips) {
  Touch();
  SyncFromWindow();
  const RECT f = FramePixels();
  Move(kUnchanged, kUnchanged, kUnchanged, twips + (f.top + f.bottom) * TwipsPerPixelY());
}

bool Form::Visible() const {
  Touch();
  return p_.visible;
}
void Form::Visible(bool value) {
  if (value) {
    Show(vbModeless);
  } else {
    Hide();
  }
}

bool Form::Enabled() const {
  Touch();
  return hwnd_ ? windows().IsWindowEnabled(hwnd_) : p_.enabled;
}
void Form::Enabled(bool value) {
  Touch();
  p_.enabled = value;
  if (hwnd_) windows().EnableWindow(hwnd_, value);
}

int Form::WindowState() const {
  Touch();
  if (hwnd_ && p_.visible) {
    if (windows().IsIconic(hwnd_)) return vbMinimized;
    if (windows().IsZoomed(hwnd_)) return vbMaximized;
    return vbNormal;
  }
  return p_.windowState;
}
void Form::WindowState(int state) {
  Touch();
  if (state != vbNormal && state != vbMinimized && state != vbMaximized) {
    RaiseFormError(kErrInvalidProperty, "Invalid property value", name_);
  }
  p_.windowState = state;
  if (hwnd_ && p_.visible) {
    windows().ShowWindow(hwnd_, state == vbMinimized ? SW_MINIMIZE : state == vbMaximized ? SW_MAXIMIZE : SW_RESTORE);
  }
}

const PicturePtr& Form::Icon() const {
  Touch();
  return p_.icon;
}
void Form::Icon(PicturePtr icon) {
  Touch();
  p_.icon = std::move(icon);
}

const forms::Font& Form::Font() const {
  Touch();
  return p_.font;
}
void Form::Font(const forms::Font& font) {
  Touch();
  if (font.Size <= 0 || font.Size > 2048) RaiseFormError(kErrInvalidProperty, "Invalid property value", name_);
  p_.font = font;
}
void Form::FontName(const std::string& name) {
  forms::Font f = Font();
  f.Name = name;
  Font(f);
}
void Form::FontSize(double points) {
  forms::Font f = Font();
  f.Size = points;
  Font(f);
}
void Form::FontBold(bool value) {
  forms::Font f = Font();
  f.Bold = value;
  Font(f);
}

std::uint32_t Form::BackColor() const {
  Touch();
  return p_.backColor;
}
void Form::BackColor(std::uint32_t color) {
  Touch();
  p_.backColor = color;
}

HWND Form::hWnd() const {
  Touch();
  return hwnd_;
}

bool Form::ControlBox() const {
  Touch();
  return p_.controlBox;
}
void Form::ControlBox(bool value) {
  Touch();
  p_.controlBox = value;
}
bool Form::MinButton() const {
  Touch();
  return p_.minButton;
}
void Form::MinButton(bool value) {
  Touch();
  p_.minButton = value;
}
bool Form::MaxButton() const {
  Touch();
  return p_.maxButton;
}
void Form::MaxButton(bool value) {
  Touch();
  p_.maxButton = value;
}
int Form::BorderStyle() const {
  Touch();
  return p_.borderStyle;
}
void Form::BorderStyle(int value) {
  Touch();
  if (value < vbBSNone || value > vbSizableToolWindow)
    RaiseFormError(kErrInvalidProperty, "Invalid property value", name_);
  p_.borderStyle = value;
}
int Form::StartUpPosition() const {
  Touch();
  return p_.startUpPosition;
}
void Form::StartUpPosition(int value) {
  Touch();
  if (value < vbStartUpManual || value > vbStartUpWindowsDefault) {
    RaiseFormError(kErrInvalidProperty, "Invalid property value", name_);
  }
  p_.startUpPosition = value;
}
bool Form::ShowInTaskbar() const {
  Touch();
  return p_.showInTaskbar;
}
void Form::ShowInTaskbar(bool value) {
  Touch();
  p_.showInTaskbar = value;
}
bool Form::KeyPreview() const {
  Touch();
  return p_.keyPreview;
}
void Form::KeyPreview(bool value) {
  Touch();
  p_.keyPreview = value;
}
const std::string& Form::Tag() const {
  Touch();
  return p_.tag;
}
void Form::Tag(const std::string& value) {
  Touch();
  p_.tag = value;
}
std::int32_t Form::MousePointer() const {
  Touch();
  return p_.mousePointer;
}
void Form::MousePointer(std::int32_t value) {
  Touch();
  p_.mousePointer = value;
}

void Form::ZOrder(int position) {
  Touch();
  if (!hwnd_) return;
  windows().SetWindowPos(hwnd_, position == 0 ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Form::SetFocus() {
  Touch();
  if (!p_.visible || !Enabled()) RaiseFormError(kErrIllegalCall, "Invalid procedure call or argument", name_);
  windows().SetActiveWindow(hwnd_);
  if (!ActiveControl()) FocusFirst();
}

void Form::Refresh() {
  Touch();
  if (hwnd_) windows().RedrawWindow(hwnd_, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

double Form::TextWidth(const std::string& text) const {
  Touch();
  return text::Measure(p_.font, text, windows().LogPixelsY()).width * TwipsPerPixelX();
}
double Form::TextHeight(const std::string& text) const {
  Touch();
  return text::Measure(p_.font, text, windows().LogPixelsY()).height * TwipsPerPixelY();
}

// ---------------------------------------------------------------------------
// Controls and focus
// ---------------------------------------------------------------------------

Control* Form::ActiveControl() const {
  if (!hwnd_) return nullptr;
  const HWND focus = windows().GetFocus();
  if (!focus) return nullptr;
  for (Control* c : controls_) {
    if (c->hwnd_ == focus) return c;
  }
  return nullptr;
}

Control* Form::ControlNamed(const std::string& name, int index) const {
  for (Control* c : controls_) {
    if (c->name_ == name && c->index_ == index) return c;
  }
  return nullptr;
}

CommandButton* Form::DefaultButton() const {
  for (Control* c : controls_) {
    if (auto* b = dynamic_cast<CommandButton*>(c); b && b->Default()) return b;
  }
  return nullptr;
}

CommandButton* Form::CancelButton() const {
  for (Control* c : controls_) {
    if (auto* b = dynamic_cast<CommandButton*>(c); b && b->Cancel()) return b;
  }
  return nullptr;
}

std::vector<Control*> Form::TabOrder() const {
  std::vector<Control*> order;
  for (Control* c : controls_) {
    if (c->CanFocus() && c->hwnd_) order.push_back(c);
  }
  std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) {
    const int ta = a->base_.tabIndex < 0 ? 100000 + a->order_ : a->base_.tabIndex;
    const int tb = b->base_.tabIndex < 0 ? 100000 + b->order_ : b->base_.tabIndex;
    return ta < tb;
  });
  return order;
}

void Form::FocusFirst() {
  if (!hwnd_ || !p_.visible) return;
  if (lastFocus_ && lastFocus_->hwnd_ && lastFocus_->Reachable()) {
    windows().SetFocus(lastFocus_->hwnd_);
    return;
  }
  for (Control* c : TabOrder()) {
    if (c->base_.tabStop && c->Reachable()) {
      windows().SetFocus(c->hwnd_);
      return;
    }
  }
}

void Form::MoveFocus(Control* from, bool backwards) {
  std::vector<Control*> order = TabOrder();
  order.erase(
      std::remove_if(order.begin(), order.end(), [](Control* c) { return !c->base_.tabStop || !c->Reachable(); }),
      order.end());
  if (order.empty()) return;
  auto it = std::find(order.begin(), order.end(), from);
  std::size_t at = 0;
  if (it == order.end()) {
    at = backwards ? order.size() - 1 : 0;
  } else {
    const std::size_t i = static_cast<std::size_t>(it - order.begin());
    at = backwards ? (i + order.size() - 1) % order.size() : (i + 1) % order.size();
  }
  windows().SetFocus(order[at]->hwnd_);
}

// ---------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------

void Form::PressButton(CommandButton& button) {
  Control::UserScope scope(button);
  button.RaiseClick();
}

void Form::HandleKeyDown(Control* from, int keyCode, int shift) {
  swallowChar_ = false;
  if (p_.keyPreview || !from) {
    Form_KeyDown(keyCode, shift);
    if (!keyCode || !loaded_) return;
  }
  if (from) {
    if (from->KeyDown) {
      Control::UserScope scope(*from);
      from->KeyDown(keyCode, shift);
    }
    if (!keyCode || !loaded_) return;
    if (from->OnKeyDown(keyCode, shift)) return;
  }
  if (!loaded_) return;
  switch (keyCode) {
    case VK_RETURN:
      if (from && from->WantsReturn()) return;
      if (CommandButton* b = DefaultButton(); b && b->Reachable()) {
        swallowChar_ = true;  // the dialog keys go to the form, not on as characters
        PressButton(*b);
      }
      return;
    case VK_ESCAPE:
      if (CommandButton* b = CancelButton(); b && b->Reachable()) {
        swallowChar_ = true;
        PressButton(*b);
      }
      return;
    case VK_TAB:
      if (from && from->WantsReturn() && (shift & vbCtrlMask) == 0) return;
      swallowChar_ = true;
      MoveFocus(from, (shift & vbShiftMask) != 0);
      return;
    default:
      return;
  }
}

void Form::HandleChar(Control* from, int keyAscii) {
  if (swallowChar_) {
    swallowChar_ = false;
    return;
  }
  if (p_.keyPreview || !from) {
    Form_KeyPress(keyAscii);
    if (!keyAscii || !loaded_) return;
  }
  if (from) {
    if (from->KeyPress) {
      Control::UserScope scope(*from);
      from->KeyPress(keyAscii);
    }
    if (!keyAscii || !loaded_) return;
    Control::UserScope scope(*from);
    from->OnChar(keyAscii);
  }
}

void Form::HandleKeyUp(Control* from, int keyCode, int shift) {
  swallowChar_ = false;
  if (p_.keyPreview || !from) {
    Form_KeyUp(keyCode, shift);
    if (!keyCode || !loaded_) return;
  }
  if (from && from->KeyUp) {
    Control::UserScope scope(*from);
    from->KeyUp(keyCode, shift);
  }
}

void Form::UserKey(int keyCode, int shift) {
  if (!loaded_ || !hwnd_ || !p_.visible) throw UserActionError("The window \"" + p_.caption + "\" is not open");
  if (!windows().IsWindowEnabled(hwnd_)) {
    throw UserActionError("The window \"" + p_.caption + "\" is disabled: it takes no keys");
  }
  Control* focus = ActiveControl();
  const HWND target = focus ? focus->hwnd_ : hwnd_;
  int ch = 0;
  if (keyCode == VK_RETURN)
    ch = 13;
  else if (keyCode == VK_ESCAPE)
    ch = 27;
  else if (keyCode == VK_TAB)
    ch = 9;
  else if (keyCode == VK_BACK)
    ch = 8;
  else if (keyCode == VK_SPACE)
    ch = 32;
  else if (keyCode >= '0' && keyCode <= '9')
    ch = keyCode;
  else if (keyCode >= 'A' && keyCode <= 'Z')
    ch = (shift & vbShiftMask) ? keyCode : keyCode - 'A' + 'a';
  if (shift & (vbCtrlMask | vbAltMask)) ch = 0;
  const auto keep = weak_from_this().lock();
  windows().SendMessage(target, WM_KEYDOWN, static_cast<WPARAM>(keyCode), 0);
  if (ch && windows().IsWindow(target)) windows().SendMessage(target, WM_CHAR, static_cast<WPARAM>(ch), 0);
  if (windows().IsWindow(target)) windows().SendMessage(target, WM_KEYUP, static_cast<WPARAM>(keyCode), 0);
}

void Form::UserClose() {
  if (!loaded_ || !hwnd_ || !p_.visible) throw UserActionError("The window \"" + p_.caption + "\" is not open");
  if (!p_.controlBox || p_.borderStyle == vbBSNone) {
    throw UserActionError("The window \"" + p_.caption + "\" has no control box to close it with");
  }
  if (!windows().IsWindowEnabled(hwnd_)) {
    throw UserActionError("The window \"" + p_.caption + "\" is disabled: it cannot be closed");
  }
  const auto keep = weak_from_this().lock();
  windows().SendMessage(hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// ---------------------------------------------------------------------------
// The window procedure
// ---------------------------------------------------------------------------

LRESULT Form::Proc(HWND hwnd, std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
  Windows& win = windows();
  switch (msg) {
    case WM_QY_USERTURN:
      if (hwnd == hwnd_ && loaded_ && p_.visible) NotifyUser(wParam != 0);
      return 0;
    case WM_CLOSE:
      if (hwnd == hwnd_) UnloadBy(vbFormControlMenu);
      return 0;
    case WM_ACTIVATE: {
      const LRESULT r = win.DefWindowProc(hwnd, msg, wParam, lParam);
      if (hwnd != hwnd_ || !loaded_) return r;
      if ((wParam & 0xFFFF) == WA_INACTIVE) {
        Form_Deactivate();
      } else {
        Form_Activate();
        if (loaded_ && hwnd_ == hwnd && win.GetFocus() == hwnd_) FocusFirst();
      }
      return r;
    }
    case WM_SIZE:
      if (hwnd == hwnd_ && loaded_ && !loading_) {
        SyncFromWindow();
        Form_Resize();
      }
      return 0;
    case WM_MOVE:
      if (hwnd == hwnd_) SyncFromWindow();
      return 0;
    case WM_SHOWWINDOW:
      if (hwnd == hwnd_ && wParam == 0) p_.visible = false;
      return 0;
    case WM_TIMER:
      for (Control* c : controls_) {
        if (auto* t = dynamic_cast<forms::Timer*>(c); t && t->armed_ && t->timerId_ == wParam) {
          t->Fire();
          break;
        }
      }
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (hwnd == hwnd_) HandleKeyDown(nullptr, static_cast<int>(wParam), CurrentShift());
      return 0;
    case WM_CHAR:
      if (hwnd == hwnd_) HandleChar(nullptr, static_cast<int>(wParam));
      return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (hwnd == hwnd_) HandleKeyUp(nullptr, static_cast<int>(wParam), CurrentShift());
      return 0;
    case WM_LBUTTONUP:
      if (hwnd == hwnd_) Form_Click();
      return 0;
    case WM_DESTROY:
      if (hwnd == hwnd_ && !destroying_) {
        // Destroyed by someone else (its owner went): the form is unloaded
        // without its events, as nothing can cancel it any more.
        for (Control* c : controls_) c->OnDestroying();
        for (Control* c : controls_) c->hwnd_ = 0;
        hwnd_ = 0;
        loaded_ = false;
        p_.visible = false;
        shownSinceLoad_ = false;
        lastFocus_ = nullptr;
        RemoveFromLoaded();
        // Released after the window is gone: posted so that the instance
        // does not end while its own procedure runs.
        if (self_) {
          auto self = std::make_shared<std::shared_ptr<Form>>(std::move(self_));
          self_.reset();
          Windows* w = &win;
          win.SetTimer(0, 0, 0, [self, w](HWND, std::uint32_t, std::uintptr_t id, std::uint32_t) {
            std::shared_ptr<Form> form = std::move(*self);  // locals only: the timer goes with this callback
            Windows* on = w;
            on->KillTimer(0, id);
            form.reset();
          });
        }
      }
      return 0;
    default:
      return win.DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

int Form::CurrentShift() const {
  int shift = 0;
  if (windows().GetKeyState(VK_SHIFT) < 0) shift |= vbShiftMask;
  if (windows().GetKeyState(VK_CONTROL) < 0) shift |= vbCtrlMask;
  if (windows().GetKeyState(VK_MENU) < 0) shift |= vbAltMask;
  return shift;
}

// ---------------------------------------------------------------------------
// The user
// ---------------------------------------------------------------------------

void Form::NotifyUser(bool modal) {
  User* user = User::Of(*machine_);
  if (!user) {
    if (modal) {
      throw UnexpectedWindow("The window \"" + p_.caption + "\" (" + name_ +
                             ") was shown modally, and no scripted user is attached to answer it.");
    }
    return;
  }
  user->WindowOpened(*this, modal);
}

WindowInfo Form::DescribeWindow() {
  WindowInfo info;
  info.kind = WindowKind::Form;
  info.hwnd = hwnd_;
  info.caption = p_.caption;
  info.className = "ThunderFormDC";
  info.formName = name_;
  info.modal = modalDepth_ > 0;
  if (!loaded_) return info;
  for (Control* c : controls_) {
    ControlInfo ci = c->Describe();
    if (ci.visible && (dynamic_cast<Label*>(c) || dynamic_cast<IconLabel*>(c)) && !ci.caption.empty()) {
      info.texts.push_back(ci.caption);
    }
    info.controls.push_back(std::move(ci));
  }
  return info;
}

Control& Form::Resolve(const std::string& target, bool buttonsOnly) const {
  // By name first (Name, or Name(Index)).
  for (Control* c : controls_) {
    if (c->FullName() == target || (c->index_ < 0 && c->name_ == target)) return *c;
  }
  // Then by caption, as the user reads it; reachable controls first.
  const std::string plain = platform::StripAccessKey(target);
  Control* found = nullptr;
  for (Control* c : controls_) {
    if (buttonsOnly && !dynamic_cast<CommandButton*>(c)) continue;
    const std::string caption = CaptionOf(*c);
    if (caption.empty()) continue;
    if (caption == target || platform::StripAccessKey(caption) == plain) {
      if (c->Reachable()) return *c;
      if (!found) found = c;
    }
  }
  if (found) return *found;
  throw UserActionError("The window \"" + p_.caption + "\" has no " + (buttonsOnly ? "button" : "control") + " \"" +
                        target + "\"");
}

void Form::Perform(const Step& step) {
  if (!loaded_ || !hwnd_) throw UserActionError("The window \"" + p_.caption + "\" is not open");
  const auto keep = weak_from_this().lock();
  if (PerformCommonStep(step)) return;
  switch (step.kind) {
    case Step::Kind::Press: {
      Control& c = Resolve(step.target, true);
      c.UserClick();
      return;
    }
    case Step::Kind::Click:
      Resolve(step.target, false).UserClick();
      return;
    case Step::Kind::Tick:
    case Step::Kind::Untick:
    case Step::Kind::Check: {
      Control& c = Resolve(step.target, false);
      auto* box = dynamic_cast<CheckBox*>(&c);
      if (!box) throw UserActionError("\"" + step.target + "\" on \"" + p_.caption + "\" is no check box");
      const int want = step.kind == Step::Kind::Tick     ? vbChecked
                       : step.kind == Step::Kind::Untick ? vbUnchecked
                                                         : static_cast<int>(step.number);
      if (want == vbGrayed && box->Value() != vbGrayed) {
        throw UserActionError("A user cannot make the check box \"" + step.target + "\" grayed");
      }
      if (want != vbChecked && want != vbUnchecked && want != vbGrayed) {
        throw UserActionError("A check box has no value " + std::to_string(want));
      }
      if (box->Value() != want) box->UserClick();
      return;
    }
    case Step::Kind::Type: {
      Control& c = Resolve(step.target, false);
      if (auto* combo = dynamic_cast<ComboBox*>(&c)) {
        combo->UserType(step.text);
      } else if (auto* box = dynamic_cast<TextBox*>(&c)) {
        box->UserType(step.text);
      } else {
        throw UserActionError("\"" + step.target + "\" on \"" + p_.caption + "\" takes no typing");
      }
      return;
    }
    case Step::Kind::Choose:
    case Step::Kind::Pick: {
      Control& c = Resolve(step.target, false);
      auto* list = dynamic_cast<ListBox*>(&c);
      if (!list) throw UserActionError("\"" + step.target + "\" on \"" + p_.caption + "\" is no list");
      if (step.kind == Step::Kind::Choose) {
        list->UserChoose(step.text);
      } else {
        list->UserChooseIndex(static_cast<int>(step.number));
      }
      return;
    }
    case Step::Kind::Key:
      UserKey(static_cast<int>(step.number));
      return;
    case Step::Kind::Close:
      UserClose();
      return;
    case Step::Kind::Cancel: {
      CommandButton* b = CancelButton();
      if (!b || !b->Reachable()) {
        throw UserActionError("The window \"" + p_.caption + "\" has no cancel button the user can press");
      }
      b->UserClick();
      return;
    }
    default:  // Answer, File
      NotAStepFor(step, "the form \"" + p_.caption + "\"");
  }
}

bool Form::Finished() {
  return !loaded_ || !p_.visible || !hwnd_;
}

void Form::PerformDefault() {
  if (CommandButton* b = DefaultButton(); b && b->Reachable()) {
    b->UserClick();
    return;
  }
  if (p_.controlBox && p_.borderStyle != vbBSNone) {
    UserClose();
    return;
  }
  throw UnexpectedWindow("The window \"" + p_.caption + "\" has neither a default button nor a control box");
}

// ---------------------------------------------------------------------------
// The forms of a machine
// ---------------------------------------------------------------------------

std::vector<std::shared_ptr<Form>> LoadedForms(Machine& machine) {
  std::vector<std::shared_ptr<Form>> out;
  for (Form* f : FormsOf(machine).loaded) {
    if (auto p = f->weak_from_this().lock()) out.push_back(std::move(p));
  }
  return out;
}

bool UnloadAll(Machine& machine, int unloadMode) {
  bool all = true;
  std::vector<Form*> snapshot = FormsOf(machine).loaded;
  std::reverse(snapshot.begin(), snapshot.end());
  for (Form* f : snapshot) {
    auto& list = FormsOf(machine).loaded;
    if (std::find(list.begin(), list.end(), f) == list.end()) continue;  // gone meanwhile
    const auto keep = f->weak_from_this().lock();
    if (!f->CloseBy(unloadMode)) all = false;
  }
  return all;
}

Form* FormOfWindow(Machine& machine, HWND hwnd) {
  if (!hwnd) return nullptr;
  for (Form* f : FormsOf(machine).loaded) {
    if (f->hwnd_ == hwnd) return f;
    for (Control* c : f->controls_) {
      if (c->hWnd() == hwnd) return f;
    }
  }
  return nullptr;
}

}  // namespace qy::forms
