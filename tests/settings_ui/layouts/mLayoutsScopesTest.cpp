// The scope elements of the layouts document found by their keys: the same
// answers as looking through the children one by one, after every kind of
// change of the document made after an earlier look-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "core/Process.h"
#include "settings_ui/layouts/mLayouts.h"
#include "settings_ui/layouts/mLayoutsScopes.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

// Every element carries an Id, so that an answer can be told by it.
constexpr const char* kLayouts =
    "<Layouts Version=\"1.0\" CategoryEditorSharedPosition=\"2\"><Docks Id=\"d\"/>"
    "<ItemType Type=\"0\" Id=\"t0\">"
    "<View Name=\"Messages\" Id=\"1\"/>"
    "<Folder Name=\"By Sender\" EntryID=\"e1\" StoreID=\"s1\" Id=\"2\"/>"
    "<View Name=\"By Sender\" Id=\"3\"/>"
    "<View Name=\"Messages\" Id=\"4\"/>"
    "<Folder EntryID=\"ab\" StoreID=\"c\" Id=\"5\"/>"
    "</ItemType>"
    "<ItemType Type=\"1\" Id=\"t1\"><View Name=\"Messages\" Id=\"6\"/></ItemType>"
    "</Layouts>";

XmlDocPtr Parsed(const char* sXml) {
  auto doc = std::make_shared<XmlDoc>();
  EXPECT_TRUE(doc->load_string(sXml));
  return doc;
}

class mLayoutsScopesTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    G().goLayoutsDoc = Parsed(kLayouts);
  }
  static pugi::xml_node Root() { return G().goLayoutsDoc->document_element(); }
  static pugi::xml_node ById(const char* sId) {
    return Root().find_node([&](pugi::xml_node n) { return std::string(n.attribute("Id").value()) == sId; });
  }
  // The Id of the View of the name in the ItemType of the type, "" for none.
  static std::string View(const std::string& sType, const std::string& sName) {
    const pugi::xml_node oItemType = mLayouts::FindScope(Root(), "ItemType", "Type", sType);
    return mLayouts::FindScope(oItemType, "View", "Name", sName).attribute("Id").value();
  }
  static std::string Folder(const std::string& sEntryID, const std::string& sStoreID) {
    const pugi::xml_node oItemType = mLayouts::FindScope(Root(), "ItemType", "Type", "0");
    return mLayouts::FindScope(oItemType, "Folder", "EntryID", sEntryID, "StoreID", sStoreID).attribute("Id").value();
  }
};

TEST_F(mLayoutsScopesTest, KeysAreComparedExactlyAndTheFirstElementOfTheNameWins) {
  EXPECT_EQ(View("0", "Messages"), "1") << "the first of two views of the name";
  EXPECT_EQ(View("0", "By Sender"), "3") << "a Folder with the Name is no View";
  EXPECT_EQ(View("1", "Messages"), "6");
  EXPECT_EQ(View("0", "messages"), "") << "case counts";
  EXPECT_EQ(View("0", std::string("Messages\0", 9)), "") << "a zero character matches nothing";
  EXPECT_EQ(View("2", "Messages"), "");
  EXPECT_EQ(Folder("e1", "s1"), "2");
  EXPECT_EQ(Folder("e1", "s2"), "") << "both keys count";
  EXPECT_EQ(Folder("a", "bc"), "") << "the two keys are not run together";
  EXPECT_EQ(Folder("ab", "c"), "5");
  // The same answers a second time, from what the first look-ups kept.
  EXPECT_EQ(View("0", "Messages"), "1");
  EXPECT_EQ(Folder("a", "bc"), "");
  EXPECT_EQ(Folder("ab", "c"), "5");
  // A parent of another document is looked through as it is.
  const XmlDocPtr other = Parsed("<Layouts><View Name=\"Messages\" Id=\"x\"/></Layouts>");
  EXPECT_EQ(
      std::string(mLayouts::FindScope(other->document_element(), "View", "Name", "Messages").attribute("Id").value()),
      "x");
}

struct Change {
  const char* what;
  std::function<void()> change;
  const char* sType;
  const char* sName;
  const char* sAnswer;
};

TEST_F(mLayoutsScopesTest, EveryChangeOfTheDocumentAfterALookUpGivesTheNewAnswer) {
  const Change changes[] = {
      {"a view added",
       [] {
         pugi::xml_node v = Root().child("ItemType").append_child("View");
         v.append_attribute("Name") = "Calendar";
         v.append_attribute("Id") = "9";
       },
       "0", "Calendar", "9"},
      {"an earlier view of the name put first",
       [] {
         pugi::xml_node oItemType = Root().child("ItemType");
         pugi::xml_node v = oItemType.insert_child_before("View", oItemType.first_child());
         v.append_attribute("Name") = "Messages";
         v.append_attribute("Id") = "9";
       },
       "0", "Messages", "9"},
      {"the view answered removed", [] { Root().child("ItemType").remove_child(ById("1")); }, "0", "Messages", "4"},
      {"the later view moved first", [] { Root().child("ItemType").insert_move_before(ById("4"), ById("1")); }, "0",
       "Messages", "4"},
      {"the view answered renamed in place", [] { ById("1").attribute("Name") = "Old"; }, "0", "Messages", "4"},
      {"another view renamed in place to the name", [] { ById("3").attribute("Name") = "Calendar"; }, "0", "Calendar",
       "3"},
      {"the name of the view answered removed", [] { ById("1").remove_attribute("Name"); }, "0", "Messages", "4"},
      {"the element answered made another kind", [] { ById("1").set_name("Folder"); }, "0", "Messages", "4"},
      {"the item type answered renamed in place", [] { ById("t0").attribute("Type") = "9"; }, "0", "Messages", ""},
      {"another item type renamed in place to a type found nowhere before", [] { ById("t1").attribute("Type") = "2"; },
       "2", "Messages", "6"},
      {"an item type added after a look-up found none",
       [] {
         pugi::xml_node t = Root().append_child("ItemType");
         t.append_attribute("Type") = "2";
         pugi::xml_node v = t.append_child("View");
         v.append_attribute("Name") = "Messages";
         v.append_attribute("Id") = "9";
       },
       "2", "Messages", "9"},
      {"another document",
       [] {
         G().goLayoutsDoc = Parsed(
             "<Layouts><ItemType Type=\"0\"><View Name=\"Messages\" Id=\"7\"/><View Name=\"Calendar\" Id=\"8\"/>"
             "</ItemType></Layouts>");
       },
       "0", "Calendar", "8"},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    G().goLayoutsDoc = Parsed(kLayouts);
    for (const char* sName : {"Messages", "By Sender", "Calendar"}) View("0", sName);
    View("2", "Messages");
    c.change();
    EXPECT_EQ(View(c.sType, c.sName), c.sAnswer);
    EXPECT_EQ(View(c.sType, c.sName), c.sAnswer) << "asked again";
  }
}

TEST_F(mLayoutsScopesTest, ADocumentLoadedAgainFromItsFileIsTheOneLookedThrough) {
  EXPECT_EQ(View("0", "Messages"), "1");
  G().gsLayoutsFileName = AppFolder() / "Layouts.xml";
  std::ofstream(G().gsLayoutsFileName)
      << "<Layouts Version=\"1.0\"><ItemType Type=\"0\"><View Name=\"Messages\" Id=\"f\"/></ItemType></Layouts>";
  G().goLayoutsDoc.reset();
  mLayouts::LoadLayoutsDoc();
  EXPECT_EQ(View("0", "Messages"), "f");
}

}  // namespace
}  // namespace qy::test
