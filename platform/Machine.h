// The emulated machine: one Windows installation with its registry, system
// information, clock, profile files and file locks. A machine opened on a
// folder keeps its state there (the registry store, its configuration), so
// two processes that open the same folder share it; an in-memory machine is
// for unit tests.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "platform/System.h"
#include "platform/Ui.h"
#include "platform/win/Types.h"

namespace qy::platform {

class Windows;
class Clipboard;
class Shell;
class Processes;

// One screen of the machine, in virtual-screen pixels.
struct MonitorConfig {
  RECT rect;
  RECT workArea;  // the part that the taskbar leaves free
  bool primary = false;
};

// What a machine is: everything System answers. Changing it on an open
// machine takes effect at once (and, for a folder machine, is saved there).
struct MachineConfig {
  std::string computerName = "QYTESTPC";
  OsVersionInfo version{6, 1, 7601, VER_PLATFORM_WIN32_NT, "Service Pack 1"};
  std::uint16_t uiLanguage = 1033;
  TimeZoneInformation timeZone{0, 0, 0};
  std::uint32_t timeZoneId = TIME_ZONE_ID_UNKNOWN;  // the answer of GetTimeZoneInformation
  int screenLogPixelsX = 96;
  int screenLogPixelsY = 96;
  int iconSize = 32;  // SM_CXICON and SM_CYICON
  // The screens; the primary one holds the origin. An empty list counts as
  // the default single screen.
  std::vector<MonitorConfig> monitors{{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true}};
  RegionalSettings regional;
  std::map<std::string, std::string> environment;  // names compare without regard to case
};

class VirtualClock : public Clock {
public:
  explicit VirtualClock(SystemTime start);
  SystemTime LocalTime() override;
  std::int64_t LocalMsOfDay() override;
  std::uint64_t TickCount() override;
  void Sleep(std::uint32_t ms) override;  // advances the virtual time
  bool IsVirtual() const override { return true; }
  void Set(SystemTime now);
  void Advance(std::uint64_t ms);

private:
  double serialMs_;  // local time in milliseconds since 12/30/1899
  std::uint64_t ticks_ = 0;
};

class Machine {
public:
  virtual ~Machine() = default;

  // Opens (creating when missing) the machine kept in folder.
  static std::unique_ptr<Machine> Open(const std::filesystem::path& folder);
  // A machine whose registry and configuration live in memory only.
  static std::unique_ptr<Machine> InMemory();

  virtual Registry& registry() = 0;
  virtual System& system() = 0;
  virtual Profile& profile() = 0;
  virtual Files& files() = 0;
  virtual Clock& clock() = 0;
  // The user in front of this machine (system message boxes).
  virtual Ui& ui() = 0;
  // The user interface of the process running on this machine: windows,
  // messages, timers, keyboard, screen.
  virtual Windows& windows() = 0;
  // The clipboard of this process (platform/Clipboard.h).
  virtual Clipboard& clipboard();
  // The Windows shell's execute function, recorded (platform/Shell.h).
  virtual Shell& shell();
  // Child processes and process handles (platform/Processes.h).
  virtual Processes& processes();
  // (A machine that only wraps another one forwards these three; the
  // defaults raise std::logic_error.)

  virtual const MachineConfig& config() const = 0;
  virtual void SetConfig(const MachineConfig& config) = 0;

  // Replaces the system clock by a virtual one starting at start.
  virtual VirtualClock& UseVirtualClock(SystemTime start) = 0;

  // The machine's folder (empty for an in-memory machine).
  virtual const std::filesystem::path& folder() const = 0;
};

}  // namespace qy::platform
