/*
 * Drives the machine's process table with three kinds of process: real children, real processes it
 * did not start, and emulated ones that exist only in the machine. A test typically starts the
 * helper program, waits on the returned handle, and then reads the exit code or a file the child
 * wrote. The wait has to come first, because the child writes and exits in its own time.
 * WaitForSingleObject simply waits, while WaitPumping also runs the message loop and takes the
 * virtual clock along. Failures are checked through the last error of the same machine.
 */
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/platform/services/ServicesFixture.h"

namespace qy::platform::testing {
namespace {

using ProcessTest = ServicesTest;

TEST_F(ProcessTest, ArgumentsReachTheChildAsGivenWithoutAShell) {
  const auto out = folder.path() / "args.txt";
  // A shell would change these: it would split the first, run the second, expand the star, strip
  // the quotes and end at the semicolon with status 9. The empty string must survive as an
  // argument of its own, which shows as an empty line in the child's output.
  const std::vector<std::string> tricky = {"two words", "$(touch pwned)", "*", "a\"b'c", "; exit 9", ""};
  std::vector<std::string> args = {"args", out.string()};
  args.insert(args.end(), tricky.begin(), tricky.end());
  // The working folder is the temporary one, so a command run by a shell would leave its "pwned"
  // file where the check below looks for it.
  const ProcessInformation info = Start(args, folder.path());
  ASSERT_NE(info.hProcess, 0u);
  ASSERT_EQ(processes().WaitForSingleObject(info.hProcess, INFINITE), WAIT_OBJECT_0);

  // The child writes its whole argv, one entry a line, so the program path that Start puts in
  // front comes first, then the command word and the output path.
  std::string expected = ChildProgram().string() + "\nargs\n" + out.string() + "\n";
  for (const auto& a : tricky) expected += a + "\n";
  EXPECT_EQ(ReadFile(out), expected);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "pwned"));
  ASSERT_EQ(processes().Started().size(), 1u);
  EXPECT_EQ(processes().Started()[0].pid, info.dwProcessId);
  EXPECT_EQ(processes().Started()[0].directory, folder.path());
  EXPECT_TRUE(processes().CloseHandle(info.hProcess));
}

TEST_F(ProcessTest, ExitCodeIsStillActiveWhileRunningAndTheStatusAfterwards) {
  // One minute is far longer than the checks need, so this child is surely still running until the
  // test terminates it.
  const ProcessInformation running = Start({"sleep", "60000"});
  const ProcessInformation quick = Start({"exit", "7"});
  std::uint32_t code = 0;
  ASSERT_TRUE(processes().GetExitCodeProcess(running.hProcess, code));
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_EQ(processes().WaitForSingleObject(running.hProcess, 0), WAIT_TIMEOUT);
  EXPECT_EQ(processes().WaitForSingleObject(running.hProcess, 20), WAIT_TIMEOUT);

  EXPECT_EQ(processes().WaitForSingleObject(quick.hProcess, INFINITE), WAIT_OBJECT_0);
  ASSERT_TRUE(processes().GetExitCodeProcess(quick.hProcess, code));
  EXPECT_EQ(code, 7u);
  // Reaped as soon as it ended: no zombie keeps the id.
  EXPECT_FALSE(PidExists(quick.dwProcessId));

  // The code handed to TerminateProcess becomes the exit code that the handle reports, here 5. The
  // wait in between is needed because the code is read only once the process has ended.
  ASSERT_TRUE(processes().TerminateProcess(running.hProcess, 5));
  EXPECT_EQ(processes().WaitForSingleObject(running.hProcess, INFINITE), WAIT_OBJECT_0);
  ASSERT_TRUE(processes().GetExitCodeProcess(running.hProcess, code));
  EXPECT_EQ(code, 5u);
  EXPECT_FALSE(PidExists(running.dwProcessId));
  // An ended process cannot be terminated again.
  EXPECT_FALSE(processes().TerminateProcess(running.hProcess, 1));
  EXPECT_EQ(machine->system().GetLastError(), static_cast<std::uint32_t>(ERROR_ACCESS_DENIED));
  // Both children have ended by now, one by itself and one by force, so neither may still be
  // counted although their handles are open.
  EXPECT_EQ(processes().RunningChildren(), 0u);
}

TEST_F(ProcessTest, AChildNobodyWaitsForLeavesNoZombie) {
  const ProcessInformation info = Start({"exit", "0"});
  const std::uint32_t pid = info.dwProcessId;
  // Closing the only handle neither ends the child nor cancels its reaping; the child may still be
  // running at this point.
  ASSERT_TRUE(processes().CloseHandle(info.hProcess));
  // Nobody waits but the child's own reaping thread, which notes the end
  // only after it has reaped the child, so the id goes a moment before the
  // note. Wait (bounded) for the note itself; by then no zombie may keep
  // the id.
  ASSERT_TRUE(RealTimeUntil([&] { return processes().RunningChildren() == 0; }));
  EXPECT_FALSE(PidExists(pid));
  // Its id no longer opens.
  EXPECT_EQ(processes().OpenProcess(PROCESS_ALL_ACCESS, false, pid), 0u);
}

TEST_F(ProcessTest, TheChildFindsTheMachineFolderAndItsWorkingFolder) {
  const auto env = folder.path() / "env.txt";
  const auto cwd = folder.path() / "cwd.txt";
  const auto work = folder.path() / "work";
  std::filesystem::create_directories(work);
  // The child writes the variable's value into the file, and it must equal the folder the fixture
  // opened its machine in. Both children run side by side, each with a file of its own.
  const ProcessInformation a = Start({"env", kMachineFolderVariable, env.string()});
  const ProcessInformation b = Start({"cwd", cwd.string()}, work);
  ASSERT_EQ(processes().WaitForSingleObject(a.hProcess, INFINITE), WAIT_OBJECT_0);
  ASSERT_EQ(processes().WaitForSingleObject(b.hProcess, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(ReadFile(env), machine->folder().string());
  // The system reports a working folder with symbolic links resolved, so the expected path is made
  // canonical too; otherwise a temporary folder reached through a link would fail the comparison.
  EXPECT_EQ(std::filesystem::path(ReadFile(cwd)), std::filesystem::canonical(work));

  // A machine in memory has no folder to hand on.
  auto memory = Machine::InMemory();
  ProcessInformation c;
  // Start always uses the fixture's machine, so this child is created directly on the in-memory
  // one. It writes to the same file, which the helper truncates first, so the earlier folder path
  // cannot remain in it.
  ASSERT_TRUE(memory->processes().CreateProcess(
      ChildProgram(), {ChildProgram().string(), "env", kMachineFolderVariable, env.string()}, {}, c));
  ASSERT_EQ(memory->processes().WaitForSingleObject(c.hProcess, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(ReadFile(env), "<unset>");
}

TEST_F(ProcessTest, FailuresToStartAnswerWindowsErrors) {
  // The name has no .exe extension on purpose: an .exe is started even without an execute bit, so
  // only another name can give the access error.
  const auto text = folder.path() / "notes";
  WriteFile(text, "not a program");
  ::chmod(text.c_str(), 0644);
  struct Case {
    std::filesystem::path program;
    std::filesystem::path directory;
    long error;
  };
  const Case cases[] = {
      {folder.path() / "missing.exe", {}, ERROR_FILE_NOT_FOUND},
      {ChildProgram(), folder.path() / "no-such-folder", ERROR_DIRECTORY},
      {text, {}, ERROR_ACCESS_DENIED},
      {{}, {}, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    // The fields start at 99 so that the zero checked below proves that a failed call clears the
    // process handle, and does not merely leave it as it was.
    ProcessInformation info{99, 99};
    EXPECT_FALSE(processes().CreateProcess(c.program, {}, c.directory, info)) << c.program;
    EXPECT_EQ(machine->system().GetLastError(), static_cast<std::uint32_t>(c.error)) << c.program;
    EXPECT_EQ(info.hProcess, 0u);
  }
  // A failed start is not recorded: the list holds only processes that came into being.
  EXPECT_TRUE(processes().Started().empty());
}

TEST_F(ProcessTest, ARelativeProgramIsFoundFromTheCurrentFolder) {
  const auto work = folder.path() / "work";
  std::filesystem::create_directories(work);
  const auto out = folder.path() / "ran.txt";
  // The path is relative to the folder of the test program, while the child is given another
  // working folder. Looking the program up from the child's folder would miss it.
  const std::filesystem::path relative = std::filesystem::relative(ChildProgram());
  ProcessInformation info;
  // The first argument need not be the program's path; the child sees "child" as its argv[0] and
  // writes that.
  ASSERT_TRUE(processes().CreateProcess(relative, {"child", "args", out.string()}, work, info));
  ASSERT_EQ(processes().WaitForSingleObject(info.hProcess, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(ReadFile(out), "child\nargs\n" + out.string() + "\n");
}

TEST_F(ProcessTest, AnExeRunsWithoutAnExecuteBitAsOnWindows) {
  const auto copy = folder.path() / "Copy.exe";
  // Copying a file copies its permissions as well, so the execute bit has to be removed afterwards
  // for the test to mean anything.
  std::filesystem::copy_file(ChildProgram(), copy);
  ::chmod(copy.c_str(), 0644);
  ProcessInformation info;
  ASSERT_TRUE(processes().CreateProcess(copy, {copy.string(), "exit", "4"}, {}, info));
  ASSERT_EQ(processes().WaitForSingleObject(info.hProcess, INFINITE), WAIT_OBJECT_0);
  std::uint32_t code = 0;
  ASSERT_TRUE(processes().GetExitCodeProcess(info.hProcess, code));
  EXPECT_EQ(code, 4u);
}

TEST_F(ProcessTest, HandlesKeepTheirAccessRights) {
  const ProcessInformation child = Start({"sleep", "60000"});
  // Each handle carries the rights it was opened with, whatever other handles to the same process
  // allow. This one may read the exit code and wait, but not terminate.
  const HANDLE watch = processes().OpenProcess(PROCESS_QUERY_INFORMATION | SYNCHRONIZE, false, child.dwProcessId);
  ASSERT_NE(watch, 0u);
  EXPECT_EQ(processes().GetProcessId(watch), child.dwProcessId);
  std::uint32_t code = 0;
  ASSERT_TRUE(processes().GetExitCodeProcess(watch, code));
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_FALSE(processes().TerminateProcess(watch, 1));
  EXPECT_EQ(machine->system().GetLastError(), static_cast<std::uint32_t>(ERROR_ACCESS_DENIED));

  // Without SYNCHRONIZE the wait fails at once with WAIT_FAILED, which differs from the
  // WAIT_TIMEOUT that a running process gives to a handle with that right.
  const HANDLE query = processes().OpenProcess(PROCESS_QUERY_INFORMATION, false, child.dwProcessId);
  EXPECT_EQ(processes().WaitForSingleObject(query, 0), WAIT_FAILED);
  // The reverse case: this handle can end the process but not ask for its exit code. The end it
  // causes is then seen through the watching handle, as both refer to one process.
  const HANDLE killer = processes().OpenProcess(PROCESS_TERMINATE, false, child.dwProcessId);
  EXPECT_FALSE(processes().GetExitCodeProcess(killer, code));
  ASSERT_TRUE(processes().TerminateProcess(killer, 9));
  EXPECT_EQ(processes().WaitForSingleObject(watch, INFINITE), WAIT_OBJECT_0);
  ASSERT_TRUE(processes().GetExitCodeProcess(watch, code));
  EXPECT_EQ(code, 9u);

  for (const HANDLE h : {watch, query, killer, child.hProcess}) EXPECT_TRUE(processes().CloseHandle(h));
  // A closed handle is no longer valid, so a second close fails.
  EXPECT_FALSE(processes().CloseHandle(watch));
  EXPECT_EQ(machine->system().GetLastError(), static_cast<std::uint32_t>(ERROR_INVALID_HANDLE));
}

TEST_F(ProcessTest, OtherProcessesAreWatchedButNeverKilled) {
  // The parent of the test program: a real process this one did not start.
  const auto parent = static_cast<std::uint32_t>(::getppid());
  // Opening with full rights succeeds, yet termination is refused below: for a real process the
  // table did not start, the rights of the handle are not enough.
  const HANDLE other = processes().OpenProcess(PROCESS_ALL_ACCESS, false, parent);
  ASSERT_NE(other, 0u);
  std::uint32_t code = 0;
  ASSERT_TRUE(processes().GetExitCodeProcess(other, code));
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_FALSE(processes().TerminateProcess(other, 1));
  EXPECT_TRUE(PidExists(parent));

  // An emulated process of the Windows table ends through it.
  win().AddProcess(0x7FFFFF01);
  const HANDLE emulated = processes().OpenProcess(PROCESS_ALL_ACCESS, false, 0x7FFFFF01);
  ASSERT_NE(emulated, 0u);
  // An emulated process has no host process behind it; it ends in the machine's own table and
  // keeps the given code, 12, for handles still open.
  ASSERT_TRUE(processes().TerminateProcess(emulated, 12));
  EXPECT_FALSE(win().IsProcessAlive(0x7FFFFF01));
  ASSERT_TRUE(processes().GetExitCodeProcess(emulated, code));
  EXPECT_EQ(code, 12u);

  // The calling process leaves through its exit handler.
  std::uint32_t exitCode = 99;
  processes().SetExitHandler([&](std::uint32_t c) { exitCode = c; });
  EXPECT_TRUE(processes().TerminateProcess(processes().GetCurrentProcess(), 0));
  EXPECT_EQ(exitCode, 0u);
}

// A watched process that has exited has ended, even while its parent has
// not collected it yet (it stays in the process table until then).
TEST_F(ProcessTest, AnExitedProcessNotYetCollectedHasEnded) {
  // A process this one did not start through the table: it runs until the
  // pipe closes, and nobody reaps it until the end of the test.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child drops its own copy of the write end; otherwise the pipe would never count as closed
  // and its read would block for good. It leaves through _exit, which skips the exit handlers and
  // stream buffers inherited from the test program.
  if (child == 0) {
    ::close(fds[1]);
    char c = 0;
    // Nothing is ever written, so read blocks until the parent closes its end and then returns 0,
    // which ends the loop. Only an interrupted call is repeated.
    while (::read(fds[0], &c, 1) < 0 && errno == EINTR) {
    }
    ::_exit(3);
  }
  ::close(fds[0]);
  const auto pid = static_cast<std::uint32_t>(child);
  const HANDLE watch = processes().OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, false, pid);
  ASSERT_NE(watch, 0u);
  std::uint32_t code = 0;
  ASSERT_TRUE(processes().GetExitCodeProcess(watch, code));
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_EQ(processes().WaitForSingleObject(watch, 0), WAIT_TIMEOUT);

  // It exits; waiting with WNOWAIT returns once it has, and leaves it
  // uncollected.
  ::close(fds[1]);
  siginfo_t info{};
  int rc;
  do {
    rc = ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT);
  } while (rc < 0 && errno == EINTR);
  ASSERT_EQ(rc, 0);
  // The uncollected child still answers to its id, which is what separates this case from a
  // process that is gone altogether.
  ASSERT_TRUE(PidExists(pid));

  EXPECT_FALSE(win().IsProcessAlive(pid));
  ASSERT_TRUE(processes().GetExitCodeProcess(watch, code));
  // Only the change away from STILL_ACTIVE is checked, not the child's actual code of 3.
  EXPECT_NE(code, STILL_ACTIVE);
  EXPECT_EQ(processes().WaitForSingleObject(watch, 0), WAIT_OBJECT_0);
  EXPECT_EQ(processes().WaitPumping(watch, 1000), WAIT_OBJECT_0);
  // Handles opened earlier keep working, but an ended process cannot be opened anew; its id is
  // answered like one that does not exist.
  EXPECT_EQ(processes().OpenProcess(SYNCHRONIZE, false, pid), 0u);
  EXPECT_EQ(machine->system().GetLastError(), static_cast<std::uint32_t>(ERROR_INVALID_PARAMETER));
  EXPECT_TRUE(processes().CloseHandle(watch));

  // This collects the child and also proves that the process table left it alone: had anything
  // reaped it before, waitpid would return -1.
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
}

TEST_F(ProcessTest, WaitPumpingRunsTimersWhileTheChildRuns) {
  int ticks = 0;
  // The timer is due every 50 ms of the virtual clock, while the child sleeps 400 ms of real time,
  // so it has room to fire during the wait.
  win().SetTimer(0, 0, 50, [&](HWND, std::uint32_t, std::uintptr_t, std::uint32_t) { ++ticks; });
  const ProcessInformation child = Start({"sleep", "400"});
  const std::uint64_t start = Now();
  EXPECT_EQ(processes().WaitPumping(child.hProcess, INFINITE), WAIT_OBJECT_0);
  EXPECT_GT(ticks, 0);
  // The virtual clock went along with the wait.
  EXPECT_GE(Now() - start, static_cast<std::uint64_t>(ticks) * 50);
  EXPECT_FALSE(PidExists(child.dwProcessId));

  // A time-out counts on the machine clock.
  const ProcessInformation slow = Start({"sleep", "60000"});
  const std::uint64_t before = Now();
  // A time-out ends only the wait. The child goes on running, so the test terminates it and waits
  // for its end.
  EXPECT_EQ(processes().WaitPumping(slow.hProcess, 200), WAIT_TIMEOUT);
  EXPECT_GE(Now() - before, 200u);
  processes().TerminateProcess(slow.hProcess, 0);
  EXPECT_EQ(processes().WaitForSingleObject(slow.hProcess, INFINITE), WAIT_OBJECT_0);
}

TEST_F(ProcessTest, WaitPumpingForAnEmulatedProcessEndsThroughTheLoopOrReportsAStuckLoop) {
  win().AddProcess(0x7FFFFF02);
  const HANDLE h = processes().OpenProcess(SYNCHRONIZE, false, 0x7FFFFF02);
  // Nothing is set that could end it.
  EXPECT_THROW(processes().WaitPumping(h, INFINITE), LoopStuck);
  // A timer of the loop ends it.
  win().SetTimer(0, 0, 300, [&](HWND, std::uint32_t, std::uintptr_t id, std::uint32_t) {
    // The timer removes itself first, so it fires just once; then it ends the process, which lets
    // the pumping wait return.
    win().KillTimer(0, id);
    win().EndProcess(0x7FFFFF02, 0);
  });
  const std::uint64_t start = Now();
  EXPECT_EQ(processes().WaitPumping(h, INFINITE), WAIT_OBJECT_0);
  // The wait cannot end before the timer is due, so at least its 300 ms have passed on the machine
  // clock.
  EXPECT_GE(Now() - start, 300u);
}

TEST_F(ProcessTest, AProgramOfTheEmulatedWindowsIsRecordedAndRunsNothing) {
  const auto msiexec = folder.path() / "Windows" / "System32" / "msiexec.exe";
  processes().EmulateProgram(msiexec);
  // The "." in this spelling shows that programs are matched by normalized path and not by the raw
  // text.
  EXPECT_TRUE(processes().IsEmulatedProgram(folder.path() / "Windows" / "." / "System32" / "msiexec.exe"));
  ProcessInformation info;
  ASSERT_TRUE(processes().CreateProcess(msiexec, {msiexec.string(), "/i", "C:/a b/Quillory.msi"}, {}, info))
      << "the file need not exist";
  ASSERT_EQ(processes().Started().size(), 1u);
  EXPECT_EQ(processes().Started()[0].program, msiexec);
  EXPECT_EQ(processes().Started()[0].arguments,
            (std::vector<std::string>{msiexec.string(), "/i", "C:/a b/Quillory.msi"}));
  EXPECT_EQ(processes().RunningChildren(), 0u) << "nothing runs on the host system";
  std::uint32_t code = 0;
  ASSERT_TRUE(processes().GetExitCodeProcess(info.hProcess, code));
  // Nothing ends an emulated program by itself: it counts as running until someone terminates its
  // handle.
  EXPECT_EQ(code, STILL_ACTIVE);
  ASSERT_TRUE(processes().TerminateProcess(info.hProcess, 3));
  EXPECT_EQ(processes().WaitForSingleObject(info.hProcess, INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(processes().CloseHandle(info.hProcess));
  // Another program of the same name elsewhere is no program of Windows.
  EXPECT_FALSE(processes().CreateProcess(folder.path() / "msiexec.exe", {}, {}, info));
}

}  // namespace
}  // namespace qy::platform::testing
