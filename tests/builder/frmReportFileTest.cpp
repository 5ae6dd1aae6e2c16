// The Menu Builder's file handling: the save with the ribbon's depth check,
// a save with nothing to write, a new file that exists only in the tree
// until its first save names it, opening files, and the list of files that
// loaded cleanly.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "builder/frmReport.h"
#include "core/frmMessage.h"
#include "core/mFiles.h"
#include "tests/builder/MenuBuilderFixture.h"

namespace qy::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Five levels save without a question; six ask "Menu Levels Exceeded" with
// the depth, and Cancel (or the close box) writes nothing and keeps the
// changes; OK saves.
class MenuBuilderFileTest : public MenuBuilderTest {
protected:
  // The deepest entry on the given level: a chain of entries below "Blue".
  static void Chain(std::int32_t levels) {
    codejock::ReportRecordPtr parent = Root()->Childs().Record(1);
    for (std::int32_t level = 2; level <= levels; ++level) {
      AddEntry("Level" + std::to_string(level), parent);
      parent = parent->Childs().Record(0);
    }
  }
};

TEST_F(MenuBuilderFileTest, TheRibbonsDepthIsCheckedBeforeASave) {
  const struct {
    std::int32_t levels;
    const char* answer;  // "" : no question expected
    bool saved;
  } cases[] = {{5, "", true}, {6, "&Cancel", false}, {6, "close", false}, {6, "&OK", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.levels) + " " + c.answer);
    Start(15);
    Open();
    const std::string before = FileText();
    Chain(c.levels);
    std::string message;
    if (*c.answer) {
      forms::Expectation& e = user->When("Menu Levels Exceeded").Do([&](forms::UserTarget& t) {
        message = dynamic_cast<frmMessage&>(t).lblMessage.Caption();
      });
      if (std::string(c.answer) == "close") {
        e.Close();
      } else {
        e.Press(c.answer);
      }
    }
    Window().CommandBars.UserExecute(ID_FILE_SAVE);
    if (*c.answer) {
      EXPECT_THAT(message, HasSubstr("The current menu has 6 levels."));
    }
    EXPECT_EQ(FileText() != before, c.saved);
    EXPECT_EQ(G().gbChanges, !c.saved);
    EXPECT_EQ(SaveEnabled(), !c.saved);
    Window().Unload();
  }
}

// A save with neither changes nor a marked entry writes no file, still
// rebuilds the menus and leaves Save disabled.
TEST_F(MenuBuilderTest, ASaveWithoutChangesWritesNoFile) {
  Start(15);
  Open();
  const fs::path backup = mFiles::MenuBackupName(MenusFile().string());
  ASSERT_FALSE(fs::exists(backup));
  EXPECT_TRUE(Window().SaveChanges(true));
  EXPECT_FALSE(fs::exists(backup));
  EXPECT_FALSE(SaveEnabled());
  EXPECT_FALSE(G().gbMenusReloading);
  EXPECT_EQ(Window().IdleText(), mReport::GetIdleText());
}

// A saved edit reaches the file, its old text the backup, and the add-in's
// menu document is loaded again from it.
TEST_F(MenuBuilderTest, ASaveWritesTheFileAndReloadsTheMenus) {
  Start(15);
  Open();
  AddEntry("Green");
  Window().CommandBars.UserExecute(ID_FILE_SAVE);
  EXPECT_THAT(SavedCaptions(MenusFile()), HasSubstr("Green"));
  EXPECT_TRUE(fs::exists(mFiles::MenuBackupName(MenusFile().string())));
  ASSERT_TRUE(G().goGlobalDoc);
  EXPECT_TRUE(G().goGlobalDoc->document_element().find_node(
      [](const pugi::xml_node& n) { return std::string(n.attribute("Caption").value()) == "Green"; }));
  EXPECT_FALSE(G().gbChanges);
  EXPECT_FALSE(SaveEnabled());
  EXPECT_EQ(mReport::CurrentComboBarMenusFileName(), MenusFile().string());
}

// New: the tree shows the root alone, the new file is not on disk and the
// first save asks for its name; the chosen file becomes the menus file and
// a second save writes it without asking. Cancelling the file window
// writes nothing.
TEST_F(MenuBuilderTest, ANewFileIsNamedByItsFirstSave) {
  Start(15);
  Open();
  DialogWill("when messagebox \"New Menu File?\" containing \"Do you want to create a new menu file?\" answer yes");
  Window().CommandBars.UserExecute(ID_FILE_NEW);
  EXPECT_EQ(TreeText(), "");
  const std::string sNew = Window().MenusFileName();
  EXPECT_THAT(sNew, HasSubstr("New Menus"));
  EXPECT_FALSE(fs::exists(sNew));
  EXPECT_TRUE(SaveEnabled());
  EXPECT_EQ(G().gsMenusFileName, MenusFile().string());

  DialogWill("when file \"New Menus File\" cancel");
  Window().CommandBars.UserExecute(ID_FILE_SAVE);
  EXPECT_FALSE(fs::exists(sNew));
  EXPECT_TRUE(SaveEnabled());
  EXPECT_EQ(mReport::CurrentComboBarMenusFileName(), MenusFile().string());
  EXPECT_THAT(Log(), ::testing::Not(HasSubstr("Canceled by User"))) << "a cancel is silent";

  const fs::path chosen = AppFolder() / "Menus" / "Mine.xml";
  DialogWill("when file \"New Menus File\" choose \"" + chosen.string() + "\"");
  Window().CommandBars.UserExecute(ID_FILE_SAVE);
  EXPECT_TRUE(fs::exists(chosen));
  EXPECT_EQ(G().gsMenusFileName, chosen.string());
  EXPECT_EQ(mReport::CurrentComboBarMenusFileName(), chosen.string());
  AddEntry("Green");
  Window().CommandBars.UserExecute(ID_FILE_SAVE);
  EXPECT_THAT(SavedCaptions(chosen), HasSubstr("Green"));
  EXPECT_EQ(DialogScriptLeft(), "");
}

// Opening another file shows it with Save enabled (it is not the current
// menus file); opening the file shown, without changes, does nothing.
TEST_F(MenuBuilderTest, OpeningAnotherFileCountsAsAChange) {
  Start(15);
  const fs::path other = AppFolder() / "Menus" / "Other.xml";
  WriteBytes(other,
             "<?xml version=\"1.0\"?><Node Level=\"0\" Criteria=\"\" Priority=\"1\">"
             "<Node.1 Caption=\"Green\" Criteria=\"Green\" MenuTypeIndex=\"1\" MenuType=\"Category\" SortOrder=\"1\" "
             "Priority=\"1\" Level=\"1\"/></Node>");
  Open();
  DialogWill("when file \"Open Menus File\" choose \"" + MenusFile().string() + "\"");
  Window().CommandBars.UserExecute(ID_FILE_OPEN);
  EXPECT_FALSE(SaveEnabled());
  EXPECT_EQ(TreeText(), "Work[Red] Blue");
  DialogWill("when file \"Open Menus File\" choose \"" + other.string() + "\"");
  Window().CommandBars.UserExecute(ID_FILE_OPEN);
  EXPECT_EQ(TreeText(), "Green");
  EXPECT_EQ(Window().MenusFileName(), other.string());
  EXPECT_TRUE(SaveEnabled());
  EXPECT_EQ(G().gsMenusFileName, MenusFile().string()) << "the menus still use the current file";
  EXPECT_EQ(DialogScriptLeft(), "");
}

// The list of good files: newest last, a file added again moves to the end,
// the file being loaded is skipped but kept, a deleted file is dropped, and
// paths are compared exactly.
TEST_F(MenuBuilderTest, TheGoodFilesListAnswersTheNewestUsableFile) {
  Start(15);
  Open();
  frmReport& w = Window();
  const std::string a = (AppFolder() / "Menus" / "A.xml").string();
  const std::string b = (AppFolder() / "Menus" / "B.xml").string();
  WriteBytes(a, "x");
  WriteBytes(b, "x");
  w.LastGoodReportLoadFileName_Remove(MenusFile().string());
  EXPECT_EQ(w.LastGoodReportLoadFileName_Get(), "");
  w.LastGoodReportLoadFileName_Add(a);
  w.LastGoodReportLoadFileName_Add(b);
  EXPECT_EQ(w.LastGoodReportLoadFileName_Get(), b);
  w.LastGoodReportLoadFileName_Add(a);
  EXPECT_EQ(w.LastGoodReportLoadFileName_Get(), a);
  fs::remove(a);
  EXPECT_EQ(w.LastGoodReportLoadFileName_Get(), b);
  WriteBytes(a, "x");
  EXPECT_EQ(w.LastGoodReportLoadFileName_Get(), b) << "the deleted file left the list";
  std::string upper = b;
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  w.LastGoodReportLoadFileName_Remove(upper);
  EXPECT_EQ(w.LastGoodReportLoadFileName_Get(), b) << "another spelling is another file";
  w.LastGoodReportLoadFileName_Remove(b);
  EXPECT_EQ(w.LastGoodReportLoadFileName_Get(), "");
}

}  // namespace
}  // namespace qy::test
