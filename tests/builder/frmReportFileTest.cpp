// The Menu Builder's file handling: the save with the ribbon's depth check,
// a save with nothing to write, a new file that exists only in the tree
// until its first save names it, opening files, the list of files that
// loaded cleanly, and the categories of the focused entry taken into the
// paste buffer ("Add to Paste and Exit") or the recent categorizations.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "builder/frmEditor.h"
#include "builder/frmReport.h"
#include "builder/mEditor.h"
#include "core/HuntERR31.h"
#include "core/frmMessage.h"
#include "core/mFiles.h"
#include "core/mSettings.h"
#include "menus/MenuDoc.h"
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
    EXPECT_EQ(MB().gbChanges, !c.saved);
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
  EXPECT_FALSE(MB().gbChanges);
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
  EXPECT_EQ(G().gsMenusFileName, MenusFile().string()) << "the menus stay on their file";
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
// menus file), in the tree and in the Editor pane; opening the file shown,
// without changes, does nothing.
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
  const codejock::ReportRecords& editor = frmEditor::Instance().Editor.Records();
  ASSERT_EQ(editor.Count(), 2) << "the root entry and its child";
  EXPECT_EQ(ItemText(editor.Record(1)), "Green");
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

// --- The focused entry's categories -------------------------------------------------

// Both commands save the menus file with the focused entry marked and read
// the entry's categories back from the saved menus.
class MenuBuilderCategoriesTest : public MenuBuilderTest {
protected:
  void SetUp() override {
    MenuBuilderTest::SetUp();
    Start(15);
    Open();
    G().gsPasteCategories = "Old";
  }
  // The entry below the root with this item text.
  static codejock::ReportRecordPtr Entry(const std::string& sItem) {
    for (const codejock::ReportRecordPtr& r : Root()->Childs().All())
      if (ItemText(r) == sItem) return r;
    ADD_FAILURE() << sItem << " is no entry below the root";
    return Root();
  }
  static codejock::ReportRecordPtr Work() { return Entry("Work"); }
  static codejock::ReportRecordPtr Blue() { return Entry("Blue"); }
  // The caption of the entry the last save marked, in the add-in's menus
  // as they were rebuilt from the saved file.
  static std::string MarkedInMenus() {
    if (!G().goGlobalDoc || G().gsExpandedNodeName.empty()) return "";
    return mFiles::GetMenuElement(G().goGlobalDoc, G().gsExpandedNodeName).attribute("Caption").value();
  }
  // The tree's row of the record becomes the focused one, its entry the
  // Editor's, and the tree the grid with the focus.
  static void Focus(const codejock::ReportRecordPtr& record) {
    for (const codejock::ReportRowPtr& row : Tree().Rows()) {
      if (row->Record() != record) continue;
      Tree().SelectOnly(row);
      Tree().FocusedRow(row);
    }
    ASSERT_EQ(Tree().FocusedRow()->Record(), record) << "the row is shown";
    mEditor::LoadEditor();
    MB().glHasFocus = 0;
  }
  // The Editor's row of its record lIndex gets the focus, and the Editor
  // becomes the grid with the focus.
  static void FocusEditor(std::int32_t lIndex) {
    codejock::ReportControl& editor = frmEditor::Instance().Editor;
    for (const codejock::ReportRowPtr& row : editor.Rows())
      if (row->Record() && row->Record()->Index() == lIndex) editor.FocusedRow(row);
    MB().glHasFocus = 1;
  }
  static std::string NewestRecent() {
    if (!G().goComboDoc) return "(none)";
    const pugi::xpath_node_set list = G().goComboDoc->select_nodes("/ComboBars/Categorizations/Recent/Categorization");
    return list.empty() ? "(none)" : list[list.size() - 1].node().attribute("Categories").value();
  }
  // Runs 1212 as the command does; the number of a failure (0 for none).
  static std::int32_t AddRecent() {
    try {
      Window().AddRecentCategorization();
    } catch (const PendingError& e) {
      return e.number;
    }
    return 0;
  }
};

// What 1213 takes from each kind of focused entry: a category entry its
// own, a group its members' (read through its generated first child), the
// root row nothing (and saves nothing), an entry without criteria an empty
// buffer (after the "Blank Menu Item Criteria" message); each closes the
// window. With the Clipboard pane focused nothing happens.
TEST_F(MenuBuilderCategoriesTest, PasteAndExitTakesTheFocusedEntrysCategories) {
  enum Focused { kBlue, kWork, kRoot, kRed, kBlank, kClipboard };
  const struct {
    const char* name;
    Focused focused;
    const char* paste;
    bool closed;
    const char* marked;  // the entry the save marked; nullptr: nothing saved
  } cases[] = {
      {"a category entry", kBlue, "Blue Category", true, "Blue"},
      {"a group", kWork, "Red Category", true, "&Work"},
      {"the root row", kRoot, "Old", true, nullptr},
      {"the Editor's second row: the first child", kRed, "Red Category", true, "Red"},
      {"an entry without criteria", kBlank, "", true, "Blue"},
      {"the Clipboard pane", kClipboard, "Old", false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!Loaded()) Open();
    G().gsPasteCategories = "Old";
    WriteBytes(MenusFile(), kBuilderMenusXml);
    const std::string before = FileText();
    switch (c.focused) {
      case kBlue:
        Focus(Blue());
        break;
      case kWork:
        Focus(Work());
        break;
      case kRoot:
        Focus(Root());
        break;
      case kRed:
        Focus(Work());
        FocusEditor(1);
        break;
      case kBlank:
        Focus(Blue());
        Blue()->Item(mReport::kColCriteria)->Value(std::string());
        MB().gbChanges = true;
        mSettings::SaveXMLSetting("Settings", "PromptAddToClipboard", false);
        DialogWill("when messagebox \"Blank Menu Item Criteria\" answer ok");
        break;
      case kClipboard:
        Focus(Blue());
        MB().glHasFocus = 2;
        break;
    }
    Window().CommandBars.UserExecute(ID_TOOLS_COPY_ON_EXIT);
    EXPECT_EQ(G().gsPasteCategories, c.paste);
    EXPECT_EQ(Loaded(), !c.closed);
    EXPECT_EQ(FileText() != before, c.marked != nullptr);
    if (c.marked) {
      EXPECT_EQ(MarkedInMenus(), c.marked);
    }
    EXPECT_FALSE(MB().gbExpandNode);
    EXPECT_EQ(G().gsMenusFileName, MenusFile().string());
    EXPECT_EQ(DialogScriptLeft(), "");
    EXPECT_EQ(Log(), "");
    mSettings::SaveXMLSetting("Settings", "PromptAddToClipboard", true);
  }
}

// 1212 adds the focused entry's categories to the recent categorizations;
// the root row adds nothing and saves nothing. The window stays open.
TEST_F(MenuBuilderCategoriesTest, AddToRecentCategorizationsTakesTheFocusedEntrysCategories) {
  Focus(Root());
  const std::string before = FileText();
  EXPECT_EQ(AddRecent(), 0);
  EXPECT_EQ(NewestRecent(), "(none)");
  EXPECT_EQ(FileText(), before);
  Focus(Work());
  EXPECT_EQ(AddRecent(), 0);
  EXPECT_EQ(NewestRecent(), "Red Category");
  EXPECT_TRUE(Loaded());
  EXPECT_FALSE(MB().gbExpandNode);
  EXPECT_EQ(Log(), "");
}

// With unsaved changes both commands ask first. Cancel changes nothing; a
// ticked "Do not display this message again." with Cancel still changes
// nothing, and the next time the save goes ahead without asking.
TEST_F(MenuBuilderCategoriesTest, ChangesAreSavedOnlyAfterThePrompt) {
  const struct {
    const char* title;
    const char* key;
    const char* target;
    std::int32_t command;  // 0: 1212, called as its command calls it
  } cases[] = {
      {"Add Menu Item to Clipboard", "PromptAddToClipboard", "'Paste Categories' clipboard.", ID_TOOLS_COPY_ON_EXIT},
      {"Add to Recent Categorizations", "PromptAddRecentCategorization", "'Recent Categorizations' list.", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    const auto run = [&] {
      if (c.command != 0) {
        Window().CommandBars.UserExecute(c.command);
      } else {
        EXPECT_EQ(AddRecent(), 0);
      }
    };
    if (!Loaded()) Open();
    G().gsPasteCategories = "Old";
    AddEntry("Green" + std::string(c.key));
    Focus(Blue());
    const std::string before = FileText();
    std::string message;
    user->When(c.title)
        .Do([&](forms::UserTarget& t) { message = dynamic_cast<frmMessage&>(t).lblMessage.Caption(); })
        .Press("&Cancel");
    run();
    EXPECT_THAT(message, HasSubstr("This option requires saving the changes to the menu file before"));
    EXPECT_THAT(message, HasSubstr(c.target));
    EXPECT_EQ(FileText(), before);
    EXPECT_TRUE(Loaded());
    EXPECT_TRUE(MB().gbChanges);
    EXPECT_EQ(G().gsPasteCategories, "Old");
    EXPECT_EQ(Setting("Settings", c.key), "True");

    user->When(c.title).Check("chkRemind", 1).Press("&Cancel");
    run();
    EXPECT_EQ(FileText(), before);
    EXPECT_EQ(Setting("Settings", c.key), "False");

    run();
    EXPECT_THAT(SavedCaptions(MenusFile()), HasSubstr("Green" + std::string(c.key)));
    EXPECT_FALSE(MB().gbChanges);
    EXPECT_EQ(c.command != 0 ? G().gsPasteCategories : NewestRecent(), "Blue Category");
    EXPECT_EQ(Unanswered(), std::vector<std::string>{});
  }
}

// A save declined at the ribbon's depth check takes nothing: the paste
// buffer stays as it was, the window stays open, the entry is not left
// marked for a later save.
TEST_F(MenuBuilderCategoriesTest, ADeclinedSaveLeavesThePasteBufferAsItWas) {
  codejock::ReportRecordPtr parent = Blue();
  for (std::int32_t level = 2; level <= 6; ++level) {
    AddEntry("Level" + std::to_string(level), parent);
    parent = parent->Childs().Record(0);
  }
  Focus(Work());
  user->When("Add Menu Item to Clipboard").Press("&OK");
  user->When("Menu Levels Exceeded").Press("&Cancel");
  Window().CommandBars.UserExecute(ID_TOOLS_COPY_ON_EXIT);
  EXPECT_EQ(G().gsPasteCategories, "Old");
  EXPECT_TRUE(Loaded());
  EXPECT_TRUE(MB().gbChanges);
  EXPECT_FALSE(MB().gbExpandNode);
  EXPECT_NE(Work()->Tag(), mReport::kExpandNodeTag);
  EXPECT_EQ(G().gsMenusFileName, MenusFile().string());
}

// The root row takes nothing and saves nothing, so changes made meanwhile
// are still offered for saving before the window closes.
TEST_F(MenuBuilderCategoriesTest, ChangesNotSavedByTakingTheRootAreStillOffered) {
  AddEntry("Green");
  Focus(Root());
  mSettings::SaveXMLSetting("Settings", "PromptAddToClipboard", false);
  DialogWill("when messagebox \"Save Menu?\" containing \"Save changes to the current menu?\" answer cancel");
  Window().CommandBars.UserExecute(ID_TOOLS_COPY_ON_EXIT);
  EXPECT_TRUE(Loaded());
  EXPECT_TRUE(MB().gbChanges);
  DialogWill("when messagebox \"Save Menu?\" containing \"Save changes to the current menu?\" answer yes");
  Window().CommandBars.UserExecute(ID_TOOLS_COPY_ON_EXIT);
  EXPECT_FALSE(Loaded());
  EXPECT_THAT(SavedCaptions(MenusFile()), HasSubstr("Green"));
  EXPECT_EQ(G().gsPasteCategories, "Old");
  EXPECT_EQ(DialogScriptLeft(), "");
}

// A new file's first save asks for its name; cancelling that window ends
// either command silently with the add-in's menus file as it was, the
// window open and no entry left marked.
TEST_F(MenuBuilderCategoriesTest, ACancelledFirstSaveKeepsTheMenusFileName) {
  DialogWill("when messagebox \"New Menu File?\" containing \"Do you want to create a new menu file?\" answer yes");
  Window().CommandBars.UserExecute(ID_FILE_NEW);
  AddEntry("Green");
  const codejock::ReportRecordPtr green = Root()->Childs().Record(0);
  Focus(green);
  mSettings::SaveXMLSetting("Settings", "PromptAddToClipboard", false);
  mSettings::SaveXMLSetting("Settings", "PromptAddRecentCategorization", false);
  DialogWill("when file \"New Menus File\" cancel");
  Window().CommandBars.UserExecute(ID_TOOLS_COPY_ON_EXIT);
  EXPECT_TRUE(Loaded());
  EXPECT_EQ(G().gsMenusFileName, MenusFile().string());
  EXPECT_EQ(G().gsPasteCategories, "Old");
  EXPECT_FALSE(MB().gbExpandNode);
  EXPECT_NE(green->Tag(), mReport::kExpandNodeTag);
  DialogWill("when file \"New Menus File\" cancel");
  EXPECT_EQ(AddRecent(), ERR_CANCEL);
  EXPECT_EQ(G().gsMenusFileName, MenusFile().string());
  EXPECT_FALSE(MB().gbExpandNode);
  EXPECT_NE(green->Tag(), mReport::kExpandNodeTag);
  EXPECT_EQ(NewestRecent(), "(none)");
  EXPECT_EQ(DialogScriptLeft(), "");
  EXPECT_THAT(Log(), ::testing::Not(HasSubstr("Canceled by User"))) << "a cancel is silent";
}

}  // namespace
}  // namespace qy::test
