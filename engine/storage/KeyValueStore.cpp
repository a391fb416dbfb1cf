#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/storage/PrivateFiles.h"

namespace engine {

namespace {

// Stored next to each value so a read can tell an int from a float or a string.
enum class ValueType : int { Int = 0, Float = 1, String = 2 };

// One value as read back: its type tag and the column it came from.
struct Row {
  ValueType type;
  std::int64_t integer = 0;
  double real = 0;
  std::string text;
};

}  // namespace

struct KeyValueStore::Impl {
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* exists = nullptr;
  sqlite3_stmt* erase = nullptr;
  sqlite3_stmt* eraseAll = nullptr;
  std::string path;

  ~Impl() { CloseDb(); }

  void Fail(std::string_view what) const {
    Log::Error(std::string("PlayerPrefs: ") + std::string(what) + " failed: " + (db ? sqlite3_errmsg(db) : "store not open"));
  }

  bool Prepare(const char* sql, sqlite3_stmt** out) {
    // Persistent: these live as long as the connection and are reused for every call.
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
  }

  void CloseDb() {
    for (sqlite3_stmt** s : {&upsert, &select, &exists, &erase, &eraseAll}) {
      sqlite3_finalize(*s);
      *s = nullptr;
    }
    // Closing the last connection checkpoints the write-ahead log into the file.
    if (db != nullptr) sqlite3_close_v2(db);
    db = nullptr;
  }

  // Binds text with its exact length. An empty view may carry no pointer, which
  // SQLite would store as NULL, so it gets an empty literal instead.
  static void BindText(sqlite3_stmt* s, int index, std::string_view text) {
    sqlite3_bind_text64(s, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC, SQLITE_UTF8);
  }
  // Keys come from outside: always bound, never spliced into SQL.
  static void BindKey(sqlite3_stmt* s, std::string_view key) { BindText(s, 1, key); }

  // Runs a statement that returns no rows, then resets it for the next call.
  bool Run(sqlite3_stmt* s, std::string_view what) {
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (rc != SQLITE_DONE) {
      Fail(what);
      return false;
    }
    return true;
  }

  template <typename BindValue>
  void Write(std::string_view key, ValueType type, BindValue bindValue) {
    if (db == nullptr) return Fail("write");
    BindKey(upsert, key);
    sqlite3_bind_int(upsert, 2, static_cast<int>(type));
    bindValue(upsert);
    Run(upsert, "write");
  }

  std::optional<Row> Read(std::string_view key) const {
    if (db == nullptr) return std::nullopt;
    BindKey(select, key);
    std::optional<Row> row;
    const int rc = sqlite3_step(select);
    if (rc == SQLITE_ROW) {
      row.emplace();
      row->type = static_cast<ValueType>(sqlite3_column_int(select, 0));
      switch (sqlite3_column_type(select, 1)) {
        case SQLITE_INTEGER: row->integer = sqlite3_column_int64(select, 1); break;
        case SQLITE_FLOAT: row->real = sqlite3_column_double(select, 1); break;
        case SQLITE_TEXT: {
          // Length first, so strings holding NUL bytes come back whole.
          const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
          row->text.assign(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 1)));
          break;
        }
        default: row.reset(); break;  // a row someone else wrote with a foreign type reads as absent
      }
    } else if (rc != SQLITE_DONE) {
      Fail("read");
    }
    sqlite3_reset(select);
    sqlite3_clear_bindings(select);
    return row;
  }
};

KeyValueStore::KeyValueStore() : impl_(std::make_unique<Impl>()) {}
KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::Open(const std::string& path) {
  Close();
  Impl& s = *impl_;
  s.path = path;
  // The store holds the player's data (its e-mail among it): owner-only.
  const auto folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) CreatePrivateFolders(folder);
  if (!MakeDatabasePrivate(path)) Log::Warning("PlayerPrefs: could not make " + path + " private to its owner");

  if (sqlite3_open_v2(path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    Log::Error("PlayerPrefs: could not open " + path + ": " + (s.db ? sqlite3_errmsg(s.db) : "out of memory"));
    s.CloseDb();
    return false;
  }
  sqlite3_busy_timeout(s.db, 2000);
  // WAL keeps each commit to one append; NORMAL sync is safe against app crashes (Save() adds power-cut safety).
  const char* setup =
      "PRAGMA journal_mode=WAL;"
      "PRAGMA synchronous=NORMAL;"
      "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;";
  const bool ok =
      sqlite3_exec(s.db, setup, nullptr, nullptr, nullptr) == SQLITE_OK &&
      s.Prepare("INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                &s.upsert) &&
      s.Prepare("SELECT type, value FROM prefs WHERE key = ?1", &s.select) &&
      s.Prepare("SELECT 1 FROM prefs WHERE key = ?1", &s.exists) &&
      s.Prepare("DELETE FROM prefs WHERE key = ?1", &s.erase) && s.Prepare("DELETE FROM prefs", &s.eraseAll);
  if (!ok) {
    Log::Error("PlayerPrefs: could not open " + path + ": " + sqlite3_errmsg(s.db));
    s.CloseDb();
    return false;
  }
  return true;
}

void KeyValueStore::Close() { impl_->CloseDb(); }
bool KeyValueStore::isOpen() const { return impl_->db != nullptr; }
const std::string& KeyValueStore::path() const { return impl_->path; }

void KeyValueStore::SetInt(std::string_view key, std::int32_t value) {
  impl_->Write(key, ValueType::Int, [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
}

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  auto row = impl_->Read(key);
  if (!row || row->type != ValueType::Int) return defaultValue;
  return static_cast<std::int32_t>(row->integer);
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
  // A float widens to a double exactly, so it reads back bit for bit.
  impl_->Write(key, ValueType::Float, [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, value); });
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
  auto row = impl_->Read(key);
  if (!row || row->type != ValueType::Float) return defaultValue;
  return static_cast<float>(row->real);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  impl_->Write(key, ValueType::String, [value](sqlite3_stmt* s) { Impl::BindText(s, 3, value); });
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto row = impl_->Read(key);
  if (!row || row->type != ValueType::String) return std::string(defaultValue);
  return std::move(row->text);
}

bool KeyValueStore::HasKey(std::string_view key) const {
  Impl& s = *impl_;
  if (s.db == nullptr) return false;
  Impl::BindKey(s.exists, key);
  const int rc = sqlite3_step(s.exists);
  sqlite3_reset(s.exists);
  sqlite3_clear_bindings(s.exists);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) s.Fail("read");
  return rc == SQLITE_ROW;
}

void KeyValueStore::DeleteKey(std::string_view key) {
  Impl& s = *impl_;
  if (s.db == nullptr) return s.Fail("delete");
  Impl::BindKey(s.erase, key);
  s.Run(s.erase, "delete");
}

void KeyValueStore::DeleteAll() {
  Impl& s = *impl_;
  if (s.db == nullptr) return s.Fail("delete all");
  s.Run(s.eraseAll, "delete all");
}

void KeyValueStore::Save() {
  Impl& s = *impl_;
  if (s.db == nullptr) return s.Fail("save");
  // Writes are already committed; the checkpoint syncs the log and the main file to disk.
  if (sqlite3_exec(s.db, "PRAGMA wal_checkpoint(FULL);", nullptr, nullptr, nullptr) != SQLITE_OK) s.Fail("save");
}

// ---------------------------------------------------------------- PlayerPrefs

namespace {
struct SharedPrefs {
  KeyValueStore store;
  bool tried = false;  // an open was attempted; a failed lazy open is not retried on every call
};
SharedPrefs& Shared() {
  static SharedPrefs p;
  return p;
}
}  // namespace

bool PlayerPrefs::Open(const std::string& path) {
  Shared().tried = true;
  return Shared().store.Open(path);
}

void PlayerPrefs::Close() {
  Shared().store.Close();
  Shared().tried = false;
}

std::string PlayerPrefs::DefaultPath() { return Application::persistentDataPath() + "/prefs.sqlite"; }

KeyValueStore& PlayerPrefs::store() {
  SharedPrefs& p = Shared();
  if (!p.tried) Open(DefaultPath());
  return p.store;
}

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) { store().SetInt(key, value); }
std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
  return store().GetInt(key, defaultValue);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) { store().SetFloat(key, value); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return store().GetFloat(key, defaultValue); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { store().SetString(key, value); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return store().GetString(key, defaultValue);
}
bool PlayerPrefs::HasKey(std::string_view key) { return store().HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { store().DeleteAll(); }
void PlayerPrefs::Save() { store().Save(); }

}  // namespace engine
