#pragma once
// What a handler answers. Every answer travels in the envelope
// {"code": ..., "message": ..., "data": ...}; the envelope code equals the
// HTTP status, and success is 200 with code 200.
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace localserver {

struct Reply {
  int status = 200;
  std::string message = "Success";
  nlohmann::json data;  // null when the answer carries nothing
};

inline Reply Ok(nlohmann::json data = nullptr, std::string message = "Success") {
  return Reply{200, std::move(message), std::move(data)};
}

inline Reply Fail(int status, std::string message) { return Reply{status, std::move(message), nullptr}; }

// Thrown by handlers and by the field readers on bad input; the dispatcher
// answers it as Fail(status, message).
class RequestError : public std::runtime_error {
 public:
  RequestError(int status, const std::string& message) : std::runtime_error(message), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

// The envelope text of a reply.
std::string EnvelopeText(const Reply& reply);

}  // namespace localserver
