// The customUI schemas of Office and its list of built-in controls, and the
// check of a customUI document against them, which builds the parsed document
// or reports the first fault with its line and column as Office does.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <pugixml.hpp>
#include <set>
#include <sstream>

#include "platform/Utf8.h"
#include "platform/office/Ribbon.h"
#include "platform/office/RibbonDocument.h"

namespace qy::office {

namespace detail {
// The tables are plain text, one record to a line with tabs between the fields; ParseSchema reads
// the two schemas and Controls the id list, each at its first use.
extern const char* const kCustomUISchema2006;
extern const char* const kCustomUISchema2009;
extern const char* const kOutlookControlIds;
}  // namespace detail

namespace {

// ----- Schema tables --------------------------------------------------------

struct SimpleType {
  std::string kind;  // string, ncname, id, qname, token, int, boolean, enum
  // For int these bound the value, for the text kinds the length in characters; boolean and enum
  // don't use them. A row without both numbers leaves 0 and 0, which lets through just the number
  // 0 or an empty text.
  long long lo = 0;
  long long hi = 0;
  std::vector<std::string> values;
};

// The attribute names are the full list of what an element of this type may carry, and the
// children map gives the type to check each child element against, so Build can go down the tree
// by type name alone.
struct ComplexType {
  std::map<std::string, std::pair<std::string, bool>> attrs;  // name -> (simple type, required)
  std::map<std::string, std::string> children;                // element -> complex type
};

// The three maps refer to each other by name: roots and children name an entry in types, and
// attributes name an entry in simple.
struct Schema {
  std::map<std::string, std::string> roots;
  std::map<std::string, SimpleType> simple;
  std::map<std::string, ComplexType> types;
};

// Empty fields are kept, so positions stay fixed: "A<tab><tab>r" gives three fields with the
// middle one empty. Even an empty line gives one field, which is why callers may read f[0]
// unchecked.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    auto tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return out;
}

// The first field of a line is its tag: R maps a root element to its type, S defines a simple
// type, T opens a complex type, and A and C add an attribute or a child element to the last T
// before them. Lines with another tag or too few fields are passed over, so the order of T, A and
// C lines matters.
Schema ParseSchema(const char* table) {
  Schema s;
  std::istringstream in(table);
  std::string line;
  ComplexType* current = nullptr;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    auto f = SplitTabs(line);
    if (f[0] == "R" && f.size() >= 3) {
      s.roots[f[1]] = f[2];
    } else if (f[0] == "S" && f.size() >= 3) {
      SimpleType t;
      t.kind = f[2];
      if (t.kind == "enum") {
        // Everything after the kind is an allowed value, so an enum row has no bounds.
        t.values.assign(f.begin() + 3, f.end());
      } else if (t.kind != "boolean" && f.size() >= 5) {
        t.lo = std::strtoll(f[3].c_str(), nullptr, 10);
        t.hi = std::strtoll(f[4].c_str(), nullptr, 10);
      }
      s.simple[f[1]] = t;
    } else if (f[0] == "T" && f.size() >= 2) {
      // The pointer stays good while further types are added, because a std::map doesn't move its
      // entries.
      current = &s.types[f[1]];
    } else if (f[0] == "A" && f.size() >= 4 && current) {
      current->attrs[f[1]] = {f[2], f[3] == "r"};
    } else if (f[0] == "C" && f.size() >= 3 && current) {
      current->children[f[1]] = f[2];
    }
  }
  return s;
}

// Both tables are parsed at the first call, whichever is wanted, and then shared. Any namespace
// but the 2009 one gets the 2006 schema, so the caller must have checked the namespace first, as
// ParseContent does.
const Schema& SchemaFor(const std::string& ns) {
  static const Schema s2006 = ParseSchema(detail::kCustomUISchema2006);
  static const Schema s2009 = ParseSchema(detail::kCustomUISchema2009);
  return ns == kCustomUINamespace2009 ? s2009 : s2006;
}

// ----- Control ids ----------------------------------------------------------

struct ControlList {
  std::map<std::string, MsoControlInfo> byId;
};

// Unlike SplitTabs this drops empty pieces: "a,,b," gives just a and b, and an empty string gives
// an empty list.
std::vector<std::string> SplitComma(const std::string& s) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= s.size()) {
    auto comma = s.find(',', start);
    auto piece = s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!piece.empty()) out.push_back(piece);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

// A line starting with # names the ribbons for the lines after it, up to the next such line. Other
// lines hold a control id, its kinds, and optionally letters that pick from those ribbons: after
// "#X,Y,Z" the letters "ac" stand for X and Z. Capital letters go on from index 26, so one # line
// can serve 52 ribbons.
const ControlList& Controls() {
  static const ControlList list = [] {
    ControlList l;
    std::istringstream in(detail::kOutlookControlIds);
    std::string line;
    std::vector<std::string> ribbons;
    const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    while (std::getline(in, line)) {
      if (line.empty()) continue;
      if (line[0] == '#') {
        ribbons = SplitComma(line.substr(1));
        continue;
      }
      auto f = SplitTabs(line);
      if (f.size() < 2) continue;
      MsoControlInfo info;
      info.idMso = f[0];
      info.kinds = SplitComma(f[1]);
      if (f.size() >= 3)
        for (char c : f[2]) {
          auto i = letters.find(c);
          // A letter past the end of the current ribbon list, or a character that isn't a letter,
          // is passed over.
          if (i != std::string::npos && i < ribbons.size()) info.ribbons.push_back(ribbons[i]);
        }
      // The key is read before the move assignment empties info. When an id is listed twice the
      // later line replaces the earlier one.
      l.byId[info.idMso] = std::move(info);
    }
    return l;
  }();
  return list;
}

// ----- XML helpers ----------------------------------------------------------

std::string LocalName(const std::string& qname) {
  auto colon = qname.find(':');
  return colon == std::string::npos ? qname : qname.substr(colon + 1);
}

// pugixml leaves namespaces unresolved, so the declaration is searched for by hand: from the
// element outwards, the nearest xmlns (or xmlns:prefix for a prefixed name) wins. The result is
// empty when no ancestor declares it.
std::string NamespaceOf(pugi::xml_node node) {
  const std::string name = node.name();
  auto colon = name.find(':');
  const std::string attr = colon == std::string::npos ? "xmlns" : "xmlns:" + name.substr(0, colon);
  for (auto n = node; n && n.type() == pugi::node_element; n = n.parent())
    if (auto a = n.attribute(attr.c_str())) return a.value();
  return {};
}

void LineColumn(const std::string& xml, std::ptrdiff_t offset, std::int32_t& line, std::int32_t& column) {
  line = 1;
  column = 1;
  if (offset < 0) return;
  const std::string_view before = std::string_view(xml).substr(0, static_cast<std::size_t>(offset));
  line += static_cast<std::int32_t>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t lineStart = before.rfind('\n') + 1;  // 0 on the first line
  column += static_cast<std::int32_t>(platform::utf8::Count(before.substr(lineStart)));
}

// Bytes from 0x80 up are taken as letters without decoding, so a UTF-8 name passes byte by byte.
// The argument is unsigned because std::isalpha is undefined for negative values.
bool IsNameStart(unsigned char c) {
  return std::isalpha(c) || c == '_' || c >= 0x80;
}
bool IsNameChar(unsigned char c) {
  return IsNameStart(c) || std::isdigit(c) || c == '-' || c == '.';
}

// A digit, '-' or '.' may follow but not start the name: "a-1" passes, "1a" doesn't. A colon is
// never a name character here, which IsQName relies on.
bool IsNCName(const std::string& v) {
  if (v.empty() || !IsNameStart(static_cast<unsigned char>(v[0]))) return false;
  for (unsigned char c : v)
    if (!IsNameChar(c)) return false;
  return true;
}

// Only the first colon splits the name, so "a:b:c" fails because "b:c" isn't an NCName, and ":a"
// fails on its empty prefix.
bool IsQName(const std::string& v) {
  auto colon = v.find(':');
  if (colon == std::string::npos) return IsNCName(v);
  return IsNCName(v.substr(0, colon)) && IsNCName(v.substr(colon + 1));
}

// Whitespace is held back until another character follows, so "  a  b " becomes "a b" and a text
// of whitespace alone becomes empty. Build uses the latter to tell layout from real text.
std::string Collapse(const std::string& v) {
  std::string out;
  bool space = false;
  for (char c : v) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

// Booleans, enums and integers are compared as written, with no trimming. The kinds other than
// string are collapsed first, then measured, then checked for their name form; token and string
// have just the length limits.
bool ValidValue(const SimpleType& t, const std::string& raw) {
  if (t.kind == "boolean") return raw == "true" || raw == "false" || raw == "1" || raw == "0";
  if (t.kind == "enum") return std::find(t.values.begin(), t.values.end(), raw) != t.values.end();
  if (t.kind == "int") {
    if (raw.empty()) return false;
    std::size_t i = (raw[0] == '+' || raw[0] == '-') ? 1 : 0;
    // A sign alone is no number.
    if (i == raw.size()) return false;
    for (std::size_t j = i; j < raw.size(); ++j)
      if (!std::isdigit(static_cast<unsigned char>(raw[j]))) return false;
    // Eighteen characters always fit a long long, so strtoll can't overflow. The sign and leading
    // zeros count towards the limit.
    if (raw.size() > 18) return false;
    long long v = std::strtoll(raw.c_str(), nullptr, 10);
    return v >= t.lo && v <= t.hi;
  }
  std::string v = t.kind == "string" ? raw : Collapse(raw);
  auto n = static_cast<long long>(platform::utf8::Count(v));  // the length facets count characters
  if (n < t.lo || n > t.hi) return false;
  if (t.kind == "ncname" || t.kind == "id") return IsNCName(v);
  if (t.kind == "qname") return IsQName(v);
  return true;
}

// Always eight digits: 26 gives "0x0000001A" and -1 gives "0xFFFFFFFF". The shift is done on the
// unsigned value so that no sign bits are drawn in.
std::string Hex(std::int32_t code) {
  static const char* digits = "0123456789ABCDEF";
  std::string s = "0x";
  auto u = static_cast<std::uint32_t>(code);
  for (int shift = 28; shift >= 0; shift -= 4) s += digits[(u >> shift) & 0xF];
  return s;
}

// ----- Validation and building ----------------------------------------------

struct Builder {
  // The references point at ParseContent's arguments and the shared schema, so a Builder lives no
  // longer than that call. ParseContent fills the fields by position, so their order here must
  // match its initializer.
  RibbonHost& host;
  const std::string& ribbonId;
  const std::string& xml;
  const Schema& schema;
  std::string ns;
  bool checkIds;
  // One set for the whole document, so two elements may not share an id however far apart they
  // are.
  std::set<std::string> ids;
  // Build returns nullptr both for a fault and for a dropped control; this flag tells the two
  // apart.
  bool failed = false;

  void Fail(pugi::xml_node at, const std::string& message) {
    if (failed) return;  // the first fault stops the check, as the parser does
    failed = true;
    std::int32_t line, column;
    LineColumn(xml, at ? at.offset_debug() : 0, line, column);
    host.ReportXmlError(ribbonId, line, column, message);
  }

  // Unlike Fail this leaves failed alone: the message is reported and the building goes on, so one
  // document can give several warnings.
  void Warn(pugi::xml_node at, const std::string& message) {
    std::int32_t line, column;
    LineColumn(xml, at ? at.offset_debug() : 0, line, column);
    host.ReportXmlError(ribbonId, line, column, message);
  }

  // With checkIds off every id counts as known, and nothing is warned about or dropped.
  bool KnownMso(const std::string& idMso) const { return !checkIds || FindMsoControl(idMso) != nullptr; }

  // Checks the element against its type and builds its node; nullptr when
  // it is dropped (an unknown built-in control).
  std::unique_ptr<RibbonNode> Build(pugi::xml_node e, const std::string& typeName, RibbonNode* parent,
                                    bool inContextMenus) {
    auto it = schema.types.find(typeName);
    if (it == schema.types.end()) {
      Fail(e, "The element '" + std::string(e.name()) + "' is not allowed here.");
      return nullptr;
    }
    const ComplexType& type = it->second;
    auto node = std::make_unique<RibbonNode>();
    node->type = LocalName(e.name());
    // A plain back pointer: the parent owns this node through its children. The parent sits on the
    // heap, so its address holds when its unique_ptr is moved into a list.
    node->parent = parent;
    node->inContextMenus = inContextMenus;

    for (auto a : e.attributes()) {
      std::string name = a.name();
      // Namespace declarations and xml: attributes aren't in the schema tables. They are skipped
      // before the look-up, which would otherwise reject them, and aren't kept in the node.
      if (name == "xmlns" || name.rfind("xmlns:", 0) == 0 || name.rfind("xml:", 0) == 0) continue;
      auto at = type.attrs.find(name);
      if (at == type.attrs.end()) {
        Fail(e, "The attribute '" + name + "' on the element '" + node->type + "' is not defined in the DTD/Schema.");
        return nullptr;
      }
      auto st = schema.simple.find(at->second.first);
      // An attribute whose simple type has no entry in the table is accepted with any value.
      if (st != schema.simple.end() && !ValidValue(st->second, a.value())) {
        Fail(e, "The attribute '" + name + "' has an invalid value according to its data type.");
        return nullptr;
      }
      // Only the id kind must be unique; an idMso, for example, may occur on several controls if
      // the table gives it another kind.
      if (st != schema.simple.end() && st->second.kind == "id") {
        if (!ids.insert(a.value()).second) {
          Fail(e, "The ID '" + std::string(a.value()) + "' is duplicated.");
          return nullptr;
        }
      }
      node->attrs.emplace_back(name, a.value());
    }
    // The loop above sees just the attributes that are present, so missing ones need this second
    // pass over the type.
    for (auto& [name, spec] : type.attrs) {
      if (spec.second && !e.attribute(name.c_str())) {
        Fail(e, "Required attribute '" + name + "' is missing.");
        return nullptr;
      }
    }
    // An unknown anchor costs a warning only: the control and its attribute are kept.
    for (const char* attr : {"insertAfterMso", "insertBeforeMso"}) {
      if (auto p = node->Attr(attr); p && !KnownMso(*p)) Warn(e, "Unknown Office control ID: " + *p);
    }
    // The dropped control's children are still checked below, so a fault or a duplicate id inside
    // it fails the document all the same. The whole subtree is then let go at the end.
    bool dropped = false;
    if (auto p = node->Attr("idMso"); p && !KnownMso(*p)) {
      Warn(e, "Unknown Office control ID: " + *p);
      dropped = true;
    }

    for (auto c = e.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element) {
        if (c.type() == pugi::node_pcdata && Collapse(c.value()).empty()) continue;
        // Text and CDATA are faults wherever they stand, while comments and the like fall through
        // to the continue.
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
          Fail(c, "Text is not allowed in the element '" + node->type + "'.");
          return nullptr;
        }
        continue;
      }
      const std::string childName = LocalName(c.name());
      // The namespaces are compared, not the prefixes, so a child may use another prefix bound to
      // the same namespace.
      if (NamespaceOf(c) != ns) {
        Fail(c, "The element '" + std::string(c.name()) +
                    "' is unexpected according to content model of parent "
                    "element '" +
                    node->type + "'.");
        return nullptr;
      }
      auto ct = type.children.find(childName);
      if (ct == type.children.end()) {
        Fail(c, "The element '" + childName + "' is unexpected according to content model of parent element '" +
                    node->type + "'.");
        return nullptr;
      }
      // The flag is set on the contextMenus element itself and handed down to everything below it.
      auto child = Build(c, ct->second, node.get(), inContextMenus || childName == "contextMenus");
      // This has to come before the test of child: a null child without a fault is just left out,
      // but after a fault the whole tree is given up.
      if (failed) return nullptr;
      if (child) node->children.push_back(std::move(child));
    }
    if (dropped) return nullptr;
    return node;
  }
};

}  // namespace

// ---------------------------------------------------------------------------
// Ribbon ids and control ids
// ---------------------------------------------------------------------------

const std::vector<RibbonIdInfo>& OutlookRibbonIds() {
  static const std::vector<RibbonIdInfo> ids = {
      {"Microsoft.Outlook.Explorer", true, 14, "outlookexplorer"},
      {"Microsoft.Outlook.Mail.Read", false, 12, "outlookmailread"},
      {"Microsoft.Outlook.Mail.Compose", false, 12, "outlookmailitem"},
      {"Microsoft.Outlook.MeetingRequest.Read", false, 12, "outlookreqread"},
      {"Microsoft.Outlook.MeetingRequest.Send", false, 12, "outlookreqsend"},
      {"Microsoft.Outlook.Appointment", false, 12, "outlookapptitem"},
      {"Microsoft.Outlook.Contact", false, 12, "outlookaddritem"},
      {"Microsoft.Outlook.Journal", false, 12, "outlooklogitem"},
      {"Microsoft.Outlook.Task", false, 12, "outlooktaskitem"},
      {"Microsoft.Outlook.DistributionList", false, 12, "outlookdlstitem"},
      {"Microsoft.Outlook.Report", false, 12, "outlookreportitem"},
      {"Microsoft.Outlook.Resend", false, 12, "outlookresenditem"},
      {"Microsoft.Outlook.Response.Read", false, 12, "outlookresponseread"},
      {"Microsoft.Outlook.Response.Compose", false, 12, "outlookresponsesend"},
      {"Microsoft.Outlook.Response.CounterPropose", false, 12, "outlookrespcounter"},
      {"Microsoft.Outlook.RSS", false, 12, "outlookrssitem"},
      {"Microsoft.Outlook.Post.Read", false, 12, "outlookpostread"},
      {"Microsoft.Outlook.Post.Compose", false, 12, "outlookpostitem"},
      {"Microsoft.Outlook.Sharing.Read", false, 12, "outlookshareitem"},
      {"Microsoft.Outlook.Sharing.Compose", false, 12, "outlookshareitem"},
      {"Microsoft.OMS.SMS.Read", false, 14, "outlooksmsread"},
      {"Microsoft.OMS.SMS.Compose", false, 14, "outlooksmsedit"},
      {"Microsoft.OMS.MMS.Read", false, 14, "outlookmmsread"},
      {"Microsoft.OMS.MMS.Compose", false, 14, "outlookmmsedit"},
      {"Microsoft.Mso.IMLayerUI", false, 14, ""},
  };
  return ids;
}

// Versions below 12 get an empty list. An id whose firstVersion is 14 is left out for 12 and
// included from 14 on; the table's order is kept.
std::vector<std::string> RibbonIdsFor(std::int32_t officeVersion) {
  std::vector<std::string> out;
  if (officeVersion < 12) return out;
  for (auto& info : OutlookRibbonIds()) {
    if (info.firstVersion > officeVersion) continue;
    out.push_back(info.id);
  }
  return out;
}

// The match is exact, case included. The pointer stays valid for the rest of the program, since
// the list doesn't change after it is built.
const MsoControlInfo* FindMsoControl(const std::string& idMso) {
  auto& list = Controls().byId;
  auto it = list.find(idMso);
  return it == list.end() ? nullptr : &it->second;
}

std::size_t MsoControlCount() {
  return Controls().byId.size();
}

// ---------------------------------------------------------------------------
// Checking a customUI document
// ---------------------------------------------------------------------------

std::shared_ptr<RibbonDocument> RibbonHost::ParseContent(const std::string& ribbonId, const std::string& xml,
                                                         bool dynamicMenu) {
  // The parser's tree lives for this call only; Build copies names and values into its own
  // strings, so the result doesn't depend on it.
  pugi::xml_document doc;
  // Naming UTF-8 stops pugixml from guessing and converting the text, which keeps its offsets in
  // step with the bytes of xml for LineColumn.
  auto parsed = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) {
    std::int32_t line, column;
    LineColumn(xml, parsed.offset, line, column);
    std::string message = parsed.description();
    if (!message.empty()) message += ".";
    ReportXmlError(ribbonId, line, column, message);
    return nullptr;
  }
  auto rootElement = doc.document_element();
  const std::string wantedRoot = dynamicMenu ? "menu" : "customUI";
  const std::string ns = NamespaceOf(rootElement);
  const bool known2006 = ns == kCustomUINamespace2006;
  // The 2009 namespace counts from version 14 on; under version 12 such a document fails with the
  // root element error, and that message then lists just the 2006 namespace.
  const bool known2009 = ns == kCustomUINamespace2009 && options_.officeVersion >= 14;
  if (LocalName(rootElement.name()) != wantedRoot || (!known2006 && !known2009)) {
    std::int32_t line, column;
    LineColumn(xml, rootElement ? rootElement.offset_debug() : 0, line, column);
    std::string expected = std::string("'") + kCustomUINamespace2006 + "'";
    if (options_.officeVersion >= 14) expected = std::string("'") + kCustomUINamespace2009 + "' or " + expected;
    ReportXmlError(ribbonId, line, column,
                   "The root element must be '" + wantedRoot + "' in the namespace " + expected + "; found '" +
                       std::string(rootElement.name()) + "' in the namespace '" + ns + "'.");
    return nullptr;
  }
  const Schema& schema = SchemaFor(ns);
  // The result is used without a test, so each schema table needs an R line for both customUI and
  // menu.
  auto root = schema.roots.find(wantedRoot);
  Builder b{*this, ribbonId, xml, schema, ns, options_.checkControlIds && options_.officeVersion >= 15, {}, false};
  auto node = b.Build(rootElement, root->second, nullptr, false);
  // A null node without a fault means the root itself was dropped for an unknown idMso; that gives
  // no document either.
  if (b.failed || !node) return nullptr;
  auto result = std::make_shared<RibbonDocument>();
  result->ribbonId = ribbonId;
  result->ns = ns;
  result->root = std::move(node);
  return result;
}

// Faults and warnings both end here. The error carries the position and message as separate fields
// and once more as the ready text of a message box, with the code in hexadecimal.
void RibbonHost::ReportXmlError(const std::string& ribbonId, std::int32_t line, std::int32_t column,
                                const std::string& message) {
  RibbonError error;
  error.ribbonId = ribbonId;
  error.line = line;
  error.column = column;
  error.message = message;
  error.title = "Custom UI Error";
  error.text = "Error found in Custom UI XML of \"" + options_.addInName + "\"\r\n\r\nLine: " + std::to_string(line) +
               "\r\nColumn: " + std::to_string(column) + "\r\nError Code " + Hex(error.code) + "\r\n" + message;
  Report(std::move(error));
}

}  // namespace qy::office
