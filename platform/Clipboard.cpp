#include "platform/Clipboard.h"

#include <algorithm>

#include "platform/Ansi.h"
#include "platform/Names.h"
#include "platform/Pictures.h"
#include "platform/Win32.h"

namespace qy::platform {
namespace {

// UTF-8 to UTF-16LE code units as bytes; invalid sequences become U+FFFD.
std::string Utf8ToUtf16Le(std::string_view s) {
  std::string out;
  const auto put = [&out](std::uint32_t unit) {
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>(unit >> 8));
  };
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<std::uint8_t>(s[i]);
    std::uint32_t cp = 0xFFFD;
    std::size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
    }
    if (len > 1) {
      if (i + len > s.size()) {
        len = 1;
      } else {
        cp = c & (0x7F >> len);
        for (std::size_t k = 1; k < len; ++k) {
          const auto cc = static_cast<std::uint8_t>(s[i + k]);
          if ((cc & 0xC0) != 0x80) {
            cp = 0xFFFD;
            len = k;
            break;
          }
          cp = cp << 6 | (cc & 0x3F);
        }
      }
    }
    i += len;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      put(0xD800 + (cp >> 10));
      put(0xDC00 + (cp & 0x3FF));
    } else {
      put(cp);
    }
  }
  return out;
}

// UTF-16LE bytes up to the first 0 unit, as UTF-8.
std::string Utf16LeToUtf8(std::string_view bytes) {
  std::string out;
  const auto append = [&out](std::uint32_t cp) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | cp >> 6));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | cp >> 12));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | cp >> 18));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  };
  const std::size_t units = bytes.size() / 2;
  const auto unitAt = [&bytes](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                      static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8);
  };
  for (std::size_t i = 0; i < units; ++i) {
    const std::uint32_t u = unitAt(i);
    if (u == 0) break;
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < units) {
      const std::uint32_t low = unitAt(i + 1);
      if (low >= 0xDC00 && low < 0xE000) {
        append(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    append(u >= 0xD800 && u < 0xE000 ? 0xFFFD : u);
  }
  return out;
}

// The format a synthesized one is made from, or 0.
std::uint32_t SourceOf(std::uint32_t format) {
  switch (format) {
    case CF_TEXT:
      return CF_UNICODETEXT;
    case CF_UNICODETEXT:
      return CF_TEXT;
    case CF_BITMAP:
      return CF_DIB;
    case CF_DIB:
      return CF_BITMAP;
    default:
      return 0;
  }
}

std::string Convert(std::uint32_t to, const std::string& data) {
  switch (to) {
    case CF_UNICODETEXT: {
      const std::string ansiText = data.substr(0, data.find('\0'));
      return Utf8ToUtf16Le(ansi::ToUtf8(ansiText)) + std::string(2, '\0');
    }
    case CF_TEXT:
      return ansi::FromUtf8(Utf16LeToUtf8(data)) + std::string(1, '\0');
    default:
      return data;  // the two bitmap formats carry the same block
  }
}

}  // namespace

bool Clipboard::OpenClipboard(HWND owner) {
  if (heldElsewhere_ || (isOpen_ && openWindow_ != owner)) {
    system_.SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  isOpen_ = true;
  openWindow_ = owner;
  return true;
}

bool Clipboard::RequireOpen() {
  if (isOpen_) return true;
  system_.SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
  return false;
}

bool Clipboard::CloseClipboard() {
  if (!RequireOpen()) return false;
  isOpen_ = false;
  openWindow_ = 0;
  return true;
}

bool Clipboard::EmptyClipboard() {
  if (!RequireOpen()) return false;
  data_.clear();
  owner_ = openWindow_;
  ++sequence_;
  return true;
}

std::vector<std::uint32_t> Clipboard::Synthesized() const {
  std::vector<std::uint32_t> out;
  for (const auto& [format, bytes] : data_) {
    const std::uint32_t other = SourceOf(format);
    if (!other) continue;
    const bool present = std::any_of(data_.begin(), data_.end(), [other](const auto& d) { return d.first == other; });
    if (!present && std::find(out.begin(), out.end(), other) == out.end()) out.push_back(other);
  }
  return out;
}

std::optional<std::string> Clipboard::Read(std::uint32_t format) const {
  if (format == 0) return std::nullopt;
  for (const auto& [f, bytes] : data_) {
    if (f == format) return bytes;
  }
  const std::uint32_t source = SourceOf(format);
  if (!source) return std::nullopt;
  for (const auto& [f, bytes] : data_) {
    if (f == source) return Convert(format, bytes);
  }
  return std::nullopt;
}

bool Clipboard::IsClipboardFormatAvailable(std::uint32_t format) const {
  return Read(format).has_value();
}

std::optional<std::string> Clipboard::GetClipboardData(std::uint32_t format) {
  if (!RequireOpen()) return std::nullopt;
  return Read(format);
}

std::optional<std::string> Clipboard::Peek(std::uint32_t format) const {
  return Read(format);
}

bool Clipboard::SetClipboardData(std::uint32_t format, std::string data) {
  if (!RequireOpen()) return false;
  if (format == 0) {
    system_.SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  ++sequence_;
  for (auto& [f, bytes] : data_) {
    if (f == format) {
      bytes = std::move(data);
      return true;
    }
  }
  data_.emplace_back(format, std::move(data));
  return true;
}

std::uint32_t Clipboard::EnumClipboardFormats(std::uint32_t format) {
  if (!RequireOpen()) return 0;
  std::vector<std::uint32_t> all;
  for (const auto& d : data_) all.push_back(d.first);
  for (const std::uint32_t s : Synthesized()) all.push_back(s);
  system_.SetLastError(ERROR_SUCCESS);
  if (format == 0) return all.empty() ? 0 : all.front();
  const auto it = std::find(all.begin(), all.end(), format);
  if (it == all.end() || it + 1 == all.end()) return 0;
  return *(it + 1);
}

int Clipboard::CountClipboardFormats() const {
  return static_cast<int>(data_.size() + Synthesized().size());
}

std::uint32_t Clipboard::RegisterClipboardFormat(const std::string& name) {
  if (name.empty()) {
    system_.SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  for (const auto& [number, known] : registered_) {
    if (names::EqualNoCase(known, name)) return number;
  }
  const auto number = static_cast<std::uint32_t>(kFirstRegisteredFormat + registered_.size());
  registered_[number] = name;
  return number;
}

std::string Clipboard::GetClipboardFormatName(std::uint32_t format) const {
  const auto it = registered_.find(format);
  if (it == registered_.end()) {
    system_.SetLastError(ERROR_INVALID_PARAMETER);
    return {};
  }
  return it->second;
}

std::optional<ButtonFace> ReadButtonFace(Clipboard& clipboard) {
  const std::uint32_t faceFormat = clipboard.RegisterClipboardFormat("Toolbar Button Face");
  const std::uint32_t maskFormat = clipboard.RegisterClipboardFormat("Toolbar Button Mask");
  auto faceBlock = clipboard.Peek(faceFormat);
  if (!faceBlock) faceBlock = clipboard.Peek(CF_DIB);
  if (!faceBlock) return std::nullopt;
  ButtonFace face;
  try {
    face.face = DibToPicture(*faceBlock, "Toolbar Button Face");
  } catch (const ComError&) {
    return std::nullopt;
  }
  if (const auto maskBlock = clipboard.Peek(maskFormat)) {
    try {
      face.mask = DibToPicture(*maskBlock, "Toolbar Button Mask");
    } catch (const ComError&) {
      face.mask = nullptr;  // a damaged mask leaves the face without one
    }
  }
  return face;
}

}  // namespace qy::platform
