#include "platform/Clipboard.h"

#include <algorithm>

#include "platform/Ansi.h"
#include "platform/Names.h"
#include "platform/Pictures.h"
#include "platform/Utf8.h"
#include "platform/Win32.h"

namespace qy::platform {
namespace {

// The bytes of UTF-16LE text before its first 0 unit.
std::string_view BeforeNulUnit(std::string_view bytes) {
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    if (bytes[i] == '\0' && bytes[i + 1] == '\0') return bytes.substr(0, i);
  }
  return bytes;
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
      return utf8::ToUtf16Bytes(ansi::ToUtf8(ansiText), std::endian::little) + std::string(2, '\0');
    }
    case CF_TEXT:
      return ansi::FromUtf8(utf8::FromUtf16Bytes(BeforeNulUnit(data), std::endian::little)) + std::string(1, '\0');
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
