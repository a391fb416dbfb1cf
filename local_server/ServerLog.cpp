/*
 * Appends time-stamped lines to one log file; a single mutex covers opening, writing and closing,
 * so threads can share the object while the file changes.
 */
#include "local_server/ServerLog.h"

#include "local_server/PrivateFiles.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <chrono>

namespace localserver {

ServerLog::~ServerLog() { Close(); }

bool ServerLog::Open(const std::filesystem::path& file) {
  std::lock_guard lock(mutex_);
  if (file_ != nullptr) std::fclose(file_);
  file_ = OpenPrivateFile(file, "a");
  return file_ != nullptr;
}

void ServerLog::Close() {
  std::lock_guard lock(mutex_);
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
}

void ServerLog::Write(std::string_view line) {
  const auto now = std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
  std::lock_guard lock(mutex_);
  // Before Open, after Close or after a failed Open, the line is dropped silently.
  if (file_ == nullptr) return;
  fmt::print(file_, "{:%Y-%m-%dT%H:%M:%S}Z {}\n", now, line);
  std::fflush(file_);
}

std::string OneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // The cast keeps UTF-8 bytes, negative where char is signed, from counting as control
    // characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return out;
}

}  // namespace localserver
