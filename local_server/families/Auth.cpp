// Sign-in by e-mailed code, logout and account deletion.
#include "local_server/Catalogue.h"
#include "local_server/Crypto.h"
#include "local_server/Database.h"
#include "local_server/Outbox.h"
#include "local_server/Players.h"
#include "local_server/ServerLog.h"
#include "local_server/families/Families.h"

#include <fmt/format.h>

namespace localserver {
namespace {

bool IsEmailSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string RequireEmail(const RequestContext& ctx) {
  const std::string email = ctx.form.Text("email");
  if (!IsValidEmail(email)) throw RequestError(400, "Please enter a valid email!");
  return LowerAscii(email);
}

Reply SendEmailOtp(RequestContext& ctx) {
  const std::string email = RequireEmail(ctx);
  const std::string code = RandomDigits(kOtpDigits);
  // A new code replaces any earlier one and restarts the tries.
  ctx.db()
      .Prepare(
          "INSERT INTO otp_codes (email, code, expires_at, attempts) VALUES (?1, ?2, ?3, 0) "
          "ON CONFLICT (email) DO UPDATE SET code = ?2, expires_at = ?3, attempts = 0")
      .Bind(email, code, ctx.Now() + kOtpLifetimeSeconds)
      .Run();
  if (!AppendToOutbox(ctx.services.dataDir, email, code)) {
    throw std::runtime_error("cannot write the outbox");
  }
  ctx.log().Write(fmt::format("sign-in code {} sent to {}", code, email));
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
  auto pending = db.Prepare("SELECT code, expires_at, attempts FROM otp_codes WHERE email = ?");
  pending.Bind(email);
  if (!pending.Step()) return Fail(400, "OTP is invalid. Please request a new code.");
  const std::string code = pending.Text(0);
  const std::int64_t expiresAt = pending.Int(1);
  const std::int64_t attempts = pending.Int(2);

  if (attempts >= kOtpMaxAttempts) return Fail(429, "Too many attempts. Please request a new code.");
  if (ctx.Now() >= expiresAt) {
    db.Prepare("DELETE FROM otp_codes WHERE email = ?").Bind(email).Run();
    return Fail(400, "OTP has expired. Please request a new code.");
  }
  if (given != code) {
    db.Prepare("UPDATE otp_codes SET attempts = attempts + 1 WHERE email = ?").Bind(email).Run();
    return Fail(400, "OTP is incorrect.");
  }

  Database::Transaction transaction(db);
  db.Prepare("DELETE FROM otp_codes WHERE email = ?").Bind(email).Run();
  bool created = false;
  auto id = FindPlayerByEmail(db, email);
  if (!id) {
    id = CreatePlayer(db, ctx.catalogue().start(), email, ctx.Now());
    created = true;
  }
  const std::string token = IssueToken(db, *id, ctx.Now());
  const auto player = LoadPlayer(db, *id);
  if (!player) throw std::runtime_error("the player vanished");
  nlohmann::json data = {
      {"accessToken", token},
      {"user", ProfileJson(db, ctx.catalogue(), *player, ProfileLists::All(), created, ctx.Now())},
  };
  transaction.Commit();
  ctx.playerId = *id;
  ctx.log().Write(fmt::format("player {} signed in{}", *id, created ? " (new account)" : ""));
  return Ok(std::move(data));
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
  router.Add("POST", "auth/logout", Logout);
  router.Add("DELETE", "me", DeleteMe);
}

}  // namespace localserver
