// Any bytes as a request to a handler: the input picks a route, fills its
// path numbers, and carries the query and form body; the request runs
// through the dispatcher (token check, form, handler) against a real
// database as a signed-in player. Whatever arrives, the answer is a reply
// with a status: no crash, no undefined behaviour, no leak, and never a
// server error from bad input.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "local_server/Catalogue.h"
#include "local_server/Crypto.h"
#include "local_server/Database.h"
#include "local_server/Dispatch.h"
#include "local_server/Players.h"
#include "local_server/ServerLog.h"

namespace {

namespace fs = std::filesystem;
using namespace localserver;

// One player on a database of its own, made afresh every so many inputs so
// the state stays small.
class Harness {
 public:
  Harness() : catalogue_(Catalogue::LoadEmbedded()) {
    std::string pattern = (fs::temp_directory_path() / "kavra-handler-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    folder_ = pattern;
    dispatcher_.SetIdentityKey(std::string(64, 'k'));
    Reset();
  }
  ~Harness() {
    db_.Close();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  Reply Run(ApiRequest& request, bool advanceClock) {
    if (++runs_ % 2000 == 0) Reset();
    if (advanceClock) now_ += 3601;
    if (request.authorization == "token") request.authorization = "Bearer " + token_;
    std::int64_t playerId = 0;
    return dispatcher_.Dispatch(*services_, request, playerId);
  }

  const Router& router() const { return dispatcher_.router(); }

 private:
  void Reset() {
    services_.reset();
    db_.Close();
    std::error_code ec;
    fs::remove(folder_ / "fuzz.db", ec);
    db_.Open(folder_ / "fuzz.db");
    CreateSchema(db_);
    now_ = 1'700'049'600;
    const std::int64_t id = CreatePlayer(db_, catalogue_.start(), "fuzz@example.org", now_);
    token_ = IssueToken(db_, id, now_, settings_);
    services_ = std::make_unique<Services>(Services{db_, catalogue_, log_, folder_, [this] { return now_; }, settings_});
  }

  fs::path folder_;
  Catalogue catalogue_;
  ServerSettings settings_;
  Database db_;
  ServerLog log_;  // never opened: writes go nowhere
  std::unique_ptr<Services> services_;
  Dispatcher dispatcher_;
  std::string token_;
  std::int64_t now_ = 0;
  int runs_ = 0;
};

// The route's path with its {name} segments filled from the input.
std::string FillPath(const PathPattern& pattern, std::string_view& input) {
  std::string path;
  std::size_t start = 0;
  const std::string& text = pattern.text();
  while (start <= text.size()) {
    const std::size_t slash = text.find('/', start);
    const std::string_view segment =
        std::string_view(text).substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!path.empty() || start > 0) path += '/';
    if (segment.size() >= 2 && segment.front() == '{') {
      int value = 0;
      if (!input.empty()) {
        value = static_cast<std::int8_t>(input.front());
        input.remove_prefix(1);
      }
      path += std::to_string(value);
    } else {
      path += segment;
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static Harness harness;
  if (size < 2) return 0;
  const auto& routes = harness.router().routes();
  const Router::Route& route = routes[bytes[0] % routes.size()];
  const std::uint8_t flags = bytes[1];
  std::string_view rest(reinterpret_cast<const char*>(bytes) + 2, size - 2);

  ApiRequest request;
  request.method = route.method;
  request.path = FillPath(route.pattern, rest);
  const std::size_t newline = rest.find('\n');
  if (newline != std::string_view::npos) {
    request.query = std::string(rest.substr(0, newline));
    rest.remove_prefix(newline + 1);
  }
  request.body = std::string(rest);
  request.contentType = (flags & 1) != 0 ? "text/plain" : "application/x-www-form-urlencoded";
  request.authorization = (flags & 2) != 0 ? "" : "token";
  request.identityKey = (flags & 4) != 0 ? std::string(64, 'k') : std::string();
  request.peer = "127.0.0.1";
  const Reply reply = harness.Run(request, (flags & 8) != 0);
  if (reply.status < 200 || reply.status > 499) __builtin_trap();
  return 0;
}
