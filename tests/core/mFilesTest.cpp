#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/XmlFile.h"
#include "core/mFiles.h"
#include "platform/Files.h"
#include "platform/Machine.h"
#include "platform/win/Windows.h"
#include "tests/core/FilesFixture.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

namespace fs = std::filesystem;

const std::string kDecl = R"(<?xml version="1.0" encoding="UTF-16" standalone="no"?>)";

class mFilesTest : public FilesTest {
protected:
  std::string Log() { return ReadAnsi(AppFolder() / "Error.log"); }
  static std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++n;
    return n;
  }
  static XmlDocPtr Parse(const std::string& xml) {
    auto doc = std::make_shared<XmlDoc>();
    EXPECT_TRUE(doc->load_string(xml.c_str(), pugi::parse_default | pugi::parse_comments | pugi::parse_pi)) << xml;
    return doc;
  }
  static std::string Raw(const XmlDoc& doc) {
    std::ostringstream os;
    doc.save(os, "", pugi::format_raw | pugi::format_no_declaration);
    return os.str();
  }
};

// --- Loader ---------------------------------------------------------------------

const std::string kGood = R"(<Settings><Property Key="file"/></Settings>)";
const std::string kBak = R"(<Settings><Property Key="backup"/></Settings>)";
const std::string kBad = R"(<Settings><Property Key="x"></Settings>)";
const std::string kBadBak = R"(<Settings><Property)";

// The strict reader's reason for refusing the text.
std::string Reason(const std::string& xml) {
  pugi::xml_document d;
  return xmlfile::Read(d, xml);
}

TEST_F(mFilesTest, LoaderFallsBackToBackupAndFreshDocument) {
  struct Case {
    const char* name;
    std::optional<std::string> file, backup;
    bool newFile;
    std::optional<std::string> fileAfter;  // nullopt: no file on disk
    std::optional<std::string> errCopy;    // nullopt: no damaged copy
    std::string docKey;                    // "": the fresh document
    std::vector<std::string> reasons;      // one record per failed attempt
  } cases[] = {
      {"missing/missing", {}, {}, true, {}, {}, "", {}},
      {"missing/backup", {}, kBak, false, kBak, {}, "backup", {}},
      {"good/backup", kGood, kBak, false, kGood, {}, "file", {}},
      {"damaged/good backup", kBad, kBak, false, kBak, kBad, "backup", {Reason(kBad)}},
      {"damaged/damaged backup", kBad, kBadBak, false, kBadBak, kBadBak, "", {Reason(kBad), Reason(kBadBak)}},
      {"damaged/none", kBad, {}, false, kBad, kBad, "", {Reason(kBad)}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = AppFolder() / ("Data" + std::to_string(++n));
    const fs::path file = folder / "Settings.xml";
    const fs::path bak = folder / "Backup" / "Settings.xml";
    const fs::path err = folder / "Backup" / "Settings.err";
    if (c.file) WriteBytes(file, *c.file);
    if (c.backup) WriteBytes(bak, *c.backup);
    fs::remove(AppFolder() / "Error.log");

    auto original = std::make_shared<XmlDoc>();
    XmlDocPtr doc = original;
    bool bNewFile = !c.newFile;
    mFiles::LoadDoc(doc, file, "Settings", bNewFile);

    EXPECT_EQ(bNewFile, c.newFile);
    EXPECT_TRUE(fs::is_directory(folder / "Backup"));
    EXPECT_EQ(fs::exists(file), c.fileAfter.has_value());
    if (c.fileAfter) {
      EXPECT_EQ(ReadBytes(file), *c.fileAfter);
    }
    EXPECT_EQ(fs::exists(err), c.errCopy.has_value());
    if (c.errCopy) {
      EXPECT_EQ(ReadBytes(err), *c.errCopy);
    }
    ASSERT_TRUE(doc);
    if (c.docKey.empty()) {
      EXPECT_EQ(mFiles::IndentedXml(*doc), kDecl + "\r\n<Settings/>\r\n");
    } else {
      EXPECT_EQ(std::string(doc->child("Settings").child("Property").attribute("Key").value()), c.docKey);
    }
    // The loaded file goes into the caller's document; the fallbacks replace it.
    EXPECT_EQ(doc == original, !c.docKey.empty());

    const std::string log = Log();
    EXPECT_EQ(Count(log, "    Error Name: ERR_SAVE_ONLY \r\n"), c.reasons.size()) << log;
    EXPECT_EQ(Count(log, "    Call Stack: CheckContinue: mFiles.LoadDoc("), c.reasons.size());
    for (const std::string& reason : c.reasons) {
      EXPECT_THAT(log, HasSubstr("Error: LoadDoc Error Report '" + reason + "' \r\n")) << reason;
    }
    if (!c.reasons.empty()) {
      EXPECT_THAT(log, HasSubstr("        Env: sErrorReason="));
      EXPECT_THAT(log, HasSubstr("'" + c.reasons[0] + "'"));
    }
  }
}

TEST_F(mFilesTest, LoaderReadsTheSavedFormAndTracesWithDiagnostics) {
  G().gbDiagnostics = true;
  const fs::path file = AppFolder() / "Settings" / "Layouts.xml";
  auto saved = Parse(R"(<Layouts Version="2.0"><Layout Name="Ä € 😀"/></Layouts>)");
  fs::path name = file;
  fs::create_directories(file.parent_path());
  mFiles::SaveIndentedDoc(saved, name, false, false);

  XmlDocPtr doc = std::make_shared<XmlDoc>();
  bool bNewFile = true;
  mFiles::LoadDoc(doc, file, "Layouts", bNewFile);
  EXPECT_FALSE(bNewFile);
  EXPECT_EQ(Raw(*doc), Raw(*saved));
  EXPECT_THAT(ReadAnsi(AppFolder() / "DebugCurrent.log"),
              HasSubstr(", Source: mFiles.LoadDoc File:" + file.string() + "\r\n"));
}

TEST_F(mFilesTest, DamagedCopyLandsBesideTheBackupEvenInAFolderNamedXml) {
  const fs::path folder = AppFolder() / "old.xml";
  WriteBytes(folder / "Actions.xml", kBad);
  XmlDocPtr doc = std::make_shared<XmlDoc>();
  bool bNewFile = true;
  mFiles::LoadDoc(doc, folder / "Actions.xml", "Actions", bNewFile);
  EXPECT_FALSE(bNewFile);
  EXPECT_EQ(ReadBytes(folder / "Backup" / "Actions.err"), kBad);
  EXPECT_EQ(mFiles::IndentedXml(*doc), kDecl + "\r\n<Actions/>\r\n");
}

TEST_F(mFilesTest, LoaderPassesOnAFailedCopy) {
  const fs::path file = AppFolder() / "Settings" / "Folders.xml";
  const fs::path err = AppFolder() / "Settings" / "Backup" / "Folders.err";
  WriteBytes(file, kBad);
  WriteBytes(err, "older damage");
  Lock(err);
  XmlDocPtr doc = std::make_shared<XmlDoc>();
  bool bNewFile = false;
  const PendingError e = RaisedBy([&] { mFiles::LoadDoc(doc, file, "Folders", bNewFile); });
  EXPECT_EQ(e.number, ERR_VALIDATION);
  EXPECT_THAT(e.helpFile, HasSubstr("Copy To: \r\n" + err.string() + "\r\n")) << e.helpFile;
  const std::string report = HuntERR31::ErrReport();
  EXPECT_THAT(report, HasSubstr("    Call Stack: mFiles.CopyFile("));
  EXPECT_THAT(report, HasSubstr("    Call Stack: mFiles.LoadDoc("));
  EXPECT_EQ(ReadBytes(err), "older damage");
}

// --- Saver ------------------------------------------------------------------------

TEST_F(mFilesTest, SavedFileHasTheIndentedUtf16Form) {
  auto doc = Parse(
      "<Settings Version=\"4.0\"><Section Name=\"A &amp; &quot;B&quot; &lt;c&gt;\"><Properties>"
      "<Property Key=\"v\"/></Properties><Reports/></Section><!--note-->"
      "<Text>a &lt; b &gt; c &amp; \"q\"</Text><Mixed>x<b/>y</Mixed><Data><![CDATA[<raw>]]></Data>"
      "<?app run?></Settings>");
  const std::string before = Raw(*doc);
  fs::path file = AppFolder() / "Settings" / "Settings.xml";
  fs::create_directories(file.parent_path());
  mFiles::SaveIndentedDoc(doc, file, false, false);

  const std::string expected = kDecl +
                               "\r\n"
                               "<Settings Version=\"4.0\">\r\n"
                               "\t<Section Name=\"A &amp; &quot;B&quot; &lt;c&gt;\">\r\n"
                               "\t\t<Properties>\r\n"
                               "\t\t\t<Property Key=\"v\"/>\r\n"
                               "\t\t</Properties>\r\n"
                               "\t\t<Reports/>\r\n"
                               "\t</Section>\r\n"
                               "\t<!--note-->\r\n"
                               "\t<Text>a &lt; b &gt; c &amp; \"q\"</Text>\r\n"
                               "\t<Mixed>x<b/>y</Mixed>\r\n"
                               "\t<Data><![CDATA[<raw>]]></Data>\r\n"
                               "\t<?app run?>\r\n"
                               "</Settings>\r\n";
  const std::string bytes = ReadBytes(file);
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  EXPECT_EQ(Utf16Text(bytes), expected);
  EXPECT_EQ(bytes.size(), 2 + 2 * text::ToUtf16(expected).size());
  EXPECT_EQ(mFiles::IndentedXml(*doc), expected);
  EXPECT_EQ(Raw(*doc), before);  // the caller's document is not changed

  XmlDocPtr back = std::make_shared<XmlDoc>();
  bool bNewFile = true;
  mFiles::LoadDoc(back, file, "Settings", bNewFile);
  EXPECT_EQ(Raw(*back), before);
}

TEST_F(mFilesTest, ValuesComeBackUnchanged) {
  // Line breaks, tabs and carriage returns survive a save and a load.
  auto doc = std::make_shared<XmlDoc>();
  pugi::xml_node root = doc->append_child("Root");
  pugi::xml_node p = root.append_child("Property");
  p.append_attribute("Value").set_value("line 1\r\nline 2\tend ]]> \"'");
  root.append_child("Text").text().set("a\r\nb\tc");
  root.append_child("Note").append_child(pugi::node_comment).set_value("a--b-");
  root.append_child("Code").append_child(pugi::node_cdata).set_value("x]]>y");
  fs::path file = AppFolder() / "Values.xml";
  mFiles::SaveIndentedDoc(doc, file, false, false);
  XmlDocPtr back = std::make_shared<XmlDoc>();
  bool bNewFile = false;
  mFiles::LoadDoc(back, file, "Root", bNewFile);
  EXPECT_STREQ(back->child("Root").child("Property").attribute("Value").value(), "line 1\r\nline 2\tend ]]> \"'");
  EXPECT_STREQ(back->child("Root").child("Text").text().get(), "a\r\nb\tc");
  EXPECT_STREQ(back->child("Root").child("Note").first_child().value(), "a- -b- ");
  std::string cdata;
  for (pugi::xml_node c : back->child("Root").child("Code").children()) cdata += c.value();
  EXPECT_EQ(cdata, "x]]>y");
}

TEST_F(mFilesTest, SaveWithAndWithoutBackup) {
  const fs::path folder = AppFolder() / "Settings";
  const fs::path bak = folder / "Backup" / "ComboBar.xml";
  fs::path file = folder / "ComboBar.xml";
  fs::create_directories(folder);

  // No file yet: nothing to back up.
  mFiles::SaveIndentedDoc(Parse("<ComboBar Gen=\"1\"/>"), file, true, false);
  EXPECT_FALSE(fs::exists(bak));
  const std::string first = ReadBytes(file);
  EXPECT_THAT(Utf16Text(first), HasSubstr("<ComboBar Gen=\"1\"/>\r\n"));

  // The previous generation goes to the backup folder.
  mFiles::SaveIndentedDoc(Parse("<ComboBar Gen=\"2\"/>"), file, true, false);
  EXPECT_EQ(ReadBytes(bak), first);
  const std::string second = ReadBytes(file);
  EXPECT_THAT(Utf16Text(second), HasSubstr("<ComboBar Gen=\"2\"/>\r\n"));

  // Without a backup the backup copy stays as it is.
  mFiles::SaveIndentedDoc(Parse("<ComboBar Gen=\"3\"/>"), file, false, false);
  EXPECT_EQ(ReadBytes(bak), first);
  EXPECT_THAT(Utf16Text(ReadBytes(file)), HasSubstr("<ComboBar Gen=\"3\"/>\r\n"));
}

TEST_F(mFilesTest, SaveWithoutNameOrDocumentDoesNothing) {
  fs::path empty;
  fs::path file = AppFolder() / "Nothing.xml";
  EXPECT_EQ(RaisedBy([&] { mFiles::SaveIndentedDoc(Parse("<A/>"), empty, true, true); }).number, 0);
  EXPECT_EQ(RaisedBy([&] { mFiles::SaveIndentedDoc(nullptr, file, true, true); }).number, 0);
  EXPECT_TRUE(empty.empty());
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(fs::exists(AppFolder() / "Backup"));
  EXPECT_FALSE(fs::exists(AppFolder() / "Error.txt"));
}

TEST_F(mFilesTest, FailedSaveKeepsTheDocumentTextAndTheOldFiles) {
  const fs::path folder = AppFolder() / "Settings";
  fs::path file = folder / "Actions.xml";
  WriteBytes(file, "old");
  WriteBytes(folder / "Backup" / "Actions.xml", "older");
  auto doc = std::make_shared<XmlDoc>();
  doc->append_child("Actions").append_child("Bad Name").append_attribute("Rule").set_value("r1");

  const PendingError e = RaisedBy([&] { mFiles::SaveIndentedDoc(doc, file, true, false); });
  EXPECT_EQ(e.number, ERR_GENERAL);
  EXPECT_EQ(HuntERR31::ErrMethod(), "mFiles.SaveIndentedDoc");
  EXPECT_EQ(ReadBytes(file), "old");
  EXPECT_EQ(ReadBytes(folder / "Backup" / "Actions.xml"), "older");
  EXPECT_EQ(
      ReadAnsi(AppFolder() / "Error.txt"),
      "Time: 03/07/12 14:30:15, Source: mFiles.SaveIndentedDoc\r\n<Actions><Bad Name Rule=\"r1\"/></Actions>\r\n");
}

// --- Failing disks and files not known whole ------------------------------------------

// The names in a folder.
std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A write that fails part-way (a full disk, a failing one) leaves the file
// whole, so the next save's backup copy is whole too; nothing else is left
// behind.
TEST_F(mFilesTest, AFailedWriteLeavesTheFileAndItsBackupWhole) {
  for (const std::errc error : {std::errc::no_space_on_device, std::errc::io_error}) {
    SCOPED_TRACE(std::make_error_code(error).message());
    const fs::path folder = AppFolder() / "Settings";
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::path file = folder / "Settings.xml";
    const fs::path bak = folder / "Backup" / "Settings.xml";
    const auto save = [&](int gen) {
      return RaisedBy([&] {
        mFiles::SaveIndentedDoc(Parse("<Settings Gen=\"" + std::to_string(gen) + "\"/>"), file, true, false);
      });
    };
    ASSERT_EQ(save(1).number, 0);
    ASSERT_EQ(save(2).number, 0);
    const std::string whole = ReadBytes(file);

    P().machine().files().FailWrites(file, error, 40);
    for (int gen = 3; gen <= 4; ++gen) {
      EXPECT_EQ(save(gen).number, VBERR_PATH_FILE_ACCESS);
      EXPECT_EQ(ReadBytes(file), whole);
      EXPECT_EQ(ReadBytes(bak), whole);
    }
    EXPECT_EQ(Entries(folder), (std::vector<std::string>{"Backup", "Settings.xml"}));
    EXPECT_EQ(Entries(folder / "Backup"), std::vector<std::string>{"Settings.xml"});

    P().machine().files().HealWrites();
    ASSERT_EQ(save(5).number, 0);
    EXPECT_EQ(ReadBytes(bak), whole);
    EXPECT_THAT(Utf16Text(ReadBytes(file)), HasSubstr("<Settings Gen=\"5\"/>"));
  }
}

// A flush the disk refuses fails the save as a failed write does: the
// failure reaches the caller, the old file stays and is the backup copy, no
// temporary file is left.
TEST_F(mFilesTest, AFailedFlushFailsTheSaveAndKeepsTheOldFile) {
  const fs::path folder = AppFolder() / "Settings";
  fs::path file = folder / "Settings.xml";
  const auto save = [&](int gen) {
    return RaisedBy(
        [&] { mFiles::SaveIndentedDoc(Parse("<Settings Gen=\"" + std::to_string(gen) + "\"/>"), file, true, false); });
  };
  fs::create_directories(folder);
  ASSERT_EQ(save(1).number, 0);
  ASSERT_EQ(save(2).number, 0);
  const std::string whole = ReadBytes(file);

  P().machine().files().FailFlushes(file, std::errc::io_error);
  EXPECT_EQ(save(3).number, VBERR_PATH_FILE_ACCESS);
  P().machine().files().HealWrites();
  EXPECT_EQ(ReadBytes(file), whole);
  EXPECT_EQ(ReadBytes(folder / "Backup" / "Settings.xml"), whole) << "the backup copy is the last good generation";
  EXPECT_EQ(Entries(folder), (std::vector<std::string>{"Backup", "Settings.xml"}));
}

// --- Leftovers of writes cut short -------------------------------------------------------

// A save killed midway leaves its temporary file; a later start removes
// those whose process has ended, in the add-in's folders only, and only the
// writes' own files: not another process's that still runs, not a name of
// another form, not a link of that name nor what it leads to, not a folder.
TEST_F(mFilesTest, LeftoversOfEndedWritesAreRemoved) {
  platform::Windows& windows = P().machine().windows();
  const std::uint32_t ended = 3999001, running = 3999002;
  windows.AddProcess(ended);
  windows.EndProcess(ended, 1);
  windows.AddProcess(running);
  const std::string self = std::to_string(windows.GetCurrentProcessId());
  const fs::path elsewhere = root / "Elsewhere";
  G().gsMenusFileName = (AppFolder() / "My Menus" / "Work.xml").string();
  const auto temp = [](const std::string& name, std::uint32_t pid) {
    return platform::TemporaryFileName(name, pid, 3);
  };
  const struct {
    fs::path path;
    bool removed;
  } files[] = {
      {AppFolder() / "Settings" / temp("Settings.xml", ended), true},
      {AppFolder() / "Settings" / "Backup" / temp("Layouts.xml", ended), true},
      {AppFolder() / "Menus" / temp("Menus.bak.xml", ended), true},
      {AppFolder() / "Menus" / "Backup" / temp("Menus.xml", ended), true},
      {AppFolder() / "My Menus" / temp("Work.xml", ended), true},
      {AppFolder() / "Settings" / "Templates" / temp("Quillory.3.dot", ended), true},
      {AppFolder() / "Settings" / "Templates" / "Backup" / temp("Quillory.dot", ended), false},
      {AppFolder() / temp("Dialog.exe", ended), true},
      {AppFolder() / "Settings" / temp("ComboBar.xml", running), false},
      {AppFolder() / "Settings" / ("~Settings.xml." + self + ".1.tmp"), false},
      {AppFolder() / "Settings" / "~Settings.xml.tmp", false},
      {AppFolder() / "Settings" / "Settings.xml.3999001.1.tmp", false},
      {AppFolder() / "Settings" / "Settings.xml", false},
      {AppFolder() / "Themes" / temp("Blue.xml", ended), false},
      {elsewhere / temp("Outside.xml", ended), false},
  };
  for (const auto& f : files) WriteBytes(f.path, "leftover");
  // A link of the writes' form, to a file outside, and a folder of that form.
  fs::create_symlink(elsewhere / temp("Outside.xml", ended), AppFolder() / "Settings" / temp("Link.xml", ended));
  fs::create_directories(AppFolder() / "Menus" / temp("Folder.xml", ended));
  // A data folder that is a link to a folder elsewhere.
  fs::create_directories(elsewhere / "Linked");
  WriteBytes(elsewhere / "Linked" / temp("Menus.xml", ended), "leftover");
  fs::create_directory_symlink(elsewhere / "Linked", AppFolder() / "My Menus" / "Backup");

  mFiles::RemoveLeftoverFiles();

  for (const auto& f : files) EXPECT_EQ(fs::exists(f.path), !f.removed) << f.path;
  EXPECT_TRUE(fs::is_symlink(AppFolder() / "Settings" / temp("Link.xml", ended)));
  EXPECT_TRUE(fs::is_directory(AppFolder() / "Menus" / temp("Folder.xml", ended)));
  EXPECT_TRUE(fs::exists(elsewhere / "Linked" / temp("Menus.xml", ended)));
  EXPECT_FALSE(fs::exists(AppFolder() / "Error.log")) << Log();
}

// The backup copy holds the last good generation: a file that failed to
// load, or that this run never read, does not replace it; one read or
// written whole does. Without a backup copy the file written over is kept
// as one, whatever its state.
TEST_F(mFilesTest, OnlyAFileKnownWholeBecomesTheBackupCopy) {
  const struct {
    const char* name;
    std::optional<std::string> file;  // on disk before the load
    bool load;
    std::string backupAfter;
    bool backupBefore = true;
  } cases[] = {
      {"damaged and loaded", kBad, true, kBak},
      {"never read", kGood, false, kBak},
      {"loaded whole", kGood, true, kGood},
      {"never read, no backup copy yet", kGood, false, kGood, false},
      {"damaged, no backup copy yet", kBad, false, kBad, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = AppFolder() / ("Known" + std::to_string(++n));
    fs::path file = folder / "Layouts.xml";
    const fs::path bak = folder / "Backup" / "Layouts.xml";
    if (c.file) WriteBytes(file, *c.file);
    if (c.load) {
      // The damaged file has no backup copy to fall back on: it stays in
      // place, and a good backup copy appears only now, as another
      // process's save might leave it.
      XmlDocPtr doc = std::make_shared<XmlDoc>();
      bool bNewFile = false;
      mFiles::LoadDoc(doc, file, "Layouts", bNewFile);
    }
    if (c.backupBefore) WriteBytes(bak, kBak);
    mFiles::SaveIndentedDoc(Parse("<Layouts Gen=\"new\"/>"), file, true, false);
    EXPECT_EQ(ReadBytes(bak), c.backupAfter);
    EXPECT_THAT(Utf16Text(ReadBytes(file)), HasSubstr("<Layouts Gen=\"new\"/>"));
  }
}

// --- Files that are not well-formed XML --------------------------------------------

// Whatever a conforming parser refuses, and any fault of the encoding, is a
// damaged file: kept as the damaged copy, recorded, replaced by the backup
// copy; and the next save leaves that backup copy good.
TEST_F(mFilesTest, AFileThatIsNotWellFormedIsDamaged) {
  std::string deep;
  for (int i = 0; i < 40000; ++i) deep += "<Settings>";
  for (int i = 0; i < 40000; ++i) deep += "</Settings>";
  std::u16string surrogate = u"<Settings><Property Key=\"x\"/></Settings>";
  surrogate[25] = 0xD800;
  std::string utf16Surrogate = "\xFF\xFE";
  for (char16_t c : surrogate) {
    utf16Surrogate += static_cast<char>(c & 0xFF);
    utf16Surrogate += static_cast<char>(c >> 8);
  }
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"a second root appended", kGood + "\r\n<Settings><Property Key=\"appended\"/></Settings>\r\n"},
      {"text after the root", kGood + "text"},
      {"an undefined entity", "<Settings><Property Key=\"&file;\"/></Settings>"},
      {"an attribute twice", "<Settings><Property Key=\"a\" Key=\"b\"/></Settings>"},
      {"< in a value", "<Settings><Property Key=\"a<b\"/></Settings>"},
      {"a bare &", "<Settings><Property Key=\"a & b\"/></Settings>"},
      {"Windows-1252 text", "<Settings><Property Key=\"Caf\xE9\"/></Settings>"},
      {"ISO-8859-1 declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Settings/>"},
      {"a lone surrogate", utf16Surrogate},
      {"nested 40,000 deep", deep},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = AppFolder() / ("Damaged" + std::to_string(++n));
    fs::path file = folder / "Settings.xml";
    const fs::path bak = folder / "Backup" / "Settings.xml";
    WriteBytes(file, c.bytes);
    WriteBytes(bak, kBak);
    fs::remove(AppFolder() / "Error.log");

    XmlDocPtr doc = std::make_shared<XmlDoc>();
    bool bNewFile = true;
    mFiles::LoadDoc(doc, file, "Settings", bNewFile);
    EXPECT_FALSE(bNewFile);
    EXPECT_STREQ(doc->child("Settings").child("Property").attribute("Key").value(), "backup");
    EXPECT_EQ(ReadBytes(folder / "Backup" / "Settings.err"), c.bytes);
    EXPECT_EQ(ReadBytes(file), kBak);
    const std::string log = Log();
    EXPECT_EQ(Count(log, "Error: LoadDoc Error Report '"), 1u) << log;

    mFiles::SaveIndentedDoc(doc, file, true, false);
    EXPECT_EQ(ReadBytes(bak), kBak);
  }
}

// A document deeper than any data file is not written: the save fails and
// the old file stays.
TEST_F(mFilesTest, ADocumentNestedDeeperThanTheLimitIsNotWritten) {
  fs::path file = AppFolder() / "Settings" / "Folders.xml";
  WriteBytes(file, kGood);
  auto doc = std::make_shared<XmlDoc>();
  pugi::xml_node e = doc->append_child("Folders");
  for (int i = 1; i < 40000; ++i) e = e.append_child("Folder");
  const PendingError raised = RaisedBy([&] { mFiles::SaveIndentedDoc(doc, file, true, false); });
  EXPECT_EQ(raised.number, ERR_GENERAL);
  EXPECT_EQ(HuntERR31::ErrMethod(), "mFiles.SaveIndentedDoc");
  EXPECT_EQ(ReadBytes(file), kGood);
}

// --- Copy, delete, folders --------------------------------------------------------

TEST_F(mFilesTest, CopyFileRules) {
  const fs::path from = AppFolder() / "from.txt";
  const fs::path to = AppFolder() / "to.txt";
  const fs::path missing = AppFolder() / "missing.txt";
  WriteBytes(from, "new");

  mFiles::CopyFile(missing, to, true);  // missing source: nothing
  EXPECT_FALSE(fs::exists(to));
  mFiles::CopyFile(from, to, false);  // no target yet: copied
  EXPECT_EQ(ReadBytes(to), "new");
  WriteBytes(to, "old");
  mFiles::CopyFile(from, to, false);  // no overwrite: unchanged
  EXPECT_EQ(ReadBytes(to), "old");
  mFiles::CopyFile(from, to, true);
  EXPECT_EQ(ReadBytes(to), "new");
  EXPECT_FALSE(fs::exists(AppFolder() / "Error.log"));
}

TEST_F(mFilesTest, FailedCopyCarriesTheCopyMessage) {
  const fs::path from = AppFolder() / "from.txt";
  const fs::path lockedTarget = AppFolder() / "locked.txt";
  const fs::path noFolder = AppFolder() / "Nowhere" / "to.txt";
  WriteBytes(from, "data");
  WriteBytes(lockedTarget, "held");
  Lock(lockedTarget);
  const struct {
    fs::path to;
    std::string description;
  } cases[] = {{noFolder, "Path not found"}, {lockedTarget, "Permission denied"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to.string());
    const PendingError e = RaisedBy([&] { mFiles::CopyFile(from, c.to, true); });
    EXPECT_EQ(e.number, ERR_VALIDATION);
    EXPECT_EQ(e.helpFile, "The operation failed when attempting to copy the following files.\r\n\r\nCopy From:\r\n" +
                              from.string() + "\r\n\r\nCopy To: \r\n" + c.to.string() +
                              "\r\n\r\nError Description:  " + c.description);
    EXPECT_EQ(HuntERR31::ErrMethod(), "mFiles.CopyFile");
    EXPECT_THAT(HuntERR31::ErrReport(), HasSubstr("    Error Name: ERR_VALIDATION \r\n"));
  }
  EXPECT_EQ(ReadBytes(lockedTarget), "held");
}

TEST_F(mFilesTest, PathHelpers) {
  const struct {
    std::string path, parent, name, base;
  } cases[] = {
      {"/a/b/Menus.bak.xml", "/a/b", "Menus.bak.xml", "Menus.bak"},
      {"/a/b/", "/a", "", ""},
      {"/a/b", "/a", "b", "b"},
      {"/Data/", "/", "", ""},
      {"/a.d/Menus", "/a.d", "Menus", "Menus"},
      {"rel/Settings.xml", "rel", "Settings.xml", "Settings"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(mFiles::GetParentFolderName(c.path).string(), c.parent);
    EXPECT_EQ(mFiles::GetFileName(c.path), c.name);
    EXPECT_EQ(mFiles::GetBaseName(c.path), c.base);
  }
  EXPECT_EQ(mFiles::GetFileName("Settings.xml"), "Settings.xml");
  EXPECT_EQ(mFiles::GetBaseName("Settings.xml"), "Settings");
  const PendingError e = RaisedBy([] { mFiles::GetParentFolderName("Settings.xml"); });
  EXPECT_EQ(e.number, VBERR_INVALID_CALL);
  EXPECT_EQ(HuntERR31::ErrMethod(), "mFiles.GetParentFolderName");
}

// A name joined inside a folder: what Windows would take outside it, or not
// as the name itself, is refused; "\" and "/" separate parts alike.
TEST(PathInFolderTest, ANameLeavingItsFolderIsRefused) {
  const fs::path folder = "/f";
  const std::string kRefused = "(refused)";
  const std::string e = "\xC3\xA9";             // one UTF-16 unit, two bytes
  const std::string clef = "\xF0\x9D\x84\x9E";  // two UTF-16 units
  const auto times = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  const struct {
    std::string name, joined;
  } cases[] = {
      {"Menus.xml.2.5.1", "/f/Menus.xml.2.5.1"},
      {"Menus.xml", "/f/Menus.xml"},
      {"sub\\Menus.xml", "/f/sub/Menus.xml"},
      {"sub/Menus.xml", "/f/sub/Menus.xml"},
      {".hidden", "/f/.hidden"},
      {" lead", "/f/ lead"},
      {"a..b", "/f/a..b"},
      {"CONSOLE.txt", "/f/CONSOLE.txt"},
      {"COM10", "/f/COM10"},
      {"LPT", "/f/LPT"},
      {"Menus.xml.1\\..\\..\\..\\..\\..\\Users\\User\\Documents\\thesis.txt", kRefused},
      {"..\\x", kRefused},
      {"../x", kRefused},
      {"a\\..\\b", kRefused},
      {"a/../../b", kRefused},
      {"..", kRefused},
      {".", kRefused},
      {".\\x", kRefused},
      {"C:", kRefused},
      {"C:evil.dll", kRefused},
      {"c:\\Windows\\System32\\evil.dll", kRefused},
      {"Menus.xml.x:stream", kRefused},
      {"\\\\server\\share\\x", kRefused},
      {"//server/share/x", kRefused},
      {"\\Windows\\System32\\evil.dll", kRefused},
      {"/etc/passwd", kRefused},
      {"NUL", kRefused},
      {"nul", kRefused},
      {"CON.txt", kRefused},
      {"con.tar.gz", kRefused},
      {"Con .txt", kRefused},
      {"COM1", kRefused},
      {"com9.log", kRefused},
      {"COM0", kRefused},
      {"LPT1", kRefused},
      {"lpt\xC2\xB9", kRefused},
      {"COM\xC2\xB3.txt", kRefused},
      {"AUX", kRefused},
      {"PRN.xml", kRefused},
      {"sub\\NUL", kRefused},
      {"Menus.xml.", kRefused},
      {"Menus.xml...", kRefused},
      {"Menus.xml ", kRefused},
      {"sub. \\x", kRefused},
      {"", kRefused},
      {"a\\\\b", kRefused},
      {"a\\", kRefused},
      {"a<b", kRefused},
      {"a>b", kRefused},
      {"a\"b", kRefused},
      {"a|b", kRefused},
      {"a?b", kRefused},
      {"a*b", kRefused},
      {"a\tb", kRefused},
      {std::string("a\0b", 3), kRefused},
      // The whole path "/f/" and the name against MAX_PATH, counted in
      // UTF-16 code units.
      {std::string(300, 'a'), kRefused},
      {std::string(256, 'a'), "/f/" + std::string(256, 'a')},
      {std::string(257, 'a'), kRefused},
      {times(e, 256), "/f/" + times(e, 256)},
      {times(e, 255) + clef, kRefused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("name \"" + c.name + "\"");
    std::string sRefusal = "(left)";
    const std::optional<fs::path> joined = mFiles::PathInFolder(folder, c.name, sRefusal);
    EXPECT_EQ(joined ? joined->string() : kRefused, c.joined);
    if (joined)
      EXPECT_EQ(sRefusal, "");
    else
      EXPECT_NE(sRefusal, "");
  }
}

TEST_F(mFilesTest, ExistenceTests) {
  WriteBytes(AppFolder() / "f.xml", "x");
  WriteBytes(AppFolder() / ".hidden.xml", "x");
  fs::create_directories(AppFolder() / "dir");
  EXPECT_TRUE(mFiles::FileExists(AppFolder() / "f.xml"));
  EXPECT_TRUE(mFiles::FileExists(AppFolder() / ".hidden.xml"));
  EXPECT_FALSE(mFiles::FileExists(AppFolder() / "dir"));
  EXPECT_FALSE(mFiles::FileExists(AppFolder() / "none.xml"));
  EXPECT_FALSE(mFiles::FileExists(""));
  EXPECT_TRUE(mFiles::FolderExists(AppFolder() / "dir"));
  EXPECT_TRUE(mFiles::FolderExists((AppFolder() / "dir").string() + "/"));
  EXPECT_FALSE(mFiles::FolderExists(AppFolder() / "f.xml"));
  EXPECT_FALSE(mFiles::FolderExists(AppFolder() / "none"));
  EXPECT_FALSE(mFiles::FolderExists(""));
}

TEST_F(mFilesTest, CreateFolderMakesOnlyTheLastLevel) {
  mFiles::CreateFolder(AppFolder() / "One");
  mFiles::CreateFolder((AppFolder() / "One").string() + "/");  // exists: no error
  EXPECT_TRUE(fs::is_directory(AppFolder() / "One"));
  const PendingError e = RaisedBy([&] { mFiles::CreateFolder(AppFolder() / "Two" / "Three"); });
  EXPECT_EQ(e.number, VBERR_PATH_NOT_FOUND);
  EXPECT_EQ(HuntERR31::ErrMethod(), "mFiles.CreateFolder");
  EXPECT_FALSE(fs::exists(AppFolder() / "Two"));
}

TEST_F(mFilesTest, DeleteFolderNeverRaises) {
  const fs::path folder = AppFolder() / "Templates";
  WriteBytes(folder / "a.xml", "a");
  WriteBytes(folder / "Sub" / "b.xml", "b");
  mFiles::DeleteFolder(folder);
  EXPECT_FALSE(fs::exists(folder));
  mFiles::DeleteFolder(folder);  // missing: no error
  EXPECT_FALSE(fs::exists(AppFolder() / "Error.log"));

  // A file held open elsewhere: recorded only, and the folder stays.
  WriteBytes(folder / "a.xml", "a");
  WriteBytes(folder / "Sub" / "b.xml", "b");
  Lock(folder / "Sub" / "b.xml");
  EXPECT_EQ(RaisedBy([&] { mFiles::DeleteFolder(folder); }).number, 0);
  EXPECT_EQ(ReadBytes(folder / "Sub" / "b.xml"), "b");
  const std::string log = Log();
  EXPECT_THAT(log, HasSubstr("    Error Name: ERR_SAVE_ONLY \r\n")) << log;
  EXPECT_THAT(log, HasSubstr("    Call Stack: mFiles.DeleteFolder("));
}

TEST_F(mFilesTest, FileSizeAndDeleteFile) {
  WriteBytes(AppFolder() / "five.bin", "12345");
  fs::create_directories(AppFolder() / "dir");
  EXPECT_EQ(mFiles::GetFileSize(AppFolder() / "five.bin"), 5);
  EXPECT_EQ(mFiles::GetFileSize(AppFolder() / "none.bin"), 0);
  EXPECT_EQ(mFiles::GetFileSize(AppFolder() / "dir"), 0);
  EXPECT_FALSE(fs::exists(AppFolder() / "Error.log"));

  mFiles::DeleteFile(AppFolder() / "none.bin");  // missing: nothing
  Lock(AppFolder() / "five.bin");
  EXPECT_EQ(RaisedBy([&] { mFiles::DeleteFile(AppFolder() / "five.bin"); }).number, VBERR_PERMISSION_DENIED);
  P().machine().files().Unlock(AppFolder() / "five.bin");
  mFiles::DeleteFile(AppFolder() / "five.bin");
  EXPECT_FALSE(fs::exists(AppFolder() / "five.bin"));
}

TEST_F(mFilesTest, RemoveOldDocFiles) {
  const fs::path folder = AppFolder() / "Settings";
  WriteBytes(folder / "Conversations.xml", "c");
  WriteBytes(folder / "Backup" / "Conversations.xml", "b");
  WriteBytes(folder / "Backup" / "Other.xml", "o");
  mFiles::RemoveOldDocFiles(folder / "Conversations.xml");
  EXPECT_FALSE(fs::exists(folder / "Conversations.xml"));
  EXPECT_FALSE(fs::exists(folder / "Backup" / "Conversations.xml"));
  EXPECT_TRUE(fs::exists(folder / "Backup" / "Other.xml"));

  // Without a Backup folder only the file goes; nothing there is an error.
  const fs::path other = AppFolder() / "Layouts" / "Layouts.xml";
  WriteBytes(other, "l");
  mFiles::RemoveOldDocFiles(other);
  EXPECT_FALSE(fs::exists(other));
  mFiles::RemoveOldDocFiles(other);
  EXPECT_FALSE(fs::exists(AppFolder() / "Layouts" / "Backup"));
}

// --- Links leading out of the add-in's folder ----------------------------------------

// On a machine kept in a folder, with the add-in's folder inside it (as the
// host installs it): nothing is written outside, whatever links lead there.
class mFilesLinkTest : public mFilesTest {
protected:
  void SetUp() override {
    mFilesTest::SetUp();
    Process::Clear();
    machine = platform::Machine::Open(root / "Machine");
    addIn = root / "Machine" / "Program Files" / "Tarnwick" / "Quillory";
    outside = root / "Outside";
    fs::create_directories(addIn);
    fs::create_directories(outside);
    clock = &machine->UseVirtualClock({2012, 3, 7, 14, 30, 15, 0});
    Process& p = Process::Reset(*machine);
    p.module.path = addIn / "Quillory.dll";
    p.g.gsAppFolder = addIn;
    p.g.gsErrorFileName = addIn / "Error.log";
    p.g.gsSettingsFileName = addIn / "Settings" / "Settings.xml";
    p.g.gsAppTitle = "Quillory";
    p.g.gsAppVersion = "2.1.197";
    FixLanguageFacts();
  }
  void TearDown() override {
    Process::Clear();
    mFilesTest::TearDown();
  }
  // Every file below the outside folder, with its bytes.
  std::map<std::string, std::string> Outside() const {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(outside))
      if (e.is_regular_file()) files[e.path().lexically_relative(outside).string()] = ReadBytes(e.path());
    return files;
  }

  fs::path addIn, outside;
};

TEST_F(mFilesLinkTest, ASettingsFileLinkedOutsideIsNotWritten) {
  WriteBytes(outside / "victim.xml", "outside");
  fs::create_directories(addIn / "Settings");
  fs::create_symlink(outside / "victim.xml", addIn / "Settings" / "Settings.xml");
  fs::path file = addIn / "Settings" / "Settings.xml";
  const PendingError e = RaisedBy([&] { mFiles::SaveIndentedDoc(Parse("<Settings/>"), file, true, false); });
  EXPECT_EQ(e.number, VBERR_PERMISSION_DENIED);
  EXPECT_TRUE(fs::is_symlink(addIn / "Settings" / "Settings.xml"));
  EXPECT_EQ(Outside(), (std::map<std::string, std::string>{{"victim.xml", "outside"}}));
}

TEST_F(mFilesLinkTest, ABackupFolderLinkedOutsideReceivesNoCopy) {
  fs::create_directories(outside / "Backups");
  const fs::path folder = addIn / "Settings";
  fs::path file = folder / "Layouts.xml";
  fs::create_directories(folder);
  mFiles::SaveIndentedDoc(Parse("<Layouts Gen=\"1\"/>"), file, false, false);
  const std::string first = ReadBytes(file);
  fs::create_directory_symlink(outside / "Backups", folder / "Backup");

  const PendingError e = RaisedBy([&] { mFiles::SaveIndentedDoc(Parse("<Layouts Gen=\"2\"/>"), file, true, false); });
  EXPECT_EQ(e.number, ERR_VALIDATION);
  EXPECT_THAT(e.helpFile, HasSubstr("Permission denied")) << e.helpFile;
  EXPECT_EQ(ReadBytes(file), first);

  // Nor does the loader put its damaged copy there.
  WriteBytes(file, kBad);
  XmlDocPtr doc = std::make_shared<XmlDoc>();
  bool bNewFile = false;
  EXPECT_EQ(RaisedBy([&] { mFiles::LoadDoc(doc, file, "Layouts", bNewFile); }).number, ERR_VALIDATION);
  EXPECT_TRUE(Outside().empty());
}

TEST_F(mFilesLinkTest, ADanglingErrorLogLinkOutsideGetsNothing) {
  fs::create_symlink(outside / "log.txt", addIn / "Error.log");
  fs::create_symlink(outside / "trace.txt", addIn / "DebugCurrent.log");
  TopLevel({"Test.Procedure"}, [] { Raise(ERR_SAVE_ONLY, "Recorded"); });
  HuntERR31::DebugLog("a trace line", false);
  EXPECT_TRUE(Outside().empty());
  EXPECT_FALSE(fs::exists(outside / "log.txt"));
}

// Folders are neither made nor emptied through a link leading outside, nor
// files deleted there; a link that stays inside is followed.
TEST_F(mFilesLinkTest, FoldersAndDeletionsStayInside) {
  WriteBytes(outside / "Templates" / "keep.xml", "keep");
  fs::create_directory_symlink(outside, addIn / "Linked");
  fs::create_directories(addIn / "Settings");
  fs::create_directory_symlink(outside / "Templates", addIn / "Settings" / "Templates");

  EXPECT_EQ(RaisedBy([&] { mFiles::CreateFolder(addIn / "Linked" / "New"); }).number, VBERR_PERMISSION_DENIED);
  EXPECT_THROW(mFiles::DeleteFile(addIn / "Linked" / "Templates" / "keep.xml"), fs::filesystem_error);
  EXPECT_EQ(RaisedBy([&] { mFiles::RemoveOldDocFiles(addIn / "Linked" / "Templates" / "keep.xml"); }).number,
            VBERR_PERMISSION_DENIED);
  mFiles::DeleteFolder(addIn / "Linked" / "Templates");    // recorded only
  mFiles::DeleteFolder(addIn / "Settings" / "Templates");  // the link itself goes
  EXPECT_FALSE(fs::exists(fs::symlink_status(addIn / "Settings" / "Templates")));
  EXPECT_EQ(Outside(), (std::map<std::string, std::string>{{"Templates/keep.xml", "keep"}}));

  fs::create_directories(addIn / "Real");
  fs::create_directory_symlink(addIn / "Real", addIn / "Alias");
  fs::path file = addIn / "Alias" / "Folders.xml";
  mFiles::SaveIndentedDoc(Parse("<Folders/>"), file, true, false);
  EXPECT_THAT(Utf16Text(ReadBytes(addIn / "Real" / "Folders.xml")), HasSubstr("<Folders/>"));
}

}  // namespace
}  // namespace qy::test
