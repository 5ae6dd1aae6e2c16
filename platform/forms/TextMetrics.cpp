#include "platform/forms/TextMetrics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Utf8.h"

namespace qy::forms::text {
namespace {

// Advance widths in thousandths of an em for the characters 32 to 126.
constexpr std::int16_t kAscii[95] = {278, 278, 355, 556, 556, 889, 667,  191, 333, 333, 389, 584, 278,
                                     333, 278, 278,                                                     // space to /
                                     556, 556, 556, 556, 556, 556, 556,  556, 556, 556,                 // 0 to 9
                                     278, 278, 584, 584, 584, 556, 1015,                                // : to @
                                     667, 667, 722, 722, 667, 611, 778,  722, 278, 500, 667, 556, 833,  // A to M
                                     722, 778, 667, 778, 722, 667, 611,  722, 667, 944, 667, 667, 611,  // N to Z
                                     278, 278, 278, 469, 556, 333,                                      // [ to `
                                     556, 556, 500, 556, 556, 278, 556,  556, 222, 222, 500, 222, 833,  // a to m
                                     556, 556, 556, 556, 333, 500, 278,  556, 500, 722, 500, 500, 500,  // n to z
                                     334, 260, 334, 584};                                               // { to ~

constexpr int kOther = 556;
constexpr int kWide = 1000;
constexpr int kMono = 600;

std::string Fold(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return out;
}

// The face's scale (per mille), 0 for a monospaced face.
int FaceScale(const std::string& name) {
  const std::string face = Fold(name);
  if (face == "courier new" || face == "courier" || face == "lucida console") return 0;
  if (face == "tahoma") return 920;
  if (face == "ms sans serif" || face == "microsoft sans serif") return 950;
  if (face == "segoe ui") return 930;
  if (face == "verdana") return 1080;
  return 1000;
}

bool Combining(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x20D0 && c <= 0x20FF) ||
         (c >= 0xFE20 && c <= 0xFE2F) || c == 0x200B || c == 0x200C || c == 0x200D || c == 0xFEFF;
}

bool Wide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) || (c >= 0x20000 && c <= 0x3FFFD);
}

// The width of one character in thousandths of an em, before face and bold.
int CharUnits(char32_t c, bool mono) {
  if (c == '\t') return 8 * (mono ? kMono : kAscii[0]);
  if (c < 32 || c == 127 || Combining(c)) return 0;
  if (mono) return Wide(c) ? 2 * kMono : kMono;
  if (c <= 126) return kAscii[c - 32];
  if (c == 0xA0) return kAscii[0];
  return Wide(c) ? kWide : kOther;
}

}  // namespace

double EmPixels(const Font& font, int logPixelsY) {
  const double size = font.Size > 0 ? font.Size : 0;
  return size * logPixelsY / 72.0;
}

int LineWidthPixels(const Font& font, const std::string& line, int logPixelsY) {
  const int scale = FaceScale(font.Name);
  const bool mono = scale == 0;
  std::int64_t units = 0;  // thousandths of an em x 100 (bold) x 1000 (face)
  for (std::size_t i = 0; i < line.size();) {
    const platform::utf8::Step step = platform::utf8::Decode(line, i);
    i += step.length;
    const char32_t c = step.cp;
    if (c == '\r' || c == '\n') continue;
    units += static_cast<std::int64_t>(CharUnits(c, mono)) * (font.Bold ? 107 : 100) * (mono ? 1000 : scale);
  }
  if (units == 0) return 0;
  const double pixels = static_cast<double>(units) / 1e8 * EmPixels(font, logPixelsY);
  // Rounded up to a whole pixel; the small allowance keeps exact results exact.
  return static_cast<int>(std::ceil(pixels - 1e-9));
}

int LineHeightPixels(const Font& font, int logPixelsY) {
  return static_cast<int>(std::lround(EmPixels(font, logPixelsY) * 1.21));
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

std::vector<std::string> WrapLines(const Font& font, const std::string& text, int maxWidthPixels, int logPixelsY) {
  std::vector<std::string> out;
  for (const std::string& paragraph : SplitLines(text)) {
    // Words with the spaces that follow them.
    std::vector<std::pair<std::string, std::string>> words;
    std::size_t i = 0;
    std::string leading;
    while (i < paragraph.size() && paragraph[i] == ' ') leading += paragraph[i++];
    while (i < paragraph.size()) {
      std::string word, spaces;
      while (i < paragraph.size() && paragraph[i] != ' ') word += paragraph[i++];
      while (i < paragraph.size() && paragraph[i] == ' ') spaces += paragraph[i++];
      words.emplace_back(std::move(word), std::move(spaces));
    }
    if (words.empty()) {
      out.push_back(leading);
      continue;
    }
    std::string line = leading;
    std::string pendingSpaces;
    bool lineHasWord = false;
    for (auto& [word, spaces] : words) {
      if (!lineHasWord) {
        line += word;
        lineHasWord = true;
      } else {
        const std::string candidate = line + pendingSpaces + word;
        if (LineWidthPixels(font, candidate, logPixelsY) <= maxWidthPixels) {
          line = candidate;
        } else {
          out.push_back(line);
          line = word;
        }
      }
      pendingSpaces = spaces;
    }
    out.push_back(line);
  }
  return out;
}

Extent Measure(const Font& font, const std::string& text, int logPixelsY) {
  Extent e;
  for (const std::string& line : SplitLines(text)) {
    e.width = std::max(e.width, LineWidthPixels(font, line, logPixelsY));
    ++e.lines;
  }
  e.height = e.lines * LineHeightPixels(font, logPixelsY);
  return e;
}

Extent MeasureWrapped(const Font& font, const std::string& text, int maxWidthPixels, int logPixelsY) {
  Extent e;
  for (const std::string& line : WrapLines(font, text, maxWidthPixels, logPixelsY)) {
    e.width = std::max(e.width, LineWidthPixels(font, line, logPixelsY));
    ++e.lines;
  }
  e.height = e.lines * LineHeightPixels(font, logPixelsY);
  return e;
}

}  // namespace qy::forms::text
