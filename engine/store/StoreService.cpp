/*
 * Carries a purchase from the player's choice to a Result. Purchase takes the next scripted choice
 * or opens a panel whose buttons call Answer; both routes end in Decide, which reports a cancel or
 * failure itself and posts a buy to the store service. ReadAnswer turns the reply into a receipt
 * or an error text. The script, the request count, the URL source and the one waiting purchase
 * share a single state.
 */
#include "engine/store/StoreService.h"

#include <deque>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Timers.h"
#include "engine/net/Http.h"
#include "engine/platform/StandInPanel.h"
#include "engine/ui/Selectable.h"

namespace engine::store {

namespace {

// The purchase waiting on the panel. A set panel marks the slot as taken; button() indexes the
// buttons by the numeric value of Choice, so the order they are built in must match the enum.
struct Open {
  Ref<GameObject> panel;
  Ref<Button> buttons[3];
  std::string productId;
  std::string transactionId;
  std::function<void(const Result&)> done;
};

struct State {
  std::function<std::string()> urlSource;
  std::deque<Choice> script;
  int purchases = 0;
  Open open;
};

State& S() {
  static State state;
  return state;
}

void Later(std::function<void()> fn) { Timers::Register(0.0f, std::move(fn), nullptr, true); }

Result Failed(std::string why) {
  Result r;
  r.outcome = Result::Outcome::Failed;
  r.error = std::move(why);
  return r;
}

// The receipt of the store service's answer, or why there is none.
Result ReadAnswer(const HttpRequest& request) {
  if (request.state() != HttpRequestState::Finished) {
    return Failed(std::string("The store could not be reached (") + ToString(request.state()) + ").");
  }
  // With exceptions off, malformed text parses to a discarded value, which is not an object, so it
  // ends in the status message at the bottom.
  const auto body = nlohmann::json::parse(request.responseText(), nullptr, false);
  // Success needs 200 both as the HTTP status and as the body's code, plus a non-empty receipt.
  // HTTP 200 with code 409 and the message "Sold out" gives Failed("Sold out").
  if (request.statusCode() == 200 && body.is_object() && body.value("code", 0) == 200 && body.contains("data") &&
      body["data"].is_object() && body["data"].contains("receipt") && body["data"]["receipt"].is_string() &&
      !body["data"]["receipt"].get<std::string>().empty()) {
    Result r;
    r.outcome = Result::Outcome::Purchased;
    r.receipt = body["data"]["receipt"].get<std::string>();
    return r;
  }
  if (body.is_object() && body.contains("message") && body["message"].is_string()) {
    return Failed(body["message"].get<std::string>());
  }
  return Failed("The store answered with status " + std::to_string(request.statusCode()) + ".");
}

// An empty done is allowed; a Buy still sends its request then.
void Decide(Choice choice, const std::string& productId, const std::string& transactionId,
            std::function<void(const Result&)> done) {
  if (choice == Choice::Cancel) {
    Later([done] {
      if (done) done(Result{});
    });
    return;
  }
  if (choice == Choice::Fail) {
    Later([done] {
      if (done) done(Failed("The store could not complete the purchase."));
    });
    return;
  }
  // Read anew for each purchase. It must end in a slash, as the path is appended directly: "shop/"
  // becomes "shop/purchase".
  const std::string base = StoreService::Url();
  if (base.empty()) {
    Log::Warning("Store stand-in: no store service is set up");
    Later([done] {
      if (done) done(Failed("No store is set up."));
    });
    return;
  }
  auto request = HttpRequest::Create(HttpVerb::Post, base + "purchase");
  request->AddField("product_id", productId);
  request->AddField("transaction_id", transactionId);
  request->SetOnComplete([done](HttpRequest& ended) {
    const Result result = ReadAnswer(ended);
    if (done) done(result);
  });
  request->Send();
}

// Drops the waiting purchase without calling its done, so Answer takes that out beforehand.
void Close() {
  Open& open = S().open;
  if (open.panel) Object::Destroy(open.panel.get());
  open = Open{};
}

}  // namespace

void StoreService::SetUrlSource(std::function<std::string()> source) { S().urlSource = std::move(source); }

std::string StoreService::Url() { return S().urlSource ? S().urlSource() : std::string(); }

void StoreService::Purchase(const std::string& productId, const std::string& priceText,
                            const std::string& transactionId, std::function<void(const Result&)> done) {
  State& s = S();
  ++s.purchases;
  // A scripted choice bypasses the panel; one already open stays open.
  if (!s.script.empty()) {
    const Choice choice = s.script.front();
    s.script.pop_front();
    Decide(choice, productId, transactionId, std::move(done));
    return;
  }
  // Settles the earlier purchase and empties the slot before the new one fills it.
  if (s.open.panel) Answer(Choice::Cancel);
  standin::Panel panel =
      standin::BuildPanel("StorePurchase", productId + " for " + priceText, "Stand-in store for local play",
                          {{"BtnBuy", kBuyText, [] { Answer(Choice::Buy); }},
                           {"BtnCancel", kCancelText, [] { Answer(Choice::Cancel); }},
                           {"BtnFail", kFailText, [] { Answer(Choice::Fail); }}});
  Open& open = s.open;
  open.panel = panel.root;
  for (int i = 0; i < 3; ++i) open.buttons[i] = panel.buttons[static_cast<std::size_t>(i)];
  open.productId = productId;
  open.transactionId = transactionId;
  open.done = std::move(done);
}

void StoreService::Script(Choice choice) { S().script.push_back(choice); }
std::size_t StoreService::ScriptedCount() { return S().script.size(); }
int StoreService::purchaseRequests() { return S().purchases; }

GameObject* StoreService::panel() { return S().open.panel.get(); }

Button* StoreService::button(Choice choice) {
  if (!S().open.panel) return nullptr;
  return S().open.buttons[static_cast<int>(choice)].get();
}

void StoreService::Answer(Choice choice) {
  Open& open = S().open;
  // Makes a second answer to the same panel do nothing, so its done is handed on once.
  if (!open.panel) return;
  // Copies, because Close resets the slot these strings live in.
  const std::string productId = open.productId;
  const std::string transactionId = open.transactionId;
  auto done = std::move(open.done);
  Close();
  Decide(choice, productId, transactionId, std::move(done));
}

// Keeps the URL source installed; a purchase still waiting gets no answer.
void StoreService::Reset() {
  Close();
  S().script.clear();
  S().purchases = 0;
}

}  // namespace engine::store
