/*
 * A report passes a parameter check and then splits into a task request and an achievement step.
 * Promote presses go to a counter instead, which a coroutine drains at a fixed interval. Drained
 * presses sit in an in-flight count until the answer settles them or puts them back. Both counts
 * are static, so they belong to no single component.
 */
#include "missions/MissionEventHandler.h"

#include <charconv>
#include <optional>

#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "frame/BroadCastEvent.h"
#include "frame/Services.h"
#include "server/Internet/InternetUtils.h"
#include "server/APICaller.h"

namespace {

// The whole text has to be the number: "12" gives 12, while "", " 12", "12a" or a value too large
// for int give nullopt.
std::optional<int> FirstNumber(const std::vector<std::string>& parameters) {
  if (parameters.empty()) return std::nullopt;
  const std::string& text = parameters.front();
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool NeedsNumber(MissionId id) {
  return id == MissionId::CLEAN_UP_TRASH || id == MissionId::CHASE || id == MissionId::INTERACT;
}

}  // namespace

void MissionEventHandler::SummitMission(MissionId id, const std::vector<std::string>& parameters) {
  if (NeedsNumber(id) && !FirstNumber(parameters)) {
    engine::Log::Error("Mission report " + ToLowerName(id) + " needs a whole number as its parameter; not reported");
    return;
  }
  SummitMission_Task(id, parameters);
  SummitMission_Archievement(id, parameters);
}

// A value of -1 means not given: CHASE with "7" sends customer 7 and quantity -1, CLEAN_UP_TRASH
// with "3" sends customer -1 and quantity 3.
void MissionEventHandler::SummitMission_Task(MissionId id, const std::vector<std::string>& parameters) {
  int quantity = -1;
  int customerId = -1;
  if (id == MissionId::CLEAN_UP_TRASH) quantity = FirstNumber(parameters).value_or(-1);
  if (id == MissionId::CHASE || id == MissionId::INTERACT) customerId = FirstNumber(parameters).value_or(-1);
  if (APICaller* api = Api()) api->UpdateTaskProgress(id, customerId, quantity, submitComplete);
}

void MissionEventHandler::SummitMission_Archievement(MissionId id, const std::vector<std::string>& /*parameters*/) {
  if (id == MissionId::PROMOTE_RESTAURANT) {
    ++_countPromote;
    return;
  }
  if (APICaller* api = Api()) api->UpdateAchievementProgress(id, -1, submitComplete);
}

void MissionEventHandler::Force_Achievement_Promote_Restaurant() {
  if (_countPromote == 0) return;
  APICaller* api = Api();
  // Without network the pipeline would drop the request unanswered: the
  // presses wait for the next batch instead.
  if (api == nullptr || InternetUtils::IsInternetNotAvailable()) return;
  // The counts move before the request goes out, so presses made meanwhile start from zero. With 4
  // sent, 2 pressed since and a failed answer, the counter ends at 6.
  const int batch = _countPromote;
  _countPromote = 0;
  inFlight_ += batch;
  api->UpdateAchievementProgress(
      MissionId::PROMOTE_RESTAURANT, batch,
      [batch] {
        inFlight_ -= batch;
        submitComplete();
      },
      [batch](int, const std::string&) {
        inFlight_ -= batch;
        _countPromote += batch;
      });
}

void MissionEventHandler::submitComplete() { Utilities::BroadCastEvent::RefreshMissionView(); }

void MissionEventHandler::Reset() {
  _countPromote = 0;
  inFlight_ = 0;
}

void MissionEventChecker::Start() {
  engine::Object::DontDestroyOnLoad(gameObject);
  StartCoroutine(CheckSubmit());
}

engine::Routine MissionEventChecker::CheckSubmit() {
  while (true) {
    // The wait comes first, so no batch goes out at once; timeInterval is read again each round.
    co_await engine::WaitForSeconds{timeInterval};
    MissionEventHandler::Force_Achievement_Promote_Restaurant();
  }
}
