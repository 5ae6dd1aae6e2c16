// The file form of the add-in's XML data files: strict reading and the
// indented writer.
//
// Reading takes a file only when a conforming XML 1.0 parser takes it: well
// formed, in the encoding it declares (UTF-8 or UTF-16, with or without
// byte-order mark; without one UTF-8), nested no deeper than kMaxDepth.
// Document types are read past: no entity of one is ever expanded and
// nothing outside the file is read. The text is decoded once, to UTF-8, and
// checked as it is; a quick scan takes the common forms of a document and
// leaves anything else to the full parser (libxml2), which gives the reason
// for a refusal.
//
// Writing gives UTF-16 little-endian text with byte-order mark, the
// declaration, one node per line, each level indented by a tab, CR LF line
// ends; an element that holds text is written whole on its line. The writer
// neither recurses nor writes what the reader would refuse.
//
// Element text of blanks only (spaces, tabs, line feeds), which a reader
// drops as layout, is written with its first blank as a character reference
// and reads back as it was: the text of an element that holds nothing else,
// and every text of an element that holds other text too. Blank text beside
// the children of an element that holds no other text is the layout of
// those children: the writer indents them instead, and the reader gives the
// element without it.
//
// Attribute values and element text read back exactly as they were written,
// also those holding a character XML 1.0 cannot carry (a control character
// other than tab, line feed and carriage return, U+FFFE, U+FFFF): such a
// character is written as "_xHHHH_", its code in four hexadecimal digits, as
// Office files write them, and a '_' that would otherwise read back as the
// start of such an escape as "_x005F_". The reader reads every "_xHHHH_" of
// a value back as its character. A value without either is written as it
// is, so files without them read as they always did.
#pragma once
#include <string>
#include <string_view>

#include "core/Process.h"

namespace qy::xmlfile {

// The deepest nesting of elements in a data file, the root element being
// level 1: deeper than any document the add-in makes. A deeper file is
// damaged; a deeper document is not written.
inline constexpr std::size_t kMaxDepth = 200;

// Reads the bytes of a file into doc. Answers why they were not taken, ""
// when they were (doc is then the file's document).
std::string Read(XmlDoc& doc, std::string_view bytes);

// The file form of a document as bytes. Raises ERR_GENERAL for a document
// that cannot be written as a well-formed one: no root element or more than
// one, text or CDATA outside the root, a name that is not an XML name, an
// attribute twice on one element, a document type inside an element, or
// nesting deeper than kMaxDepth. A character that XML cannot carry is escaped
// in attribute values and element text (see above) and written as U+FFFD in
// comments, CDATA sections and processing instructions; bytes that are not
// UTF-8 are written as U+FFFD.
std::string FileBytes(const XmlDoc& doc);

// The bytes of FileBytes in the writer's own buffer, handed on without a
// copy.
class FileText {
public:
  FileText(FileText&& other) noexcept;
  FileText(const FileText&) = delete;
  FileText& operator=(const FileText&) = delete;
  FileText& operator=(FileText&&) = delete;
  ~FileText();

  std::string_view Bytes() const;

private:
  friend FileText FileForm(const XmlDoc& doc);
  // Takes units (from std::malloc) and puts them in little-endian order.
  FileText(char16_t* units, std::size_t size);

  char16_t* units_;
  std::size_t size_;
};

// The file form of a document, as FileBytes, without copying it.
FileText FileForm(const XmlDoc& doc);
// The same text as UTF-8, without the byte-order mark.
std::string IndentedText(const XmlDoc& doc);

// The two judges of reading, open to tests that hold the quick one to the
// full one.
namespace detail {
// Whether the quick scan alone takes the text (UTF-8 without byte-order mark
// or NUL; utf16: the file was UTF-16) as well formed. The full parser judges
// what it leaves.
bool QuickScanTakes(std::string_view text, bool utf16);
// The full parser's reason for the bytes of a file; "" when it takes them.
std::string ParserReason(std::string_view bytes);
}  // namespace detail

}  // namespace qy::xmlfile
