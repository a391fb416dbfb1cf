#pragma once
// The local stand-in for e-mail: sign-in codes are appended to outbox.txt in
// the data folder as "email code" lines, where a player (or a test) reads
// them. The file is private to its owner and keeps only the newest lines.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace localserver {

inline constexpr const char* kOutboxFileName = "outbox.txt";

// Appends one "email code" line, first dropping the oldest lines so that at
// most `maxLines` remain; false when the file cannot be written.
bool AppendToOutbox(const std::filesystem::path& dataDir, std::string_view email, std::string_view code,
                    std::size_t maxLines);

// The last code the outbox holds for the e-mail (compared without regard to
// letter case), or nullopt.
std::optional<std::string> LatestOutboxCode(const std::filesystem::path& dataDir, std::string_view email);

// Lowercase ASCII copy; e-mail addresses are kept and compared this way.
std::string LowerAscii(std::string_view text);

}  // namespace localserver
