// The Category Editor's docking state kept per view name through view
// switches of Outlook 2007, while scope elements of the layouts document
// come and go between the switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Process.h"
#include "settings_ui/layouts/mLayouts.h"
#include "tests/addin/ExplWrapFixture.h"

namespace qy::test {
namespace {

class LayoutsScopesSwitchTest : public ExplWrapTest {
protected:
  static pugi::xml_node Root() { return G().goLayoutsDoc->document_element(); }
  static std::vector<pugi::xml_node> Children(const pugi::xml_node& oParent, const char* sName) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node oChild : oParent.children(sName)) out.push_back(oChild);
    return out;
  }
  static std::vector<pugi::xml_node> Views(const std::string& sName) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node oView : Root().child("ItemType").children("View"))
      if (sName == oView.attribute("Name").value()) out.push_back(oView);
    return out;
  }
  void SwitchTo(const char* sView) {
    ASSERT_TRUE(session->SwitchView(Explorer(), sView));
    Advance(700);
  }
};

TEST_F(LayoutsScopesSwitchTest, TheEditorsDockingStateGoesIntoTheFirstScopeOfTheViewNameAsScopesComeAndGo) {
  Start(12);
  ShowEditor();
  mLayouts::LoadLayoutsDoc();
  Root().attribute("CategoryEditorSharedPosition").set_value("2");
  for (const char* sView : {"By Sender", "Messages", "By Sender", "Messages"}) SwitchTo(sView);
  ASSERT_EQ(Children(Root(), "ItemType").size(), 1u);
  ASSERT_EQ(Views("Messages").size(), 1u) << "a view's scope is made once";
  pugi::xml_node oWritten = Views("Messages")[0];
  EXPECT_TRUE(oWritten.child("Docks").child("Dock"));

  // A scope of the name put before the one written so far takes the state.
  pugi::xml_node oItemType = Root().child("ItemType");
  pugi::xml_node oFirst = oItemType.insert_child_before("View", oItemType.first_child());
  oFirst.append_attribute("Name") = "Messages";
  SwitchTo("By Sender");
  SwitchTo("Messages");
  EXPECT_TRUE(oFirst.child("Docks").child("Dock"));
  EXPECT_EQ(Views("Messages").size(), 2u);

  // Removed again, the one behind it is written.
  oWritten.remove_child("Docks");
  oItemType.remove_child(oFirst);
  SwitchTo("By Sender");
  SwitchTo("Messages");
  EXPECT_TRUE(oWritten.child("Docks").child("Dock"));
  EXPECT_EQ(Views("Messages").size(), 1u);
  EXPECT_EQ(ReadAnsi(G().gsErrorFileName), "");
}

}  // namespace
}  // namespace qy::test
