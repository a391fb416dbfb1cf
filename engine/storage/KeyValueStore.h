#pragma once
// The device's key-value store for player preferences: 32-bit integers,
// floats and strings by key, kept in one SQLite file in the data folder.
//
// Durability: every Set and Delete is its own SQLite transaction and is
// committed before the call returns, so a crash of the app never leaves half
// a write and never loses a finished one. The database runs in WAL mode with
// synchronous=NORMAL, which keeps commits cheap; Save() checkpoints the log
// into the main file with a full sync, after which the values also survive a
// power cut. Callers that must not lose a value call Save() after writing it.
//
// Types: a key holds one value of one type. Reading it as another type gives
// the reader's default (an int is not read as a float, nor a string parsed as
// a number); writing it with another type replaces both value and type.
//
// Failures are logged and never reported to the caller: an unreadable value
// or a store that could not be opened yields the reader's default, and a
// failed write leaves the previous value. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class KeyValueStore {
 public:
  KeyValueStore();
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Opens (creating when needed, with its folder) the store at `path`,
  // closing any store open before. False, with an error logged, on failure.
  bool Open(const std::string& path);
  // Checkpoints and closes; later calls read defaults until the next Open.
  void Close();
  bool isOpen() const;
  const std::string& path() const;

  void SetInt(std::string_view key, std::int32_t value);
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  void SetFloat(std::string_view key, float value);
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  void SetString(std::string_view key, std::string_view value);
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Makes every committed write durable on disk (see above).
  void Save();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The process-wide preference store that game code calls. The first call
// before any Open opens Application::persistentDataPath() + "/prefs.sqlite";
// tests call Open with a path of their own first.
class PlayerPrefs {
 public:
  static bool Open(const std::string& path);
  static void Close();
  static std::string DefaultPath();
  // The shared store, opened at the default path when nothing was opened yet.
  static KeyValueStore& store();

  static void SetInt(std::string_view key, std::int32_t value);
  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
  static void SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetString(std::string_view key, std::string_view value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void Save();
};

}  // namespace engine
