#pragma once
// Serving customers and the restaurant's rewards: the prep-serve check, the
// serve answer, shell claims, and the special customers' rewards and quiz.
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/JsonRecord.h"
#include "server/Records/RewardRecords.h"

struct MissingIngredient {
  int itemID = 0;
  std::string itemName;

  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("itemID", "item_id", &MissingIngredient::itemID),
                      Field("itemName", "item_name", &MissingIngredient::itemName)};
  }
};

// The answer of the prep-serve check.
struct PreServeData {
  bool canServe = false;
  std::vector<MissingIngredient> missingIngredients;

  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("canServe", "can_serve", &PreServeData::canServe),
                      Field("missingIngredients", "missing_ingredients", &PreServeData::missingIngredients)};
  }
};

// The answer of a serve; shellServeID is sent back when the shell is collected.
struct ServeRecipeItemData {
  int recipeID = 0;
  std::string name;
  bool canServe = false;
  int shell = 0;
  std::string shellServeID;

  static auto Fields() {
    using engine::json::Field;
    using T = ServeRecipeItemData;
    return std::tuple{Field("recipeID", "id", &T::recipeID), Field("name", &T::name),
                      Field("canServe", "can_serve", &T::canServe), Field("shell", &T::shell),
                      Field("shellServeID", "shell_serve_id", &T::shellServeID)};
  }
};

// The answer of shell claims and offline-earning claims.
struct ClaimShellData {
  int shell = 0;

  static auto Fields() { return std::tuple{engine::json::Field("shell", &ClaimShellData::shell)}; }
};

// The visit the server hands out when a special customer walks in.
struct SpecialVisitData {
  std::int64_t visit_id = 0;
  int customer_id = 0;

  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("visit_id", &SpecialVisitData::visit_id),
                      Field("customer_id", &SpecialVisitData::customer_id)};
  }
};

namespace GameData {

// The quiz customer's reward.
struct OwlbertRewardData {
  int shells = 0;

  static auto Fields() { return std::tuple{engine::json::Field("shells", "shell", &OwlbertRewardData::shells)}; }
};

// The parcel customer's reward.
struct GullyRewardData {
  std::vector<RewardItemData> ingredients;

  static auto Fields() { return std::tuple{engine::json::Field("ingredients", &GullyRewardData::ingredients)}; }
};

struct Option {
  std::string value;
  bool isAnswer = false;

  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("value", &Option::value), Field("isAnswer", "is_answer", &Option::isAnswer)};
  }
};

// One quiz question, set on the quiz view from the customer's attributes.
struct OwlbertQuizData {
  std::string question;
  std::vector<Option> options;

  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("question", "Question", &OwlbertQuizData::question),
                      Field("options", "Options", &OwlbertQuizData::options)};
  }
};

}  // namespace GameData
