// A form of the emulated system: a window class of the add-in (or of the
// Dialog program) that runs without a screen. While loaded it is a top-level
// window of class "ThunderFormDC" in the window tree (its caption the form's
// Caption), with its controls as child windows, so window searches, owners,
// enabling, activation and focus work as they do for any window.
//
// Life, as a classic form lives:
// - An instance is made with forms::New<T>(...) (Form_Initialize runs) and
//   ends when the last reference goes (Form_Terminate runs then). While it is
//   loaded the form holds itself, as the Forms collection does. Instance<T>
//   is the one global instance of a form class, created on first use; the
//   add-in keeps it in its own process state.
// - Load(): the controls get their class defaults, Design() sets the designed
//   properties, the windows are created, then Form_Load runs. Any use of a
//   form property (but IsLoaded) or of a control property loads the form.
// - Show(vbModeless or vbModal, owner): loads, places by StartUpPosition the
//   first time, shows and activates the form (Form_Resize the first time,
//   Form_Activate). Modal: every other enabled, visible top-level window of
//   the process is disabled and a nested message loop (Windows::RunModal)
//   runs until the form is hidden or unloaded; timers and posted messages go
//   on meanwhile; then the disabled windows are enabled again and the window
//   that was active before is activated. A form shown modally asks the
//   scripted user (User.h) what to do when its loop starts; a modeless one
//   when the message loop next runs after it was shown (when no expectation
//   matches, a modeless form is left alone). A modal Show with no scripted
//   user attached fails with UnexpectedWindow. Unload from the form's own
//   Form_Load (or Form_Activate) ends Show quietly.
// - Hide(): hidden, still loaded (ends a modal Show).
// - Unload(): Form_QueryUnload(Cancel, vbFormCode), then the forms this one
//   owns are unloaded with vbFormOwner, then Form_Unload(Cancel); any of them
//   may cancel (Unload answers false). Then the windows go (timers stop); the
//   instance and its member values stay until the instance is released.
//   The control box (WM_CLOSE, SC_CLOSE, Alt+F4) unloads with
//   vbFormControlMenu; CloseBy(mode) closes as Windows or the task manager
//   would.
//
// Geometry in twips: Left/Top/Width/Height are the outer window, ScaleWidth /
// ScaleHeight the inner (client) area; values read back as set while the
// window stays where the form put it (moved by someone else, they follow the
// window: pixels x TwipsPerPixel). The frame by BorderStyle: none 0; fixed
// single / fixed dialog 3 px borders and a 22 px caption; sizable 8 px
// borders and the caption; tool windows 3 or 8 px borders and an 18 px
// caption (at 96 dpi; scaled with the dpi).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/Controls.h"
#include "platform/forms/Types.h"
#include "platform/forms/User.h"
#include "platform/win/Types.h"

namespace qy::platform {
class Machine;
class Windows;
}  // namespace qy::platform

namespace qy::forms {

struct MachineForms;

class Form : public UserTarget, public std::enable_shared_from_this<Form> {
public:
  Form(platform::Machine& machine, std::string name);
  ~Form() override;

  const std::string& Name() const { return name_; }
  platform::Machine& machine() const { return *machine_; }
  platform::Windows& windows() const;

  // --- Life -----------------------------------------------------------------
  // Whether the form is loaded (reading it loads nothing).
  bool IsLoaded() const { return loaded_; }
  void Load();
  void Show(int modal = vbModeless, platform::HWND owner = 0);
  void Show(int modal, Form& owner);
  void Hide();
  // Unload from code; false when QueryUnload or Unload cancelled it.
  bool Unload();
  // Closes the form as unloadMode says (vbFormControlMenu: the user's control
  // box; vbAppWindows, vbAppTaskManager ...); false when cancelled.
  bool CloseBy(int unloadMode);
  // Shown modally now (its loop runs).
  bool IsModal() const { return modalDepth_ > 0 && !modalEnded_; }

  // --- Properties -------------------------------------------------------------
  const std::string& Caption() const;
  void Caption(const std::string& text);
  double Left() const;
  void Left(double twips);
  double Top() const;
  void Top(double twips);
  double Width() const;
  void Width(double twips);
  double Height() const;
  void Height(double twips);
  // kUnchanged leaves a value as it is.
  void Move(double left, double top = kUnchanged, double width = kUnchanged, double height = kUnchanged);
  // The inner (client) size in twips.
  double ScaleWidth() const;
  double ScaleHeight() const;
  // Sets the outer size so that the inner size becomes the given one.
  void ClientWidth(double twips);
  void ClientHeight(double twips);
  bool Visible() const;
  void Visible(bool value);  // True: Show modeless; False: Hide
  bool Enabled() const;
  void Enabled(bool value);
  int WindowState() const;
  void WindowState(int state);
  const PicturePtr& Icon() const;
  void Icon(PicturePtr icon);
  const forms::Font& Font() const;
  void Font(const forms::Font& font);
  void FontName(const std::string& name);
  void FontSize(double points);
  void FontBold(bool value);
  std::uint32_t BackColor() const;
  void BackColor(std::uint32_t color);
  platform::HWND hWnd() const;
  // Window style properties (read-only at run time in the classic forms; here
  // they may be set in Design() and take effect at the next load).
  bool ControlBox() const;
  void ControlBox(bool value);
  bool MinButton() const;
  void MinButton(bool value);
  bool MaxButton() const;
  void MaxButton(bool value);
  int BorderStyle() const;
  void BorderStyle(int value);
  int StartUpPosition() const;
  void StartUpPosition(int value);
  bool ShowInTaskbar() const;
  void ShowInTaskbar(bool value);
  bool KeyPreview() const;
  void KeyPreview(bool value);
  const std::string& Tag() const;
  void Tag(const std::string& value);
  std::int32_t MousePointer() const;
  void MousePointer(std::int32_t value);
  // 0 to the top of the z-order, 1 to the bottom.
  void ZOrder(int position = 0);
  void SetFocus();
  void Refresh();

  // The size of a text in the form's font, in twips (TextMetrics.h).
  double TextWidth(const std::string& text) const;
  double TextHeight(const std::string& text) const;
  double TwipsPerPixelX() const;
  double TwipsPerPixelY() const;

  // The control with the focus (nullptr: none of this form's).
  Control* ActiveControl() const;
  // The controls in the order of their declaration.
  const std::vector<Control*>& Controls() const { return controls_; }
  // By Name (and Index for an element of a control array); nullptr if none.
  Control* ControlNamed(const std::string& name, int index = -1) const;
  // The button Enter / Escape presses (nullptr: none).
  CommandButton* DefaultButton() const;
  CommandButton* CancelButton() const;

  // --- Events (overridden by the form classes) ---------------------------------
  virtual void Form_Initialize() {}
  virtual void Form_Load() {}
  virtual void Form_Activate() {}
  virtual void Form_Deactivate() {}
  virtual void Form_Resize() {}
  virtual void Form_Paint() {}
  virtual void Form_Click() {}
  virtual void Form_QueryUnload(int& Cancel, int UnloadMode) { (void)Cancel, (void)UnloadMode; }
  virtual void Form_Unload(int& Cancel) { (void)Cancel; }
  virtual void Form_Terminate() {}
  virtual void Form_KeyDown(int& KeyCode, int Shift) { (void)KeyCode, (void)Shift; }
  virtual void Form_KeyUp(int& KeyCode, int Shift) { (void)KeyCode, (void)Shift; }
  virtual void Form_KeyPress(int& KeyAscii) { (void)KeyAscii; }

  // --- The user (UserTarget) ----------------------------------------------------
  WindowInfo DescribeWindow() override;
  void Perform(const Step& step) override;
  bool Finished() override;
  void PerformDefault() override;
  bool HasDefault() override;
  // The user presses a key in the form (to the focused control, or the form).
  void UserKey(int keyCode, int shift = 0);
  // The user closes the form with its control box.
  void UserClose();

  // Whether Form_Terminate has run (the instance is ending).
  bool Terminated() const { return terminated_; }

protected:
  // Sets the designed properties of the form and its controls; runs at each
  // load before the windows are made and before Form_Load.
  virtual void Design() {}

private:
  friend class Control;
  friend class Timer;
  template <class T, class... A>
  friend std::shared_ptr<T> New(A&&... args);
  friend std::vector<std::shared_ptr<Form>> LoadedForms(platform::Machine& machine);
  friend bool UnloadAll(platform::Machine& machine, int unloadMode);
  friend Form* FormOfWindow(platform::Machine& machine, platform::HWND hwnd);

  struct Props {
    std::string caption;
    double left = 0, top = 0, width = 4800, height = 3600;
    bool visible = false;
    bool enabled = true;
    int windowState = vbNormal;
    PicturePtr icon;
    forms::Font font;
    std::uint32_t backColor = vbButtonFace;
    bool controlBox = true;
    bool minButton = true;
    bool maxButton = true;
    int borderStyle = vbSizable;
    int startUpPosition = vbStartUpWindowsDefault;
    bool showInTaskbar = true;
    bool keyPreview = false;
    std::string tag;
    std::int32_t mousePointer = 0;
  };

  friend struct MachineForms;
  void Orphan();  // the machine is going: no window calls, no events any more
  void RemoveFromLoaded();
  void Register(Control* control);
  void Unregister(Control* control);
  void Touch() const;  // loads when not loaded
  void EnsureInitialized();
  void RaiseTerminate();
  bool UnloadBy(int mode);
  void Finish();
  void DestroyWindows();
  bool HasCaptionBar() const;
  bool ModalShowing() const;
  platform::RECT FramePixels() const;
  platform::RECT OuterPixels() const;
  void ApplyRect();
  void SyncFromWindow() const;
  void Place(platform::HWND owner);
  void RaiseResize();
  void RunModalLoop(platform::HWND previousActive);
  std::vector<Control*> TabOrder() const;
  void FocusFirst();
  void MoveFocus(Control* from, bool backwards);
  int CurrentShift() const;
  void HandleKeyDown(Control* from, int keyCode, int shift);
  void HandleChar(Control* from, int keyAscii);
  void HandleKeyUp(Control* from, int keyCode, int shift);
  void PressButton(CommandButton& button);
  Control& Resolve(const std::string& target, bool buttonsOnly) const;
  void NotifyUser(bool modal);
  platform::LRESULT Proc(platform::HWND hwnd, std::uint32_t msg, platform::WPARAM wParam, platform::LPARAM lParam);

  platform::Machine* machine_;
  std::string name_;
  Props p_;
  std::vector<Control*> controls_;
  int nextId_ = 1;
  platform::HWND hwnd_ = 0;
  platform::RECT frame_{};
  mutable platform::RECT lastPixels_{};  // where the form put its window
  mutable bool movedSinceLoad_ = false;
  Control* lastFocus_ = nullptr;
  bool initialized_ = false;
  bool terminated_ = false;
  bool loaded_ = false;
  bool loading_ = false;
  bool unloading_ = false;
  bool destroying_ = false;
  bool shownSinceLoad_ = false;
  bool applying_ = false;
  int modalDepth_ = 0;
  bool modalEnded_ = false;   // hidden while its modal loop runs: the loop ends
  bool swallowChar_ = false;  // the key that pressed a dialog button brings no character
  bool orphaned_ = false;
  bool registered_ = false;     // in the machine's loaded forms
  std::shared_ptr<Form> self_;  // while loaded
};

// Makes a form instance: constructs it and runs Form_Initialize; releasing
// the last reference runs Form_Terminate (failures there are dropped).
template <class T, class... A>
std::shared_ptr<T> New(A&&... args) {
  std::shared_ptr<T> form(new T(std::forward<A>(args)...), [](T* f) {
    f->RaiseTerminate();
    delete f;
  });
  form->EnsureInitialized();
  return form;
}

// The one global instance of a form class, created on first use. The add-in
// keeps it in its process state: struct FormsState { forms::Instance<frmError>
// error; }.
template <class T>
class Instance {
public:
  Instance() : make_([] { return New<T>(); }) {}
  explicit Instance(std::function<std::shared_ptr<T>()> make) : make_(std::move(make)) {}

  // The instance (made now when there is none).
  const std::shared_ptr<T>& Get() {
    if (!form_) form_ = make_();
    return form_;
  }
  T* operator->() { return Get().get(); }
  T& operator*() { return *Get(); }
  // Whether there is an instance (nothing is made).
  bool Exists() const { return form_ != nullptr; }
  std::shared_ptr<T> Peek() const { return form_; }
  // Drops the global reference: the instance ends (Form_Terminate) when it is
  // unloaded and nobody else holds it.
  void Release() {
    std::shared_ptr<T> old = std::move(form_);
    form_.reset();
    old.reset();
  }

private:
  std::function<std::shared_ptr<T>()> make_;
  std::shared_ptr<T> form_;
};

// The loaded forms of the machine's process, in load order (the Forms
// collection).
std::vector<std::shared_ptr<Form>> LoadedForms(platform::Machine& machine);
// Unloads every loaded form with unloadMode (the host at its end); answers
// false when one of them cancelled.
bool UnloadAll(platform::Machine& machine, int unloadMode = vbAppWindows);
// The form that owns the window (the form's window or a control's), or
// nullptr.
Form* FormOfWindow(platform::Machine& machine, platform::HWND hwnd);

}  // namespace qy::forms
