/*
 * Keeps a copy of the clipboard in the run's state and later writes it back; a save must precede
 * its restore, and a second save replaces the first copy.
 */
#include <string>
#include <utility>
#include <vector>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/mToolsWindows.h"
#include "platform/Clipboard.h"
#include "platform/Machine.h"

namespace qy::mTools {

namespace {

// The user's clipboard as the last SaveClipboard found it: every format with
// its data, in the clipboard's order.
struct ClipboardKeepState {
  std::vector<std::pair<std::uint32_t, std::string>> kept;
};
ClipboardKeepState& Kept() {
  return P().State<ClipboardKeepState>();
}

}  // namespace

void SaveClipboard() {
  ClipboardKeepState& st = Kept();
  st.kept.clear();
  IgnoreErrors([&] {
    platform::Clipboard& clipboard = P().machine().clipboard();
    if (!clipboard.OpenClipboard(0)) return;
    // Failures while reading stop here, so CloseClipboard below still runs; a clipboard left open
    // blocks other programs.
    IgnoreErrors([&] {
      // Passing 0 asks for the first format, passing a format asks for the next, and 0 ends the
      // walk.
      for (std::uint32_t format = clipboard.EnumClipboardFormats(0); format != 0;
           format = clipboard.EnumClipboardFormats(format)) {
        if (std::optional<std::string> data = clipboard.GetClipboardData(format))
          st.kept.emplace_back(format, std::move(*data));
      }
    });
    clipboard.CloseClipboard();
  });
  G().gbClipboardSaved = true;
}

void RestoreClipboard() {
  IgnoreErrors([&] {
    platform::Clipboard& clipboard = P().machine().clipboard();
    if (!clipboard.OpenClipboard(0)) return;
    IgnoreErrors([&] {
      // Removes formats added since the save, which would otherwise mix with the restored ones.
      clipboard.EmptyClipboard();
      for (const auto& [format, data] : Kept().kept) clipboard.SetClipboardData(format, data);
    });
    clipboard.CloseClipboard();
  });
  G().gbClipboardSaved = false;
}

}  // namespace qy::mTools
