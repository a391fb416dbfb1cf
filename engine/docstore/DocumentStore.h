#pragma once
// The client of the document feed: read-only access to JSON documents that
// the game server keeps for the player, addressed by slash-separated paths
// ("/kavra_staging/data/users/1234").
//
//   engine::DocumentStore store({feedUrl, bearerToken, 5.f});
//   store.GetOnce(path, [](const engine::DocumentSnapshot& s) { ... });
//   auto reg = store.Listen(path, [](const engine::DocumentSnapshot& s) { ... });
//   store.Stop(reg);
//
// Every request carries the player's bearer token; the feed answers only the
// player's own document. Listening polls the document on game time every
// pollIntervalSeconds and delivers a snapshot first once and then whenever the
// document changed. All callbacks run on the main thread, inside a frame.
// A read that fails (no answer, refused, not allowed) reaches the GetOnce
// callback as a snapshot with `error` set; a listen skips failed polls and
// tries again at the next interval.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/JsonRecord.h"

namespace engine {

struct DocumentSnapshot {
  std::string path;
  bool exists = false;
  nlohmann::json fields = nlohmann::json::object();
  std::string error;  // empty when the read succeeded
  long status = 0;    // HTTP status of the answer; 0 without one

  bool ok() const { return error.empty(); }
  // An integer field, when present and integral.
  std::optional<std::int64_t> GetInt(std::string_view field) const;
  // The fields as a record whose members carry the fields' exact names.
  template <class T>
  T ConvertTo() const {
    return json::ReadPlain<T>(fields.dump());
  }
};

enum class DependencyStatus { Available, UnavailableMissing };

struct DocumentStoreSettings {
  std::string feedUrl;  // ends in '/', e.g. "http://127.0.0.1:PORT/api/docs/"
  std::string bearerToken;
  float pollIntervalSeconds = 5.f;
};

class ListenerRegistration {
 public:
  ListenerRegistration() = default;
  bool isActive() const;

 private:
  friend class DocumentStore;

 public:
  struct State;  // shared with the poll in flight

 private:
  explicit ListenerRegistration(std::shared_ptr<State> s) : state_(std::move(s)) {}
  std::shared_ptr<State> state_;
};

class DocumentStore {
 public:
  using Callback = std::function<void(const DocumentSnapshot&)>;

  // Available when the settings name a feed (an http or https URL).
  static DependencyStatus CheckDependencies(const DocumentStoreSettings& settings);

  explicit DocumentStore(DocumentStoreSettings settings);
  ~DocumentStore();  // stops every listen it started
  DocumentStore(const DocumentStore&) = delete;
  DocumentStore& operator=(const DocumentStore&) = delete;

  const DocumentStoreSettings& settings() const { return settings_; }

  // Joins path segments: Document("kavra_staging", "data") -> "/kavra_staging/data".
  static std::string Document(std::string_view collection, std::string_view document);

  void GetOnce(const std::string& path, Callback callback);
  ListenerRegistration Listen(const std::string& path, Callback callback);
  // Ends the listen; its callback never runs again. Stopping twice is harmless.
  void Stop(ListenerRegistration& registration);

 private:
  DocumentStoreSettings settings_;
  std::vector<std::shared_ptr<ListenerRegistration::State>> listens_;
};

}  // namespace engine
