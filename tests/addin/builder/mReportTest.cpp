// The Menu Builder's save of a new menus file, as the menus-file load-error
// window's "Create New File" asks for it: the initial menu document under
// a free name, kept with the data-file conventions.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "builder/frmReport.h"
#include "builder/mReport.h"
#include "core/CallsUp.h"
#include "core/Process.h"
#include "core/frmLoadError.h"
#include "core/mFiles.h"
#include "menus/MenuDoc.h"
#include "resources/Resources.h"
#include "tests/core/ErrorUiFixture.h"

namespace qy::test {
namespace {

namespace fs = std::filesystem;

using Attributes = std::map<std::string, std::string>;

Attributes AttributesOf(const pugi::xml_node& node) {
  Attributes out;
  for (const pugi::xml_attribute& a : node.attributes()) out[a.name()] = a.value();
  return out;
}

std::size_t ElementChildren(const pugi::xml_node& node) {
  std::size_t n = 0;
  for (const pugi::xml_node& c : node.children())
    if (c.type() == pugi::node_element) ++n;
  return n;
}

class NewMenusFileTest : public ErrorUiTest {
protected:
  void SetUp() override {
    ErrorUiTest::SetUp();
    // What the add-in gives core when it connects.
    hooks::InstallAll();
    menus = AppFolder() / "Menus";
    fs::create_directories(menus);
    G().gsMenusFileName = (menus / "Menus.xml").string();
  }

  // The root of the initial menu document the add-in carries (its sample
  // entries are for a first start only).
  static Attributes InitialRoot() {
    const std::optional<std::string_view> bytes = resources::Find("MENUS.XML");
    EXPECT_TRUE(bytes);
    if (!bytes) return {};
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_buffer(bytes->data(), bytes->size()));
    EXPECT_STREQ(doc.document_element().name(), "Node");
    return AttributesOf(doc.document_element());
  }

  // The file holds a new menu document as a data file: UTF-16LE with
  // byte-order mark, the root stamped with the add-in's version and only
  // the entries the add-in generates below it (none of the user's).
  static void ExpectInitialDocument(const fs::path& file) {
    SCOPED_TRACE(file.string());
    ASSERT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(ReadBytes(file).substr(0, 2), "\xFF\xFE");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(file.c_str()));
    const pugi::xml_node root = doc.document_element();
    EXPECT_STREQ(root.name(), "Node");
    const Attributes rootAttributes = AttributesOf(root);
    EXPECT_EQ(rootAttributes.at("Version"), G().gsAppVersion);
    EXPECT_EQ(rootAttributes.at("Priority"), "1");
    EXPECT_EQ(rootAttributes.at("GroupString"), "#Group.Menu.Item#");
    EXPECT_GT(ElementChildren(root), 0u);
    EXPECT_TRUE(root.child("Tools"));
    // Nothing of the user's: every entry is generated or built in.
    EXPECT_FALSE(root.find_node([](const pugi::xml_node& n) {
      return n.parent() && n.parent().type() == pugi::node_element &&
             std::string(n.attribute("Priority").value()) == "1";
    }));
  }

  fs::path menus;
};

// Both files are gone; a minute after the first look the user is asked and
// picks "Create New File". The wait finds the new file at once.
TEST_F(NewMenusFileTest, CreateNewFileWritesTheInitialMenuDocumentUnderAFreeName) {
  ASSERT_FALSE(InitialRoot().empty());
  EXPECT_FALSE(mFiles::MenuFileExists(true));
  clock->Advance(60001);
  const fs::path created = menus / "New Menus.xml";
  user->When("Quillory File Load Error", forms::WindowKind::Form).Press("Create New File");
  DialogWill("when messagebox \"Quillory\" containing \"A new file was created named " + created.string() +
             "\" answer ok");

  EXPECT_TRUE(mFiles::MenuFileExists(true));

  EXPECT_EQ(G().gsMenusFileName, created.string());
  ExpectInitialDocument(created);
  EXPECT_FALSE(fs::exists(menus / "New Menus.bak.xml"));
  EXPECT_FALSE(G().gbNewMenusFile);
  EXPECT_FALSE(G().gbBackupFile);
  EXPECT_TRUE(MB().gbChanges);
  EXPECT_EQ(DialogScriptLeft(), "");
  EXPECT_EQ(Log(), "");
  EXPECT_FALSE(frmLoadError::Instance()->IsLoaded());
}

// A save over a file that exists keeps that file as its ".bak.xml" backup
// first; a name without ".xml" has no backup name and is written over.
TEST_F(NewMenusFileTest, SavingOverAnExistingFileKeepsItAsTheBackup) {
  const std::string old = "<?xml version=\"1.0\"?><Node Priority=\"1\"><Node.1 Caption=\"Old\"/></Node>";
  struct Case {
    const char* name;
    const char* backup;  // nullptr: none
  };
  for (const Case& c : {Case{"Work.xml", "Work.bak.xml"}, Case{"Work.XML", nullptr}}) {
    SCOPED_TRACE(c.name);
    const fs::path file = menus / c.name;
    WriteBytes(file, old);
    Globals& g = G();
    g.gsMenusFileName = file.string();
    g.gbNewMenusFile = true;
    g.gbLoadError = true;
    g.gbBackupFile = true;

    mReport::SaveReport(false);

    EXPECT_EQ(g.gsMenusFileName, file.string());
    ExpectInitialDocument(file);
    if (c.backup) {
      EXPECT_EQ(ReadBytes(menus / c.backup), old);
    }
    EXPECT_FALSE(g.gbNewMenusFile);
    EXPECT_FALSE(g.gbLoadError);
    EXPECT_FALSE(g.gbBackupFile);
  }
  EXPECT_EQ(Log(), "");
}

}  // namespace
}  // namespace qy::test
