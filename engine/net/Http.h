#pragma once
// HTTP requests on libcurl's multi interface, driven by the frame loop.
//
//   auto req = engine::HttpRequest::Create(engine::HttpVerb::Post, url);
//   req->SetBearerAuth(token);
//   req->AddField("level", "3");
//   req->SetOnComplete([](engine::HttpRequest& r) { ... r.state(), r.statusCode(), r.responseText() ... });
//   req->Send();
//
// The client owns a request from Send until it ends, so the caller may drop
// its handle. Transfers progress without extra threads: the engine's
// HttpClient pumps curl once per frame (after Update), and every completion
// callback runs there, on the main thread, inside a frame.
//
// How a request ends:
//   Finished            an answer arrived, whatever its status (404 included)
//   Error               transport failure (refused, unresolvable host, TLS...); error() has curl's
//                       text, or kAnswerTooLarge for an answer past the size limit
//   ConnectionTimedOut  no connection within the connect time-out
//   TimedOut            connected, but the whole request outlived its time-out
//   Aborted             Abort() was called, or the engine ended while it was in flight
// Requests that end without an answer have status 0 and an empty body.
// error() never contains request headers or bodies.
//
// TLS peer and host verification are always on; only the CA file can be chosen.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class HttpVerb { Get, Post, Patch, Delete };
const char* ToString(HttpVerb verb);

enum class HttpRequestState { Initial, Queued, Processing, Finished, Error, Aborted, ConnectionTimedOut, TimedOut };
const char* ToString(HttpRequestState state);

// Time-outs of 0 set no limit of our own (curl still gives up connecting after 300 s).
struct HttpSettings {
  int connectTimeoutMs = 10000;  // to establish the connection
  int timeoutMs = 30000;         // for the whole request, connection included
  std::string caFile;            // trusted CA bundle; empty uses the system's
  // The largest answer body kept; a larger one ends the request with Error
  // and kAnswerTooLarge, as soon as its size is known. 0: no limit.
  std::size_t maxResponseBytes = 8 * 1024 * 1024;
};

// error() of a request whose answer was larger than maxResponseBytes.
inline constexpr const char* kAnswerTooLarge = "The server's answer is too large.";

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

class HttpClient;

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
 public:
  using Callback = std::function<void(HttpRequest&)>;

  // A new request; its settings start as a copy of HttpClient::defaults().
  static std::shared_ptr<HttpRequest> Create(HttpVerb verb, std::string url);
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  HttpVerb verb() const { return verb_; }
  const std::string& url() const { return url_; }

  // Request headers, sent in the order added. SetHeader replaces every header
  // of that name (compared without case); AddHeader appends. Names or values
  // holding CR or LF are refused with a warning (they would forge headers).
  void SetHeader(std::string_view name, std::string_view value);
  void AddHeader(std::string_view name, std::string_view value);
  const HttpHeaders& headers() const { return headers_; }
  // "Authorization: Bearer <token>".
  void SetBearerAuth(std::string_view token);

  // The body is either a URL-encoded form, its fields in the order added, or
  // raw bytes; whichever is given last wins (AddField drops a raw body,
  // SetBody drops the fields).
  void AddField(std::string_view name, std::string_view value);
  void SetBody(std::string body);
  const HttpHeaders& fields() const { return fields_; }

  HttpSettings& settings() { return settings_; }
  const HttpSettings& settings() const { return settings_; }

  void SetOnComplete(Callback callback);

  // Hands the request to the current engine's client (state Queued). A request
  // is sent once; a second Send is ignored with a warning.
  void Send();
  // Ends the request now with state Aborted and runs its callback; no effect
  // once it has ended.
  void Abort();

  HttpRequestState state() const { return state_; }
  bool isDone() const;
  long statusCode() const { return statusCode_; }
  const std::string& responseText() const { return responseText_; }
  // In the order received; for redirects and interim answers only the last
  // answer's headers are kept.
  const HttpHeaders& responseHeaders() const { return responseHeaders_; }
  // The value of the first response header of that name (any case), or "".
  std::string GetResponseHeader(std::string_view name) const;
  // Why the request failed (curl's message), empty when it did not.
  const std::string& error() const { return error_; }

 private:
  friend class HttpClient;
  HttpRequest(HttpVerb verb, std::string url);
  void End(HttpRequestState state, bool runCallback);

  HttpVerb verb_;
  std::string url_;
  HttpHeaders headers_;
  HttpHeaders fields_;
  std::string rawBody_;
  bool hasRawBody_ = false;
  HttpSettings settings_;
  Callback callback_;

  HttpRequestState state_ = HttpRequestState::Initial;
  long statusCode_ = 0;
  std::string responseText_;
  HttpHeaders responseHeaders_;
  std::string error_;

  // While in flight: the client carrying it and the transfer's own buffers.
  HttpClient* client_ = nullptr;
  struct Transfer;
  std::unique_ptr<Transfer> transfer_;
};

// One per engine, created on the first Send and ended with the engine: it
// owns the curl multi handle and is pumped by an engine system each frame.
// Requests still in flight when the engine ends are dropped: they read as
// Aborted and their callbacks never run (what they would touch is gone).
class HttpClient {
 public:
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The current engine's client, created when needed (throws without an engine).
  static HttpClient& Current();
  // Whether the current engine has a client yet.
  static bool Exists();

  // Settings copied into every new request.
  static HttpSettings& defaults();

  // Blocks up to maxMs until a transfer of the current engine has something
  // to do (socket activity or a curl timer), so the headless driver and tests
  // wait for the network without sleeping. Returns at once when nothing is in
  // flight. It never runs callbacks: the next frame does.
  static void WaitForActivity(int maxMs);

  // Requests in flight.
  std::size_t activeCount() const { return active_.size(); }

 private:
  friend class HttpRequest;
  HttpClient();
  void Start(const std::shared_ptr<HttpRequest>& request);
  void Remove(HttpRequest& request);
  void Pump();

  void* multi_ = nullptr;  // CURLM*
  std::vector<std::shared_ptr<HttpRequest>> active_;
};

}  // namespace engine
