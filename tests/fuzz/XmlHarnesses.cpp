// The XML reader and writer of the data files and the "_xHHHH_" escape.
#include <string>
#include <vector>

#include "core/XmlFile.h"
#include "tests/fuzz/Fuzz.h"

namespace qy::fuzz {

// Bytes the reader takes: their document, written and read again, gives the
// same bytes again, and a document is always written.
void XmlReader(std::string_view input) {
  XmlDoc doc;
  if (!xmlfile::Read(doc, input).empty()) return;
  std::string bytes;
  MustNotFail("a document read is written", input, [&] { bytes = xmlfile::FileBytes(doc); });
  XmlDoc again;
  const std::string reason = xmlfile::Read(again, bytes);
  ExpectEqual("the written file reads", input, reason, "");
  std::string bytesAgain;
  MustNotFail("a document read again is written", input, [&] { bytesAgain = xmlfile::FileBytes(again); });
  ExpectEqual("read, written and read again gives the same bytes", input, bytesAgain, bytes);
}

namespace {

// The input as a stream of choices.
class Choices {
public:
  explicit Choices(std::string_view input) : input_(input) {}
  bool More() const { return at_ < input_.size(); }
  unsigned Next(unsigned n) { return More() ? static_cast<unsigned char>(input_[at_++]) % n : 0; }

private:
  std::string_view input_;
  std::size_t at_ = 0;
};

// Pieces of values: blanks, line ends, references, characters XML cannot
// carry, escape look-alikes, characters beyond ASCII.
const char* const kPieces[] = {" ",
                               "\t",
                               "\n",
                               "\r",
                               "\r\n",
                               "a",
                               "Z",
                               "&",
                               "<",
                               ">",
                               "\"",
                               "'",
                               "_",
                               "x",
                               "0",
                               "4",
                               "1",
                               "F",
                               "_x0041_",
                               "\x01",
                               "\x1F",
                               "\x7F",
                               "\xEF\xBF\xBE",
                               "\xEF\xBF\xBF",
                               "\xC3\xA4",
                               "\xE2\x82\xAC",
                               "\xF0\x9F\x98\x80",
                               "]]>",
                               "&amp;",
                               "&#10;"};
const char* const kNames[] = {"Settings",
                              "Section",
                              "Property",
                              "a",
                              "b-c.d",
                              "x_1",
                              "ns:p",
                              "Gr\xC3\xB6\xC3\x9F"
                              "e"};
const char* const kAttributes[] = {"Name", "Key", "Value", "\xC3\xA9t\xC3\xA9", "x-y.z"};
// What comments, CDATA sections and processing instructions hold: their
// line ends and characters stay apart from what is checked.
const char* const kOthers[] = {"", "x", "a--b-", "-", "a]]>b", "]]>", " ? > ?>", "  lead"};

std::string Value(Choices& c) {
  std::string v;
  for (unsigned n = c.Next(12); n > 0; --n) v += kPieces[c.Next(std::size(kPieces))];
  return v;
}

bool Blank(std::string_view s) {
  return s.find_first_not_of(" \t\n") == std::string_view::npos;
}

// The text an element holds as a reader sees it, and whether it holds
// nothing else but text (then its blanks are text, not layout).
std::string TextOf(pugi::xml_node e, bool& onlyText, bool& anyCdata) {
  std::string text;
  onlyText = true;
  anyCdata = false;
  for (pugi::xml_node n : e.children()) {
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
      text += n.value();
      anyCdata = anyCdata || n.type() == pugi::node_cdata;
    } else if (n.type() != pugi::node_declaration) {
      onlyText = false;
    }
  }
  return text;
}

std::string Describe(pugi::xml_node e) {
  std::string s = std::string(e.name());
  for (pugi::xml_attribute a : e.attributes()) s += std::string(" ") + a.name() + "=\"" + a.value() + "\"";
  return s;
}

}  // namespace

// A document made from the input's choices is written and read back: every
// element with its attributes exactly, and its text exactly wherever it is
// text (anything but blanks, or blanks alone in their element); blanks
// beside children may go as layout. Written again, it gives the same bytes.
void XmlWriter(std::string_view input) {
  Choices c(input);
  XmlDoc doc;
  std::vector<pugi::xml_node> open{doc.append_child(kNames[c.Next(std::size(kNames))])};
  while (c.More() && !open.empty()) {
    pugi::xml_node parent = open[c.Next(static_cast<unsigned>(open.size()))];
    switch (c.Next(9)) {
      case 0:
      case 1: {
        pugi::xml_node e = parent.append_child(kNames[c.Next(std::size(kNames))]);
        for (unsigned a = c.Next(3); a > 0; --a) {
          const std::string name = std::string(kAttributes[c.Next(std::size(kAttributes))]) + std::to_string(a);
          e.append_attribute(name.c_str()).set_value(Value(c).c_str());
        }
        if (open.size() < 40) open.push_back(e);
        break;
      }
      case 2:
      case 3:
        parent.append_child(pugi::node_pcdata).set_value(Value(c).c_str());
        break;
      case 4:
        parent.append_child(pugi::node_cdata).set_value(kOthers[c.Next(std::size(kOthers))]);
        break;
      case 5:
        parent.append_child(pugi::node_comment).set_value(kOthers[c.Next(std::size(kOthers))]);
        break;
      case 6: {
        pugi::xml_node pi = parent.append_child(pugi::node_pi);
        pi.set_name(c.Next(4) == 0 ? "xml" : "app");
        pi.set_value(kOthers[c.Next(std::size(kOthers))]);
        break;
      }
      case 7:
        parent.append_child(pugi::node_declaration).append_attribute("version").set_value("1.0");
        break;
      default:
        open.erase(open.begin() + c.Next(static_cast<unsigned>(open.size())));
        break;
    }
  }
  std::string bytes;
  MustNotFail("a document of XML names is written", input, [&] { bytes = xmlfile::FileBytes(doc); });
  XmlDoc back;
  ExpectEqual("the written file reads", input, xmlfile::Read(back, bytes), "");

  std::vector<pugi::xml_node> written, read;
  for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling())
    if (n.type() == pugi::node_element) written.push_back(n);
  for (pugi::xml_node n = back.first_child(); n; n = n.next_sibling())
    if (n.type() == pugi::node_element) read.push_back(n);
  while (!written.empty() && !read.empty()) {
    const pugi::xml_node w = written.back(), r = read.back();
    written.pop_back();
    read.pop_back();
    ExpectEqual("an element reads back with its attributes", input, Describe(r), Describe(w));
    bool wOnly = false, wCdata = false, rOnly = false, rCdata = false;
    const std::string wText = TextOf(w, wOnly, wCdata), rText = TextOf(r, rOnly, rCdata);
    if (!Blank(wText) || wCdata || wOnly)
      ExpectEqual("element text reads back", input, rText, wText);
    else
      Expect(rText.empty() || rText == wText, "blanks beside children read back or go as layout", input, rText, wText);
    std::vector<pugi::xml_node> wKids, rKids;
    for (pugi::xml_node n = w.first_child(); n; n = n.next_sibling())
      if (n.type() == pugi::node_element) wKids.push_back(n);
    for (pugi::xml_node n = r.first_child(); n; n = n.next_sibling())
      if (n.type() == pugi::node_element) rKids.push_back(n);
    ExpectEqual("an element reads back with as many children", input, std::to_string(rKids.size()),
                std::to_string(wKids.size()));
    written.insert(written.end(), wKids.rbegin(), wKids.rend());
    read.insert(read.end(), rKids.rbegin(), rKids.rend());
  }
  ExpectEqual("the document reads back with as many elements", input, std::to_string(read.size()),
              std::to_string(written.size()));
  std::string bytesAgain;
  MustNotFail("the document read back is written", input, [&] { bytesAgain = xmlfile::FileBytes(back); });
  ExpectEqual("written, read and written again gives the same bytes", input, bytesAgain, bytes);
}

// Any text of UTF-8 (up to a NUL, which ends a value) is written as an
// attribute value and as element text, with "_xHHHH_" for the characters
// XML cannot carry, and reads back exactly in both places.
void XmlEscape(std::string_view input) {
  const std::string value(input.substr(0, input.find('\0')));
  if (!IsUtf8(value)) return;
  XmlDoc doc;
  pugi::xml_node e = doc.append_child("Conversation");
  e.append_attribute("Topic").set_value(value.c_str());
  e.append_child("Note").text().set(value.c_str());
  std::string bytes;
  MustNotFail("a value is written", input, [&] { bytes = xmlfile::FileBytes(doc); });
  XmlDoc back;
  ExpectEqual("the written file reads", input, xmlfile::Read(back, bytes), "");
  ExpectEqual("an attribute value reads back", input, back.child("Conversation").attribute("Topic").value(), value);
  ExpectEqual("element text reads back", input, back.child("Conversation").child("Note").text().get(), value);
}

}  // namespace qy::fuzz
