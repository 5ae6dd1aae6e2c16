#include <gmock/gmock.h>
// The file form of data files: what the strict reader refuses and takes,
// entities never expanded, the indented writer's bytes (the same as those of
// the writer that went through a second document), and nesting far deeper
// than the limit both ways.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/XmlFile.h"
#include "resources/Resources.h"
#include "tests/core/Fixture.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace qy::test {
namespace {

constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_comments | pugi::parse_pi;

// --- The classic writer -----------------------------------------------------------
// The writer as it was first written: an indented text, read back into a
// second document, written again and converted to UTF-16. Kept here to hold
// the present writer to the same bytes.
namespace classic {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kDeclaration = R"(<?xml version="1.0" encoding="UTF-16" standalone="no"?>)";

// Escapes a value for an attribute (quote = true) or for element text. Line
// breaks and tabs in attribute values, and carriage returns in text, go out
// as character references so that a reader's white-space and line-end
// normalisation gives the same value back.
void AppendEscaped(std::string& out, std::string_view s, bool quote) {
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        if (quote)
          out += "&quot;";
        else
          out += c;
        break;
      case '\r':
        out += "&#13;";
        break;
      case '\n':
        if (quote)
          out += "&#10;";
        else
          out += c;
        break;
      case '\t':
        if (quote)
          out += "&#9;";
        else
          out += c;
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "&#" + std::to_string(static_cast<int>(c)) + ";";
        } else {
          out += c;
        }
        break;
    }
  }
}

void AppendCData(std::string& out, std::string_view s) {
  // "]]>" cannot stand inside a section: it is split over two sections.
  out += "<![CDATA[";
  out += text::Replace(s, "]]>", "]]]]><![CDATA[>");
  out += "]]>";
}

void AppendComment(std::string& out, std::string_view s) {
  out += "<!--";
  for (std::size_t i = 0; i < s.size(); ++i) {
    out += s[i];
    // "--" and a final "-" would end or break the comment.
    if (s[i] == '-' && (i + 1 == s.size() || s[i + 1] == '-')) out += ' ';
  }
  out += "-->";
}

void AppendPi(std::string& out, pugi::xml_node n) {
  out += "<?";
  out += n.name();
  const std::string_view value = n.value();
  if (!value.empty()) {
    out += ' ';
    out += text::Replace(value, "?>", "? >");
  }
  out += "?>";
}

void AppendStartTag(std::string& out, pugi::xml_node n) {
  out += '<';
  out += n.name();
  for (pugi::xml_attribute a : n.attributes()) {
    out += ' ';
    out += a.name();
    out += "=\"";
    AppendEscaped(out, a.value(), true);
    out += '"';
  }
}

bool HoldsText(pugi::xml_node n) {
  for (pugi::xml_node c : n.children())
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) return true;
  return false;
}

// A node and everything below it on the current line, without line breaks.
void AppendInline(std::string& out, pugi::xml_node n) {
  switch (n.type()) {
    case pugi::node_element:
      AppendStartTag(out, n);
      if (!n.first_child()) {
        out += "/>";
        return;
      }
      out += '>';
      for (pugi::xml_node c : n.children()) AppendInline(out, c);
      out += "</";
      out += n.name();
      out += '>';
      return;
    case pugi::node_pcdata:
      AppendEscaped(out, n.value(), false);
      return;
    case pugi::node_cdata:
      AppendCData(out, n.value());
      return;
    case pugi::node_comment:
      AppendComment(out, n.value());
      return;
    case pugi::node_pi:
      AppendPi(out, n);
      return;
    case pugi::node_doctype:
      out += "<!DOCTYPE ";
      out += n.value();
      out += '>';
      return;
    default:
      return;  // declarations: the writer puts its own first
  }
}

// One node per line, each level indented by one tab. An element that holds
// text is written whole on its line, so that its text stays as it is.
void AppendIndented(std::string& out, pugi::xml_node n, std::size_t depth) {
  if (n.type() == pugi::node_declaration || n.type() == pugi::node_null) return;
  out.append(depth, '\t');
  if (n.type() != pugi::node_element || !n.first_child() || HoldsText(n)) {
    AppendInline(out, n);
    out += kCrLf;
    return;
  }
  AppendStartTag(out, n);
  out += '>';
  out += kCrLf;
  for (pugi::xml_node c : n.children()) AppendIndented(out, c, depth + 1);
  out.append(depth, '\t');
  out += "</";
  out += n.name();
  out += '>';
  out += kCrLf;
}

std::string IndentedXml(const XmlDoc& oDoc) {
  std::string out(kDeclaration);
  out += kCrLf;
  for (pugi::xml_node n : oDoc.children()) AppendIndented(out, n, 0);
  return out;
}

// The bytes written, or "" when the second document could not be read.
std::string FileBytes(const XmlDoc& doc) {
  const std::string indented = IndentedXml(doc);
  XmlDoc second;
  if (!second.load_buffer(indented.data(), indented.size(), kParseOptions, pugi::encoding_utf8)) return {};
  const std::u16string wide = text::ToUtf16(IndentedXml(second));
  std::string bytes = "\xFF\xFE";
  for (char16_t c : wide) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>((c >> 8) & 0xFF);
  }
  return bytes;
}

}  // namespace classic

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

std::string Nested(std::size_t depth) {
  std::string xml;
  for (std::size_t i = 0; i < depth; ++i) xml += "<a>";
  for (std::size_t i = 0; i < depth; ++i) xml += "</a>";
  return xml;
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
      {"nesting one level too deep", Nested(xmlfile::kMaxDepth + 1), "nested deeper than 200 levels"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string reason = Reason(c.bytes);
    EXPECT_THAT(reason, HasSubstr(c.reason)) << reason;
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
  EXPECT_EQ(Reason(Nested(xmlfile::kMaxDepth)), "");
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
  EXPECT_THAT(Raw(doc), Not(HasSubstr("SECRET")));
  EXPECT_THAT(Raw(doc), Not(HasSubstr("expanded")));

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

// --- Writing -------------------------------------------------------------------------

// Documents made of every kind of node in odd places: text only of blanks,
// line ends of each kind, "--", "]]>", "?>", processing instructions of the
// reserved name, declarations inside elements.
XmlDocPtr RandomDocument(std::mt19937& random) {
  const auto pick = [&](const auto& list) { return list[random() % std::size(list)]; };
  const char* const names[] = {"Settings",
                               "Section",
                               "Property",
                               "a",
                               "b-c.d",
                               "x_1",
                               "Gr\xC3\xB6\xC3\x9F"
                               "e",
                               "ns:p"};
  const char* const values[] = {"",
                                " ",
                                "plain",
                                "a & b < c > d \" e ' f",
                                "line 1\r\nline 2\nline 3\rend",
                                "\ttab",
                                "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80",
                                "]]>",
                                "  lead and trail  "};
  const char* const texts[] = {"", " ", "\n\t  ", "text", "a\r\nb", "x & y < z", " lead", "\xC3\xA4", "\r", "\n"};
  const char* const others[] = {"", "x", "a--b-", "-", "x\r\ny\rz", "a]]>b", "]]>", " ? > ?>", "  lead"};
  auto doc = std::make_shared<XmlDoc>();
  if (random() % 2) doc->append_child(pugi::node_comment).set_value(pick(others));
  std::vector<std::pair<pugi::xml_node, int>> open{{doc->append_child(pick(names)), 1}};
  for (int count = 0; count < 60 && !open.empty(); ++count) {
    auto [parent, depth] = open[random() % open.size()];
    switch (random() % 10) {
      case 0:
      case 1:
      case 2: {
        pugi::xml_node e = parent.append_child(pick(names));
        for (int a = static_cast<int>(random() % 3); a > 0; --a) {
          const std::string name = "a" + std::to_string(a);
          e.append_attribute(name.c_str()).set_value(pick(values));
        }
        if (depth < 6) open.push_back({e, depth + 1});
        break;
      }
      case 3:
      case 4:
        parent.append_child(pugi::node_pcdata).set_value(pick(texts));
        break;
      case 5:
        parent.append_child(pugi::node_cdata).set_value(pick(others));
        break;
      case 6:
        parent.append_child(pugi::node_comment).set_value(pick(others));
        break;
      case 7: {
        pugi::xml_node pi = parent.append_child(pugi::node_pi);
        pi.set_name(random() % 4 == 0 ? "xml" : "app");
        pi.set_value(pick(others));
        break;
      }
      case 8:
        parent.append_child(pugi::node_declaration).append_attribute("version").set_value("1.0");
        break;
      default:
        open.erase(open.begin());
        break;
    }
  }
  if (random() % 2) doc->append_child(pugi::node_pcdata).set_value("after");
  if (random() % 2) doc->append_child(pugi::node_pi).set_name("app");
  return doc;
}

TEST_F(XmlFileTest, TheWriterGivesTheBytesOfTheClassicWriter) {
  std::vector<std::pair<std::string, XmlDocPtr>> docs;
  for (const char* resource : {"MENUS.XML", "LOCALIZATIONS.XML"}) {
    auto doc = std::make_shared<XmlDoc>();
    const std::string_view bytes = *resources::Find(resource);
    ASSERT_TRUE(doc->load_buffer(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_auto));
    docs.emplace_back(resource, doc);
  }
  auto settings = std::make_shared<XmlDoc>();
  pugi::xml_node root = settings->append_child("Settings");
  root.append_attribute("Version").set_value("4.0");
  for (int s = 0; s < 20; ++s) {
    pugi::xml_node section = root.append_child("Section");
    section.append_attribute("Name").set_value(("Section " + std::to_string(s)).c_str());
    pugi::xml_node properties = section.append_child("Properties");
    for (int k = 0; k < 5; ++k)
      properties.append_child("Property").append_attribute("Key").set_value(("value & " + std::to_string(k)).c_str());
    section.append_child("Note").text().set("A note <text>");
  }
  docs.emplace_back("settings", settings);
  std::mt19937 random(20120307);
  for (int n = 0; n < 400; ++n) docs.emplace_back("random " + std::to_string(n), RandomDocument(random));

  for (const auto& [name, doc] : docs) {
    SCOPED_TRACE(name);
    const std::string expected = classic::FileBytes(*doc);
    ASSERT_FALSE(expected.empty()) << classic::IndentedXml(*doc);
    const std::string actual = xmlfile::FileBytes(*doc);
    ASSERT_EQ(actual, expected) << classic::IndentedXml(*doc);
    EXPECT_EQ(Reason(actual), "");
  }
}

TEST_F(XmlFileTest, TheWriterRefusesWhatNoReaderTakes) {
  const auto doc = [](const std::string& xml) {
    auto d = std::make_shared<XmlDoc>();
    EXPECT_TRUE(d->load_string(xml.c_str(), kParseOptions)) << xml;
    return d;
  };
  std::vector<std::pair<std::string, XmlDocPtr>> cases = {
      {"no root", std::make_shared<XmlDoc>()},
      {"two roots", doc("<a/><b/>")},
      {"CDATA outside the root", doc("<a/><![CDATA[x]]>")},
  };
  auto bad = std::make_shared<XmlDoc>();
  bad->append_child("Bad Name");
  cases.emplace_back("an element name with a blank", bad);
  auto digit = std::make_shared<XmlDoc>();
  digit->append_child("a").append_child("1st");
  cases.emplace_back("an element name starting with a digit", digit);
  auto attribute = std::make_shared<XmlDoc>();
  attribute->append_child("a").append_attribute("x=y").set_value("1");
  cases.emplace_back("an attribute name with =", attribute);
  auto twice = std::make_shared<XmlDoc>();
  pugi::xml_node e = twice->append_child("a");
  e.append_attribute("x").set_value("1");
  e.append_attribute("x").set_value("2");
  cases.emplace_back("an attribute twice", twice);
  auto manyTwice = std::make_shared<XmlDoc>();
  e = manyTwice->append_child("a");
  for (int i = 0; i < 12; ++i) e.append_attribute(("k" + std::to_string(i)).c_str()).set_value("v");
  e.append_attribute("k3").set_value("again");
  cases.emplace_back("an attribute twice among many", manyTwice);
  auto pi = std::make_shared<XmlDoc>();
  pi->append_child("a").append_child(pugi::node_pi).set_name("1pi");
  cases.emplace_back("a processing instruction name starting with a digit", pi);

  for (const auto& [name, d] : cases) {
    SCOPED_TRACE(name);
    const PendingError e = RaisedBy([&] { xmlfile::FileBytes(*d); });
    EXPECT_EQ(e.number, ERR_GENERAL);
    EXPECT_THAT(e.description, HasSubstr("The document cannot be written as XML")) << e.description;
  }
}

// A character that XML cannot carry would make the file one that no reader
// takes: it is written as U+FFFD, and the file reads back.
TEST_F(XmlFileTest, CharactersXmlCannotCarryAreWrittenAsReplacements) {
  auto doc = std::make_shared<XmlDoc>();
  pugi::xml_node root = doc->append_child("Conversations");
  pugi::xml_node item = root.append_child("Conversation");
  item.append_attribute("Subject").set_value("Re:\x01 budget\x1F\xEF\xBF\xBE end");
  item.append_child("Note").text().set("bell\x07 and \xFF byte");
  item.append_child("Code")
      .append_child(pugi::node_cdata)
      .set_value(
          "a\x02"
          "b");
  item.append_child(pugi::node_comment).set_value("c\x03");
  const std::string bytes = xmlfile::FileBytes(*doc);
  XmlDoc back;
  ASSERT_EQ(xmlfile::Read(back, bytes), "");
  pugi::xml_node c = back.child("Conversations").child("Conversation");
  const std::string r = "\xEF\xBF\xBD";
  EXPECT_EQ(std::string(c.attribute("Subject").value()), "Re:" + r + " budget" + r + r + " end");
  EXPECT_EQ(std::string(c.child("Note").text().get()), "bell" + r + " and " + r + " byte");
  EXPECT_EQ(std::string(c.child("Code").text().get()), "a" + r + "b");
  EXPECT_EQ(std::string(c.last_child().value()), "c" + r);
}

// Nesting far deeper than any data file: neither the writer nor the reader
// recurses; the writer refuses the document, the reader the file.
TEST_F(XmlFileTest, FortyThousandLevelsAreRefusedWithoutRecursion) {
  constexpr std::size_t kLevels = 40000;
  auto doc = std::make_shared<XmlDoc>();
  pugi::xml_node e = doc->append_child("a");
  for (std::size_t i = 1; i < kLevels; ++i) e = e.append_child("a");
  e.text().set("deepest");
  const PendingError refused = RaisedBy([&] { xmlfile::FileBytes(*doc); });
  EXPECT_EQ(refused.number, ERR_GENERAL);
  EXPECT_THAT(refused.description, HasSubstr("nested deeper than 200 levels")) << refused.description;

  const std::string deep = Nested(kLevels);
  EXPECT_THAT(Reason(deep), HasSubstr("nested deeper than 200 levels"));
  EXPECT_THAT(Reason(Utf16(deep)), HasSubstr("nested deeper than 200 levels"));

  // At the limit both ways: written, with one tab per level, and read back.
  auto limit = std::make_shared<XmlDoc>();
  e = limit->append_child("a");
  for (std::size_t i = 1; i < xmlfile::kMaxDepth; ++i) e = e.append_child("a");
  const std::string text = xmlfile::IndentedText(*limit);
  EXPECT_THAT(text, HasSubstr(std::string(xmlfile::kMaxDepth - 1, '\t') + "<a/>\r\n"));
  EXPECT_EQ(Reason(xmlfile::FileBytes(*limit)), "");
}

}  // namespace
}  // namespace qy::test
