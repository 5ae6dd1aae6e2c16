/*
 * Checks how the machine's shell judges requests to open files, folders, programs and addresses,
 * without anything being launched. Each ShellExecute call returns a result code, is added to the
 * list of executions and raises the Executed event, whether it succeeded or not. The files are
 * real ones in a temporary folder, while the associations and known programs belong to an
 * in-memory machine that is new for each test. Queued answers take precedence over the judgement
 * until they are used up.
 */
#include <gtest/gtest.h>

#include "platform/Machine.h"
#include "platform/Shell.h"
#include "tests/platform/TempFolder.h"

namespace qy::platform::testing {
namespace {

class ShellTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::filesystem::create_directories(folder.path() / "docs");
    WriteFile(folder.path() / "docs" / "Readme.txt", "x");
    WriteFile(folder.path() / "docs" / "Quillory.chm", "x");
    WriteFile(folder.path() / "docs" / "data.qyz", "x");
    WriteFile(folder.path() / "docs" / "noext", "x");
    // One letter is no runnable program, yet opening this file succeeds later, so the result rests
    // on the file being there and on its extension.
    WriteFile(folder.path() / "docs" / "Tool.exe", "x");
  }
  Shell& shell() { return machine->shell(); }
  std::string Doc(const std::string& name) { return (folder.path() / "docs" / name).string(); }

  TempFolder folder;
  std::unique_ptr<Machine> machine = Machine::InMemory();
};

TEST_F(ShellTest, RequestsAreJudgedLikeTheShellAndRecorded) {
  struct Case {
    std::string verb, file, directory;
    std::uint32_t result;
  };
  const std::string docs = (folder.path() / "docs").string();
  // The order matters: the checks after the loop pick the third and sixth entries by index. A
  // missing file in an existing folder gives SE_ERR_FNF, while a missing folder gives SE_ERR_PNF.
  const Case cases[] = {
      {"open", Doc("Readme.txt"), "", kShellExecuteSucceeded},
      {"", Doc("Readme.txt"), "", kShellExecuteSucceeded},   // the default verb
      {"OPEN", "Readme.txt", docs, kShellExecuteSucceeded},  // relative to the working folder
      {"print", Doc("Readme.txt"), "", kShellExecuteSucceeded},
      {"explore", Doc("Readme.txt"), "", SE_ERR_NOASSOC},  // no such verb for a document
      {"open", Doc("Missing.txt"), "", SE_ERR_FNF},
      {"open", (folder.path() / "nowhere" / "Missing.txt").string(), "", SE_ERR_PNF},
      {"open", Doc("data.qyz"), "", SE_ERR_NOASSOC},  // no association
      {"open", Doc("noext"), "", SE_ERR_NOASSOC},
      {"open", "", "", SE_ERR_FNF},
      {"open", "hh.exe", "", kShellExecuteSucceeded},  // a known program, found by name
      {"print", "hh.exe", "", SE_ERR_NOASSOC},
      {"open", "unknown.exe", "", SE_ERR_FNF},
      {"open", Doc("Tool.exe"), "", kShellExecuteSucceeded},
      {"open", docs, "", kShellExecuteSucceeded},  // a folder
      {"explore", docs, "", kShellExecuteSucceeded},
      {"print", docs, "", SE_ERR_NOASSOC},
      {"open", "https://www.example.com/help", "", kShellExecuteSucceeded},
      {"open", "mailto:support@example.com?subject=Hi", "", kShellExecuteSucceeded},
      {"open", "gopher://old.example.com", "", SE_ERR_NOASSOC},
  };
  std::vector<ShellExecution> raised;
  auto connection = shell().Executed.Connect([&](const ShellExecution& e) { raised.push_back(e); });
  for (const Case& c : cases) {
    EXPECT_EQ(shell().ShellExecute(0x1234, c.verb, c.file, "-p 1", c.directory, 1), c.result)
        << c.verb << " " << c.file;
  }
  // Refused requests are recorded and reported as well, so both lists are as long as the table.
  ASSERT_EQ(shell().Executions().size(), std::size(cases));
  ASSERT_EQ(raised.size(), std::size(cases));
  // The record keeps the request as it was made: the verb stays in capitals, and the file stays
  // relative instead of being joined with the folder.
  const ShellExecution& third = shell().Executions()[2];
  EXPECT_EQ(third.hwnd, 0x1234u);
  EXPECT_EQ(third.verb, "OPEN");
  EXPECT_EQ(third.file, "Readme.txt");
  EXPECT_EQ(third.parameters, "-p 1");
  EXPECT_EQ(third.directory, docs);
  EXPECT_EQ(third.showCmd, 1);
  EXPECT_TRUE(third.Succeeded());
  EXPECT_FALSE(shell().Executions()[5].Succeeded());
}

TEST_F(ShellTest, QueuedAnswersAndTheMachinesProgramsAndAssociations) {
  // Answers are used in the order they were queued, one for each call. The same request therefore
  // gives 0, then SE_ERR_DDEBUSY, and then the normal result once the queue is empty.
  shell().WillAnswer(0);
  shell().WillAnswer(SE_ERR_DDEBUSY);
  EXPECT_EQ(shell().ShellExecute(0, "open", Doc("Readme.txt"), "", "", 1), 0u);
  EXPECT_EQ(shell().ShellExecute(0, "open", Doc("Readme.txt"), "", "", 1), SE_ERR_DDEBUSY);
  EXPECT_EQ(shell().ShellExecute(0, "open", Doc("Readme.txt"), "", "", 1), kShellExecuteSucceeded);

  // The extension may be given without its dot and in capitals, and still matches data.qyz. Only
  // the listed verbs are accepted, so "edit" is refused below.
  shell().Associate("QYZ", {"open"});
  EXPECT_EQ(shell().ShellExecute(0, "open", Doc("data.qyz"), "", "", 1), kShellExecuteSucceeded);
  EXPECT_EQ(shell().ShellExecute(0, "edit", Doc("data.qyz"), "", "", 1), SE_ERR_NOASSOC);
  shell().RemoveAssociation(".txt");
  EXPECT_EQ(shell().ShellExecute(0, "open", Doc("Readme.txt"), "", "", 1), SE_ERR_NOASSOC);
  shell().AddProgram("Viewer.exe");
  // Program names are compared without regard to case, and a program accepts "runas" where a
  // document might not.
  EXPECT_EQ(shell().ShellExecute(0, "runas", "viewer.EXE", "", "", 1), kShellExecuteSucceeded);
  shell().ClearExecutions();
  EXPECT_TRUE(shell().Executions().empty());
}

}  // namespace
}  // namespace qy::platform::testing
