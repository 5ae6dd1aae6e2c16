// The saved combo boxes after the Menu Builder saved changes to the current
// menus file: they follow their entries to the new names, or go when their
// entries went or changed their kind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "categories/mActionsIDString.h"
#include "core/CallsUp.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/Views.h"
#include "core/mActions.h"
#include "core/mFiles.h"
#include "menus/MenuDoc.h"
#include "menus/mComboDoc.h"
#include "tests/core/ErrorUiFixture.h"

namespace qy::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace fs = std::filesystem;

XmlDocPtr Parse(const std::string& xml) {
  auto doc = std::make_shared<XmlDoc>();
  EXPECT_TRUE(doc->load_string(xml.c_str())) << xml;
  return doc;
}

// The menus file as stored before the save.
constexpr const char* kStored =
    "<Node Version=\"2.1.197\">"
    "<Node.1 Caption=\"&amp;Work\" Criteria=\"Work\" MenuTypeIndex=\"1\" Priority=\"1\"/>"
    "<Node.2 Caption=\"Home\" Criteria=\"Home\" MenuTypeIndex=\"1\" Priority=\"1\"/>"
    "<Node.3 Caption=\"Trash\" Criteria=\"Trash\" MenuTypeIndex=\"1\" Priority=\"1\"/>"
    "<Node.4 Caption=\"People\" Criteria=\"a@b.c\" MenuTypeIndex=\"2\" Priority=\"1\"/>"
    "<Node.5 Caption=\"Unread\" Criteria=\"Read\" MenuType=\"Read Status\" Priority=\"4\"/>"
    "<Node.6 Caption=\"Team\" Criteria=\"Team\" MenuTypeIndex=\"1\" Priority=\"1\"/>"
    "</Node>";

// What the Menu Builder hands to the save: Home first, Work renamed, Trash
// deleted, People made a category, Team made a group.
constexpr const char* kEdited =
    "<Node>"
    "<Node. Caption=\"Ho&amp;me\" Criteria=\"Home\" MenuTypeIndex=\"1\" OldNodeName=\"Node.2\" Priority=\"1\"/>"
    "<Node. Caption=\"&amp;Job\" Criteria=\"Work\" MenuTypeIndex=\"1\" OldNodeName=\"Node.1\" Priority=\"1\"/>"
    "<Node. Caption=\"People\" Criteria=\"a@b.c\" MenuTypeIndex=\"1\" OldNodeName=\"Node.4\" Priority=\"1\"/>"
    "<Node. Caption=\"Unread\" Criteria=\"Read\" MenuType=\"Read Status\" Priority=\"4\"/>"
    "<Node. Caption=\"Team\" Criteria=\"#Group.Menu.Item#\" MenuTypeIndex=\"1\" OldNodeName=\"Node.6\" "
    "Priority=\"1\"><Node. Caption=\"Ann\" Criteria=\"Ann\" MenuTypeIndex=\"1\" OldNodeName=\"NewNode\" "
    "Priority=\"1\"/></Node.>"
    "</Node>";

class ComboRemapTest : public ErrorUiTest {
protected:
  void SetUp() override {
    ErrorUiTest::SetUp();
    HubHoldsOutlook(true, 15);
    fs::create_directories(AppFolder() / "Menus");
    G().gsMenusFileName = (AppFolder() / "Menus" / "Menus.xml").string();
    G().gsCombosFileName = AppFolder() / "Settings" / "ComboBar.xml";
    WriteBytes(G().gsMenusFileName, kStored);
    mComboDoc::LoadGlobalDoc(false, false);
    mComboDoc::LoadComboDoc();
  }
  void TearDown() override {
    mComboDoc::ClearMenuDocs();
    ErrorUiTest::TearDown();
  }
  // The Menu Builder's save: renumbering with name mapping marks the stored
  // copy, the file is written, and the menu document is loaded again.
  void SaveInMenuBuilder() {
    XmlDocPtr doc = Parse(kEdited);
    mFiles::ReNum(doc, true);
    fs::path file = G().gsMenusFileName;
    mFiles::SaveIndentedDoc(doc, file, false, false);
    G().goGlobalDoc.reset();
    // The Menu Builder has the changes it saved.
    struct WithChanges : hooks::MenuBuilderView {
      bool Changed() override { return true; }
    };
    views::Register<hooks::MenuBuilderView>(std::make_unique<WithChanges>());
    G().gbMenusReloading = true;
    mComboDoc::LoadGlobalDoc(false, false);
    G().gbMenusReloading = false;
    views::Register<hooks::MenuBuilderView>(nullptr);
  }
  pugi::xml_node Section(const char* name) { return G().goComboDoc->document_element().child(name); }
  pugi::xml_node AddSet(pugi::xml_node parent, const std::vector<std::string>& boxes) {
    pugi::xml_node bar = parent.append_child("ComboBar");
    bar.append_attribute("ID").set_value("old");
    for (const std::string& b : boxes) {
      pugi::xml_document box;
      EXPECT_TRUE(box.load_string(b.c_str())) << b;
      bar.append_copy(box.document_element());
    }
    return bar;
  }
  static std::string Box(const std::string& node, const std::string& caption, const std::string& criteria,
                         const std::string& menuType = "Category", const std::string& more = {}) {
    return "<ComboBox MenusFileName=\"" + File() + "\" Node=\"" + node + "\" Caption=\"" + caption + "\" Criteria=\"" +
           criteria + "\" MenuType=\"" + menuType + "\" ListIndex=\"1\"" + more + "/>";
  }
  static std::string File() { return text::Replace(G().gsMenusFileName, "\\", "|"); }
  // Each set of a list as "Node Caption Criteria|..." of its boxes.
  static std::vector<std::string> Sets(const pugi::xml_node& list) {
    std::vector<std::string> out;
    for (pugi::xml_node bar = list.child("ComboBar"); bar; bar = bar.next_sibling("ComboBar")) {
      std::string s;
      for (pugi::xml_node box = bar.child("ComboBox"); box; box = box.next_sibling("ComboBox"))
        s += std::string(box.attribute("Node").value()) + " " + box.attribute("Caption").value() + " " +
             box.attribute("Criteria").value() + "|";
      out.push_back(s);
    }
    return out;
  }
};

TEST_F(ComboRemapTest, AfterTheMenuBuildersSaveTheBoxesFollowTheirEntriesOrGoWhenTheEntriesWentOrChangedKind) {
  const std::string other = "C:|Elsewhere|Other.xml";
  const pugi::xml_node tags = Section("Tags").child("Recent");
  AddSet(tags, {Box("Node.1", "Work", "Work", "Category", " ComboText=\"Work; Work\""), Box("Node.2", "Home", "Home")});
  AddSet(tags, {Box("Node.3", "Trash", "Trash")});
  AddSet(tags, {Box("Node.4", "People", "a@b.c", "Email Address"), Box("Node.5", "Unread", "Read", "Read Status")});
  AddSet(tags, {Box("Node.6", "Team", "Team"),
                "<ComboBox MenusFileName=\"" + other + "\" Node=\"Node.1\" Caption=\"Work\" Criteria=\"Work\"/>"});
  // The current set of a scope in another section: a box whose criteria are
  // not those of its entry goes; a box without criteria still follows.
  const pugi::xml_node scope = Section("Filters").append_child("ItemType");
  AddSet(scope, {Box("Node.1", "Work", "Other"), "<ComboBox MenusFileName=\"" + File() +
                                                     "\" Node=\"Node.2\" Caption=\"Home\" MenuType=\"Category\"/>"});
  AddSet(Section("Searches").child("Recent"),
         {"<ComboBox MenusFileName=\"Standard\" Node=\"Node.Standard\" Caption=\"Today\" Criteria=\"Today\"/>"});

  SaveInMenuBuilder();

  EXPECT_THAT(Sets(tags), ElementsAre("Node.2 Job Work|Node.1 Home Home|", "Node.5 Unread Read|", "Node.1 Work Work|"));
  EXPECT_STREQ(tags.child("ComboBar").child("ComboBox").attribute("ComboText").value(), "Job; Job");
  EXPECT_THAT(Sets(scope), ElementsAre("Node.1 Home Home|"));
  EXPECT_THAT(Sets(Section("Searches").child("Recent")), ElementsAre("Node.Standard Today Today|"));
  // Every set has the identity of the boxes it holds now.
  EXPECT_EQ(std::string(tags.child("ComboBar").attribute("ID").value()),
            mActions::CreateIDString("JobWorkCategory1HomeHomeCategory1"));
  EXPECT_EQ(std::string(scope.child("ComboBar").attribute("ID").value()), mActions::CreateIDString("HomeHomeCategory"));
  EXPECT_EQ(std::string(Section("Searches").child("Recent").child("ComboBar").attribute("ID").value()),
            mActions::CreateIDString("TodayToday"));
  EXPECT_THAT(mComboDoc::CachedMenuDocs(), IsEmpty()) << "the stored copy leaves the cache";
  EXPECT_EQ(ReadAnsi(G().gsErrorFileName), "");
}

TEST_F(ComboRemapTest, AReloadWithoutTheMenuBuildersChangesDropsTheBoxesOfRenamedEntries) {
  const pugi::xml_node tags = Section("Tags").child("Recent");
  AddSet(tags, {Box("Node.1", "Work", "Work")});
  // Without unsaved changes of the Menu Builder the reload does not follow
  // renamed entries: the box named after the old Node.1 no longer matches.
  XmlDocPtr doc = Parse(kEdited);
  mFiles::ReNum(doc, true);
  fs::path file = G().gsMenusFileName;
  mFiles::SaveIndentedDoc(doc, file, false, false);
  G().goGlobalDoc.reset();
  G().gbMenusReloading = true;
  mComboDoc::LoadGlobalDoc(false, false);
  G().gbMenusReloading = false;
  EXPECT_THAT(Sets(tags), IsEmpty());
  EXPECT_THAT(mComboDoc::CachedMenuDocs(), ElementsAre("OldGlobalDoc"));
}

}  // namespace
}  // namespace qy::test
