#pragma once
// The game server's only client, a component of the service object
// (DDOL::ApiCaller).
//
// Every endpoint operation builds one request with GetRequest, adds its form
// fields and hands it to SendRequest<T> (callbacks) or SendRequestAsync<T>
// (an awaitable task). What every request shares lives in the pipeline
// (server/Api/Pipeline.cpp): the headers and the bearer token, the rule that
// nothing is sent without network, the in-flight list that the
// slow-connection icon watches, the sweep that drops old in-flight entries,
// and the decision that turns each answer into exactly one outcome:
//
//   HTTP 200 and envelope code 200    the success callback with the data
//   HTTP 401 or envelope code 401     the unauthenticated view (60000), no callback
//   time-out (also connecting)        onError(0, "Request timed out!"), then the no-internet view (60004)
//   transport error                   onError(0, "Request error: <curl's text>")
//   aborted                           onError(0, "Request aborted!")
//   an answer that cannot be read     onError(HTTP status, "The server's answer could not be read.")
//   anything else                     onError(HTTP status, the server's message)
//   no network at send time           the no-internet view (60004); nothing is sent, no callback
//
// An awaited request always completes: where the callback style runs no
// callback (no network, 401), its task ends with a failure response, (0,
// "No internet connection!") and (401, the server's message or
// "Unauthenticated.").
//
// Answers are logged with their secrets masked (server/Api/LogMask.h);
// request headers and bodies are never logged.
//
// The endpoint operations are grouped by family in server/Api/*Calls.cpp.
// Main thread only: the HTTP client completes requests inside a frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "engine/net/Http.h"
#include "frame/Utilities/YJsonUtil.h"
#include "server/Records/AccountRecords.h"
#include "server/Records/ProfileRecords.h"
#include "server/Records/ResData.h"

class DataManager;
namespace Utilities {
class InternetChecker;
}

// One request in flight, as the sweep and the slow-connection icon see it.
struct ConnectionData {
  std::string url;  // the request's whole URL text
  std::int64_t timeRequest = 0;  // epoch milliseconds when it was sent or last re-sent
  engine::HttpRequestState state = engine::HttpRequestState::Processing;

  ConnectionData() = default;
  ConnectionData(std::string url_, std::int64_t timeRequest_, engine::HttpRequestState state_)
      : url(std::move(url_)), timeRequest(timeRequest_), state(state_) {}

  // Milliseconds since timeRequest.
  std::int64_t WaitTime() const;
};

class APICaller : public engine::Component {
 public:
  using Request = std::shared_ptr<engine::HttpRequest>;
  // The payload of an answer the operation does not read.
  using Untyped = nlohmann::json;

  template <class T>
  using OnSuccess = std::function<void(T)>;
  using OnError = std::function<void(int code, const std::string& message)>;
  using Action = std::function<void()>;

  // The result of an awaited request.
  template <class T>
  struct ApiResponse {
    double code = 0;
    std::string message;
    T data{};

    ApiResponse() = default;
    ApiResponse(double code_, std::string message_) : code(code_), message(std::move(message_)) {}
    ApiResponse(double code_, std::string message_, T data_)
        : code(code_), message(std::move(message_)), data(std::move(data_)) {}
  };

  // Seconds between two sweeps of the in-flight list.
  static constexpr std::int64_t INTERVAL_CHECK_OBSOLETE_REQUEST = 5;
  // Age in milliseconds beyond which the sweep drops an in-flight entry.
  static constexpr std::int64_t THRESHOLD_OBSOLETE_REQUEST = 10000;

  static constexpr const char* MESSAGE_TIMED_OUT = "Request timed out!";
  static constexpr const char* MESSAGE_ERROR_PREFIX = "Request error: ";
  static constexpr const char* MESSAGE_ABORTED = "Request aborted!";
  static constexpr const char* MESSAGE_UNREADABLE = "The server's answer could not be read.";
  static constexpr const char* MESSAGE_NO_INTERNET = "No internet connection!";
  static constexpr const char* MESSAGE_UNAUTHENTICATED = "Unauthenticated.";

  // URL fragments whose answers are processed but not logged.
  const std::vector<std::string> EXCLUDED_LOG_APIS{"api/achievement", "api/attendance", "api/task", "/prep-serve"};

  engine::Ref<Utilities::InternetChecker> internetChecker;  // set on the service object; not read here
  engine::Ref<::DataManager> dataManager;  // the bearer token's source; the service object's when unset
  std::vector<ConnectionData> connectionDatas;  // requests in flight, oldest first

  // Requests to abort when the player leaves the restaurant.
  std::vector<Request> _preserveRecipeRequests;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // ---- the pipeline

  // A new request for verb and url, not sent yet.
  static Request GetRequest(engine::HttpVerb verb, const std::string& url);
  // text without every trailing suffix (none removed when suffix is empty).
  static std::string TrimEnd(std::string text, std::string_view suffix, bool ignoreCase);

  // Sends the request; its answer reaches onSuccess with the data or onError
  // with (code, message). With neither callback the answer is not processed.
  template <class T>
  void SendRequest(const Request& request, OnSuccess<T> onSuccess, OnError onError);
  // Sends the request; the task always completes (see the top of this file).
  template <class T>
  engine::Task<ApiResponse<T>> SendRequestAsync(const Request& request);

  // Waits frame by frame until the task has completed.
  template <class T>
  static engine::Routine WaitForAsyncRequest_Float(engine::Task<T> task);
  // The same, logging an error when the task ended with an exception.
  template <class T>
  static engine::Routine WaitForAsyncRequest(engine::Task<T> task);

  // The default error handler: logs "Error api returns: " and the message.
  static void OnErrorResponse(int code, const std::string& message);

  // Sets the headers and sends, keeping the in-flight list; without network
  // shows the no-internet view instead. False when nothing was sent.
  bool SetHeadersAndTokenAndSend(const Request& request);
  void SetHeaders(engine::HttpRequest& request) const;

  // Turns an ended request into its one outcome. onUnauthenticated, when
  // given, also runs after the unauthenticated view was shown.
  template <class T>
  void ProcessData(engine::HttpRequest& request, const OnError& onError,
                   const std::function<void(int, const std::string&, T&)>& onSuccess,
                   const OnError& onUnauthenticated = nullptr);

  // Logs every in-flight entry, then drops those older than THRESHOLD_OBSOLETE_REQUEST.
  void CO_CheckObsoleteRequest();
  void AbortAllRequests_PreserveRecipe();

  // The envelope of an answer body through the lenient reader; false (and
  // out untouched or partly read) when the text is not an envelope of T.
  template <class T>
  static bool ReadEnvelope(std::string_view text, ResData<T>& out);

  // ---- account and sign-in

  // Asks the server to e-mail a sign-in code; on failure returns the player
  // to the e-mail entry view.
  void Login(const std::string& email, Action success);
  void VerifyOtp(const std::string& otp, Action success, OnError error);
  void LoginBySocialAccount(const std::string& userId, const std::string& provider, Action success, OnError error);
  void Logout(Action success, OnError error);
  void DeleteAccount(Action success, OnError error);
  // The shared ending of both login answers.
  void SaveUserProfileToManager(const ResLogin& resLoginData);

  // ---- configuration and profile

  void GetConfigs(Action success, OnError error);
  void GetProfile_All(Action success, Action error);
  void GetProfile_Core(bool isLevelUp, Action OnSuccess);
  void GetProfile_Minimum(Action OnSuccess);
  void GetProfile_UpdateCurrency(Action onSuccess);
  void CallProfileToGetMiniGameTicket(Action success);
  void GetProfile_Statistics(OnSuccess<StatisticData> OnSuccess);
  void UseSkipAdTicket(Action OnSuccess);

  // The chef's "decrease_cooking_time" bonus in a profile: 0 without a chef,
  // without the attribute, or when its value is not a number.
  static float ChefCookingTimeBonus(const ProfileData& profile);

  // ---- tutorial records

  void UpdateIntroPlayed(const std::string& introName, Action success);
  void SaveTutorial_Lv2_MiniGame();
  void SaveTutorial_Lv3_Harvest();
  void SaveTutorial_Lv3_UnlockRecipe();
  void SaveTutorial_Lv5_Travel();
  void SaveTutorial_MiniGame_Level(int level);

  // ---- restaurant (server/Api/RestaurantCalls.cpp)

  // ---- shop, furniture and staff (server/Api/ShopCalls.cpp)

  // ---- islands (server/Api/IslandCalls.cpp)

  // ---- daily sign-in, gift code, premium shop, missions (server/Api/DailyCalls.cpp)

  // ---- mini-games, fish, gachapon (server/Api/MiniGameCalls.cpp)

  // ---- cabin (server/Api/CabinCalls.cpp)

 private:
  enum class Verdict { Success, Unauthenticated, Failed };

  // Steps shared by every answer up to the body: the log line, time-outs,
  // the in-flight entries, transport errors and aborts. True when the body
  // is to be read.
  bool ProcessHead(engine::HttpRequest& request, const OnError& onError);
  // The outcome of a read (or unreadable) body; shows 60000 when unauthenticated.
  Verdict Judge(long httpStatus, bool readable, int envelopeCode);
  ::DataManager* Data() const;
  bool IsExcludedFromLog(std::string_view url) const;
  // One frame at a time until done() holds, then then(). The waiting
  // routines above go through it because a coroutine that is a template
  // does not build with the sanitizers on this platform's clang.
  static engine::Routine WaitFrameByFrame(std::function<bool()> done, std::function<void()> then);
  void OnLeaveRestaurant() { AbortAllRequests_PreserveRecipe(); }

  bool listeningLeaveRestaurant_ = false;
};

// ---------------------------------------------------------------- templates

namespace api_detail {
// The envelope without its payload, for answers whose payload is untyped.
struct ResHead {
  int code = 0;
  std::string message;
  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("code", &ResHead::code), Field("message", &ResHead::message)};
  }
};
// The member "data" of a JSON object text (matched ignoring case, an exact
// match first), or null.
nlohmann::json UntypedData(std::string_view text);
}  // namespace api_detail

template <class T>
bool APICaller::ReadEnvelope(std::string_view text, ResData<T>& out) {
  try {
    if constexpr (std::is_same_v<T, Untyped>) {
      const auto head = Utilities::YJsonUtil::DESERIALIZE<api_detail::ResHead>(text);
      out.code = head.code;
      out.message = head.message;
      out.data = api_detail::UntypedData(text);
    } else {
      out = Utilities::YJsonUtil::DESERIALIZE<ResData<T>>(text);
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

template <class T>
void APICaller::ProcessData(engine::HttpRequest& request, const OnError& onError,
                            const std::function<void(int, const std::string&, T&)>& onSuccess,
                            const OnError& onUnauthenticated) {
  if (!ProcessHead(request, onError)) return;
  ResData<T> envelope;
  const bool readable = ReadEnvelope(request.responseText(), envelope);
  const long status = request.statusCode();
  switch (Judge(status, readable, envelope.code)) {
    case Verdict::Success:
      if (onSuccess) onSuccess(envelope.code, envelope.message, envelope.data);
      return;
    case Verdict::Unauthenticated:
      if (onUnauthenticated) {
        onUnauthenticated(401, readable && !envelope.message.empty() ? envelope.message : MESSAGE_UNAUTHENTICATED);
      }
      return;
    case Verdict::Failed:
      if (onError) onError(static_cast<int>(status), readable ? envelope.message : MESSAGE_UNREADABLE);
      return;
  }
}

template <class T>
void APICaller::SendRequest(const Request& request, OnSuccess<T> onSuccess, OnError onError) {
  if (!request) return;
  if (onSuccess || onError) {
    engine::Ref<APICaller> self(this);
    request->SetOnComplete([self, onSuccess = std::move(onSuccess), onError = std::move(onError)](
                               engine::HttpRequest& ended) {
      if (!self) return;  // the service object is gone: nothing left to tell
      self->ProcessData<T>(ended, onError, [&onSuccess](int, const std::string&, T& data) {
        if (onSuccess) onSuccess(std::move(data));
      });
    });
  }
  SetHeadersAndTokenAndSend(request);
}

template <class T>
engine::Task<APICaller::ApiResponse<T>> APICaller::SendRequestAsync(const Request& request) {
  engine::TaskCompletionSource<ApiResponse<T>> source;
  if (!request) {
    source.SetResult(ApiResponse<T>(0, std::string(MESSAGE_ERROR_PREFIX) + "no request"));
    return source.task();
  }
  engine::Ref<APICaller> self(this);
  request->SetOnComplete([self, source](engine::HttpRequest& ended) mutable {
    if (!self) {
      source.SetResult(ApiResponse<T>(static_cast<double>(ended.statusCode()), MESSAGE_ABORTED));
      return;
    }
    auto fail = [&source](int code, const std::string& message) { source.SetResult(ApiResponse<T>(code, message)); };
    self->ProcessData<T>(
        ended, fail,
        [&source](int code, const std::string& message, T& data) {
          source.SetResult(ApiResponse<T>(code, message, std::move(data)));
        },
        fail);
  });
  if (!SetHeadersAndTokenAndSend(request)) source.SetResult(ApiResponse<T>(0, MESSAGE_NO_INTERNET));
  return source.task();
}

template <class T>
engine::Routine APICaller::WaitForAsyncRequest_Float(engine::Task<T> task) {
  return WaitFrameByFrame([task] { return task.IsCompleted(); }, nullptr);
}

template <class T>
engine::Routine APICaller::WaitForAsyncRequest(engine::Task<T> task) {
  return WaitFrameByFrame([task] { return task.IsCompleted(); },
                          [task] {
                            if (!task.IsFaulted()) return;
                            try {
                              task.Result();
                            } catch (const std::exception& e) {
                              engine::Log::Error(std::string("An awaited request failed: ") + e.what());
                            } catch (...) {
                              engine::Log::Error("An awaited request failed: unknown exception");
                            }
                          });
}
