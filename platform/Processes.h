// Processes of the emulated Windows: real programs started as child
// processes of this one, and handles to any process (a child, another real
// process of the host system, or an emulated process of the Windows process
// table). Calls are shaped like their Win32 namesakes.
//
// A program is started with fork and exec, with the argument vector as
// given: no shell ever parses a command line. The child gets the machine's
// folder in the environment variable QY_MACHINE_FOLDER (kMachineFolderVariable)
// so that it opens the same emulated machine (registry store and
// configuration); for a machine in memory the variable is removed. A program
// file whose name ends in ".exe" runs whatever its mode bits say, as on
// Windows: the owner's execute bit is added when it is missing.
//
// Children are reaped as soon as they end (one waiting thread each), so none
// stays a zombie, whether or not anybody holds a handle or waits.
//
// Time: a child runs in real time. WaitForSingleObject blocks the calling
// thread for real time and leaves the machine clock alone; WaitPumping runs
// the message loop meanwhile and moves the machine clock along (a virtual
// clock by the real time waited), so window timers fire during the wait.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/System.h"
#include "platform/win/Types.h"

namespace qy::platform {

class Windows;

inline constexpr char kMachineFolderVariable[] = "QY_MACHINE_FOLDER";

// Access rights of a process handle (the classic values; PROCESS_ALL_ACCESS,
// PROCESS_TERMINATE, PROCESS_QUERY_INFORMATION and SYNCHRONIZE are in
// platform/win/Windows.h).
inline constexpr std::uint32_t PROCESS_QUERY_LIMITED_INFORMATION = 0x1000;
// The pseudo handle of the calling process (GetCurrentProcess).
inline constexpr HANDLE kCurrentProcessHandle = 0xFFFFFFFF;

inline constexpr long ERROR_BAD_EXE_FORMAT = 193;
inline constexpr long ERROR_DIRECTORY = 267;
inline constexpr long ERROR_GEN_FAILURE = 31;

struct ProcessInformation {
  HANDLE hProcess = 0;
  std::uint32_t dwProcessId = 0;
};

// A program this object started, for tests and the host.
struct StartedProcess {
  std::filesystem::path program;
  std::vector<std::string> arguments;  // argv, argv[0] included
  std::filesystem::path directory;
  std::uint32_t pid = 0;
};

class Processes {
public:
  // windows: the emulated processes and the message loop; system: error
  // codes; clock: the machine clock; machineFolder: passed to children
  // (empty: a machine in memory).
  Processes(Windows& windows, System& system, Clock& clock, std::filesystem::path machineFolder);
  ~Processes();
  Processes(const Processes&) = delete;
  Processes& operator=(const Processes&) = delete;

  // Starts program (a path; relative paths are taken from the current
  // folder, never looked up) with the argument vector (empty: {program}) in
  // the working folder (empty: the current one). On success info holds a
  // handle with every access right and the process id. False with
  // ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED,
  // ERROR_BAD_EXE_FORMAT, ERROR_DIRECTORY for a working folder that is no
  // folder, ERROR_INVALID_PARAMETER for no program.
  bool CreateProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                     const std::filesystem::path& workingDirectory, ProcessInformation& info);

  // A handle with the access asked for to a running process: a child, an
  // emulated process of the Windows table, or a real process of the host
  // system (Windows::HostProcessRuns). 0 with ERROR_INVALID_PARAMETER for a
  // process that does not run.
  HANDLE OpenProcess(std::uint32_t desiredAccess, bool inheritHandle, std::uint32_t pid);
  HANDLE GetCurrentProcess() const { return kCurrentProcessHandle; }
  std::uint32_t GetCurrentProcessId() const;
  // The process id of a handle; 0 with ERROR_INVALID_HANDLE.
  std::uint32_t GetProcessId(HANDLE process) const;

  // STILL_ACTIVE (259) while the process runs; then a child's exit status
  // (the code given to TerminateProcess, or 128 plus the signal for one
  // killed otherwise), an emulated process's exit code, 0 for another real
  // process (its code cannot be known). Needs PROCESS_QUERY_INFORMATION or
  // PROCESS_QUERY_LIMITED_INFORMATION (ERROR_ACCESS_DENIED); false with
  // ERROR_INVALID_HANDLE for a handle that is not open.
  bool GetExitCodeProcess(HANDLE process, std::uint32_t& exitCode);
  // WAIT_OBJECT_0 once the process has ended, WAIT_TIMEOUT after timeoutMs
  // (INFINITE: no limit), WAIT_FAILED for a bad handle or one without
  // SYNCHRONIZE (ERROR_ACCESS_DENIED). Blocks without handling messages; an
  // emulated process is waited for as Windows::WaitForSingleObject does.
  std::uint32_t WaitForSingleObject(HANDLE process, std::uint32_t timeoutMs);
  // The same wait with the message loop running: messages and input are
  // handled and timers fire while the process runs; the time-out counts on
  // the machine clock. Handlers may make any call meanwhile (even close the
  // handle: the wait goes on for the process it began with).
  std::uint32_t WaitPumping(HANDLE process, std::uint32_t timeoutMs);
  // Ends the process with the exit code: a child or another real process is
  // killed (SIGKILL), an emulated one ended through the Windows table, the
  // calling process (kCurrentProcessHandle) leaves through the exit handler.
  // Needs PROCESS_TERMINATE (ERROR_ACCESS_DENIED). A process that has
  // already ended: false with ERROR_ACCESS_DENIED, as on Windows.
  bool TerminateProcess(HANDLE process, std::uint32_t exitCode);
  // Closes a process handle (the process runs on). ERROR_INVALID_HANDLE for
  // one that is not open.
  bool CloseHandle(HANDLE handle);

  // What ends the calling process for TerminateProcess(GetCurrentProcess()):
  // std::_Exit by default; tests put their own.
  void SetExitHandler(std::function<void(std::uint32_t exitCode)> handler) { exitHandler_ = std::move(handler); }

  // A program that the emulated Windows itself provides (its Windows
  // Installer, msiexec.exe, in the System32 folder of its Windows folder):
  // CreateProcess of exactly that path records the start with its argument
  // vector and makes an emulated process of the Windows table, which runs
  // until it is ended (Windows::EndProcess, TerminateProcess); nothing runs
  // on the host system, and the file need not exist.
  void EmulateProgram(const std::filesystem::path& program);
  bool IsEmulatedProgram(const std::filesystem::path& program) const;

  // Every program started, in order.
  const std::vector<StartedProcess>& Started() const { return started_; }
  // Called at each start, once the start is recorded and before the caller
  // goes on (for a host that notes what the program was started for while
  // it still stands; empty: nothing is called).
  void OnStarted(std::function<void(const StartedProcess&)> observer) { onStarted_ = std::move(observer); }
  // How many children started here still run (for tests: none left behind).
  std::size_t RunningChildren() const;

  struct Child;  // internal: a started child and its reaping state

private:
  struct Entry {
    std::uint32_t pid = 0;
    std::uint32_t access = 0;
    std::shared_ptr<Child> child;  // a child of this process, or null
    HANDLE windowsHandle = 0;      // for other processes: the Windows table's handle
  };
  Entry* Find(HANDLE handle);
  const Entry* Find(HANDLE handle) const;
  bool Allowed(const Entry& entry, std::uint32_t rights);
  bool Ended(const Entry& entry) const;

  Windows& windows_;
  System& system_;
  Clock& clock_;
  std::filesystem::path machineFolder_;
  std::map<HANDLE, Entry> handles_;
  HANDLE nextHandle_ = 0x7F004;
  std::map<std::uint32_t, std::shared_ptr<Child>> children_;  // by pid
  std::vector<StartedProcess> started_;
  std::function<void(const StartedProcess&)> onStarted_;
  std::vector<std::filesystem::path> emulated_;  // lexically normal
  std::uint32_t nextEmulatedPid_ = 0x6A000;
  std::function<void(std::uint32_t)> exitHandler_;
};

}  // namespace qy::platform
