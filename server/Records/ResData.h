#pragma once
// The envelope of every game-server answer: a status code of its own, a
// message for the player or the log, and the payload.
#include <string>
#include <tuple>

#include "engine/JsonRecord.h"

template <class T>
struct ResData {
  int code = 0;
  std::string message;
  T data{};

  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("code", &ResData::code), Field("message", &ResData::message),
                      Field("data", &ResData::data)};
  }
};
