#pragma once
// The command line of kavra-server.
#include <filesystem>
#include <string>
#include <vector>

namespace localserver {

struct CommandLine {
  int port = 0;                                            // 0: a free port
  std::filesystem::path dataDir = "kavra-server-data";     // relative to the working folder
  bool help = false;
};

inline constexpr const char* kUsage =
    "Usage: kavra-server [--port N] [--data-dir DIR]\n"
    "  --port N        port on 127.0.0.1 to listen on; 0 (the default) picks a free one\n"
    "  --data-dir DIR  folder for the state, the log and the outbox (default: kavra-server-data)\n"
    "  --help          show this text\n";

// Parses the arguments after the program name. Returns an empty text on
// success, else what is wrong.
std::string ParseCommandLine(const std::vector<std::string>& args, CommandLine& out);

}  // namespace localserver
