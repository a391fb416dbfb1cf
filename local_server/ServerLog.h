#pragma once
// The server's own log file (server.log in the data folder). It records
// requests by method, path, status and player id; it never records headers,
// bodies or bearer tokens. Nothing goes to stdout.
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace localserver {

class ServerLog {
 public:
  ServerLog() = default;
  ServerLog(const ServerLog&) = delete;
  ServerLog& operator=(const ServerLog&) = delete;
  ~ServerLog();

  // Opens the file for appending; false when it cannot be opened.
  bool Open(const std::filesystem::path& file);
  void Close();

  // Appends one line with a UTC time stamp. Thread-safe.
  void Write(std::string_view line);

 private:
  std::mutex mutex_;
  std::FILE* file_ = nullptr;
};

// The text with control characters replaced by '?', so that a log line stays
// one line whatever a client sent.
std::string OneLine(std::string_view text);

}  // namespace localserver
