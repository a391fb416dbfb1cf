// Any bytes as a request path: every route's pattern and the router's choice
// among them must match or refuse cleanly. The first line may also be read
// as a pattern of its own, matched against the rest.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "local_server/Dispatch.h"
#include "local_server/Router.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static const localserver::Dispatcher dispatcher;  // every family's routes
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  const localserver::Router& router = dispatcher.router();

  for (const char* method : {"GET", "POST", "PATCH", "PUT", "DELETE"}) {
    const localserver::Router::Found found = router.Find(method, text);
    if (found.route != nullptr) {
      // A found route's integers are its pattern's, one per {name}.
      const auto ints = found.route->pattern.Match(text);
      if (!ints || ints->size() != found.route->pattern.names().size()) __builtin_trap();
    }
  }

  const std::size_t newline = text.find('\n');
  if (newline != std::string_view::npos) {
    const localserver::PathPattern pattern(text.substr(0, newline));
    (void)pattern.Match(text.substr(newline + 1));
  }
  (void)localserver::BearerToken(text);
  return 0;
}
