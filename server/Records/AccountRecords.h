#pragma once
// Sign-in answers and the server configuration: the login answer, the
// configuration entries, and the records held as JSON text inside three of
// those entries.
#include <string>
#include <tuple>

#include "engine/JsonRecord.h"
#include "server/Records/ProfileRecords.h"

// The answer of the login endpoints.
struct ResLogin {
  std::string accessToken;
  ProfileData user;

  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("accessToken", &ResLogin::accessToken), Field("user", &ResLogin::user)};
  }
};

// One configuration entry; JSON-valued entries carry JSON text in value.
struct ConfigDataChild {
  std::string name;
  int id = 0;
  std::string value;

  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("name", &ConfigDataChild::name), Field("id", &ConfigDataChild::id),
                      Field("value", &ConfigDataChild::value)};
  }
};

// Inside the entry "PEARL_COST".
struct PearlCost {
  int PearlCost_RefreshHarvestItem = 0;
  int PearlCost_RefreshIslandStore = 0;
  int PearlCost_MakeUpSignIn = 0;

  static auto Fields() {
    using engine::json::Field;
    return std::tuple{
        Field("PearlCost_RefreshHarvestItem", "REFRESH_HARVEST_COOLDOWN_PRICE",
              &PearlCost::PearlCost_RefreshHarvestItem),
        Field("PearlCost_RefreshIslandStore", "REFRESH_ISLAND_STORE_PRICE", &PearlCost::PearlCost_RefreshIslandStore),
        Field("PearlCost_MakeUpSignIn", "MAKEUP_ATTENDANCE_PRICE", &PearlCost::PearlCost_MakeUpSignIn)};
  }
};

// Inside the entry "SHELL_COST".
struct ShellCost {
  int ShellCost_RefreshHarvestItem = 0;
  int ShellCost_RefreshIslandStore = 0;

  static auto Fields() {
    using engine::json::Field;
    return std::tuple{
        Field("ShellCost_RefreshHarvestItem", "REFRESH_HARVEST_COOLDOWN_PRICE",
              &ShellCost::ShellCost_RefreshHarvestItem),
        Field("ShellCost_RefreshIslandStore", "REFRESH_ISLAND_STORE_PRICE", &ShellCost::ShellCost_RefreshIslandStore)};
  }
};

// Inside the entry "GOLDEN_SHELLS".
struct GoldenShellData {
  int Max = 0;
  int IntervalMinutes = 0;
  int ExpiredInMinutes = 0;
  int Shells = 0;

  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("Max", "MAX", &GoldenShellData::Max),
                      Field("IntervalMinutes", "INTERVAL_MINUTES", &GoldenShellData::IntervalMinutes),
                      Field("ExpiredInMinutes", "EXPIRED_IN_MINUTES", &GoldenShellData::ExpiredInMinutes),
                      Field("Shells", "SHELLS", &GoldenShellData::Shells)};
  }
};
