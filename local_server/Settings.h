#pragma once
// What an operator may tune in the local game server: the request limits, the
// limits on sign-in codes, how long a session lasts, and how much the server
// keeps per player. Every value has a default; a data folder may hold a
// settings.json that changes any of them by name, e.g.
//   {"token_idle_seconds": 604800, "otp_max_wrong_guesses": 3}
// The README lists them all.
#include <cstdint>
#include <filesystem>
#include <string>

namespace localserver {

struct ServerSettings {
  // Requests. The largest real request is a cabin room's decoration: up to
  // 64 KiB of JSON (the most a room's decoration may hold), which form
  // encoding makes about 1.7 times larger.
  std::int64_t maxBodyBytes = 128 * 1024;
  std::int64_t maxListItems = 500;           // items in one comma list field
  std::int64_t requestReadMs = 10'000;       // to receive a whole request, headers and body
  std::int64_t connectionThreads = 32;       // requests served at the same time
  std::int64_t peerReadingConnections = 8;   // of one peer address still sending their request; beyond, its oldest are cut
  std::int64_t peerReadingGraceMs = 3'000;   // a connection sending for less long is not cut for its peer's share

  // Sign-in codes.
  std::int64_t otpLifetimeSeconds = 300;
  std::int64_t otpSendWindowSeconds = 900;   // the window the two send limits count in
  std::int64_t otpMaxSendsPerAddress = 5;
  std::int64_t otpMaxSendsPerClient = 30;    // per peer address; on loopback every client shares it
  std::int64_t otpMaxWrongGuesses = 5;       // wrong codes for one address (across resends) before a lock
  std::int64_t otpLockSeconds = 900;         // the first lock; each further lock lasts twice as long
  std::int64_t otpMaxLockSeconds = 86'400;
  std::int64_t otpWrongGuessMemorySeconds = 86'400;  // wrong codes and locks are forgotten after this quiet time

  // Gift codes.
  std::int64_t giftCodeMaxWrongGuesses = 10;    // wrong codes one player may try in the window
  std::int64_t giftCodeGuessWindowSeconds = 3600;

  // Sessions.
  std::int64_t tokenIdleSeconds = 30 * 86'400;    // unused this long, a token expires
  std::int64_t tokenMaxAgeSeconds = 90 * 86'400;  // and in any case this long after sign-in
  std::int64_t maxTokensPerPlayer = 10;           // more sign-ins revoke the oldest

  // Growth.
  std::int64_t outboxMaxLines = 1000;
  std::int64_t premiumTransactionSeconds = 3600;  // an unanswered purchase expires after this
  std::int64_t maxOpenPremiumTransactions = 20;   // per player; a new one drops the oldest open one

  // The developer's commands (dev/level): off unless the program that runs
  // the server is started with its developer setting; settings.json cannot
  // turn them on.
  bool developerCommands = false;
};

inline constexpr const char* kSettingsFileName = "settings.json";

// Reads `file` (a JSON object of setting names and whole numbers above zero)
// over `settings`. Returns an empty text on success, else what is wrong with
// the file; `settings` is then unchanged.
std::string ReadSettingsFile(const std::filesystem::path& file, ServerSettings& settings);

}  // namespace localserver
