// Helpers of the service tests: a machine kept in a temporary folder, the
// path of the child program the tests start, and files.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/Machine.h"
#include "platform/Processes.h"
#include "platform/win/Windows.h"
#include "tests/BuildPaths.h"
#include "tests/platform/TempFolder.h"

namespace qy::platform::testing {

// The program of tests/platform/services/helper.
inline std::filesystem::path ChildProgram() {
  return qy::test::TestChildProgram();
}

// Whether a process with this id still exists (a zombie counts: it does).
inline bool PidExists(std::uint32_t pid) {
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Waits in real time, at most limitMs, until done() holds; answers whether
// it does. For what another thread or process finishes in its own time.
inline bool RealTimeUntil(const std::function<bool()>& done, int limitMs = 10000) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class ServicesTest : public ::testing::Test {
protected:
  void SetUp() override {
    machine = Machine::Open(folder.path() / "machine");
    clock = &machine->UseVirtualClock({2012, 3, 7, 14, 30, 15, 0});
  }

  Processes& processes() { return machine->processes(); }
  Windows& win() { return machine->windows(); }
  std::uint64_t Now() { return machine->clock().TickCount(); }

  // Starts the child program with the arguments after argv[0].
  ProcessInformation Start(std::vector<std::string> args, const std::filesystem::path& dir = {}) {
    args.insert(args.begin(), ChildProgram().string());
    ProcessInformation info;
    EXPECT_TRUE(processes().CreateProcess(ChildProgram(), args, dir, info)) << machine->system().GetLastError();
    return info;
  }

  TempFolder folder;
  std::unique_ptr<Machine> machine;
  VirtualClock* clock = nullptr;
};

}  // namespace qy::platform::testing
