// The indented writer of the data files: tab indentation, CRLF line ends,
// UTF-16LE with its byte-order mark, as the platform's DOM saves them.
#include <array>
#include <bit>
#include <cstdlib>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/HuntERR31.h"
#include "core/Text.h"
#include "core/XmlFile.h"
#include "core/XmlFileChars.h"

namespace qy::xmlfile {

namespace {

using namespace chars;

// --- The indented writer --------------------------------------------------------------

std::string_view NameOf(pugi::xml_node n) {
  return n.name();
}

// A processing instruction of the reserved target "xml" is a declaration to
// the reader: it is never written.
bool IsDeclarationPi(pugi::xml_node n) {
  return n.type() == pugi::node_pi && text::EqualsNoCase(NameOf(n), "xml");
}

// What ends a run of ASCII that the writer copies as it is, by where the
// run stands: bytes of characters beyond ASCII, characters XML cannot carry
// (NUL among them) and, in text and attribute values, those that go out as
// references and the '_' that may start an escape.
enum : unsigned char {
  kStopsRaw = 1,        // names, comments, CDATA sections, processing instructions
  kStopsText = 2,       // element text: also '&', '<', '>', CR and '_'
  kStopsAttribute = 4,  // attribute values: also '"', LF, tab and '_'
  kStopsAll = 7,
};

constexpr std::array<unsigned char, 256> kWriteStops = [] {
  std::array<unsigned char, 256> t{};
  for (int c = 0; c < 0x20; ++c) t[c] = kStopsAll;
  for (int c = 0x80; c < 0x100; ++c) t[c] = kStopsAll;
  t['\t'] = kStopsAttribute;
  t['\n'] = kStopsAttribute;
  t['\r'] = kStopsText | kStopsAttribute;
  t['&'] = kStopsText | kStopsAttribute;
  t['<'] = kStopsText | kStopsAttribute;
  t['>'] = kStopsText | kStopsAttribute;
  t['"'] = kStopsAttribute;
  t['_'] = kStopsText | kStopsAttribute;
  return t;
}();

bool IsHexDigit(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Whether the character whose bytes start at p is one the writer escapes in
// text and attribute values: a control character other than tab, line feed
// and carriage return, U+FFFE or U+FFFF.
bool IsEscapedAt(const unsigned char* p, const unsigned char* end) {
  if (*p < 0x20) return *p != '\t' && *p != '\n' && *p != '\r';
  return end - p >= 3 && p[0] == 0xEF && p[1] == 0xBF && (p[2] == 0xBE || p[2] == 0xBF);
}

// Whether a '_' followed by the bytes from p on would read back as the start
// of an escape: "x", four hexadecimal digits, then a '_' or a character that
// is itself written as an escape (whose form starts with '_').
bool UnderscoreStartsEscape(const unsigned char* p, const unsigned char* end) {
  if (end - p < 6 || p[0] != 'x') return false;
  for (int i = 1; i <= 4; ++i)
    if (!IsHexDigit(p[i])) return false;
  return p[5] == '_' || IsEscapedAt(p + 5, end);
}

// ASCII that starts a name, and ASCII inside one.
enum : unsigned char { kNameFirst = 1, kNameNext = 2 };

constexpr std::array<unsigned char, 256> kNameBytes = [] {
  std::array<unsigned char, 256> t{};
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = kNameFirst | kNameNext;
  for (int c = 'a'; c <= 'z'; ++c) t[c] = kNameFirst | kNameNext;
  t['_'] = kNameFirst | kNameNext;
  t[':'] = kNameFirst | kNameNext;
  for (int c = '0'; c <= '9'; ++c) t[c] = kNameNext;
  t['-'] = kNameNext;
  t['.'] = kNameNext;
  return t;
}();

// The writer's text: UTF-16 in one buffer that grows in place
// (std::realloc), handed over whole when the document is written.
class Writer {
public:
  Writer() { Grow(64 * 1024); }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  ~Writer() { std::free(begin_); }

  void Put(char16_t u) {
    Room(1);
    *end_++ = u;
  }

  std::u16string_view Text() const { return {begin_, static_cast<std::size_t>(end_ - begin_)}; }

  // The text written: the buffer (the caller frees it with std::free) and
  // its length in units.
  char16_t* Release(std::size_t& size) {
    size = static_cast<std::size_t>(end_ - begin_);
    end_ = cap_ = nullptr;
    return std::exchange(begin_, nullptr);
  }

  void Document(const XmlDoc& doc) {
    Ascii(R"(<?xml version="1.0" encoding="UTF-16" standalone="no"?>)");
    Ascii("\r\n");
    int roots = 0;
    for (pugi::xml_node n : doc.children()) {
      if (n.type() == pugi::node_element) ++roots;
      if (n.type() == pugi::node_cdata) Fail("a CDATA section stands outside the root element");
    }
    if (roots != 1) Fail(roots == 0 ? "the document has no root element" : "the document has more than one root");
    // Text outside the root is not part of the document: the reader drops it.
    for (pugi::xml_node n : doc.children()) {
      switch (n.type()) {
        case pugi::node_element:
          Block(n);
          break;
        case pugi::node_comment:
        case pugi::node_pi:
          if (IsDeclarationPi(n)) break;
          Other(n);
          Ascii("\r\n");
          break;
        default:
          break;
      }
    }
  }

private:
  enum class Shape { Empty, Inline, Block };

  [[noreturn]] static void Fail(const std::string& why) {
    Raise(ERR_GENERAL, "The document cannot be written as XML: " + why + ".");
  }

  char16_t* begin_ = nullptr;
  char16_t* end_ = nullptr;
  char16_t* cap_ = nullptr;
  // The attribute names of the start tag being written; past kFewNames
  // they are looked up in seen_.
  static constexpr std::size_t kFewNames = 8;
  std::vector<std::string_view> names_;
  std::unordered_set<std::string_view> seen_;

  // Room for n more units at end_.
  void Room(std::size_t n) {
    if (static_cast<std::size_t>(cap_ - end_) < n) Grow(n);
  }

  void Grow(std::size_t n) {
    const auto size = static_cast<std::size_t>(end_ - begin_);
    const std::size_t capacity = std::max(size + n, 2 * static_cast<std::size_t>(cap_ - begin_));
    auto* grown = static_cast<char16_t*>(std::realloc(begin_, capacity * sizeof(char16_t)));
    if (grown == nullptr) Raise(VBERR_OUT_OF_MEMORY, "Out of memory");
    begin_ = grown;
    end_ = grown + size;
    cap_ = grown + capacity;
  }

  void Ascii(std::string_view s) {
    Room(s.size());
    for (char c : s) *end_++ = static_cast<char16_t>(c);
  }

  void CodePoint(char32_t c) {
    if (!IsXmlChar(c)) c = kReplacement;
    Room(2);
    if (c >= 0x10000) {
      c -= 0x10000;
      *end_++ = static_cast<char16_t>(0xD800 + (c >> 10));
      *end_++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      *end_++ = static_cast<char16_t>(c);
    }
  }

  // "_xHHHH_": the escape of a character XML cannot carry.
  void Escape(char32_t c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    Ascii("_x");
    for (int shift = 12; shift >= 0; shift -= 4) Put(static_cast<char16_t>(kHex[(c >> shift) & 0xF]));
    Put(u'_');
  }

  // Writes s where stops says: kStopsRaw for names, comments, CDATA
  // sections and processing instructions (as they are), kStopsText for
  // element text, kStopsAttribute for attribute values. Runs of plain ASCII
  // are copied at once. Line breaks and tabs in attribute values, and
  // carriage returns in text, go out as character references so that a
  // reader's white-space and line-end normalisation gives the same value
  // back. A character that XML cannot carry is escaped in text and attribute
  // values as "_xHHHH_" (its code in four hexadecimal digits), and a '_' that
  // would read back as the start of such an escape as "_x005F_", so that the
  // reader gives every value back exactly; elsewhere it becomes U+FFFD. Bytes
  // that are not UTF-8 become U+FFFD everywhere.
  void Write(std::string_view s, unsigned char stops) {
    const bool escapes = (stops & (kStopsText | kStopsAttribute)) != 0;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    for (;;) {
      // A character of n bytes gives at most n units; an escape 7 units.
      Room(static_cast<std::size_t>(end - p));
      char16_t* o = end_;
      while (p < end && (kWriteStops[*p] & stops) == 0) *o++ = *p++;
      end_ = o;
      if (p == end) return;
      const unsigned char c = *p;
      if (c >= 0x80) {
        const char32_t cp = Decode(p, end);
        if (escapes && !IsXmlChar(cp))
          Escape(cp);
        else
          CodePoint(cp);
        continue;
      }
      ++p;
      switch (c) {
        case '_':
          if (UnderscoreStartsEscape(p, end))
            Ascii("_x005F_");
          else
            Put(u'_');
          break;
        case '&':
          Ascii("&amp;");
          break;
        case '<':
          Ascii("&lt;");
          break;
        case '>':
          Ascii("&gt;");
          break;
        case '"':
          Ascii("&quot;");
          break;
        case '\r':
          Ascii("&#13;");
          break;
        case '\n':
          Ascii("&#10;");
          break;
        case '\t':
          Ascii("&#9;");
          break;
        default:
          if (escapes)
            Escape(c);
          else
            CodePoint(c);
          break;
      }
    }
  }

  void Raw(std::string_view s) { Write(s, kStopsRaw); }

  // A name, refused when it is not an XML name.
  void Name(std::string_view name, const char* what) {
    const auto* p = reinterpret_cast<const unsigned char*>(name.data());
    const auto* end = p + name.size();
    if (p < end && (kNameBytes[*p] & kNameFirst) != 0) {
      Room(name.size());
      char16_t* o = end_;
      *o++ = *p++;
      while (p < end && (kNameBytes[*p] & kNameNext) != 0) *o++ = *p++;
      if (p == end) {
        end_ = o;
        return;
      }
    }
    // A name beyond ASCII, or none.
    if (!IsXmlName(name)) Fail(std::string(what) + " name '" + std::string(name) + "' is not an XML name");
    Raw(name);
  }

  // Whether an attribute of this name stood before on the start tag being
  // written.
  bool Twice(std::string_view name) {
    if (names_.size() < kFewNames) {
      if (std::find(names_.begin(), names_.end(), name) != names_.end()) return true;
      names_.push_back(name);
      if (names_.size() == kFewNames) seen_ = {names_.begin(), names_.end()};
      return false;
    }
    return !seen_.insert(name).second;
  }

  void StartTag(pugi::xml_node e) {
    Put(u'<');
    Name(NameOf(e), "the element");
    names_.clear();
    for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute()) {
      const std::string_view name = a.name();
      if (Twice(name)) Fail("the attribute '" + std::string(name) + "' stands twice on the element '" + e.name() + "'");
      Put(u' ');
      Name(name, "the attribute");
      Ascii("=\"");
      Write(a.value(), kStopsAttribute);
      Put(u'"');
    }
  }

  void EndTag(pugi::xml_node e) {
    Ascii("</");
    Raw(NameOf(e));
    Put(u'>');
  }

  void Indent(std::size_t depth) {
    Room(depth);
    end_ = std::fill_n(end_, depth, u'\t');
  }

  // A comment, a CDATA section or a processing instruction, in the form a
  // reader gives back the same: "--" and a final "-" split in comments, line
  // ends as a reader normalises them, "]]>" split over two sections, "?>"
  // split and leading blanks dropped in a processing instruction.
  void Other(pugi::xml_node n) {
    const std::string_view value = n.value();
    switch (n.type()) {
      case pugi::node_comment: {
        std::string s;
        s.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
          s += value[i];
          if (value[i] == '-' && (i + 1 == value.size() || value[i + 1] == '-')) s += ' ';
        }
        Ascii("<!--");
        Raw(LineEnds(s));
        Ascii("-->");
        return;
      }
      case pugi::node_cdata:
        Ascii("<![CDATA[");
        Raw(text::Replace(LineEnds(value), "]]>", "]]]]><![CDATA[>"));
        Ascii("]]>");
        return;
      case pugi::node_pi: {
        std::string s = text::Replace(value, "?>", "? >");
        s.erase(
            0, std::min(s.size(), static_cast<std::size_t>(std::find_if_not(s.begin(), s.end(), IsBlank) - s.begin())));
        Ascii("<?");
        Name(NameOf(n), "the processing instruction");
        if (!s.empty()) {
          Put(u' ');
          Raw(s);
        }
        Ascii("?>");
        return;
      }
      default:
        return;
    }
  }

  // CR LF and a lone CR as a reader gives them: LF.
  static std::string LineEnds(std::string_view s) {
    std::string r;
    r.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '\r') {
        r += '\n';
        if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
      } else {
        r += s[i];
      }
    }
    return r;
  }

  // The text nodes from n on that a reader takes as one (declarations
  // between them, and processing instructions of the name "xml", write
  // nothing): answers the node after them, and whether they are only
  // blanks, which a reader drops.
  static pugi::xml_node TextRun(pugi::xml_node n, bool& blank) {
    blank = true;
    for (; n && (n.type() == pugi::node_pcdata || n.type() == pugi::node_declaration || IsDeclarationPi(n));
         n = n.next_sibling()) {
      if (!blank || n.type() != pugi::node_pcdata) continue;
      for (const char* c = n.value(); *c; ++c) {
        if (*c != ' ' && *c != '\t' && *c != '\n') {
          blank = false;
          break;
        }
      }
    }
    return n;
  }

  // The first node from n on that is written: anything but declarations and
  // text runs that write nothing. Inside an element holding text
  // (bBlanksAreText false) a run of blanks only writes nothing; inside an
  // element written whole on its line (bBlanksAreText true) it is text too,
  // and only a run without a character writes nothing.
  static pugi::xml_node NextWritten(pugi::xml_node n, bool bBlanksAreText = false) {
    while (n) {
      switch (n.type()) {
        case pugi::node_pcdata: {
          bool blank = false;
          const pugi::xml_node after = TextRun(n, blank);
          if (!blank) return n;
          if (bBlanksAreText)
            for (pugi::xml_node t = n; t != after; t = t.next_sibling())
              if (t.type() == pugi::node_pcdata && *t.value() != 0) return n;
          n = after;
          continue;
        }
        case pugi::node_declaration:
          break;
        case pugi::node_doctype:
          Fail("a document type stands inside an element");
        case pugi::node_pi:
          if (IsDeclarationPi(n)) break;
          return n;
        default:
          return n;
      }
      n = n.next_sibling();
    }
    return n;
  }

  // An element without anything written inside is written short; one that
  // holds text is written whole on its line, also when the text is blanks
  // only and the element holds nothing else; the others one child per line,
  // blank text between the children being their layout.
  static Shape ShapeOf(pugi::xml_node e) {
    bool any = false;
    for (pugi::xml_node n = NextWritten(e.first_child()); n; n = NextWritten(n.next_sibling())) {
      if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) return Shape::Inline;
      any = true;
    }
    if (any) return Shape::Block;
    return NextWritten(e.first_child(), true) ? Shape::Inline : Shape::Empty;
  }

  static void CheckDepth(std::size_t level) {
    if (level > kMaxDepth) Fail("the elements are nested deeper than " + std::to_string(kMaxDepth) + " levels");
  }

  // The root element and everything below it, one node per line.
  void Block(pugi::xml_node top) {
    pugi::xml_node n = top;
    std::size_t depth = 0;
    for (;;) {
      bool down = false;
      if (n.type() == pugi::node_element) {
        CheckDepth(depth + 1);
        Indent(depth);
        switch (ShapeOf(n)) {
          case Shape::Empty:
            StartTag(n);
            Ascii("/>");
            break;
          case Shape::Inline:
            Inline(n, depth + 1);
            break;
          case Shape::Block:
            StartTag(n);
            Put(u'>');
            down = true;
            break;
        }
        Ascii("\r\n");
      } else {
        Indent(depth);
        Other(n);
        Ascii("\r\n");
      }
      if (down) {
        // Below an element written one child per line nothing but blanks
        // stands between the children.
        n = NextWritten(n.first_child());
        ++depth;
        continue;
      }
      for (;;) {
        if (n == top) return;
        const pugi::xml_node next = NextWritten(n.next_sibling());
        if (next) {
          n = next;
          break;
        }
        n = n.parent();
        --depth;
        Indent(depth);
        EndTag(n);
        Ascii("\r\n");
      }
    }
  }

  // An element holding text and everything below it, on the current line.
  void Inline(pugi::xml_node top, std::size_t level) {
    pugi::xml_node n = top;
    for (;;) {
      pugi::xml_node after = n.next_sibling();
      bool down = false;
      switch (n.type()) {
        case pugi::node_element:
          CheckDepth(level);
          StartTag(n);
          if (ShapeOf(n) == Shape::Empty) {
            Ascii("/>");
          } else {
            Put(u'>');
            down = true;
          }
          break;
        case pugi::node_pcdata: {
          bool blank = false;
          after = TextRun(n, blank);
          // A reader takes the run as one text, and reads its escapes in
          // that text: the run is written as one value, so that a '_' at the
          // end of one node's text followed by another's is written as it
          // reads back.
          std::string joined;
          std::string_view value = n.value();
          if (n.next_sibling() != after) {
            for (pugi::xml_node t = n; t != after; t = t.next_sibling())
              if (t.type() == pugi::node_pcdata) joined += t.value();
            value = joined;
          }
          if (blank && !value.empty()) {
            // A reader drops text of blanks only: its first blank goes out
            // as a character reference, which the reader keeps.
            Ascii(value[0] == ' ' ? "&#32;" : value[0] == '\t' ? "&#9;" : "&#10;");
            value.remove_prefix(1);
          }
          Write(value, kStopsText);
          break;
        }
        default:
          Other(n);
          break;
      }
      if (down) {
        n = NextWritten(n.first_child(), true);
        ++level;
        continue;
      }
      for (;;) {
        if (n == top) return;
        const pugi::xml_node next = NextWritten(after, true);
        if (next) {
          n = next;
          break;
        }
        n = n.parent();
        --level;
        EndTag(n);
        after = n.next_sibling();
      }
    }
  }
};

}  // namespace

FileText::~FileText() {
  std::free(units_);
}

FileText::FileText(FileText&& other) noexcept
    : units_(std::exchange(other.units_, nullptr)), size_(std::exchange(other.size_, 0)) {}

FileText::FileText(char16_t* units, std::size_t size) : units_(units), size_(size) {
  if constexpr (std::endian::native == std::endian::big) {
    for (std::size_t i = 0; i < size_; ++i) units_[i] = static_cast<char16_t>((units_[i] >> 8) | (units_[i] << 8));
  }
}

std::string_view FileText::Bytes() const {
  return {reinterpret_cast<const char*>(units_), size_ * sizeof(char16_t)};
}

FileText FileForm(const XmlDoc& doc) {
  Writer w;
  w.Put(u'\xFEFF');
  w.Document(doc);
  std::size_t size = 0;
  char16_t* units = w.Release(size);
  return FileText(units, size);
}

std::string FileBytes(const XmlDoc& doc) {
  return std::string(FileForm(doc).Bytes());
}

std::string IndentedText(const XmlDoc& doc) {
  Writer w;
  w.Document(doc);
  return text::FromUtf16(w.Text());
}

}  // namespace qy::xmlfile
