// The file form of data files: what the strict reader refuses and takes,
// entities never expanded.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/Process.h"
#include "core/Text.h"
#include "core/XmlFile.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

// --- Helpers ---------------------------------------------------------------------

std::string Utf16(std::u16string_view s, bool bigEndian, bool mark = true) {
  std::string bytes;
  if (mark) bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t c : s) {
    const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
    bytes += bigEndian ? hi : lo;
    bytes += bigEndian ? lo : hi;
  }
  return bytes;
}
std::string Utf16(std::string_view utf8, bool bigEndian = false, bool mark = true) {
  return Utf16(std::u16string_view(text::ToUtf16(utf8)), bigEndian, mark);
}

// The reader's reason for the bytes ("" when it takes them).
std::string Reason(std::string_view bytes) {
  XmlDoc doc;
  return xmlfile::Read(doc, bytes);
}

std::string Raw(const XmlDoc& doc) {
  std::ostringstream os;
  doc.save(os, "", pugi::format_raw | pugi::format_no_declaration);
  return os.str();
}

class XmlFileTest : public CoreTest {};

// --- Reading ----------------------------------------------------------------------

TEST_F(XmlFileTest, TheReaderRefusesWhatAConformingParserRefuses) {
  const std::u16string loneHigh = u"<a>x\xD800y</a>";
  const std::u16string loneLow = u"<a>x\xDC00</a>";
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;  // a part of the reason
  } cases[] = {
      {"two roots", "<Settings/><Settings/>", "Extra content at the end of the document"},
      {"a second root after the first", "<Settings><A/></Settings>\r\n<Settings/>", "Extra content"},
      {"text after the root", "<Settings/>text", "Extra content"},
      {"text before the root", "text<Settings/>", "Start tag expected"},
      {"no root", "<?xml version=\"1.0\"?>\r\n<!-- nothing -->", "Start tag expected"},
      {"an empty file", "", "The file is empty"},
      {"an undefined entity", "<a>&nbsp;</a>", "Entity 'nbsp' not defined"},
      {"an attribute twice", "<a x=\"1\" x=\"2\"/>", "Attribute x redefined"},
      {"< in an attribute value", "<a x=\"1<2\"/>", "Unescaped '<' not allowed in attributes values"},
      {"a bare &", "<a>this & that</a>", "xmlParseEntityRef: no name"},
      {"a bare & in an attribute", "<a x=\"this & that\"/>", "xmlParseEntityRef: no name"},
      {"tags that do not match", "<a><b></a></b>", "Opening and ending tag mismatch"},
      {"-- in a comment", "<a><!-- a -- b --></a>", "Double hyphen within comment"},
      {"]]> in text", "<a>x]]>y</a>", "Sequence ']]>' not allowed in content"},
      {"a reference to a character XML has not", "<a>&#1;</a>", "invalid xmlChar value 1"},
      {"a control character", "<a>\x01</a>", "invalid Char value 1"},
      {"a declaration after the start", "\r\n<?xml version=\"1.0\"?><a/>", "XML declaration allowed only at the start"},
      {"a document type after the root", "<a/><!DOCTYPE a>", "Extra content"},
      {"Windows-1252 without a declaration", "<a>Caf\xE9 Cr\xE8me</a>", "is not UTF-8 text: byte 0xE9"},
      {"a declared encoding other than UTF-8 and UTF-16",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>Caf\xE9</a>", "declares the encoding 'ISO-8859-1'"},
      {"Windows-1252 declared", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a/>", "only UTF-8 and UTF-16"},
      {"UTF-16 declared on UTF-8 text", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>", "but is UTF-8 text"},
      {"UTF-8 declared on UTF-16 text", Utf16("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>"), "but is UTF-16 text"},
      {"a lone high surrogate", Utf16(loneHigh, false), "lone UTF-16 surrogate 0xD800"},
      {"a lone low surrogate", Utf16(loneLow, true), "lone UTF-16 surrogate 0xDC00"},
      {"half a UTF-16 character", Utf16("<a/>") + "\x20", "half a character"},
      {"UTF-16 without byte-order mark", Utf16("<a/>", false, false), "NUL character"},
      {"a UTF-8 surrogate", "<a>\xED\xA0\x80</a>", "byte 0xED"},
      {"an overlong UTF-8 form", "<a>\xC0\xBC</a>", "byte 0xC0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string reason = Reason(c.bytes);
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
  }
}

TEST_F(XmlFileTest, TheReaderTakesWhatAConformingParserTakes) {
  const std::string body =
      "<Settings Version=\"4.0\"><!--c--><?app run?><A x=\"&lt;&amp;&#233;\">t&#x20AC;</A>"
      "<B><![CDATA[<raw>]]></B><C>\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80</C></Settings>";
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"UTF-8", body},
      {"UTF-8 with byte-order mark", "\xEF\xBB\xBF" + body},
      {"UTF-8 declared", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n" + body},
      {"UTF-16LE", Utf16(R"(<?xml version="1.0" encoding="UTF-16" standalone="no"?>)" + std::string("\r\n") + body)},
      {"UTF-16BE", Utf16(body, true)},
      {"a document type with its entities", "<!DOCTYPE Settings [<!ENTITY e \"x\">]>" + body},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    XmlDoc doc;
    ASSERT_EQ(xmlfile::Read(doc, c.bytes), "");
    pugi::xml_node root = doc.child("Settings");
    EXPECT_STREQ(root.attribute("Version").value(), "4.0");
    EXPECT_STREQ(root.child("A").attribute("x").value(), "<&\xC3\xA9");
    EXPECT_STREQ(root.child("A").text().get(), "t\xE2\x82\xAC");
    EXPECT_STREQ(root.child("B").text().get(), "<raw>");
    EXPECT_STREQ(root.child("C").text().get(), "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80");
  }
}

// Entities of a document type stay references; nothing outside the file is
// read; entities that grow without bound are refused.
TEST_F(XmlFileTest, DocumentTypesAndEntitiesAreNeverExpanded) {
  const std::filesystem::path secret = root / "secret.txt";
  WriteBytes(secret, "SECRET");
  const std::string xml = "<!DOCTYPE a [<!ENTITY e \"expanded\"><!ENTITY ext SYSTEM \"file://" + secret.string() +
                          "\"><!ENTITY % p SYSTEM \"file://" + secret.string() + "\"> %p;]><a x=\"&e;\">&e;&ext;</a>";
  XmlDoc doc;
  ASSERT_EQ(xmlfile::Read(doc, xml), "");
  EXPECT_STREQ(doc.child("a").attribute("x").value(), "&e;");
  EXPECT_STREQ(doc.child("a").text().get(), "&e;&ext;");
  EXPECT_EQ(Raw(doc).find("SECRET"), std::string::npos);
  EXPECT_EQ(Raw(doc).find("expanded"), std::string::npos);

  XmlDoc external;
  EXPECT_EQ(xmlfile::Read(external, "<!DOCTYPE a SYSTEM \"http://example.invalid/a.dtd\"><a/>"), "");

  std::string laughs = "<!DOCTYPE a [<!ENTITY l0 \"ha\">";
  for (int i = 1; i <= 9; ++i) {
    laughs += "<!ENTITY l" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) laughs += "&l" + std::to_string(i - 1) + ";";
    laughs += "\">";
  }
  laughs += "]><a>&l9;</a>";
  EXPECT_NE(Reason(laughs), "");
}

}  // namespace
}  // namespace qy::test
