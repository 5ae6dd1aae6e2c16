// The registry of the emulated machine, kept in an SQLite database. A folder
// machine keeps it in <folder>/registry.db (WAL journal); every call is a
// transaction of its own, so processes that open the same file see each
// other's changes at once. The frequent calls are cheap: opening a known key
// asks a file's store only whether another process changed it (a store in
// memory has no other connection), a value is written or read by one
// prepared statement (its own transaction), and only when
// that statement cannot answer (a key deleted or marked, a value missing)
// does the call take the full path.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Registry.h"

namespace qy::platform {

namespace sqlite {
class Database;
}

class RegistryStore final : public Registry {
public:
  // dbPath: the database file, created when missing; ":memory:" for a
  // registry private to this object. Throws sqlite::Error when the file
  // cannot be opened.
  explicit RegistryStore(const std::string& dbPath);
  ~RegistryStore() override;

  long RegOpenKeyEx(HKEY root, const std::string& subKey, std::uint32_t access, HKEY* result) override;
  long RegCreateKeyEx(HKEY root, const std::string& subKey, std::uint32_t access, HKEY* result,
                      std::uint32_t* disposition) override;
  long RegCloseKey(HKEY key) override;
  long RegQueryValueEx(HKEY key, const std::string& valueName, std::uint32_t* type, std::uint8_t* data,
                       std::uint32_t* cbData) override;
  long RegSetValueEx(HKEY key, const std::string& valueName, std::uint32_t type, const std::uint8_t* data,
                     std::uint32_t cbData) override;
  long RegDeleteValue(HKEY key, const std::string& valueName) override;
  long RegDeleteKey(HKEY root, const std::string& subKey) override;
  long RegEnumKey(HKEY key, std::uint32_t index, char* name, std::uint32_t cchName) override;
  long RegEnumValue(HKEY key, std::uint32_t index, char* name, std::uint32_t* cchName, std::uint32_t* type,
                    std::uint8_t* data, std::uint32_t* cbData) override;
  long RegQueryInfoKey(HKEY key, std::uint32_t* subKeys, std::uint32_t* values) override;
  long DenyWrite(HKEY root, const std::string& subKey, bool deny = true) override;

private:
  struct Start {
    std::int64_t key = 0;            // the key the path starts from
    std::vector<std::string> parts;  // path components below it
  };

  // Where a path given as root + subKey starts (HKEY_CLASSES_ROOT adds the
  // path of the classes key).
  long ResolveRoot(HKEY root, Start& start);
  long Resolve(HKEY root, const std::string& subKey, Start& start);
  long OpenedKey(HKEY key, std::int64_t& id);
  // Follows start.parts as far as the keys exist: answers the deepest key
  // reached, with the number of parts it took in reached.
  std::int64_t Walk(const Start& start, std::size_t& reached);
  // The existing key that root + subKey names.
  long Find(HKEY root, const std::string& subKey, std::int64_t& id);
  std::int64_t FindChild(std::int64_t parent, const std::string& folded);
  bool KeyExists(std::int64_t id);
  // Write protection is recorded by path (hive number and folded names), so
  // that a key can be marked before it exists.
  std::string DenyPathOf(std::int64_t id);
  bool AnyDenied();
  bool IsDenied(const std::string& denyPath);
  bool IsDenied(std::int64_t id);
  HKEY NewHandle(std::int64_t id);
  void CreateSchema();
  // One call on the existing key that root + subKey names: under the lock,
  // in a read or write transaction, body(id, transaction) answers the status
  // (and commits what it wrote). A key that is not found answers Find's
  // status; a store failure ERROR_REGISTRY_IO_FAILED.
  template <class Body>
  long OnKey(bool write, HKEY root, const std::string& subKey, Body&& body);
  // One write on the path root + subKey, whose keys need not exist yet:
  // body(start, transaction) gets where the path starts.
  template <class Body>
  long OnPath(HKEY root, const std::string& subKey, Body&& body);

  // What the store answered before, kept while no other connection has
  // committed (PRAGMA data_version) and dropped at any own deletion of a key
  // or change of the write marks: the key of each path resolved from a
  // predefined root, and whether any key is marked. CacheFresh checks the
  // version and forgets what another process may have changed.
  bool CacheFresh();
  void ForgetCache();
  // The key of paths_ for a path, made in pathKey_ (its room kept).
  const std::string& PathKey(HKEY root, const std::string& subKey);
  // The key of a path from a predefined root, when it is known.
  bool CachedPath(HKEY root, const std::string& subKey, std::int64_t& id);
  void KeepPath(HKEY root, const std::string& subKey, std::int64_t id);
  // The key id behind an open handle or a hive, without a look at the store.
  bool HandleKey(HKEY key, std::int64_t& id) const;

  std::mutex mutex_;
  std::unique_ptr<sqlite::Database> db_;
  // Whether other connections may open the database (a file): only then
  // can the store change under this object.
  const bool shared_;
  std::string pathKey_;
  std::int64_t dataVersion_ = -1;
  std::unordered_map<std::string, std::int64_t> paths_;
  std::optional<bool> anyDenied_;
  std::unordered_map<HKEY, std::int64_t> handles_;  // open handle -> key id
  HKEY nextHandle_ = 0x1000;
};

}  // namespace qy::platform
