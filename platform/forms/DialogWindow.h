// Internal to the platform layer: the system's own modal windows (message
// boxes, file windows; Office's and Outlook's own dialogs) as windows of
// class "#32770" (or the class the dialog has) in the window tree. Each owns its
// window for as long as it waits, disables its owner's top-level window
// meanwhile, and lets the scripted user answer inside its modal loop; a step
// that leaves it open hands it to the user again (the next expectation, or
// the policy for unexpected windows).
#pragma once
#include <cstdint>
#include <string>

#include "platform/forms/Types.h"
#include "platform/forms/User.h"
#include "platform/win/Types.h"

namespace qy::platform {
class Machine;
class Windows;
}  // namespace qy::platform

namespace qy::forms::detail {

class DialogWindow : public UserTarget {
public:
  DialogWindow(platform::Machine& machine, platform::HWND owner, std::string caption, std::string className = "#32770");
  ~DialogWindow() override;

  platform::HWND hwnd() const { return hwnd_; }
  // The caption the window shows now (another program may have changed it).
  std::string caption() const;
  const std::string& className() const { return className_; }
  // Creates the window (hidden) with its client size in pixels, centred on
  // the owner (or the primary screen).
  void Open(int clientWidth, int clientHeight);
  // A child window; its clicks and Enter / Escape come to OnCommand.
  platform::HWND AddChild(const std::string& className, const std::string& text, int id, platform::RECT rect);
  // The child that Enter presses and that has the focus first.
  void SetDefaultChild(platform::HWND child) { defaultChild_ = child; }
  // Shows the window and runs its modal loop until Finished(). UnexpectedWindow
  // when no scripted user is attached.
  void RunModal();

protected:
  // A button was pressed (by id) or the window closed (IDCANCEL from
  // WM_CLOSE / Escape; IDOK for Enter).
  virtual void OnCommand(int id) = 0;
  // The user's steps on an OK / Cancel window: a press, click or answer on
  // its two buttons, Close / Cancel, Enter / Escape become OnCommand(IDOK or
  // IDCANCEL). Answers false for any other step.
  bool PerformAcceptCancelStep(const Step& step);
  platform::Machine& machine_;
  platform::Windows& win_;

private:
  platform::LRESULT Proc(platform::HWND hwnd, std::uint32_t msg, platform::WPARAM wParam, platform::LPARAM lParam);
  platform::LRESULT ChildProc(platform::HWND hwnd, std::uint32_t msg, platform::WPARAM wParam, platform::LPARAM lParam);
  void UserTurn();

  platform::HWND owner_ = 0;  // the owner's top-level window
  std::string caption_;
  std::string className_;
  platform::HWND hwnd_ = 0;
  platform::HWND defaultChild_ = 0;
  bool ownerDisabled_ = false;
};

// What the user sees of a list window: its caption, class and label.
WindowInfo DescribeListWindow(const DialogWindow& window, const std::string& label);
// The OK and Cancel buttons of a list window, right-aligned at top (OK the
// default).
void AddOkCancel(DialogWindow& window, int top);
// The two buttons of a window that is accepted (OK, Open, Save) or
// cancelled, as the user sees them.
void DescribeAcceptCancel(WindowInfo& info, const char* accept);
// What a press, click or answer on those buttons means: IDOK or IDCANCEL;
// any other button fails for the window (named as "the window \"...\"").
int AcceptCancelAnswer(const Step& step, const char* accept, const std::string& window);

// A system message box shown to the scripted user; answers the button's id.
int ShowMessageBoxWindow(platform::Machine& machine, User& user, platform::HWND owner, const std::string& text,
                         const std::string& caption, std::uint32_t style);

}  // namespace qy::forms::detail
