// A new menus file's name: the first free one in the current menus file's
// folder (or the add-in's Menus folder), which the load-error window's
// remedies and a save that may not write the current file take through the
// Menu Builder's view of core, answered as the Menu Builder answers it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/CallsUp.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/frmLoadError.h"
#include "core/mFiles.h"
#include "menus/MenuDoc.h"
#include "platform/Files.h"
#include "platform/Machine.h"
#include "tests/core/FilesFixture.h"
#include "tests/core/Fixture.h"
#include "tests/core/LoadErrorFixture.h"

namespace qy::test {
namespace {

// The Menu Builder's answer: the menus' own new name.
struct NewFileFlags : FlagsView {
  using FlagsView::FlagsView;
  // Writes its result to `G().gsMenusFileName`, so a caller going through the view reads the new
  // name from that global afterwards.
  void CreateNewFileName() override { mFiles::CreateNewFileName(); }
};

// Held as narrow text although it declares UTF-16, because the saved bytes go through `Utf16Text`
// before they are compared with it.
const std::string kDecl = R"(<?xml version="1.0" encoding="UTF-16" standalone="no"?>)";

class NewMenusFileTest : public FilesTest {
protected:
  // Call this before the step that asks the view for a name. The `LoadErrorTest` cases below
  // register their own views, built on `mb` instead of `flags`.
  void NameNewFilesAsTheMenuBuilderDoes() {
    views::Register<hooks::MenuBuilderView>(std::make_unique<NewFileFlags>(flags));
  }
  // A parse failure is reported with the XML but does not stop the test, since gtest's fatal
  // assertions cannot be used in a function that returns a value.
  static XmlDocPtr Parse(const std::string& xml) {
    auto doc = std::make_shared<XmlDoc>();
    EXPECT_TRUE(doc->load_string(xml.c_str())) << xml;
    return doc;
  }

  BuilderFlags flags;
};

TEST_F(NewMenusFileTest, NewMenusFileNameFallsBackToTheAddInMenusFolder) {
  // An empty name and a bare file name carry no folder, so both expect the add-in's Menus folder.
  // `Mine/Work.xml` keeps its own folder, while `No/Such/Work.xml` falls back to Menus.
  const struct {
    std::string current;
    fs::path expected;
  } cases[] = {
      {"", AppFolder() / "Menus" / "New Menus.xml"},
      {"Menus.xml", AppFolder() / "Menus" / "New Menus.xml"},
      {(AppFolder() / "Mine" / "Work.xml").string(), AppFolder() / "Mine" / "New Menus.xml"},
      {(AppFolder() / "No" / "Such" / "Work.xml").string(), AppFolder() / "Menus" / "New Menus.xml"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.current);
    // The global is both input and output, so it is set afresh for each case; otherwise a case
    // would start from the previous one's answer.
    G().gsMenusFileName = c.current;
    mFiles::CreateNewFileName();
    EXPECT_EQ(G().gsMenusFileName, c.expected.string());
    EXPECT_TRUE(fs::is_directory(c.expected.parent_path()));
  }
}

TEST_F(NewMenusFileTest, SaveToALockedFileRaisesOrTakesANewMenusFileName) {
  const fs::path folder = AppFolder() / "Menus";
  const fs::path menus = folder / "Menus.xml";
  // The contents act as markers: the checks at the end show that neither existing file was
  // overwritten. With `New Menus.xml` taken, the next free name is `New Menus_1.xml`.
  WriteBytes(menus, "in use");
  WriteBytes(folder / "New Menus.xml", "taken");
  Lock(menus);

  fs::path name = menus;
  // With the last argument false, the locked file raises an error and `name`, which the call can
  // change, must keep its old path.
  EXPECT_EQ(RaisedBy([&] { mFiles::SaveIndentedDoc(Parse("<Menus/>"), name, false, false); }).number,
            VBERR_PERMISSION_DENIED);
  EXPECT_EQ(name, menus);

  // The new name's folder is taken from this global, not from the path passed to the save, so both
  // must point at the same file here.
  G().gsMenusFileName = menus.string();
  NameNewFilesAsTheMenuBuilderDoes();
  mFiles::SaveIndentedDoc(Parse("<Menus/>"), name, false, true);
  const fs::path fresh = folder / "New Menus_1.xml";
  EXPECT_EQ(name, fresh);
  EXPECT_EQ(G().gsMenusFileName, fresh.string());
  EXPECT_EQ(Utf16Text(ReadBytes(fresh)), kDecl + "\r\n<Menus/>\r\n");
  EXPECT_EQ(ReadBytes(menus), "in use");
  EXPECT_EQ(ReadBytes(folder / "New Menus.xml"), "taken");
}

TEST_F(LoadErrorTest, LoadBackupLeavesAFailedFileAloneAndCopiesToAFreeName) {
  WriteBytes(Backup(), "backup");
  WriteBytes(G().gsMenusFileName, "broken");
  WriteBytes(menus / "New Menus.xml", "taken");
  // A copy, because loading the backup replaces the global and the old path is needed for the
  // later checks and the second half.
  const std::string original = G().gsMenusFileName;
  int saveEnabled = 0;
  mb.loaded = true;
  // The view is handed over to `Register`, so it counts through a reference to the test's own
  // local, which stays readable here.
  struct Save : NewFileFlags {
    int& saveEnabled;
    Save(BuilderFlags& f, int& n) : NewFileFlags(f), saveEnabled(n) {}
    void EnableSave() override { ++saveEnabled; }
  };
  views::Register<hooks::MenuBuilderView>(std::make_unique<Save>(mb, saveEnabled));
  // The button press and the message box answer are set up before `Show`, which needs them while
  // the window runs. An empty `DialogScriptLeft()` afterwards shows that the expected box did
  // appear.
  user->When("Quillory File Load Error", forms::WindowKind::Form).Press("Load Backup File");
  DialogWill("when messagebox \"Quillory\" containing \"New Menus_1.xml\" answer ok");

  Show(FailedLoad(1));

  EXPECT_EQ(G().gsMenusFileName, (menus / "New Menus_1.xml").string());
  EXPECT_EQ(ReadBytes(G().gsMenusFileName), "backup");
  EXPECT_EQ(ReadBytes(original), "broken");
  EXPECT_TRUE(G().gbBackupFile);
  EXPECT_TRUE(mb.changed);
  EXPECT_EQ(saveEnabled, 1);
  EXPECT_EQ(DialogScriptLeft(), "");

  // With the menus file missing, the backup takes its name.
  G().gsMenusFileName = original;
  // Removing the "broken" file frees its name, so finding "backup" there later can only come from
  // a new copy. The flag is cleared for the same reason: the first half left it true.
  fs::remove(original);
  G().gbBackupFile = false;
  user->When("Quillory File Load Error", forms::WindowKind::Form).Press("Load Backup File");
  DialogWill(
      "when messagebox \"Quillory\" containing \"The backup file will be copied using the original "
      "filename.\" answer ok");
  Show(Window("The menu file is missing.  Fortunately the backup file was found and is available for loading.", "",
              Status("Missing Menu File:", original), Status("Available Backup File:", Backup()), 0, false, true));
  EXPECT_EQ(G().gsMenusFileName, original);
  EXPECT_EQ(ReadBytes(original), "backup");
  EXPECT_TRUE(G().gbBackupFile);
  EXPECT_EQ(DialogScriptLeft(), "");
}

TEST_F(LoadErrorTest, CreateNewFileSavesANewMenusFileUnderAFreeName) {
  int saves = 0;
  struct Saves : NewFileFlags {
    int& saves;
    Saves(BuilderFlags& f, int& n) : NewFileFlags(f), saves(n) {}
    // Writes to whatever name the global holds, so the file checks below also prove that the name
    // was chosen before the save. It clears both flags itself, which is what the final
    // `gbBackupFile` check sees.
    void SaveReport(bool bUpdateOldDoc) override {
      ++saves;
      EXPECT_FALSE(bUpdateOldDoc);
      EXPECT_TRUE(G().gbNewMenusFile);
      WriteBytes(G().gsMenusFileName, "<Menus/>");
      G().gbNewMenusFile = false;
      G().gbBackupFile = false;
    }
  };
  views::Register<hooks::MenuBuilderView>(std::make_unique<Saves>(mb, saves));
  // Starts as true so that finding it false at the end shows a change.
  G().gbBackupFile = true;
  user->When("Quillory File Load Error", forms::WindowKind::Form).Press("Create New File");
  DialogWill("when messagebox \"Quillory\" containing \"A new file was created named \" answer ok");
  Show(FailedLoad(0));
  EXPECT_EQ(saves, 1);
  // This test puts no `New Menus.xml` in the folder first, so the name comes without a number,
  // unlike the `_1` in the backup test.
  EXPECT_EQ(G().gsMenusFileName, (menus / "New Menus.xml").string());
  EXPECT_TRUE(fs::exists(menus / "New Menus.xml"));
  EXPECT_TRUE(mb.changed);
  EXPECT_FALSE(G().gbBackupFile);
  EXPECT_EQ(DialogScriptLeft(), "");
}

}  // namespace
}  // namespace qy::test
