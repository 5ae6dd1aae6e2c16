// The command table every click surface dispatches through: each row is
// the one its surface finds by its name, a name without a row runs nothing,
// the rows a dispatcher above hands over are found after the table's own,
// and every control the ribbon documents write reaches a
// row with the callback it names; every callback name the documents carry
// is one the add-in object answers; every entry the main window's toolbar
// gets from the menu document reaches a row of the toolbar.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/Process.h"
#include "core/XmlBuild.h"
#include "menus/Commands.h"
#include "menus/MenuDoc.h"
#include "menus/mMenus.h"
#include "tests/BuildPaths.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using commands::Row;
using commands::Surface;

constexpr Surface kSurfaces[] = {commands::kRibbon, commands::kItemRibbon, commands::kContextMenu,
                                 commands::kItemToolbar, commands::kExplorerToolbar};

class CommandTableTest : public CoreTest {};

bool IsCallback(const std::string& sName) {
  return std::any_of(std::begin(commands::kCallbacks), std::end(commands::kCallbacks),
                     [&](const char* name) { return sName == name; });
}

TEST_F(CommandTableTest, EachRowIsTheOneItsSurfacesFindByItsName) {
  ASSERT_FALSE(commands::OwnRows().empty());
  for (const Row& row : commands::OwnRows()) {
    const std::string sTag(row.tag);
    EXPECT_NE(row.run, nullptr) << sTag;
    EXPECT_NE(row.surfaces, 0) << sTag;
    for (Surface surface : kSurfaces) {
      if ((row.surfaces & surface) == 0) continue;
      // A second row of the surface with the same name would never run.
      EXPECT_EQ(commands::Find(surface, row.tag), &row) << sTag << " on surface " << int(surface);
    }
    // A ribbon control names its callback; a command-bar control has none.
    const bool bOnRibbon = (row.surfaces & (commands::kRibbon | commands::kItemRibbon)) != 0;
    if (bOnRibbon) {
      ASSERT_NE(row.callback, nullptr) << sTag;
      EXPECT_THAT(std::string(row.callback), ::testing::AnyOf(commands::kButtonCallback, commands::kToggleCallback))
          << sTag;
    } else {
      EXPECT_EQ(row.callback, nullptr) << sTag;
    }
  }
}

// A handler that counts its runs and shows what it was handed.
int gRuns = 0;
std::string gLastTag;
void Counting(commands::Click& c) {
  ++gRuns;
  gLastTag = c.sTag;
}
void Other(commands::Click&) {
  gRuns += 100;
}

class RowsFromAboveTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    gRuns = 0;
    gLastTag.clear();
  }
};

TEST_F(RowsFromAboveTest, ANameWithoutARowRunsNothingOnAnySurface) {
  static constexpr Row kRows[] = {{"TestCommand", Counting, commands::kItemToolbar, nullptr}};
  for (Surface surface : kSurfaces) {
    EXPECT_EQ(commands::Find(surface, "SomethingElse", kRows), nullptr);
    // Names are exact: another case or a part is no name of the table.
    EXPECT_EQ(commands::Find(surface, "about"), nullptr);
    EXPECT_EQ(commands::Find(surface, "Abou"), nullptr);
    EXPECT_EQ(commands::Find(surface, "testcommand", kRows), nullptr);
    commands::Click c;
    commands::Dispatch(surface, "SomethingElse", c, kRows);
    EXPECT_EQ(c.sTag, "SomethingElse");
    EXPECT_EQ(c.sCriteria, "");
    EXPECT_EQ(c.sCtrlID, "");
  }
  EXPECT_EQ(gRuns, 0);
}

TEST_F(RowsFromAboveTest, RowsFromAboveRunOnTheirSurfaceOnly) {
  static constexpr Row kRows[] = {{"TestCommand", Counting, commands::kItemToolbar, nullptr}};
  commands::Click c;
  commands::Dispatch(commands::kRibbon, "TestCommand", c, kRows);
  commands::Dispatch(commands::kContextMenu, "TestCommand", c, kRows);
  EXPECT_EQ(gRuns, 0);
  commands::Dispatch(commands::kItemToolbar, "TestCommand", c, kRows);
  EXPECT_EQ(gRuns, 1);
  EXPECT_EQ(gLastTag, "TestCommand");
  // Without the rows of the dispatcher above, its names are unknown.
  commands::Dispatch(commands::kItemToolbar, "TestCommand", c);
  EXPECT_EQ(gRuns, 1);
}

TEST_F(RowsFromAboveTest, TheTablesOwnRowOfASurfaceComesBeforeOneFromAbove) {
  static constexpr Row kRows[] = {{commands::kAbout, Other, commands::kRibbon | commands::kItemToolbar, nullptr}};
  const Row* own = commands::Find(commands::kRibbon, commands::kAbout, kRows);
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own->run, &Other);
  EXPECT_EQ(commands::Find(commands::kItemToolbar, commands::kAbout, kRows), &kRows[0]);
}

// --- The ribbon documents ------------------------------------------------------------

struct Control {
  std::string file;
  std::string tag;
  std::string onAction;
};

std::vector<std::filesystem::path> GoldenFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(RibbonGoldenDir()))
    if (entry.path().extension() == ".xml") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST_F(CommandTableTest, EveryRibbonControlThatRunsACommandReachesARowWithItsCallback) {
  const std::vector<std::filesystem::path> files = GoldenFiles();
  ASSERT_FALSE(files.empty());
  std::size_t lControls = 0;
  for (const auto& file : files) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(file.c_str())) << file;
    // The explorer's document (its context menus act on the main window
    // too) is the main window's ribbon; every other one an item window's.
    const bool bExplorer = file.filename().string().rfind("Quillory_Explorer.", 0) == 0;
    const Surface surface = bExplorer ? commands::kRibbon : commands::kItemRibbon;
    for (const pugi::xpath_node& hit : doc.select_nodes("//*[@onAction]")) {
      const pugi::xml_node control = hit.node();
      const std::string sOnAction = control.attribute("onAction").value();
      if (sOnAction != commands::kButtonCallback && sOnAction != commands::kToggleCallback) continue;
      const std::string sTag = control.attribute("tag").value();
      ++lControls;
      const Row* row = commands::Find(surface, sTag);
      ASSERT_NE(row, nullptr) << file.filename() << ": " << control.attribute("id").value() << " tag " << sTag;
      EXPECT_EQ(std::string(row->callback), sOnAction) << file.filename() << ": " << sTag;
    }
  }
  EXPECT_GT(lControls, 100u);
}

TEST_F(CommandTableTest, EveryCallbackTheRibbonDocumentsNameIsOneOfTheAddInObject) {
  std::set<std::string> named;
  for (const auto& file : GoldenFiles()) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(file.c_str())) << file;
    for (const pugi::xpath_node& hit : doc.select_nodes("//@*")) {
      const pugi::xml_attribute a = hit.attribute();
      const std::string sName = a.name();
      if (sName.rfind("on", 0) != 0 && sName.rfind("get", 0) != 0 && sName != "loadImage") continue;
      named.insert(a.value());
    }
  }
  ASSERT_FALSE(named.empty());
  for (const std::string& sName : named) EXPECT_TRUE(IsCallback(sName)) << sName;
  // The documents name the click handlers and the loading callbacks.
  for (const char* name : {commands::kOnLoadCallback, commands::kLoadImageCallback, commands::kButtonCallback,
                           commands::kToggleCallback, commands::kDynamicMenuCallback})
    EXPECT_EQ(named.count(name), 1u) << name;
}

// --- The main window's toolbar ------------------------------------------------------

// The built-in entries of the toolbar's root popups and Tools menus, as
// Outlook 2003 and 2007 with each search engine generate them: every action
// they name runs a row of the toolbar, except the two the toolbar leaves
// alone.
TEST_F(CommandTableTest, EveryActionOfTheToolbarsBuiltInEntriesReachesARowOfTheToolbar) {
  std::set<std::string> actions;
  for (const std::int32_t version : {11, 12}) {
    for (const std::int32_t engine : {0, 4, 8, 16}) {
      G().glOutlookVersion = version;
      G().gSearchEngineType = engine;
      auto doc = std::make_shared<XmlDoc>();
      ASSERT_TRUE(doc->load_string("<Node Version=\"2.1.197\"/>"));
      mMenus::AddOptionsMenu(doc);
      mFiles::ReNum(doc, false);
      for (const pugi::xpath_node& hit : doc->select_nodes("//*[@DescriptionText]"))
        actions.insert(hit.node().attribute("DescriptionText").value());
    }
  }
  actions.erase("");
  ASSERT_GT(actions.size(), 30u);
  for (const std::string& sAction : actions) {
    const Row* row = commands::Find(commands::kExplorerToolbar, sAction);
    if (sAction == "ByItemCategories" || sAction == "Delete") {
      EXPECT_EQ(row, nullptr) << sAction;
    } else {
      EXPECT_NE(row, nullptr) << sAction;
    }
  }
}

// A command the toolbar shares with the main window's ribbon is one row;
// one that works otherwise on the toolbar has a row of its own there.
TEST_F(CommandTableTest, TheToolbarSharesTheRowsOfTheCommandsThatWorkAsOnTheRibbon) {
  for (const char* sTag :
       {commands::kApplyCatActions, commands::kDerazozadeBySubject, commands::kUndoSelected, commands::kRedoSelected,
        commands::kClearAllTags, commands::kClearTagsByFolder, commands::kLayout, commands::kConfigure,
        commands::kUpdates, commands::kAbout, commands::kCopyExplorerCategories})
    EXPECT_EQ(commands::Find(commands::kExplorerToolbar, sTag), commands::Find(commands::kRibbon, sTag)) << sTag;
  for (const char* sTag :
       {commands::kAddPathToComboBar, commands::kAddDateToComboBar, commands::kEditCatActions,
        commands::kDisableCatActions, commands::kEditCategories, commands::kHelp, commands::kEditMenu,
        commands::kPasteExplorerCategories, commands::kRecentSearches, commands::kRecentCategorizations}) {
    const Row* toolbar = commands::Find(commands::kExplorerToolbar, sTag);
    ASSERT_NE(toolbar, nullptr) << sTag;
    EXPECT_NE(toolbar, commands::Find(commands::kRibbon, sTag)) << sTag;
    EXPECT_EQ(toolbar->surfaces, commands::kExplorerToolbar) << sTag;
  }
  // The toolbar's undo and redo buttons run the ribbon's undo and redo.
  EXPECT_EQ(commands::Find(commands::kExplorerToolbar, commands::kExplorerUndo)->run,
            commands::Find(commands::kRibbon, commands::kRibbonUndo)->run);
  EXPECT_EQ(commands::Find(commands::kExplorerToolbar, commands::kExplorerRedo)->run,
            commands::Find(commands::kRibbon, commands::kRibbonRedo)->run);
  // The ribbon's own names are no toolbar commands, nor the toolbar's the
  // ribbon's.
  for (const char* sTag : {commands::kRibbonUndo, commands::kRibbonCopy, commands::kCEPositionLeft})
    EXPECT_EQ(commands::Find(commands::kExplorerToolbar, sTag), nullptr) << sTag;
  for (const char* sTag : {commands::kExplorerUndo, commands::kAddToComboBar, commands::kRemoveFilterBoxes})
    EXPECT_EQ(commands::Find(commands::kRibbon, sTag), nullptr) << sTag;
}

}  // namespace
}  // namespace qy::test
