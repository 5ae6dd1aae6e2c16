/*
 * Prints text indented by two spaces per level of depth_, and holds the helpers that prepare text
 * for printing or read it in. Lines cuts a block into single lines and passes them to Line, so the
 * indent is applied in one place. The free functions keep no state: they decode a file to UTF-8,
 * split a line into words, and compare, quote or shorten strings.
 */
#include "host/Output.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "platform/Ansi.h"
#include "platform/Utf8.h"

namespace qy::host {

void Output::Line(const std::string& text) {
  out_ << std::string(static_cast<std::size_t>(depth_) * 2, ' ') << text << '\n';
}

// Empty lines inside the text are kept, but a final newline adds none: "a\n\nb\n" gives three
// lines, and empty text gives none.
void Output::Lines(const std::string& text, const std::string& prefix) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(begin, end - begin);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Line(prefix + line);
    begin = end + 1;
  }
}

void Output::Blank() {
  out_ << '\n';
}

// The byte order mark picks the decoding and is dropped; without one the bytes are taken as ANSI.
// A file that cannot be opened reads as no bytes, with no error raised.
std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE')
    return platform::utf8::FromUtf16Bytes(bytes.substr(2), std::endian::little);
  if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF')
    return platform::utf8::FromUtf16Bytes(bytes.substr(2), std::endian::big);
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return bytes.substr(3);
  return platform::ansi::ToUtf8(bytes);
}

// An empty result with an empty error means a blank line; an unclosed quote discards the words
// already found and sets error.
std::vector<std::string> SplitWords(const std::string& line, std::string& error) {
  std::vector<std::string> words;
  error.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string word;
    bool quoted = false;
    while (i < line.size()) {
      const char c = line[i];
      if (quoted) {
        if (c == '"') {
          // Inside quotes a doubled quote stands for one: "a""b" becomes a"b.
          if (i + 1 < line.size() && line[i + 1] == '"') {
            word += '"';
            i += 2;
            continue;
          }
          // The word goes on after the closing quote, so x"y z"w is the single word xy zw.
          quoted = false;
          ++i;
          continue;
        }
        word += c;
        ++i;
      } else {
        if (c == ' ' || c == '\t') break;
        if (c == '"') {
          quoted = true;
          ++i;
          continue;
        }
        word += c;
        ++i;
      }
    }
    if (quoted) {
      error = "a quote is not closed";
      return {};
    }
    // Pushed even when empty, so "" can pass an empty word.
    words.push_back(word);
  }
  return words;
}

std::string Lower(std::string text) {
  // Taking unsigned char matters: std::tolower is undefined for negative values, which UTF-8 bytes
  // could give.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool SameNoCase(const std::string& a, const std::string& b) {
  return Lower(a) == Lower(b);
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// The limit n counts bytes after line breaks are flattened; the dots come on top of it.
std::string Shorten(const std::string& text, std::size_t n) {
  std::string one;
  for (char c : text) {
    if (c == '\r') continue;
    one += c == '\n' ? ' ' : c;
  }
  if (one.size() <= n) return one;
  return one.substr(0, platform::utf8::StepStart(one, n)) + "...";  // never half a character
}

}  // namespace qy::host
