// Office's own reading of the add-in's ribbon, with the default menu
// document loaded and the recent lists filled: every customUI document of
// Outlook 2007 (item windows), 2010 and 2013 and the content of every
// dynamic menu, checked against the published customUI schema of its
// namespace and Outlook's list of built-in control ids.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

#include <fstream>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "categories/mActionsIDString.h"
#include "core/mActions.h"
#include "menus/mComboDoc.h"
#include "menus/mRibbonBar.h"
#include "platform/office/Ribbon.h"
#include "resources/Resources.h"
#include "tests/BuildPaths.h"
#include "tests/addin/dsrAddInTestFixture.h"
#include "tests/core/OutlookVersions.h"

namespace qy::test {
namespace {

constexpr const char* kXsdNamespace = "http://www.w3.org/2001/XMLSchema";

std::string Text(const xmlChar* s) {
  return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}
std::string Prop(xmlNodePtr node, const char* name) {
  xmlChar* v = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  std::string out = Text(v);
  xmlFree(v);
  return out;
}
// A QName's local part ("AG_Image" of "AG_Image" or "x:AG_Image").
std::string Local(const std::string& qname) {
  auto colon = qname.find(':');
  return colon == std::string::npos ? qname : qname.substr(colon + 1);
}
bool IsXsd(xmlNodePtr node, const char* name) {
  return node && node->type == XML_ELEMENT_NODE && node->ns && Text(node->ns->href) == kXsdNamespace &&
         Text(node->name) == name;
}
std::vector<xmlNodePtr> Children(xmlNodePtr parent) {
  std::vector<xmlNodePtr> out;
  for (xmlNodePtr c = parent->children; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE) out.push_back(c);
  return out;
}

// One of Office's customUI schemas, compiled by libxml2. Office's schemas
// repeat, in some extended types, attribute groups that the base type
// already holds; Office's own parser takes the union, libxml2 refuses the
// repetition. The schema is compiled with each such extension reduced to
// the attributes it adds, which accepts and refuses exactly what the
// published text does.
class CustomUISchema {
public:
  explicit CustomUISchema(const std::string& path) {
    xmlDocPtr doc = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET);
    if (!doc) {
      error_ = "cannot read " + path;
      return;
    }
    Flatten(doc);
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewDocParserCtxt(doc);
    xmlSchemaSetParserStructuredErrors(parser, &CustomUISchema::Collect, &error_);
    schema_ = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    xmlFreeDoc(doc);
    if (!schema_ && error_.empty()) error_ = "cannot compile " + path;
  }
  ~CustomUISchema() {
    if (schema_) xmlSchemaFree(schema_);
  }
  CustomUISchema(const CustomUISchema&) = delete;
  CustomUISchema& operator=(const CustomUISchema&) = delete;

  const std::string& CompileError() const { return error_; }

  // The faults of the text against the schema, one a line; "" when valid.
  std::string Faults(const std::string& xml) const {
    if (!schema_) return "no schema";
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "content.xml", nullptr, XML_PARSE_NONET);
    if (!doc) return "not well-formed";
    std::string faults;
    xmlSchemaValidCtxtPtr ctxt = xmlSchemaNewValidCtxt(schema_);
    xmlSchemaSetValidStructuredErrors(ctxt, &CustomUISchema::Collect, &faults);
    const int rc = xmlSchemaValidateDoc(ctxt, doc);
    xmlSchemaFreeValidCtxt(ctxt);
    xmlFreeDoc(doc);
    if (rc != 0 && faults.empty()) faults = "invalid (" + std::to_string(rc) + ")";
    return faults;
  }

private:
  // libxml2 has passed the error as const since 2.12; both forms are given.
  static void Collect(void* sink, xmlError* error) { Collect(sink, static_cast<const xmlError*>(error)); }
  static void Collect(void* sink, const xmlError* error) {
    auto* out = static_cast<std::string*>(sink);
    std::string message = error->message ? error->message : "";
    while (!message.empty() && message.back() == '\n') message.pop_back();
    *out += "line " + std::to_string(error->line) + ": " + message + "\n";
  }

  // The schema's attribute groups and complex types by name.
  struct Tables {
    std::map<std::string, xmlNodePtr> groups;
    std::map<std::string, xmlNodePtr> types;
  };
  // The attribute declarations of a group, its nested groups flattened.
  static std::vector<xmlNodePtr> GroupAttributes(const Tables& t, const std::string& name) {
    std::vector<xmlNodePtr> out;
    auto it = t.groups.find(name);
    if (it == t.groups.end()) return out;
    for (xmlNodePtr c : Children(it->second)) {
      if (IsXsd(c, "attribute")) out.push_back(c);
      if (IsXsd(c, "attributeGroup")) {
        auto nested = GroupAttributes(t, Local(Prop(c, "ref")));
        out.insert(out.end(), nested.begin(), nested.end());
      }
    }
    return out;
  }
  static std::set<std::string> OwnNames(const Tables& t, xmlNodePtr holder) {
    std::set<std::string> out;
    for (xmlNodePtr c : Children(holder)) {
      if (IsXsd(c, "attribute") && Prop(c, "use") != "prohibited") out.insert(Prop(c, "name"));
      if (IsXsd(c, "attributeGroup"))
        for (xmlNodePtr a : GroupAttributes(t, Local(Prop(c, "ref")))) out.insert(Prop(a, "name"));
    }
    return out;
  }
  static std::set<std::string> TypeNames(const Tables& t, const std::string& name) {
    auto it = t.types.find(name);
    if (it == t.types.end()) return {};
    for (xmlNodePtr content : Children(it->second)) {
      if (!IsXsd(content, "complexContent")) continue;
      for (xmlNodePtr d : Children(content)) {
        std::set<std::string> out = OwnNames(t, d);
        std::set<std::string> base = TypeNames(t, Local(Prop(d, "base")));
        if (IsXsd(d, "restriction"))
          for (xmlNodePtr a : Children(d))
            if (IsXsd(a, "attribute") && Prop(a, "use") == "prohibited") base.erase(Prop(a, "name"));
        out.insert(base.begin(), base.end());
        return out;
      }
    }
    return OwnNames(t, it->second);
  }
  static void Flatten(xmlDocPtr doc) {
    Tables t;
    xmlNodePtr root = xmlDocGetRootElement(doc);
    for (xmlNodePtr c : Children(root)) {
      if (IsXsd(c, "attributeGroup")) t.groups[Prop(c, "name")] = c;
      if (IsXsd(c, "complexType")) t.types[Prop(c, "name")] = c;
    }
    for (auto& [name, type] : t.types) {
      for (xmlNodePtr content : Children(type)) {
        if (!IsXsd(content, "complexContent")) continue;
        for (xmlNodePtr ext : Children(content)) {
          if (!IsXsd(ext, "extension")) continue;
          const std::set<std::string> base = TypeNames(t, Local(Prop(ext, "base")));
          for (xmlNodePtr c : Children(ext)) {
            if (IsXsd(c, "attribute") && base.contains(Prop(c, "name"))) {
              xmlUnlinkNode(c);
              xmlFreeNode(c);
            } else if (IsXsd(c, "attributeGroup")) {
              const std::vector<xmlNodePtr> attrs = GroupAttributes(t, Local(Prop(c, "ref")));
              bool overlaps = false;
              for (xmlNodePtr a : attrs) overlaps = overlaps || base.contains(Prop(a, "name"));
              if (!overlaps) continue;
              for (xmlNodePtr a : attrs)
                if (!base.contains(Prop(a, "name"))) xmlAddPrevSibling(c, xmlDocCopyNode(a, doc, 1));
              xmlUnlinkNode(c);
              xmlFreeNode(c);
            }
          }
        }
      }
    }
  }

  xmlSchemaPtr schema_ = nullptr;
  std::string error_;
};

// Whether Office's schemas and control list are where the build was told
// they are; without them the checks below cannot run.
bool ReferenceFilesPresent() {
  for (const std::string& path : {std::string(qy::test::CustomUIReferenceDir()) + "/customUI.xsd",
                                  std::string(qy::test::CustomUIReferenceDir()) + "/customUI14.xsd",
                                  std::string(qy::test::OfficeControlIdsFile())})
    if (!std::ifstream(path)) return false;
  return true;
}
#define QY_SKIP_WITHOUT_REFERENCE_FILES()                                                                      \
  if (!ReferenceFilesPresent())                                                                                \
  GTEST_SKIP() << "Office's customUI schemas and control list are not in " << qy::test::CustomUIReferenceDir() \
               << " (set QY_OFFICE_REFERENCE_DIR)"

const CustomUISchema& SchemaOf(std::int32_t version) {
  static const CustomUISchema schema2006(std::string(qy::test::CustomUIReferenceDir()) + "/customUI.xsd");
  static const CustomUISchema schema2009(std::string(qy::test::CustomUIReferenceDir()) + "/customUI14.xsd");
  return version < 14 ? schema2006 : schema2009;
}

// Outlook 2013's built-in control ids, the first column of the list.
const std::set<std::string>& OfficeControlIds() {
  static const std::set<std::string> ids = [] {
    std::set<std::string> out;
    std::ifstream in(qy::test::OfficeControlIdsFile());
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      out.insert(line.substr(0, line.find('\t')));
    }
    return out;
  }();
  return ids;
}

// The built-in control names of a document that Outlook does not know, as
// "attribute=value" lines.
std::string UnknownControlIds(const std::string& xml) {
  pugi::xml_document doc;
  if (!doc.load_string(xml.c_str())) return "not well-formed\n";
  std::string out;
  for (pugi::xpath_node n : doc.select_nodes("//*[@idMso or @insertAfterMso or @insertBeforeMso]"))
    for (const char* attr : {"idMso", "insertAfterMso", "insertBeforeMso"})
      if (pugi::xml_attribute a = n.node().attribute(attr); a && !OfficeControlIds().contains(a.value()))
        out += std::string(attr) + "=" + a.value() + "\n";
  return out;
}

TEST(CustomUISchemaCheck, TheSchemasCompileAndRefuseWhatOfficeRefuses) {
  QY_SKIP_WITHOUT_REFERENCE_FILES();
  ASSERT_GT(OfficeControlIds().size(), 1000u);
  ASSERT_TRUE(OfficeControlIds().contains("CategorizeMenu"));
  struct Case {
    std::int32_t version;
    const char* xml;
    bool valid;
  } cases[] = {
      {14,
       R"(<customUI xmlns="http://schemas.microsoft.com/office/2009/07/customui"><ribbon><tabs><tab idMso="TabMail">)"
       R"(<group id="g" label="G"><button id="b" label="B" image="x" getEnabled="e" onAction="a"/></group>)"
       R"(</tab></tabs></ribbon></customUI>)",
       true},
      // An attribute a button does not have.
      {14,
       R"(<customUI xmlns="http://schemas.microsoft.com/office/2009/07/customui"><ribbon><tabs><tab idMso="TabMail">)"
       R"(<group id="g"><button id="b" getContent="c"/></group></tab></tabs></ribbon></customUI>)",
       false},
      // A keytip longer than three letters.
      {12,
       R"(<customUI xmlns="http://schemas.microsoft.com/office/2006/01/customui"><ribbon><tabs><tab id="t" )"
       R"(keytip="abcd"/></tabs></ribbon></customUI>)",
       false},
      // Backstage is not in the first schema.
      {12, R"(<customUI xmlns="http://schemas.microsoft.com/office/2006/01/customui"><backstage/></customUI>)", false},
      // A dynamic menu's content: a menu of buttons and separators.
      {14,
       R"(<menu xmlns="http://schemas.microsoft.com/office/2009/07/customui"><button id="a" label="A"/>)"
       R"(<menuSeparator id="s"/><menu id="m" label="M"><button id="b" label="B"/></menu></menu>)",
       true},
      // Two controls with one id.
      {14,
       R"(<menu xmlns="http://schemas.microsoft.com/office/2009/07/customui"><button id="a"/><button id="a"/></menu>)",
       false},
  };
  for (const Case& c : cases) {
    const CustomUISchema& schema = SchemaOf(c.version);
    ASSERT_EQ(schema.CompileError(), "");
    EXPECT_EQ(schema.Faults(c.xml).empty(), c.valid) << c.xml << "\n" << schema.Faults(c.xml);
  }
  EXPECT_EQ(UnknownControlIds(R"(<a><b idMso="TabMail" insertBeforeMso="CategorizeMenu"/></a>)"), "");
  EXPECT_EQ(UnknownControlIds(R"(<a><b insertAfterMso="NoSuchControl"/></a>)"), "insertAfterMso=NoSuchControl\n");
}

class RibbonSchemaTest : public AddInTest, public ::testing::WithParamInterface<std::int32_t> {
protected:
  void Start() {
    StartOutlook(GetParam(), "<Explorer Folder=\"Inbox\"/><Inspector Item=\"m1\"/>");
    WriteBytes(MenusFile(), std::string(*resources::Find("MENUS.XML")));
    MakeHost();
    ASSERT_TRUE(host->Connect(office::ext_cm_Startup));
    host->StartupComplete();
    ASSERT_TRUE(G().gbInit);
    G().gSearchEngineType = 4;
    // Recent lists with entries of every kind a label is made from.
    mComboDoc::LoadComboDoc();
    ASSERT_TRUE(G().goComboDoc);
    pugi::xml_node lists = G().goComboDoc->document_element();
    for (const char* categories : {"Red Category", "", "Red Category, Blue Category", "A & <B>"}) {
      pugi::xml_node e = lists.child("Categorizations").child("Recent").append_child("Categorization");
      e.append_attribute("ID") = mActions::CreateIDString(categories).c_str();
      e.append_attribute("Categories") = categories;
    }
    for (const char* search : {"plans", "", "budget & \"Q3\""})
      lists.child("SearchStrings").child("Recent").append_child("Search").append_attribute("SearchString") = search;
    mRibbonBar::InvalidateRibbons("RecentCategorizations", 31);
  }

  // Opens every dynamic menu of the window, the menus inside opened menus
  // too, and checks each content; answers the ids opened.
  std::set<std::string> OpenEveryMenu(const office::RibbonWindowPtr& window, std::string& faults) {
    std::set<std::string> opened;
    for (bool more = true; more;) {
      more = false;
      for (const office::RibbonControlInfo& c : window->Controls()) {
        if (c.type != "dynamicMenu" || opened.contains(c.id)) continue;
        opened.insert(c.id);
        more = true;
        if (window->OpenMenu(c.id).empty()) {
          faults += window->RibbonId() + " " + c.id + ": cannot be opened or is empty\n";
          continue;
        }
        const std::string content = window->MenuContent(c.id);
        for (const std::string& f : {SchemaOf(GetParam()).Faults(content), UnknownControlIds(content)})
          if (!f.empty()) faults += window->RibbonId() + " " + c.id + ":\n" + f;
      }
    }
    return opened;
  }

  std::string HostFaults() {
    std::string out;
    for (const office::RibbonError& e : host->Ribbon()->Errors())
      out += e.ribbonId + " " + std::to_string(e.line) + ":" + std::to_string(e.column) + " " + e.message + "\n";
    return out;
  }
};
INSTANTIATE_TEST_SUITE_P(Versions, RibbonSchemaTest, ::testing::Values(12, 14, 15), VersionName);

TEST_P(RibbonSchemaTest, EveryDocumentAndEveryFilledMenuIsValidAndNamesOnlyOfficesControls) {
  QY_SKIP_WITHOUT_REFERENCE_FILES();
  Start();
  ASSERT_EQ(SchemaOf(GetParam()).CompileError(), "");
  office::RibbonHost& ribbon = *host->Ribbon();
  ribbon.LoadAll();
  std::string faults;
  std::int32_t documents = 0;
  for (const std::string& id : office::RibbonIdsFor(GetParam())) {
    const std::string xml = ribbon.CustomUI(id);
    if (xml.empty()) continue;
    ++documents;
    for (const std::string& f : {SchemaOf(GetParam()).Faults(xml), UnknownControlIds(xml)})
      if (!f.empty()) faults += id + ":\n" + f;
  }
  EXPECT_EQ(documents, GetParam() >= 14 ? 20 : 19) << "every item window, and from 2010 on the main window";

  std::set<std::string> menus;
  for (const std::string& id : office::RibbonIdsFor(GetParam())) {
    if (!ribbon.IsLoaded(id)) continue;
    const bool explorer = id == "Microsoft.Outlook.Explorer";
    office::RibbonWindowPtr window = ribbon.OpenWindow(
        id, explorer ? office::ObjectRef(office::ObjectKind::Explorer, app->Explorers()->Item(1), "Explorer")
                     : office::ObjectRef(office::ObjectKind::Inspector, app->Inspectors()->Item(1), "Inspector"));
    ASSERT_TRUE(window) << id;
    for (const std::string& m : OpenEveryMenu(window, faults)) menus.insert(m);
    ribbon.CloseWindow(window);
  }
  EXPECT_EQ(faults, "");
  // The menus of the item windows, and from 2010 on those of the main
  // window with its context menus and their recent sub-menu.
  EXPECT_GE(menus.size(), GetParam() >= 14 ? 55u : 4u) << "the dynamic menus of all windows, context menus included";
  EXPECT_TRUE(menus.contains("tabInspector.grpQYDerazozade.RootMenu"));
  EXPECT_TRUE(menus.contains("tabInspectorQuillory.grpQYDerazozade.RecentCategorizations"));
  if (GetParam() >= 14) {
    for (const char* id : {"TabMail.grpQYSearch.RecentSearches", "ContextMenuMailItem.grpQYContext",
                           "Context.RecentCategorizations", "TabSearchQuery.grpQYSearch.RootMenu"})
      EXPECT_TRUE(menus.contains(id)) << id;
  }
  EXPECT_EQ(HostFaults(), "");
  EXPECT_EQ(ErrorLog(), "");
}

}  // namespace
}  // namespace qy::test
