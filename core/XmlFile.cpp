#include "core/XmlFile.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>
#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "core/HuntERR31.h"
#include "core/Text.h"
#include "core/XmlFileChars.h"

namespace qy::xmlfile {

namespace {

// Comments and processing instructions are kept, as the platform's DOM keeps
// them; document type declarations are skipped and never resolved.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_comments | pugi::parse_pi;

using namespace chars;
using chars::Decode;  // beside the decoding of whole files below

// --- Strict reading -----------------------------------------------------------------

enum class Encoding { Utf8, Utf16Le, Utf16Be };

// The encoding of the bytes by their byte-order mark (UTF-8 without one),
// and the number of bytes the mark takes.
Encoding EncodingOf(std::string_view bytes, std::size_t& markSize) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  markSize = 0;
  if (bytes.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) {
    markSize = 3;
    return Encoding::Utf8;
  }
  if (bytes.size() >= 2 && at(0) == 0xFF && at(1) == 0xFE) {
    markSize = 2;
    return Encoding::Utf16Le;
  }
  if (bytes.size() >= 2 && at(0) == 0xFE && at(1) == 0xFF) {
    markSize = 2;
    return Encoding::Utf16Be;
  }
  return Encoding::Utf8;
}

std::string Hex(unsigned value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%X", value);
  return buf;
}

// --- Decoding ------------------------------------------------------------------------

// A buffer from pugixml's allocator, so that a document can take it over.
class TextBuffer {
public:
  TextBuffer() = default;
  TextBuffer(const TextBuffer&) = delete;
  TextBuffer& operator=(const TextBuffer&) = delete;
  ~TextBuffer() {
    if (data_ != nullptr) pugi::get_memory_deallocation_function()(data_);
  }

  char* Allocate(std::size_t capacity) {
    data_ = static_cast<char*>(pugi::get_memory_allocation_function()(std::max<std::size_t>(capacity, 1)));
    if (data_ == nullptr) Raise(VBERR_OUT_OF_MEMORY, "Out of memory");
    return data_;
  }
  char* Release() { return std::exchange(data_, nullptr); }
  char* data() const { return data_; }

private:
  char* data_ = nullptr;
};

// Eight bytes, none of them NUL and all below 0x80.
bool AsciiBlock(const unsigned char* p) {
  constexpr std::uint64_t kLow = 0x0101010101010101ULL, kHigh = 0x8080808080808080ULL;
  std::uint64_t v = 0;
  std::memcpy(&v, p, sizeof v);
  return ((v & kHigh) | ((v - kLow) & ~v & kHigh)) == 0;
}

// Copies UTF-8 text to out; answers why it is not UTF-8 (or holds a NUL),
// "" when it is. size: the bytes before the fault.
std::string CopyUtf8(std::string_view text, char* out, std::size_t& size) {
  const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = begin + text.size();
  const unsigned char* p = begin;
  std::string reason;
  while (p < end) {
    while (end - p >= 8 && AsciiBlock(p)) p += 8;
    if (p == end) break;
    if (*p == 0) {
      reason = "The file holds a NUL character at byte " + std::to_string(p - begin) + ".";
      break;
    }
    if (*p < 0x80) {
      ++p;
      continue;
    }
    utf8proc_int32_t c = 0;
    const utf8proc_ssize_t n = utf8proc_iterate(p, end - p, &c);
    if (n <= 0) {
      reason = "The file is not UTF-8 text: byte " + Hex(*p) + " at " + std::to_string(p - begin) +
               " starts no UTF-8 character.";
      break;
    }
    p += n;
  }
  size = static_cast<std::size_t>(p - begin);
  std::memcpy(out, begin, size);
  return reason;
}

// Converts UTF-16 text to UTF-8 in out (room for 3 bytes per unit); answers
// why it is not UTF-16 (or holds a NUL), "" when it is. size: the bytes
// written before the fault.
template <bool BigEndian>
std::string ConvertUtf16(std::string_view text, char* out, std::size_t& size) {
  if (text.size() % 2 != 0) return "The UTF-16 file ends in half a character.";
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t units = text.size() / 2;
  const auto unit = [in](std::size_t i) -> char32_t {
    return BigEndian ? (in[2 * i] << 8) | in[2 * i + 1] : (in[2 * i + 1] << 8) | in[2 * i];
  };
  auto* o = reinterpret_cast<unsigned char*>(out);
  std::string reason;
  std::size_t i = 0;
  while (i < units) {
    // Four units of ASCII, none of them NUL, at a time.
    while (units - i >= 4) {
      const char32_t a = unit(i), b = unit(i + 1), c = unit(i + 2), d = unit(i + 3);
      if (((a | b | c | d) >= 0x80) || a == 0 || b == 0 || c == 0 || d == 0) break;
      o[0] = static_cast<unsigned char>(a);
      o[1] = static_cast<unsigned char>(b);
      o[2] = static_cast<unsigned char>(c);
      o[3] = static_cast<unsigned char>(d);
      o += 4;
      i += 4;
    }
    if (i == units) break;
    char32_t u = unit(i);
    if (u == 0) {
      reason = "The file holds a NUL character at byte " + std::to_string(2 * i) + ".";
      break;
    }
    if (u < 0x80) {
      *o++ = static_cast<unsigned char>(u);
    } else if (u < 0x800) {
      *o++ = static_cast<unsigned char>(0xC0 | (u >> 6));
      *o++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
    } else if (u < 0xD800 || u > 0xDFFF) {
      *o++ = static_cast<unsigned char>(0xE0 | (u >> 12));
      *o++ = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
      *o++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
    } else {
      const char32_t low = i + 1 < units ? unit(i + 1) : 0;
      if (u > 0xDBFF || low < 0xDC00 || low > 0xDFFF) {
        reason = "The file holds a lone UTF-16 surrogate " + Hex(u) + " at byte " + std::to_string(2 * i) + ".";
        break;
      }
      u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
      *o++ = static_cast<unsigned char>(0xF0 | (u >> 18));
      *o++ = static_cast<unsigned char>(0x80 | ((u >> 12) & 0x3F));
      *o++ = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
      *o++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
      ++i;
    }
    ++i;
  }
  size = static_cast<std::size_t>(o - reinterpret_cast<unsigned char*>(out));
  return reason;
}

// The first code points of UTF-8 text as ASCII ('?' for any other), for the
// declaration.
std::string StartOf(std::string_view text) {
  std::string start;
  for (std::size_t i = 0; i < text.size() && start.size() < 256; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80)
      start += static_cast<char>(c);
    else if (c >= 0xC0)
      start += '?';
  }
  return start;
}

// The encoding named by the declaration at the start of the text; "" when
// there is none.
std::string DeclaredEncoding(const std::string& start) {
  if (start.size() < 6 || start.compare(0, 5, "<?xml") != 0 || !IsBlank(start[5])) return {};
  const std::size_t end = start.find("?>");
  const std::string declaration = start.substr(0, end);
  const std::size_t name = declaration.find("encoding");
  if (name == std::string::npos) return {};
  std::size_t i = name + 8;
  while (i < declaration.size() && IsBlank(declaration[i])) ++i;
  if (i >= declaration.size() || declaration[i] != '=') return {};
  ++i;
  while (i < declaration.size() && IsBlank(declaration[i])) ++i;
  if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\'')) return {};
  const std::size_t close = declaration.find(declaration[i], i + 1);
  if (close == std::string::npos) return {};
  return declaration.substr(i + 1, close - i - 1);
}

// The bytes of a file as UTF-8 text without byte-order mark.
struct Decoded {
  TextBuffer buffer;
  std::size_t size = 0;
  bool utf16 = false;
  std::string_view text() const { return {buffer.data(), size}; }
};

// Decodes the bytes into decoded; answers why they are not text in the
// encoding they declare, "" when they are.
std::string Decode(std::string_view bytes, Decoded& decoded) {
  std::size_t markSize = 0;
  const Encoding encoding = EncodingOf(bytes, markSize);
  const std::string_view text = bytes.substr(markSize);
  decoded.utf16 = encoding != Encoding::Utf8;
  char* out = decoded.buffer.Allocate(decoded.utf16 ? text.size() / 2 * 3 : text.size());
  const std::string reason = encoding == Encoding::Utf8      ? CopyUtf8(text, out, decoded.size)
                             : encoding == Encoding::Utf16Le ? ConvertUtf16<false>(text, out, decoded.size)
                                                             : ConvertUtf16<true>(text, out, decoded.size);
  // A declaration that names another encoding comes first: it tells why the
  // bytes do not fit.
  const std::string declared = DeclaredEncoding(StartOf(decoded.text()));
  if (declared.empty()) return reason;
  const std::string actual = decoded.utf16 ? "UTF-16" : "UTF-8";
  if (!text::EqualsNoCase(declared, "UTF-8") && !text::EqualsNoCase(declared, "UTF-16"))
    return "The file declares the encoding '" + declared + "'; only UTF-8 and UTF-16 are read.";
  if (!text::EqualsNoCase(declared, actual))
    return "The file declares the encoding '" + declared + "' but is " + actual + " text.";
  return reason;
}

// What the well-formedness check keeps while it runs.
struct StrictParse {
  std::size_t depth = 0;
  std::string reason;
};

StrictParse& ParseOf(void* ctx) {
  return *static_cast<StrictParse*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
}

void StartElement(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int, int,
                  const xmlChar**) {
  StrictParse& s = ParseOf(ctx);
  if (++s.depth > kMaxDepth && s.reason.empty()) {
    s.reason = "The elements are nested deeper than " + std::to_string(kMaxDepth) + " levels.";
    xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
  }
}
void EndElement(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
  --ParseOf(ctx).depth;
}
void Ignore(void*, const xmlChar*, int) {}
void IgnoreText(void*, const xmlChar*) {}
void IgnorePi(void*, const xmlChar*, const xmlChar*) {}
void IgnoreSubset(void*, const xmlChar*, const xmlChar*, const xmlChar*) {}
// Nothing outside the file is ever read.
xmlParserInputPtr RefuseEntity(void*, const xmlChar*, const xmlChar*) {
  return nullptr;
}

void RecordError(void* ctx, xmlErrorPtr error) {
  StrictParse& s = ParseOf(ctx);
  if (!s.reason.empty() || error == nullptr || error->level != XML_ERR_FATAL) return;
  std::string message = error->message ? error->message : "The file is not well-formed XML";
  while (!message.empty() && IsBlank(message.back())) message.pop_back();
  s.reason = message + " (line " + std::to_string(error->line) + ", column " + std::to_string(error->int2) + ").";
}

// The parser's own messages (of its encoding layer) are not printed.
void Silent(void*, const char*, ...) {}

// Why the bytes are not a well-formed XML 1.0 document nested no deeper than
// kMaxDepth; "" when they are. Events only: no tree is built, entities are
// not substituted, no external subset or entity is loaded.
std::string CheckWellFormed(std::string_view bytes) {
  static std::once_flag init;
  std::call_once(init, [] { xmlInitParser(); });

  xmlSAXHandler sax;
  std::memset(&sax, 0, sizeof sax);
  xmlSAXVersion(&sax, 2);
  sax.startElementNs = StartElement;
  sax.endElementNs = EndElement;
  sax.characters = Ignore;
  sax.ignorableWhitespace = Ignore;
  sax.cdataBlock = Ignore;
  sax.comment = IgnoreText;
  sax.reference = IgnoreText;
  sax.processingInstruction = IgnorePi;
  sax.externalSubset = IgnoreSubset;
  sax.resolveEntity = RefuseEntity;
  sax.serror = RecordError;
  sax.warning = nullptr;
  sax.error = nullptr;
  sax.fatalError = nullptr;

  const xmlGenericErrorFunc genericError = xmlGenericError;
  void* const genericContext = xmlGenericErrorContext;
  xmlSetGenericErrorFunc(nullptr, Silent);

  StrictParse parse;
  if (bytes.empty()) return "The file is empty.";
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return "The file is too large to be a data file.";
  xmlParserCtxtPtr ctxt = xmlCreateMemoryParserCtxt(bytes.data(), static_cast<int>(bytes.size()));
  auto* handler = ctxt != nullptr ? static_cast<xmlSAXHandler*>(xmlMalloc(sizeof sax)) : nullptr;
  if (handler == nullptr) {
    if (ctxt != nullptr) xmlFreeParserCtxt(ctxt);
    xmlSetGenericErrorFunc(genericContext, genericError);
    Raise(VBERR_OUT_OF_MEMORY, "Out of memory");
  }
  std::memcpy(handler, &sax, sizeof sax);
  xmlFree(ctxt->sax);
  ctxt->sax = handler;
  ctxt->userData = ctxt;
  ctxt->_private = &parse;
  xmlCtxtUseOptions(ctxt, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  xmlParseDocument(ctxt);
  const bool wellFormed = ctxt->wellFormed != 0;
  if (ctxt->myDoc != nullptr) xmlFreeDoc(ctxt->myDoc);
  xmlFreeParserCtxt(ctxt);
  xmlSetGenericErrorFunc(genericContext, genericError);

  if (parse.reason.empty() && !wellFormed) parse.reason = "The file is not well-formed XML.";
  return parse.reason;
}

// --- The quick scan ---------------------------------------------------------------------

// Bytes that end a plain run, by where they stand.
enum : unsigned char {
  kEndsText = 1,     // character data: '<', '&', ']'
  kEndsDouble = 2,   // attribute value in '"': '<', '&', '"'
  kEndsSingle = 4,   // attribute value in '\'': '<', '&', '\''
  kEndsComment = 8,  // '-'
  kEndsPi = 16,      // '?'
  kEndsCData = 32,   // ']'
  kEndsAll = 63,     // everywhere: control characters, and 0xEF that may start U+FFFE or U+FFFF
  kNameStart = 64,   // ASCII that starts a name (':' is left to the full parser)
  kNameChar = 128,   // ASCII inside a name
};

constexpr std::array<unsigned char, 256> kByteClasses = [] {
  std::array<unsigned char, 256> t{};
  for (int c = 0; c < 0x20; ++c)
    if (c != '\t' && c != '\n' && c != '\r') t[c] = kEndsAll;
  t[0xEF] = kEndsAll;
  t['<'] = kEndsText | kEndsDouble | kEndsSingle;
  t['&'] = kEndsText | kEndsDouble | kEndsSingle;
  t[']'] = kEndsText | kEndsCData;
  t['"'] = kEndsDouble;
  t['\''] = kEndsSingle;
  t['-'] = kEndsComment | kNameChar;
  t['?'] = kEndsPi;
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = kNameStart | kNameChar;
  for (int c = 'a'; c <= 'z'; ++c) t[c] = kNameStart | kNameChar;
  t['_'] = kNameStart | kNameChar;
  for (int c = '0'; c <= '9'; ++c) t[c] = kNameChar;
  t['.'] = kNameChar;
  return t;
}();

// Texts at least this long are left to the full parser, whose limits on
// the length of texts and of its input they could reach.
constexpr std::size_t kQuickTextLimit = XML_MAX_TEXT_LENGTH;
// Names longer than this are left to the full parser.
constexpr std::size_t kQuickNameLimit = 1000;

// A scan of UTF-8 text (without NUL) that takes only what is certainly a
// well-formed XML 1.0 document nested no deeper than kMaxDepth: a
// declaration of version 1.0, comments, processing instructions, elements,
// attributes, character data, references to the five predefined entities and
// to characters, CDATA sections. Whatever it does not take (a document type,
// a name with a colon, an xmlns attribute, anything doubtful or wrong) is
// left to the full parser, which gives the reason. Iterative: the open
// elements are a list.
class QuickScan {
public:
  QuickScan(std::string_view text, bool utf16)
      : p_(reinterpret_cast<const unsigned char*>(text.data())), end_(p_ + text.size()), utf16_(utf16) {}

  bool Takes() {
    if (static_cast<std::size_t>(end_ - p_) >= kQuickTextLimit) return false;
    if (Starts("<?xml") && IsBlank(At(5)) && !Declaration()) return false;
    bool root = false;
    for (;;) {
      SkipBlanks();
      if (p_ == end_) return root;
      if (*p_ != '<') return false;
      if (Starts("<!--")) {
        if (!Comment()) return false;
      } else if (At(1) == '?') {
        if (!Pi()) return false;
      } else {
        if (root || !Element()) return false;
        root = true;
      }
    }
  }

private:
  using Name = std::string_view;

  const unsigned char* p_;
  const unsigned char* end_;
  bool utf16_;
  std::vector<Name> open_;        // the elements open, the root first
  std::vector<Name> attributes_;  // those of the start tag being read

  static unsigned char Class(unsigned char c) { return kByteClasses[c]; }

  // The byte k places on (0 past the end: the text holds no NUL).
  unsigned char At(std::ptrdiff_t k) const { return k < end_ - p_ ? p_[k] : 0; }

  bool Starts(std::string_view s) const {
    return static_cast<std::size_t>(end_ - p_) >= s.size() && std::memcmp(p_, s.data(), s.size()) == 0;
  }
  bool Skip(std::string_view s) {
    if (!Starts(s)) return false;
    p_ += s.size();
    return true;
  }
  bool SkipBlanks() {
    const unsigned char* from = p_;
    while (p_ < end_ && IsBlank(static_cast<char>(*p_))) ++p_;
    return p_ != from;
  }
  void SkipPlain(unsigned char ends) {
    while (p_ < end_ && (Class(*p_) & ends) == 0) ++p_;
  }

  // At a byte that ends every run: a character XML has (one starting with
  // 0xEF other than U+FFFE and U+FFFF) is passed.
  bool PassCharacter() {
    if (*p_ != 0xEF || (At(1) == 0xBF && (At(2) == 0xBE || At(2) == 0xBF))) return false;
    ++p_;
    return true;
  }

  // An XML name without colon, at most kQuickNameLimit bytes; "" when there
  // is none.
  Name ReadName() {
    const unsigned char* from = p_;
    bool first = true;
    while (p_ < end_) {
      if (*p_ < 0x80) {
        if ((Class(*p_) & (first ? kNameStart : kNameChar)) == 0) break;
        ++p_;
      } else {
        const unsigned char* at = p_;
        const char32_t c = Decode(p_, end_);
        if (!(first ? IsNameStartChar(c) : IsNameChar(c))) {
          p_ = at;
          break;
        }
      }
      first = false;
    }
    const auto size = static_cast<std::size_t>(p_ - from);
    if (size > kQuickNameLimit) return {};
    return {reinterpret_cast<const char*>(from), size};
  }

  // S? '=' S? and a quoted value of a declaration.
  bool DeclarationValue(std::string_view& value) {
    SkipBlanks();
    if (!Skip("=")) return false;
    SkipBlanks();
    const unsigned char quote = At(0);
    if (quote != '"' && quote != '\'') return false;
    const auto* close = static_cast<const unsigned char*>(std::memchr(p_ + 1, quote, end_ - p_ - 1));
    if (close == nullptr) return false;
    value = {reinterpret_cast<const char*>(p_ + 1), static_cast<std::size_t>(close - p_ - 1)};
    p_ = close + 1;
    return true;
  }

  // '<?xml' S 'version' Eq '1.0' (S 'encoding' Eq name)? (S 'standalone'
  // Eq ('yes' | 'no'))? S? '?>', the encoding being the text's own; UTF-16
  // text names it.
  bool Declaration() {
    p_ += 5;
    SkipBlanks();
    std::string_view value;
    if (!Skip("version") || !DeclarationValue(value) || value != "1.0") return false;
    bool blank = SkipBlanks();
    if (blank && Skip("encoding")) {
      if (!DeclarationValue(value) || !text::EqualsNoCase(value, utf16_ ? "UTF-16" : "UTF-8")) return false;
      blank = SkipBlanks();
    } else if (utf16_) {
      return false;
    }
    if (blank && Skip("standalone")) {
      if (!DeclarationValue(value) || (value != "yes" && value != "no")) return false;
      SkipBlanks();
    }
    return Skip("?>");
  }

  // Characters XML has up to and past close, whose first byte ends the runs
  // of ends; in a comment "--" comes only in its close.
  bool Through(unsigned char ends, std::string_view close) {
    const bool comment = close == "-->";
    for (;;) {
      SkipPlain(ends);
      if (p_ == end_) return false;
      if (*p_ == static_cast<unsigned char>(close[0])) {
        if (Skip(close)) return true;
        if (comment && At(1) == '-') return false;
        ++p_;
      } else if (!PassCharacter()) {
        return false;
      }
    }
  }

  // '<!--' ((Char - '-') | ('-' (Char - '-')))* '-->'
  bool Comment() {
    p_ += 4;
    return Through(kEndsComment, "-->");
  }

  // '<?' target (S Char*)? '?>', the target not beginning with "xml" in any
  // case.
  bool Pi() {
    p_ += 2;
    const Name target = ReadName();
    if (target.empty() || (target.size() >= 3 && text::EqualsNoCase(target.substr(0, 3), "xml"))) return false;
    if (Skip("?>")) return true;
    return SkipBlanks() && Through(kEndsPi, "?>");
  }

  // '<![CDATA[' Char* ']]>'
  bool CData() {
    p_ += 9;
    return Through(kEndsCData, "]]>");
  }

  // '&#' [0-9]+ ';', '&#x' [0-9a-fA-F]+ ';' naming a character XML has, or
  // one of the five predefined entities.
  bool Reference() {
    ++p_;
    if (!Skip("#")) return Skip("lt;") || Skip("gt;") || Skip("amp;") || Skip("apos;") || Skip("quot;");
    const bool hex = Skip("x");
    char32_t value = 0;
    int digits = 0;
    for (; p_ < end_; ++p_, ++digits) {
      const unsigned char c = *p_;
      int digit = -1;
      if (c >= '0' && c <= '9')
        digit = c - '0';
      else if (hex && c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
      else if (hex && c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
      if (digit < 0) break;
      if (digits == 8) return false;
      value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
    }
    return digits > 0 && Skip(";") && IsXmlChar(value);
  }

  bool AttributeValue() {
    const unsigned char quote = *p_++;
    const unsigned char ends = quote == '"' ? kEndsDouble : kEndsSingle;
    for (;;) {
      SkipPlain(ends);
      if (p_ == end_) return false;
      if (*p_ == quote) {
        ++p_;
        return true;
      }
      if (*p_ == '&') {
        if (!Reference()) return false;
      } else if (*p_ == '<' || !PassCharacter()) {
        return false;
      }
    }
  }

  // '<' Name (S Attribute)* S? ('>' | '/>'), the attributes each once; empty:
  // whether it was '/>'.
  bool StartTag(bool& empty) {
    ++p_;
    const Name name = ReadName();
    if (name.empty()) return false;
    attributes_.clear();
    for (;;) {
      const bool blank = SkipBlanks();
      if (Skip(">")) {
        empty = false;
        break;
      }
      if (Skip("/>")) {
        empty = true;
        break;
      }
      if (!blank) return false;
      const Name attribute = ReadName();
      if (attribute.empty() || attribute == "xmlns") return false;
      if (attributes_.size() >= 64 || std::find(attributes_.begin(), attributes_.end(), attribute) != attributes_.end())
        return false;
      attributes_.push_back(attribute);
      SkipBlanks();
      if (!Skip("=")) return false;
      SkipBlanks();
      if (At(0) != '"' && At(0) != '\'') return false;
      if (!AttributeValue()) return false;
    }
    if (!empty) open_.push_back(name);
    return true;
  }

  // '</' Name S? '>' closing the innermost open element.
  bool EndTag() {
    p_ += 2;
    if (ReadName() != open_.back()) return false;
    SkipBlanks();
    if (!Skip(">")) return false;
    open_.pop_back();
    return true;
  }

  // The root element and everything inside it.
  bool Element() {
    open_.clear();
    for (;;) {
      // At the '<' of a start tag.
      if (open_.size() >= kMaxDepth) return false;
      bool empty = false;
      if (!StartTag(empty)) return false;
      // Content up to the next start tag, or to the end of the root.
      for (;;) {
        if (open_.empty()) return true;
        SkipPlain(kEndsText);
        if (p_ == end_) return false;
        if (*p_ == '<') {
          if (At(1) == '/') {
            if (!EndTag()) return false;
          } else if (Starts("<!--")) {
            if (!Comment()) return false;
          } else if (Starts("<![CDATA[")) {
            if (!CData()) return false;
          } else if (At(1) == '?') {
            if (!Pi()) return false;
          } else {
            break;
          }
        } else if (*p_ == '&') {
          if (!Reference()) return false;
        } else if (*p_ == ']') {
          if (Starts("]]>")) return false;
          ++p_;
        } else if (!PassCharacter()) {
          return false;
        }
      }
    }
  }
};

// --- Escapes of characters XML cannot carry --------------------------------------

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The value with each "_xHHHH_" read back as the character of that code (the
// writer's escape of a character XML cannot carry, or of a '_' that would
// look like one). Code 0 and the surrogates stand for no character and stay
// as they are. Answers false when the value holds no escape.
bool Unescaped(std::string_view value, std::string& out) {
  std::size_t at = value.find("_x");
  if (at == std::string_view::npos) return false;
  bool changed = false;
  out.clear();
  std::size_t done = 0;
  for (; at != std::string_view::npos; at = value.find("_x", at + 1)) {
    if (at + 7 > value.size() || value[at + 6] != '_' ||
        !std::all_of(value.begin() + static_cast<std::ptrdiff_t>(at + 2),
                     value.begin() + static_cast<std::ptrdiff_t>(at + 6), IsHexDigit))
      continue;
    const auto code = static_cast<char32_t>(std::stoul(std::string(value.substr(at + 2, 4)), nullptr, 16));
    if (code == 0 || (code >= 0xD800 && code < 0xE000)) continue;
    out.append(value.substr(done, at - done));
    utf8proc_uint8_t encoded[4];
    const utf8proc_ssize_t n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(code), encoded);
    out.append(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(n));
    done = at + 7;
    at += 6;
    changed = true;
  }
  if (changed) out.append(value.substr(done));
  return changed;
}

// Reads back the escapes in every attribute value and element text.
void ReadEscapes(XmlDoc& doc) {
  std::string value;
  pugi::xml_node n = doc.first_child();
  while (n) {
    if (n.type() == pugi::node_element) {
      for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
        if (Unescaped(a.value(), value)) a.set_value(value.c_str());
    } else if (n.type() == pugi::node_pcdata) {
      if (Unescaped(n.value(), value)) n.set_value(value.c_str());
    }
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && !n.next_sibling()) n = n.parent();
    if (n) n = n.next_sibling();
  }
}

}  // namespace

std::string Read(XmlDoc& doc, std::string_view bytes) {
  Decoded decoded;
  std::string reason = Decode(bytes, decoded);
  if (!reason.empty()) return reason;
  // The quick scan takes the files the add-in writes; the full parser judges
  // the others, on the bytes as they came, and tells why it refuses them.
  if (bytes.size() >= kQuickTextLimit || !QuickScan(decoded.text(), decoded.utf16).Takes()) {
    reason = CheckWellFormed(bytes);
    if (!reason.empty()) return reason;
  }
  const std::size_t size = decoded.size;
  const bool mayHoldEscapes = decoded.text().find("_x") != std::string_view::npos;
  const pugi::xml_parse_result result =
      doc.load_buffer_inplace_own(decoded.buffer.Release(), size, kParseOptions, pugi::encoding_utf8);
  if (!result) return result.description();
  if (mayHoldEscapes) ReadEscapes(doc);
  return {};
}

namespace detail {

bool QuickScanTakes(std::string_view text, bool utf16) {
  return QuickScan(text, utf16).Takes();
}

std::string ParserReason(std::string_view bytes) {
  return CheckWellFormed(bytes);
}

}  // namespace detail

}  // namespace qy::xmlfile
