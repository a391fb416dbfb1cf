/*
 * Reads a JSON settings file over a ServerSettings by looking each key up in a table of names and
 * member pointers. One unknown name or unfit value rejects the whole file, because the values are
 * gathered in a copy that replaces the caller's settings only at the end.
 */
#include "local_server/Settings.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <utility>

namespace localserver {
namespace {

// Ties a JSON key to the field it sets. The pointer type admits only int64 members, so
// developerCommands, a bool, cannot be listed, and a file that names it is refused as an unknown
// setting.
struct Named {
  const char* name;
  std::int64_t ServerSettings::*value;
};

constexpr Named kNames[] = {
    {"max_body_bytes", &ServerSettings::maxBodyBytes},
    {"max_list_items", &ServerSettings::maxListItems},
    {"request_read_ms", &ServerSettings::requestReadMs},
    {"connection_threads", &ServerSettings::connectionThreads},
    {"peer_reading_connections", &ServerSettings::peerReadingConnections},
    {"peer_reading_grace_ms", &ServerSettings::peerReadingGraceMs},
    {"otp_lifetime_seconds", &ServerSettings::otpLifetimeSeconds},
    {"otp_send_window_seconds", &ServerSettings::otpSendWindowSeconds},
    {"otp_max_sends_per_address", &ServerSettings::otpMaxSendsPerAddress},
    {"otp_max_sends_per_client", &ServerSettings::otpMaxSendsPerClient},
    {"otp_max_wrong_guesses", &ServerSettings::otpMaxWrongGuesses},
    {"otp_lock_seconds", &ServerSettings::otpLockSeconds},
    {"otp_max_lock_seconds", &ServerSettings::otpMaxLockSeconds},
    {"otp_wrong_guess_memory_seconds", &ServerSettings::otpWrongGuessMemorySeconds},
    {"gift_code_max_wrong_guesses", &ServerSettings::giftCodeMaxWrongGuesses},
    {"gift_code_guess_window_seconds", &ServerSettings::giftCodeGuessWindowSeconds},
    {"token_idle_seconds", &ServerSettings::tokenIdleSeconds},
    {"token_max_age_seconds", &ServerSettings::tokenMaxAgeSeconds},
    {"max_tokens_per_player", &ServerSettings::maxTokensPerPlayer},
    {"outbox_max_lines", &ServerSettings::outboxMaxLines},
    {"premium_transaction_seconds", &ServerSettings::premiumTransactionSeconds},
    {"max_open_premium_transactions", &ServerSettings::maxOpenPremiumTransactions},
};

// Far above any sensible value, and small enough that sums of times stay in range.
constexpr std::int64_t kLargest = std::int64_t{1} << 40;

}  // namespace

std::string ReadSettingsFile(const std::filesystem::path& file, ServerSettings& settings) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return fmt::format("cannot read {}", file.string());
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // With exceptions turned off, broken JSON yields a discarded value, which is not an object
  // either, so both cases end in the message below.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return fmt::format("{} is not a JSON object of settings", file.string());
  ServerSettings read = settings;
  for (const auto& [name, value] : json.items()) {
    const Named* known = nullptr;
    for (const Named& candidate : kNames) {
      if (name == candidate.name) known = &candidate;
    }
    if (known == nullptr) return fmt::format("{}: \"{}\" is not a setting", file.string(), name);
    // The unsigned case is tested as uint64 first: a number above the int64 range would wrap if
    // read as signed and could slip past the limits. 300 passes, while 0, -5, 300.0, true and
    // "300" are refused.
    const bool inRange = value.is_number_unsigned()
                             ? value.get<std::uint64_t>() >= 1 && value.get<std::uint64_t>() <= kLargest
                             : value.is_number_integer() && value.get<std::int64_t>() >= 1 &&
                                   value.get<std::int64_t>() <= kLargest;
    if (!inRange) {
      return fmt::format("{}: \"{}\" must be a whole number from 1 to {}", file.string(), name, kLargest);
    }
    // The range check above makes this conversion lossless, since kLargest is 2^40.
    read.*known->value = value.get<std::int64_t>();
  }
  settings = std::move(read);
  return {};
}

}  // namespace localserver
