#include "platform/Processes.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/Win32.h"
#include "platform/win/Windows.h"

extern char** environ;

namespace qy::platform {
namespace fs = std::filesystem;

struct Processes::Child {
  pid_t pid = 0;
  std::mutex m;
  std::condition_variable cv;
  bool ended = false;
  int status = 0;
  bool terminated = false;
  std::uint32_t terminateCode = 0;

  bool Ended() {
    std::lock_guard<std::mutex> lock(m);
    return ended;
  }
  std::uint32_t ExitCode() {
    std::lock_guard<std::mutex> lock(m);
    if (!ended) return STILL_ACTIVE;
    if (terminated) return terminateCode;
    if (WIFEXITED(status)) return static_cast<std::uint32_t>(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return 128u + static_cast<std::uint32_t>(WTERMSIG(status));
    return 0;
  }
  // Real time, at most ms; true once the child has ended.
  bool WaitFor(std::uint32_t ms) {
    std::unique_lock<std::mutex> lock(m);
    return cv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return ended; });
  }
  void WaitEnd() {
    std::unique_lock<std::mutex> lock(m);
    cv.wait(lock, [this] { return ended; });
  }
};

namespace {

// How long one step of the pumping wait lasts, in milliseconds.
constexpr std::uint32_t kPumpStepMs = 10;

// Waits for the child in a thread of its own and keeps its status: the child
// never stays a zombie, whatever the caller does with its handle.
void StartReaper(const std::shared_ptr<Processes::Child>& child) {
  std::thread([child] {
    int status = 0;
    pid_t r;
    do {
      r = ::waitpid(child->pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    {
      std::lock_guard<std::mutex> lock(child->m);
      child->ended = true;
      child->status = r == child->pid ? status : 0;
    }
    child->cv.notify_all();
  }).detach();
}

bool EndsWithExe(const fs::path& program) {
  std::string ext = program.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".exe";
}

// Windows runs any program file: give an .exe without an execute bit one.
void MakeRunnable(const fs::path& program) {
  if (!EndsWithExe(program)) return;
  struct stat st {};
  if (::stat(program.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & S_IXUSR)) return;
  mode_t mode = st.st_mode | S_IXUSR;
  if (st.st_mode & S_IRGRP) mode |= S_IXGRP;
  if (st.st_mode & S_IROTH) mode |= S_IXOTH;
  ::chmod(program.c_str(), mode & 07777);
}

long ErrorFromErrno(int error, bool inChdir) {
  if (inChdir) return ERROR_DIRECTORY;
  switch (error) {
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
      return ERROR_ACCESS_DENIED;
    case ENOEXEC:
    case ELIBBAD:
      return ERROR_BAD_EXE_FORMAT;
    default:
      return ERROR_GEN_FAILURE;
  }
}

bool IsRealProcess(std::uint32_t pid) {
  return Windows::HostProcessRuns(pid);
}

}  // namespace

Processes::Processes(Windows& windows, System& system, Clock& clock, fs::path machineFolder)
    : windows_(windows), system_(system), clock_(clock), machineFolder_(std::move(machineFolder)) {}

// The Windows table may already be gone: its handles go with it.
Processes::~Processes() = default;

std::uint32_t Processes::GetCurrentProcessId() const {
  return windows_.GetCurrentProcessId();
}

bool Processes::CreateProcess(const fs::path& program, const std::vector<std::string>& arguments,
                              const fs::path& workingDirectory, ProcessInformation& info) {
  info = {};
  std::error_code ec;
  if (program.empty()) {
    system_.SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  if (!workingDirectory.empty() && !fs::is_directory(workingDirectory, ec)) {
    system_.SetLastError(ERROR_DIRECTORY);
    return false;
  }
  // A relative program is found from the current folder, not from the
  // working folder the child changes to.
  const fs::path programPath = program.is_relative() ? fs::absolute(program, ec) : program;
  if (IsEmulatedProgram(programPath)) {
    const std::uint32_t pid = nextEmulatedPid_;
    nextEmulatedPid_ += 4;
    windows_.AddProcess(pid);
    const HANDLE windowsHandle = windows_.OpenProcess(PROCESS_ALL_ACCESS, false, pid);
    const HANDLE handle = nextHandle_;
    nextHandle_ += 4;
    handles_[handle] = Entry{pid, PROCESS_ALL_ACCESS, nullptr, windowsHandle};
    started_.push_back(
        {program, arguments.empty() ? std::vector<std::string>{program.string()} : arguments, workingDirectory, pid});
    if (onStarted_) onStarted_(started_.back());
    info.hProcess = handle;
    info.dwProcessId = pid;
    return true;
  }
  MakeRunnable(programPath);

  // The child is spawned without copying this process (a fork would leave
  // every page of a large process to be copied on its next write): it
  // changes to its folder, closes what it does not need and execs.
  const std::string programText = programPath.string();
  const std::vector<std::string> argv = arguments.empty() ? std::vector<std::string>{program.string()} : arguments;
  std::vector<char*> argvPtrs;
  for (const auto& a : argv) argvPtrs.push_back(const_cast<char*>(a.c_str()));
  argvPtrs.push_back(nullptr);

  const std::string prefix = std::string(kMachineFolderVariable) + "=";
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    if (std::strncmp(*e, prefix.c_str(), prefix.size()) != 0) env.emplace_back(*e);
  }
  if (!machineFolder_.empty()) env.push_back(prefix + machineFolder_.string());
  std::vector<char*> envPtrs;
  for (const auto& e : env) envPtrs.push_back(const_cast<char*>(e.c_str()));
  envPtrs.push_back(nullptr);
  const std::string directory = workingDirectory.string();

  posix_spawn_file_actions_t actions;
  if (::posix_spawn_file_actions_init(&actions) != 0) {
    system_.SetLastError(ERROR_GEN_FAILURE);
    return false;
  }
  int rc = 0;
  if (!directory.empty()) rc = ::posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  if (rc == 0) rc = ::posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t pid = 0;
  if (rc == 0) rc = ::posix_spawn(&pid, programText.c_str(), &actions, nullptr, argvPtrs.data(), envPtrs.data());
  ::posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    // A folder the child could not change to is the folder's failure.
    const bool inChdir = !directory.empty() && ::access(directory.c_str(), X_OK) != 0;
    system_.SetLastError(static_cast<std::uint32_t>(ErrorFromErrno(rc, inChdir)));
    return false;
  }

  auto child = std::make_shared<Child>();
  child->pid = pid;
  StartReaper(child);
  const auto pidNumber = static_cast<std::uint32_t>(pid);
  children_[pidNumber] = child;
  const HANDLE handle = nextHandle_;
  nextHandle_ += 4;
  handles_[handle] = Entry{pidNumber, PROCESS_ALL_ACCESS, child, 0};
  started_.push_back({program, argv, workingDirectory, pidNumber});
  if (onStarted_) onStarted_(started_.back());
  info.hProcess = handle;
  info.dwProcessId = pidNumber;
  return true;
}

void Processes::EmulateProgram(const fs::path& program) {
  if (!IsEmulatedProgram(program)) emulated_.push_back(program.lexically_normal());
}

bool Processes::IsEmulatedProgram(const fs::path& program) const {
  const fs::path normal = program.lexically_normal();
  return std::find(emulated_.begin(), emulated_.end(), normal) != emulated_.end();
}

HANDLE Processes::OpenProcess(std::uint32_t desiredAccess, bool inheritHandle, std::uint32_t pid) {
  Entry entry{pid, desiredAccess, nullptr, 0};
  const auto child = children_.find(pid);
  if (child != children_.end()) {
    if (child->second->Ended()) {
      system_.SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    entry.child = child->second;
  } else {
    entry.windowsHandle = windows_.OpenProcess(desiredAccess, inheritHandle, pid);
    if (!entry.windowsHandle) return 0;  // Windows set the error
  }
  const HANDLE handle = nextHandle_;
  nextHandle_ += 4;
  handles_[handle] = std::move(entry);
  return handle;
}

Processes::Entry* Processes::Find(HANDLE handle) {
  const auto it = handles_.find(handle);
  if (it != handles_.end()) return &it->second;
  system_.SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

const Processes::Entry* Processes::Find(HANDLE handle) const {
  const auto it = handles_.find(handle);
  if (it != handles_.end()) return &it->second;
  system_.SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

bool Processes::Allowed(const Entry& entry, std::uint32_t rights) {
  if (entry.access & rights) return true;
  system_.SetLastError(ERROR_ACCESS_DENIED);
  return false;
}

bool Processes::Ended(const Entry& entry) const {
  if (entry.child) return entry.child->Ended();
  return !windows_.IsProcessAlive(entry.pid);
}

std::uint32_t Processes::GetProcessId(HANDLE process) const {
  if (process == kCurrentProcessHandle) return GetCurrentProcessId();
  const Entry* entry = Find(process);
  return entry ? entry->pid : 0;
}

bool Processes::GetExitCodeProcess(HANDLE process, std::uint32_t& exitCode) {
  if (process == kCurrentProcessHandle) {
    exitCode = STILL_ACTIVE;
    return true;
  }
  const Entry* entry = Find(process);
  if (!entry || !Allowed(*entry, PROCESS_QUERY_INFORMATION | PROCESS_QUERY_LIMITED_INFORMATION)) return false;
  if (entry->child) {
    exitCode = entry->child->ExitCode();
    return true;
  }
  return windows_.GetExitCodeProcess(entry->windowsHandle, exitCode);
}

std::uint32_t Processes::WaitForSingleObject(HANDLE process, std::uint32_t timeoutMs) {
  if (process == kCurrentProcessHandle) {
    if (timeoutMs == INFINITE) throw LoopStuck("WaitForSingleObject: the calling process cannot end while it waits");
    if (timeoutMs) clock_.Sleep(timeoutMs);
    return WAIT_TIMEOUT;
  }
  const Entry* entry = Find(process);
  if (!entry || !Allowed(*entry, SYNCHRONIZE)) return WAIT_FAILED;
  if (!entry->child) return windows_.WaitForSingleObject(entry->windowsHandle, timeoutMs);
  const std::shared_ptr<Child> child = entry->child;
  if (timeoutMs == INFINITE) {
    child->WaitEnd();
    return WAIT_OBJECT_0;
  }
  return child->WaitFor(timeoutMs) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

std::uint32_t Processes::WaitPumping(HANDLE process, std::uint32_t timeoutMs) {
  std::shared_ptr<Child> child;
  std::uint32_t pid = 0;
  if (process == kCurrentProcessHandle) {
    pid = GetCurrentProcessId();
  } else {
    const Entry* entry = Find(process);
    if (!entry || !Allowed(*entry, SYNCHRONIZE)) return WAIT_FAILED;
    child = entry->child;
    pid = entry->pid;
  }
  // Real processes end in real time: each step gives them real time; an
  // emulated process can only end through what the loop runs.
  const bool real = child || (pid != GetCurrentProcessId() && IsRealProcess(pid));
  const auto ended = [&] { return child ? child->Ended() : !windows_.IsProcessAlive(pid); };

  const std::uint64_t start = clock_.TickCount();
  for (;;) {
    const std::size_t handled = windows_.DoEvents();
    if (ended()) return WAIT_OBJECT_0;
    const std::uint64_t elapsed = clock_.TickCount() - start;
    if (timeoutMs != INFINITE && elapsed >= timeoutMs) return WAIT_TIMEOUT;
    if (!real && timeoutMs == INFINITE && handled == 0 && windows_.TimerCount() == 0) {
      throw LoopStuck("WaitPumping: process " + std::to_string(pid) +
                      " cannot end: nothing is queued and no timer is set");
    }
    const auto step = static_cast<std::uint32_t>(
        timeoutMs == INFINITE ? kPumpStepMs : std::min<std::uint64_t>(kPumpStepMs, timeoutMs - elapsed));
    const std::uint64_t before = clock_.TickCount();
    if (child) {
      child->WaitFor(step);
    } else if (real) {
      std::this_thread::sleep_for(std::chrono::milliseconds(step));
    }
    // Whatever the real wait did not move the clock by, the loop moves it,
    // firing the timers that fall due.
    const std::uint64_t moved = clock_.TickCount() - before;
    windows_.Advance(moved >= step ? 0 : step - moved);
  }
}

bool Processes::TerminateProcess(HANDLE process, std::uint32_t exitCode) {
  const auto exitSelf = [&] {
    if (exitHandler_) {
      exitHandler_(exitCode);
      return true;
    }
    std::_Exit(static_cast<int>(exitCode));
  };
  if (process == kCurrentProcessHandle) return exitSelf();
  const Entry* entry = Find(process);
  if (!entry || !Allowed(*entry, PROCESS_TERMINATE)) return false;
  if (Ended(*entry)) {
    system_.SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  if (entry->child) {
    {
      std::lock_guard<std::mutex> lock(entry->child->m);
      entry->child->terminated = true;
      entry->child->terminateCode = exitCode;
    }
    ::kill(entry->child->pid, SIGKILL);
    return true;
  }
  if (entry->pid == GetCurrentProcessId()) return exitSelf();
  if (IsRealProcess(entry->pid)) {
    // A real process this one did not start is never ended from here.
    system_.SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  windows_.EndProcess(entry->pid, exitCode);
  return true;
}

bool Processes::CloseHandle(HANDLE handle) {
  const auto it = handles_.find(handle);
  if (it == handles_.end()) {
    system_.SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  if (it->second.windowsHandle) windows_.CloseHandle(it->second.windowsHandle);
  handles_.erase(it);
  return true;
}

std::size_t Processes::RunningChildren() const {
  return static_cast<std::size_t>(
      std::count_if(children_.begin(), children_.end(), [](const auto& c) { return !c.second->Ended(); }));
}

}  // namespace qy::platform
