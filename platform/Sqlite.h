// A thin layer over SQLite for the stores of the emulated machine. Failures
// throw sqlite::Error; statements only ever take their inputs as bound
// parameters.
#pragma once
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace qy::platform::sqlite {

class Error : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class Database {
public:
  // Opens (creating when missing) the database file; ":memory:" for a private
  // in-memory one. A file database runs in WAL mode with a busy timeout so
  // that several processes can share it.
  explicit Database(const std::string& path);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  void Exec(const char* sql);  // statements without parameters only
  std::int64_t LastInsertId();
  int Changes();  // rows changed by the last statement
  sqlite3* handle() { return db_; }

private:
  friend class Statement;
  friend class Transaction;
  sqlite3_stmt* Prepared(const char* sql);

  sqlite3* db_ = nullptr;
  std::map<const char*, sqlite3_stmt*> cache_;  // keyed by the literal's address
};

// A prepared statement taken from the database's cache; it is reset and its
// bindings cleared when this object goes away.
class Statement {
public:
  Statement(Database& db, const char* sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int index, std::int64_t value);
  Statement& BindBlob(int index, std::string_view bytes);
  Statement& BindText(int index, std::string_view text);

  // Advances to the next row: true when there is one.
  bool Step();
  // Runs a statement that yields no rows.
  void Run();

  std::int64_t Int(int column);
  std::string Bytes(int column);

private:
  Database& db_;
  sqlite3_stmt* stmt_;
};

// BEGIN on construction, ROLLBACK unless Commit() was called.
class Transaction {
public:
  enum class Kind { Read, Write };
  Transaction(Database& db, Kind kind);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit();

private:
  Database& db_;
  bool open_ = true;
};

}  // namespace qy::platform::sqlite
