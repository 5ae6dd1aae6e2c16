// End-to-end: qy-outlook plays Outlook of each version with the sample
// mailbox, loads the add-in from its library through the registration it
// writes, runs a script and quits. The tests check what matters afterwards:
// the order of Office's calls, the files the add-in wrote, the registry while
// Outlook ran and after it quit, the events the add-in handled.
#include "tests/host/HostFixture.h"

namespace qy::test {
namespace {

// --- Every version -----------------------------------------------------------

struct VersionCase {
  std::int32_t version;
  // What Office told the add-in until the start was over.
  std::vector<std::string> start;
  // After the user unticked and ticked it again in the COM Add-ins dialog.
  std::vector<std::string> reconnect;
};

const std::vector<std::string> kShutdown = {"OnBeginShutdown", "OnDisconnection(ext_dm_HostShutdown)", "Terminate"};

class HostVersionTest : public HostTest, public ::testing::WithParamInterface<VersionCase> {};

std::string OutlookKey(std::int32_t version, const std::string& rest) {
  return "Software\\Microsoft\\Office\\" + std::to_string(version) + ".0\\Outlook\\" + rest;
}

TEST_P(HostVersionTest, StartsHandlesEventsAndQuitsInOutlooksOrder) {
  const VersionCase& c = GetParam();
  SeedDiagnostics();
  const HostRun run = RunScript(c.version,
                                "print calls\n"
                                "print registry HKCU\\Software\\Tarnwick\\Quillory\n"
                                "# the add-in takes the categories off a message it sends\n"
                                "send draft\n"
                                "deliver Inbox Id=hello Subject=\"Hello\" Categories=\"Business\"\n"
                                "# 30 seconds after a first start the welcome message arrives\n"
                                "advance 31s\n"
                                "print items Inbox\n"
                                "quit\n"
                                "print calls\n"
                                "print registry HKCU\\Software\\Tarnwick\\Quillory\n");
  ExpectCleanRun(run);

  // The order Office used, at the start and at the end.
  EXPECT_EQ(Calls(Block(run.output, "print calls")), c.start) << run.output;
  std::vector<std::string> all = c.start;
  all.insert(all.end(), kShutdown.begin(), kShutdown.end());
  EXPECT_EQ(Calls(Block(run.output, "print calls", 1)), all) << run.output;

  // The run-time registry branch: there while Outlook runs, gone after a
  // clean shut-down.
  const auto running = Block(run.output, "print registry HKCU\\Software\\Tarnwick\\Quillory");
  const std::string runningText = Joined(running);
  EXPECT_THAT(runningText, HasSubstr("[HKCU\\Software\\Tarnwick\\Quillory\\Settings]")) << run.output;
  EXPECT_THAT(runningText, HasSubstr("StartupCount = \"1\"")) << run.output;
  EXPECT_THAT(runningText, HasSubstr("OutlookExtendedVersion = \"" + outlook::DefaultVersionText(c.version) + "\""))
      << run.output;
  EXPECT_EQ(Block(run.output, "print registry HKCU\\Software\\Tarnwick\\Quillory", 1),
            std::vector<std::string>{"HKCU\\Software\\Tarnwick\\Quillory: no such key"});
  EXPECT_FALSE(KeyExists(platform::HKEY_CURRENT_USER, "Software\\Tarnwick"));

  // The events the add-in handled: the message went out without its
  // categories; the new mail arrived in the Inbox.
  const std::string sent = Joined(Block(run.output, "send draft"));
  EXPECT_THAT(sent, HasSubstr("draft: Mail \"Offer\" (no categories) in \\\\Mailbox - Anna Lee\\Sent Items")) << sent;
  const std::string inbox = Joined(Block(run.output, "print items Inbox"));
  EXPECT_THAT(inbox, HasSubstr("hello: Mail \"Hello\" [Business] unread")) << inbox;
  EXPECT_THAT(inbox, HasSubstr("Post \"Welcome to Quillory\" (no categories) unread")) << inbox;

  // Outlook's own values the add-in keeps (2007 and later), and its place on
  // the list of add-ins Outlook must not disable (2013).
  EXPECT_EQ(Dword(platform::HKEY_CURRENT_USER, OutlookKey(c.version, "Preferences"), "AcceptCategories"),
            c.version >= 12 ? std::optional<std::uint32_t>(1) : std::nullopt);
  EXPECT_EQ(Dword(platform::HKEY_CURRENT_USER, OutlookKey(c.version, "Resiliency\\DoNotDisableAddinList"),
                  "TWQuillory.dsrAddIn"),
            c.version >= 15 ? std::optional<std::uint32_t>(1) : std::nullopt);
  EXPECT_EQ(Dword(platform::HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\Outlook\\Addins\\TWQuillory.dsrAddIn",
                  "LoadBehavior"),
            std::optional<std::uint32_t>(3));

  // The data files in the add-in's folder on the machine.
  EXPECT_EQ(Setting("Version"), "2.1.197");
  EXPECT_EQ(Setting("OutlookExtendedVersion"), outlook::DefaultVersionText(c.version));
  EXPECT_EQ(fs::path(Setting("AppFolder")), AddInFolder());
  // A first start: the initial menus file, and (2007 and later) the copy of
  // Outlook's master category list.
  EXPECT_TRUE(fs::is_regular_file(AddInFolder() / "Menus" / "Menus.xml"));
  EXPECT_EQ(fs::is_regular_file(AddInFolder() / "Settings" / "Categories.xml"), c.version >= 12);
  const std::string trace = ReadFile(AddInFolder() / "DebugCurrent.log");
  EXPECT_THAT(trace, HasSubstr(", Source: AddinInstance_OnConnection Mode:Startup")) << trace;
  EXPECT_THAT(trace, HasSubstr("clsAddIn.molApp_ItemSend")) << trace;
  EXPECT_THAT(trace, HasSubstr("dsrAddIn.AddinInstance_OnBeginShutdown")) << trace;
  EXPECT_THAT(trace, HasSubstr("dsrAddIn.AddinInstance_OnDisconnection Mode:HostShutdown")) << trace;
  ExpectNoReports(ReadFile(AddInFolder() / "Error.log"));
}

TEST_P(HostVersionTest, TheUserDisconnectsAndConnectsTheAddInAgain) {
  const VersionCase& c = GetParam();
  const HostRun run =
      RunScript(c.version,
                "disconnect\n"
                "print registry HKCU\\Software\\Tarnwick\\Quillory\n"
                "print registry HKCU\\Software\\Microsoft\\Office\\Outlook\\Addins\\TWQuillory.dsrAddIn\n"
                "connect\n"
                "print registry HKCU\\Software\\Microsoft\\Office\\Outlook\\Addins\\TWQuillory.dsrAddIn\n"
                "print calls\n"
                "print registry HKCU\\Software\\Tarnwick\\Quillory\n");
  ExpectCleanRun(run);
  std::vector<std::string> expected = c.start;
  expected.insert(expected.end(), c.reconnect.begin(), c.reconnect.end());
  EXPECT_EQ(Calls(Block(run.output, "print calls")), expected) << run.output;

  // Unticked: the add-in took its branch away; Office keeps it off at the
  // next start (LoadBehavior 2) until the user ticks it again.
  EXPECT_EQ(Block(run.output, "print registry HKCU\\Software\\Tarnwick\\Quillory"),
            std::vector<std::string>{"HKCU\\Software\\Tarnwick\\Quillory: no such key"});
  const std::string key = "print registry HKCU\\Software\\Microsoft\\Office\\Outlook\\Addins\\TWQuillory.dsrAddIn";
  EXPECT_THAT(Joined(Block(run.output, key)), HasSubstr("LoadBehavior = dword:2")) << run.output;
  EXPECT_THAT(Joined(Block(run.output, key, 1)), HasSubstr("LoadBehavior = dword:3")) << run.output;
  // Connected again: the start-up chain ran again.
  EXPECT_THAT(Joined(Block(run.output, "print registry HKCU\\Software\\Tarnwick\\Quillory", 1)),
              HasSubstr("StartupCount = \"1\""))
      << run.output;
  EXPECT_FALSE(KeyExists(platform::HKEY_CURRENT_USER, "Software\\Tarnwick"));
}

const std::vector<std::string> kStart11 = {"Initialize", "OnConnection(ext_cm_Startup)", "OnStartupComplete"};
const std::vector<std::string> kStart12 = {"Initialize", "OnConnection(ext_cm_Startup)", "CTPFactoryAvailable",
                                           "GetCustomUI(Microsoft.Outlook.Mail.Read)", "OnStartupComplete"};
const std::vector<std::string> kStart14 = {"Initialize",
                                           "OnConnection(ext_cm_Startup)",
                                           "CTPFactoryAvailable",
                                           "GetCustomUI(Microsoft.Outlook.Explorer)",
                                           "GetCustomUI(Microsoft.Outlook.Mail.Read)",
                                           "OnStartupComplete"};
const std::vector<std::string> kReconnect11 = {"OnDisconnection(ext_dm_UserClosed)", "Terminate", "Initialize",
                                               "OnConnection(ext_cm_AfterStartup)"};
const std::vector<std::string> kReconnect12 = {
    "OnDisconnection(ext_dm_UserClosed)", "Terminate",           "Initialize",
    "OnConnection(ext_cm_AfterStartup)",  "CTPFactoryAvailable", "GetCustomUI(Microsoft.Outlook.Mail.Read)"};
const std::vector<std::string> kReconnect14 = {
    "OnDisconnection(ext_dm_UserClosed)",      "Terminate",           "Initialize",
    "OnConnection(ext_cm_AfterStartup)",       "CTPFactoryAvailable", "GetCustomUI(Microsoft.Outlook.Explorer)",
    "GetCustomUI(Microsoft.Outlook.Mail.Read)"};

INSTANTIATE_TEST_SUITE_P(
    Outlook, HostVersionTest,
    ::testing::Values(VersionCase{11, kStart11, kReconnect11}, VersionCase{12, kStart12, kReconnect12},
                      VersionCase{14, kStart14, kReconnect14}, VersionCase{15, kStart14, kReconnect14}),
    [](const ::testing::TestParamInfo<VersionCase>& info) { return "Version" + std::to_string(info.param.version); });

// A mailbox whose only window at start is an item window.
const char* const kItemWindowMailbox = R"(<?xml version="1.0" encoding="utf-8"?>
<Mailbox UILanguage="1033" UserName="Anna Lee" UserAddress="anna.lee@example.com">
  <Categories><Category Name="Business" Color="8"/></Categories>
  <COMAddIns>
    <COMAddIn ProgId="TWQuillory.dsrAddIn" Description="Quillory Add-in for Outlook" Connect="True"/>
  </COMAddIns>
  <Store Name="Mailbox - Anna Lee" FilePath="C:\Mail\anna.pst" Default="True">
    <Folder Name="Inbox" Default="Inbox">
      <Item Id="budget" Class="Mail" Subject="Budget 2012" SenderName="Ben Ortiz" To="Anna Lee"
            ReceivedTime="2012-03-06 09:15:00"/>
    </Folder>
    <Folder Name="Drafts" Default="Drafts"/><Folder Name="Outbox" Default="Outbox"/>
    <Folder Name="Sent Items" Default="SentMail"/><Folder Name="Deleted Items" Default="DeletedItems"/>
    <Folder Name="Junk E-mail" Default="Junk"/><Folder Name="Calendar" Default="Calendar"/>
    <Folder Name="Contacts" Default="Contacts"/><Folder Name="Tasks" Default="Tasks"/>
    <Folder Name="Notes" Default="Notes"/><Folder Name="Journal" Default="Journal"/>
  </Store>
  <Inspector Item="budget"/>
</Mailbox>
)";

// Outlook started with only an item window and left again: the add-in shuts
// down (its branch goes, the session's documents are saved), and the next
// start finds a clean end.
TEST_P(HostVersionTest, QuittingWithOnlyAnItemWindowShutsTheAddInDown) {
  const VersionCase& c = GetParam();
  const fs::path mailbox = folder_.path() / "item-window.xml";
  WriteFile(mailbox, kItemWindowMailbox);
  const std::vector<std::string> options{"--mailbox", mailbox.string()};
  ExpectCleanRun(RunScript(c.version, "edit budget Categories=\"Business\"\nquit\n", options));
  EXPECT_FALSE(KeyExists(platform::HKEY_CURRENT_USER, "Software\\Tarnwick"));
  // The conversation noted as the window closed is on disk (UTF-16LE).
  const std::string conversations = ReadFile(AddInFolder() / "Settings" / "Conversations.xml");
  EXPECT_THAT(conversations, HasSubstr(Utf16("ConversationTopic=\"Budget 2012\"").substr(2)));
  EXPECT_THAT(conversations, HasSubstr(Utf16("Categories=\"Business\"").substr(2)));

  ExpectCleanRun(RunScript(c.version, "quit\n", options));
  EXPECT_EQ(Setting("RestartCount"), "(missing)");
  EXPECT_FALSE(KeyExists(platform::HKEY_CURRENT_USER, "Software\\Tarnwick"));
}

// --- The program itself ------------------------------------------------------

TEST_F(HostTest, AFailingCommandIsReportedAndTheScriptGoesOn) {
  const HostRun run = RunScript(15,
                                "open item nosuch\n"
                                "folder \"No such folder\"\n"
                                "frobnicate\n"
                                "select budget\n");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_THAT(run.output, HasSubstr("error: no item \"nosuch\"")) << run.output;
  EXPECT_THAT(run.output, HasSubstr("error: no folder \"No such folder\"")) << run.output;
  EXPECT_THAT(run.output, HasSubstr("error: unknown command \"frobnicate\"")) << run.output;
  EXPECT_THAT(run.output, HasSubstr("3 command(s) failed")) << run.output;
  // The lines after the failures ran, and Outlook still quit cleanly.
  EXPECT_THAT(Joined(Block(run.output, "select budget")), HasSubstr("budget")) << run.output;
  EXPECT_THAT(run.output, HasSubstr("Office -> add-in: Terminate")) << run.output;
  EXPECT_FALSE(KeyExists(platform::HKEY_CURRENT_USER, "Software\\Tarnwick"));
}

TEST_F(HostTest, PrintListShowsWhatTheViewFilterAndTheSearchLeave) {
  const HostRun run = RunScript(15,
                                "filter \"urn:schemas-microsoft-com:office:office#Keywords\" = 'Travel'\n"
                                "print list\n"
                                "filter off\n"
                                "peer type outlook lisbon\n"
                                "advance 1s\n"
                                "print list\n"
                                "filter \"urn:schemas:httpmail:read\" ==\n");
  const std::string filtered = Joined(Block(run.output, "print list"));
  EXPECT_THAT(filtered, HasSubstr("lists 1 item(s) of \\\\Mailbox - Anna Lee\\Inbox, view \"Messages\":"))
      << run.output;
  EXPECT_THAT(filtered, HasSubstr("trip: Mail \"RE: Trip to Lisbon\" [Travel, Personal]")) << run.output;
  const std::string searched = Joined(Block(run.output, "print list", 1));
  EXPECT_THAT(searched, HasSubstr("search \"lisbon\"")) << run.output;
  EXPECT_THAT(searched, HasSubstr("trip: Mail")) << run.output;
  EXPECT_THAT(searched, Not(HasSubstr("budget:"))) << run.output;
  EXPECT_THAT(run.output, HasSubstr("error: Outlook refuses the filter: Cannot parse condition. Error at \"==\"."))
      << run.output;
}

TEST_F(HostTest, PrintCallbacksShowsTheMostRecentCallbacksNumberedFromTheStart) {
  // Each new main window has Office draw its ribbon: a few hundred callbacks,
  // more than the host keeps after four of them.
  const HostRun run = RunScript(15,
                                "open explorer Inbox\n"
                                "open explorer Calendar\n"
                                "open explorer Inbox\n"
                                "open explorer Calendar\n"
                                "print callbacks\n");
  ExpectCleanRun(run);
  const std::vector<std::string> block = Block(run.output, "print callbacks");
  ASSERT_GE(block.size(), 3u) << run.output;
  std::size_t dropped = 0;
  ASSERT_EQ(std::sscanf(block[1].c_str(), "  (the first %zu are no longer kept)", &dropped), 1)
      << "every callback of the run is kept:\n"
      << Joined(block);
  EXPECT_GT(dropped, 0u);
  const std::size_t kept = 1000;  // the host's CallLog::kKeptCallbacks
  EXPECT_EQ(Calls(block).size(), kept) << Joined(block);
  EXPECT_EQ(block[2].rfind("  " + std::to_string(dropped + 1) + ". ", 0), 0u) << block[2];
  EXPECT_EQ(block.back().rfind("  " + std::to_string(dropped + kept) + ". ", 0), 0u) << block.back();
}

TEST_F(HostTest, AnAddInLibraryThatCannotBeLoadedLeavesOutlookRunningWithoutIt) {
  const fs::path bogus = folder_.path() / "bogus.so";
  WriteFile(bogus, "this is no library");
  const HostRun run = RunScript(14, "print windows\n", {"--addin", bogus.string()});
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_THAT(run.output, HasSubstr("Not loaded. The COM Add-in could not be created.")) << run.output;
  EXPECT_THAT(Joined(Block(run.output, "print windows")), HasSubstr("Inbox")) << run.output;
  // Office keeps it off at the next start; the add-in wrote nothing.
  EXPECT_EQ(Dword(platform::HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\Outlook\\Addins\\TWQuillory.dsrAddIn",
                  "LoadBehavior"),
            std::optional<std::uint32_t>(2));
  EXPECT_FALSE(fs::exists(AddInFolder() / "Settings" / "Settings.xml"));
}

TEST_F(HostTest, HelpExplainsTheOptionsAndTheScriptLanguage) {
  const HostRun run = RunHost({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  for (const char* part : {"--outlook 11|12|14|15", "--mailbox FILE", "--machine DIR", "--addin PATH", "--script FILE",
                           "--start", "deliver <folder>", "print registry <key>", "ribbon-xml"})
    EXPECT_THAT(run.output, HasSubstr(part)) << part;
  const HostRun bad = RunHost({"--outlook", "13"});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_THAT(bad.output, HasSubstr("--outlook takes 11, 12, 14 or 15")) << bad.output;
}

TEST_F(HostTest, ScriptsRemoveAddInFilesAndSpeakForTheUsers) {
  const HostRun run = RunScript(15,
                                "remove Menus/Menus.xml\n"
                                "remove Menus/Menus.xml\n"
                                "remove ../Quillory.dll\n"
                                "remove /etc/hostname\n"
                                "user when prefix \"Quillory\" press OK\n"
                                "dialog-user when messagebox \"Quillory\" answer ok\n"
                                "user this is no line\n");
  // The first removal works; a missing file, a way out of the add-in folder
  // and an absolute path are refused, as is a line the scripted user cannot read.
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_FALSE(fs::exists(AddInFolder() / "Menus" / "Menus.xml"));
  EXPECT_TRUE(fs::exists(AddInFolder() / "Quillory.dll"));
  EXPECT_THAT(run.output, HasSubstr("4 command(s) failed")) << run.output;
  // The Dialog program's expectations wait in the machine's script file.
  std::ifstream script(Machine() / "user-script.txt");
  const std::string lines((std::istreambuf_iterator<char>(script)), std::istreambuf_iterator<char>());
  EXPECT_THAT(lines, HasSubstr("when messagebox \"Quillory\" answer ok")) << lines;
}

// The menus file and its backup are gone while Outlook runs: a minute after
// the ribbon first missed it, the add-in opens its load-error window; the
// user browses for another menus file in the Dialog program, a process of
// its own, and the add-in goes on with the file chosen there.
TEST_F(HostTest, AMissingMenusFileIsReplacedThroughTheDialogProgramsFileWindow) {
  ExpectCleanRun(RunScript(15, "quit\n"));
  const fs::path kept = Machine() / "Documents" / "Menus.xml";
  fs::create_directories(kept.parent_path());
  fs::copy_file(AddInFolder() / "Menus" / "Menus.xml", kept);

  const HostRun run = RunScript(15,
                                "remove Menus/Menus.xml\n"
                                "user when \"Quillory File Load Error\" press cmdBrowse\n"
                                "dialog-user when file \"Open Menus File\" choose \"" +
                                    kept.string() +
                                    "\"\n"
                                    "advance 59s\n"
                                    "print registry HKCU\\Software\\Tarnwick\\Quillory\\Dialog\n"
                                    "advance 11s\n"
                                    "print registry HKCU\\Software\\Tarnwick\\Quillory\\Dialog\n"
                                    "quit\n",
                                {"--diagnostics"});
  ExpectCleanRun(run);
  // Nothing was asked of the Dialog program during the first minute; then
  // its file window answered the add-in through the registry branch.
  EXPECT_THAT(Joined(Block(run.output, "print registry HKCU\\Software\\Tarnwick\\Quillory\\Dialog", 0)),
              Not(HasSubstr("DialogAction")))
      << run.output;
  const std::string answered =
      Joined(Block(run.output, "print registry HKCU\\Software\\Tarnwick\\Quillory\\Dialog", 1));
  EXPECT_THAT(answered, HasSubstr("DialogStatus = \"Dialog Closed\"")) << answered;
  EXPECT_THAT(answered, HasSubstr("DialogAction = \"" + kept.string() + "\"")) << answered;
  const std::string trace = ReadFile(AddInFolder() / "DebugCurrent.log");
  EXPECT_THAT(trace, HasSubstr("frmLoadError.Form_Load")) << trace;
  // Both expectations were used: the Dialog program took its own from the
  // machine's script file.
  EXPECT_EQ(ReadFile(Machine() / "user-script.txt"), "");
  // The add-in kept the file chosen, and no Dialog program outlives Outlook.
  EXPECT_EQ(Setting("MenusFileName"), kept.string());
  EXPECT_FALSE(fs::exists(AddInFolder() / "Menus" / "Menus.xml"));
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::error_code ec;
    const fs::path exe = fs::read_symlink(entry.path() / "exe", ec);
    if (!ec) {
      EXPECT_NE(exe, AddInFolder() / "Dialog.exe") << entry.path();
    }
  }
}

// The menus file and its backup are gone; in the load-error window the user
// creates a new menus file. It is written with the built-in entries alone
// (no entry of the user's), stamped with the running version, so the load
// takes it as it is and keeps no older copy in the Backup folder. The
// settings name the file, and the next start loads it without asking.
TEST_F(HostTest, ANewMenusFileFromTheLoadErrorWindowIsLoadedAtTheNextStart) {
  const fs::path created = AddInFolder() / "Menus" / "New Menus.xml";
  const HostRun run = RunScript(15,
                                "remove Menus/Menus.xml\n"
                                "user when \"Quillory File Load Error\" press cmdNewFile\n"
                                "dialog-user when messagebox \"Quillory\" containing \"A new file was created named " +
                                    created.string() +
                                    "\" answer ok\n"
                                    "advance 70s\n"
                                    "quit\n",
                                {"--diagnostics"});
  ExpectCleanRun(run);
  EXPECT_EQ(ReadFile(Machine() / "user-script.txt"), "");
  EXPECT_EQ(Setting("MenusFileName"), created.string());
  const fs::path backup = AddInFolder() / "Backup";
  std::vector<fs::path> kept;
  if (fs::exists(backup))
    for (const auto& entry : fs::directory_iterator(backup))
      if (entry.path().filename().string().starts_with("New Menus.xml")) kept.push_back(entry.path());
  EXPECT_TRUE(kept.empty()) << run.output;
  pugi::xml_document menus;
  ASSERT_TRUE(menus.load_file(created.c_str())) << created;
  const pugi::xml_node root = menus.document_element();
  EXPECT_STREQ(root.name(), "Node");
  EXPECT_STREQ(root.attribute("Priority").value(), "1");
  EXPECT_STRNE(root.attribute("Version").value(), "");
  EXPECT_TRUE(root.first_child());
  for (const pugi::xpath_node& entry : root.select_nodes("//*[@Priority='1']")) {
    EXPECT_EQ(entry.node(), root) << entry.node().name();
  }
  EXPECT_FALSE(fs::exists(AddInFolder() / "Menus" / "Menus.xml"));

  // The next start: the file is there, the menu document loads (the
  // ribbon's root menus are built again from it) and nobody is asked.
  ExpectCleanRun(RunScript(15, "advance 70s\nquit\n", {"--diagnostics"}));
  const std::string trace = ReadFile(AddInFolder() / "DebugCurrent.log");
  EXPECT_THAT(trace, HasSubstr("mRibbonBar.InvalidateRibbons ControlID:RootMenu RibbonType:31")) << trace;
  EXPECT_THAT(trace, Not(HasSubstr("frmLoadError.Form_Load"))) << trace;
  EXPECT_EQ(Setting("MenusFileName"), created.string());
  ExpectNoReports(ReadFile(AddInFolder() / "Error.log"));
}

// --- Categorizing through the add-in's engine ----------------------------------

// One version with the option ShiftReplace as the settings file holds it
// before Outlook starts: on (the default), a plain pick adds and Shift
// replaces; off, the other way round.
struct CategorizeCase {
  std::int32_t version;
  bool shiftReplace;
  // The keys of a pick that replaces and of one that adds under that option.
  std::string ReplaceKeys() const { return shiftReplace ? " shift" : ""; }
  std::string AddKeys() const { return shiftReplace ? "" : " shift"; }
};

class HostCategorizeTest : public HostTest, public ::testing::WithParamInterface<CategorizeCase> {
protected:
  // The user clicks into the Inbox's window first: on Outlook 2003 and 2007
  // the add-in activates each main window while it builds the window's
  // toolbar, so the last one built is the active window after the start.
  static constexpr const char* kActivateInbox = "activate explorer 1\n";
  void SeedShiftReplace(bool on) {
    fs::create_directories(AddInFolder() / "Settings");
    WriteFile(AddInFolder() / "Settings" / "Settings.xml",
              Utf16(std::string("<?xml version=\"1.0\"?>\r\n<Settings Version=\"4.0\"><Section Name=\"Options\">"
                                "<Properties><Property ShiftReplace=\"") +
                    (on ? "True" : "False") + "\"/></Properties></Section></Settings>"));
  }
  // The lines of a block that show one item ("budget: ...").
  static std::vector<std::string> ItemLines(const std::vector<std::string>& block, const std::string& id) {
    std::vector<std::string> lines;
    for (const std::string& line : block)
      if (line.find(id + ": ") != std::string::npos) lines.push_back(line.substr(line.find(id + ": ")));
    return lines;
  }
};

TEST_P(HostCategorizeTest, ASelectionIsCategorizedUndoneAndRedone) {
  const CategorizeCase& c = GetParam();
  SeedShiftReplace(c.shiftReplace);
  const std::string replace = "tag-items Customers" + c.ReplaceKeys();
  const std::string add = "tag-items Projects" + c.AddKeys();
  const HostRun run = RunScript(c.version, std::string(kActivateInbox) + "select budget trip\n" + replace + "\n" + add +
                                               "\n"
                                               "tag-items Customers ctrl\n"
                                               "undo\n"
                                               "undo\n"
                                               "redo\n"
                                               "print items Inbox\n"
                                               "print undo\n"
                                               "quit\n");
  ExpectCleanRun(run);
  // Each step shows the selection as it ends up.
  const auto after = [&](const std::string& command, int occurrence = 0) {
    return ItemLines(Block(run.output, command, occurrence), "trip");
  };
  EXPECT_THAT(after(replace), ::testing::ElementsAre("trip: Mail \"RE: Trip to Lisbon\" [Customers]")) << run.output;
  EXPECT_THAT(after(add), ::testing::ElementsAre("trip: Mail \"RE: Trip to Lisbon\" [Customers, Projects]"))
      << run.output;
  EXPECT_THAT(after("tag-items Customers ctrl"), ::testing::ElementsAre("trip: Mail \"RE: Trip to Lisbon\" [Projects]"))
      << run.output;
  EXPECT_THAT(after("undo"), ::testing::ElementsAre("trip: Mail \"RE: Trip to Lisbon\" [Customers, Projects]"))
      << run.output;
  EXPECT_THAT(after("undo", 1), ::testing::ElementsAre("trip: Mail \"RE: Trip to Lisbon\" [Customers]")) << run.output;
  EXPECT_THAT(after("redo"), ::testing::ElementsAre("trip: Mail \"RE: Trip to Lisbon\" [Customers, Projects]"))
      << run.output;
  // Both selected items went the same way; the others were not touched.
  const auto inbox = Block(run.output, "print items Inbox");
  EXPECT_THAT(ItemLines(inbox, "budget"),
              ::testing::ElementsAre("budget: Mail \"Budget 2012\" [Customers, Projects] unread"))
      << run.output;
  EXPECT_THAT(ItemLines(inbox, "invoice"), ::testing::ElementsAre(HasSubstr("[Invoices; Customers]"))) << run.output;
  // The undo document, step by step with the categories each item had
  // before it: the first pick still to undo; the redo step of the removal
  // (the second undo's redo step was used); the step the redo made.
  std::vector<std::string> steps;
  for (const std::string& line : Block(run.output, "print undo")) {
    const std::size_t kind = line.find("<Categorization Undo=\"");
    const std::size_t categories = line.find("Categories=\"");
    if (kind != std::string::npos) steps.push_back(line.substr(kind + 1, line.find('>') - kind - 1));
    if (categories != std::string::npos)
      steps.push_back(line.substr(categories + 12, line.find('"', categories + 12) - categories - 12));
  }
  EXPECT_THAT(steps, ::testing::ElementsAre("Categorization Undo=\"True\"", "Business, Urgent", "Travel, Personal",
                                            "Categorization Undo=\"False\"", "Projects", "Projects",
                                            "Categorization Undo=\"True\"", "Customers", "Customers"))
      << run.output;
}

TEST_P(HostCategorizeTest, TheConversationMemoryGivesADeliveredReplyItsCategories) {
  const CategorizeCase& c = GetParam();
  SeedShiftReplace(c.shiftReplace);
  const HostRun run = RunScript(c.version, std::string(kActivateInbox) +
                                               "select budget\n"
                                               "tag-items Finance" +
                                               c.ReplaceKeys() +
                                               "\n"
                                               "deliver Inbox Id=reply Subject=\"RE: Budget 2012\" "
                                               "ConversationTopic=\"Budget 2012\" Categories=\"Urgent\"\n"
                                               "deliver Inbox Id=other Subject=\"Lunch\" ConversationTopic=\"Lunch\"\n"
                                               "advance 1s\n"
                                               "print items Inbox\n"
                                               "print conversations\n"
                                               "quit\n");
  ExpectCleanRun(run);
  const auto inbox = Block(run.output, "print items Inbox");
  // The reply keeps its own category and gets the one its conversation was
  // given; mail of a conversation nobody categorized stays as it came.
  EXPECT_THAT(ItemLines(inbox, "reply"),
              ::testing::ElementsAre("reply: Mail \"RE: Budget 2012\" [Urgent, Finance] unread"))
      << run.output;
  EXPECT_THAT(ItemLines(inbox, "other"), ::testing::ElementsAre("other: Mail \"Lunch\" (no categories) unread"))
      << run.output;
  // The memory now holds what the reply ended with.
  const std::string memory = Joined(Block(run.output, "print conversations"));
  EXPECT_THAT(memory, HasSubstr("ConversationTopic=\"Budget 2012\" Categories=\"Urgent, Finance\"")) << memory;
  EXPECT_THAT(memory, Not(HasSubstr("Lunch"))) << memory;
}

TEST_P(HostCategorizeTest, AWatchedFolderCategorizesItsArrivals) {
  const CategorizeCase& c = GetParam();
  SeedShiftReplace(c.shiftReplace);
  const HostRun run =
      RunScript(c.version,
                "user when \"Add Watch Folders\" press \"Add...\", press \"OK\"\n"
                "user when \"Select Folder\" choose \"\\\\Mailbox - Anna Lee\\Inbox\\Customers\"\n"
                "folders\n" +
                    std::string(kActivateInbox) +
                    "select budget\n"
                    "tag-items Finance" +
                    c.ReplaceKeys() +
                    "\n"
                    "deliver Customers Id=watched Subject=\"RE: Budget 2012\" ConversationTopic=\"Budget 2012\"\n"
                    "deliver Projects Id=unwatched Subject=\"RE: Budget 2012\" ConversationTopic=\"Budget 2012\"\n"
                    "advance 1s\n"
                    "print items Customers\n"
                    "print items Projects\n"
                    "print file Settings/Folders.xml\n"
                    "quit\n");
  ExpectCleanRun(run);
  EXPECT_THAT(ItemLines(Block(run.output, "print items Customers"), "watched"),
              ::testing::ElementsAre("watched: Mail \"RE: Budget 2012\" [Finance] unread"))
      << run.output;
  EXPECT_THAT(ItemLines(Block(run.output, "print items Projects"), "unwatched"),
              ::testing::ElementsAre("unwatched: Mail \"RE: Budget 2012\" (no categories) unread"))
      << run.output;
  EXPECT_THAT(Joined(Block(run.output, "print file Settings/Folders.xml")),
              HasSubstr("FolderPath=\"\\\\Mailbox - Anna Lee\\Inbox\\Customers\""))
      << run.output;
}

INSTANTIATE_TEST_SUITE_P(Outlook, HostCategorizeTest,
                         ::testing::Values(CategorizeCase{15, true}, CategorizeCase{12, false}),
                         [](const ::testing::TestParamInfo<CategorizeCase>& info) {
                           return "Version" + std::to_string(info.param.version) +
                                  (info.param.shiftReplace ? "ShiftReplaces" : "ShiftAdds");
                         });

// categorize and paste go through the add-in's controls as the user's clicks
// do: the toolbar's Categorize menu and Paste button on Outlook 2003 and
// 2007, the ribbon's on 2010 and later. So each is kept among the recent
// categorizations, which the toolbar's menu and the ribbon's Recent menu then
// list.
class HostCategorizeControlsTest : public HostTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(HostCategorizeControlsTest, APickAndAPasteAreKeptAmongTheRecentCategorizations) {
  const std::int32_t version = GetParam();
  const std::string recent =
      version < 14 ? "print commandbars\n" : "ribbon TabMail.grpQYDerazozade.RecentCategorizations\n";
  const HostRun run =
      RunScript(version, "advance 2s\nactivate explorer 1\nselect budget\ncategorize Categories > Personal\n" + recent +
                             "select invoice\ncopy\nselect trip\npaste shift\n" + recent);
  ExpectCleanRun(run);
  EXPECT_THAT(Joined(Block(run.output, "categorize Categories > Personal")),
              HasSubstr("budget: Mail \"Budget 2012\" [Business, Urgent, Personal] unread"))
      << run.output;
  EXPECT_THAT(Joined(Block(run.output, "paste shift")),
              HasSubstr("trip: Mail \"RE: Trip to Lisbon\" [Invoices, Customers]"))
      << run.output;
  const std::string command = recent.substr(0, recent.size() - 1);
  const std::string afterPick = Joined(Block(run.output, command, 0));
  const std::string afterPaste = Joined(Block(run.output, command, 1));
  if (version < 14) {
    EXPECT_THAT(afterPick, HasSubstr("popup \"Recent Categorizations\" tag=\"RecentCategorizations\"\n")) << afterPick;
    EXPECT_THAT(afterPick, ContainsRegex("button \"Personal\" tag=\"Recent\\.Categorizations[0-9]+\"")) << afterPick;
    EXPECT_THAT(afterPaste, ContainsRegex("button \"Invoices, Customers\" tag=\"Recent\\.Categorizations[0-9]+\""))
        << afterPaste;
  } else {
    EXPECT_THAT(afterPick, HasSubstr("the menu opens:")) << afterPick;
    EXPECT_THAT(afterPick, HasSubstr("\"Personal\"")) << afterPick;
    EXPECT_THAT(afterPaste, HasSubstr("\"Invoices, Customers\"")) << afterPaste;
  }
}

INSTANTIATE_TEST_SUITE_P(Outlook, HostCategorizeControlsTest, ::testing::Values(11, 12, 14, 15),
                         [](const auto& info) { return "Version" + std::to_string(info.param); });

// Paste applies the copy buffer; with nothing copied it changes nothing.
TEST_F(HostTest, PastingAnEmptyCopyBufferChangesNothing) {
  const HostRun run = RunScript(15, "select budget\npaste\npaste shift\nprint undo\nquit\n");
  ExpectCleanRun(run);
  for (const char* command : {"paste", "paste shift"}) {
    const std::string block = Joined(Block(run.output, command));
    EXPECT_THAT(block, HasSubstr("the user clicks the button TabMail.grpQYDerazozade.RibbonPaste \"Paste\""))
        << run.output;
    EXPECT_THAT(block, HasSubstr("budget: Mail \"Budget 2012\" [Business, Urgent] unread")) << run.output;
  }
  EXPECT_THAT(Joined(Block(run.output, "print undo")), Not(HasSubstr("<Item"))) << run.output;
}

// Copy, the add-in's Copy button on the toolbar or the ribbon, takes the
// selected item's categories; a paste with Shift (which replaces under the
// default option) gives them to another selection.
TEST_F(HostTest, CopiedCategoriesArePastedOntoAnotherSelection) {
  for (const auto& [version, click] : std::vector<std::pair<std::int32_t, std::string>>{
           {11, "the user clicks \"Copy\" on the add-in's toolbar"},
           {15, "the user clicks the button TabMail.grpQYDerazozade.RibbonCopy"}}) {
    const HostRun run =
        RunScript(version, "activate explorer 1\nselect budget\ncopy\nselect trip\npaste shift\nquit\n");
    ExpectCleanRun(run);
    EXPECT_THAT(Joined(Block(run.output, "copy")), HasSubstr(click)) << run.output;
    EXPECT_THAT(Joined(Block(run.output, "copy")), HasSubstr("the copy buffer holds \"Business, Urgent\""))
        << run.output;
    EXPECT_THAT(Joined(Block(run.output, "paste shift")),
                HasSubstr("trip: Mail \"RE: Trip to Lisbon\" [Business, Urgent]"))
        << run.output;
  }
}

// --- Other add-ins' search boxes ---------------------------------------------------------

class HostPeersTest : public HostTest, public ::testing::WithParamInterface<std::int32_t> {};

// Taglocity's pane and Lookeen's search window beside the add-in: the add-in
// finds Taglocity's box, the user searches there, the add-in resets it (Outlook 2007), sends
// two Lookeen searches (2010 and later; the first opens Lookeen's window with
// its shortcut) and never writes into a look-alike window of another program.
TEST_P(HostPeersTest, TheAddInFindsAndDrivesTheOtherAddInsBoxes) {
  const std::int32_t version = GetParam();
  std::string script =
      "activate explorer 1\n"
      "peer install taglocity\n"
      "peer install lookeen\n"
      "peer lookalike Lookeen 2010 - Search\n"
      "peer addin-boxes\n"
      "peer search taglocity budget\n"
      "peer addin-reset\n";
  if (version >= 14) script += "peer addin-lookeen 1 Travel\nadvance 1s\npeer addin-lookeen 3 Plans\n";
  script += "print peers\n";
  const HostRun run = RunScript(version, script);
  ExpectCleanRun(run);
  const std::string peers = Joined(Block(run.output, "print peers"));
  if (version <= 12) {
    EXPECT_THAT(peers, HasSubstr("Taglocity search box of main window 1: shows \"Type your search keywords here\""));
    EXPECT_THAT(peers, HasSubstr("Taglocity Reset button of main window 1: shows \"Reset\"\n  texts set: none\n"
                                 "  searches run (Enter): none\n  clicks: 1\n"));
  } else {
    EXPECT_THAT(peers, HasSubstr("Taglocity search box of main window 1: shows \"budget\""));
    EXPECT_THAT(Joined(Block(run.output, "peer addin-lookeen 1 Travel")),
                HasSubstr("Lookeen's search window is opening (Ctrl+Shift+L)"));
    EXPECT_THAT(Joined(Block(run.output, "peer addin-lookeen 3 Plans")),
                HasSubstr("the add-in's query: \"Travel OR (Plans)\""));
    EXPECT_THAT(peers, HasSubstr("Lookeen search window's box: shows \"Travel OR (Plans)\"\n"
                                 "  texts set: \"Travel\", \"Travel OR (Plans)\"\n"
                                 "  searches run (Enter): \"Travel\", \"Travel OR (Plans)\"\n"));
  }
  EXPECT_THAT(peers, HasSubstr("look-alike window's box: shows \"\"\n  texts set: none\n  searches run (Enter): none"));
}

INSTANTIATE_TEST_SUITE_P(Outlook, HostPeersTest, ::testing::Values(12, 14, 15));

// The peer commands name every box the same way: the user and the add-in at
// Outlook's box, the contact manager's and Lookeen's; a box of an add-in that
// is missing, an unknown box and an unknown verb are told apart.
TEST_F(HostTest, ThePeerCommandsReachEveryBoxByItsName) {
  const std::vector<std::pair<std::string, std::string>> steps = {
      {"peer addin-write travel", "the add-in writes \"travel\" into the active main window's search box"},
      {"peer read outlook", "Outlook's Instant Search box holds \"travel\""},
      {"peer enter outlook", "Outlook's search in force: \"travel\""},
      {"peer addin-read", "the search box holds \"travel\""},
      {"peer install contact-manager", "the Business Contact Manager is installed"},
      {"peer read contact-manager", "the Business Contact Manager's search box holds \"\" (hidden)"},
      {"peer read lookeen", "error: Lookeen is not installed"},
      {"peer install lookeen noshortcut", "Lookeen 2010 is installed, without its shortcut"},
      {"peer search lookeen Plans", "error: Lookeen's search window is closed"},
      {"peer open lookeen", "the user opens Lookeen's search window"},
      {"peer search lookeen Plans", "the user searches for \"Plans\" in the box of Lookeen's search window"},
      {"peer read lookeen", "the box of Lookeen's search window holds \"Plans\""},
      {"peer install lookeen", "error: Lookeen is installed already"},
      {"peer read nosuch",
       "error: no search box \"nosuch\" (known: outlook, contact-manager, taglocity, lookeen, "
       "lookeen-pane, lookeen-toolbar)"},
      {"peer frobnicate", "error: no peer command \"frobnicate\""},
  };
  std::string script;
  for (const auto& [command, expected] : steps) script += command + "\n";
  const HostRun run = RunScript(15, script);
  std::map<std::string, int> seen;
  for (const auto& [command, expected] : steps) {
    EXPECT_THAT(Joined(Block(run.output, command, seen[command]++)), HasSubstr(expected)) << command << "\n"
                                                                                          << run.output;
  }
  EXPECT_THAT(run.output, HasSubstr("5 command(s) failed")) << run.output;
}

// --- Two main windows following their switches ---------------------------------------

TEST_F(HostTest, TwoMainWindowsFollowTheirFolderViewAndSelectionSwitches) {
  const fs::path scene = ScenesFolder() / "switches.txt";
  for (std::int32_t version : {12, 15}) {
    SCOPED_TRACE(version);
    const HostRun run = RunScript(version, ReadFile(scene), {"--diagnostics"});
    ExpectCleanRun(run);
    const std::string trace = ReadFile(AddInFolder() / "DebugCurrent.log");
    EXPECT_THAT(trace, HasSubstr("mSinkExpl.AddExpl ID:2"));
    EXPECT_THAT(trace, HasSubstr("ExplWrap.TestOutboxFolder Source: ExplWrap.molExplorer_ViewSwitch, ID:1"));
    EXPECT_THAT(trace, HasSubstr("ExplWrap.molExplorer_ViewSwitch ID:2"));
    EXPECT_THAT(trace, HasSubstr("ExplWrap.ReadSelectionCategories ID:1"));
    EXPECT_THAT(trace, HasSubstr("ExplWrap.molExplorer_Close ID:2"));
    EXPECT_EQ(ReadFile(AddInFolder() / "Error.log"), "");
    fs::remove_all(Machine());
  }
}

// --- Outlook's own dialogs ------------------------------------------------------------

TEST_F(HostTest, ClosingOutlooksDialogsRefreshesWhatTheyMayHaveChanged) {
  const fs::path scripts = ScenesFolder();
  {
    const HostRun run = RunScript(12, ReadFile(scripts / "dialogs.txt"), {"--diagnostics"});
    ExpectCleanRun(run);
    const std::string trace = ReadFile(AddInFolder() / "DebugCurrent.log");
    EXPECT_THAT(trace, ContainsRegex("ExplWrap.CBarTimer_Timer hWndEditorOptions: 0, hWndCustomizeDialog: 0, "
                                     "hWndCategoriesDialog: [1-9][0-9]* ID:1"));
    EXPECT_THAT(trace, HasSubstr("mSinkExpl.RefreshColorIcons"));
    EXPECT_THAT(trace, ContainsRegex("hWndCustomizeDialog: [1-9][0-9]*, hWndCategoriesDialog: 0 ID:1"));
    // After the Customize dialog the window's toolbar is checked and built again.
    const std::smatch watched = [&] {
      std::smatch m;
      std::regex_search(trace, m, std::regex("hWndCustomizeDialog: [1-9][0-9]*"));
      return m;
    }();
    ASSERT_FALSE(watched.empty());
    EXPECT_THAT(trace.substr(static_cast<std::size_t>(watched.position(0))), HasSubstr("ExplWrap.CreateComboBar ID:1"));
    fs::remove_all(Machine());
  }
  const HostRun run = RunScript(15, ReadFile(scripts / "options.txt"), {"--diagnostics"});
  ExpectCleanRun(run);
  const std::string trace = ReadFile(AddInFolder() / "DebugCurrent.log");
  EXPECT_THAT(trace, ContainsRegex("CBarTimer_Timer hWndEditorOptions: [1-9][0-9]*, hWndCustomizeDialog: 0"));
  const std::regex themes("Source: mSinkExpl\\.UpdateCEThemes");
  EXPECT_EQ(std::distance(std::sregex_iterator(trace.begin(), trace.end(), themes), std::sregex_iterator()), 1)
      << trace;
}

}  // namespace
}  // namespace qy::test
