#include "engine/net/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

namespace {

HttpClient* gClient = nullptr;  // the current engine's client; cleared when that engine ends

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

void RunCallback(const HttpRequest::Callback& fn, HttpRequest& request) {
  // A throwing handler must not take the frame loop (or the other completions) down with it.
  try {
    fn(request);
  } catch (const std::exception& e) {
    Log::Exception(e, "HTTP completion callback");
  } catch (...) {
    Log::Exception("Unknown exception in HTTP completion callback");
  }
}

}  // namespace

const char* ToString(HttpVerb verb) {
  switch (verb) {
    case HttpVerb::Get: return "GET";
    case HttpVerb::Post: return "POST";
    case HttpVerb::Patch: return "PATCH";
    case HttpVerb::Delete: return "DELETE";
  }
  return "GET";
}

const char* ToString(HttpRequestState state) {
  switch (state) {
    case HttpRequestState::Initial: return "Initial";
    case HttpRequestState::Queued: return "Queued";
    case HttpRequestState::Processing: return "Processing";
    case HttpRequestState::Finished: return "Finished";
    case HttpRequestState::Error: return "Error";
    case HttpRequestState::Aborted: return "Aborted";
    case HttpRequestState::ConnectionTimedOut: return "ConnectionTimedOut";
    case HttpRequestState::TimedOut: return "TimedOut";
  }
  return "Initial";
}

// ---------------------------------------------------------------- HttpRequest

namespace {

// Where the answer body goes, and how much of it may come.
struct AnswerSink {
  std::string* body = nullptr;
  std::size_t maxBody = 0;  // 0: no limit
  bool tooLarge = false;
};

}  // namespace

// What curl needs while a request is in flight; it points into these buffers.
struct HttpRequest::Transfer {
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  std::string wireBody;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  AnswerSink sink;

  ~Transfer() {
    if (easy != nullptr) curl_easy_cleanup(easy);
    curl_slist_free_all(headerList);
  }
};

std::shared_ptr<HttpRequest> HttpRequest::Create(HttpVerb verb, std::string url) {
  return std::shared_ptr<HttpRequest>(new HttpRequest(verb, std::move(url)));
}

HttpRequest::HttpRequest(HttpVerb verb, std::string url)
    : verb_(verb), url_(std::move(url)), settings_(HttpClient::defaults()) {}

HttpRequest::~HttpRequest() = default;

void HttpRequest::SetHeader(std::string_view name, std::string_view value) {
  if (HasLineBreak(name) || HasLineBreak(value)) {
    Log::Warning("HttpRequest: refused a header with a line break in it");
    return;
  }
  std::erase_if(headers_, [&](const auto& h) { return SameName(h.first, name); });
  headers_.emplace_back(name, value);
}

void HttpRequest::AddHeader(std::string_view name, std::string_view value) {
  if (HasLineBreak(name) || HasLineBreak(value)) {
    Log::Warning("HttpRequest: refused a header with a line break in it");
    return;
  }
  headers_.emplace_back(name, value);
}

void HttpRequest::SetBearerAuth(std::string_view token) { SetHeader("Authorization", "Bearer " + std::string(token)); }

void HttpRequest::AddField(std::string_view name, std::string_view value) {
  hasRawBody_ = false;
  rawBody_.clear();
  fields_.emplace_back(name, value);
}

void HttpRequest::SetBody(std::string body) {
  fields_.clear();
  rawBody_ = std::move(body);
  hasRawBody_ = true;
}

void HttpRequest::SetOnComplete(Callback callback) { callback_ = std::move(callback); }

bool HttpRequest::isDone() const {
  switch (state_) {
    case HttpRequestState::Initial:
    case HttpRequestState::Queued:
    case HttpRequestState::Processing: return false;
    default: return true;
  }
}

std::string HttpRequest::GetResponseHeader(std::string_view name) const {
  for (const auto& [n, v] : responseHeaders_) {
    if (SameName(n, name)) return v;
  }
  return {};
}

void HttpRequest::Send() {
  if (state_ != HttpRequestState::Initial) {
    Log::Warning(std::string("HttpRequest: ignored a second Send of a request in state ") + ToString(state_));
    return;
  }
  HttpClient::Current().Start(shared_from_this());
}

void HttpRequest::Abort() {
  if (isDone()) return;
  auto self = shared_from_this();  // the client may hold the last reference
  if (client_ != nullptr) client_->Remove(*this);
  End(HttpRequestState::Aborted, true);
}

void HttpRequest::End(HttpRequestState state, bool runCallback) {
  state_ = state;
  client_ = nullptr;
  transfer_.reset();
  if (state != HttpRequestState::Finished) {
    statusCode_ = 0;
    responseText_.clear();
    responseHeaders_.clear();
  }
  // Taken out first: it runs at most once, and its captures are released after it.
  Callback callback = std::move(callback_);
  callback_ = nullptr;
  if (runCallback && callback) RunCallback(callback, *this);
}

// ---------------------------------------------------------------- HttpClient

namespace {

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<AnswerSink*>(user);
  const size_t bytes = size * count;
  if (transfer->maxBody > 0 && bytes > transfer->maxBody - std::min(transfer->maxBody, transfer->body->size())) {
    // Returning less than given makes curl end the transfer (CURLE_WRITE_ERROR).
    transfer->tooLarge = true;
    return 0;
  }
  transfer->body->append(data, bytes);
  return bytes;
}

size_t OnHeaderLine(char* data, size_t size, size_t count, void* user) {
  auto* headers = static_cast<HttpHeaders*>(user);
  std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    headers->clear();  // a new answer begins (after an interim 100 or a redirect): keep only the last
  } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
    headers->emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
  }
  return size * count;
}

std::string Escape(CURL* easy, const std::string& text) {
  char* escaped = curl_easy_escape(easy, text.data(), static_cast<int>(text.size()));
  if (escaped == nullptr) return {};
  std::string out(escaped);
  curl_free(escaped);
  return out;
}

}  // namespace

HttpSettings& HttpClient::defaults() {
  static HttpSettings settings;
  return settings;
}

HttpClient::HttpClient() {
  static std::once_flag init;
  std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
  // The engine is gone: what the callbacks would touch is gone too, so they are dropped unrun.
  std::vector<std::shared_ptr<HttpRequest>> requests = std::move(active_);
  active_.clear();
  for (auto& r : requests) {
    if (r->transfer_) curl_multi_remove_handle(static_cast<CURLM*>(multi_), r->transfer_->easy);
    r->error_ = "The engine ended before the request finished";
    r->End(HttpRequestState::Aborted, false);
  }
  requests.clear();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
  if (gClient == this) gClient = nullptr;
}

HttpClient& HttpClient::Current() {
  if (gClient != nullptr) return *gClient;
  Engine& engine = Engine::Current();
  // The engine has no end hook for systems, but it destroys their closures
  // when it ends: the closure owns the client, so the client (and its multi
  // handle) ends exactly with its engine.
  std::shared_ptr<HttpClient> client(new HttpClient());
  engine.AddSystem(FramePhase::AfterUpdate, [client] { client->Pump(); });
  gClient = client.get();
  return *gClient;
}

bool HttpClient::Exists() { return gClient != nullptr; }

void HttpClient::WaitForActivity(int maxMs) {
  if (gClient == nullptr || gClient->active_.empty() || maxMs <= 0) return;
  // Also returns early when one of curl's own timers (time-outs, retries) is due.
  curl_multi_poll(static_cast<CURLM*>(gClient->multi_), nullptr, 0, maxMs, nullptr);
}

void HttpClient::Start(const std::shared_ptr<HttpRequest>& request) {
  HttpRequest& r = *request;
  auto t = std::make_unique<HttpRequest::Transfer>();
  t->easy = curl_easy_init();
  if (t->easy == nullptr || multi_ == nullptr) {
    r.error_ = "Could not create an HTTP transfer";
    r.End(HttpRequestState::Error, true);
    return;
  }
  CURL* e = t->easy;

  if (r.hasRawBody_) {
    t->wireBody = r.rawBody_;
  } else {
    for (const auto& [name, value] : r.fields_) {
      if (!t->wireBody.empty()) t->wireBody += '&';
      t->wireBody += Escape(e, name) + '=' + Escape(e, value);
    }
  }

  bool hasExpect = false;
  for (const auto& [name, value] : r.headers_) {
    hasExpect = hasExpect || SameName(name, "Expect");
    // "Name;" is curl's way to send a header with an empty value ("Name:" would remove it).
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    t->headerList = curl_slist_append(t->headerList, line.c_str());
  }
  // No "Expect: 100-continue" round trip before larger bodies.
  if (!hasExpect) t->headerList = curl_slist_append(t->headerList, "Expect:");

  curl_easy_setopt(e, CURLOPT_URL, r.url_.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");  // a URL never reads files or other schemes
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);
  const bool sendsBody = !t->wireBody.empty() || r.verb_ == HttpVerb::Post || r.verb_ == HttpVerb::Patch;
  if (sendsBody) {
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->wireBody.size()));
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->wireBody.c_str());
  }
  if (r.verb_ != HttpVerb::Post && (sendsBody || r.verb_ != HttpVerb::Get)) {
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, ToString(r.verb_));
  }

  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max(0, r.settings_.connectTimeoutMs)));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(0, r.settings_.timeoutMs)));
  // Verification stays on whatever the settings say; only the trusted CAs can change.
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!r.settings_.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, r.settings_.caFile.c_str());

  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
  t->sink.body = &r.responseText_;
  t->sink.maxBody = r.settings_.maxResponseBytes;
  // An answer that announces its size is refused before its body is read;
  // any other is cut off where it passes the limit.
  if (t->sink.maxBody > 0) {
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->sink.maxBody));
  }
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t->sink);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeaderLine);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &r.responseHeaders_);
  curl_easy_setopt(e, CURLOPT_PRIVATE, static_cast<void*>(&r));

  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
    r.error_ = "Could not start the HTTP transfer";
    r.End(HttpRequestState::Error, true);
    return;
  }
  r.transfer_ = std::move(t);
  r.client_ = this;
  r.state_ = HttpRequestState::Queued;
  active_.push_back(request);
}

void HttpClient::Remove(HttpRequest& request) {
  if (request.transfer_) curl_multi_remove_handle(static_cast<CURLM*>(multi_), request.transfer_->easy);
  std::erase_if(active_, [&](const auto& r) { return r.get() == &request; });
}

void HttpClient::Pump() {
  if (active_.empty()) return;
  for (auto& r : active_) {
    if (r->state_ == HttpRequestState::Queued) r->state_ = HttpRequestState::Processing;
  }
  int running = 0;
  curl_multi_perform(static_cast<CURLM*>(multi_), &running);

  // Collect first, call back after: a callback may send, abort or drop requests.
  std::vector<std::pair<std::shared_ptr<HttpRequest>, HttpRequestState>> ended;
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(static_cast<CURLM*>(multi_), &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    CURL* easy = msg->easy_handle;
    const CURLcode code = msg->data.result;  // read before the handle is removed
    auto it = std::find_if(active_.begin(), active_.end(),
                           [easy](const auto& r) { return r->transfer_ && r->transfer_->easy == easy; });
    if (it == active_.end()) continue;
    std::shared_ptr<HttpRequest> r = *it;
    active_.erase(it);

    HttpRequestState state = HttpRequestState::Finished;
    if (code == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
      r->statusCode_ = status;
    } else {
      if (code == CURLE_OPERATION_TIMEDOUT) {
        // A transfer that never got connected timed out in the connect phase.
        curl_off_t connectTime = 0;
        curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connectTime);
        state = connectTime == 0 ? HttpRequestState::ConnectionTimedOut : HttpRequestState::TimedOut;
      } else {
        state = HttpRequestState::Error;
      }
      const char* detail = r->transfer_->errorBuffer;
      if (code == CURLE_FILESIZE_EXCEEDED || (code == CURLE_WRITE_ERROR && r->transfer_->sink.tooLarge)) {
        r->error_ = kAnswerTooLarge;
      } else {
        r->error_ = detail[0] != '\0' ? detail : curl_easy_strerror(code);
      }
    }
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), easy);
    ended.emplace_back(std::move(r), state);
  }
  for (auto& [r, state] : ended) {
    if (!r->isDone()) r->End(state, true);  // an earlier callback may have aborted it already
  }
}

}  // namespace engine
