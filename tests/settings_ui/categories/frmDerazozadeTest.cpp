// The Auto Derazozade wizard as the user drives it: the checks on the way
// through its pages (messages through the Dialog program), and runs over a
// folder tree with sub-folders and a copy folder: the categories from
// folder and parent names and additional ones, the copies, the undo step,
// cancel from the progress window, refusals of the copy folder and the
// failures counted on the finish page.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "builder/frmReport.h"
#include "categories/frmDerazozade.h"
#include "categories/mSpecialDocs.h"
#include "core/CallsUp.h"
#include "core/frmMessage.h"
#include "core/mShared.h"
#include "platform/Processes.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Item.h"
#include "platform/outlook/Session.h"
#include "platform/win/Windows.h"
#include "settings_ui/frmOptions.h"
#include "tests/core/ErrorUiFixture.h"

namespace qy::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

const char* kMailbox = R"(<Mailbox>
  <Store Name="Mailbox - Anna Lee" Default="True">
    <Folder Name="Inbox" Default="Inbox">
      <Folder Name="Projects">
        <Item Id="plan" Subject="Plan" Categories="Red, Blue"/>
        <Folder Name="Bob's Mail">
          <Item Id="bob" Subject="Lunch"/>
          <Folder Name="Q1">
            <Item Id="q1" Subject="Figures" Categories="Blue"/>
          </Folder>
        </Folder>
        <Folder Name="Deleted Items">
          <Item Id="gone" Subject="Old"/>
        </Folder>
      </Folder>
      <Folder Name="Customers">
        <Item Id="acme" Subject="Acme"/>
      </Folder>
    </Folder>
    <Folder Name="Filed"/>
    <Folder Name="Calendar" Default="Calendar"/>
    <Folder Name="Deleted Items" Default="DeletedItems"/>
  </Store>
</Mailbox>)";

const std::string kProjects = "\\\\Mailbox - Anna Lee\\Inbox\\Projects";
const std::string kCustomers = "\\\\Mailbox - Anna Lee\\Inbox\\Customers";
const std::string kFiled = "\\\\Mailbox - Anna Lee\\Filed";
const std::string kCalendar = "\\\\Mailbox - Anna Lee\\Calendar";
constexpr const char* kWizard = "Derazozade Wizard";
constexpr const char* kNext = "&Next >";

class DerazozadeWizardTest : public ErrorUiTest {
protected:
  void SetUp() override {
    ErrorUiTest::SetUp();
    // The run fills the Menu Builder's tree (and its scroll bar) through the
    // hooks the connected add-in registers.
    hooks::InstallFromEditor();
    hooks::InstallFromBuilder();
    app = outlook::LoadMailboxText(kMailbox, 15, *machine);
    session = std::make_unique<outlook::Session>(app);
    Globals& g = G();
    g.golApp = app;
    g.gbOLAppSet = true;
    g.glOutlookVersion = 15;
    g.gsMsgBreak.clear();
    auto conversations = std::make_shared<pugi::xml_document>();
    conversations->append_child("Conversations");
    g.goConversationsDoc = conversations;
    NewUndoDocument();
  }
  // The undo document as the add-in's start leaves it.
  static void NewUndoDocument() {
    G().goUndoDoc = std::make_shared<XmlDoc>();
    G().goUndoDoc->append_child("Categorizations");
  }
  void TearDown() override {
    // The progress windows close themselves at the run's end: every Dialog
    // program has ended before the machine goes.
    platform::Processes& processes = machine->processes();
    for (const auto& started : processes.Started()) {
      const platform::HANDLE h = processes.OpenProcess(platform::SYNCHRONIZE, false, started.pid);
      if (h == 0) continue;
      EXPECT_EQ(processes.WaitForSingleObject(h, 30000), platform::WAIT_OBJECT_0) << "a Dialog program still runs";
      processes.CloseHandle(h);
    }
    Process::Clear();
    session.reset();
    ErrorUiTest::TearDown();
  }
  outlook::FolderPtr Folder(const std::string& path) { return session->Folder(path); }
  outlook::ItemPtr Item(const std::string& id) { return session->FixtureItem(id); }
  void WillPick(const std::string& path) { user->When("Select Folder").File(path); }
  void DialogAnswers(const std::string& title, const std::string& text, const std::string& answer) {
    DialogWill("when messagebox \"" + title + "\" containing \"" + text + "\" answer " + answer);
  }
  // The subjects and categories of a folder's items ("Subject: categories").
  std::vector<std::string> Contents(const std::string& path) {
    std::vector<std::string> out;
    const outlook::ItemsPtr items = Folder(path)->Items();
    for (std::int32_t i = 1; i <= items->Count(); ++i) {
      const outlook::ItemPtr item = items->Item(i);
      out.push_back(item->Subject() + ": " + item->Categories());
    }
    return out;
  }
  // Reads what the page shows into seen.
  static forms::Expectation& Read(forms::Expectation& e, std::vector<std::string>& seen,
                                  std::function<std::vector<std::string>(frmDerazozade&)> what) {
    return e.Do([&seen, what](forms::UserTarget& t) { seen = what(dynamic_cast<frmDerazozade&>(t)); });
  }
  // Lists the folders on page 1 and goes on to page 2.
  forms::Expectation& ToCopyPage(const std::vector<std::string>& folders, bool subFolders) {
    forms::Expectation& e = user->When(kWizard).Press(kNext);
    for (const std::string& folder : folders) {
      e.Press("&Add...");
      WillPick(folder);
    }
    if (subFolders) e.Tick("chkSubFolders");
    return e.Press(kNext);
  }

  std::unique_ptr<outlook::Session> session;
};

std::vector<std::string> FinishPage(frmDerazozade& f) {
  return {f.lblFinished.Caption(), f.lblFinishMessage.Caption(), f.cmdBack[5].Enabled() ? "Back" : "no Back"};
}

// The checks of pages 1 to 4: Next of page 1 only with a folder listed; a
// folder listed twice is taken once and silently; a folder of another item
// type is refused until Clear All; copying without a folder, and nothing to
// do, stop with their messages; no categorizing option selects "neither"
// and names the run "&Process".
TEST_F(DerazozadeWizardTest, ThePagesCheckTheirOptions) {
  std::vector<std::string> page0, page1, afterClear, summary;
  forms::Expectation& e = user->When(kWizard);
  Read(e, page0,
       [](frmDerazozade& f) {
         return std::vector<std::string>{std::to_string(f.CurrentPage()), f.cmdBack[0].Enabled() ? "Back" : "no Back"};
       })
      .Press(kNext)
      .Press("&Add...")
      .Press("&Add...")
      .Press("&Add...");
  WillPick(kProjects);
  WillPick(kProjects);
  WillPick(kCalendar);
  DialogAnswers("Folder Selection Error", "that is different from the other folders in the folder list.", "ok");
  Read(e, page1, [](frmDerazozade& f) {
    return std::vector<std::string>{f.FolderList.List(0), std::to_string(f.FolderList.ListCount()),
                                    f.cmdNext[1].Enabled() ? "Next" : "no Next"};
  });
  e.Press("Clear All");
  Read(e, afterClear, [](frmDerazozade& f) {
    return std::vector<std::string>{std::to_string(f.FolderList.ListCount()),
                                    f.cmdNext[1].Enabled() ? "Next" : "no Next"};
  });
  e.Press("&Add...").Press("&Add...").Press(kNext).Tick("chkCopyToFolder").Press(kNext).Untick("chkCopyToFolder");
  WillPick(kCalendar);  // the new reference type
  WillPick(kProjects);
  DialogAnswers("Folder Selection Error", "that is different from the other folders", "ok");
  DialogAnswers("Enter Copy To Folder",
                "Please either unselect the Copy To Folder option, or select a folder to copy to.", "ok");
  e.Press(kNext).Press(kNext);
  Read(e, summary, [](frmDerazozade& f) {
    return std::vector<std::string>{std::to_string(f.CurrentPage()), f.optNoItems.Value() ? "neither" : "some",
                                    f.cmdNext[4].Caption(),          f.lblFolders.Caption(),
                                    f.lblOptions.Caption(),          f.lblMenu.Caption()};
  });
  e.Press("&Process").Press("Cancel");
  DialogAnswers("Auto Derazozade",
                "You have not selected to copy files, and neither have you selected any options to categorize items "
                "or to add categories to the menu.  Therefore, there is nothing to do.",
                "ok");
  DialogAnswers("Cancel Wizard?", "Cancel the Auto Derazozade Wizard?", "yes");
  EXPECT_EQ(frmDerazozade::ShowWizard(0), 0);

  EXPECT_THAT(page0, ElementsAre("0", "no Back"));
  EXPECT_THAT(page1, ElementsAre(kProjects, "1", "Next"));
  EXPECT_THAT(afterClear, ElementsAre("0", "no Next"));
  EXPECT_THAT(summary,
              ElementsAre("4", "neither", "&Process", "1 Folder will be processed.", "No items will be categorized.",
                          "Folder names will NOT be added to the current menu."));
  EXPECT_EQ(DialogScriptLeft(), "");
  EXPECT_THAT(user->Unused(), IsEmpty());
  EXPECT_THAT(Unanswered(), IsEmpty());
  EXPECT_EQ(Log(), "");
}

// The copy check box enables the copy folder and its options; unchecking
// goes back to the originals; typing in the folder field is undone; the copy
// folder is refused when it is listed, and a listed folder when it is the
// copy folder; cancelling the picker keeps the chosen folder.
TEST_F(DerazozadeWizardTest, TheCopyFolderIsNeverAListedFolder) {
  std::vector<std::string> checked, unchecked, chosen;
  forms::Expectation& e = ToCopyPage({kCustomers}, false);
  e.Tick("chkCopyToFolder").Click("optBoth");
  Read(e, checked, [](frmDerazozade& f) {
    return std::vector<std::string>{f.txtCopyToFolder.Enabled() ? "field" : "no field",
                                    f.optCopiedItems.Enabled() ? "copied" : "no copied",
                                    f.optBoth.Value() ? "both" : ""};
  });
  e.Untick("chkCopyToFolder");
  Read(e, unchecked, [](frmDerazozade& f) {
    return std::vector<std::string>{f.txtCopyToFolder.Enabled() ? "field" : "no field",
                                    f.optOriginalItems.Value() ? "originals" : "", f.optBoth.Value() ? "both" : ""};
  });
  e.Tick("chkCopyToFolder")
      .Press("Select")  // the listed folder: refused
      .Press("Select")  // Filed: taken
      .Press("Select")  // cancelled: Filed stays
      .Type("txtCopyToFolder", "C:\\elsewhere")
      .Press("< &Back")
      .Press("&Add...");  // Filed is the copy folder: refused
  WillPick(kCustomers);
  WillPick(kFiled);
  user->When("Select Folder").Cancel();
  WillPick(kFiled);
  DialogAnswers("Folder Selection Error", "This Copy To Folder is already included in the list of folders", "ok");
  DialogAnswers("Folder Selection Error", "This folder is the Copy To Folder.", "ok");
  Read(e, chosen, [](frmDerazozade& f) {
    std::vector<std::string> out{f.txtCopyToFolder.Text()};
    for (const outlook::FolderPtr& folder : f.ListedFolders()) out.push_back(folder->FolderPath());
    return out;
  });
  e.Close();
  DialogAnswers("Cancel Wizard?", "Cancel the Auto Derazozade Wizard?", "no");
  e.Close();
  DialogAnswers("Cancel Wizard?", "Cancel the Auto Derazozade Wizard?", "yes");
  frmDerazozade::ShowWizard(0);

  EXPECT_THAT(checked, ElementsAre("field", "copied", "both"));
  EXPECT_THAT(unchecked, ElementsAre("no field", "originals", ""));
  EXPECT_THAT(chosen, ElementsAre(kFiled, kCustomers));
  EXPECT_EQ(DialogScriptLeft(), "");
  EXPECT_THAT(user->Unused(), IsEmpty());
}

// A run over Projects with its sub-folders: each original gets its folder's
// name, the names up to the listed folder and the additional categories
// (apostrophes dropped), the copies in Filed carry the same; "Deleted
// Items" below is left alone; one undo step holds the originals' previous
// categories and the conversations are remembered.
TEST_F(DerazozadeWizardTest, ARunCategorizesTheTreeAndCopiesIntoOneFolder) {
  std::vector<std::string> finish;
  forms::Expectation& e = ToCopyPage({kProjects}, true);
  e.Tick("chkCopyToFolder").Press("Select").Click("optBoth").Press(kNext);
  WillPick(kFiled);
  e.Tick("chkAddFolderNames").Tick("chkAddParentName").Type("txtCategories", " Green ").Press(kNext);
  e.Press("&Derazozade");
  Read(e, finish, FinishPage).Press("&Finish");
  EXPECT_EQ(frmDerazozade::ShowWizard(0), 0);

  EXPECT_THAT(finish, ElementsAre("The Wizard Completed Successfully", "Select Finish to end the Wizard.", "no Back"));
  EXPECT_THAT(Contents(kProjects), ElementsAre("Plan: Red, Blue, Green, Projects"));
  EXPECT_THAT(Contents(kProjects + "\\Bob's Mail"), ElementsAre("Lunch: Green, Bobs Mail, Projects"));
  EXPECT_THAT(Contents(kProjects + "\\Bob's Mail\\Q1"), ElementsAre("Figures: Blue, Green, Q1, Bobs Mail, Projects"));
  EXPECT_THAT(Contents(kProjects + "\\Deleted Items"), ElementsAre("Old: "));
  EXPECT_THAT(Contents(kFiled),
              UnorderedElementsAre("Plan: Red, Blue, Green, Projects", "Lunch: Green, Bobs Mail, Projects",
                                   "Figures: Blue, Green, Q1, Bobs Mail, Projects"));
  // One undo step with the three originals as they were.
  const pugi::xml_node step = mSpecialDocs::GetUndoElement(true);
  ASSERT_TRUE(step);
  std::vector<std::string> undone;
  for (const pugi::xml_node item : step.children("Item")) undone.push_back(item.attribute("Categories").value());
  EXPECT_THAT(undone, ElementsAre("Red, Blue", "", "Blue"));
  EXPECT_EQ(mSpecialDocs::GetCategoriesBySubject("Lunch"), "Green, Bobs Mail, Projects");
  EXPECT_EQ(mShared::GetRegSetting("Progress Bar", "Value", "").Text(), "-1");
  EXPECT_FALSE(G().gbProgressBar);
  EXPECT_EQ(DialogScriptLeft(), "");
  EXPECT_EQ(Log(), "");
}

// The item options: the copies of "original" keep the old categories, those
// of "copied" get the new ones while the originals stay, "neither" copies
// without an undo step or conversation entry.
TEST_F(DerazozadeWizardTest, TheItemOptionDecidesWhatIsCategorized) {
  struct Case {
    const char* option;
    const char* original;
    const char* copy;
    bool originalChanged;
  };
  const Case cases[] = {
      {"optOriginalItems", "Acme: Customers", "Acme: ", true},
      {"optCopiedItems", "Acme: ", "Acme: Customers", false},
      {"optNoItems", "Acme: ", "Acme: ", false},
  };
  for (const Case& c : cases) {
    Item("acme")->Categories("");
    Item("acme")->Save();
    const outlook::ItemsPtr filed = Folder(kFiled)->Items();
    while (filed->Count() > 0) filed->Item(1)->Delete();
    NewUndoDocument();
    forms::Expectation& e = ToCopyPage({kCustomers}, false);
    e.Tick("chkCopyToFolder").Press("Select").Click(c.option).Press(kNext);
    WillPick(kFiled);
    const bool bNeither = std::string(c.option) == "optNoItems";
    if (!bNeither) e.Tick("chkAddFolderNames");
    e.Press(kNext).Press(bNeither ? "&Process" : "&Derazozade").Press("&Finish");
    frmDerazozade::ShowWizard(0);
    EXPECT_THAT(Contents(kCustomers), ElementsAre(c.original)) << c.option;
    EXPECT_THAT(Contents(kFiled), ElementsAre(c.copy)) << c.option;
    // The undo step and the conversation memory hold originals only.
    EXPECT_EQ(static_cast<bool>(mSpecialDocs::GetUndoElement(true)), c.originalChanged) << c.option;
    EXPECT_EQ(mSpecialDocs::GetCategoriesBySubject("Acme").empty(), !c.originalChanged) << c.option;
  }
  EXPECT_THAT(user->Unused(), IsEmpty());
}

// Cancel in the progress window, confirmed: the run stops before the next
// item, keeps what it did, and the finish page offers Back to the summary.
TEST_F(DerazozadeWizardTest, CancelInTheProgressWindowStopsTheRun) {
  // The user presses Cancel while the first item is saved.
  const outlook::ItemsPtr watched = Folder(kProjects)->Items();
  platform::Connection pressed = watched->events.ItemChange.Connect(
      [](const outlook::ItemPtr&) { mShared::SaveRegSetting("Progress Bar", "Cancel", "True"); });
  std::vector<std::string> finish;
  int pageAfterBack = -1;
  forms::Expectation& e = ToCopyPage({kProjects, kCustomers}, true);
  e.Press(kNext).Tick("chkAddFolderNames").Press(kNext).Press("&Derazozade");
  DialogAnswers("Cancel Operation?", "Cancel Categorization by Folder?", "yes");
  Read(e, finish, FinishPage).Press("< &Back").Do([&](forms::UserTarget& t) {
    pageAfterBack = dynamic_cast<frmDerazozade&>(t).CurrentPage();
  });
  e.Press("Cancel");
  DialogAnswers("Cancel Wizard?", "Cancel the Auto Derazozade Wizard?", "yes");
  frmDerazozade::ShowWizard(0);

  EXPECT_THAT(finish, ElementsAre("The Wizard was Canceled.",
                                  "Select Finish to end the Wizard or select Back to re-run the Wizard.", "Back"));
  EXPECT_EQ(pageAfterBack, 4);
  EXPECT_THAT(Contents(kProjects), ElementsAre("Plan: Red, Blue, Projects"));
  EXPECT_THAT(Contents(kProjects + "\\Bob's Mail"), ElementsAre("Lunch: "));
  EXPECT_THAT(Contents(kCustomers), ElementsAre("Acme: "));
  EXPECT_EQ(mShared::GetRegSetting("Progress Bar", "Value", "").Text(), "-2");
  EXPECT_EQ(DialogScriptLeft(), "");
}

// Failures: copies that cannot be moved are deleted again and counted,
// saves that fail in two listed folders give one summary for the run, and
// the finish page says what was left out.
TEST_F(DerazozadeWizardTest, FailedCopiesAndSavesAreCountedOnce) {
  for (const char* id : {"plan", "acme"}) {
    Item(id)->faults.Fail("Save", outlook::kHrFail, "The operation failed.");
    Item(id)->faults.Fail("Close", outlook::kHrFail, "The operation failed.");
  }
  // Every copy made in a listed folder refuses to move.
  std::vector<outlook::ItemsPtr> watched;
  std::vector<platform::Connection> arrivals;
  for (const std::string& path : {kProjects, kCustomers}) {
    watched.push_back(Folder(path)->Items());
    arrivals.push_back(watched.back()->events.ItemAdd.Connect(
        [](const outlook::ItemPtr& copy) { copy->faults.Fail("Move", outlook::kHrFail, "The operation failed."); }));
  }
  std::vector<std::string> finish;
  forms::Expectation& e = ToCopyPage({kProjects, kCustomers}, false);
  e.Tick("chkCopyToFolder").Press("Select").Click("optBoth").Press(kNext);
  WillPick(kFiled);
  e.Tick("chkAddFolderNames").Press(kNext).Press("&Derazozade");
  Read(e, finish, FinishPage).Press("&Finish");
  std::vector<std::string> summaries;
  user->When("Categorization Error", forms::WindowKind::Form)
      .Always()
      .Do([&summaries](forms::UserTarget&) { summaries.push_back(frmMessage::Instance()->lblMessage.Caption()); })
      .Press("OK");
  frmDerazozade::ShowWizard(0);

  ASSERT_EQ(summaries.size(), 1u);
  EXPECT_THAT(summaries[0], HasSubstr("Unfortunately 2 items could not be categorized"));
  EXPECT_THAT(finish, ElementsAre("The Wizard Completed with Errors",
                                  "2 items could not be copied to the Copy To Folder.  2 items could not be "
                                  "categorized.  \r\nSelect Finish to end the Wizard or select Back to re-run the "
                                  "Wizard.",
                                  "Back"));
  EXPECT_THAT(Contents(kFiled), IsEmpty());
  EXPECT_THAT(Contents(kProjects), ElementsAre("Plan: Red, Blue, Projects"));
  EXPECT_THAT(Contents("\\\\Mailbox - Anna Lee\\Deleted Items"),
              UnorderedElementsAre("Plan: Red, Blue, Projects", "Acme: Customers"));
  EXPECT_THAT(Log(), HasSubstr("CheckContinue: frmDerazozade.DerazozadeFolders"));
}

// With "add to menu" and the Menu Builder closed, the run loads it hidden,
// appends "Folders" with a row per folder (sub-folders below their parent,
// "Deleted Items" left out), saves the menus file through it without the
// ribbon's depth question, and unloads it; the wizard counts the levels.
// The options dialog's button opens the same wizard.
TEST_F(DerazozadeWizardTest, AddingToTheMenuSavesTheFolderRowsThroughTheHiddenMenuBuilder) {
  Globals& g = G();
  const std::filesystem::path menus = AppFolder() / "Menus" / "Menus.xml";
  std::filesystem::create_directories(menus.parent_path());
  WriteBytes(menus,
             "<?xml version=\"1.0\"?><Node Level=\"0\" Criteria=\"\" Priority=\"1\">"
             "<Node.1 Caption=\"&amp;Fun\" Criteria=\"Fun\" MenuTypeIndex=\"1\" MenuType=\"Category\" "
             "SortOrder=\"1\" Priority=\"1\" Level=\"1\"/></Node>");
  g.gsMenusFileName = menus.string();
  g.gsCategoriesFileName = AppFolder() / "Settings" / "Categories.xml";
  forms::Expectation& e = ToCopyPage({kProjects}, true);
  e.Press(kNext).Tick("chkAddToMenu").Tick("chkAddFolderNames").Press(kNext).Press("&Derazozade").Press("&Finish");
  frmOptions::Instance().cmdAutoCatWizard_Click();

  EXPECT_FALSE(frmReport::Exists() && frmReport::Instance().IsLoaded());
  EXPECT_FALSE(MB().gbReportLoaded);
  EXPECT_FALSE(g.gbReportWizardLoad);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(menus.c_str()));
  std::vector<std::string> rows;
  for (const pugi::xpath_node& n : doc.select_nodes("//*[@Priority='1']"))
    rows.push_back(std::string(n.node().attribute("Caption").value()) + "=" + n.node().attribute("Criteria").value());
  EXPECT_THAT(rows, ElementsAre("=", "&Fun=Fun", "&Folders=#Group.Menu.Item#", "&Projects=Projects",
                                "&Bob's Mail=Bobs Mail", "&Q1=Q1"));
  EXPECT_EQ(frmOptions::Instance().MenuLevels(), 4) << "Folders, Projects, Bob's Mail, Q1";
  EXPECT_THAT(Contents(kProjects), ElementsAre("Plan: Red, Blue, Projects"));
  EXPECT_EQ(DialogScriptLeft(), "");
}

// A run that made the menu deeper than the ribbon shows warns when the
// options dialog closes; OK opens the Menu Builder at no entry, with no
// toolbar menu to jump back to, whatever the start target held.
TEST_F(DerazozadeWizardTest, TheMenuLevelsWarningOpensTheMenuBuilderWithNothingToJumpTo) {
  Globals& g = G();
  const std::filesystem::path menus = AppFolder() / "Menus" / "Menus.xml";
  std::filesystem::create_directories(menus.parent_path());
  WriteBytes(menus, "<?xml version=\"1.0\"?><Node Level=\"0\" Criteria=\"\" Priority=\"1\"/>");
  g.gsMenusFileName = menus.string();
  g.gsCategoriesFileName = AppFolder() / "Settings" / "Categories.xml";
  // Folders, Projects, Bob's Mail, Q1, Deep, Deeper: six levels.
  Folder(kProjects + "\\Bob's Mail\\Q1")->Folders()->Add("Deep")->Folders()->Add("Deeper");
  frmOptions& options = frmOptions::Instance();
  options.Load();
  forms::Expectation& e = ToCopyPage({kProjects}, true);
  e.Press(kNext).Tick("chkAddToMenu").Tick("chkAddFolderNames").Press(kNext).Press("&Derazozade").Press("&Finish");
  options.cmdAutoCatWizard_Click();
  ASSERT_EQ(options.MenuLevels(), 6);
  // The start target as a toolbar menu of a Word e-mail window leaves it
  // when the dialog closes.
  const outlook::ExplorerPtr explorer = app->Explorers()->Add(Folder(kProjects));
  g.goEditMenuRootPopup =
      std::dynamic_pointer_cast<office::CommandBarPopup>(explorer->CommandBars()->FindControl(office::msoControlPopup));
  ASSERT_TRUE(g.goEditMenuRootPopup);
  g.gbJump = true;
  std::string warning;
  user->When("Menu Levels Exceeded")
      .Do([&](forms::UserTarget& t) { warning = dynamic_cast<frmMessage&>(t).lblMessage.Caption(); })
      .Press("&OK");
  options.Unload();

  EXPECT_THAT(warning, HasSubstr("The current menu has 6 levels."));
  ASSERT_TRUE(frmReport::Exists() && frmReport::Instance().IsLoaded());
  const codejock::CommandBarActionPtr jump = frmReport::Instance().CommandBars.Action(1040);
  EXPECT_FALSE(jump->Enabled());
  EXPECT_EQ(jump->TooltipText(), "Jump to Menu is Disabled");
  EXPECT_FALSE(g.goEditMenuRootPopup);
  EXPECT_FALSE(g.gbJump);
  EXPECT_EQ(g.gsActionNode, "");
  frmReport::Instance().Unload();
}

// A cancelled run that loaded the Menu Builder asks whether its menu rows
// are to be saved; No leaves the menus file as it was, and the Menu Builder
// goes all the same.
TEST_F(DerazozadeWizardTest, ACancelledRunAsksBeforeSavingTheMenu) {
  Globals& g = G();
  const std::filesystem::path menus = AppFolder() / "Menus" / "Menus.xml";
  std::filesystem::create_directories(menus.parent_path());
  const std::string text = "<?xml version=\"1.0\"?><Node Level=\"0\" Criteria=\"\" Priority=\"1\"/>";
  WriteBytes(menus, text);
  g.gsMenusFileName = menus.string();
  g.gsCategoriesFileName = AppFolder() / "Settings" / "Categories.xml";
  // The user presses Cancel while the first item is saved.
  const outlook::ItemsPtr watched = Folder(kProjects)->Items();
  platform::Connection pressed = watched->events.ItemChange.Connect(
      [](const outlook::ItemPtr&) { mShared::SaveRegSetting("Progress Bar", "Cancel", "True"); });
  forms::Expectation& e = ToCopyPage({kProjects}, true);
  e.Press(kNext).Tick("chkAddToMenu").Tick("chkAddFolderNames").Press(kNext).Press("&Derazozade");
  e.Press("< &Back").Press("Cancel");
  DialogAnswers("Cancel Operation?", "Cancel Categorization by Folder?", "yes");
  DialogAnswers("Auto Derazozade Canceled", "do you want to save the changes to the menu file?", "no");
  DialogAnswers("Cancel Wizard?", "Cancel the Auto Derazozade Wizard?", "yes");
  frmDerazozade::ShowWizard(0);

  EXPECT_EQ(ReadBytes(menus), text);
  EXPECT_THAT(Contents(kProjects), ElementsAre("Plan: Red, Blue, Projects"));
  EXPECT_FALSE(MB().gbReportLoaded);
  EXPECT_FALSE(frmReport::Exists() && frmReport::Instance().IsLoaded());
  EXPECT_EQ(DialogScriptLeft(), "");
}

// Access keys of the menu rows: the first character no sibling uses,
// compared exactly; in front when every character is taken.
TEST(DerazozadeShortcutTest, TheFirstFreeCharacterTakesTheAccessKey) {
  struct Case {
    const char* name;
    std::vector<std::string> siblings;
    const char* caption;
  };
  const Case cases[] = {
      {"Finance", {}, "&Finance"},
      {"Fun", {"&Finance"}, "F&un"},
      {"Fax", {"&Finance", "F&un"}, "F&ax"},
      {"finance", {"&Finance", "F&un", "F&ax"}, "&finance"},
      {"Fa", {"&Finance", "F&ax", "Plain"}, "&Fa"},
      {"Bob's Mail", {"&Finance"}, "&Bob's Mail"},
      {"x&y", {"Last&"}, "&x&y"},
      {"&", {"Last&"}, "&&"},
  };
  for (const Case& c : cases) EXPECT_EQ(frmDerazozade::ShortcutCaption(c.name, c.siblings), c.caption) << c.name;
}

}  // namespace
}  // namespace qy::test
