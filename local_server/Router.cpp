/*
 * Matches request paths against registered patterns by splitting both at slashes and comparing
 * them part by part. Find scans the whole route table and returns a pointer to the best route with
 * its integers; Bind then copies these into the request context, where PathInt looks them up by
 * name. Adding a route can reallocate the table and leave pointers from earlier finds dangling.
 */
#include "local_server/Router.h"

#include <fmt/format.h>

#include <limits>
#include <stdexcept>

namespace localserver {
namespace {

// Empty parts are kept: "a//b/" gives "a", "", "b", "", and an empty path gives one empty part, so
// a trailing slash makes a different path. The views point into the caller's text.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    parts.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return parts;
}

}  // namespace

PathPattern::PathPattern(std::string_view pattern) : text_(pattern) {
  for (std::string_view part : SplitPath(pattern)) {
    Segment segment;
    if (part.size() >= 2 && part.front() == '{' && part.back() == '}') {
      segment.isInteger = true;
      names_.emplace_back(part.substr(1, part.size() - 2));
    } else {
      segment.literal = std::string(part);
      ++literalCount_;
    }
    segments_.push_back(std::move(segment));
  }
}

std::optional<std::vector<std::int64_t>> PathPattern::Match(std::string_view path) const {
  const auto parts = SplitPath(path);
  if (parts.size() != segments_.size()) return std::nullopt;
  std::vector<std::int64_t> ints;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const Segment& segment = segments_[i];
    if (!segment.isInteger) {
      if (parts[i] != segment.literal) return std::nullopt;
      continue;
    }
    // A number outside 32 bits, such as 2147483648, makes the pattern not match rather than raise
    // an error.
    auto value = ParseInteger(parts[i], std::numeric_limits<std::int32_t>::min(),
                              std::numeric_limits<std::int32_t>::max());
    if (!value) return std::nullopt;
    ints.push_back(*value);
  }
  return ints;
}

std::int64_t RequestContext::PathInt(std::string_view name) const {
  if (pattern_ != nullptr) {
    const auto& names = pattern_->names();
    for (std::size_t i = 0; i < names.size() && i < pathInts_.size(); ++i) {
      if (names[i] == name) return pathInts_[i];
    }
  }
  throw std::logic_error(fmt::format("no path segment named {}", name));
}

void Router::Add(std::string method, std::string_view pattern, Handler handler, Access access) {
  routes_.push_back(Route{std::move(method), PathPattern(pattern), std::move(handler), access});
}

Router::Found Router::Find(std::string_view method, std::string_view path) const {
  Found found;
  for (const Route& route : routes_) {
    auto ints = route.pattern.Match(path);
    if (!ints) continue;
    if (route.method != method) {
      found.pathKnown = true;
      continue;
    }
    // For "items/7", a pattern "items/7" with two literals beats "items/{id}" with one, whichever
    // was added first; the strict comparison keeps the earlier route on a tie.
    if (found.route == nullptr || route.pattern.literalCount() > found.route->pattern.literalCount()) {
      found.route = &route;
      found.ints = std::move(*ints);
    }
  }
  return found;
}

void Router::Bind(RequestContext& context, const Found& found) {
  context.pattern_ = found.route != nullptr ? &found.route->pattern : nullptr;
  context.pathInts_ = found.ints;
}

}  // namespace localserver
