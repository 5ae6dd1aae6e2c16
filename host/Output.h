// What the host prints: plain lines for a person to follow. A command's
// results are indented below its echo; nested loops indent further.
#pragma once
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace qy::host {

class Output {
public:
  explicit Output(std::ostream& out) : out_(out) {}

  // A line at the current depth (two blanks per level).
  void Line(const std::string& text);
  // Every line of a text (CR LF or LF ends) at the current depth, each
  // after the prefix.
  void Lines(const std::string& text, const std::string& prefix = {});
  void Blank();
  void Flush() { out_.flush(); }

  // Lines written inside a Nest go one level deeper.
  class Nest {
  public:
    explicit Nest(Output& out) : out_(out) { ++out_.depth_; }
    ~Nest() { --out_.depth_; }
    Nest(const Nest&) = delete;
    Nest& operator=(const Nest&) = delete;

  private:
    Output& out_;
  };

  std::ostream& Stream() { return out_; }

private:
  std::ostream& out_;
  int depth_ = 0;
};

// --- Text helpers ------------------------------------------------------------

// The text of a file as UTF-8: UTF-16LE/BE and UTF-8 by their byte-order
// marks, anything else taken as the ANSI code page (logs, INI files).
std::string FileText(const std::filesystem::path& file);

// Splits a command line into words: blanks separate them, double quotes
// keep blanks inside one ("Junk E-mail", subject="Hello there"); a quote is
// written as two quotes inside quotes.
std::vector<std::string> SplitWords(const std::string& line, std::string& error);

std::string Lower(std::string text);
bool SameNoCase(const std::string& a, const std::string& b);
// "Hello" with its quotes.
std::string Quoted(const std::string& text);
// The first n characters of a one-line rendering of a text.
std::string Shorten(const std::string& text, std::size_t n);

}  // namespace qy::host
