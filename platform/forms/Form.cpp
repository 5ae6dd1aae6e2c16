// The life of a form (Initialize, Load, Show, the modal loop, Hide, Unload,
// Terminate), its window procedure and the loaded forms of a machine. Its
// geometry and properties are in FormProperties.cpp, focus, keys and the
// scripted user's steps in FormInput.cpp.
#include "platform/forms/Form.h"

#include <algorithm>

#include "platform/Machine.h"
#include "platform/win/Windows.h"

namespace qy::forms {
using namespace qy::platform;

namespace {

// Posted to a form's window when it has been shown: the scripted user's turn
// (wParam 1: shown modally).
constexpr std::uint32_t WM_QY_USERTURN = WM_APP + 0x3A1;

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
    RaiseResize();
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

// The controls that follow the form's size (a resizer) move first, then the
// form's own Resize event runs.
void Form::RaiseResize() {
  const auto keep = weak_from_this().lock();
  for (Control* c : std::vector<Control*>(controls_)) {
    if (!loaded_ || !hwnd_) return;
    c->OnFormResize();
  }
  if (loaded_ && hwnd_) Form_Resize();
}

bool Form::ModalShowing() const {
  for (Form* f : FormsOf(*machine_).loaded) {
    if (f->IsModal()) return true;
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
  modalEnded_ = false;
  const HWND self = hwnd_;
  auto restore = [&] {
    --modalDepth_;
    modalEnded_ = false;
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
    win.RunModal([this, self] { return !loaded_ || !p_.visible || modalEnded_ || hwnd_ != self || terminated_; });
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

void Form::Hide() {
  Touch();
  p_.visible = false;
  // A modal showing ends here, even when the form shows again before its
  // loop has seen it hidden: it is then an ordinary window.
  if (modalDepth_ > 0) modalEnded_ = true;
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
        RaiseResize();
      }
      return 0;
    case WM_MOVE:
      if (hwnd == hwnd_) SyncFromWindow();
      return 0;
    case WM_SHOWWINDOW:
      // Shown or hidden by any means (also by the control that holds the
      // window): Visible follows.
      if (hwnd == hwnd_ && (wParam == 0 || loaded_)) p_.visible = wParam != 0;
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
