#pragma once
// A thin layer over one SQLite connection. Every value reaches SQL through a
// bound parameter of a prepared statement; only the fixed schema script is
// run as plain text.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace localserver {

class DatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&&) = delete;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  // Binds the arguments to parameters 1, 2, ... in order.
  template <class... Args>
  Statement& Bind(Args&&... args) {
    int index = 1;
    (BindOne(index++, std::forward<Args>(args)), ...);
    return *this;
  }

  // Advances to the next row; false once the statement is done.
  bool Step();
  // Runs the statement to its end (for statements without rows).
  void Run();

  std::int64_t Int(int column) const;
  double Real(int column) const;
  std::string Text(int column) const;
  bool IsNull(int column) const;

 private:
  void BindOne(int index, std::int64_t value);
  void BindOne(int index, int value) { BindOne(index, static_cast<std::int64_t>(value)); }
  void BindOne(int index, bool value) { BindOne(index, static_cast<std::int64_t>(value ? 1 : 0)); }
  void BindOne(int index, double value);
  void BindOne(int index, std::string_view value);
  void BindOne(int index, const std::string& value) { BindOne(index, std::string_view(value)); }
  void BindOne(int index, const char* value) { BindOne(index, std::string_view(value)); }
  void BindOne(int index, std::nullptr_t);
  void BindOne(int index, const std::optional<std::string>& value) {
    if (value) BindOne(index, std::string_view(*value)); else BindOne(index, nullptr);
  }
  void Check(int rc, const char* what) const;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
};

class Database {
 public:
  Database() = default;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database();

  // Opens (creating when missing) the database file. Throws DatabaseError.
  void Open(const std::filesystem::path& file);
  void Close();
  bool isOpen() const { return db_ != nullptr; }

  // Runs a fixed script of statements without parameters (the schema).
  void ExecScript(const char* sql);

  Statement Prepare(std::string_view sql);
  std::int64_t LastInsertId() const;
  int Changes() const;

  // Begins a transaction that rolls back unless Commit is called.
  class Transaction {
   public:
    explicit Transaction(Database& db);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();
    void Commit();

   private:
    Database& db_;
    bool done_ = false;
  };

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace localserver
