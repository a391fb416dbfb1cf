/*
 * Holds the fish catalogue and the player's stable, and sends the fish requests to the server.
 * Server records are turned into local entries by the two ConverApiFishData methods, which replace
 * the whole list. Rest times are worked out from the stored race text on each question, so nothing
 * has to be updated as time passes. The server calls change no local data themselves: callers do
 * that from the completion, for example with UpdateFishById after a confirmed upgrade.
 */
#include "minigames/FishRace/FishData.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Routine.h"
#include "frame/Services.h"
#include "minigames/UIGameManager.h"
#include "server/APICaller.h"

namespace FishRace {

namespace chr = std::chrono;

// ---------------------------------------------------------------- kinds and pictures

const FishInfoData* FishInfoAsset::GetInfoById(int id) const {
  // The result points into datas, so it must not be kept past the next ConverApiFishData, which
  // clears the list.
  for (const FishInfoData& data : datas) {
    if (data.id == id) return &data;
  }
  return nullptr;
}

void FishInfoAsset::ConverApiFishData(const std::vector<ApiFishData>& list) {
  datas.clear();
  for (const ApiFishData& fish : list) datas.push_back({fish.item_id, fish.name, fish.description, fish.attributes});
}

std::optional<float> FishInfoAsset::SpeedAt(int id, int star) const {
  const FishInfoData* info = GetInfoById(id);
  // With three speeds the indexes 0, 1 and 2 are known and 3 gives none; the index is not clamped
  // to the last entry.
  if (info == nullptr || star < 0 || static_cast<std::size_t>(star) >= info->attributeSpeed.size()) return std::nullopt;
  return info->attributeSpeed[static_cast<std::size_t>(star)];
}

std::string FishSkinAsset::GetFishSpriteById(int kind) const {
  for (const FishSkinData& skin : skins) {
    if (skin.skinId == kind) return skin.skin;
  }
  return {};
}

std::string FishSkinAsset::GetFishSpriteById(int kind, int star) const {
  const std::string still = GetFishSpriteById(kind);
  // An unknown kind stays empty instead of becoming a name with only a star. In the standard set
  // kind 226 at star 7 gives "fish_226 star 5".
  return still.empty() ? still : fmt::format("{} star {}", still, std::clamp(star, 0, 5));
}

std::vector<std::string> FishSkinAsset::GetFishSpriteArrayById(int kind) const {
  for (const FishSkinData& skin : skins) {
    if (skin.skinId == kind) return skin.animSkin;
  }
  return {};
}

FishSkinAsset FishSkinAsset::Standard() {
  FishSkinAsset asset;
  for (int kind = 226; kind <= 239; ++kind) {
    FishSkinData skin{kind, fmt::format("fish_{}", kind), {}};
    for (int frame = 0; frame < 4; ++frame) skin.animSkin.push_back(fmt::format("fish_{}_swim_{}", kind, frame));
    asset.skins.push_back(std::move(skin));
  }
  return asset;
}

// ---------------------------------------------------------------- one fish

std::optional<Utilities::DateTimeOffset> ParseRacedAt(const std::string& text) {
  // Exactly "yyyy-MM-dd HH:mm:ss": 19 characters, digits where digits belong.
  if (text.size() != 19) return std::nullopt;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // The character required at this position, where '0' stands for any digit: dashes at 4 and 7,
    // a space at 10, colons at 13 and 16.
    const char expected = i == 4 || i == 7 ? '-' : i == 10 ? ' ' : i == 13 || i == 16 ? ':' : '0';
    if (expected == '0' ? (c < '0' || c > '9') : c != expected) return std::nullopt;
  }
  // std::stoi cannot throw here, because the loop has proved each of these short pieces to be
  // digits only.
  const auto number = [&text](std::size_t at, std::size_t n) { return std::stoi(text.substr(at, n)); };
  const chr::year_month_day date{chr::year{number(0, 4)}, chr::month{static_cast<unsigned>(number(5, 2))},
                                 chr::day{static_cast<unsigned>(number(8, 2))}};
  const int hours = number(11, 2);
  const int minutes = number(14, 2);
  const int seconds = number(17, 2);
  // The shape alone lets through dates such as 2023-02-30 or an hour of 24; these are refused
  // here.
  if (!date.ok() || hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
  return Utilities::DateTimeOffset{chr::sys_days{date}} + chr::hours{hours} + chr::minutes{minutes} +
         chr::seconds{seconds};
}

std::optional<Utilities::DateTimeOffset> FishData::LastRacedAtDateTime() const {
  if (last_raced_at.empty()) return std::nullopt;
  auto parsed = ParseRacedAt(last_raced_at);
  if (!parsed) {
    engine::Log::Error(fmt::format("Fish {}: the last race time \"{}\" is not \"yyyy-MM-dd HH:mm:ss\"; the fish counts as rested",
                                   id, last_raced_at));
  }
  return parsed;
}

std::optional<Utilities::DateTimeOffset> FishData::LastRacedAtFinishDateTime() const {
  auto raced = LastRacedAtDateTime();
  if (!raced) return std::nullopt;
  // A fish that raced at 20:00 is free again at 08:00 the next day.
  return *raced + chr::hours{TIME_COUNTDOWN};
}

Utilities::TimeSpan FishData::RemainingTime(Utilities::DateTimeOffset now) const {
  auto finish = LastRacedAtFinishDateTime();
  if (!finish) return Utilities::TimeSpan{0};
  return *finish - now;
}

bool FishData::IsCooldown(Utilities::DateTimeOffset now) const {
  // The comparison is strict, so a fish is rested at the very moment its 12 hours end. The text is
  // parsed on each call, and a malformed one is therefore logged each time.
  return LastRacedAtDateTime().has_value() && RemainingTime(now) > Utilities::TimeSpan{0};
}

// ---------------------------------------------------------------- the stable

void PlayerDataAsset::ConverApiFishData(const std::vector<ApiFishData>& list) {
  // Pointers from FindFish end here. The selection ids are kept, so the selected fish may no
  // longer be in the new list.
  _iventoryFishData.clear();
  for (const ApiFishData& fish : list) {
    FishData data;
    data.id = fish.id;
    data.infoId = fish.item_id;
    data.star = fish.star;
    data.maxStar = static_cast<int>(fish.attributes.size());
    data.last_raced_at = fish.last_raced_at;
    // The server's permission counts only below the top star: with 6 speeds star 4 may be upgraded
    // and star 5 may not. The size becomes an int before the subtraction, so an empty list gives
    // -1 and no upgrade, not a huge unsigned number.
    data.canUpgrade = fish.can_upgrade && fish.star < static_cast<int>(fish.attributes.size()) - 1;
    _iventoryFishData.push_back(std::move(data));
  }
}

const FishData* PlayerDataAsset::FindFish(int id) const {
  for (const FishData& fish : _iventoryFishData) {
    if (fish.id == id) return &fish;
  }
  return nullptr;
}

int PlayerDataAsset::GetLevelById() const {
  const FishData* fish = FindFish(fishSelectId);
  return fish != nullptr ? fish->star : 0;
}

void PlayerDataAsset::RemoveFishById(int id) {
  std::erase_if(_iventoryFishData, [id](const FishData& fish) { return fish.id == id; });
}

void PlayerDataAsset::UnlockFish(int id) {
  for (FishData& fish : _iventoryFishData) {
    // Without a race text the fish has no rest to finish, so IsCooldown turns false at once.
    if (fish.id == id) fish.last_raced_at.clear();
  }
}

int PlayerDataAsset::GetSubFishIDUpgrade(int fishId) const {
  const FishData* fish = FindFish(fishId);
  if (fish == nullptr) return -1;
  engine::Log::Info(fmt::format("GetSubFishIDUpgrade {}", fish->canUpgrade));
  if (!fish->canUpgrade) return -1;
  // One time for the whole search, so all candidates are judged at the same moment.
  const auto now = Utilities::TimeUtils::GetNowTimeInUtc();
  for (const FishData& other : _iventoryFishData) {
    // Only the fish to be consumed has to be rested; the rest of the upgraded fish itself is not
    // looked at.
    if (other.id != fish->id && other.infoId == fish->infoId && other.star == fish->star && !other.IsCooldown(now)) {
      return other.id;
    }
  }
  return -1;
}

int PlayerDataAsset::UpdateFishById(int fishId) {
  if (FindFish(fishId) == nullptr) {
    engine::Log::Error(fmt::format("Fish with ID {0} not found!", fishId));
    return -1;
  }
  const int food = GetSubFishIDUpgrade(fishId);
  // With nothing to consume the star stays as it is and only the upgrade mark is cleared. The
  // result is still fishId, so it does not tell whether the star rose.
  if (food == -1) {
    for (FishData& fish : _iventoryFishData) {
      if (fish.id == fishId) fish.canUpgrade = false;
    }
    return fishId;
  }
  RemoveFishById(food);
  // The fish is looked up by id again because the removal may have shifted the entries.
  for (FishData& fish : _iventoryFishData) {
    if (fish.id == fishId) fish.star += 1;
  }
  // The search now compares with the new star. Of three fish at star 1, one rises to 2, one is
  // consumed and the last no longer matches, so the mark is cleared. It must run before the mark
  // is written, since it returns -1 for an unmarked fish.
  const bool again = GetSubFishIDUpgrade(fishId) != -1;
  for (FishData& fish : _iventoryFishData) {
    if (fish.id == fishId) fish.canUpgrade = again;
  }
  return fishId;
}

void PlayerDataAsset::clearSessionData() {
  fishSelectId = 0;
  fishSelectInfoId = 0;
  levelIdCurrent = 0;
  levelCurrent = 0;
}

// ---------------------------------------------------------------- server calls

namespace {

// Wraps a failure callback so that the player sees the message first and the caller's own step, if
// given, follows.
APICaller::OnError ShowingMessage(std::function<void()> then = nullptr) {
  return [then = std::move(then)](int, const std::string& message) {
    FishRace_ApiMapping::ShowPopupMessage(message);
    if (then) then();
  };
}

// The callbacks are taken by value because the coroutine goes on after its caller has returned.
engine::Routine LoadStable(engine::Ref<APICaller> api, std::function<void(std::vector<ApiFishData>)> onGetAllFish,
                           std::function<void(std::vector<ApiFishData>)> onComplete) {
  auto kinds = co_await api->GetAllFishAsync();
  // The client may have gone while the request was under way.
  if (!api) co_return;
  if (kinds.code != 200) {
    // The stable stays as it was; the player reads why (a 401 has its own view).
    if (kinds.code != 401) FishRace_ApiMapping::ShowPopupMessage(kinds.message);
    co_return;
  }
  // The kinds are handed over before the stable is requested, so they are in place when its fish
  // arrive. If that second request fails, the kinds have already been delivered and onComplete
  // does not run.
  if (onGetAllFish) onGetAllFish(std::move(kinds.data));
  api->GetListFish(
      [onComplete = std::move(onComplete)](std::vector<ApiFishData> stable) {
        if (onComplete) onComplete(std::move(stable));
      },
      ShowingMessage());
}

}  // namespace

void FishRace_ApiMapping::GetListFish(std::function<void(std::vector<ApiFishData>)> onGetAllFish,
                                      std::function<void(std::vector<ApiFishData>)> OnComplete) {
  APICaller* api = Api();
  if (api == nullptr) {
    // Only the completion runs here; onGetAllFish is not called, so the catalogue stays as it was.
    if (OnComplete) OnComplete({});
    return;
  }
  engine::Routines::Run(LoadStable(api, std::move(onGetAllFish), std::move(OnComplete)), api);
}

void FishRace_ApiMapping::PlayFishRace(int fishID, const std::string& type, std::function<void()> OnComplete,
                                       std::function<void()> OnFailed, int levelId) {
  APICaller* api = Api();
  if (api == nullptr) {
    if (OnComplete) OnComplete();
    return;
  }
  api->PlayMiniGame(static_cast<int>(API::MiniGame::Id::FISH_RACE), type, std::move(OnComplete),
                    ShowingMessage(std::move(OnFailed)), fishID, levelId);
}

void FishRace_ApiMapping::UpdateFish(int fishId, int subFishId, std::function<void()> OnComplete,
                                     std::function<void()> OnFailed) {
  APICaller* api = Api();
  if (api == nullptr) {
    if (OnComplete) OnComplete();
    return;
  }
  api->UpgradeFish(fishId, subFishId, std::move(OnComplete), ShowingMessage(std::move(OnFailed)));
}

void FishRace_ApiMapping::ReleaseFish(int fishId, std::function<void()> OnComplete, std::function<void()> OnFailed) {
  APICaller* api = Api();
  if (api == nullptr) {
    if (OnComplete) OnComplete();
    return;
  }
  api->ReleaseFish(fishId, std::move(OnComplete), ShowingMessage(std::move(OnFailed)));
}

void FishRace_ApiMapping::ResetCooldownFish(int fishId, int pearl, std::function<void()> OnComplete) {
  APICaller* api = Api();
  if (api == nullptr) {
    if (OnComplete) OnComplete();
    return;
  }
  // A failure only shows its message; the caller has no callback to learn of it.
  api->ResetCooldownFish(fishId, pearl, std::move(OnComplete), ShowingMessage());
}

void FishRace_ApiMapping::GetTutorialFish(std::function<void()> OnComplete) {
  APICaller* api = Api();
  // Unlike the other calls, this one does not run OnComplete when there is no client.
  if (api == nullptr) return;
  api->GetFishReward_Tutorial(std::move(OnComplete), ShowingMessage());
}

void FishRace_ApiMapping::ShowPopupMessage(const std::string& message) {
  // Without a current frame the message is dropped.
  if (MiniGame::UIGameManager* frame = MiniGame::CurrentFrame()) frame->ShowNoti(message);
}

}  // namespace FishRace
