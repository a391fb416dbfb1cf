/*
 * Takes a request through a fixed series of gates: route, query, body, caller, handler. The first
 * gate that refuses decides the status, so an unknown path gives 404 even when its body is
 * malformed. From the caller check onward, exceptions become replies: a RequestError keeps its own
 * status and other standard exceptions become 500.
 */
#include "local_server/Dispatch.h"

#include "local_server/Catalogue.h"
#include "local_server/Crypto.h"
#include "local_server/Database.h"
#include "local_server/Players.h"
#include "local_server/ServerLog.h"
#include "local_server/families/Families.h"
#include "local_server/families/OfflineEarnings.h"

#include <fmt/format.h>

namespace localserver {

// "Bearer  abc " yields "abc". Another scheme, or nothing but spaces after this one, yields an
// empty string, which Dispatch answers with 401.
std::string BearerToken(std::string_view header) {
  // RFC 6750; the scheme name is case-insensitive.
  if (!StartsWithNoCase(header, "bearer ")) return {};
  std::string_view token = header.substr(7);
  while (!token.empty() && token.front() == ' ') token.remove_prefix(1);
  while (!token.empty() && token.back() == ' ') token.remove_suffix(1);
  return std::string(token);
}

Dispatcher::Dispatcher() { AddAllRoutes(router_); }

Reply Dispatcher::Dispatch(Services& services, const ApiRequest& request, std::int64_t& playerId) const {
  playerId = 0;
  const Router::Found found = router_.Find(request.method, request.path);
  if (found.route == nullptr) return found.pathKnown ? Fail(405, "Method not allowed.") : Fail(404, "Not found.");

  RequestContext context(services, request.method, request.path);
  Router::Bind(context, found);
  context.peer = request.peer;

  const auto listLimit = static_cast<std::size_t>(services.settings.maxListItems);
  if (!request.query.empty()) {
    auto query = Form::Parse(request.query);
    if (!query) return Fail(400, "The query string is not valid.");
    context.query = std::move(*query);
  }
  // Set after the assignment above, which replaces the whole form, and outside the condition so
  // that an empty query has the limit too.
  context.query.SetListLimit(listLimit);
  if (!request.body.empty()) {
    // A missing content type is accepted as a form. Matching only the prefix lets parameters such
    // as "; charset=utf-8" through.
    if (!request.contentType.empty() && !StartsWithNoCase(request.contentType, "application/x-www-form-urlencoded")) {
      return Fail(415, "The request body must be application/x-www-form-urlencoded.");
    }
    auto form = Form::Parse(request.body);
    if (!form) return Fail(400, "The request body is not a valid form.");
    context.form = std::move(*form);
  }
  context.form.SetListLimit(listLimit);

  try {
    // The empty test is needed because SameSecret finds two empty strings equal: without it, an
    // unset key would admit a request that sends none.
    if (found.route->access == Access::Identity &&
        (identityKey_.empty() || !SameSecret(request.identityKey, identityKey_))) {
      return Fail(403, "The identity service answers only this program's sign-in.");
    }
    if (found.route->access == Access::Player) {
      const std::string token = BearerToken(request.authorization);
      if (token.empty()) return Fail(401, "Unauthenticated.");
      context.tokenHash = Sha256Hex(token);
      auto owner = AuthenticateToken(services.db, context.tokenHash, services.Now(), services.settings);
      if (!owner) return Fail(401, "Unauthenticated.");
      context.playerId = *owner;
      // Reported before the handler runs, so the caller knows the player even if the handler
      // throws.
      playerId = *owner;
      NotePlayerSeen(services.db, services.catalogue.content(), *owner, services.Now());
    }
    Reply reply = found.route->handler(context);
    // On routes without a token check, the handler itself may have set the player in the context.
    if (playerId == 0) playerId = context.playerId;
    return reply;
  } catch (const RequestError& e) {
    return Fail(e.status(), e.what());
  } catch (const std::exception& e) {
    // The details go to the log; the client gets only a fixed message.
    services.log.Write(fmt::format("{} /api/{} failed: {}", request.method, OneLine(request.path),
                                   OneLine(e.what())));
    return Fail(500, "Internal server error.");
  }
}

}  // namespace localserver
