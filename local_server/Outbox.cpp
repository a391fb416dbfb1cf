#include "local_server/Outbox.h"

#include <fstream>

namespace localserver {

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool AppendToOutbox(const std::filesystem::path& dataDir, std::string_view email, std::string_view code) {
  std::ofstream out(dataDir / kOutboxFileName, std::ios::app);
  if (!out) return false;
  out << email << ' ' << code << '\n';
  out.flush();
  return static_cast<bool>(out);
}

std::optional<std::string> LatestOutboxCode(const std::filesystem::path& dataDir, std::string_view email) {
  std::ifstream in(dataDir / kOutboxFileName);
  if (!in) return std::nullopt;
  const std::string wanted = LowerAscii(email);
  std::optional<std::string> code;
  std::string line;
  while (std::getline(in, line)) {
    const auto space = line.rfind(' ');
    if (space == std::string::npos) continue;
    if (LowerAscii(std::string_view(line).substr(0, space)) == wanted) code = line.substr(space + 1);
  }
  return code;
}

}  // namespace localserver
