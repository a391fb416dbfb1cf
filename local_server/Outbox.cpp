/*
 * Keeps a plain text file of sign-in codes, one per line, and finds the newest code for an
 * address. AppendToOutbox reads the tail of the file through NewestLines and then either appends
 * or, when the file is full, writes a shorter copy and renames it over the old one.
 * LatestOutboxCode reads the same lines back, so the single space and the newline written here are
 * the format it depends on.
 */
#include "local_server/Outbox.h"

#include "local_server/PrivateFiles.h"

#include <cstdio>
#include <deque>
#include <fstream>
#include <system_error>

namespace localserver {
namespace {

bool WriteAll(std::FILE* file, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

// The file's lines, the newest `keep` of them.
std::deque<std::string> NewestLines(const std::filesystem::path& file, std::size_t keep) {
  // Never holds more than keep + 1 lines in memory. A missing file gives an empty list, just like
  // an empty one.
  std::deque<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(std::move(line));
    if (lines.size() > keep) lines.pop_front();
  }
  return lines;
}

}  // namespace

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool AppendToOutbox(const std::filesystem::path& dataDir, std::string_view email, std::string_view code,
                    std::size_t maxLines) {
  const std::filesystem::path file = dataDir / kOutboxFileName;
  const std::string line = std::string(email) + ' ' + std::string(code) + '\n';
  // Leaves room for the new line: with maxLines 3, two old lines may stay. Asking for keep + 1
  // lines shows whether the file is full without counting it all. A maxLines of 0 acts like 1.
  const std::size_t keep = maxLines > 0 ? maxLines - 1 : 0;
  std::deque<std::string> lines = NewestLines(file, keep + 1);
  if (lines.size() <= keep) {
    std::FILE* out = OpenPrivateFile(file, "a");
    if (out == nullptr) return false;
    const bool ok = WriteAll(out, line);
    // Buffered text may reach the disk only at the close, so its result counts too. The close
    // stands first so that it also runs after a failed write.
    return std::fclose(out) == 0 && ok;
  }
  // Full: the oldest lines go. The shorter file is written beside the old one
  // and then takes its place, so a failure leaves the old outbox whole.
  lines.pop_front();
  const std::filesystem::path temporary = dataDir / (std::string(kOutboxFileName) + ".new");
  std::FILE* out = OpenPrivateFile(temporary, "w");
  if (out == nullptr) return false;
  bool ok = true;
  for (const std::string& kept : lines) ok = ok && WriteAll(out, kept) && WriteAll(out, "\n");
  ok = ok && WriteAll(out, line);
  ok = std::fclose(out) == 0 && ok;
  std::error_code ec;
  if (ok) std::filesystem::rename(temporary, file, ec);
  if (!ok || ec) {
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

std::optional<std::string> LatestOutboxCode(const std::filesystem::path& dataDir, std::string_view email) {
  std::ifstream in(dataDir / kOutboxFileName);
  if (!in) return std::nullopt;
  const std::string wanted = LowerAscii(email);
  std::optional<std::string> code;
  std::string line;
  while (std::getline(in, line)) {
    // The last space splits the line, so an address containing spaces still parses.
    const auto space = line.rfind(' ');
    if (space == std::string::npos) continue;
    // Later matches overwrite earlier ones, which makes the last line win.
    if (LowerAscii(std::string_view(line).substr(0, space)) == wanted) code = line.substr(space + 1);
  }
  return code;
}

}  // namespace localserver
