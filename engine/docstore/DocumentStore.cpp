/*
 * Reads JSON documents over HTTP and turns each answer into a snapshot, once for GetOnce or
 * repeatedly for Listen. A listen is a chain: Poll sends a request, its completion delivers a
 * changed snapshot and arms a timer, and the timer calls Poll again, so request and timer take
 * turns. The store and the registrations own a listen's State, while completions and timers hold
 * it weakly and check its active flag before going on. Stop clears that flag first, which ends the
 * chain at whichever step it has reached.
 */
#include "engine/docstore/DocumentStore.h"

#include "engine/Log.h"
#include "engine/Timers.h"
#include "engine/net/Http.h"

namespace engine {

struct ListenerRegistration::State {
  std::string path;
  DocumentStore::Callback callback;
  DocumentStoreSettings settings;
  bool active = true;
  bool delivered = false;
  std::string lastText;  // exists flag and fields of the last delivered snapshot
  std::shared_ptr<HttpRequest> inflight;
  TimerHandle timer;
};

namespace {

// "/a/b/c" -> "a/b/c"; each segment kept as given (paths are built by the game).
std::string FeedTarget(const DocumentStoreSettings& settings, const std::string& path) {
  // The feed URL already ends in a slash, so all leading ones go: "x/docs/" with "//a/b" gives
  // "x/docs/a/b".
  std::string_view rest = path;
  while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  return settings.feedUrl + std::string(rest);
}

// Checks transport, then status, then the shape of the body. Each failure returns early with
// `error` set, `exists` false and `fields` an empty object.
DocumentSnapshot ToSnapshot(const std::string& path, const HttpRequest& request) {
  DocumentSnapshot snapshot;
  snapshot.path = path;
  snapshot.status = request.statusCode();
  if (request.state() != HttpRequestState::Finished) {
    snapshot.error = std::string("The document feed did not answer (") + ToString(request.state()) + ").";
    return snapshot;
  }
  if (request.statusCode() != 200) {
    snapshot.error = "The document feed refused the read (HTTP " + std::to_string(request.statusCode()) + ").";
    return snapshot;
  }
  // With exceptions off, a malformed body parses to a discarded value, which is not an object and
  // so ends in the error below.
  const auto answer = nlohmann::json::parse(request.responseText(), nullptr, false);
  const nlohmann::json* data = answer.is_object() && answer.contains("data") ? &answer["data"] : nullptr;
  if (!data || !data->is_object()) {
    snapshot.error = "The document feed answered something that is not a document.";
    return snapshot;
  }
  snapshot.exists = data->value("exists", false);
  // A missing document is still a successful read: `error` stays empty and only `exists` is false.
  if (snapshot.exists) {
    auto it = data->find("fields");
    if (it != data->end() && it->is_object()) snapshot.fields = *it;
  }
  return snapshot;
}

std::shared_ptr<HttpRequest> Fetch(const DocumentStoreSettings& settings, const std::string& path,
                                   std::function<void(const HttpRequest&)> done) {
  auto request = HttpRequest::Create(HttpVerb::Get, FeedTarget(settings, path));
  if (!settings.bearerToken.empty()) request->SetBearerAuth(settings.bearerToken);
  request->SetOnComplete([done = std::move(done)](HttpRequest& r) { done(r); });
  request->Send();
  return request;
}

void Poll(const std::shared_ptr<ListenerRegistration::State>& state) {
  // The state owns the request and the request owns this lambda, so a strong capture would form a
  // cycle.
  std::weak_ptr<ListenerRegistration::State> weak = state;
  state->inflight = Fetch(state->settings, state->path, [weak](const HttpRequest& r) {
    auto s = weak.lock();
    if (!s || !s->active) return;
    s->inflight.reset();
    DocumentSnapshot snapshot = ToSnapshot(s->path, r);
    if (snapshot.ok()) {
      // The leading digit keeps a missing document ("0{}") apart from an existing one without
      // fields ("1{}").
      std::string text = (snapshot.exists ? "1" : "0") + snapshot.fields.dump();
      if (!s->delivered || text != s->lastText) {
        s->delivered = true;
        s->lastText = std::move(text);
        // The callback may stop this listen; the state stays alive through `s`.
        if (DocumentStore::Callback callback = s->callback) callback(snapshot);
      }
    } else {
      // `lastText` is left alone, so a good read with unchanged content after a failure is not
      // delivered again.
      Log::Warning("Document listen on " + s->path + ": " + snapshot.error);
    }
    // Checked again because the callback may have stopped the listen; a timer armed now would come
    // after Stop's Cancel.
    if (!s->active) return;
    // The interval runs from the answer, not from the request, so a slow feed never has two polls
    // of one listen overlapping.
    s->timer = Timers::Register(s->settings.pollIntervalSeconds, [weak] {
      if (auto again = weak.lock(); again && again->active) Poll(again);
    });
  });
}

}  // namespace

std::optional<std::int64_t> DocumentSnapshot::GetInt(std::string_view field) const {
  if (!fields.is_object()) return std::nullopt;
  auto it = fields.find(std::string(field));
  if (it == fields.end()) return std::nullopt;
  if (it->is_number_integer() || it->is_number_unsigned()) return it->get<std::int64_t>();
  if (it->is_number_float()) {
    const double v = it->get<double>();
    // Accepts a float only when the round trip loses nothing: 3.0 gives 3, while 3.5 truncates to
    // 3, differs and gives nothing.
    if (v == static_cast<double>(static_cast<std::int64_t>(v))) return static_cast<std::int64_t>(v);
  }
  return std::nullopt;
}

bool ListenerRegistration::isActive() const { return state_ && state_->active; }

DependencyStatus DocumentStore::CheckDependencies(const DocumentStoreSettings& settings) {
  const std::string& url = settings.feedUrl;
  const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
  return web ? DependencyStatus::Available : DependencyStatus::UnavailableMissing;
}

DocumentStore::DocumentStore(DocumentStoreSettings settings) : settings_(std::move(settings)) {
  if (!settings_.feedUrl.empty() && settings_.feedUrl.back() != '/') settings_.feedUrl += '/';
}

DocumentStore::~DocumentStore() {
  for (auto& state : listens_) {
    ListenerRegistration registration(state);
    Stop(registration);
  }
}

std::string DocumentStore::Document(std::string_view collection, std::string_view document) {
  return "/" + std::string(collection) + "/" + std::string(document);
}

void DocumentStore::GetOnce(const std::string& path, Callback callback) {
  // Captures the path and callback but not the store, which keeps no record of this request:
  // neither Stop nor the destructor cancels it.
  Fetch(settings_, path, [path, callback = std::move(callback)](const HttpRequest& r) {
    if (callback) callback(ToSnapshot(path, r));
  });
}

ListenerRegistration DocumentStore::Listen(const std::string& path, Callback callback) {
  auto state = std::make_shared<ListenerRegistration::State>();
  state->path = path;
  state->callback = std::move(callback);
  state->settings = settings_;
  // Stopped listens are dropped here, so a long run does not collect them.
  std::erase_if(listens_, [](const auto& s) { return !s->active; });
  // The list's reference keeps the listen running even when the caller discards the returned
  // registration.
  listens_.push_back(state);
  Poll(state);
  return ListenerRegistration(state);
}

void DocumentStore::Stop(ListenerRegistration& registration) {
  auto state = registration.state_;
  if (!state || !state->active) return;
  state->active = false;
  state->timer.Cancel();
  // By now `active` is false, so a completion set off by Abort returns before it touches the
  // callback.
  if (auto request = std::move(state->inflight)) request->Abort();
  state->callback = nullptr;
}

}  // namespace engine
