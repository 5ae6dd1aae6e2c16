#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "core/mShared.h"
#include "core/mTools.h"
#include "platform/Clipboard.h"
#include "platform/Processes.h"
#include "platform/Shell.h"
#include "platform/Win32.h"
#include "platform/win/Windows.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

class ShellExTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    FixLanguageFacts();
  }
  std::string Log() { return ReadAnsi(AppFolder() / "Error.log"); }
  bool Logged() { return std::filesystem::exists(AppFolder() / "Error.log"); }
  platform::Shell& Shell() { return machine->shell(); }

  // A program that writes its arguments, one a line, next to itself.
  std::filesystem::path Program(const std::filesystem::path& folder, const std::string& name) {
    const std::filesystem::path program = folder / name;
    WriteBytes(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    return program;
  }
  // The arguments the program wrote, once it has ended.
  std::string ArgumentsOf(const std::filesystem::path& program) {
    const std::filesystem::path file = program.string() + ".args";
    for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    for (int i = 0; i < 100 && machine->processes().RunningChildren() > 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return ReadBytes(file);
  }
};

TEST_F(ShellExTest, DocumentsAndAddressesGoToTheShell) {
  const std::filesystem::path notes = AppFolder() / "notes.txt";
  WriteBytes(notes, "x");
  Shell().Associate(".txt");
  EXPECT_TRUE(mShared::ShellEx(0, notes.string(), "", "", "open", platform::SW_SHOWNORMAL, false));
  EXPECT_TRUE(mShared::ShellEx(0, "http://www.example.com/help", "", "", "open", platform::SW_SHOWNORMAL, false));
  ASSERT_EQ(Shell().Executions().size(), 2u);
  EXPECT_EQ(Shell().Executions()[0].file, notes.string());
  EXPECT_EQ(Shell().Executions()[0].verb, "open");
  EXPECT_EQ(Shell().Executions()[1].file, "http://www.example.com/help");
  EXPECT_FALSE(Logged());
}

TEST_F(ShellExTest, FailuresAreLoggedWithTheShellsReason) {
  const std::string missing = (AppFolder() / "missing.doc").string();
  EXPECT_TRUE(mShared::ShellEx(0, missing, "", "", "open", 1, true));
  EXPECT_FALSE(Logged());
  EXPECT_FALSE(mShared::ShellEx(0, missing, "", "", "open", 1, false));
  EXPECT_THAT(Log(), HasSubstr("Error: File not found"));
  EXPECT_THAT(Log(), HasSubstr("Error Name: ERR_SAVE_ONLY"));

  Shell().WillAnswer(0);
  EXPECT_FALSE(mShared::ShellEx(0, missing, "", "", "open", 1, true));
  EXPECT_THAT(Log(), HasSubstr("Error: Unknown error"));

  struct Case {
    std::uint32_t result;
    const char* text;
  };
  const Case cases[] = {{3, "Path not found"},
                        {5, "Access denied"},
                        {8, "Out of memory"},
                        {11, "Invalid EXE file or error in EXE image"},
                        {26, "A sharing violation occurred"},
                        {27, "Incomplete or invalid file association"},
                        {28, "DDE Time out"},
                        {29, "DDE transaction failed"},
                        {30, "DDE busy"},
                        {31, "No association for file extension"},
                        {32, "DLL not found"},
                        {4, "Unknown error"},
                        {25, "Unknown error"}};
  for (const Case& c : cases) EXPECT_EQ(mShared::ShellErrorText(c.result), c.text) << c.result;
}

TEST_F(ShellExTest, HelpStartsHhByItsFullPathWithTheTopicAsOneArgument) {
  const std::filesystem::path windows = root / "Windows";
  const std::filesystem::path hh = Program(windows, "hh.exe");
  machine->system().SetEnvironmentVariable("SystemRoot", windows.string());
  // Characters a shell would act on stay part of the one argument.
  const std::string topic = (AppFolder() / "Quillory.chm").string() + "::/html\\Introduction.htm; rm -rf \"$HOME\"";
  EXPECT_TRUE(mShared::ShellEx(0, "hh.exe", topic, "", "open", platform::SW_SHOWNORMAL, false));
  ASSERT_EQ(machine->processes().Started().size(), 1u);
  const platform::StartedProcess& started = machine->processes().Started()[0];
  EXPECT_EQ(started.program, hh);
  EXPECT_EQ(started.arguments, (std::vector<std::string>{hh.string(), topic}));
  EXPECT_EQ(ArgumentsOf(hh), topic + "\n");
  EXPECT_TRUE(Shell().Executions().empty());
  EXPECT_FALSE(Logged());
}

TEST_F(ShellExTest, AProgramThatIsNotThereIsNotFound) {
  // No Windows folder on this machine, and none found by searching.
  EXPECT_FALSE(mShared::ShellEx(0, "hh.exe", "x.chm", "", "open", 1, false));
  EXPECT_TRUE(machine->processes().Started().empty());
  EXPECT_THAT(Log(), HasSubstr("Error: File not found"));

  const std::filesystem::path tool = Program(root / "Tools", "tool.exe");
  EXPECT_FALSE(mShared::ShellEx(0, tool.string(), "", "", "print", 1, false));
  EXPECT_THAT(Log(), HasSubstr("Error: No association for file extension"));
  EXPECT_TRUE(machine->processes().Started().empty());
}

class SysInfoTest : public ShellExTest {};

TEST_F(SysInfoTest, StartsThePathOfTheRegistry) {
  const std::filesystem::path msinfo = Program(root / "Shared", "msinfo32.exe");
  mShared::WriteRegistry(1, platform::HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH",
                         msinfo.string(), false);
  mTools::StartSysInfo();
  ASSERT_EQ(machine->processes().Started().size(), 1u);
  EXPECT_EQ(machine->processes().Started()[0].arguments, std::vector<std::string>{msinfo.string()});
  ArgumentsOf(msinfo);
}

TEST_F(SysInfoTest, TheSharedToolsLocationNeedsTheProgramThere) {
  const std::filesystem::path folder = root / "Shared Tools";
  mShared::WriteRegistry(1, platform::HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO",
                         folder.string(), false);
  const std::filesystem::path msinfo = Program(folder, "MSINFO32.EXE");
  mTools::StartSysInfo();
  ASSERT_EQ(machine->processes().Started().size(), 1u);
  EXPECT_EQ(machine->processes().Started()[0].program, msinfo);
  ArgumentsOf(msinfo);
}

TEST_F(SysInfoTest, WithoutTheProgramTheUserIsTold) {
  mTools::StartSysInfo();  // never raises
  // The message went to the Dialog program as an OK box with the product title.
  EXPECT_EQ(G().gsMessage, "System Information Is unavailable at this time.");
  EXPECT_EQ(mShared::GetRegSetting("Dialog", "DialogType", "").Text(), "0");
  EXPECT_EQ(mShared::GetRegSetting("Dialog", "DialogCaption", "").Text(), "Quillory");
  for (const platform::StartedProcess& p : machine->processes().Started())
    EXPECT_EQ(p.program.filename(), "Dialog.exe");
}

class ClipboardKeepingTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    FixLanguageFacts();
  }
  platform::Clipboard& Clip() { return machine->clipboard(); }
  void Put(std::initializer_list<std::pair<std::uint32_t, std::string>> formats) {
    ASSERT_TRUE(Clip().OpenClipboard(0));
    Clip().EmptyClipboard();
    for (const auto& [format, data] : formats) Clip().SetClipboardData(format, data);
    Clip().CloseClipboard();
  }
  std::vector<std::uint32_t> Formats() {
    std::vector<std::uint32_t> out;
    Clip().OpenClipboard(0);
    for (std::uint32_t f = Clip().EnumClipboardFormats(0); f != 0; f = Clip().EnumClipboardFormats(f)) out.push_back(f);
    Clip().CloseClipboard();
    return out;
  }
};

TEST_F(ClipboardKeepingTest, RestorePutsBackEveryFormatThatWasKept) {
  const std::uint32_t rtf = Clip().RegisterClipboardFormat("Rich Text Format");
  const std::uint32_t html = Clip().RegisterClipboardFormat("HTML Format");
  Put({{rtf, std::string("{\\rtf1 Hello}\0", 14)},
       {platform::CF_TEXT, std::string("Hello\0", 6)},
       {html, "<b>Hello</b>"}});
  const std::vector<std::uint32_t> before = Formats();

  mTools::SaveClipboard();
  EXPECT_TRUE(G().gbClipboardSaved);
  // The add-in borrows the clipboard.
  Put({{platform::CF_DIB, std::string(60, 'x')}});

  mTools::RestoreClipboard();
  EXPECT_FALSE(G().gbClipboardSaved);
  EXPECT_EQ(Formats(), before);
  EXPECT_EQ(Clip().Peek(rtf), std::string("{\\rtf1 Hello}\0", 14));
  EXPECT_EQ(Clip().Peek(platform::CF_TEXT), std::string("Hello\0", 6));
  EXPECT_EQ(Clip().Peek(html), "<b>Hello</b>");
  EXPECT_FALSE(Clip().IsClipboardFormatAvailable(platform::CF_DIB));
  EXPECT_FALSE(Clip().IsOpen());
}

TEST_F(ClipboardKeepingTest, AnEmptyClipboardComesBackEmptyAndASecondSaveReplacesTheFirst) {
  mTools::SaveClipboard();
  Put({{platform::CF_TEXT, std::string("borrowed\0", 9)}});
  mTools::RestoreClipboard();
  EXPECT_TRUE(Formats().empty());

  Put({{platform::CF_TEXT, std::string("first\0", 6)}});
  mTools::SaveClipboard();
  Put({{platform::CF_TEXT, std::string("second\0", 7)}});
  mTools::SaveClipboard();
  Put({});
  mTools::RestoreClipboard();
  EXPECT_EQ(Clip().Peek(platform::CF_TEXT), std::string("second\0", 7));
}

TEST_F(ClipboardKeepingTest, AClipboardHeldElsewhereIsLeftAlone) {
  Put({{platform::CF_TEXT, std::string("mine\0", 5)}});
  Clip().HoldByOtherProgram(true);
  mTools::SaveClipboard();
  EXPECT_TRUE(G().gbClipboardSaved);
  mTools::RestoreClipboard();  // cannot open it either
  EXPECT_FALSE(G().gbClipboardSaved);
  Clip().HoldByOtherProgram(false);
  EXPECT_EQ(Clip().Peek(platform::CF_TEXT), std::string("mine\0", 5));
}

}  // namespace
}  // namespace qy::test
