// A docking host's arrangement kept as an element Dock: a save replaces the
// stored element of the position (and only once the new one is built), a
// load gives it to another host, and a text the host cannot take leaves the
// host as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "platform/codejock/DockingPane.h"
#include "settings_ui/layouts/mSettingsLayouts.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

class mSettingsDockLayoutTest : public CoreTest {
protected:
  // A host of the index with the editor pane beside a client pane.
  static void Arrange(codejock::DockingPane& host, std::int32_t index) {
    host.Index(index);
    const codejock::PanePtr editor = host.CreatePane(1, 150, 300, codejock::DockRightOf);
    editor->Title("Categories");
    host.CreatePane(2, 200, 300, codejock::DockLeftOf, editor)->Title("Navigator");
  }
  pugi::xml_node Section(const std::string& name) {
    for (pugi::xml_node s : G().goSettingsDoc->document_element().children("Section"))
      if (name == s.attribute("Name").value()) return s;
    return {};
  }
  // The parent's Dock elements as text, in order.
  static std::string Stored(const pugi::xml_node& parent) {
    std::ostringstream out;
    for (pugi::xml_node dock : parent.children("Dock")) dock.print(out, "", pugi::format_raw);
    return out.str();
  }
};

TEST_F(mSettingsDockLayoutTest, TheArrangementIsStoredOncePerPositionAndComesBackInAnotherHost) {
  codejock::DockingPane host;
  Arrange(host, 0);
  mSettings::SaveMBDockLayout(host, "Menu Builder");
  host.FindPane(1)->Title("Renamed");
  mSettings::SaveMBDockLayout(host, "Menu Builder");
  const pugi::xml_node section = Section("Menu Builder");
  ASSERT_EQ(std::distance(section.children("Dock").begin(), section.children("Dock").end()), 1)
      << "a second save replaces the first";
  const pugi::xml_node dock = section.child("Dock");
  EXPECT_STREQ(dock.attribute("Position").value(), "0");
  EXPECT_STREQ(dock.attribute("CompactMode").value(), "1");

  codejock::DockingPane other;
  other.Index(0);
  mSettings::LoadMBDocklayout(other, "Menu Builder");
  ASSERT_TRUE(other.FindPane(1));
  EXPECT_EQ(other.FindPane(1)->Title(), "Renamed");
  ASSERT_TRUE(other.FindPane(2));
  EXPECT_EQ(other.FindPane(2)->Title(), "Navigator");

  // -1 stands for the host's own index and is handed back.
  pugi::xml_document doc;
  pugi::xml_node docks = doc.append_child("Docks");
  codejock::DockingPane third;
  Arrange(third, 2);
  std::int32_t DockPosition = -1;
  mSettings::SaveDockLayout(third, docks, DockPosition);
  EXPECT_EQ(DockPosition, 2);
  EXPECT_STREQ(docks.child("Dock").attribute("Position").value(), "2");
}

TEST_F(mSettingsDockLayoutTest, ASaveOfTheSameArrangementLeavesTheDocksAsAReplacementWould) {
  pugi::xml_document doc;
  pugi::xml_node docks = doc.append_child("Docks");
  codejock::DockingPane host;
  Arrange(host, 1);
  std::int32_t DockPosition = -1;
  mSettings::SaveDockLayout(host, docks, DockPosition);
  const std::string first = Stored(docks);
  mSettings::SaveDockLayout(host, docks, DockPosition);
  EXPECT_EQ(Stored(docks), first);
  // Another position's state saved after it: the same arrangement of
  // position 1 moves behind it again.
  codejock::DockingPane other;
  Arrange(other, 2);
  std::int32_t OtherPosition = -1;
  mSettings::SaveDockLayout(other, docks, OtherPosition);
  mSettings::SaveDockLayout(host, docks, DockPosition);
  EXPECT_STREQ(docks.last_child().attribute("Position").value(), "1");
  EXPECT_STREQ(docks.first_child().attribute("Position").value(), "2");
  // A changed arrangement replaces the stored one.
  host.FindPane(1)->Title("Renamed");
  mSettings::SaveDockLayout(host, docks, DockPosition);
  EXPECT_THAT(Stored(docks), HasSubstr("Renamed"));
  EXPECT_EQ(std::distance(docks.children("Dock").begin(), docks.children("Dock").end()), 2);
}

TEST_F(mSettingsDockLayoutTest, AFailingSaveLeavesTheStoredArrangementAsItWas) {
  pugi::xml_document doc;
  pugi::xml_node docks = doc.append_child("Docks");
  struct Case {
    const char* name;
    std::function<void(codejock::DockingPane&)> save;
    std::function<pugi::xml_node()> parent;
  };
  const Case cases[] = {
      {"a window section", [](codejock::DockingPane& host) { mSettings::SaveMBDockLayout(host, "Menu Builder"); },
       [this] { return Section("Menu Builder"); }},
      {"a layout scope's Docks",
       [&](codejock::DockingPane& host) {
         std::int32_t DockPosition = -1;
         mSettings::SaveDockLayout(host, docks, DockPosition);
       },
       [&] { return docks; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    codejock::DockingPane host;
    Arrange(host, 0);
    c.save(host);
    const std::string before = Stored(c.parent());
    ASSERT_THAT(before, HasSubstr("Categories"));
    host.FindPane(1)->Title("Changed");
    host.faults.Fail("SaveState", 5, "Invalid procedure call or argument", 1);
    EXPECT_NE(RaisedBy([&] { c.save(host); }).number, 0);
    EXPECT_EQ(Stored(c.parent()), before) << "the stored arrangement went with the failed save";
  }
}

TEST_F(mSettingsDockLayoutTest, ATextTheHostCannotTakeLeavesTheHostAsItWas) {
  struct Case {
    const char* xml;
    std::int32_t number;  // 0: no failure
  };
  for (const Case& c : {Case{"", 0}, Case{"<Dock><Pane-1", ERR_GENERAL}, Case{"<Other/>", 5}}) {
    SCOPED_TRACE(c.xml);
    codejock::DockingPane host;
    Arrange(host, 1);
    const PendingError e = RaisedBy([&] { mSettings::LoadDockLayout(host, c.xml); });
    EXPECT_EQ(e.number, c.number);
    if (c.number == ERR_GENERAL) {
      EXPECT_THAT(e.description,
                  HasSubstr("The xml formatting was not correct when attempting to read the dock settings"));
    }
    EXPECT_EQ(host.PaneCount(), 2);
    ASSERT_TRUE(host.FindPane(1));
    EXPECT_EQ(host.FindPane(1)->Title(), "Categories");
  }
}

}  // namespace
}  // namespace qy::test
