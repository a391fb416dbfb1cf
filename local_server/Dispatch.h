#pragma once
// From a request as it arrived to its reply, without the HTTP around it:
// routing, the query and form, who the caller is (bearer token, identity
// key), and the handler. The server runs every request through it, one at a
// time; the fuzz harness calls it directly.
#include "local_server/Reply.h"
#include "local_server/Router.h"

#include <cstdint>
#include <string>

namespace localserver {

struct ApiRequest {
  std::string method;
  std::string path;           // relative to "/api/", without the query
  std::string query;          // the text after '?', empty when none
  std::string body;
  std::string contentType;
  std::string authorization;  // the Authorization header
  std::string identityKey;    // the identity key header
  std::string peer;           // the caller's address
};

// The header that carries the identity key of the sign-in kit stand-ins.
inline constexpr const char* kIdentityKeyHeader = "X-Identity-Key";

class Dispatcher {
 public:
  Dispatcher();  // every family's routes

  const Router& router() const { return router_; }
  // The key the identity service's callers must present; empty refuses them all.
  void SetIdentityKey(std::string key) { identityKey_ = std::move(key); }

  // The reply; `playerId` becomes the player the request acted for (0 for none).
  Reply Dispatch(Services& services, const ApiRequest& request, std::int64_t& playerId) const;

 private:
  Router router_;
  std::string identityKey_;
};

// "Authorization: Bearer <token>" (the scheme name in any case): the token, or empty.
std::string BearerToken(std::string_view authorization);

}  // namespace localserver
