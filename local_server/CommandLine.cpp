/*
 * Reads the arguments once from left to right and stops at the first fault. Options accepted
 * before it stay stored in out, and a repeated option keeps its last value.
 */
#include "local_server/CommandLine.h"

#include "local_server/Form.h"

#include <fmt/format.h>

#include <optional>

namespace localserver {

std::string ParseCommandLine(const std::vector<std::string>& args, CommandLine& out) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string name = arg;
    std::optional<std::string> value;
    // The split is at the first equals sign, so --data-dir=a=b gives the folder a=b.
    if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    if (name == "--help" || name == "-h") {
      out.help = true;
      continue;
    }
    if (name != "--port" && name != "--data-dir") return fmt::format("unknown option {}", arg);
    if (!value) {
      if (i + 1 >= args.size()) return fmt::format("{} needs a value", name);
      // Advancing i consumes the value, so the loop does not read it as an option.
      value = args[++i];
    }
    if (name == "--port") {
      auto port = ParseInteger(*value, 0, 65535);
      if (!port) return fmt::format("--port takes a number from 0 to 65535, not \"{}\"", *value);
      out.port = static_cast<int>(*port);
    } else {
      if (value->empty()) return "--data-dir needs a folder";
      out.dataDir = *value;
    }
  }
  return {};
}

}  // namespace localserver
