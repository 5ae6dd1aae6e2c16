#include "platform/office/Ribbon.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <exception>
#include <pugixml.hpp>
#include <sstream>

#include "platform/Ui.h"
#include "platform/Utf8.h"
#include "platform/office/OfficeText.h"

namespace qy::office {

namespace detail {
extern const char* const kCustomUISchema2006;
extern const char* const kCustomUISchema2009;
extern const char* const kOutlookControlIds;
}  // namespace detail

// ---------------------------------------------------------------------------
// Parsed customUI
// ---------------------------------------------------------------------------

struct RibbonNode {
  std::string type;  // local element name
  std::vector<std::pair<std::string, std::string>> attrs;
  std::vector<std::unique_ptr<RibbonNode>> children;
  RibbonNode* parent = nullptr;
  bool inContextMenus = false;

  const std::string* Attr(const std::string& name) const {
    for (auto& a : attrs)
      if (a.first == name) return &a.second;
    return nullptr;
  }
  std::string Get(const std::string& name) const {
    auto p = Attr(name);
    return p ? *p : std::string();
  }
  // The name a control is known by: id, else idMso, else idQ.
  std::string Key() const {
    if (auto p = Attr("id")) return *p;
    if (auto p = Attr("idMso")) return *p;
    if (auto p = Attr("idQ")) return *p;
    return {};
  }
};

struct RibbonDocument {
  std::string ribbonId;
  std::string ns;
  std::unique_ptr<RibbonNode> root;
};

namespace {

// ----- Schema tables --------------------------------------------------------

struct SimpleType {
  std::string kind;  // string, ncname, id, qname, token, int, boolean, enum
  long long lo = 0;
  long long hi = 0;
  std::vector<std::string> values;
};

struct ComplexType {
  std::map<std::string, std::pair<std::string, bool>> attrs;  // name -> (simple type, required)
  std::map<std::string, std::string> children;                // element -> complex type
};

struct Schema {
  std::map<std::string, std::string> roots;
  std::map<std::string, SimpleType> simple;
  std::map<std::string, ComplexType> types;
};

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
        t.values.assign(f.begin() + 3, f.end());
      } else if (t.kind != "boolean" && f.size() >= 5) {
        t.lo = std::strtoll(f[3].c_str(), nullptr, 10);
        t.hi = std::strtoll(f[4].c_str(), nullptr, 10);
      }
      s.simple[f[1]] = t;
    } else if (f[0] == "T" && f.size() >= 2) {
      current = &s.types[f[1]];
    } else if (f[0] == "A" && f.size() >= 4 && current) {
      current->attrs[f[1]] = {f[2], f[3] == "r"};
    } else if (f[0] == "C" && f.size() >= 3 && current) {
      current->children[f[1]] = f[2];
    }
  }
  return s;
}

const Schema& SchemaFor(const std::string& ns) {
  static const Schema s2006 = ParseSchema(detail::kCustomUISchema2006);
  static const Schema s2009 = ParseSchema(detail::kCustomUISchema2009);
  return ns == kCustomUINamespace2009 ? s2009 : s2006;
}

// ----- Control ids ----------------------------------------------------------

struct ControlList {
  std::map<std::string, MsoControlInfo> byId;
};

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
          if (i != std::string::npos && i < ribbons.size()) info.ribbons.push_back(ribbons[i]);
        }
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

bool IsNameStart(unsigned char c) {
  return std::isalpha(c) || c == '_' || c >= 0x80;
}
bool IsNameChar(unsigned char c) {
  return IsNameStart(c) || std::isdigit(c) || c == '-' || c == '.';
}

bool IsNCName(const std::string& v) {
  if (v.empty() || !IsNameStart(static_cast<unsigned char>(v[0]))) return false;
  for (unsigned char c : v)
    if (!IsNameChar(c)) return false;
  return true;
}

bool IsQName(const std::string& v) {
  auto colon = v.find(':');
  if (colon == std::string::npos) return IsNCName(v);
  return IsNCName(v.substr(0, colon)) && IsNCName(v.substr(colon + 1));
}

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

bool ValidValue(const SimpleType& t, const std::string& raw) {
  if (t.kind == "boolean") return raw == "true" || raw == "false" || raw == "1" || raw == "0";
  if (t.kind == "enum") return std::find(t.values.begin(), t.values.end(), raw) != t.values.end();
  if (t.kind == "int") {
    if (raw.empty()) return false;
    std::size_t i = (raw[0] == '+' || raw[0] == '-') ? 1 : 0;
    if (i == raw.size()) return false;
    for (std::size_t j = i; j < raw.size(); ++j)
      if (!std::isdigit(static_cast<unsigned char>(raw[j]))) return false;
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

std::string Capitalized(const std::string& property) {
  if (property.empty()) return property;
  std::string s = property;
  s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

bool ParseFlag(const std::string& v, bool& out) {
  if (v == "true" || v == "1") {
    out = true;
    return true;
  }
  if (v == "false" || v == "0") {
    out = false;
    return true;
  }
  return false;
}

std::string Hex(std::int32_t code) {
  static const char* digits = "0123456789ABCDEF";
  std::string s = "0x";
  auto u = static_cast<std::uint32_t>(code);
  for (int shift = 28; shift >= 0; shift -= 4) s += digits[(u >> shift) & 0xF];
  return s;
}

// ----- Validation and building ----------------------------------------------

struct Builder {
  RibbonHost& host;
  const std::string& ribbonId;
  const std::string& xml;
  const Schema& schema;
  std::string ns;
  bool checkIds;
  std::set<std::string> ids;
  bool failed = false;

  void Fail(pugi::xml_node at, const std::string& message) {
    if (failed) return;  // the first fault stops the check, as the parser does
    failed = true;
    std::int32_t line, column;
    LineColumn(xml, at ? at.offset_debug() : 0, line, column);
    host.ReportXmlError(ribbonId, line, column, message);
  }

  void Warn(pugi::xml_node at, const std::string& message) {
    std::int32_t line, column;
    LineColumn(xml, at ? at.offset_debug() : 0, line, column);
    host.ReportXmlError(ribbonId, line, column, message);
  }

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
    node->parent = parent;
    node->inContextMenus = inContextMenus;

    for (auto a : e.attributes()) {
      std::string name = a.name();
      if (name == "xmlns" || name.rfind("xmlns:", 0) == 0 || name.rfind("xml:", 0) == 0) continue;
      auto at = type.attrs.find(name);
      if (at == type.attrs.end()) {
        Fail(e, "The attribute '" + name + "' on the element '" + node->type + "' is not defined in the DTD/Schema.");
        return nullptr;
      }
      auto st = schema.simple.find(at->second.first);
      if (st != schema.simple.end() && !ValidValue(st->second, a.value())) {
        Fail(e, "The attribute '" + name + "' has an invalid value according to its data type.");
        return nullptr;
      }
      if (st != schema.simple.end() && st->second.kind == "id") {
        if (!ids.insert(a.value()).second) {
          Fail(e, "The ID '" + std::string(a.value()) + "' is duplicated.");
          return nullptr;
        }
      }
      node->attrs.emplace_back(name, a.value());
    }
    for (auto& [name, spec] : type.attrs) {
      if (spec.second && !e.attribute(name.c_str())) {
        Fail(e, "Required attribute '" + name + "' is missing.");
        return nullptr;
      }
    }
    for (const char* attr : {"insertAfterMso", "insertBeforeMso"}) {
      if (auto p = node->Attr(attr); p && !KnownMso(*p)) Warn(e, "Unknown Office control ID: " + *p);
    }
    bool dropped = false;
    if (auto p = node->Attr("idMso"); p && !KnownMso(*p)) {
      Warn(e, "Unknown Office control ID: " + *p);
      dropped = true;
    }

    for (auto c = e.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element) {
        if (c.type() == pugi::node_pcdata && Collapse(c.value()).empty()) continue;
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
          Fail(c, "Text is not allowed in the element '" + node->type + "'.");
          return nullptr;
        }
        continue;
      }
      const std::string childName = LocalName(c.name());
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
      auto child = Build(c, ct->second, node.get(), inContextMenus || childName == "contextMenus");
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

std::vector<std::string> RibbonIdsFor(std::int32_t officeVersion) {
  std::vector<std::string> out;
  if (officeVersion < 12) return out;
  for (auto& info : OutlookRibbonIds()) {
    if (info.firstVersion > officeVersion) continue;
    out.push_back(info.id);
  }
  return out;
}

const MsoControlInfo* FindMsoControl(const std::string& idMso) {
  auto& list = Controls().byId;
  auto it = list.find(idMso);
  return it == list.end() ? nullptr : &it->second;
}

std::size_t MsoControlCount() {
  return Controls().byId.size();
}

// ---------------------------------------------------------------------------
// RibbonUI
// ---------------------------------------------------------------------------

void RibbonUI::Invalidate() {
  faults.MaybeFail("Invalidate");
  requests_.push_back({"Invalidate", "", ""});
  if (host_) host_->InvalidateAll();
}

void RibbonUI::InvalidateControl(const std::string& controlId) {
  faults.MaybeFail("InvalidateControl");
  requests_.push_back({"InvalidateControl", controlId, ""});
  if (host_) host_->InvalidateId(controlId, false);
}

void RibbonUI::InvalidateControlMso(const std::string& controlId) {
  faults.MaybeFail("InvalidateControlMso");
  if (host_ && host_->OfficeVersion() < 14)
    throw platform::ComError(438, "Object doesn't support this property or method");
  requests_.push_back({"InvalidateControlMso", controlId, ""});
  if (host_) host_->InvalidateId(controlId, true);
}

void RibbonUI::ActivateTab(const std::string& controlId) {
  faults.MaybeFail("ActivateTab");
  if (host_ && host_->OfficeVersion() < 14)
    throw platform::ComError(438, "Object doesn't support this property or method");
  requests_.push_back({"ActivateTab", controlId, ""});
}

void RibbonUI::ActivateTabMso(const std::string& controlId) {
  faults.MaybeFail("ActivateTabMso");
  if (host_ && host_->OfficeVersion() < 14)
    throw platform::ComError(438, "Object doesn't support this property or method");
  requests_.push_back({"ActivateTabMso", controlId, ""});
}

void RibbonUI::ActivateTabQ(const std::string& controlId, const std::string& ns) {
  faults.MaybeFail("ActivateTabQ");
  if (host_ && host_->OfficeVersion() < 14)
    throw platform::ComError(438, "Object doesn't support this property or method");
  requests_.push_back({"ActivateTabQ", controlId, ns});
}

std::vector<std::string> RibbonUI::InvalidatedControls() const {
  std::vector<std::string> out;
  for (auto& r : requests_)
    if (r.kind == "InvalidateControl") out.push_back(r.id);
  return out;
}

// ---------------------------------------------------------------------------
// RibbonHost
// ---------------------------------------------------------------------------

RibbonHost::RibbonHost(Options options, std::shared_ptr<IDTExtensibility2> addIn)
    : options_(std::move(options)), addIn_(std::move(addIn)) {
  extensibility_ = std::dynamic_pointer_cast<IRibbonExtensibility>(addIn_);
  callbacks_ = std::dynamic_pointer_cast<IDispatchCallbacks>(addIn_);
  ui_ = std::make_shared<RibbonUI>(this);
}

RibbonHost::RibbonHost(Options options, std::shared_ptr<IRibbonExtensibility> extensibility,
                       std::shared_ptr<IDispatchCallbacks> callbacks)
    : options_(std::move(options)), extensibility_(std::move(extensibility)), callbacks_(std::move(callbacks)) {
  ui_ = std::make_shared<RibbonUI>(this);
}

RibbonHost::~RibbonHost() {
  ui_->Detach();
  for (auto& w : windows_) w->Detach();
}

bool RibbonHost::HasRibbon(const std::string& ribbonId) const {
  if (options_.officeVersion < 12) return false;
  for (auto& info : OutlookRibbonIds()) {
    if (info.id != ribbonId) continue;
    if (options_.officeVersion < 14 && info.explorer) return false;
    return info.firstVersion <= options_.officeVersion;
  }
  // A ribbon id of another host program.
  return true;
}

bool RibbonHost::IsLoaded(const std::string& ribbonId) const {
  return LoadedDocument(ribbonId) != nullptr;
}

std::shared_ptr<RibbonDocument> RibbonHost::LoadedDocument(const std::string& ribbonId) const {
  auto it = loaded_.find(ribbonId);
  return it == loaded_.end() ? nullptr : it->second.doc;
}

std::string RibbonHost::CustomUI(const std::string& ribbonId) const {
  auto it = loaded_.find(ribbonId);
  return it == loaded_.end() ? std::string() : it->second.xml;
}

std::int32_t RibbonHost::GetCustomUICount(const std::string& ribbonId) const {
  auto it = loaded_.find(ribbonId);
  return it == loaded_.end() ? 0 : it->second.asked;
}

bool RibbonHost::LoadRibbon(const std::string& ribbonId) {
  if (unloaded_ || !HasRibbon(ribbonId)) return false;
  auto& entry = loaded_[ribbonId];
  if (entry.asked > 0) return entry.doc != nullptr;
  ++entry.asked;
  if (!extensibility_) return false;
  std::string xml;
  try {
    xml = extensibility_->GetCustomUI(ribbonId);
  } catch (const std::exception& e) {
    RibbonError error;
    error.ribbonId = ribbonId;
    error.message = e.what();
    error.title = "Custom UI Runtime Error in " + options_.addInName;
    error.text = "An error occurred while calling GetCustomUI for the ribbon \"" + ribbonId + "\".";
    Report(std::move(error));
    return false;
  }
  entry.xml = xml;
  if (xml.empty()) return false;
  auto doc = ParseContent(ribbonId, xml, false);
  if (!doc) return false;
  entry.doc = doc;
  if (auto onLoad = doc->root->Attr("onLoad")) {
    std::vector<CallbackArg> args{IRibbonUIPtr(ui_)};
    CallbackResult result;
    Invoke(ribbonId, *onLoad, "", args, result);
  }
  return true;
}

void RibbonHost::LoadAll() {
  for (auto& id : RibbonIdsFor(options_.officeVersion)) {
    if (options_.officeVersion < 14) {
      bool explorer = false;
      for (auto& info : OutlookRibbonIds())
        if (info.id == id) explorer = info.explorer;
      if (explorer) continue;
    }
    LoadRibbon(id);
  }
}

std::shared_ptr<RibbonDocument> RibbonHost::ParseContent(const std::string& ribbonId, const std::string& xml,
                                                         bool dynamicMenu) {
  pugi::xml_document doc;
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
  auto root = schema.roots.find(wantedRoot);
  Builder b{*this, ribbonId, xml, schema, ns, options_.checkControlIds && options_.officeVersion >= 15, {}, false};
  auto node = b.Build(rootElement, root->second, nullptr, false);
  if (b.failed || !node) return nullptr;
  auto result = std::make_shared<RibbonDocument>();
  result->ribbonId = ribbonId;
  result->ns = ns;
  result->root = std::move(node);
  return result;
}

RibbonWindowPtr RibbonHost::OpenWindow(const std::string& ribbonId, const ObjectRef& context) {
  if (!LoadRibbon(ribbonId)) return nullptr;
  auto window = std::make_shared<RibbonWindow>(this, ribbonId, context, LoadedDocument(ribbonId));
  windows_.push_back(window);
  window->Display();
  return window;
}

void RibbonHost::CloseWindow(const RibbonWindowPtr& window) {
  if (!window) return;
  window->Detach();
  windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
}

void RibbonHost::Idle() {
  auto windows = windows_;
  for (auto& w : windows)
    if (w->NeedsDisplay()) w->Display();
}

void RibbonHost::Unload() {
  unloaded_ = true;
  ui_->Detach();
  for (auto& w : windows_) w->Detach();
  windows_.clear();
  loaded_.clear();
}

void RibbonHost::InvalidateAll() {
  for (auto& w : windows_) w->InvalidateAll();
}

void RibbonHost::InvalidateId(const std::string& id, bool mso) {
  for (auto& w : windows_) w->InvalidateId(id, mso);
}

std::int32_t RibbonHost::CallCount(const std::string& name) const {
  return static_cast<std::int32_t>(
      std::count_if(calls_.begin(), calls_.end(), [&](const CallbackCall& c) { return c.name == name; }));
}

bool RibbonHost::Invoke(const std::string& ribbonId, const std::string& name, const std::string& controlId,
                        std::vector<CallbackArg>& args, CallbackResult& result) {
  calls_.push_back({name, controlId, ribbonId});
  result = std::monostate{};
  std::string failure;
  bool found = false;
  if (callbacks_ && !unloaded_) {
    try {
      found = callbacks_->Invoke(name, args, result);
      if (found) return true;
    } catch (const platform::ComError& e) {
      found = true;
      failure = e.what();
    } catch (const std::exception& e) {
      found = true;
      failure = e.what();
    }
  }
  result = std::monostate{};
  RibbonError error;
  error.ribbonId = ribbonId;
  error.message = found ? failure : "The callback was not found.";
  error.title = "Custom UI Runtime Error in " + options_.addInName;
  error.text = "An error occurred while calling the callback: \"" + name + "\"";
  Report(std::move(error));
  return false;
}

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

void RibbonHost::Report(RibbonError error) {
  error.shown = options_.showAddInUIErrors;
  if (error.shown && options_.ui)
    options_.ui->MessageBox(0, error.text, error.title, platform::MB_OK | platform::MB_ICONEXCLAMATION);
  errors_.push_back(std::move(error));
}

// ---------------------------------------------------------------------------
// RibbonWindow
// ---------------------------------------------------------------------------

RibbonWindow::RibbonWindow(RibbonHost* host, std::string ribbonId, ObjectRef context,
                           std::shared_ptr<RibbonDocument> doc)
    : host_(host), ribbonId_(std::move(ribbonId)), context_(std::move(context)), doc_(std::move(doc)) {}

namespace {

RibbonNode* FindIn(RibbonNode* node, const std::string& attr, const std::string& value) {
  if (!node) return nullptr;
  if (auto p = node->Attr(attr); p && *p == value) return node;
  for (auto& c : node->children)
    if (auto f = FindIn(c.get(), attr, value)) return f;
  return nullptr;
}

bool IsControl(const RibbonNode* n) {
  static const std::set<std::string> containers = {
      "customUI",     "ribbon",    "tabs", "contextualTabs", "commands",
      "contextMenus", "backstage", "qat",  "sharedControls", "documentControls",
      "officeMenu",   "tabSet",    "item"};
  return !containers.count(n->type);
}

}  // namespace

RibbonNode* RibbonWindow::Find(const std::string& id) const {
  if (!doc_ || id.empty()) return nullptr;
  for (const char* attr : {"id", "idMso", "idQ"}) {
    if (auto n = FindIn(doc_->root.get(), attr, id)) return n;
    for (auto& [owner, content] : menus_)
      if (content)
        if (auto n = FindIn(content->root.get(), attr, id)) return n;
  }
  return nullptr;
}

bool RibbonWindow::Has(const std::string& id) const {
  return Find(id) != nullptr;
}

void RibbonWindow::Collect(const RibbonNode* node, std::int32_t depth, std::vector<RibbonControlInfo>& out) const {
  for (auto& c : node->children) {
    if (IsControl(c.get())) {
      RibbonControlInfo info;
      info.type = c->type;
      info.id = c->Get("id");
      info.idMso = c->Get("idMso");
      info.idQ = c->Get("idQ");
      info.tag = c->Get("tag");
      info.label = c->Get("label");
      info.parentId = IsControl(node) ? node->Key() : std::string();
      info.depth = depth;
      out.push_back(info);
      Collect(c.get(), depth + 1, out);
      auto m = menus_.find(c.get());
      if (m != menus_.end() && m->second) Collect(m->second->root.get(), depth + 1, out);
    } else {
      Collect(c.get(), depth, out);
    }
  }
}

std::vector<RibbonControlInfo> RibbonWindow::Controls() const {
  std::vector<RibbonControlInfo> out;
  if (doc_) Collect(doc_->root.get(), 0, out);
  return out;
}

IRibbonControlPtr RibbonWindow::ControlFor(RibbonNode* node) const {
  return std::make_shared<RibbonControl>(node->Key(), node->Get("tag"), context_);
}

std::optional<std::string> RibbonWindow::Attr(RibbonNode* node, const std::string& name) const {
  if (auto p = node->Attr(name)) return *p;
  return std::nullopt;
}

CallbackResult RibbonWindow::Ask(RibbonNode* node, const std::string& property, std::vector<CallbackArg> extra,
                                 const std::string& cacheKey) {
  auto callback = Attr(node, "get" + Capitalized(property));
  if (!callback || !host_) return std::monostate{};
  auto key = std::make_pair(static_cast<const RibbonNode*>(node), cacheKey.empty() ? property : cacheKey);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  std::vector<CallbackArg> args{ControlFor(node)};
  for (auto& e : extra) args.push_back(e);
  CallbackResult result;
  host_->Invoke(ribbonId_, *callback, node->Key(), args, result);
  cache_[key] = result;
  return result;
}

bool RibbonWindow::Flag(RibbonNode* node, const std::string& property, bool fallback) {
  auto r = Ask(node, property);
  if (auto b = std::get_if<bool>(&r)) return *b;
  if (auto i = std::get_if<std::int32_t>(&r)) return *i != 0;
  if (auto s = std::get_if<std::string>(&r)) {
    bool v;
    if (ParseFlag(*s, v)) return v;
  }
  if (!std::holds_alternative<std::monostate>(r)) return fallback;
  if (auto a = Attr(node, property)) {
    bool v;
    if (ParseFlag(*a, v)) return v;
  }
  return fallback;
}

std::string RibbonWindow::Str(RibbonNode* node, const std::string& property, const std::string& fallback) {
  auto r = Ask(node, property);
  if (auto s = std::get_if<std::string>(&r)) return *s;
  if (auto i = std::get_if<std::int32_t>(&r)) return std::to_string(*i);
  if (auto b = std::get_if<bool>(&r)) return *b ? "True" : "False";
  if (auto a = Attr(node, property)) return *a;
  return fallback;
}

RibbonImage RibbonWindow::ImageOf(RibbonNode* node, const std::string& property, const std::string& cacheKey,
                                  std::vector<CallbackArg> extra) {
  RibbonImage image;
  auto r = Ask(node, property, std::move(extra), cacheKey);
  if (auto p = std::get_if<PicturePtr>(&r)) {
    image.picture = *p;
    return image;
  }
  if (auto s = std::get_if<std::string>(&r)) {
    image.imageMso = *s;
    return image;
  }
  if (property != "image") return image;
  if (auto mso = Attr(node, "imageMso")) {
    image.imageMso = *mso;
    return image;
  }
  auto name = Attr(node, "image");
  if (!name || !host_ || !doc_) return image;
  // A named image comes from the customUI's loadImage callback, once.
  auto loader = doc_->root->Attr("loadImage");
  if (!loader) return image;
  auto key = std::make_pair(static_cast<const RibbonNode*>(doc_->root.get()), "image:" + *name);
  CallbackResult loaded;
  if (auto it = cache_.find(key); it != cache_.end()) {
    loaded = it->second;
  } else {
    std::vector<CallbackArg> args{*name};
    host_->Invoke(ribbonId_, *loader, "", args, loaded);
    cache_[key] = loaded;
  }
  if (auto p = std::get_if<PicturePtr>(&loaded)) image.picture = *p;
  if (auto s = std::get_if<std::string>(&loaded)) image.imageMso = *s;
  return image;
}

std::string RibbonWindow::Label(const std::string& id) {
  auto n = Find(id);
  return n ? Str(n, "label") : std::string();
}

bool RibbonWindow::Visible(const std::string& id) {
  auto n = Find(id);
  return n && Flag(n, "visible", true);
}

bool RibbonWindow::Enabled(const std::string& id) {
  auto n = Find(id);
  return n && Flag(n, "enabled", true);
}

bool RibbonWindow::Pressed(const std::string& id) {
  auto n = Find(id);
  return n && Flag(n, "pressed", false);
}

RibbonImage RibbonWindow::Image(const std::string& id) {
  auto n = Find(id);
  return n ? ImageOf(n, "image", "", {}) : RibbonImage{};
}

std::string RibbonWindow::Screentip(const std::string& id) {
  auto n = Find(id);
  return n ? Str(n, "screentip") : std::string();
}

std::string RibbonWindow::Supertip(const std::string& id) {
  auto n = Find(id);
  return n ? Str(n, "supertip") : std::string();
}

std::string RibbonWindow::Keytip(const std::string& id) {
  auto n = Find(id);
  return n ? Str(n, "keytip") : std::string();
}

std::string RibbonWindow::Description(const std::string& id) {
  auto n = Find(id);
  return n ? Str(n, "description") : std::string();
}

bool RibbonWindow::ShowLabel(const std::string& id) {
  auto n = Find(id);
  return n && Flag(n, "showLabel", true);
}

bool RibbonWindow::ShowImage(const std::string& id) {
  auto n = Find(id);
  return n && Flag(n, "showImage", true);
}

std::string RibbonWindow::Size(const std::string& id) {
  auto n = Find(id);
  if (!n) return {};
  auto r = Ask(n, "size");
  if (auto i = std::get_if<std::int32_t>(&r)) return *i == 1 ? "large" : "normal";
  if (auto s = std::get_if<std::string>(&r)) return *s;
  if (auto a = Attr(n, "size")) return *a;
  return "normal";
}

std::string RibbonWindow::Text(const std::string& id) {
  auto n = Find(id);
  return n ? Str(n, "text") : std::string();
}

std::vector<RibbonNode*> RibbonWindow::Items(RibbonNode* node) const {
  std::vector<RibbonNode*> out;
  for (auto& c : node->children)
    if (c->type == "item") out.push_back(c.get());
  return out;
}

std::int32_t RibbonWindow::ItemCount(const std::string& id) {
  auto n = Find(id);
  if (!n) return 0;
  auto r = Ask(n, "itemCount");
  if (auto i = std::get_if<std::int32_t>(&r)) return std::max(0, *i);
  return static_cast<std::int32_t>(Items(n).size());
}

std::string RibbonWindow::ItemId(const std::string& id, std::int32_t index) {
  auto n = Find(id);
  if (!n || index < 0) return {};
  if (n->Attr("getItemID")) {
    auto r = Ask(n, "itemID", {index}, "itemID:" + std::to_string(index));
    if (auto s = std::get_if<std::string>(&r)) return *s;
    return {};
  }
  auto items = Items(n);
  return index < static_cast<std::int32_t>(items.size()) ? items[static_cast<std::size_t>(index)]->Get("id")
                                                         : std::string();
}

std::string RibbonWindow::ItemLabel(const std::string& id, std::int32_t index) {
  auto n = Find(id);
  if (!n || index < 0) return {};
  if (n->Attr("getItemLabel")) {
    auto r = Ask(n, "itemLabel", {index}, "itemLabel:" + std::to_string(index));
    if (auto s = std::get_if<std::string>(&r)) return *s;
    return {};
  }
  auto items = Items(n);
  return index < static_cast<std::int32_t>(items.size()) ? items[static_cast<std::size_t>(index)]->Get("label")
                                                         : std::string();
}

RibbonImage RibbonWindow::ItemImage(const std::string& id, std::int32_t index) {
  auto n = Find(id);
  if (!n || index < 0) return {};
  if (n->Attr("getItemImage")) return ImageOf(n, "itemImage", "itemImage:" + std::to_string(index), {index});
  auto items = Items(n);
  if (index >= static_cast<std::int32_t>(items.size())) return {};
  return ImageOf(items[static_cast<std::size_t>(index)], "image", "", {});
}

std::int32_t RibbonWindow::SelectedItemIndex(const std::string& id) {
  auto n = Find(id);
  if (!n) return -1;
  auto r = Ask(n, "selectedItemIndex");
  if (auto i = std::get_if<std::int32_t>(&r)) return *i;
  if (n->Attr("getSelectedItemID")) {
    auto sel = Ask(n, "selectedItemID");
    if (auto s = std::get_if<std::string>(&sel)) {
      for (std::int32_t i = 0, count = ItemCount(id); i < count; ++i)
        if (ItemId(id, i) == *s) return i;
    }
    return -1;
  }
  auto chosen = cache_.find({n, "chosenIndex"});
  if (chosen != cache_.end())
    if (auto i = std::get_if<std::int32_t>(&chosen->second)) return *i;
  return ItemCount(id) > 0 ? 0 : -1;
}

std::string RibbonWindow::SelectedItemId(const std::string& id) {
  auto n = Find(id);
  if (!n) return {};
  if (n->Attr("getSelectedItemID")) {
    auto r = Ask(n, "selectedItemID");
    if (auto s = std::get_if<std::string>(&r)) return *s;
    return {};
  }
  auto index = SelectedItemIndex(id);
  return index >= 0 ? ItemId(id, index) : std::string();
}

bool RibbonWindow::Usable(RibbonNode* node) {
  if (!host_ || !node) return false;
  if (!Flag(node, "enabled", true)) return false;
  for (auto n = node; n; n = n->parent) {
    if (!IsControl(n)) continue;
    if (!Flag(n, "visible", true)) return false;
    const bool opens =
        n->type == "menu" || n->type == "dynamicMenu" || n->type == "splitButton" || n->type == "gallery";
    if (n != node && opens && !Flag(n, "enabled", true)) return false;
  }
  // Inside a dynamic menu's content: the menu itself must be usable.
  for (auto& [owner, content] : menus_) {
    if (!content) continue;
    for (auto n = node; n; n = n->parent)
      if (n == content->root.get()) return Usable(const_cast<RibbonNode*>(owner));
  }
  return true;
}

bool RibbonWindow::Click(const std::string& id) {
  auto n = Find(id);
  if (!n || n->type != "button" || !Usable(n)) return false;
  if (auto action = n->Attr("onAction")) {
    std::vector<CallbackArg> args{ControlFor(n)};
    CallbackResult result;
    host_->Invoke(ribbonId_, *action, n->Key(), args, result);
  }
  return true;
}

bool RibbonWindow::Toggle(const std::string& id) {
  auto n = Find(id);
  if (!n || (n->type != "toggleButton" && n->type != "checkBox") || !Usable(n)) return false;
  bool pressed = !Pressed(id);
  cache_[{n, "pressed"}] = pressed;
  if (auto action = n->Attr("onAction")) {
    std::vector<CallbackArg> args{ControlFor(n), pressed};
    CallbackResult result;
    host_->Invoke(ribbonId_, *action, n->Key(), args, result);
  }
  return true;
}

bool RibbonWindow::SelectItem(const std::string& id, std::int32_t index) {
  auto n = Find(id);
  if (!n || !Usable(n)) return false;
  if (n->type == "comboBox") {
    if (index < 0 || index >= ItemCount(id)) return false;
    return ChangeText(id, ItemLabel(id, index));
  }
  if (n->type != "dropDown" && n->type != "gallery") return false;
  if (index < 0 || index >= ItemCount(id)) return false;
  std::string itemId = ItemId(id, index);
  cache_[{n, "chosenIndex"}] = index;
  if (auto action = n->Attr("onAction")) {
    std::vector<CallbackArg> args{ControlFor(n), itemId, index};
    CallbackResult result;
    host_->Invoke(ribbonId_, *action, n->Key(), args, result);
  }
  return true;
}

bool RibbonWindow::ChangeText(const std::string& id, const std::string& text) {
  auto n = Find(id);
  if (!n || (n->type != "editBox" && n->type != "comboBox") || !Usable(n)) return false;
  cache_[{n, "text"}] = text;
  if (auto change = n->Attr("onChange")) {
    std::vector<CallbackArg> args{ControlFor(n), text};
    CallbackResult result;
    host_->Invoke(ribbonId_, *change, n->Key(), args, result);
  }
  return true;
}

std::vector<RibbonControlInfo> RibbonWindow::OpenMenu(const std::string& id) {
  std::vector<RibbonControlInfo> out;
  auto n = Find(id);
  if (!n || !host_) return out;
  if (n->type == "splitButton") {
    for (auto& c : n->children)
      if (c->type == "menu") n = c.get();
  }
  const bool contextMenu = n->type == "contextMenu";
  if (n->type != "menu" && n->type != "dynamicMenu" && !contextMenu) return out;
  if (!contextMenu && !Usable(n)) return out;
  const RibbonNode* shown = n;
  if (n->type == "dynamicMenu") {
    bool fresh = menus_.find(n) == menus_.end();
    bool again = false;
    if (auto p = n->Attr("invalidateContentOnDrop")) ParseFlag(*p, again);
    if (fresh || again) {
      std::string xml;
      if (auto getContent = n->Attr("getContent")) {
        std::vector<CallbackArg> args{ControlFor(n)};
        CallbackResult result;
        host_->Invoke(ribbonId_, *getContent, n->Key(), args, result);
        if (auto s = std::get_if<std::string>(&result)) xml = *s;
      }
      menuTexts_[n] = xml;
      // The ids of the earlier content may be used again by the new one.
      DropContent(n);
      std::shared_ptr<RibbonDocument> content;
      if (!xml.empty()) content = host_->ParseContent(ribbonId_, xml, true);
      menus_[n] = content;
    }
    auto content = menus_[n];
    if (!content) return out;
    shown = content->root.get();
  }
  for (auto& c : shown->children) DisplayNode(c.get());
  Collect(shown, 0, out);
  return out;
}

std::string RibbonWindow::MenuContent(const std::string& id) const {
  auto n = Find(id);
  if (!n) return {};
  auto it = menuTexts_.find(n);
  return it == menuTexts_.end() ? std::string() : it->second;
}

void RibbonWindow::DisplayNode(RibbonNode* node) {
  // Everything Office shows of the control: each get... callback but those
  // of the items and contents, which are asked below or when it opens.
  for (auto& [name, value] : node->attrs) {
    if (name.size() < 4 || name.rfind("get", 0) != 0) continue;
    if (name == "getContent" || name.rfind("getItem", 0) == 0 || name == "getSelectedItemID" ||
        name == "getSelectedItemIndex")
      continue;
    std::string property = name.substr(3);
    property[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(property[0])));
    Ask(node, property);
  }
  if (node->Attr("image")) ImageOf(node, "image", "", {});
  if (node->type == "dropDown" || node->type == "comboBox") {
    // The box shows its selected item.
    const std::string key = node->Key();
    for (std::int32_t i = 0, count = ItemCount(key); i < count; ++i) ItemLabel(key, i);
    SelectedItemIndex(key);
  }
  const bool container = node->type == "tab" || node->type == "group" || node->type == "box" ||
                         node->type == "buttonGroup" || node->type == "splitButton" || node->type == "tabSet";
  if (!container || !Flag(node, "visible", true)) return;
  for (auto& c : node->children) {
    if (node->type == "splitButton" && c->type == "menu") continue;
    DisplayNode(c.get());
  }
}

void RibbonWindow::Display() {
  dirty_ = false;
  if (!doc_ || !host_) return;
  // The tabs of the ribbon (contextual tabs and the quick access toolbar
  // too); menus, context menus and Backstage are asked when opened.
  std::vector<RibbonNode*> todo{doc_->root.get()};
  while (!todo.empty()) {
    auto n = todo.back();
    todo.pop_back();
    if (n->type == "tab" || n->type == "tabSet" || (n->parent && n->parent->type == "sharedControls") ||
        (n->parent && n->parent->type == "documentControls")) {
      DisplayNode(n);
      continue;
    }
    if (n->type == "contextMenus" || n->type == "backstage" || n->type == "commands" || n->type == "officeMenu")
      continue;
    for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) todo.push_back(it->get());
  }
}

void RibbonWindow::DropContent(const RibbonNode* owner) {
  auto it = menus_.find(owner);
  if (it == menus_.end()) return;
  if (it->second) {
    // Answers kept for the controls of the old content go with it.
    std::set<const RibbonNode*> nodes;
    std::vector<const RibbonNode*> todo{it->second->root.get()};
    while (!todo.empty()) {
      auto n = todo.back();
      todo.pop_back();
      nodes.insert(n);
      for (auto& c : n->children) todo.push_back(c.get());
    }
    for (auto c = cache_.begin(); c != cache_.end();) {
      if (nodes.count(c->first.first))
        c = cache_.erase(c);
      else
        ++c;
    }
    for (auto n : nodes) DropContent(n);
  }
  menus_.erase(owner);
}

void RibbonWindow::InvalidateAll() {
  cache_.clear();
  menus_.clear();
  dirty_ = true;
}

void RibbonWindow::InvalidateId(const std::string& id, bool mso) {
  const char* attr = mso ? "idMso" : "id";
  auto matches = [&](const RibbonNode* n) {
    auto p = n->Attr(attr);
    return p && *p == id;
  };
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (matches(it->first.first))
      it = cache_.erase(it);
    else
      ++it;
  }
  std::vector<const RibbonNode*> owners;
  for (auto& [owner, content] : menus_)
    if (matches(owner)) owners.push_back(owner);
  for (auto owner : owners) DropContent(owner);
  dirty_ = true;
}

}  // namespace qy::office
