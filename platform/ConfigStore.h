// Keeps a folder machine's MachineConfig next to its registry, in the
// "config" table of registry.db, one row per setting.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/Machine.h"

namespace qy::platform {

namespace sqlite {
class Database;
}

class ConfigStore {
public:
  explicit ConfigStore(const std::string& dbPath);
  ~ConfigStore();

  // The saved configuration; when none was saved yet, saves and answers
  // initial. Settings missing from the store keep the value they have in
  // initial.
  MachineConfig LoadOrCreate(const MachineConfig& initial);
  void Save(const MachineConfig& config);

private:
  std::unique_ptr<sqlite::Database> db_;
};

}  // namespace qy::platform
