#include "core/XmlFile.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>
#include <utf8proc.h>

#include <climits>
#include <cstring>
#include <mutex>

#include "core/HuntERR31.h"
#include "core/Text.h"

namespace qy::xmlfile {

namespace {

// Comments and processing instructions are kept, as the platform's DOM keeps
// them; document type declarations are skipped and never resolved.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_comments | pugi::parse_pi;

// Blanks as the parser of the platform's DOM skips them between markup.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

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

// Why the text is not UTF-8 (or holds a NUL); "" when it is. The first code
// points go to start, as ASCII, for the declaration.
std::string CheckUtf8(std::string_view text, std::string& start) {
  const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = begin + text.size();
  for (const unsigned char* p = begin; p < end;) {
    if (*p == 0) return "The file holds a NUL character at byte " + std::to_string(p - begin) + ".";
    if (*p < 0x80) {
      if (start.size() < 256) start += static_cast<char>(*p);
      ++p;
      continue;
    }
    utf8proc_int32_t c = 0;
    const utf8proc_ssize_t n = utf8proc_iterate(p, end - p, &c);
    if (n <= 0) {
      return "The file is not UTF-8 text: byte " + Hex(*p) + " at " + std::to_string(p - begin) +
             " starts no UTF-8 character.";
    }
    if (start.size() < 256) start += '?';
    p += n;
  }
  return {};
}

// Why the text is not UTF-16 (or holds a NUL); "" when it is.
std::string CheckUtf16(std::string_view text, bool bigEndian, std::string& start) {
  if (text.size() % 2 != 0) return "The UTF-16 file ends in half a character.";
  const auto unit = [&](std::size_t i) {
    const auto a = static_cast<unsigned char>(text[i]), b = static_cast<unsigned char>(text[i + 1]);
    return static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
  };
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const char16_t u = unit(i);
    if (u == 0) return "The file holds a NUL character at byte " + std::to_string(i) + ".";
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 2 < text.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
        i += 2;
        if (start.size() < 256) start += '?';
        continue;
      }
    }
    if (u >= 0xD800 && u <= 0xDFFF) {
      return "The file holds a lone UTF-16 surrogate " + Hex(u) + " at byte " + std::to_string(i) + ".";
    }
    if (start.size() < 256) start += u < 0x80 ? static_cast<char>(u) : '?';
  }
  return {};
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

// Why the bytes are not text in the encoding they declare; "" when they are.
std::string CheckEncoding(std::string_view bytes) {
  std::size_t markSize = 0;
  const Encoding encoding = EncodingOf(bytes, markSize);
  const std::string_view text = bytes.substr(markSize);
  std::string start;
  const std::string reason =
      encoding == Encoding::Utf8 ? CheckUtf8(text, start) : CheckUtf16(text, encoding == Encoding::Utf16Be, start);
  // A declaration that names another encoding comes first: it tells why the
  // bytes do not fit.
  const std::string declared = DeclaredEncoding(start);
  if (declared.empty()) return reason;
  const std::string actual = encoding == Encoding::Utf8 ? "UTF-8" : "UTF-16";
  if (!text::EqualsNoCase(declared, "UTF-8") && !text::EqualsNoCase(declared, "UTF-16"))
    return "The file declares the encoding '" + declared + "'; only UTF-8 and UTF-16 are read.";
  if (!text::EqualsNoCase(declared, actual))
    return "The file declares the encoding '" + declared + "' but is " + actual + " text.";
  return reason;
}

// What the well-formedness check keeps while it runs.
struct StrictParse {
  std::string reason;
};

StrictParse& ParseOf(void* ctx) {
  return *static_cast<StrictParse*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
}

void IgnoreStart(void*, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int, int,
                 const xmlChar**) {}
void IgnoreEnd(void*, const xmlChar*, const xmlChar*, const xmlChar*) {}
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

// Why the bytes are not a well-formed XML 1.0 document; "" when they are. Events only: no tree is built, entities are
// not substituted, no external subset or entity is loaded.
std::string CheckWellFormed(std::string_view bytes) {
  static std::once_flag init;
  std::call_once(init, [] { xmlInitParser(); });

  xmlSAXHandler sax;
  std::memset(&sax, 0, sizeof sax);
  xmlSAXVersion(&sax, 2);
  sax.startElementNs = IgnoreStart;
  sax.endElementNs = IgnoreEnd;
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

}  // namespace

std::string Read(XmlDoc& doc, std::string_view bytes) {
  std::string reason = CheckEncoding(bytes);
  if (reason.empty()) reason = CheckWellFormed(bytes);
  if (!reason.empty()) return reason;
  const pugi::xml_parse_result result = doc.load_buffer(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_auto);
  if (!result) return result.description();
  return {};
}

}  // namespace qy::xmlfile
