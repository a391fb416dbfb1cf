#pragma once
// The player's fish stable as the client holds it: the catalogue of fish
// kinds (GET fish/all), the player's fish (GET fish) with their 12-hour
// rest after each race, the kinds' pictures, and the fish server calls.
//
// Both copies are filled whenever the stable opens or reloads; the stable,
// the race and the detail pages of one scene share them.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frame/Utilities/TimeUtils.h"
#include "server/Records/FishRecords.h"

namespace FishRace {

struct FishInfoData {
  int id = 0;  // the fish kind
  std::string name;
  std::string description;
  std::vector<float> attributeSpeed;  // speed at each star index
};

class FishInfoAsset {
 public:
  std::vector<FishInfoData> datas;

  // The first entry of the kind; null when there is none.
  const FishInfoData* GetInfoById(int id) const;
  void ConverApiFishData(const std::vector<ApiFishData>& list);
  // The kind's speed at the star index; none when the kind or the index is unknown.
  std::optional<float> SpeedAt(int id, int star) const;
};

struct FishSkinData {
  int skinId = 0;  // the fish kind
  std::string skin;                  // the still picture
  std::vector<std::string> animSkin; // the swimming frames
};

class FishSkinAsset {
 public:
  std::vector<FishSkinData> skins;

  std::string GetFishSpriteById(int kind) const;
  // The kind's still picture at its star (0 to 5): a fish shows its stars.
  // Empty for an unknown kind.
  std::string GetFishSpriteById(int kind, int star) const;
  std::vector<std::string> GetFishSpriteArrayById(int kind) const;
  // One still picture and four swimming frames for each kind 226 to 239.
  static FishSkinAsset Standard();
};

// One fish of the stable.
struct FishData {
  static constexpr int TIME_COUNTDOWN = 12;  // hours of rest

  int id = 0;
  int infoId = 0;  // kind
  int star = 0;
  int maxStar = 0;  // the number of speed entries of the kind
  bool canUpgrade = false;
  std::string last_raced_at;

  // last_raced_at read exactly as "yyyy-MM-dd HH:mm:ss" in UTC; none when it
  // is empty, or (logged) when it is in any other form: such a fish counts
  // as rested.
  std::optional<Utilities::DateTimeOffset> LastRacedAtDateTime() const;
  std::optional<Utilities::DateTimeOffset> LastRacedAtFinishDateTime() const;
  // The rest left at `now` (zero without a date); negative once it is over.
  Utilities::TimeSpan RemainingTime(Utilities::DateTimeOffset now) const;
  Utilities::TimeSpan RemainingTime() const { return RemainingTime(Utilities::TimeUtils::GetNowTimeInUtc()); }
  bool IsCooldown(Utilities::DateTimeOffset now) const;
  bool IsCooldown() const { return IsCooldown(Utilities::TimeUtils::GetNowTimeInUtc()); }
};

// Reads "yyyy-MM-dd HH:mm:ss" (UTC) exactly; none for any other text.
std::optional<Utilities::DateTimeOffset> ParseRacedAt(const std::string& text);

class PlayerDataAsset {
 public:
  std::vector<FishData> _iventoryFishData;
  int fishSelectId = 0;
  int fishSelectInfoId = 0;
  int levelIdCurrent = 0;  // the server's id of the chosen level
  int levelCurrent = 0;    // the chosen level number

  void ConverApiFishData(const std::vector<ApiFishData>& list);
  const FishData* FindFish(int id) const;
  // The star of the selected fish (0 when it is not in the stable).
  int GetLevelById() const;
  void RemoveFishById(int id);
  // The fish's rest is over (its last race forgotten).
  void UnlockFish(int id);
  // The fish an upgrade of fishId would consume: the first other fish of the
  // same kind and star that is not resting; -1 when there is none or the
  // fish cannot be upgraded.
  int GetSubFishIDUpgrade(int fishId) const;
  // The local upgrade once the server confirmed it: fishId, or -1 (logged)
  // when the fish is missing.
  int UpdateFishById(int fishId);
  void clearSessionData();
};

// The fish server calls of Fish Race. A failure shows the server's message
// in the scene's notice pop-up and never calls the completion; without a
// server client the completion runs at once (the stable with no fish).
class FishRace_ApiMapping {
 public:
  static void GetListFish(std::function<void(std::vector<ApiFishData>)> onGetAllFish,
                          std::function<void(std::vector<ApiFishData>)> OnComplete);
  static void PlayFishRace(int fishID, const std::string& type, std::function<void()> OnComplete,
                           std::function<void()> OnFailed = nullptr, int levelId = 0);
  static void UpdateFish(int fishId, int subFishId, std::function<void()> OnComplete,
                         std::function<void()> OnFailed = nullptr);
  static void ReleaseFish(int fishId, std::function<void()> OnComplete, std::function<void()> OnFailed = nullptr);
  static void ResetCooldownFish(int fishId, int pearl, std::function<void()> OnComplete);
  // The first fish, which the Fish Race tutorial hands out (the server gives it once).
  static void GetTutorialFish(std::function<void()> OnComplete);
  static void ShowPopupMessage(const std::string& message);
};

}  // namespace FishRace
