// What Outlook's two kinds of window, the main window (Explorer) and the item
// window (Inspector), have in common: a top-level window of the emulated
// window tree with a frame, its position, size and state, its caption, its
// command bars, activation and the user's moves and sizes.
//
// A window class derives from FrameWindow<itself> and supplies the events
// Activate, Deactivate, BeforeMinimize, BeforeMaximize, BeforeMove and
// BeforeSize in its `events`. Every member fails on demand under its name
// (faults) and, once the window is closed, with WindowClosed(kind).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Faults.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/OutlookTypes.h"
#include "platform/win/Types.h"

namespace qy::platform {
class Windows;
}  // namespace qy::platform

namespace qy::outlook {

template <class Self>
class FrameWindow : public std::enable_shared_from_this<Self> {
public:
  FrameWindow(const FrameWindow&) = delete;
  FrameWindow& operator=(const FrameWindow&) = delete;

  // Reads the window's text, so a text written into the window shows here.
  std::string Caption();
  office::CommandBarsPtr CommandBars();
  std::int32_t Left();
  void Left(std::int32_t value);
  std::int32_t Top();
  void Top(std::int32_t value);
  std::int32_t Width();
  void Width(std::int32_t value);
  std::int32_t Height();
  void Height(std::int32_t value);
  std::int32_t WindowState();
  void WindowState(std::int32_t value);
  ApplicationPtr Application();
  NameSpacePtr Session();
  platform::Faults faults;

  // --- Host side ---------------------------------------------------------
  platform::HWND Hwnd() const { return hwnd_; }
  bool IsClosed() const { return closed_; }
  bool IsDisplayed() const { return displayed_; }
  // The user's actions on the window frame: each raises its Before event
  // and does nothing when a handler cancels. Answers whether it happened.
  bool UserMove(std::int32_t left, std::int32_t top);
  bool UserSize(std::int32_t width, std::int32_t height);
  // The window procedure's work (also called by the Application).
  void OnActivate(bool active);

protected:
  // kind: the object's name in the error of a closed window.
  FrameWindow(const ApplicationPtr& app, const char* kind) : app_(app), kind_(kind) {}
  ~FrameWindow() = default;

  // A member's entry: its fault, then the closed window's error.
  void Enter(const char* member);
  // A property write's entry (its fault is the name followed by "=").
  void EnterSet(const char* member);
  platform::Windows& Win() const;
  // Makes the top-level window, framed and hidden. Its procedure raises the
  // activation events and BeforeMinimize / BeforeMaximize, and runs close on
  // WM_CLOSE and on the close command.
  void CreateFrame(const char* className, std::string text, platform::RECT rect, void (*close)(Self&));
  // The window shows (when hidden) and comes to the foreground. The first
  // time, the window's HostContentShown (when it has one) follows when the
  // message loop turns next.
  void ShowFrame();
  // A shown window is restored when minimized and comes to the foreground.
  void BringToFront();
  // At the end of a close: the command bars close and the window goes.
  void DestroyFrame(const ApplicationPtr& app);

  std::weak_ptr<outlook::Application> app_;
  office::CommandBarsPtr commandBars_;
  platform::HWND hwnd_ = 0;
  bool displayed_ = false;
  bool closed_ = false;
  bool closing_ = false;

private:
  Self& self() { return static_cast<Self&>(*this); }
  std::int32_t RectPart(int part);
  void SetRectPart(int part, std::int32_t value);

  const char* kind_;
};

}  // namespace qy::outlook
