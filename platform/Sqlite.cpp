/*
 * Wraps an SQLite connection, its prepared statements and its transactions, turning failed calls
 * into Error exceptions. Database owns the compiled statements; a Statement borrows one, binds and
 * steps it, and hands it back reset, so it must end before the Database does. The connection is
 * opened without SQLite's own mutex, so callers must keep two threads from using it at once.
 */
#include "platform/Sqlite.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace qy::platform::sqlite {
namespace {

constexpr int kBusyTimeoutMs = 10000;

[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
  throw Error(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

}  // namespace

Database::Database(const std::string& path) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    // A failed open usually still yields a handle, which holds the message, so the text is copied
    // before the close. The destructor does not run after a throwing constructor.
    const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw Error("cannot open " + path + ": " + message);
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  if (path != ":memory:") {
    // Switching a fresh file to WAL needs a moment without other users; when
    // another process is doing the same, wait for it instead of failing.
    for (int attempt = 0;; ++attempt) {
      const int rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
      if (rc == SQLITE_OK) break;
      // Only a lock held by others is worth a retry. Attempts 0 to 199 each sleep 50 ms, about 10
      // seconds in all, and attempt 200 gives up.
      if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || attempt == 200) {
        const std::string message = sqlite3_errmsg(db_);
        sqlite3_close(db_);
        db_ = nullptr;
        throw Error("cannot switch " + path + " to WAL: " + message);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    Exec("PRAGMA synchronous=NORMAL");
  }
}

Database::~Database() {
  // Statements go first, because sqlite3_close refuses to close a connection that still has some.
  for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
  sqlite3_close(db_);
}

void Database::Exec(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(db_, sql);
}

std::int64_t Database::LastInsertId() {
  return sqlite3_last_insert_rowid(db_);
}

int Database::Changes() {
  return sqlite3_changes(db_);
}

sqlite3_stmt* Database::Prepared(const char* sql) {
  auto it = cache_.find(sql);
  if (it != cache_.end()) return it->second;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) Fail(db_, sql);
  cache_.emplace(sql, stmt);
  return stmt;
}

Statement::Statement(Database& db, const char* sql) : db_(db), stmt_(db.Prepared(sql)) {
  // The cache hands out one object per text: it must not be stepped twice at once.
  if (sqlite3_stmt_busy(stmt_)) throw Error(std::string("statement already in use: ") + sql);
}

// A reset alone keeps the bound values, so they are cleared too; otherwise the next user of the
// same text could run with an old parameter.
Statement::~Statement() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

Statement& Statement::Bind(int index, std::int64_t value) {
  if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) Fail(db_.db_, "bind");
  return *this;
}

Statement& Statement::BindBlob(int index, std::string_view bytes) {
  // A zero-length blob still has to be a blob, not NULL.
  static const char kEmpty = 0;
  const char* data = bytes.empty() ? &kEmpty : bytes.data();
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's buffer may go away before the
  // step.
  if (sqlite3_bind_blob64(stmt_, index, data, bytes.size(), SQLITE_TRANSIENT) != SQLITE_OK) Fail(db_.db_, "bind");
  return *this;
}

Statement& Statement::BindText(int index, std::string_view text) {
  if (sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK) {
    Fail(db_.db_, "bind");
  }
  return *this;
}

bool Statement::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  Fail(db_.db_, sqlite3_sql(stmt_));
}

void Statement::Run() {
  while (Step()) {
  }
}

std::int64_t Statement::Int(int column) {
  return sqlite3_column_int64(stmt_, column);
}

// NULL and a zero-length blob both come back as an empty string.
std::string Statement::Bytes(int column) {
  const void* data = sqlite3_column_blob(stmt_, column);
  const int size = sqlite3_column_bytes(stmt_, column);
  if (data == nullptr || size <= 0) return {};
  return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// Every store operation is a transaction: its statements come prepared
// from the cache rather than being parsed each time.
Transaction::Transaction(Database& db, Kind kind) : db_(db) {
  // IMMEDIATE takes the write lock at the start, so a writer waits here under the busy timeout
  // instead of failing midway when a read turns into a write.
  Statement(db_, kind == Kind::Write ? "BEGIN IMMEDIATE" : "BEGIN").Run();
}

Transaction::~Transaction() {
  if (!open_) return;
  sqlite3_stmt* rollback = nullptr;
  try {
    rollback = db_.Prepared("ROLLBACK");
  } catch (const Error&) {
    sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    return;
  }
  // Stepped directly, since a Statement would throw on failure and this is a destructor; the
  // result is ignored.
  sqlite3_step(rollback);
  sqlite3_reset(rollback);
}

void Transaction::Commit() {
  // If COMMIT throws, open_ stays true and the destructor rolls back.
  Statement(db_, "COMMIT").Run();
  open_ = false;
}

}  // namespace qy::platform::sqlite
