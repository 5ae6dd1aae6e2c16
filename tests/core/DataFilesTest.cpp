// The list of the add-in's data files: what the units that set, save, mail,
// forget and print the files rely on in each row.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/DataFiles.h"
#include "core/Process.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

namespace fs = std::filesystem;

class DataFilesTest : public CoreTest {};

TEST_F(DataFilesTest, EachRowNamesOneFileAndTheSlotsItsReadersUse) {
  std::set<std::string_view> names, requests;
  for (const dataFiles::DataFile& row : dataFiles::All()) {
    SCOPED_TRACE(std::string(row.name));
    EXPECT_TRUE(names.insert(row.name).second) << "named twice";
    EXPECT_FALSE(row.folder.empty());
    EXPECT_FALSE(row.loader.empty());
    // A fresh document needs its element, the menus file's loader aside.
    EXPECT_EQ(row.root.empty(), row.pathText != nullptr);
    EXPECT_FALSE(row.path && row.pathText) << "two path slots";
    // The shut-down saves and the host prints only a document it can reach.
    if (row.savedAtClose) {
      EXPECT_TRUE(row.doc != nullptr);
      EXPECT_TRUE(row.path != nullptr);
    }
    if (!row.hostRequest.empty()) {
      EXPECT_TRUE(row.doc != nullptr);
      EXPECT_FALSE(row.hostNone.empty());
      EXPECT_TRUE(requests.insert(row.hostRequest).second) << "printed by a request twice";
    }
    // What is mailed or forgotten has its path kept where the mail and the
    // uninstall find it.
    if (row.mailed != dataFiles::Mailed::No || row.forgottenAtUninstall) {
      EXPECT_TRUE(row.path != nullptr || row.pathText != nullptr);
    }
  }
  EXPECT_EQ(dataFiles::All().size(), static_cast<std::size_t>(dataFiles::kCount));
}

TEST_F(DataFilesTest, TheSettingsFolderPathsAreSetAndForgottenByTheRows) {
  Globals& g = G();
  const fs::path settings = g.gsAppFolder / "Settings";
  g.gsSettingsFileName = "kept by the start-up";
  g.gsMenusFileName = "chosen by the user";
  dataFiles::SetSettingsPaths();
  EXPECT_EQ(g.gsCombosFileName, settings / "ComboBar.xml");
  EXPECT_EQ(g.gsConversationsFileName, settings / "Conversations.xml");
  EXPECT_EQ(g.gsLayoutsFileName, settings / "Layouts.xml");
  EXPECT_EQ(g.gsActionsFileName, settings / "Actions.xml");
  EXPECT_EQ(g.gsFoldersFileName, settings / "Folders.xml");
  EXPECT_EQ(g.gsCategoriesFileName, settings / "Categories.xml");
  EXPECT_EQ(g.gsSettingsFileName, fs::path("kept by the start-up"));
  EXPECT_EQ(g.gsMenusFileName, "chosen by the user");
  EXPECT_EQ(dataFiles::DefaultPath(dataFiles::kMenus), g.gsAppFolder / "Menus" / "Menus.xml");
  EXPECT_EQ(dataFiles::DefaultPath(dataFiles::kSettings), settings / "Settings.xml");

  for (const dataFiles::DataFile& row : dataFiles::All())
    if (row.forgottenAtUninstall) dataFiles::ForgetPath(row);
  EXPECT_TRUE(g.gsMenusFileName.empty());
  EXPECT_TRUE(g.gsSettingsFileName.empty());
  EXPECT_TRUE(g.gsCombosFileName.empty());
  EXPECT_TRUE(g.gsConversationsFileName.empty());
  EXPECT_TRUE(g.gsLayoutsFileName.empty());
  // The rules, the watched folders and the categories keep their names.
  EXPECT_EQ(g.gsActionsFileName, settings / "Actions.xml");
  EXPECT_EQ(g.gsFoldersFileName, settings / "Folders.xml");
  EXPECT_EQ(g.gsCategoriesFileName, settings / "Categories.xml");
}

}  // namespace
}  // namespace qy::test
