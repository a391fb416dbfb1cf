// The request pipeline every endpoint operation goes through: headers and
// token, the no-network rule, the in-flight list and its sweep, and the
// decision that turns an ended request into its one outcome.
#include <algorithm>
#include <cctype>
#include <iterator>

#include <fmt/format.h>

#include "engine/MessageBus.h"
#include "engine/Timers.h"
#include "frame/DDOL.h"
#include "frame/DebugUtil.h"
#include "frame/Events.h"
#include "frame/Utilities/TimeUtils.h"
#include "frame/ViewManager.h"
#include "server/APICaller.h"
#include "server/Api/LogMask.h"
#include "server/DataManager.h"
#include "server/Internet/InternetUtils.h"

namespace {

constexpr const char* kColor = "#8ad4ff";
constexpr const char* kSweepKey = "CO_CheckObsoleteRequest";

void Log(std::string_view message) { Utilities::DebugUtil::Log(message, 0, nullptr, kColor); }

std::int64_t NowMs() { return Utilities::TimeUtils::GetEpochTimeAsMilliseconds(); }

void ShowView(ViewId id) {
  DDOL* ddol = DDOL::Instance();
  if (ddol == nullptr || !ddol->ViewManager) {
    engine::Log::Warning("APICaller: no view manager to show " + ToString(id));
    return;
  }
  // The no-internet view lies over whatever shows and leaves it the current
  // view: the screen beneath is the one the player goes on with.
  const bool overlay = id == ViewId::NotificationView_NoInternet;
  ddol->ViewManager->Show(id, {}, 0, false, nullptr, !overlay);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::int64_t ConnectionData::WaitTime() const { return NowMs() - timeRequest; }

void APICaller::Awake() {
  const auto interval = static_cast<float>(INTERVAL_CHECK_OBSOLETE_REQUEST);
  InvokeRepeating(kSweepKey, [this] { CO_CheckObsoleteRequest(); }, interval, interval);
}

void APICaller::OnEnable() {
  if (listeningLeaveRestaurant_) return;
  engine::Messenger::AddListener(RestaurantEvent::LeaveRestaurant, this, &APICaller::OnLeaveRestaurant);
  listeningLeaveRestaurant_ = true;
}

void APICaller::OnDisable() {
  if (!listeningLeaveRestaurant_) return;
  engine::Messenger::RemoveListener(RestaurantEvent::LeaveRestaurant, this, &APICaller::OnLeaveRestaurant);
  listeningLeaveRestaurant_ = false;
}

APICaller::Request APICaller::GetRequest(engine::HttpVerb verb, const std::string& url) {
  return engine::HttpRequest::Create(verb, url);
}

std::string APICaller::TrimEnd(std::string text, std::string_view suffix, bool ignoreCase) {
  if (suffix.empty()) return text;
  while (text.size() >= suffix.size()) {
    const std::string_view tail = std::string_view(text).substr(text.size() - suffix.size());
    if (!(ignoreCase ? EqualsIgnoreCase(tail, suffix) : tail == suffix)) break;
    text.erase(text.size() - suffix.size());
  }
  return text;
}

void APICaller::OnErrorResponse(int /*code*/, const std::string& message) { Log("Error api returns: " + message); }

DataManager* APICaller::Data() const {
  if (dataManager) return dataManager.get();
  DDOL* ddol = DDOL::Instance();
  return ddol != nullptr ? ddol->DataManager.get() : nullptr;
}

void APICaller::SetHeaders(engine::HttpRequest& request) const {
  // Read at send time, so a token saved after sign-in applies to every later request.
  const DataManager* data = Data();
  if (data != nullptr && !data->bearerTokenSaved.empty()) request.SetBearerAuth(data->bearerTokenSaved);
  request.AddHeader("Accept", "application/json");
  request.SetHeader("Content-Type", "application/x-www-form-urlencoded");
}

bool APICaller::SetHeadersAndTokenAndSend(const Request& request) {
  if (!request) return false;
  const std::string& url = request->url();
  if (InternetUtils::IsInternetNotAvailable()) {
    Log("Not sent, no network: " + ApiLog::MaskUrl(url));
    ShowView(ViewId::NotificationView_NoInternet);
    return false;
  }
  if (request->state() != engine::HttpRequestState::Initial) {
    engine::Log::Warning("APICaller: not sent, the request was sent before: " + ApiLog::MaskUrl(url));
    return false;
  }
  auto entry = std::find_if(connectionDatas.begin(), connectionDatas.end(),
                            [&url](const ConnectionData& d) { return d.url == url; });
  SetHeaders(*request);
  // The entry is in place before the request goes out: a request the
  // client ends at once completes inside Send, and must find its entry.
  const bool refresh = entry != connectionDatas.end() && entry->state == engine::HttpRequestState::TimedOut;
  const std::int64_t previousTime = refresh ? entry->timeRequest : 0;
  if (refresh) {
    entry->timeRequest = NowMs();
    Log("Update connection data: " + ApiLog::MaskUrl(url));
  } else {
    connectionDatas.emplace_back(url, NowMs(), engine::HttpRequestState::Processing);
  }
  try {
    request->Send();
  } catch (const std::exception& e) {
    engine::Log::Warning(fmt::format("APICaller: not sent, {0}: {1}", e.what(), ApiLog::MaskUrl(url)));
    // Put the in-flight list back as it was.
    auto same = [&url](const ConnectionData& d) { return d.url == url; };
    if (refresh) {
      auto again = std::find_if(connectionDatas.begin(), connectionDatas.end(), same);
      if (again != connectionDatas.end()) again->timeRequest = previousTime;
    } else {
      auto last = std::find_if(connectionDatas.rbegin(), connectionDatas.rend(), same);
      if (last != connectionDatas.rend()) connectionDatas.erase(std::next(last).base());
    }
    return false;
  }
  return true;
}

void APICaller::FailNotSent(OnError onError) {
  if (!onError) return;
  engine::Timers::Register(
      0, [onError = std::move(onError)] { onError(CODE_NO_ANSWER, MESSAGE_NO_CONNECTION); }, this, true);
}

bool APICaller::IsExcludedFromLog(std::string_view url) const {
  return std::any_of(EXCLUDED_LOG_APIS.begin(), EXCLUDED_LOG_APIS.end(),
                     [url](const std::string& fragment) { return url.find(fragment) != std::string_view::npos; });
}

bool APICaller::ProcessHead(engine::HttpRequest& request, const OnError& onError) {
  const std::string url = request.url();
  const engine::HttpRequestState state = request.state();
  const int status = static_cast<int>(request.statusCode());
  // A request that ended without an answer is logged whatever its URL, with
  // its cause; of an answer only the start is logged.
  if (!IsExcludedFromLog(url) || state != engine::HttpRequestState::Finished) {
    const std::string why = request.error().empty() ? std::string() : ", error: " + request.error();
    Log(fmt::format("Api {0} finished, request state: {1}, status code: {2}, response: {3}{4}",
                    ApiLog::MaskUrl(url), engine::ToString(state), status, ApiLog::BodyForLog(request.responseText()),
                    why));
  }

  // A connection that could not even be made within its time limit is a
  // time-out to the player as well.
  if (state == engine::HttpRequestState::TimedOut || state == engine::HttpRequestState::ConnectionTimedOut) {
    if (onError) onError(CODE_NO_ANSWER, MESSAGE_NO_CONNECTION);
    ShowView(ViewId::NotificationView_NoInternet);
    auto entry = std::find_if(connectionDatas.begin(), connectionDatas.end(),
                              [&url](const ConnectionData& d) { return d.url == url; });
    if (entry != connectionDatas.end()) entry->state = engine::HttpRequestState::TimedOut;
    return false;
  }

  std::erase_if(connectionDatas, [&url](const ConnectionData& d) { return d.url == url; });

  // The cause of a failed connection is in the log line above; the player
  // reads what to do, and the no-internet view waits until the server
  // answers again, as after a time-out. An answer too large did arrive,
  // and says so.
  if (state == engine::HttpRequestState::Error) {
    if (request.error() == engine::kAnswerTooLarge) {
      if (onError) onError(CODE_NO_ANSWER, request.error());
      return false;
    }
    if (onError) onError(CODE_NO_ANSWER, MESSAGE_NO_CONNECTION);
    ShowView(ViewId::NotificationView_NoInternet);
    return false;
  }
  // An aborted request has no answer to read.
  if (state == engine::HttpRequestState::Aborted) {
    if (onError) onError(status, MESSAGE_ABORTED);
    return false;
  }
  return true;
}

APICaller::Verdict APICaller::Judge(long httpStatus, bool readable, int envelopeCode) {
  if (readable && httpStatus == 200 && envelopeCode == 200) return Verdict::Success;
  if (httpStatus == 401 || (readable && envelopeCode == 401)) {
    ShowView(ViewId::UnauthenticatedView);
    return Verdict::Unauthenticated;
  }
  if (!readable) {
    engine::Log::Warning(fmt::format("APICaller: an answer with status {0} is not a readable envelope", httpStatus));
  }
  return Verdict::Failed;
}

void APICaller::CO_CheckObsoleteRequest() {
  for (const ConnectionData& entry : connectionDatas) {
    Log(fmt::format("connection: {0}, wait time: {1}", ApiLog::MaskUrl(entry.url), entry.WaitTime()));
  }
  std::erase_if(connectionDatas,
                [](const ConnectionData& d) { return d.WaitTime() > THRESHOLD_OBSOLETE_REQUEST; });
}

engine::Routine APICaller::WaitFrameByFrame(std::function<bool()> done, std::function<void()> then) {
  while (!done()) co_await engine::NextFrame{};
  if (then) then();
}

void APICaller::AbortAllRequests_PreserveRecipe() {
  // Aborting runs each request's completion at once, which may add requests.
  std::vector<Request> requests = std::move(_preserveRecipeRequests);
  _preserveRecipeRequests.clear();
  for (const Request& request : requests) {
    if (request) request->Abort();
  }
}
