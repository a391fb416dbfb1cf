/*
 * Wraps SQLite's C interface so that handles are released by destructors and failures while
 * opening, preparing, binding or stepping surface as DatabaseError. A connection must be open
 * before it can prepare statements; each statement is then bound, stepped, and read column by
 * column. Transactions run through the same prepared-statement path.
 */
#include "local_server/Database.h"

#include "local_server/PrivateFiles.h"

#include <sqlite3.h>

#include <fmt/format.h>

#include <system_error>

namespace localserver {

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  // The size is passed explicitly, so the text need not end in a null. With no tail pointer,
  // anything after the first statement is ignored.
  const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
  if (rc != SQLITE_OK) {
    throw DatabaseError(fmt::format("cannot prepare statement: {}", sqlite3_errmsg(db)));
  }
}

// The source is left with a null handle, so only the new object finalizes the statement.
Statement::Statement(Statement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), stmt_(std::exchange(other.stmt_, nullptr)) {}

Statement::~Statement() {
  if (stmt_ != nullptr) sqlite3_finalize(stmt_);
}

void Statement::Check(int rc, const char* what) const {
  if (rc != SQLITE_OK) throw DatabaseError(fmt::format("{}: {}", what, sqlite3_errmsg(db_)));
}

void Statement::BindOne(int index, std::int64_t value) {
  Check(sqlite3_bind_int64(stmt_, index, value), "cannot bind an integer");
}

void Statement::BindOne(int index, double value) {
  Check(sqlite3_bind_double(stmt_, index, value), "cannot bind a number");
}

void Statement::BindOne(int index, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's string may be
  // gone by the time the statement is stepped.
  Check(sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8),
        "cannot bind a text");
}

void Statement::BindOne(int index, std::nullptr_t) {
  Check(sqlite3_bind_null(stmt_, index), "cannot bind null");
}

bool Statement::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw DatabaseError(fmt::format("statement failed: {}", sqlite3_errmsg(db_)));
}

void Statement::Run() {
  while (Step()) {
  }
}

std::int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

double Statement::Real(int column) const { return sqlite3_column_double(stmt_, column); }

// SQL NULL comes back as an empty string; use IsNull to tell the two apart. The byte count is
// asked for after the text, so it measures the UTF-8 form and keeps embedded nulls.
std::string Statement::Text(int column) const {
  const auto* text = sqlite3_column_text(stmt_, column);
  if (text == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

bool Statement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

Database::~Database() { Close(); }

void Database::Open(const std::filesystem::path& file) {
  Close();
  // SQLite gives its journal files the database file's mode, so a private
  // database keeps them private too; ones left by an earlier run are narrowed.
  if (!MakePrivateFile(file)) throw DatabaseError(fmt::format("cannot create {}", file.string()));
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    std::filesystem::path companion = file;
    companion += suffix;
    std::error_code ec;
    if (std::filesystem::exists(companion, ec)) MakePrivateFile(companion);
  }
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // SQLite can hand back a handle even when opening fails. It must be closed, but only after its
    // message has been copied. The member is still null here, so the object stays closed.
    sqlite3_close(db);
    throw DatabaseError(fmt::format("cannot open {}: {}", file.string(), message));
  }
  db_ = db;
  // Waits up to 2000 ms for another connection's lock before a statement fails as busy.
  sqlite3_busy_timeout(db_, 2000);
}

void Database::Close() {
  if (db_ != nullptr) {
    // The v2 close tolerates statements that are still alive: SQLite frees the connection once the
    // last one is finalized.
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
}

void Database::ExecScript(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error != nullptr ? error : "unknown error";
    sqlite3_free(error);
    throw DatabaseError(fmt::format("script failed: {}", message));
  }
}

Statement Database::Prepare(std::string_view sql) {
  if (db_ == nullptr) throw DatabaseError("the database is not open");
  return Statement(db_, sql);
}

std::int64_t Database::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }

int Database::Changes() const { return sqlite3_changes(db_); }

// IMMEDIATE takes the write lock at the start, so a lock conflict shows up here and not at a write
// halfway through. SQLite refuses a BEGIN inside a transaction, so these cannot nest.
Database::Transaction::Transaction(Database& db) : db_(db) { db_.Prepare("BEGIN IMMEDIATE").Run(); }

Database::Transaction::~Transaction() {
  if (!done_) {
    // An exception escaping a destructor would end the process.
    try {
      db_.Prepare("ROLLBACK").Run();
    } catch (const DatabaseError&) {
      // Nothing more can be done; the connection rolls back on close.
    }
  }
}

void Database::Transaction::Commit() {
  db_.Prepare("COMMIT").Run();
  // Set only after COMMIT succeeds; if it throws, the destructor still attempts the rollback.
  done_ = true;
}

}  // namespace localserver
