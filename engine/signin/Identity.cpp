/*
 * Answers sign-in asks and turns a user id into a credential over HTTP. SignInChooser::Ask takes
 * the provider's next scripted decision or opens a panel whose buttons call Answer; both ways
 * complete the decision with Completed and hand it over through Later. IdentityService sends its
 * requests through Post, and SuccessData and FailureText read the reply, so a caller gets either
 * data or an error text. The scripts, the open ask and the URL and key sources are function-local
 * statics shared by the process, and one panel is open at a time.
 */
#include "engine/signin/Identity.h"

#include <deque>
#include <map>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Timers.h"
#include "engine/net/Http.h"
#include "engine/platform/StandInPanel.h"
#include "engine/ui/Selectable.h"

namespace engine::signin {

namespace {

std::function<std::string()>& UrlSource() {
  static std::function<std::string()> source;
  return source;
}

std::function<std::string()>& KeySource() {
  static std::function<std::string()> source;
  return source;
}

std::string Key() {
  const auto& source = KeySource();
  return source ? source() : std::string();
}

std::map<Provider, std::deque<Decision>>& Scripts() {
  static std::map<Provider, std::deque<Decision>> scripts;
  return scripts;
}

// The open panel and the ask it answers.
struct OpenAsk {
  // A set panel means that an ask is waiting; Answer and ResetIdentity clear it together with the
  // buttons and the callback.
  Ref<GameObject> panel;
  Ref<Button> buttons[3];
  Provider provider = Provider::Apple;
  std::function<void(const Decision&)> answer;
};
OpenAsk& Open() {
  static OpenAsk open;
  return open;
}

// The envelope's message, or a plain description of how the request ended.
std::string FailureText(const HttpRequest& request) {
  if (request.state() != HttpRequestState::Finished) {
    return std::string("The identity service could not be reached (") + ToString(request.state()) + ").";
  }
  // With exceptions turned off, text that is not JSON parses to a discarded value, which fails
  // is_object and falls through to the status text.
  const auto body = nlohmann::json::parse(request.responseText(), nullptr, false);
  if (body.is_object() && body.contains("message") && body["message"].is_string()) {
    return body["message"].get<std::string>();
  }
  return "The identity service answered with status " + std::to_string(request.statusCode()) + ".";
}

// The "data" object of a success envelope, or null.
nlohmann::json SuccessData(const HttpRequest& request) {
  if (request.state() != HttpRequestState::Finished || request.statusCode() != 200) return nullptr;
  auto body = nlohmann::json::parse(request.responseText(), nullptr, false);
  // The envelope's own code must be 200 as well as the HTTP status, so a 200 reply whose body has
  // code 500 is a failure. is_object comes first because value() throws on other JSON types.
  if (!body.is_object() || body.value("code", 0) != 200 || !body.contains("data") || !body["data"].is_object()) {
    return nullptr;
  }
  return body["data"];
}

void Post(const std::string& path, const std::vector<std::pair<std::string, std::string>>& fields,
          std::function<void(HttpRequest&)> done) {
  const std::string base = IdentityService::Url();
  if (base.empty()) {
    Log::Warning("Sign-in stand-in: no identity service is set up");
    // done still gets a request object, one that was never sent, so callers need no separate path
    // for a missing URL. Later keeps it from running inside the caller's own call.
    detail::Later([done] {
      auto none = HttpRequest::Create(HttpVerb::Post, "");
      done(*none);
    });
    return;
  }
  // Nothing puts a slash between the two, and the paths given here start without one, as in
  // "apple/sign-in", so the base has to end with it.
  auto request = HttpRequest::Create(HttpVerb::Post, base + path);
  if (const std::string key = Key(); !key.empty()) request->SetHeader("X-Identity-Key", key);
  for (const auto& [name, value] : fields) request->AddField(name, value);
  request->SetOnComplete(std::move(done));
  request->Send();
}

// ---- the panel

// The chooser's panel, answering through SignInChooser::Answer.
GameObject* BuildPanel(Provider provider, Ref<Button> (&buttons)[3]) {
  // These buttons must stay in the numeric order of Choice, because SignInChooser::button uses a
  // Choice as index into the array filled from them.
  standin::Panel panel = standin::BuildPanel(
      "SignInChooser", DisplayName(provider), "Stand-in sign-in for local play",
      {{"BtnSignIn", SignInChooser::kSignInText, [] { SignInChooser::Answer(Choice::SignIn); }},
       {"BtnCancel", SignInChooser::kCancelText, [] { SignInChooser::Answer(Choice::Cancel); }},
       {"BtnFail", SignInChooser::kFailText, [] { SignInChooser::Answer(Choice::Fail); }}});
  for (int i = 0; i < 3; ++i) buttons[i] = panel.buttons[static_cast<std::size_t>(i)];
  return panel.root.get();
}

Decision Completed(Provider provider, Decision decision) {
  // An Apple sign-in without an id becomes "test-player.apple"; Cancel and Fail pass through with
  // their fields as given.
  if (decision.choice == Choice::SignIn) {
    if (decision.userId.empty()) decision.userId = SignInChooser::TestPlayerId(provider);
    if (decision.displayName.empty()) decision.displayName = "Test player";
  }
  return decision;
}

}  // namespace

const char* ToString(Provider provider) {
  switch (provider) {
    case Provider::Apple: return "apple";
    case Provider::Google: return "google";
    case Provider::Facebook: return "facebook";
  }
  return "";
}

const char* DisplayName(Provider provider) {
  switch (provider) {
    case Provider::Apple: return "Apple";
    case Provider::Google: return "Google Play Games";
    case Provider::Facebook: return "Facebook";
  }
  return "";
}

// ---------------------------------------------------------------- IdentityService

void IdentityService::SetUrlSource(std::function<std::string()> source) { UrlSource() = std::move(source); }

void IdentityService::SetKey(std::string key) {
  if (key.empty()) {
    KeySource() = nullptr;
    return;
  }
  // SetKey and SetKeySource write the same slot, so the later call wins.
  KeySource() = [key = std::move(key)] { return key; };
}

void IdentityService::SetKeySource(std::function<std::string()> source) { KeySource() = std::move(source); }

std::string IdentityService::Url() {
  const auto& source = UrlSource();
  return source ? source() : std::string();
}

void IdentityService::Issue(Provider provider, const std::string& userId, std::function<void(const Issued&)> done) {
  Post(std::string(ToString(provider)) + "/sign-in", {{"user_id", userId}}, [done](HttpRequest& request) {
    Issued issued;
    const nlohmann::json data = SuccessData(request);
    // A success envelope without a non-empty credential string is still an error, since callers
    // would otherwise take an empty token for a sign-in.
    if (data.is_object() && data.contains("credential") && data["credential"].is_string() &&
        !data["credential"].get<std::string>().empty()) {
      issued.ok = true;
      issued.credential = data["credential"].get<std::string>();
    } else {
      issued.error = FailureText(request);
    }
    if (done) done(issued);
  });
}

void IdentityService::FacebookGraph(const std::string& accessToken, const std::string& path,
                                    std::function<void(const GraphAnswer&)> done) {
  Post("facebook/graph", {{"path", path}, {"access_token", accessToken}}, [done](HttpRequest& request) {
    GraphAnswer answer;
    const nlohmann::json data = SuccessData(request);
    if (data.is_object()) answer.raw = data.dump();
    else answer.error = FailureText(request);
    if (done) done(answer);
  });
}

// ---------------------------------------------------------------- SignInChooser

void SignInChooser::Script(Provider provider, Decision decision) { Scripts()[provider].push_back(std::move(decision)); }

std::size_t SignInChooser::ScriptedCount(Provider provider) {
  // Uses find, not operator[], so that counting does not add an empty queue.
  auto it = Scripts().find(provider);
  return it == Scripts().end() ? 0 : it->second.size();
}

void SignInChooser::ClearScript() { Scripts().clear(); }

void SignInChooser::Ask(Provider provider, std::function<void(const Decision&)> answer) {
  auto& queue = Scripts()[provider];
  if (!queue.empty()) {
    Decision decision = Completed(provider, std::move(queue.front()));
    queue.pop_front();
    detail::Later([answer = std::move(answer), decision] {
      if (answer) answer(decision);
    });
    return;
  }
  // The earlier ask is canceled before its callback is overwritten; otherwise its caller would
  // never hear back.
  if (Open().panel) Answer(Choice::Cancel);
  OpenAsk& open = Open();
  open.provider = provider;
  open.answer = std::move(answer);
  open.panel = BuildPanel(provider, open.buttons);
}

GameObject* SignInChooser::panel() { return Open().panel.get(); }

Button* SignInChooser::button(Choice choice) {
  if (!Open().panel) return nullptr;
  return Open().buttons[static_cast<int>(choice)].get();
}

void SignInChooser::Answer(Choice choice) {
  OpenAsk& open = Open();
  // Once answered, further calls find no panel and do nothing, so one ask gets one answer.
  if (!open.panel) return;
  Object::Destroy(open.panel.get());
  open.panel.reset();
  for (auto& b : open.buttons) b.reset();
  // The slot is emptied before the callback is scheduled, so the callback may call Ask again and
  // open a new panel.
  auto answer = std::move(open.answer);
  open.answer = nullptr;
  const Decision decision = Completed(open.provider, Decision{choice, {}, {}});
  detail::Later([answer = std::move(answer), decision] {
    if (answer) answer(decision);
  });
}

std::string SignInChooser::TestPlayerId(Provider provider) { return std::string("test-player.") + ToString(provider); }

namespace detail {

void Later(std::function<void()> fn) { Timers::Register(0.0f, std::move(fn), nullptr, true); }

void ResetIdentity() {
  // Unlike Answer, this drops the waiting callback without calling it. The URL and key sources
  // stay set.
  Scripts().clear();
  OpenAsk& open = Open();
  if (open.panel) Object::Destroy(open.panel.get());
  open.panel.reset();
  for (auto& b : open.buttons) b.reset();
  open.answer = nullptr;
}

}  // namespace detail

}  // namespace engine::signin
