// WindowLock: suspends the painting of one window for as long as the object
// lives, so that a burst of changes shows as one repaint. Create an object,
// call one of the lock operations, do the work and let the object go: its
// end turns painting back on and repaints the window with its children.
//
// The lock is WM_SETREDRAW sent with a time-out (1 s to lock, 4 s to
// unlock), so a hung window cannot block Outlook. An operation that fails
// records why (as the caller's failure, logged or silent) and leaves the
// object without a lock; its end then does nothing. One object holds at most
// one lock: use a new object for each.
#pragma once
#include <cstdint>
#include <string>

#include "platform/office/CommandBars.h"
#include "platform/win/Types.h"

namespace qy {

// The text of the dock window that holds a command bar at an Office bar
// position (0 to 3: "MsoDockLeft" ... "MsoDockBottom"); "" for any other.
std::string CommandBarDockText(std::int32_t position);

class WindowLock {
public:
  WindowLock() = default;
  ~WindowLock();
  WindowLock(const WindowLock&) = delete;
  WindowLock& operator=(const WindowLock&) = delete;

  // Locks the window hWnd. sSource names the caller in the records.
  void LockWindow(platform::HWND hWnd, const std::string& sSource);
  // Locks the window of an Office command bar (in practice the add-in's
  // toolbar): a docked bar's whole dock area ("MsoDock..."), a floating
  // bar's own window, in Outlook's windows or in the Word window of the
  // e-mail editor. The bar's hidden "Key" button remembers where its window
  // was found. bDoEvents: pending messages are processed once before a dock
  // is unlocked.
  void LockComboBar(const office::CommandBarPtr& olComboBar, const std::string& sSource, bool bDoEvents);
  // Locks a new Outlook main or item window, only when its class is
  // Outlook's and its text begins as sCaption (the first 250 characters).
  void LockNewOLWindow(platform::HWND hWndOutlook, const std::string& sCaption, const std::string& sSource);

  // The locked window (0: no lock) and whether it is a dock area.
  platform::HWND LockedWindow() const { return mhWnd; }
  bool LockedDock() const { return mbDock; }

private:
  platform::HWND FindWordDockHandle(const office::CommandBarControlPtr& oCButton, std::int32_t BarPosition,
                                    const std::string& sComobBarCaption, const std::string& sSource);
  void UpdateComboBarInfo(const office::CommandBarControlPtr& oCButton, platform::HWND& hWndComboBar,
                          std::int32_t BarPosition, const std::string& sCaption);
  office::CommandBarControlPtr GetKeyButton(const office::CommandBarPtr& olComboBar);
  // Sends the lock message to mhWnd; on failure mhWnd becomes 0.
  bool SendLock();
  void Unlock();

  platform::HWND mhWnd = 0;
  bool mbDock = false;
  bool mbDoEvents = false;
  std::string msSource;
};

}  // namespace qy
