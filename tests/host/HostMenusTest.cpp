// End-to-end: the add-in's menus as the user meets them in qy-outlook: the
// toolbar's and the ribbon's filter and search picks and the items they
// leave, a damaged or old menus file at start-up, and the item context menu.
#include "tests/host/HostFixture.h"

namespace qy::test {
namespace {

// --- Filters, searches and the menus they come from ---------------------------------------

fs::path SceneFile(const std::string& name) {
  return ScenesFolder() / name;
}

// The add-in's data files are UTF-16LE with a byte-order mark; the menus file
// holds ASCII only, so a byte of each pair is its text.
std::string AsciiOfUtf16(const std::string& bytes) {
  std::string text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) text += bytes[i];
  return text;
}

class HostMenusTest : public HostTest, public ::testing::WithParamInterface<std::int32_t> {
protected:
  fs::path MenusFile() const { return AddInFolder() / "Menus" / "Menus.xml"; }
  // The add-in's first start writes the menus file.
  std::string FirstStart(std::int32_t version) {
    ExpectCleanRun(RunScript(version, "quit\n"));
    return AsciiOfUtf16(ReadFile(MenusFile()));
  }
  static std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
    return text;
  }
  // The name a menus file gives the entry reached from its root through the
  // captions given, as the menus show them ("&Categories", "&Business"). The
  // built-in entries are generated in front of the user's and the document is
  // numbered by position, so a test looks its entries up by caption.
  static pugi::xml_node FindEntry(const pugi::xml_document& doc, const std::vector<std::string>& captions) {
    pugi::xml_node node = doc.document_element();
    for (const std::string& caption : captions) {
      pugi::xml_node found;
      for (pugi::xml_node child = node.first_child(); child && !found; child = child.next_sibling())
        if (child.type() == pugi::node_element && caption == child.attribute("Caption").value()) found = child;
      node = found;
    }
    return node;
  }
  static std::string EntryName(const fs::path& file, const std::vector<std::string>& captions) {
    pugi::xml_document doc;
    if (!doc.load_file(file.c_str())) return "(unreadable " + file.string() + ")";
    const pugi::xml_node entry = FindEntry(doc, captions);
    return entry ? entry.name() : "(no such entry)";
  }
  std::string EntryName(const std::vector<std::string>& captions) const { return EntryName(MenusFile(), captions); }
  // The Version of a menu document's root.
  static std::string VersionOf(const std::string& menus) {
    const std::size_t at = menus.find("Version=\"", menus.find("<Node "));
    if (at == std::string::npos) return "(no version)";
    return menus.substr(at + 9, menus.find('"', at + 9) - at - 9);
  }
};

// The menus file no longer parses and its backup is there: the add-in's
// load-error window offers the backup, the user loads it, the backup is copied
// to a new menus file that the add-in loads and keeps in its settings, and on
// Outlook 2003 and 2007 the toolbar's menus show the backup's entries.
TEST_P(HostMenusTest, ADamagedMenusFileIsReplacedByItsBackup) {
  const std::int32_t version = GetParam();
  const std::string good = FirstStart(version);
  WriteFile(AddInFolder() / "Menus" / "Menus.bak.xml", Utf16(Replaced(good, "&amp;Business", "&amp;Business (kept)")));
  WriteFile(MenusFile(), "<Node Level=\"0\"><Node.1 ");
  const HostRun run =
      RunScript(version, ReadFile(SceneFile("menus-backup.txt")),
                {"--diagnostics", "--user", "when \"Quillory File Load Error\" press cmdLoadBackup", "--dialog-user",
                 "when messagebox \"Quillory\" containing \"copied to a new file\" answer ok"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("Error.log | Error: LoadMenus Error Report 'Couldn't find end of Start Tag Node.1"))
      << run.output;
  EXPECT_THAT(ReadFile(AddInFolder() / "DebugCurrent.log"), HasSubstr("frmLoadError.Form_Load"));
  const fs::path created = AddInFolder() / "Menus" / "New Menus.xml";
  EXPECT_THAT(Joined(Block(run.output, "print files")), HasSubstr("Menus/New Menus.xml")) << run.output;
  // Outlook 2003 and 2007 loaded the menus file at the first start, which
  // reformatted it: the backup is of the running version and copied as it
  // is. Outlook 2013 quit before its menus timer loaded it, so the backup is
  // the default document of its own version: the copy is reformatted as it
  // loads, the backup's document kept in the Backup folder.
  const std::string kept = Replaced(good, "&amp;Business", "&amp;Business (kept)");
  if (version <= 12) {
    EXPECT_EQ(AsciiOfUtf16(ReadFile(created)), kept);
  } else {
    EXPECT_EQ(AsciiOfUtf16(ReadFile(AddInFolder() / "Backup" / ("New Menus.xml." + VersionOf(kept)))), kept);
    EXPECT_NE(VersionOf(AsciiOfUtf16(ReadFile(created))), VersionOf(kept));
    EXPECT_THAT(EntryName(created, {"&Categories", "&Business (kept)"}), ::testing::StartsWith("Node."));
  }
  EXPECT_EQ(ReadFile(MenusFile()), "<Node Level=\"0\"><Node.1 ");
  EXPECT_EQ(Setting("MenusFileName"), created.string());
  EXPECT_EQ(ReadFile(Machine() / "user-script.txt"), "");
  if (version <= 12) {
    EXPECT_THAT(Joined(Block(run.output, "print commandbars")),
                HasSubstr("button \"&Business (kept)\" tag=\"Filter." +
                          EntryName(created, {"&Categories", "&Business (kept)"}) + "\""))
        << run.output;
  }
}

// A menus file of another version whose Version would lead its copy out of
// the Backup folder: the start writes nothing outside it (the document that
// version names stays as it was, no new file appears), the copy is named as
// for an empty version and the refusal is in the error log; a good version
// still gives its copy its name.
TEST_P(HostMenusTest, AMenusFilesVersionNeverLeadsItsCopyOutOfTheBackupFolder) {
  const std::int32_t version = GetParam();
  const std::string good = FirstStart(version);
  const std::string current = VersionOf(good);
  const fs::path thesis = Machine() / "Users" / "User" / "Documents" / "thesis.txt";
  const fs::path system = Machine() / "Windows" / "System32";
  const std::string kRefusal = "The version of the menus file is not made of digits and dots";
  const struct {
    std::string version, copy;  // the copy's name in the Backup folder
  } cases[] = {
      {"1\\..\\..\\..\\..\\..\\Users\\User\\Documents\\thesis.txt", "Menus.xml"},
      {"1/../../../../../Users/User/Documents/thesis.txt", "Menus.xml"},
      {"1\\..\\..\\..\\..\\..\\Windows\\System32\\evil.dll", "Menus.xml"},
      {"../x", "Menus.xml"},
      {"2.5.1", "Menus.xml.2.5.1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("Version " + c.version);
    fs::remove_all(AddInFolder() / "Backup");
    fs::remove(AddInFolder() / "Error.log");
    fs::create_directories(thesis.parent_path());
    fs::create_directories(system);
    WriteFile(thesis, "my thesis");
    const std::string old = Replaced(good, "Version=\"" + current + "\"", "Version=\"" + c.version + "\"");
    ASSERT_NE(old, good);
    WriteFile(MenusFile(), Utf16(old));
    const HostRun run = RunScript(version, "advance 3s\nquit\n");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ReadFile(thesis), "my thesis");
    EXPECT_FALSE(fs::exists(system / "evil.dll"));
    std::vector<std::string> kept;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(AddInFolder() / "Backup"))
      kept.push_back(fs::relative(entry.path(), AddInFolder() / "Backup").string());
    EXPECT_THAT(kept, ::testing::ElementsAre(c.copy));
    EXPECT_EQ(AsciiOfUtf16(ReadFile(AddInFolder() / "Backup" / c.copy)), old);
    EXPECT_NE(VersionOf(AsciiOfUtf16(ReadFile(MenusFile()))), c.version) << "the file is upgraded";
    const std::string log = fs::exists(AddInFolder() / "Error.log") ? ReadFile(AddInFolder() / "Error.log") : "";
    if (c.copy == "Menus.xml")
      EXPECT_THAT(log, HasSubstr(kRefusal));
    else
      EXPECT_THAT(log, Not(HasSubstr(kRefusal)));
  }
}

INSTANTIATE_TEST_SUITE_P(Outlook, HostMenusTest, ::testing::Values(11, 12, 15));

class HostToolbarMenusTest : public HostMenusTest {
protected:
  struct Pick {
    std::string command;
    std::string entry;  // the button picked
    std::string tag;
    std::string afterwards;           // the view's filter and the search after the pick
    std::vector<std::string> listed;  // the ids of the items the next list shows
    std::string error = {};           // a failure the add-in records, if any
  };
  static std::string Keywords(const std::string& category) {
    return "\"urn:schemas-microsoft-com:office:office#Keywords\" LIKE '" + category + "'";
  }
  // The pick reached the add-in's dispatcher with the entry's tag, left the
  // filter and search told, and the list after it (the n-th "print list")
  // shows exactly the items expected.
  static void ExpectPick(const HostRun& run, const Pick& pick, int n) {
    SCOPED_TRACE(pick.command);
    const std::string block = Joined(Block(run.output, pick.command));
    EXPECT_THAT(block, HasSubstr("the user picks " + pick.entry + " tag=\"" + pick.tag + "\"")) << block;
    EXPECT_THAT(block, HasSubstr("afterwards " + pick.afterwards + "\n")) << block;
    if (pick.error.empty()) {
      EXPECT_THAT(block, Not(HasSubstr("Error.log | Error:"))) << block;
    } else {
      EXPECT_THAT(block, HasSubstr("Error.log | Error: " + pick.error)) << block;
    }
    const std::vector<std::string> list = Block(run.output, "print list", n);
    ASSERT_FALSE(list.empty()) << run.output;
    EXPECT_THAT(list.front(), HasSubstr("lists " + std::to_string(pick.listed.size()) + " item(s)")) << Joined(list);
    std::vector<std::string> ids;
    for (std::size_t i = 1; i < list.size(); ++i) {
      const std::string line = list[i].substr(list[i].find_first_not_of(' '));
      ids.push_back(line.substr(0, line.find(':')));
    }
    EXPECT_EQ(ids, pick.listed) << Joined(list);
  }
};

// Outlook 2003 and 2007: the toolbar's Filter and Search popups hold the menu
// document's entries; the user picks a filter, an entry of several categories
// and a search, each reaching the add-in's dispatcher with the entry's tag.
// Each pick adds its box to the toolbar and applies the boxes of its kind:
// the filter boxes join with AND, so the second filter leaves no Inbox item;
// the search goes to Instant Search on Outlook 2007 and to Taglocity on
// Outlook 2003, whose search folder this mailbox lacks.
TEST_P(HostToolbarMenusTest, FiltersAndSearchesArePickedFromTheToolbarsMenus) {
  const std::int32_t version = GetParam();
  const HostRun run = RunScript(version, ReadFile(SceneFile("menus.txt")));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // The entries' names as the menus file of this run gives them.
  const std::string categories = EntryName({"&Categories"});
  const std::string businessEntry = EntryName({"&Categories", "&Business"});
  const std::string bothEntry = EntryName({"&Projects", "Alpha &and Beta"});
  const std::string alphaEntry = EntryName({"&Projects", "Project &Alpha"});
  const std::string bars = Joined(Block(run.output, "print commandbars"));
  EXPECT_THAT(bars, HasSubstr("popup \"F&ilter\" tag=\"Filter.RootMenu\"\n")) << bars;
  EXPECT_THAT(bars, HasSubstr("      popup \"&Categories\" tag=\"" + categories + "\"\n")) << bars;
  EXPECT_THAT(bars, HasSubstr("        button \"&Business\" tag=\"Filter." + businessEntry + "\"\n")) << bars;
  EXPECT_THAT(bars, HasSubstr("popup \"&Search\" tag=\"Search.RootMenu\"")) << bars;

  const std::string business = "the view's filter is \"" + Keywords("Business") + "\"";
  ExpectPick(run,
             {"query filter Categories > Business",
              "button \"&Business\"",
              "Filter." + businessEntry,
              business + ", the search in force none",
              {"budget", "meeting"}},
             0);
  const std::string both = "the view's filter is \"" + Keywords("Business") + " AND (" + Keywords("Project Alpha") +
                           " AND " + Keywords("Project Beta") + ")\"";
  ExpectPick(run,
             {"query filter Projects > Alpha and Beta",
              "button \"Alpha &and Beta\"",
              "Filter." + bothEntry,
              both + ", the search in force none",
              {}},
             1);
  if (version == 12) {
    ExpectPick(run,
               {"query search Projects > Project Alpha",
                "button \"Project &Alpha\"",
                "Search." + alphaEntry,
                both + ", the search in force \"category:=\"Project Alpha\"\"",
                {}},
               2);
  } else {
    ExpectPick(run,
               {"query search Projects > Project Alpha",
                "button \"Project &Alpha\"",
                "Search." + alphaEntry,
                both + ", the search in force none",
                {},
                "The Taglocity Search folder could not be found"},
               2);
  }
  // A path that leaves the menu is the script's mistake, told with what the menu shows.
  const HostRun wrong = RunScript(version, "activate explorer 1\nadvance 3s\nquery filter Categories > Red\n");
  EXPECT_THAT(wrong.output, HasSubstr("error: the menu \"Categories\" shows no \"Red\" (it shows: \"Any Categories\", "
                                      "\"Business\", \"Personal\", \"Important\", \"Follow Up\", \"Waiting\", "
                                      "\"Ideas\", \"1 Menu Builder...\")"))
      << wrong.output;
}

// Outlook 2007: a search pick lists what Instant Search finds.
TEST_F(HostMenusTest, ASearchPickListsWhatInstantSearchFinds) {
  const HostRun search =
      RunScript(12, "activate explorer 1\nadvance 3s\nquery search Categories > Personal\nprint list\n");
  EXPECT_EQ(search.exitCode, 0) << search.output;
  EXPECT_THAT(Joined(Block(search.output, "query search Categories > Personal")),
              HasSubstr("afterwards the view's filter is none, the search in force \"category:=\"Personal\"\""));
  EXPECT_THAT(Joined(Block(search.output, "print list")),
              HasSubstr("lists 1 item(s) of \\\\Mailbox - Anna Lee\\Inbox, view \"Messages\", search "
                        "\"category:=\"Personal\"\":\n"
                        "  trip: Mail \"RE: Trip to Lisbon\" [Travel, Personal]\n"))
      << search.output;
  EXPECT_THAT(search.output, Not(HasSubstr("Error.log | Error:"))) << search.output;
}

// The filter boxes belong to the folder shown: another folder starts without
// them, and coming back brings them and their filter again.
TEST_F(HostMenusTest, FilterBoxesStayWithTheirFolder) {
  const HostRun run = RunScript(12,
                                "activate explorer 1\nadvance 3s\n"
                                "query filter Categories > Personal\nprint list\n"
                                "folder Calendar\nprint list\n"
                                "folder Inbox\nprint list\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const auto listed = [&](int n) { return Joined(Block(run.output, "print list", n)); };
  EXPECT_THAT(listed(0), HasSubstr("lists 1 item(s)"));
  EXPECT_THAT(listed(0), HasSubstr("trip: Mail \"RE: Trip to Lisbon\""));
  // The Calendar has no filter boxes: its items without Personal show.
  EXPECT_THAT(listed(1), HasSubstr("lists 2 item(s) of \\\\Mailbox - Anna Lee\\Calendar"));
  EXPECT_THAT(listed(1), HasSubstr("review: Appointment \"Budget review\" [Business]"));
  // Back in the Inbox its box is rebuilt and filters again.
  EXPECT_THAT(listed(2), HasSubstr("lists 1 item(s) of \\\\Mailbox - Anna Lee\\Inbox"));
  EXPECT_THAT(listed(2), HasSubstr("trip: Mail \"RE: Trip to Lisbon\""));
  EXPECT_THAT(run.output, Not(HasSubstr("Error.log | Error:"))) << run.output;
}

// A remembered filter set whose boxes came from a menus file that is gone is
// dropped when the recent popup is filled at the next start; the set from the
// current menus file stays listed.
TEST_F(HostMenusTest, ARecentSetOfAMenusFileThatNoLongerLoadsIsNotListed) {
  const HostRun first = RunScript(12, "activate explorer 1\nadvance 3s\nquery filter Categories > Personal\nquit\n");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const fs::path combos = AddInFolder() / "Settings" / "ComboBar.xml";
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(combos.c_str()));
  pugi::xml_node recent = doc.document_element().child("Filters").child("Recent");
  ASSERT_TRUE(recent.child("ComboBar")) << ReadFile(combos);
  pugi::xml_node gone = recent.append_child("ComboBar");
  gone.append_attribute("ID") = "Gone";
  pugi::xml_node box = gone.append_child("ComboBox");
  for (const auto& [name, value] :
       {std::pair<const char*, std::string>{"MenusFileName", (AddInFolder() / "Menus" / "Gone.xml").string()},
        {"Node", "Node.12.1"},
        {"Caption", "Far Away"},
        {"Criteria", "Far Away"},
        {"MenuType", "Category"},
        {"ListIndex", "1"},
        {"ComboText", "Far Away"}})
    box.append_attribute(name) = value.c_str();
  ASSERT_TRUE(
      doc.save_file(combos.c_str(), "\t", pugi::format_default | pugi::format_write_bom, pugi::encoding_utf16_le));

  const HostRun run = RunScript(12, "activate explorer 1\nadvance 3s\nprint commandbars\nquit\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const std::string bars = Joined(Block(run.output, "print commandbars"));
  EXPECT_THAT(bars, HasSubstr("button \"Personal\" tag=\"Recent.Filters2\"")) << bars;
  EXPECT_THAT(bars, Not(HasSubstr("Far Away"))) << bars;
  pugi::xml_document after;
  ASSERT_TRUE(after.load_file(combos.c_str()));
  EXPECT_FALSE(
      after.document_element().child("Filters").child("Recent").find_child_by_attribute("ComboBar", "ID", "Gone"));
}

// A menu document of an older version whose entries carry other names (its
// Projects popup renamed): the add-in reformats it as it loads. The built-in
// entries are generated anew and the document is numbered by position, so the
// toolbar's menus carry the names of the running version's document; the
// file is written again, the old one kept in the Backup folder.
TEST_P(HostToolbarMenusTest, AnOldMenuDocumentIsReformattedAsItLoads) {
  const std::int32_t version = GetParam();
  const std::string good = FirstStart(version);
  const std::string current = VersionOf(good);
  const std::string projects = EntryName({"&Projects"});
  const std::string alpha = EntryName({"&Projects", "Project &Alpha"});
  ASSERT_THAT(alpha, ::testing::StartsWith(projects + ".")) << good;
  std::string old = Replaced(good, "Version=\"" + current + "\"", "Version=\"1.9.120\"");
  for (const char* edge : {"<", "</"})
    for (const char* after : {" ", ".", ">"})
      old = Replaced(old, edge + projects + after, std::string(edge) + "Node.99" + after);
  ASSERT_THAT(old, HasSubstr("<Node.99 ")) << old;
  WriteFile(MenusFile(), Utf16(old));
  const HostRun run = RunScript(version, ReadFile(SceneFile("menus-upgrade.txt")));
  ExpectCleanRun(run);
  const std::string bars = Joined(Block(run.output, "print commandbars"));
  EXPECT_THAT(bars, HasSubstr("popup \"&Projects\" tag=\"" + projects + "\"\n")) << bars;
  EXPECT_THAT(bars, HasSubstr("button \"Project &Alpha\" tag=\"Filter." + alpha + "\"")) << bars;
  EXPECT_THAT(bars, Not(HasSubstr("Node.99"))) << bars;
  // The reformatted document is the one the running version wrote at the
  // first start; the file of the old version is kept as it was.
  EXPECT_EQ(AsciiOfUtf16(ReadFile(MenusFile())), good);
  EXPECT_EQ(AsciiOfUtf16(ReadFile(AddInFolder() / "Backup" / "Menus.xml.1.9.120")), old);
}

INSTANTIATE_TEST_SUITE_P(Outlook, HostToolbarMenusTest, ::testing::Values(11, 12));

// The toolbar's built-in entries, worked as the user does: the option toggles
// press their entries, a category box becomes a filter and the filter a
// search, and each Remove button shows exactly while its group holds a box.
TEST_P(HostToolbarMenusTest, TheToolsEntriesToggleOptionsAndMoveBoxesBetweenTheGroups) {
  const std::int32_t version = GetParam();
  std::string script = ReadFile(SceneFile("toolbar-tools.txt"));
  // Outlook 2007 searches with Instant Search: the search box is removed by
  // its Remove button as well.
  if (version == 12) script += "click RemoveSearches\nprint commandbars\n";
  const HostRun run = RunScript(version, script);
  if (version == 12) {
    ExpectCleanRun(run);
  } else {
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, Not(HasSubstr("error:"))) << run.output;
  }
  const auto bars = [&](int n) { return Joined(Block(run.output, "print commandbars", n)); };
  const auto box = [](const std::string& items) {
    return "combo box \"Business\" tag=\"Expl.1\" text=\"Business\" items: " + items;
  };
  const std::string categoryBox = box("Business, Remove, Expand List");
  const std::string otherBox = box("Business, Not Business, Or Business, Or Not Business, Remove, Expand List");

  // A Business pick with AddToComboBar on: a category box behind its Remove
  // button, the box commands of the Categorize menu shown and enabled.
  const std::string picked = bars(0);
  EXPECT_THAT(picked, HasSubstr("button \"Add Categories to the Toolbar\" tag=\"Derazozade.AddToComboBar\" pressed\n"));
  EXPECT_THAT(picked, HasSubstr("button \"Add Categories to Filter\" tag=\"Derazozade.AddToFilter\"\n"));
  EXPECT_THAT(picked, HasSubstr("button \"Derazozade Item(s)\" tag=\"Derazozade.DerazozadeItems\"\n"));
  EXPECT_THAT(picked, HasSubstr("button \"Remove Categories\" tag=\"RemoveExplorerTags\"\n    " + categoryBox));
  EXPECT_THAT(picked, HasSubstr("button \"Remove Filters\" tag=\"RemoveFilters\" hidden"));

  // Added to the filter: the view is filtered by it, the category commands
  // are disabled again, both toggles pressed (the Disable All Category
  // Actions entry of the toolbar's own Tools menu too).
  const std::string filtered = bars(1);
  EXPECT_THAT(filtered, HasSubstr("button \"Remove Filters\" tag=\"RemoveFilters\"\n    " + otherBox));
  EXPECT_THAT(filtered, HasSubstr("button \"Remove Categories\" tag=\"RemoveExplorerTags\" hidden"));
  EXPECT_THAT(filtered, HasSubstr("button \"Add Categories to Filter\" tag=\"Derazozade.AddToFilter\" disabled"));
  EXPECT_THAT(filtered, HasSubstr("tag=\"Filter.AllowDuplicateFilters\" pressed"));
  EXPECT_THAT(filtered, HasSubstr("tag=\"Derazozade.DisableCatActions\" pressed"));
  EXPECT_THAT(filtered, HasSubstr("button \"&Disable All Category Actions\" tag=\"DisableCatActions\" pressed"));
  EXPECT_THAT(Joined(Block(run.output, "print view")), HasSubstr("<filter>" + Keywords("Business") + "</filter>"));

  // Moved to the search: the filter group is empty; Instant Search lists the
  // Business items, while Taglocity's missing folder drops the search boxes.
  const std::string moved = bars(2);
  const std::string list = Joined(Block(run.output, "print list"));
  EXPECT_THAT(moved, HasSubstr("button \"Remove Filters\" tag=\"RemoveFilters\" hidden"));
  if (version == 12) {
    EXPECT_THAT(moved, HasSubstr("button \"Remove Searches\" tag=\"RemoveSearches\"\n    " + otherBox));
    EXPECT_THAT(list, HasSubstr("lists 2 item(s) of \\\\Mailbox - Anna Lee\\Inbox, view \"Messages\", search "
                                "\"category:=\"Business\"\""));
    const std::string removed = bars(3);
    EXPECT_THAT(removed, HasSubstr("button \"Remove Searches\" tag=\"RemoveSearches\" hidden"));
    EXPECT_THAT(removed, Not(HasSubstr("combo box")));
  } else {
    EXPECT_THAT(moved, HasSubstr("button \"Remove Searches\" tag=\"RemoveSearches\" hidden"));
    EXPECT_THAT(moved, Not(HasSubstr("combo box")));
    EXPECT_THAT(list, HasSubstr("lists 8 item(s) of \\\\Mailbox - Anna Lee\\Inbox, view \"Messages\":"));
    EXPECT_THAT(run.output, HasSubstr("Error.log | Error: The Taglocity Search folder could not be found"));
  }
}

// The toolbar's fixed buttons share one wrapper per tag, bound to the window
// whose toolbar was built last: when that window closes, the buttons of the
// window left still copy and paste.
TEST_P(HostToolbarMenusTest, TheFixedButtonsStillWorkAfterTheNewestMainWindowCloses) {
  const HostRun run = RunScript(GetParam(),
                                "advance 3s\nclose explorer 2\nactivate explorer 1\nselect budget\n"
                                "click ExplorerCopy\nselect trip\nclick ExplorerPaste\nprint item trip\n");
  ExpectCleanRun(run);
  EXPECT_THAT(Joined(Block(run.output, "print item trip")), HasSubstr("[Travel, Personal, Business, Urgent]"))
      << run.output;
}

// A group popup: its first entry, generated with the popup's group criterion,
// stands for every criterion below it; the Filter menu shows it as "Any ...".
TEST_P(HostToolbarMenusTest, AGroupEntryIsPickedFromTheFilterMenu) {
  const std::int32_t version = GetParam();
  FirstStart(version);
  // The first start generated the group entry at the top of the popup.
  pugi::xml_document menus;
  ASSERT_TRUE(menus.load_file(MenusFile().c_str()));
  const pugi::xml_node entry = FindEntry(menus, {"&Projects", "All Projects"});
  ASSERT_TRUE(entry) << ReadFile(MenusFile());
  EXPECT_STREQ(entry.attribute("Criteria").value(), "#Group.Menu.Item#");
  EXPECT_EQ(entry, entry.parent().first_child());
  const std::string group = entry.name();
  const HostRun run =
      RunScript(version, "activate explorer 1\nadvance 3s\nquery filter Projects > Any Projects\nprint list\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  ExpectPick(run,
             {"query filter Projects > Any Projects",
              "button \"Any Projects\"",
              "Filter." + group,
              // Every entry of the group: the two projects and the entry of both.
              "the view's filter is \"(" + Keywords("Project Alpha") + " OR " + Keywords("Project Beta") + " OR (" +
                  Keywords("Project Alpha") + " AND " + Keywords("Project Beta") + "))\", the search in force none",
              {}},
             0);
}

// Outlook 2013: the ribbon has no filter menu; a search is picked from the
// "Search Quillory" menu of the search group on the Home tab of the folder
// shown, whose entries the add-in gives when it opens.
TEST_F(HostTest, ASearchIsPickedFromTheRibbonsSearchMenu) {
  const HostRun run = RunScript(15,
                                "query filter Categories > Business\n"
                                "query search Categories > Business\n"
                                "print list\n"
                                "folder Calendar\n"
                                "query search Categories > Business\n");
  EXPECT_THAT(run.output, HasSubstr("error: the add-in's ribbon (Outlook 2013) has no Filter menu")) << run.output;
  const std::string block = Joined(Block(run.output, "query search Categories > Business"));
  EXPECT_THAT(block, HasSubstr("the user opens the dynamic menu TabMail.grpQYSearch.RootMenu \"Search Quillory\""))
      << block;
  // In the calendar the Calendar tab's search group is the one shown.
  EXPECT_THAT(Joined(Block(run.output, "query search Categories > Business", 1)),
              HasSubstr("the user opens the dynamic menu TabCalendar.grpQYSearch.RootMenu"))
      << run.output;
  if (block.find("the menu opens empty") != std::string::npos) {
    // The menu's content is not built yet: the add-in records that.
    EXPECT_THAT(block, HasSubstr("Error.log | Error: The ribbon's root menu is not built yet.")) << block;
    return;
  }
  EXPECT_THAT(block, HasSubstr("the user opens \"Categories\"")) << block;
  EXPECT_THAT(block, HasSubstr("the search in force \"")) << block;
}

// --- The item context menu ------------------------------------------------------

class HostContextMenuTest : public HostTest, public ::testing::WithParamInterface<std::int32_t> {};
INSTANTIATE_TEST_SUITE_P(Outlook, HostContextMenuTest, ::testing::Values(12, 15),
                         [](const auto& info) { return "Outlook" + std::to_string(info.param); });

TEST_P(HostContextMenuTest, ARightClickShowsTheAddInsMenuAndItsEntriesCategorizeTheSelection) {
  const std::int32_t version = GetParam();
  const HostRun run = RunScript(version,
                                "activate explorer 1\n"
                                "select budget trip\n"
                                "rightclick Quillory > Categories > Personal\n"
                                "advance 3s\n"
                                "rightclick Quillory > Categories > Business ctrl\n"
                                "print items Inbox\n"
                                "quit\n");
  ExpectCleanRun(run);
  const std::vector<std::string> pick = Block(run.output, "rightclick Quillory > Categories > Personal");
  const std::string shown = Joined(pick);
  // Each menu on the path is shown as it opens: the add-in's menu with the
  // menu document's first level, then the categories of "Categories".
  EXPECT_THAT(shown, HasSubstr("Quillory")) << shown;
  EXPECT_THAT(shown, HasSubstr("the user opens \"Quillory\"")) << shown;
  EXPECT_THAT(shown, HasSubstr("Projects")) << shown;
  EXPECT_THAT(shown, HasSubstr("the user opens \"Categories\"")) << shown;
  EXPECT_THAT(shown, HasSubstr("Ideas")) << shown;
  if (version == 12) {
    // Outlook's own Categorize menu gave way to the add-in's popup.
    EXPECT_THAT(shown, Not(HasSubstr("Categor&ize"))) << shown;
    EXPECT_THAT(shown, HasSubstr("tag=\"Derazozade.RootMenu\"")) << shown;
  } else {
    EXPECT_THAT(shown, HasSubstr("ContextMenuMultipleItems")) << shown;
  }
  // A plain pick adds the category (ShiftReplace is on), Ctrl removes one.
  EXPECT_THAT(shown, HasSubstr("budget: Mail \"Budget 2012\" [Business, Urgent, Personal]")) << shown;
  const std::string items = Joined(Block(run.output, "print items Inbox"));
  EXPECT_THAT(items, HasSubstr("budget: Mail \"Budget 2012\" [Urgent, Personal]")) << items;
  EXPECT_THAT(items, HasSubstr("trip: Mail \"RE: Trip to Lisbon\" [Travel, Personal]")) << items;
}

TEST_P(HostContextMenuTest, APathThatTheMenuDoesNotShowFailsTheCommandAndChangesNothing) {
  const HostRun run = RunScript(GetParam(),
                                "activate explorer 1\n"
                                "select budget\n"
                                "rightclick Quillory > Nowhere\n"
                                "print items Inbox\n"
                                "quit\n");
  EXPECT_NE(run.exitCode, 0);
  EXPECT_THAT(run.output, HasSubstr("shows no \"Nowhere\" (it shows: ")) << run.output;
  EXPECT_THAT(Joined(Block(run.output, "print items Inbox")), HasSubstr("[Business, Urgent]"));
}

// The demonstration's main scene goes through the ribbon's menus as a user
// does: two picks in the Derazozade menu, the ribbon's undo and redo, its
// recent categorizations (in the item context menu too), and a search from
// its search menu.
TEST_F(HostMenusTest, TheDemonstrationCategorizesAndSearchesThroughTheRibbon) {
  const HostRun run = RunScript(15, ReadFile(SceneFile("demo.txt")), {"--diagnostics"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_THAT(run.output, Not(HasSubstr("error:"))) << run.output;
  EXPECT_THAT(run.output, HasSubstr("(no Error.log: the add-in recorded no failure)")) << run.output;
  // In the order the scene shows them.
  std::size_t at = 0;
  for (const char* line : {
           "the user uses the button hz.Derazozade.Node.12.4 \"&Important\"",
           "budget: Mail \"Budget 2012\" [Business, Urgent, Important] unread",
           "budget: Mail \"Budget 2012\" [Business, Urgent, Important, Project Alpha] unread",
           "the user uses the button TabMail.grpQYDerazozade.RibbonUndo",
           "budget: Mail \"Budget 2012\" [Business, Urgent, Important] unread",
           "the user uses the button TabMail.grpQYDerazozade.RibbonRedo",
           "trip: Mail \"RE: Trip to Lisbon\" [Travel, Personal, Important, Project Alpha]",
           "button RecentRibbonCategorizations1 \"Project Alpha\"",
           "button RecentRibbonCategorizations2 \"Important\"",
           "the user opens \"Recent\"",
           "the user picks the button RecentRibbonCategorizations2 \"Important\"",
           "invoice: Mail \"Invoice 4711\" [Invoices, Customers, Important]",
           "the search in force \"category:=\"Project Alpha\"\"",
           "button RecentRibbonSearches1 \"category:=\"Project Alpha\"\"",
       }) {
    const std::size_t found = run.output.find(line, at);
    ASSERT_NE(found, std::string::npos) << "after offset " << at << ": " << line << "\n" << run.output;
    at = found + 1;
  }
}

}  // namespace
}  // namespace qy::test
