#pragma once
// Routing of the "/api/" paths. A family registers its endpoints with the
// paths as the endpoint table writes them, e.g.
//   router.Add("PATCH", "world-map/islands/{islandID}/harvest", Harvest);
// where a {name} segment matches a decimal integer (a leading '-' allowed,
// 32-bit range). The query string plays no part in matching; handlers read
// it from the context.
#include "local_server/Form.h"
#include "local_server/Reply.h"
#include "local_server/Settings.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace localserver {

class Catalogue;
class Database;
class ServerLog;

// What every handler can reach. Handlers run one at a time (the server holds
// a lock around them), so they use the database without further locking.
struct Services {
  Database& db;
  const Catalogue& catalogue;
  ServerLog& log;
  std::filesystem::path dataDir;
  std::function<std::int64_t()> clock;  // epoch seconds, UTC
  const ServerSettings& settings;

  std::int64_t Now() const { return clock(); }
};

class PathPattern {
 public:
  explicit PathPattern(std::string_view pattern);

  // The integers of the {name} segments, in path order, when the path
  // (relative to "/api/", without query) matches.
  std::optional<std::vector<std::int64_t>> Match(std::string_view path) const;

  const std::string& text() const { return text_; }
  const std::vector<std::string>& names() const { return names_; }
  int literalCount() const { return literalCount_; }

 private:
  struct Segment {
    std::string literal;
    bool isInteger = false;
  };
  std::string text_;
  std::vector<Segment> segments_;
  std::vector<std::string> names_;
  int literalCount_ = 0;
};

// Who may call an endpoint: a signed-in player (bearer token checked, 401
// otherwise), anyone (the sign-in calls), or the program's own sign-in kit
// stand-ins (the identity service: they prove it with the server's per-run
// identity key, 403 otherwise).
enum class Access { Player, Public, Identity };

class RequestContext {
 public:
  RequestContext(Services& services, std::string method, std::string path)
      : services(services), method(std::move(method)), path(std::move(path)) {}

  Services& services;
  std::string method;
  std::string path;  // relative to "/api/", without the query
  Form query;
  Form form;
  std::int64_t playerId = 0;  // the authenticated player; 0 on public endpoints
  std::string tokenHash;      // hash of the bearer token presented, when any
  std::string peer;           // the caller's address (on loopback, every client's)

  // The integer of the {name} segment of the matched pattern.
  std::int64_t PathInt(std::string_view name) const;

  Database& db() const { return services.db; }
  const Catalogue& catalogue() const { return services.catalogue; }
  ServerLog& log() const { return services.log; }
  const ServerSettings& settings() const { return services.settings; }
  std::int64_t Now() const { return services.Now(); }

 private:
  friend class Router;
  const PathPattern* pattern_ = nullptr;
  std::vector<std::int64_t> pathInts_;
};

using Handler = std::function<Reply(RequestContext&)>;

class Router {
 public:
  struct Route {
    std::string method;
    PathPattern pattern;
    Handler handler;
    Access access;
  };

  void Add(std::string method, std::string_view pattern, Handler handler, Access access = Access::Player);

  struct Found {
    const Route* route = nullptr;  // null: no route for this method and path
    bool pathKnown = false;        // some route has this path under another method
    std::vector<std::int64_t> ints;
  };
  // The route for the method and path. When several match, the one with the
  // most literal segments wins, then the one added first.
  Found Find(std::string_view method, std::string_view path) const;

  // Hands the path integers of a found route to the context.
  static void Bind(RequestContext& context, const Found& found);

  const std::vector<Route>& routes() const { return routes_; }

 private:
  std::vector<Route> routes_;
};

}  // namespace localserver
