// The Dialog program's progress window over a main window for a long
// categorize run, and the main window disabled while it shows.
#pragma once
#include <cstdint>
#include <string>

#include "platform/outlook/OutlookTypes.h"
#include "platform/win/Types.h"

namespace qy {

class ProgressRun {
public:
  // gbProgressBar True, the window's settings (first caption sCaption, a
  // Cancel button), the progress window opened over olExplorer; then the
  // main window, found for sSource, is disabled and, with bRedraw, redrawn
  // at once. Failures pass to the caller.
  void Open(const outlook::ExplorerPtr& olExplorer, const std::string& sCaption, const std::string& sSource,
            bool bRedraw);
  bool Shown() const { return mbShown; }
  // The main window's handle while it is disabled, else 0.
  platform::HWND hWnd() const { return mhWnd; }
  // Item lItemNumber of lItemCount, when the window shows: the window
  // follows the whole percent, and a Cancel pressed there asks sCancelMsg;
  // a Yes raises ERR_CANCEL "Canceled by User".
  void Update(const outlook::ExplorerPtr& olExplorer, const std::string& sCancelMsg, std::int32_t& lItemNumber,
              std::int32_t lItemCount) const;
  // The main window enabled again when it was disabled (once).
  void EnableOwner();
  // EnableOwner and gbProgressBar False: where every run ends, failures
  // included.
  void Release();
  // The progress window closes.
  static void CloseWindow();

private:
  bool mbShown = false;
  platform::HWND mhWnd = 0;
};

}  // namespace qy
