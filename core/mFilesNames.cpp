// mFiles: a name from a data file, a mail item or the registry joined inside
// a folder, refused when Windows would take it anywhere else.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/Text.h"
#include "core/mFiles.h"

namespace qy::mFiles {

namespace fs = std::filesystem;

namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The names Windows keeps for its devices, also with an extension after them
// ("NUL.txt" is NUL). COM and LPT take a digit or a superscript 1, 2 or 3.
bool IsDeviceName(std::string_view sPart) {
  std::string_view stem = sPart.substr(0, sPart.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  for (std::string_view device : {"CON", "PRN", "AUX", "NUL"})
    if (text::EqualsNoCase(stem, device)) return true;
  if (stem.size() < 4) return false;
  const std::string_view prefix = stem.substr(0, 3);
  if (!text::EqualsNoCase(prefix, "COM") && !text::EqualsNoCase(prefix, "LPT")) return false;
  const std::string_view number = stem.substr(3);
  static constexpr std::array<std::string_view, 3> kSuperscripts{"\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};
  if (number.size() == 1 && number[0] >= '0' && number[0] <= '9') return true;
  for (std::string_view superscript : kSuperscripts)
    if (number == superscript) return true;
  return false;
}

// Why one part of a name (between separators) cannot stand in a Windows
// path, "" when it can.
std::string PartRefusal(std::string_view sPart) {
  if (sPart.empty()) return "The name has an empty part.";
  if (sPart == "." || sPart == "..") return "The name has a part \"" + std::string(sPart) + "\".";
  for (char c : sPart) {
    if (static_cast<unsigned char>(c) < 0x20) return "The name holds a control character.";
    if (std::string_view("<>:\"|?*").find(c) != std::string_view::npos)
      return "The name holds the character " + std::string(1, c) + ".";
  }
  if (sPart.back() == '.' || sPart.back() == ' ') return "A part of the name ends with a dot or a blank.";
  if (IsDeviceName(sPart)) return "The name is that of a device.";
  return {};
}

// The length of a path as Windows counts it, in UTF-16 code units.
std::size_t Utf16Length(std::string_view s) {
  return text::ToUtf16(s).size();
}

}  // namespace

std::string NameRefusal(std::string_view sName) {
  if (sName.empty()) return "The name is empty.";
  if (sName.size() >= 2 && IsSeparator(sName[0]) && IsSeparator(sName[1])) return "The name is a network path.";
  if (IsSeparator(sName[0])) return "The name starts at the root.";
  if (sName.size() >= 2 && IsAsciiLetter(sName[0]) && sName[1] == ':') return "The name starts with a drive.";
  std::size_t start = 0;
  for (;;) {
    std::size_t end = start;
    while (end < sName.size() && !IsSeparator(sName[end])) ++end;
    std::string sRefusal = PartRefusal(sName.substr(start, end - start));
    if (!sRefusal.empty()) return sRefusal;
    if (end == sName.size()) return {};
    start = end + 1;
  }
}

std::optional<fs::path> PathInFolder(const fs::path& sFolder, std::string_view sName, std::string& sRefusal) {
  sRefusal = NameRefusal(sName);
  if (!sRefusal.empty()) return std::nullopt;
  fs::path path = sFolder;
  std::size_t start = 0;
  for (std::size_t end = 0; end <= sName.size(); ++end) {
    if (end < sName.size() && !IsSeparator(sName[end])) continue;
    path /= std::string(sName.substr(start, end - start));
    start = end + 1;
  }
  if (Utf16Length(path.string()) >= kMaxPath) {
    sRefusal = "The path would be longer than Windows allows.";
    return std::nullopt;
  }
  return path;
}

}  // namespace qy::mFiles
