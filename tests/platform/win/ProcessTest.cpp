/*
 * Checks how the emulated Windows opens, waits on and ends processes, first one registered with
 * AddProcess and then real ones of the host. An open handle outlives its process: it still yields
 * the exit code after EndProcess and turns invalid at CloseHandle. Opening by id, in contrast,
 * fails once the process is gone.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/platform/win/WinFixture.h"

namespace qy::platform::testing {
namespace {

using WindowsProcessTest = WinTest;

TEST_F(WindowsProcessTest, EmulatedProcessesEndWithTheirWindowsAndExitCode) {
  EXPECT_EQ(win().GetCurrentProcessId(), static_cast<std::uint32_t>(::getpid()));
  win().AddProcess(90001);
  WindowSpec spec;
  spec.processId = 90001;
  const HWND theirs = Make("Other", "", 0, {}, spec);
  const HWND child = Make("Edit", "", theirs, {}, spec);
  const HWND mine = Make("Mine", "");
  spec.parent = mine;
  const HWND theirsInMine = Make("Embedded", "", mine, {}, spec);

  const HANDLE process = win().OpenProcess(PROCESS_ALL_ACCESS, false, 90001);
  ASSERT_NE(process, 0u);
  std::uint32_t code = 0;
  ASSERT_TRUE(win().GetExitCodeProcess(process, code));
  EXPECT_EQ(code, STILL_ACTIVE);
  const std::uint64_t start = Now();
  // The timeout passes on the virtual clock, so Now() moves by exactly 500. An endless wait on a
  // running process has nothing to end it and throws LoopStuck instead of hanging the test.
  EXPECT_EQ(win().WaitForSingleObject(process, 500), WAIT_TIMEOUT);
  EXPECT_EQ(Now() - start, 500u);
  EXPECT_THROW(win().WaitForSingleObject(process, INFINITE), LoopStuck);

  win().EndProcess(90001, 3);
  EXPECT_FALSE(win().IsWindow(theirs));
  EXPECT_FALSE(win().IsWindow(child));
  // Windows go by process id, so this one dies although its parent, mine, belongs to this process
  // and stays.
  EXPECT_FALSE(win().IsWindow(theirsInMine));
  EXPECT_TRUE(win().IsWindow(mine));
  ASSERT_TRUE(win().GetExitCodeProcess(process, code));
  EXPECT_EQ(code, 3u);
  EXPECT_EQ(win().WaitForSingleObject(process, INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(win().CloseHandle(process));
  EXPECT_FALSE(win().GetExitCodeProcess(process, code));
  EXPECT_EQ(LastError(), static_cast<std::uint32_t>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(win().OpenProcess(PROCESS_ALL_ACCESS, false, 90001), 0u);
  EXPECT_EQ(LastError(), static_cast<std::uint32_t>(ERROR_INVALID_PARAMETER));
}

TEST_F(WindowsProcessTest, RealProcessesOfTheHost) {
  const HANDLE parent = win().OpenProcess(PROCESS_ALL_ACCESS, false, static_cast<std::uint32_t>(::getppid()));
  ASSERT_NE(parent, 0u);
  std::uint32_t code = 0;
  ASSERT_TRUE(win().GetExitCodeProcess(parent, code));
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_EQ(win().WaitForSingleObject(parent, 0), WAIT_TIMEOUT);

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // _exit keeps the forked copy from running the test program's exit handlers.
  if (child == 0) ::_exit(0);
  // Until waitpid collects it, the exited child is a zombie that still holds its pid.
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  EXPECT_FALSE(win().IsProcessAlive(static_cast<std::uint32_t>(child)));
  EXPECT_EQ(win().OpenProcess(PROCESS_ALL_ACCESS, false, static_cast<std::uint32_t>(child)), 0u);
  EXPECT_EQ(win().OpenProcess(PROCESS_ALL_ACCESS, false, 0), 0u);
}

}  // namespace
}  // namespace qy::platform::testing
