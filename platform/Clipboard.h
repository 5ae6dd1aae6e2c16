// The clipboard of the emulated Windows, in the shape of the Win32 clipboard
// calls: open, empty, put and take data by format, enumerate, register named
// formats. Data are byte blocks, as the global memory blocks of the real
// clipboard hold them:
//   CF_TEXT         ANSI (Windows-1252) text with its terminating NUL
//   CF_UNICODETEXT  UTF-16LE text with its terminating NUL (2 bytes)
//   CF_DIB          a packed device-independent bitmap (platform/Pictures.h)
//   CF_BITMAP       the bitmap as a packed DIB as well (the real format holds
//                   a bitmap handle; here the block stands for it)
//   other formats   whatever their writer put there.
// As on Windows, text put as CF_TEXT can be read as CF_UNICODETEXT and the
// reverse, and CF_BITMAP and CF_DIB stand in for each other: the synthesized
// format is listed after the formats that were put.
//
// The clipboard belongs to the emulated process (one per Machine object):
// the Dialog program's process has a clipboard of its own. Nothing of the
// add-in's dialogs needs a clipboard shared between the two processes.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/System.h"
#include "platform/office/OfficeTypes.h"
#include "platform/win/Types.h"

namespace qy::platform {

// Standard clipboard formats.
inline constexpr std::uint32_t CF_TEXT = 1;
inline constexpr std::uint32_t CF_BITMAP = 2;
inline constexpr std::uint32_t CF_METAFILEPICT = 3;
inline constexpr std::uint32_t CF_SYLK = 4;
inline constexpr std::uint32_t CF_DIF = 5;
inline constexpr std::uint32_t CF_TIFF = 6;
inline constexpr std::uint32_t CF_OEMTEXT = 7;
inline constexpr std::uint32_t CF_DIB = 8;
inline constexpr std::uint32_t CF_PALETTE = 9;
inline constexpr std::uint32_t CF_PENDATA = 10;
inline constexpr std::uint32_t CF_RIFF = 11;
inline constexpr std::uint32_t CF_WAVE = 12;
inline constexpr std::uint32_t CF_UNICODETEXT = 13;
inline constexpr std::uint32_t CF_ENHMETAFILE = 14;
inline constexpr std::uint32_t CF_HDROP = 15;
inline constexpr std::uint32_t CF_LOCALE = 16;
inline constexpr std::uint32_t CF_DIBV5 = 17;
// Registered formats get numbers from here on.
inline constexpr std::uint32_t kFirstRegisteredFormat = 0xC000;

inline constexpr long ERROR_CLIPBOARD_NOT_OPEN = 1418;

class Clipboard {
public:
  // system: where the calls leave their error codes (SetLastError).
  explicit Clipboard(System& system) : system_(system) {}
  Clipboard(const Clipboard&) = delete;
  Clipboard& operator=(const Clipboard&) = delete;

  // Opens the clipboard for the window (0: for the process). False with
  // ERROR_ACCESS_DENIED while another window, or another program
  // (HoldByOtherProgram), has it open; opening it again for the window that
  // has it open succeeds.
  bool OpenClipboard(HWND owner);
  // False with ERROR_CLIPBOARD_NOT_OPEN when it is not open.
  bool CloseClipboard();
  // Drops every format; the window that opened the clipboard becomes its
  // owner. Needs the clipboard open (ERROR_CLIPBOARD_NOT_OPEN).
  bool EmptyClipboard();
  // Whether the format can be read now (also a synthesized one); needs no
  // open clipboard.
  bool IsClipboardFormatAvailable(std::uint32_t format) const;
  // The data of the format (converted for a synthesized one); nothing when
  // the clipboard is not open (ERROR_CLIPBOARD_NOT_OPEN) or does not hold
  // the format.
  std::optional<std::string> GetClipboardData(std::uint32_t format);
  // Puts the data under the format, replacing what the format held. Needs
  // the clipboard open (ERROR_CLIPBOARD_NOT_OPEN); format 0 fails with
  // ERROR_INVALID_PARAMETER.
  bool SetClipboardData(std::uint32_t format, std::string data);
  // The format after format (0: the first): those put, in the order they
  // were first put, then the synthesized ones; 0 at the end (error code 0)
  // or when the clipboard is not open (ERROR_CLIPBOARD_NOT_OPEN).
  std::uint32_t EnumClipboardFormats(std::uint32_t format);
  int CountClipboardFormats() const;
  // The number of a named format: the same for the same name (compared
  // without regard to case) for the life of the machine, from 0xC000 on.
  // 0 with ERROR_INVALID_PARAMETER for an empty name.
  std::uint32_t RegisterClipboardFormat(const std::string& name);
  // The name of a registered format; empty (ERROR_INVALID_PARAMETER) for a
  // standard or unknown one.
  std::string GetClipboardFormatName(std::uint32_t format) const;
  HWND GetOpenClipboardWindow() const { return isOpen_ ? openWindow_ : 0; }
  HWND GetClipboardOwner() const { return owner_; }
  // Counts every change of the contents.
  std::uint32_t GetClipboardSequenceNumber() const { return sequence_; }

  // For tests: another program holds the clipboard open (OpenClipboard
  // fails) until released.
  void HoldByOtherProgram(bool hold) { heldElsewhere_ = hold; }
  bool IsOpen() const { return isOpen_; }
  // The data of a format as it stands, with no open clipboard and no error
  // codes (for tests and for readers that Windows itself serves, such as
  // Office's PasteFace).
  std::optional<std::string> Peek(std::uint32_t format) const;

private:
  std::vector<std::uint32_t> Synthesized() const;
  std::optional<std::string> Read(std::uint32_t format) const;
  bool RequireOpen();

  System& system_;
  bool isOpen_ = false;
  bool heldElsewhere_ = false;
  HWND openWindow_ = 0;
  HWND owner_ = 0;
  std::uint32_t sequence_ = 0;
  std::vector<std::pair<std::uint32_t, std::string>> data_;  // in the order first put
  std::map<std::uint32_t, std::string> registered_;          // number -> name as first registered
};

// The face and see-through mask of a command-bar button as Office's
// PasteFace takes them from the clipboard: the face from "Toolbar Button
// Face" (or, without it, CF_DIB), the mask from "Toolbar Button Mask" (none
// without it). Nothing when the clipboard holds no face, or the face's block
// is no bitmap.
struct ButtonFace {
  office::PicturePtr face;
  office::PicturePtr mask;
};
std::optional<ButtonFace> ReadButtonFace(Clipboard& clipboard);

}  // namespace qy::platform
