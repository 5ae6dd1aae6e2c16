// The master category cache: colours by category string, the comparison with
// Outlook's list and what it reloads and rewrites, and the fall-back to
// Categories.xml when Outlook's list cannot be read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <pugixml.hpp>

#include "addin/mSinkExpl.h"
#include "menus/mRibbonBar.h"
#include "platform/Files.h"
#include "platform/outlook/NameSpace.h"
#include "tests/addin/dsrAddInTestFixture.h"
#include "tests/core/OutlookVersions.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

// Runs the connected add-in against an Outlook list of known names and colours, so a test can
// change Outlook, the file or the cache separately and see which of the three an answer came from.
class CategoryCacheTest : public AddInTest {
protected:
  // Outlook 2013 with two main windows (two Category Editors) and the master
  // list Red Category (1), Blue Category (8), Urgent (0), Work (8).
  void SetUp() override {
    AddInTest::SetUp();
    // Both Explorer elements matter: the reload counts below expect one notice for each of the two
    // windows.
    StartOutlook(15, "<Explorer Folder=\"Inbox\"/><Explorer Folder=\"Calendar\"/>");
    // Added before the host connects, because start-up already reads the list into the cache;
    // added later, these two would look like a change to the first comparison.
    Outlook()->Add("Urgent", outlook::olCategoryColorNone);
    Outlook()->Add("Work", outlook::olCategoryColorBlue);
    MakeHost();
    ASSERT_TRUE(host->Connect(office::ext_cm_Startup));
    host->StartupComplete();
    ASSERT_TRUE(G().gbInit);
    // The start-up's snapshot is not the cache's concern here.
    std::filesystem::remove(File());
  }
  // Fetched anew at each use. Faults set through one call must still hold in the next, since
  // FailOutlook and the later HealAll each go through here.
  outlook::CategoriesPtr Outlook() { return app->Session()->MasterCategories(); }
  std::filesystem::path File() const { return G().gsCategoriesFileName; }
  // Categories.xml as "Name=Color" entries.
  std::vector<std::string> FileEntries() {
    pugi::xml_document doc;
    // A missing file ends here as well, so a rewrite that never happened shows up as a mismatch
    // and not as an empty list.
    if (!doc.load_file(File().c_str())) return {"(unreadable)"};
    std::vector<std::string> entries;
    for (pugi::xml_node n : doc.document_element().children())
      entries.push_back(std::string(n.attribute("Name").value()) + "=" + n.attribute("Color").value());
    return entries;
  }
  std::vector<std::string> Names() {
    const auto names = mRibbonBar::Get2007MasterCategories();
    // The marker keeps a cache that is absent (null) apart from one that is present but empty.
    return names ? *names : std::vector<std::string>{"(no cache)"};
  }
  // How many editors were told to reload their master lists.
  int EditorsReloaded() {
    // Sums over all windows and since start-up, as the received calls are not cleared here. One
    // reload in each of the two windows gives 2.
    int count = 0;
    for (const auto& w : mSinkExpl::ExplWraps())
      for (const std::string& call : w->ExistingCategoryEditor()->Received())
        if (call == "ReloadMasterCategories") ++count;
    return count;
  }
  // The text goes in as raw XML without escaping, which lets a test leave out attributes or repeat
  // a name.
  void WriteFile(const std::string& categories) {
    WriteBytes(File(), "<?xml version=\"1.0\"?><Categories>" + categories + "</Categories>");
  }
  // No limit on the number of failures is given, so reading the list keeps failing until HealAll.
  void FailOutlook() { Outlook()->faults.Fail("Count", 0x80004005, "Unspecified error"); }
};

// Names are split at commas and semicolons, trimmed and matched without regard to case. A category
// with colour 0 is passed over: "Urgent, Work" skips Urgent (0) and answers 8 from Work. An
// unknown name and a list without any colour both give 0.
TEST_F(CategoryCacheTest, ColourOfTheFirstCategoryThatHasOne) {
  const struct {
    const char* criteria;
    std::int32_t color;
  } cases[] = {{"Urgent, Work", 8},
               {"work", 8},
               {"Urgent", 0},
               {"Nobody", 0},
               {"", 0},
               {"Urgent;Red Category", 1},
               {"  Work  ,Red Category", 8},
               {"Nobody, blue category", 8},
               {",,", 0}};
  for (const auto& c : cases) EXPECT_EQ(mRibbonBar::GetCategoryColor(c.criteria), c.color) << c.criteria;
  EXPECT_EQ(Names(), (std::vector<std::string>{"Red Category", "Blue Category", "Urgent", "Work"}));
  // Once built, the cache answers without Outlook.
  FailOutlook();
  // Item 1 is Red Category, the very one asked for next, so an answer read from Outlook instead of
  // the cache would fail.
  Outlook()->Item(std::int32_t{1})->faults.Fail("Color", 0x80004005, "Unspecified error");
  EXPECT_EQ(mRibbonBar::GetCategoryColor("red category"), 1);
  EXPECT_EQ(Names().size(), 4u);
}

// The colours are remembered per category string; every new list (from
// Outlook or from the file) answers afresh.
TEST_F(CategoryCacheTest, TheRememberedColoursFollowEveryNewList) {
  ASSERT_EQ(mRibbonBar::GetCategoryColor("Urgent, Work"), 8);
  // Home does not exist yet, so the 8 comes from Work. Both strings are now remembered, which is
  // what the later answers have to overcome.
  ASSERT_EQ(mRibbonBar::GetCategoryColor("Home; Work"), 8);
  Outlook()->Item("Urgent")->Color(outlook::olCategoryColorRed);
  Outlook()->Item("Work")->Name("Job");
  Outlook()->Add("Home", outlook::olCategoryColorTeal);
  // Outlook changed but the cache was not compared yet: the same answers.
  EXPECT_EQ(mRibbonBar::GetCategoryColor("Urgent, Work"), 8);
  // The last argument asks for the comparison with Outlook's list; true reports that a difference
  // was found.
  ASSERT_TRUE(mRibbonBar::Load2007CategoriesCollection("Test", "", nullptr, true));
  // Urgent is now red (1) and comes first, Home brings 6, and Work is unknown after its renaming
  // to Job, hence 0.
  EXPECT_EQ(mRibbonBar::GetCategoryColor("Urgent, Work"), 1);
  EXPECT_EQ(mRibbonBar::GetCategoryColor("Home; Work"), 6);
  EXPECT_EQ(mRibbonBar::GetCategoryColor("Work"), 0);
  // A rebuild without comparing, and the list read back from the file.
  Outlook()->Item("Home")->Color(outlook::olCategoryColorGreen);
  mRibbonBar::Load2007CategoriesCollection("Test", "", nullptr, false);
  EXPECT_EQ(mRibbonBar::GetCategoryColor("Home; Work"), 5);
  WriteFile("<Category Name=\"Work\" Color=\"3\"/>");
  FailOutlook();
  // False even though the cache is replaced from the file. Only Work=3 is in it, so both strings
  // now fall through to 3.
  EXPECT_FALSE(mRibbonBar::Load2007CategoriesCollection("Test", "", nullptr, false));
  EXPECT_EQ(mRibbonBar::GetCategoryColor("Home; Work"), 3);
  EXPECT_EQ(mRibbonBar::GetCategoryColor("Urgent, Work"), 3);
  // Without a cache the next call loads one.
  Outlook()->faults.HealAll();
  // Healing Outlook is not enough, because the list read from the file would go on answering 3.
  // Once it is forgotten, Home's 5 comes from Outlook again.
  mRibbonBar::ForgetCategoriesCache();
  EXPECT_EQ(mRibbonBar::GetCategoryColor("Home; Work"), 5);
}

// One edit of Outlook's list and what the next comparison must make of it.
struct ChangeCase {
  const char* name;
  std::function<void(outlook::Categories&)> change;
  // Decides whether the Category Editors are told to reload; a change of colour alone does not
  // concern them.
  bool namesChanged;
  // The whole file expected after the rewrite, in Outlook's order. The expected cache names are
  // cut from these entries too.
  std::vector<std::string> file;
};

const ChangeCase kChanges[] = {
    {"ColourOnly",
     [](outlook::Categories& c) { c.Item("Work")->Color(outlook::olCategoryColorGreen); },
     false,
     {"Red Category=1", "Blue Category=8", "Urgent=0", "Work=5"}},
    {"Renamed",
     [](outlook::Categories& c) { c.Item("Urgent")->Name("Soon"); },
     true,
     {"Red Category=1", "Blue Category=8", "Soon=0", "Work=8"}},
    {"Added",
     [](outlook::Categories& c) { c.Add("Home", outlook::olCategoryColorTeal); },
     true,
     {"Red Category=1", "Blue Category=8", "Urgent=0", "Work=8", "Home=6"}},
    {"Removed",
     [](outlook::Categories& c) { c.Remove("Red Category"); },
     true,
     {"Blue Category=8", "Urgent=0", "Work=8"}},
    {"LetterCaseOnly",
     [](outlook::Categories& c) { c.Item("Work")->Name("WORK"); },
     true,
     {"Red Category=1", "Blue Category=8", "Urgent=0", "WORK=8"}},
    // A colour before a rename: the rename still reaches the editors.
    {"ColourThenRename",
     [](outlook::Categories& c) {
       // Red Category is first in the list and Work last, so a comparison that stopped at the
       // first difference would see only the colour and leave the editors untold.
       c.Item("Red Category")->Color(outlook::olCategoryColorOrange);
       c.Item("Work")->Name("Job");
     },
     true,
     {"Red Category=2", "Blue Category=8", "Urgent=0", "Job=8"}},
};

using CategoryChangeTest = PerParam<CategoryCacheTest, ChangeCase>;
INSTANTIATE_TEST_SUITE_P(Changes, CategoryChangeTest, ::testing::ValuesIn(kChanges), CaseName<ChangeCase>);

TEST_P(CategoryChangeTest, AComparisonFindsTheChangeRebuildsAndRewritesTheFile) {
  const ChangeCase& c = GetParam();
  // Pins the state before the edit: the cache holds the old list, so the comparison has something
  // to differ from.
  ASSERT_EQ(mRibbonBar::GetCategoryColor("Work"), 8);
  c.change(*Outlook());
  EXPECT_TRUE(mRibbonBar::Load2007CategoriesCollection("Test", "", nullptr, true));
  // SetUp removed the file, so readable entries here can only come from this rewrite.
  EXPECT_EQ(FileEntries(), c.file);
  EXPECT_EQ(EditorsReloaded(), c.namesChanged ? 2 : 0);
  std::vector<std::string> names;
  // "Red Category=1" becomes "Red Category"; this works as long as no name in the cases contains
  // an equals sign.
  for (const std::string& entry : c.file) names.push_back(entry.substr(0, entry.find('=')));
  EXPECT_EQ(Names(), names);
}

TEST_F(CategoryCacheTest, AComparisonWithNothingChangedLeavesCacheAndFileAlone) {
  const auto before = mRibbonBar::Get2007MasterCategories();
  EXPECT_FALSE(mRibbonBar::Load2007CategoriesCollection("Test", "", nullptr, true));
  // Compares the pointers, not the names: the very same list object must still be in use. The
  // rebuild below must give a different one, although its contents are equal.
  EXPECT_EQ(mRibbonBar::Get2007MasterCategories(), before);
  EXPECT_FALSE(std::filesystem::exists(File()));
  EXPECT_EQ(EditorsReloaded(), 0);
  // A rebuild without comparing replaces the cache but writes no file.
  EXPECT_FALSE(mRibbonBar::Load2007CategoriesCollection("Test", "", nullptr, false));
  EXPECT_NE(mRibbonBar::Get2007MasterCategories(), before);
  EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(CategoryCacheTest, ARewriteKeepsTheFormerFileAsBackup) {
  // Old is not in Outlook's list, so the former file and the rewritten one cannot be mistaken for
  // each other.
  WriteFile("<Category Name=\"Old\" Color=\"3\"/>");
  mRibbonBar::GetCategoryColor("Work");
  Outlook()->Item("Work")->Color(outlook::olCategoryColorGreen);
  ASSERT_TRUE(mRibbonBar::Load2007CategoriesCollection("Test", "", nullptr, true));
  EXPECT_THAT(ReadBytes(File().parent_path() / "Backup" / "Categories.xml"), HasSubstr("O\0l\0d\0"));
  EXPECT_EQ(FileEntries().back(), "Work=5");
}

TEST_F(CategoryCacheTest, WithoutOutlooksListTheCacheComesFromTheFile) {
  mRibbonBar::GetCategoryColor("Work");
  WriteFile("<Category Name=\"Saved\" Color=\"4\"/><Category Name=\"Plain\" Color=\"0\"/>");
  FailOutlook();
  // The return value tells of a change found in Outlook, not of a replaced cache: it is false here
  // although the names are now the file's.
  EXPECT_FALSE(mRibbonBar::Load2007CategoriesCollection("Test", "Caller", nullptr, true));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Saved", "Plain"}));
  EXPECT_EQ(mRibbonBar::GetCategoryColor("Plain, saved"), 4);
  const std::string log = ErrorLog();
  EXPECT_THAT(log, HasSubstr("mRibbonBar.Load2007CategoriesCollection(sSource='Test', sCallingSource='Caller'"));
  // The names did change, but a list taken from the file does not make the editors reload.
  EXPECT_EQ(EditorsReloaded(), 0);
}

TEST_F(CategoryCacheTest, WithoutOutlooksListOrFileThereIsNoCacheUntilOutlookAnswers) {
  mRibbonBar::ForgetCategoriesCache();  // the editors' first read at start-up filled it
  FailOutlook();
  // SetUp removed Categories.xml, so the fall-back finds nothing either and the answer is null,
  // not an empty list.
  EXPECT_EQ(mRibbonBar::Get2007MasterCategories(), nullptr);
  EXPECT_EQ(mRibbonBar::GetCategoryColor("Work"), 0);
  Outlook()->faults.HealAll();
  // Neither the failed load nor the 0 just given for Work is remembered; the next call tries
  // Outlook again.
  EXPECT_EQ(mRibbonBar::GetCategoryColor("Work"), 8);
}

TEST_F(CategoryCacheTest, AFailedRewriteKeepsTheListReadFromOutlook) {
  mRibbonBar::GetCategoryColor("Work");
  // Work is 8 in the cache, 1 in the file and 5 in Outlook, so the final colour shows which source
  // won. The file has to be written before writes start to fail.
  WriteFile("<Category Name=\"Work\" Color=\"1\"/>");
  Outlook()->Item("Work")->Color(outlook::olCategoryColorGreen);
  machine->files().FailWrites(File().parent_path(), std::errc::io_error);
  // The failed write is logged and not raised, and the call still reports the change.
  EXPECT_TRUE(mRibbonBar::Load2007CategoriesCollection("Test", "", nullptr, true));
  machine->files().HealWrites();
  EXPECT_EQ(mRibbonBar::GetCategoryColor("Work"), 5);
  EXPECT_THAT(ErrorLog(), HasSubstr("mRibbonBar.Load2007CategoriesCollection"));
}

// In the first case a valid entry precedes the damaged one, so the kept cache also shows that a
// partly read list is not put in place. The repeated name differs only in letter case, which
// counts as the same name.
TEST_F(CategoryCacheTest, ADamagedFileFailsWithTheErrorWindowAndKeepsTheCache) {
  const struct {
    const char* name;
    const char* categories;
  } cases[] = {
      {"no Color", "<Category Name=\"A\" Color=\"1\"/><Category Name=\"B\"/>"},
      {"no Name", "<Category Color=\"1\"/>"},
      {"Color not a number", "<Category Name=\"A\" Color=\"blue\"/>"},
      {"Color out of range", "<Category Name=\"A\" Color=\"26\"/>"},
      {"a name twice", "<Category Name=\"A\" Color=\"1\"/><Category Name=\"a\" Color=\"2\"/>"},
  };
  mRibbonBar::GetCategoryColor("Work");
  const auto before = mRibbonBar::Get2007MasterCategories();
  // With Outlook's list unreadable, every load in the loop has to go to the file.
  FailOutlook();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(c.categories);
    const PendingError e = RaisedBy([] { mRibbonBar::Load2007CategoriesCollection("Test", "", nullptr, false); });
    EXPECT_EQ(e.number, ERR_GENERAL);
    EXPECT_EQ(e.source, "mRibbonBar.LoadSavedCategories");
    EXPECT_EQ(e.description, "Error while attempting to load categories from the Categories.doc");
    // The same pointer after every case: the former list stays in use, untouched by the failed
    // load.
    EXPECT_EQ(mRibbonBar::Get2007MasterCategories(), before);
  }
  EXPECT_THAT(ErrorLog(), HasSubstr("Error Method: mRibbonBar.LoadSavedCategories"));
}

TEST_F(CategoryCacheTest, TheTraceNamesTheSourceAndTheRewrite) {
  // Must be on before the load, whose trace lines are read back below.
  G().gbDiagnostics = true;
  Outlook()->Item("Work")->Color(outlook::olCategoryColorGreen);
  mRibbonBar::Load2007CategoriesCollection("mSinkExpl.RefreshColorIcons", "", nullptr, false);
  const std::string trace = ReadAnsi(AppFolder() / "DebugCurrent.log");
  EXPECT_THAT(trace,
              HasSubstr("Source: mRibbonBar.Load2007CategoriesCollection Source:mSinkExpl.RefreshColorIcons\r\n"));
  // Work's colour differs from the cached one, yet the trace says False: this load was asked not
  // to compare.
  EXPECT_THAT(trace, HasSubstr("Source: mRibbonBar.LoadCategoriesCollections IconChanges:False\r\n"));
}

}  // namespace
}  // namespace qy::test
