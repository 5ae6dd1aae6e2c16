#include "platform/Machine.h"

#include <stdexcept>
#include <vector>

#include "platform/Ansi.h"
#include "platform/Clipboard.h"
#include "platform/ConfigStore.h"
#include "platform/FileServices.h"
#include "platform/Names.h"
#include "platform/Processes.h"
#include "platform/RegistryStore.h"
#include "platform/Shell.h"
#include "platform/SystemClock.h"
#include "platform/SystemInfo.h"
#include "platform/win/Windows.h"

namespace qy::platform {
namespace fs = std::filesystem;

namespace {

// What clock() hands out: it follows whichever clock the machine uses now,
// so code that kept a Clock& moves to the virtual clock when a test
// switches to one.
class SwitchableClock final : public Clock {
public:
  explicit SwitchableClock(Clock* current) : current_(current) {}
  void Use(Clock* clock) { current_ = clock; }
  SystemTime LocalTime() override { return current_->LocalTime(); }
  std::int64_t LocalMsOfDay() override { return current_->LocalMsOfDay(); }
  std::uint64_t TickCount() override { return current_->TickCount(); }
  void Sleep(std::uint32_t ms) override { current_->Sleep(ms); }
  bool IsVirtual() const override { return current_->IsVirtual(); }

private:
  Clock* current_;
};

// The user profile folders of the machine's one user, below root.
struct UserFolders {
  fs::path profile, roaming, local, temp;
  explicit UserFolders(const fs::path& root)
      : profile(root / "Users" / "User"),
        roaming(profile / "AppData" / "Roaming"),
        local(profile / "AppData" / "Local"),
        temp(local / "Temp") {}
};

MachineConfig InitialConfig(const fs::path& root) {
  MachineConfig config;
  const UserFolders user(root);
  // Environment values are ANSI text like everything the "A" calls answer.
  const auto ansiPath = [](const fs::path& p) { return ansi::FromUtf8(p.string()); };
  config.environment = {
      {"TEMP", ansiPath(user.temp)},           {"TMP", ansiPath(user.temp)},
      {"USERPROFILE", ansiPath(user.profile)}, {"APPDATA", ansiPath(user.roaming)},
      {"LOCALAPPDATA", ansiPath(user.local)},  {"COMPUTERNAME", config.computerName},
  };
  return config;
}

// The entry of a case-blind environment map, or end().
std::map<std::string, std::string>::iterator FindVariable(std::map<std::string, std::string>& env,
                                                          const std::string& name) {
  for (auto it = env.begin(); it != env.end(); ++it) {
    if (names::EqualNoCase(it->first, name)) return it;
  }
  return env.end();
}

class MachineImpl final : public Machine {
public:
  // folder empty: a machine in memory.
  explicit MachineImpl(const fs::path& folder)
      : folder_(folder),
        configStore_(folder.empty() ? nullptr : std::make_unique<ConfigStore>(DbPath())),
        config_(configStore_ ? configStore_->LoadOrCreate(InitialConfig(folder)) : InitialConfig("/nonexistent")),
        registry_(folder.empty() ? std::string(":memory:") : DbPath()),
        system_(config_),
        files_(folder),
        profile_(folder, files_),
        clock_(&systemClock_),
        clipboard_(system_),
        processes_(windows_, system_, clock_, folder),
        windows_(clock_, system_, config_) {}

  Registry& registry() override { return registry_; }
  System& system() override { return system_; }
  Profile& profile() override { return profile_; }
  Files& files() override { return files_; }
  Clock& clock() override { return clock_; }
  Ui& ui() override { return ui_; }
  Windows& windows() override { return windows_; }
  Clipboard& clipboard() override { return clipboard_; }
  Shell& shell() override { return shell_; }
  Processes& processes() override { return processes_; }

  const MachineConfig& config() const override { return config_; }

  void SetConfig(const MachineConfig& config) override {
    MachineConfig next = config;
    // COMPUTERNAME follows a new computer name unless it was set apart.
    if (next.computerName != config_.computerName) {
      const auto it = FindVariable(next.environment, "COMPUTERNAME");
      if (it != next.environment.end() && it->second == config_.computerName) it->second = next.computerName;
    }
    if (configStore_) configStore_->Save(next);
    config_ = std::move(next);
    system_.ResetEnvironment();
  }

  VirtualClock& UseVirtualClock(SystemTime start) override {
    // Earlier virtual clocks stay alive: someone may still hold them.
    virtualClocks_.push_back(std::make_unique<VirtualClock>(start));
    clock_.Use(virtualClocks_.back().get());
    return *virtualClocks_.back();
  }

  const fs::path& folder() const override { return folder_; }

private:
  std::string DbPath() const { return (folder_ / "registry.db").string(); }

  fs::path folder_;
  std::unique_ptr<ConfigStore> configStore_;
  MachineConfig config_;
  RegistryStore registry_;
  SystemInfo system_;
  FileAccess files_;
  ProfileFiles profile_;
  SystemClock systemClock_;
  std::vector<std::unique_ptr<VirtualClock>> virtualClocks_;
  SwitchableClock clock_;
  Ui ui_;
  Clipboard clipboard_;
  Shell shell_;
  Processes processes_;  // keeps a reference to windows_ (used only while both live)
  Windows windows_;      // last: its windows' procedures may use the rest
};

}  // namespace

Clipboard& Machine::clipboard() {
  throw std::logic_error("This machine has no clipboard of its own");
}
Shell& Machine::shell() {
  throw std::logic_error("This machine has no shell of its own");
}
Processes& Machine::processes() {
  throw std::logic_error("This machine has no process table of its own");
}

std::unique_ptr<Machine> Machine::Open(const fs::path& folder) {
  if (folder.empty()) throw std::invalid_argument("Machine::Open needs a folder");
  fs::path root = fs::absolute(folder).lexically_normal();
  if (!root.has_filename()) root = root.parent_path();  // "…/machine/" names the same folder
  const UserFolders user(root);
  fs::create_directories(user.temp);
  fs::create_directories(user.roaming);
  fs::create_directories(root / "Windows");
  return std::make_unique<MachineImpl>(root);
}

std::unique_ptr<Machine> Machine::InMemory() {
  return std::make_unique<MachineImpl>(fs::path());
}

}  // namespace qy::platform
