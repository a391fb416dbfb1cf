#pragma once
// The callback adapters every family of endpoint operations shares.
#include <string>
#include <utility>

#include "server/APICaller.h"

namespace apicalls {

// The default handler, then the caller's own error callback when given.
inline APICaller::OnError DefaultThen(APICaller::OnError error) {
  return [error = std::move(error)](int code, const std::string& message) {
    APICaller::OnErrorResponse(code, message);
    if (error) error(code, message);
  };
}

// The caller's callback with the answer, when there is one.
template <class T>
APICaller::OnSuccess<T> Passing(APICaller::OnSuccess<T> success) {
  return [success = std::move(success)](T answer) {
    if (success) success(std::move(answer));
  };
}

// The caller's action for an answer whose payload is not read.
inline APICaller::OnSuccess<APICaller::Untyped> Ignoring(APICaller::Action success) {
  return [success = std::move(success)](const APICaller::Untyped&) {
    if (success) success();
  };
}

}  // namespace apicalls
