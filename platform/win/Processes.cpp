// The process table: the emulated processes a test declares, and real
// processes of the host system, known by their ids.
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <fstream>
#include <string>
#include <thread>

#include "platform/win/WindowRecord.h"
#include "platform/win/Windows.h"

namespace qy::platform {

void Windows::AddProcess(std::uint32_t pid) {
  processes_[pid] = ProcessEntry{};
}

void Windows::EndProcess(std::uint32_t pid, std::uint32_t exitCode) {
  processes_[pid] = ProcessEntry{false, exitCode};
  // Its windows go with it: each one whose parent is not its own goes with
  // its children.
  for (bool found = true; found;) {
    found = false;
    for (const auto& [hwnd, w] : windows_) {
      if (hwnd == desktop_ || w->pid != pid || w->destroying) continue;
      const Window* parent = Find(w->parent);
      if (parent && parent->hwnd != desktop_ && parent->pid == pid) continue;
      DestroyTree(hwnd);
      found = true;
      break;
    }
  }
  active_.erase(pid);
  focus_.erase(pid);
}

bool Windows::IsProcessAlive(std::uint32_t pid) const {
  if (pid == currentProcessId_) return true;
  const auto it = processes_.find(pid);
  if (it != processes_.end()) return it->second.alive;
  return HostProcessRuns(pid);
}

bool Windows::HostProcessRuns(std::uint32_t pid) {
  if (pid == 0 || pid > static_cast<std::uint32_t>(INT_MAX)) return false;
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return false;
  // The id also stands for a process that has exited but that its parent
  // has not collected yet: its state ('Z', or 'X' while it goes) says so.
  // The state follows the program name, which is in parentheses and may
  // itself hold ')' or blanks.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) {
    // No process file system to ask: kill's answer stands, unless the
    // process went meanwhile.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
  }
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos || close + 2 >= line.size()) return true;
  const char state = line[close + 2];
  return state != 'Z' && state != 'X';
}

HANDLE Windows::OpenProcess(std::uint32_t /*desiredAccess*/, bool /*inheritHandle*/, std::uint32_t pid) {
  if (!IsProcessAlive(pid)) {
    system_.SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const HANDLE handle = nextProcessHandle_;
  nextProcessHandle_ += 4;
  processHandles_[handle] = pid;
  return handle;
}

bool Windows::GetExitCodeProcess(HANDLE process, std::uint32_t& exitCode) {
  const auto it = processHandles_.find(process);
  if (it == processHandles_.end()) {
    system_.SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  const std::uint32_t pid = it->second;
  if (IsProcessAlive(pid)) {
    exitCode = STILL_ACTIVE;
  } else {
    const auto entry = processes_.find(pid);
    exitCode = entry != processes_.end() ? entry->second.exitCode : 0;
  }
  return true;
}

std::uint32_t Windows::WaitForSingleObject(HANDLE process, std::uint32_t timeoutMs) {
  const auto it = processHandles_.find(process);
  if (it == processHandles_.end()) {
    system_.SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  const std::uint32_t pid = it->second;
  if (!IsProcessAlive(pid)) return WAIT_OBJECT_0;
  if (timeoutMs == 0) return WAIT_TIMEOUT;
  if (pid == currentProcessId_ || processes_.count(pid)) {
    // Only this thread could end an emulated process, and it is waiting.
    if (timeoutMs == INFINITE) {
      throw LoopStuck("WaitForSingleObject: process " + std::to_string(pid) +
                      " cannot end while this thread waits for it");
    }
    clock_.Sleep(timeoutMs);
    return WAIT_TIMEOUT;
  }
  // A real process ends in real time: look again every 50 ms of the clock,
  // giving it a moment of real time each step.
  std::uint64_t waited = 0;
  for (;;) {
    if (!IsProcessAlive(pid)) return WAIT_OBJECT_0;
    if (timeoutMs != INFINITE && waited >= timeoutMs) return WAIT_TIMEOUT;
    const auto step =
        static_cast<std::uint32_t>(timeoutMs == INFINITE ? 50 : std::min<std::uint64_t>(50, timeoutMs - waited));
    clock_.Sleep(step);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    waited += step;
  }
}

bool Windows::CloseHandle(HANDLE handle) {
  if (processHandles_.erase(handle)) return true;
  system_.SetLastError(ERROR_INVALID_HANDLE);
  return false;
}

}  // namespace qy::platform
