// The add-in's toolbar in Word, the e-mail editor of Outlook 2003: the global
// template built once and copied per window, each window's bar named with its
// wrapper's key and working on its own item, a template Word holds written
// under a new name, a folder that cannot be written given up after a few
// names, and the removal of the template files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "addin/InspWrap.h"
#include "addin/mSinkInsp.h"
#include "core/Process.h"
#include "core/mSettings.h"
#include "menus/mComboDoc.h"
#include "platform/Files.h"
#include "platform/Machine.h"
#include "platform/outlook/Inspector.h"
#include "platform/outlook/Item.h"
#include "platform/word/Word.h"
#include "tests/addin/dsrAddInTestFixture.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

const char* kWordMailbox =
    "<Mailbox WordMail=\"True\">"
    "<Store Name=\"Mailbox - Anna Lee\" Default=\"True\">"
    "<Folder Name=\"Inbox\" Default=\"Inbox\">"
    "<Item Id=\"m1\" Subject=\"Budget\" Categories=\"Red\"/>"
    "<Item Id=\"m2\" Subject=\"Plans\" Categories=\"Blue\"/></Folder>"
    "<Folder Name=\"Calendar\" Default=\"Calendar\"/><Folder Name=\"Contacts\" Default=\"Contacts\"/>"
    "<Folder Name=\"Deleted Items\" Default=\"DeletedItems\"/><Folder Name=\"Drafts\" Default=\"Drafts\"/>"
    "<Folder Name=\"Journal\" Default=\"Journal\"/><Folder Name=\"Junk E-mail\" Default=\"Junk\"/>"
    "<Folder Name=\"Notes\" Default=\"Notes\"/><Folder Name=\"Outbox\" Default=\"Outbox\"/>"
    "<Folder Name=\"Sent Items\" Default=\"SentMail\"/><Folder Name=\"Tasks\" Default=\"Tasks\"/>"
    "</Store><Explorer Folder=\"Inbox\"/></Mailbox>";

class WordMailTest : public AddInTest {
protected:
  void SetUp() override {
    AddInTest::SetUp();
    StartOutlookOn(kWordMailbox, 11);
    ConnectWithShippedMenus();
    if (HasFatalFailure()) return;
    mComboDoc::LoadGlobalDoc(false, false);
    ASSERT_TRUE(G().goGlobalDoc);
    G().gbDisableCatActions = true;
    G().gbShiftReplace = true;
    G().gbDiagnostics = true;
  }
  void TearDown() override {
    for (const fs::path& p : locked_) machine->files().Unlock(p);
    AddInTest::TearDown();
  }

  fs::path Templates() const { return AppFolder() / "Settings" / "Templates"; }
  void LockFile(const fs::path& p) {
    machine->files().Lock(p);
    locked_.push_back(p);
  }

  // The mail's window as the user opens it; its toolbar comes with the
  // window's first activation.
  outlook::InspectorPtr Open(const char* id) {
    app->FixtureItem(id)->Display();
    outlook::InspectorPtr inspector = app->FixtureItem(id)->OpenInspector();
    Win().Advance(3000);
    return inspector;
  }
  static word::DocumentPtr Doc(const outlook::InspectorPtr& inspector) {
    return inspector->WordEditor().As<word::Document>();
  }
  // The add-in's bar among those Word shows in the window.
  static office::CommandBarPtr Bar(const outlook::InspectorPtr& inspector) {
    office::CommandBarPtr found;
    for (const auto& bar : Doc(inspector)->Application()->BarsShownIn(Doc(inspector)))
      if (bar->Name().starts_with("Quillory.")) {
        EXPECT_EQ(found, nullptr) << "a window shows one toolbar of the add-in";
        found = bar;
      }
    return found;
  }
  static void Click(const outlook::InspectorPtr& inspector, const std::string& tag) {
    const office::CommandBarControlPtr control = Bar(inspector)->FindControl({}, {}, tag, false, true);
    ASSERT_TRUE(control) << tag;
    control->Execute();
  }
  std::string Categories(const char* id) { return app->FixtureItem(id)->Categories(); }

  std::vector<fs::path> locked_;
};

TEST_F(WordMailTest, EachWindowGetsItsOwnCopyOfTheGlobalTemplateAndABarNamedWithItsKey) {
  const outlook::InspectorPtr budget = Open("m1");
  const std::string key1 = mSinkInsp::InspWrapKeys().back();
  const outlook::InspectorPtr plans = Open("m2");
  const std::string key2 = mSinkInsp::InspWrapKeys().back();
  ASSERT_NE(key1, key2);

  EXPECT_EQ(G().gsGlobalTemplateFilename, Templates() / "Quillory.dot");
  EXPECT_TRUE(fs::is_regular_file(Templates() / "Quillory.dot"));
  for (const auto& [inspector, key] : {std::pair{budget, key1}, std::pair{plans, key2}}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(Doc(inspector)->AttachedTemplate()->FullName(), (Templates() / ("Quillory." + key + ".dot")).string());
    const office::CommandBarPtr bar = Bar(inspector);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->Name(), "Quillory." + key);
    EXPECT_TRUE(bar->Visible());
    for (const char* tag : {"WordCopy", "WordPaste", "RemoveWordTags", "Derazozade.RootMenu"})
      EXPECT_TRUE(bar->FindControl({}, {}, std::string(tag))) << tag;
    EXPECT_TRUE(bar->FindControl({}, {}, std::string("WordMail.Node.12.2"), false, true)) << "the menu's entries";
  }
  // The template was built once, for the first window.
  EXPECT_EQ(Count(DebugLogText(), "InspWrap.CreateGlobalTemplate ID:"), 1u);

  // Copy in one window, Paste in the other: each click works on its own
  // window's item, and the subject stays as it was.
  Click(budget, "WordCopy");
  Click(plans, "WordPaste");
  EXPECT_EQ(Categories("m2"), "Blue, Red");
  EXPECT_EQ(Categories("m1"), "Red");
  EXPECT_EQ(app->FixtureItem("m2")->Subject(), "Plans");
  Click(budget, "WordMail.Node.12.2");  // Business
  EXPECT_EQ(Categories("m1"), "Red, Business");
  EXPECT_EQ(app->FixtureItem("m1")->Subject(), "Budget");
  Click(plans, "RemoveWordTags");
  EXPECT_EQ(Categories("m2"), "");
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(WordMailTest, TheFirstActivationBuildsTheBarWhichShowsAtTheNextTick) {
  app->FixtureItem("m1")->Display();
  const outlook::InspectorPtr inspector = app->FixtureItem("m1")->OpenInspector();
  const office::CommandBarPtr bar = Bar(inspector);
  ASSERT_TRUE(bar) << "Word's WindowActivate of the mail window loads the menus at once";
  Win().Advance(100);
  EXPECT_TRUE(bar->Visible());
  // Hidden by someone: Word's next document change shows it again.
  bar->Visible(false);
  Doc(inspector)->Application()->DocumentsAdd(false)->Close(word::wdDoNotSaveChanges);
  EXPECT_TRUE(bar->Visible());
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(WordMailTest, AGlobalTemplateWordHoldsIsWrittenUnderANewName) {
  LockFile(Templates() / "Quillory.dot");
  const outlook::InspectorPtr inspector = Open("m1");
  EXPECT_EQ(G().gsGlobalTemplateFilename, Templates() / "Quillory.New.dot");
  EXPECT_TRUE(fs::is_regular_file(Templates() / "Quillory.New.dot"));
  ASSERT_TRUE(Bar(inspector));
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(WordMailTest, ATemplateFolderThatCannotBeWrittenIsGivenUpAfterAFewNames) {
  machine->files().FailWrites(Templates(), std::errc::io_error);
  const outlook::InspectorPtr inspector = Open("m1");
  machine->files().HealWrites();
  // The last name tried carries seven ".New" parts; the failure is recorded
  // and the next set-up builds the template again.
  const std::string log = ErrorLog();
  EXPECT_THAT(log, HasSubstr("InspWrap.CreateGlobalTemplate"));
  EXPECT_THAT(log, HasSubstr("Quillory.New.New.New.New.New.New.New.dot"));
  EXPECT_THAT(log, Not(HasSubstr("Quillory.New.New.New.New.New.New.New.New.dot")));
  EXPECT_TRUE(G().gbReloadWordMenu);
  EXPECT_EQ(G().gsGlobalTemplateFilename, Templates() / "Quillory.dot");
  EXPECT_EQ(Bar(inspector), nullptr);
}

TEST_F(WordMailTest, ClosingTheWindowDeletesItsTemplateOnceWordLetsItGo) {
  const outlook::InspectorPtr budget = Open("m1");
  const std::string key = mSinkInsp::InspWrapKeys().back();
  const outlook::InspectorPtr plans = Open("m2");
  const fs::path own = Templates() / ("Quillory." + key + ".dot");
  ASSERT_TRUE(fs::exists(own));
  // Its ".New.dot" variant goes too; what is not one of its templates stays
  // (another window's, a file of someone else, a link to elsewhere).
  const fs::path variant = Templates() / ("Quillory." + key + ".New.dot");
  const fs::path other = Templates() / ("Quillory." + key + "0.dot");
  const fs::path foreign = Templates() / ("Quillory." + key + ".txt");
  const fs::path link = Templates() / ("Quillory." + key + ".Link.dot");
  const fs::path outside = root / "Outside.dot";
  for (const fs::path& f : {variant, other, foreign, outside}) WriteBytes(f, "template");
  fs::create_symlink(outside, link);
  ASSERT_TRUE(budget->CloseWindow(outlook::olDiscard));
  Win().Advance(3200);
  EXPECT_FALSE(fs::exists(own));
  EXPECT_FALSE(fs::exists(variant));
  for (const fs::path& f : {other, foreign, outside}) EXPECT_TRUE(fs::exists(f)) << f;
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  EXPECT_TRUE(fs::exists(Templates() / "Quillory.dot"));
  EXPECT_TRUE(Bar(plans)) << "the other window keeps its toolbar";
  EXPECT_EQ(ErrorLog(), "");
}

// Closing the window marks Word's Normal template as saved through Word's
// application object, also when the mail document no longer answers.
TEST_F(WordMailTest, ClosingTheWindowMarksTheNormalTemplateSavedThroughWord) {
  const outlook::InspectorPtr budget = Open("m1");
  const word::ApplicationPtr word = Doc(budget)->Application();
  word->NormalTemplate()->Saved(false);
  Doc(budget)->faults.Fail("Application", 0x800A1066, "The object is not available.");
  ASSERT_TRUE(budget->CloseWindow(outlook::olDiscard));
  EXPECT_TRUE(word->NormalTemplate()->Saved());
}

// --- The removal of the template folder -------------------------------------

class TemplateFilesTest : public CoreTest {
protected:
  fs::path Templates() const { return AppFolder() / "Settings" / "Templates"; }
  void Make(const fs::path& p) {
    fs::create_directories(p.parent_path());
    WriteBytes(p, "template");
  }
};

TEST_F(TemplateFilesTest, OnlyTheAddInsTemplateFilesGoAndTheFolderOnlyWhenEmpty) {
  struct Case {
    const char* what;
    std::vector<const char*> files;
    std::vector<const char*> left;
  };
  const std::vector<Case> cases = {
      {"only templates", {"Quillory.dot", "Quillory.New.dot", "Quillory.3.dot", "Quillory.3.New.dot"}, {}},
      {"a file of someone else", {"Quillory.dot", "Letter.dot", "notes.txt"}, {"Letter.dot", "notes.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* f : c.files) Make(Templates() / f);
    DeleteTemplateFiles();
    std::vector<std::string> left;
    std::error_code ec;
    if (fs::is_directory(Templates()))
      for (const auto& e : fs::directory_iterator(Templates(), ec)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, std::vector<std::string>(c.left.begin(), c.left.end()));
    EXPECT_EQ(fs::exists(Templates()), !c.left.empty());
    fs::remove_all(Templates(), ec);
  }
}

TEST_F(TemplateFilesTest, AFileWordHoldsStaysAndNothingOutsideTheFolderIsTouched) {
  Make(Templates() / "Quillory.2.dot");
  P().machine().files().Lock(Templates() / "Quillory.2.dot");
  DeleteTemplateFiles();
  P().machine().files().Unlock(Templates() / "Quillory.2.dot");
  EXPECT_TRUE(fs::exists(Templates() / "Quillory.2.dot"));

  // A folder that is a link to another place is not followed.
  fs::remove_all(Templates());
  const fs::path elsewhere = root / "Elsewhere";
  Make(elsewhere / "Quillory.dot");
  fs::create_directory_symlink(elsewhere, Templates());
  DeleteTemplateFiles();
  EXPECT_TRUE(fs::exists(elsewhere / "Quillory.dot"));
  fs::remove(Templates());

  // Without an add-in folder nothing is deleted, not even below the
  // current folder.
  const fs::path cwd = fs::current_path();
  fs::current_path(root);
  Make(root / "Settings" / "Templates" / "Quillory.dot");
  G().gsAppFolder.clear();
  DeleteTemplateFiles();
  EXPECT_TRUE(fs::exists(root / "Settings" / "Templates" / "Quillory.dot"));
  fs::current_path(cwd);
}

}  // namespace
}  // namespace qy::test
