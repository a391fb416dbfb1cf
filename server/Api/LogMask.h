#pragma once
// Secrets out of the answer log. The pipeline logs every answer body, and
// the sign-in answers carry the bearer token and the profile answers the
// player's e-mail, so what is logged goes through these first.
//
// A member whose name reads as a secret keeps its name and loses its value:
// {"accessToken":"abc","user":{"email":"a@b.c","level":3}} is logged as
// {"accessToken":"***","user":{"email":"***","level":3}}. Names are compared
// ignoring case, '_' and '-' (access_token, accessToken and Access-Token are
// one name). The body is scanned as text, not parsed, so broken or cut-off
// JSON is masked too and the rest of the text is kept exactly; a value that
// is an object or array is masked whole.
#include <cstddef>
#include <string>
#include <string_view>

namespace ApiLog {

inline constexpr const char* kMasked = "***";

// Whether a JSON member or query parameter of this name holds a secret:
// tokens (access, refresh, id, bearer, sign-in codes), passwords, secrets,
// keys and e-mail addresses.
bool IsSecretName(std::string_view name);

// The body with the values of secret members replaced by "***".
std::string MaskBody(std::string_view body);

// The URL with the values of secret query parameters replaced by ***.
std::string MaskUrl(std::string_view url);

// How much of an answer the log shows.
inline constexpr std::size_t kLoggedBodyBytes = 4096;

// The body as the answer log shows it: its first maxBytes (cut where a
// character ends) masked, and when it was cut, a note of its whole size.
std::string BodyForLog(std::string_view body, std::size_t maxBytes = kLoggedBodyBytes);

}  // namespace ApiLog
