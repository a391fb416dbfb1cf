// Sign-in by e-mailed code, sign-in with an outside account (Apple, Play
// Games, Facebook), logout and account deletion.
//
// Outside accounts are checked, never trusted: a social login carries the
// provider's own credential beside the provider's user id, and it is taken
// only when that credential was issued for the same provider account, is
// still fresh and was never used before. The credentials come from the
// stand-in identity service below ("identity/..."), which plays the
// providers' sign-in servers for local play and tests: it issues short-lived
// random credentials bound to a provider and a user id (kept as hashes only)
// and answers the one Facebook graph read the game makes. It answers only
// callers that present the server's per-run identity key, which the program
// hands its own stand-ins: no other local process can have it issue a
// credential for any user id it likes.
#include "local_server/Catalogue.h"
#include "local_server/Crypto.h"
#include "local_server/Database.h"
#include "local_server/Outbox.h"
#include "local_server/Players.h"
#include "local_server/ServerLog.h"
#include "local_server/families/Families.h"
#include "local_server/families/GameState.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

namespace localserver {
namespace {

bool IsEmailSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string RequireEmail(const RequestContext& ctx) {
  const std::string email = ctx.form.Text("email");
  if (!IsValidEmail(email)) throw RequestError(400, "Please enter a valid email!");
  return LowerAscii(email);
}

// The end of every sign-in, inside its transaction: a fresh token and the
// player's full profile. how tells the log which way the player came in.
Reply SignedIn(RequestContext& ctx, Database::Transaction& transaction, std::int64_t id, bool created,
               const std::string& how) {
  Database& db = ctx.db();
  const std::string token = IssueToken(db, id, ctx.Now(), ctx.settings());
  const auto player = LoadPlayer(db, id);
  if (!player) throw std::runtime_error("the player vanished");
  nlohmann::json data = {
      {"accessToken", token},
      {"user", ProfileJson(db, ctx.catalogue(), *player, ProfileLists::All(), created, ctx.Now())},
  };
  transaction.Commit();
  ctx.playerId = id;
  ctx.log().Write(fmt::format("player {} signed in{}{}", id, how, created ? " (new account)" : ""));
  return Ok(std::move(data));
}

// ---------------------------------------------------------------- e-mailed codes
//
// A code has four digits (what the code views take), so guessing is bounded
// per address, across every code sent to it: after too many wrong codes the
// address is locked for a while, each further lock twice as long as the one
// before, and a wrong code or lock is forgotten only after a quiet time or a
// sign-in. How many codes one address, and one client, may ask for in a
// window is bounded too. Pending codes are kept as salted hashes.

std::string CodeHash(std::string_view salt, std::string_view email, std::string_view code) {
  return Sha256Hex(fmt::format("{}:{}:{}", salt, email, code));
}

struct Guard {
  std::int64_t wrong = 0;
  std::int64_t locks = 0;
  std::int64_t lockedUntil = 0;
};

// The address's wrong codes and locks, forgotten after the quiet time.
Guard ReadGuard(const RequestContext& ctx, const std::string& email) {
  auto q = ctx.db().Prepare("SELECT wrong, locks, last_wrong_at, locked_until FROM otp_guards WHERE email = ?");
  q.Bind(email);
  if (!q.Step()) return {};
  const std::int64_t lastWrongAt = q.Int(2);
  const std::int64_t lockedUntil = q.Int(3);
  const std::int64_t quietSince = std::max(lastWrongAt, lockedUntil);
  if (ctx.Now() - quietSince >= ctx.settings().otpWrongGuessMemorySeconds) return {};
  return Guard{q.Int(0), q.Int(1), lockedUntil};
}

std::optional<Reply> LockedOut(const RequestContext& ctx, const Guard& guard) {
  if (guard.lockedUntil <= ctx.Now()) return std::nullopt;
  return Fail(429, fmt::format("Too many wrong codes for this address. Please try again {}.",
                               WaitText(guard.lockedUntil - ctx.Now())));
}

// Counts a wrong code; the reply when it locks the address.
std::optional<Reply> CountWrongCode(RequestContext& ctx, const std::string& email) {
  const ServerSettings& settings = ctx.settings();
  Guard guard = ReadGuard(ctx, email);
  ++guard.wrong;
  if (guard.wrong >= settings.otpMaxWrongGuesses) {
    // Each lock lasts twice as long as the one before, up to the longest.
    std::int64_t lock = settings.otpLockSeconds;
    for (std::int64_t i = 0; i < guard.locks && lock < settings.otpMaxLockSeconds; ++i) lock *= 2;
    lock = std::min(lock, settings.otpMaxLockSeconds);
    ++guard.locks;
    guard.wrong = 0;
    guard.lockedUntil = ctx.Now() + lock;
    // The code guessed at is of no further use.
    ctx.db().Prepare("DELETE FROM otp_codes WHERE email = ?").Bind(email).Run();
    ctx.log().Write(fmt::format("sign-in codes for {} locked for {} s", email, lock));
  }
  ctx.db()
      .Prepare(
          "INSERT INTO otp_guards (email, wrong, locks, last_wrong_at, locked_until) VALUES (?1, ?2, ?3, ?4, ?5) "
          "ON CONFLICT (email) DO UPDATE SET wrong = ?2, locks = ?3, last_wrong_at = ?4, locked_until = ?5")
      .Bind(email, guard.wrong, guard.locks, ctx.Now(), guard.lockedUntil)
      .Run();
  return LockedOut(ctx, guard);
}

// The send limit of one address or one client: the reply when it is reached.
std::optional<Reply> SendLimit(const RequestContext& ctx, const char* column, const std::string& value,
                               std::int64_t most, const char* whose) {
  const std::int64_t windowStart = ctx.Now() - ctx.settings().otpSendWindowSeconds;
  auto q = ctx.db().Prepare(fmt::format(
      "SELECT COUNT(*), MIN(sent_at) FROM otp_sends WHERE {} = ? AND sent_at > ?", column));
  q.Bind(value, windowStart);
  q.Step();
  if (q.Int(0) < most) return std::nullopt;
  // Free again once the oldest send in the window has left it.
  const std::int64_t freeAt = q.Int(1) + ctx.settings().otpSendWindowSeconds;
  return Fail(429, fmt::format("Too many codes were asked for {}. Please try again {}.", whose,
                               WaitText(freeAt - ctx.Now())));
}

Reply SendEmailOtp(RequestContext& ctx) {
  const std::string email = RequireEmail(ctx);
  const ServerSettings& settings = ctx.settings();
  Database& db = ctx.db();
  if (auto locked = LockedOut(ctx, ReadGuard(ctx, email))) return *locked;
  db.Prepare("DELETE FROM otp_sends WHERE sent_at <= ?").Bind(ctx.Now() - settings.otpSendWindowSeconds).Run();
  if (auto refused = SendLimit(ctx, "email", email, settings.otpMaxSendsPerAddress, "this address")) return *refused;
  if (auto refused = SendLimit(ctx, "client", ctx.peer, settings.otpMaxSendsPerClient, "on this device")) {
    return *refused;
  }

  const std::string code = RandomDigits(kOtpDigits);
  const std::string salt = RandomHex(16);
  Database::Transaction transaction(db);
  // A new code replaces any earlier one; the wrong codes counted stay.
  db.Prepare(
        "INSERT INTO otp_codes (email, salt, code_hash, expires_at) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT (email) DO UPDATE SET salt = ?2, code_hash = ?3, expires_at = ?4")
      .Bind(email, salt, CodeHash(salt, email, code), ctx.Now() + settings.otpLifetimeSeconds)
      .Run();
  db.Prepare("INSERT INTO otp_sends (email, client, sent_at) VALUES (?, ?, ?)").Bind(email, ctx.peer, ctx.Now()).Run();
  if (!AppendToOutbox(ctx.services.dataDir, email, code, static_cast<std::size_t>(settings.outboxMaxLines))) {
    throw std::runtime_error("cannot write the outbox");
  }
  transaction.Commit();
  // The code goes to the outbox only; logs never carry it.
  ctx.log().Write(fmt::format("sign-in code sent to {}", email));
  return Ok(nullptr, "The OTP code was sent to your email.");
}

Reply VerifyEmailOtp(RequestContext& ctx) {
  const std::string email = RequireEmail(ctx);
  const std::string given = ctx.form.Text("otp_token");
  if (given.size() != static_cast<std::size_t>(kOtpDigits) ||
      given.find_first_not_of("0123456789") != std::string::npos) {
    throw RequestError(400, "OTP is invalid.");
  }
  Database& db = ctx.db();
  // A locked address takes no code, not even the right one: that is what
  // bounds the guessing.
  if (auto locked = LockedOut(ctx, ReadGuard(ctx, email))) return *locked;
  auto pending = db.Prepare("SELECT salt, code_hash, expires_at FROM otp_codes WHERE email = ?");
  pending.Bind(email);
  if (!pending.Step()) return Fail(400, "OTP is invalid. Please request a new code.");
  const std::string salt = pending.Text(0);
  const std::string hash = pending.Text(1);
  const std::int64_t expiresAt = pending.Int(2);

  if (ctx.Now() >= expiresAt) {
    db.Prepare("DELETE FROM otp_codes WHERE email = ?").Bind(email).Run();
    return Fail(400, "OTP has expired. Please request a new code.");
  }
  if (!SameSecret(CodeHash(salt, email, given), hash)) {
    if (auto locked = CountWrongCode(ctx, email)) return *locked;
    return Fail(400, "OTP is incorrect.");
  }

  Database::Transaction transaction(db);
  db.Prepare("DELETE FROM otp_codes WHERE email = ?").Bind(email).Run();
  db.Prepare("DELETE FROM otp_guards WHERE email = ?").Bind(email).Run();
  bool created = false;
  auto id = FindPlayerByEmail(db, email);
  if (!id) {
    id = CreatePlayer(db, ctx.catalogue().start(), email, ctx.Now());
    created = true;
  }
  return SignedIn(ctx, transaction, *id, created, "");
}


// ---------------------------------------------------------------- outside accounts

// The providers the identity service stands in for, as path segments and as
// the issuer recorded with every credential and account.
constexpr const char* kApple = "apple";
constexpr const char* kGoogle = "google";
constexpr const char* kFacebook = "facebook";

// How long a credential from the identity service can be used (its answer
// says so in "expires_in").
constexpr int kProviderCredentialLifetimeSeconds = 300;

// Provider user ids are opaque texts; this bounds what is stored.
constexpr std::size_t kMaxProviderUserIdLength = 128;

constexpr const char* kNotVerified = "The sign-in could not be verified.";

std::string RequireProviderUserId(const Form& form, std::string_view field) {
  return form.PrintableText(field, kMaxProviderUserIdLength);
}

// The stand-in provider's sign-in: the player signed in as `user_id` with
// the provider, which hands the device a fresh credential for that account
// (Apple's identity token, a Play Games server authorization code, a
// Facebook access token).
Reply IssueCredential(RequestContext& ctx, const char* issuer) {
  const std::string userId = RequireProviderUserId(ctx.form, "user_id");
  Database& db = ctx.db();
  const std::int64_t now = ctx.Now();
  // Spent and stale credentials are of no further use.
  db.Prepare("DELETE FROM provider_credentials WHERE expires_at <= ?").Bind(now).Run();
  const std::string credential = RandomHex(32);
  db.Prepare("INSERT INTO provider_credentials (hash, issuer, user_id, expires_at) VALUES (?, ?, ?, ?)")
      .Bind(Sha256Hex(credential), issuer, userId, now + kProviderCredentialLifetimeSeconds)
      .Run();
  return Ok({{"user_id", userId}, {"credential", credential}, {"expires_in", kProviderCredentialLifetimeSeconds}});
}

struct CredentialRecord {
  std::string issuer;
  std::string userId;
  std::int64_t expiresAt = 0;
  bool used = false;
};

std::optional<CredentialRecord> FindCredential(Database& db, std::string_view credential) {
  auto q = db.Prepare("SELECT issuer, user_id, expires_at, used FROM provider_credentials WHERE hash = ?");
  q.Bind(Sha256Hex(credential));
  if (!q.Step()) return std::nullopt;
  return CredentialRecord{q.Text(0), q.Text(1), q.Int(2), q.Int(3) != 0};
}

// The Facebook graph read of the stand-in: "/me" (any fields) or "/{id}"
// with the access token, answered with {"id": ...}. The token travels in
// the body, never in a path. A token that is unknown, expired or already
// spent on a sign-in answers the graph's expired-session error.
Reply FacebookGraph(RequestContext& ctx) {
  const std::string path = ctx.form.Text("path");
  const std::string token = ctx.form.Text("access_token");
  Database& db = ctx.db();
  const auto record = FindCredential(db, token);
  if (!record || record->issuer != kFacebook) return Fail(400, "Invalid OAuth access token. (code 190)");
  if (record->used || ctx.Now() >= record->expiresAt) {
    return Fail(400, "Error validating access token: Session has expired. (code 190, subcode 463)");
  }
  std::string_view node = path;
  if (!node.empty() && node.front() == '/') node.remove_prefix(1);
  node = node.substr(0, node.find_first_of("/?"));
  if (node != "me" && node != record->userId) {
    return Fail(400, "Unsupported get request: the object does not belong to this token. (code 100)");
  }
  return Ok({{"id", record->userId}});
}

// Which issuers a provider name may carry. The client names Play Games
// sign-ins "apple" too; the account is still the issuer's own, so the same
// user id at two providers never meets in one account.
bool ProviderAccepts(std::string_view provider, std::string_view issuer) {
  if (provider == kApple) return issuer == kApple || issuer == kGoogle;
  if (provider == kFacebook) return issuer == kFacebook;
  return false;
}

Reply LoginBySocial(RequestContext& ctx) {
  const std::string provider = ctx.form.Text("provider");
  const std::string userId = RequireProviderUserId(ctx.form, "provider_id");
  if (provider != kApple && provider != kFacebook) throw RequestError(400, "The provider is not supported.");
  const std::string credential = ctx.form.Text("provider_token");

  Database& db = ctx.db();
  const auto record = FindCredential(db, credential);
  const char* refusal = nullptr;
  if (!record) refusal = "unknown credential";
  else if (!ProviderAccepts(provider, record->issuer)) refusal = "credential of another provider";
  else if (record->userId != userId) refusal = "credential of another user";
  else if (record->used) refusal = "credential used before";
  else if (ctx.Now() >= record->expiresAt) refusal = "credential expired";
  if (refusal != nullptr) {
    // 403, not 401: the client's unauthenticated path is for a rejected bearer
    // token, while a refused sign-in shows the sign-in screen's own error.
    ctx.log().Write(fmt::format("social sign-in refused ({}): {}", provider, refusal));
    return Fail(403, kNotVerified);
  }

  Database::Transaction transaction(db);
  db.Prepare("UPDATE provider_credentials SET used = 1 WHERE hash = ? AND used = 0").Bind(Sha256Hex(credential)).Run();
  if (db.Changes() != 1) return Fail(403, kNotVerified);
  bool created = false;
  std::optional<std::int64_t> id;
  {
    auto q = db.Prepare("SELECT player_id FROM social_accounts WHERE issuer = ? AND user_id = ?");
    q.Bind(record->issuer, userId);
    if (q.Step()) id = q.Int(0);
  }
  if (!id) {
    // Outside accounts have no e-mail address: the player is made under a
    // placeholder that cannot be an address (no '@') and then left without one.
    const std::string placeholder = "social:" + RandomHex(16);
    id = CreatePlayer(db, ctx.catalogue().start(), placeholder, ctx.Now());
    db.Prepare("UPDATE players SET email = NULL WHERE id = ?").Bind(*id).Run();
    db.Prepare("INSERT INTO social_accounts (issuer, user_id, player_id) VALUES (?, ?, ?)")
        .Bind(record->issuer, userId, *id)
        .Run();
    created = true;
  }
  return SignedIn(ctx, transaction, *id, created, " with " + record->issuer);
}

Reply Logout(RequestContext& ctx) {
  RevokeToken(ctx.db(), ctx.tokenHash);
  return Ok(nullptr, "Logged out.");
}

Reply DeleteMe(RequestContext& ctx) {
  Database& db = ctx.db();
  const auto player = LoadPlayer(db, ctx.playerId);
  Database::Transaction transaction(db);
  if (player && !player->email.empty()) {
    db.Prepare("DELETE FROM otp_codes WHERE email = ?").Bind(player->email).Run();
  }
  DeletePlayer(db, ctx.playerId);
  transaction.Commit();
  ctx.log().Write(fmt::format("player {} deleted", ctx.playerId));
  return Ok(nullptr, "The account was deleted.");
}

}  // namespace

bool IsValidEmail(std::string_view email) {
  if (email.empty() || email.size() > 254) return false;
  for (char c : email) {
    if (IsEmailSpace(c) || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  }
  const std::size_t at = email.find('@');
  if (at == 0 || at == std::string_view::npos || email.find('@', at + 1) != std::string_view::npos) return false;
  const std::string_view domain = email.substr(at + 1);
  // A dot with something on both sides.
  for (std::size_t i = 1; i + 1 < domain.size(); ++i) {
    if (domain[i] == '.') return true;
  }
  return false;
}

void AddAuthRoutes(Router& router) {
  router.Add("POST", "auth/send-email-otp", SendEmailOtp, Access::Public);
  router.Add("POST", "auth/verify-email-otp", VerifyEmailOtp, Access::Public);
  router.Add("POST", "auth/login/social", LoginBySocial, Access::Public);
  router.Add("POST", "auth/logout", Logout);
  router.Add("DELETE", "me", DeleteMe);
  // The stand-in identity service, for this program's sign-in kit stand-ins only.
  router.Add("POST", "identity/apple/sign-in", [](RequestContext& ctx) { return IssueCredential(ctx, kApple); },
             Access::Identity);
  router.Add("POST", "identity/google/sign-in", [](RequestContext& ctx) { return IssueCredential(ctx, kGoogle); },
             Access::Identity);
  router.Add("POST", "identity/facebook/sign-in",
             [](RequestContext& ctx) { return IssueCredential(ctx, kFacebook); }, Access::Identity);
  router.Add("POST", "identity/facebook/graph", FacebookGraph, Access::Identity);
}

}  // namespace localserver
