/*
 * Checks the message bus, which passes typed arguments from a broadcast to the listeners
 * registered under the same text id. The first listener of an id fixes its signature, and later
 * listeners and broadcasts must match it until the last listener has left. Listeners are removed
 * by the token they were given or by object and method, and may come and go while a broadcast is
 * running. Typed ids move the signature check to compile time, and the last tests tie listeners to
 * components and scene loads. The bus is shared by the whole program, so the fixtures clear it
 * around each test.
 */
#include "engine/MessageBus.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"

namespace {

using engine::ListenerToken;
using engine::Messenger;
using engine::MessengerException;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace palette {
// Lies in a namespace so that the signature text in errors can be checked for a qualified name.
enum class Colour { Red, Green };
}

// Cleans up on both sides: before, so listeners left by other code do not disturb the test, and
// after, because listeners here capture locals that end with the test.
class MessageBusTest : public ::testing::Test {
 protected:
  void SetUp() override { Messenger::Cleanup(); }
  void TearDown() override { Messenger::Cleanup(); }
};

// Runs fn and returns the text of the MessengerException it throws (fails when none is thrown).
std::string ErrorOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const MessengerException& e) {
    return e.what();
  }
  // Reached only when fn returned normally; an exception of another type passes through to the
  // test. The empty text returned below then fails the caller's search for a substring as well.
  ADD_FAILURE() << "no MessengerException";
  return {};
}

TEST_F(MessageBusTest, DeliversInRegistrationOrderWithEveryArgument) {
  std::vector<std::string> calls;
  for (const char* name : {"first", "second", "third"}) {
    // name is captured by value because it changes with each round of the loop, while calls is
    // shared by all three listeners.
    Messenger::AddListener("Order", [&calls, name](int n, std::string s, bool b, float f, palette::Colour c) {
      // std::to_string(0.5f) gives 0.500000, which is cut to its first four characters, 0.50.
      calls.push_back(std::string(name) + ":" + std::to_string(n) + s + (b ? "T" : "F") + std::to_string(f).substr(0, 4) +
                      (c == palette::Colour::Green ? "G" : "R"));
    });
  }
  Messenger::Broadcast<int, std::string, bool, float, palette::Colour>("Order", 7, "x", true, 0.5f,
                                                                       palette::Colour::Green);
  EXPECT_THAT(calls, ElementsAre("first:7xT0.50G", "second:7xT0.50G", "third:7xT0.50G"));
}

TEST_F(MessageBusTest, EachListenerGetsItsOwnCopy) {
  std::vector<std::string> seen;
  // Takes its argument by value and changes it. Neither the listener after it nor the sender's own
  // text may see the added mark.
  Messenger::AddListener("Copy", [&](std::string s) {
    s += "!";
    seen.push_back(s);
  });
  Messenger::AddListener("Copy", [&](const std::string& s) { seen.push_back(s); });
  std::string text = "hi";
  Messenger::Broadcast("Copy", text);
  EXPECT_THAT(seen, ElementsAre("hi!", "hi"));
  EXPECT_EQ(text, "hi");
}

TEST_F(MessageBusTest, ArgumentTypesAreDeducedAndLiteralsAreStrings) {
  int gotInt = 0;
  std::string gotText;
  Messenger::AddListener("Int", [&](int v) { gotInt = v; });
  Messenger::AddListener("Text", [&](std::string v) { gotText = v; });
  Messenger::Broadcast("Int", 5);
  // The literal has to travel as std::string; as a const char* it would not match the listener's
  // signature.
  Messenger::Broadcast("Text", "literal");
  EXPECT_EQ(gotInt, 5);
  EXPECT_EQ(gotText, "literal");
  Messenger::Broadcast<std::string>("Text", "explicit");
  EXPECT_EQ(gotText, "explicit");
}

TEST_F(MessageBusTest, ExplicitAndStdFunctionListenersShareTheSignature) {
  int total = 0;
  // A generic lambda has no parameter type to deduce, so the signature is given explicitly.
  Messenger::AddListener<int>("Sum", [&](auto v) { total += v; });
  std::function<void(int)> fn = [&](int v) { total += 10 * v; };
  Messenger::AddListener("Sum", fn);
  // A const reference counts as the plain type, so this listener shares the (int) signature with
  // the other two.
  Messenger::AddListener<const int&>("Sum", [&](const int& v) { total += 100 * v; });
  EXPECT_EQ(Messenger::ListenerCount("Sum"), 3);
  Messenger::Broadcast("Sum", 1);
  // The weights 1, 10 and 100 show in one number that each listener was called exactly once.
  EXPECT_EQ(total, 111);
}

// A listener or broadcast with another signature is refused; the text names the id and both lists.
TEST_F(MessageBusTest, SignatureMismatchOnAddNamesIdAndBothSignatures) {
  // first fixes the signature of the id, second must be refused, and expected lists pieces of the
  // error text.
  struct Case {
    const char* what;
    std::function<void()> first;
    std::function<void()> second;
    std::vector<std::string> expected;
  };
  // For the enum only the end of the name is compared, since the text for the unnamed namespace
  // around it depends on the compiler. The last case expects long, which is what std::int64_t is
  // on 64-bit Linux.
  const std::vector<Case> cases = {
      {"int then string", [] { Messenger::AddListener("Sig", [](int) {}); },
       [] { Messenger::AddListener("Sig", [](std::string) {}); }, {"\"Sig\"", "(std::string)", "(int)"}},
      {"none then bool", [] { Messenger::AddListener("Sig", [] {}); },
       [] { Messenger::AddListener("Sig", [](bool) {}); }, {"\"Sig\"", "(bool)", "()"}},
      {"pair then enum", [] { Messenger::AddListener("Sig", [](int, std::string) {}); },
       [] { Messenger::AddListener("Sig", [](palette::Colour) {}); },
       {"(int, std::string)", "palette::Colour)"}},
      {"int then long", [] { Messenger::AddListener("Sig", [](int) {}); },
       [] { Messenger::AddListener("Sig", [](std::int64_t) {}); }, {"(int)", "(long)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case uses the id "Sig", so the signature left by the one before has to be cleared
    // first.
    Messenger::Cleanup();
    c.first();
    const std::string text = ErrorOf(c.second);
    for (const auto& part : c.expected) EXPECT_THAT(text, HasSubstr(part));
    EXPECT_EQ(Messenger::ListenerCount("Sig"), 1);  // the refused listener was not added
  }
}

TEST_F(MessageBusTest, SignatureMismatchOnBroadcastCallsNobody) {
  int calls = 0;
  Messenger::AddListener("FillPromoteBar", [&](float) { ++calls; });
  // 0.5 is a double, and a broadcast by text id does not convert it to the listener's float. The
  // sender has to write 0.5f.
  EXPECT_THAT(ErrorOf([] { Messenger::Broadcast("FillPromoteBar", 0.5); }),
              AllOf(HasSubstr("\"FillPromoteBar\""), HasSubstr("(double)"), HasSubstr("(float)")));
  EXPECT_THAT(ErrorOf([] { Messenger::Broadcast("FillPromoteBar"); }), AllOf(HasSubstr("()"), HasSubstr("(float)")));
  EXPECT_EQ(calls, 0);
  Messenger::Broadcast("FillPromoteBar", 0.5f);
  EXPECT_EQ(calls, 1);
}

TEST_F(MessageBusTest, BroadcastWithoutListenerDoesNothing) {
  EXPECT_NO_THROW(Messenger::Broadcast("Nobody"));
  // With no listener the id has no signature, so the same id may be sent with different arguments.
  EXPECT_NO_THROW(Messenger::Broadcast("Nobody", 1, std::string("x"), true));
  EXPECT_FALSE(Messenger::HasListener("Nobody"));
  EXPECT_EQ(Messenger::ListenerCount("Nobody"), 0);
}

TEST_F(MessageBusTest, IdsAreExactStrings) {
  int calls = 0;
  Messenger::AddListener("Leave Restaurant", [&] { ++calls; });
  Messenger::Broadcast("leave restaurant");
  Messenger::Broadcast("LeaveRestaurant");
  Messenger::Broadcast("Leave Restaurant ");
  EXPECT_EQ(calls, 0);
  Messenger::Broadcast("Leave Restaurant");
  EXPECT_EQ(calls, 1);
}

// ---- typed ids

constexpr engine::MessageId<bool> kWeak{"Weak"};
// The argument types are part of the id's own type, which lets the compiler check each use of it.
constexpr engine::MessageId<int, std::string> kScore{"Score"};
constexpr engine::MessageId<> kTick{"Tick"};

using Weak = decltype(kWeak);
using Score = decltype(kScore);
using Tick = decltype(kTick);

// True when the broadcast compiles with these arguments. This turns what would be a compile error
// into a value that static_assert can test.
template <class Id, class... B>
concept Sends = requires(Id id, B... b) {
  Messenger::Broadcast(id, b...);
};
template <class Id, class F>
concept Hears = requires(Id id, F f) {
  Messenger::AddListener(id, f);
};

// Only the types of these methods matter; they are named in the checks below and not called.
struct Panel {
  void OnWeak(bool) {}
  void OnWeakNumber(int) {}
  void OnScore(int, const std::string&) {}
  void OnScoreConst(int, std::string) const {}
};
// Asks for adding and removing together, so a method that could be added but not removed again
// would count as a mismatch.
template <class Id, auto Method>
concept HearsMember = requires(Id id, Panel* p) {
  Messenger::AddListener(id, p, Method);
  Messenger::RemoveListener(id, p, Method);
};

// Each line is a call that compiles or does not: a mismatch is caught
// before the program runs.
static_assert(Sends<Weak, bool> && Sends<Weak, int>);  // values convert to the id's types
static_assert(!Sends<Weak> && !Sends<Weak, bool, bool> && !Sends<Weak, std::string>);
// A const char* converts to std::string, so the first call is accepted; with the arguments swapped
// neither converts.
static_assert(Sends<Score, int, const char*> && !Sends<Score, std::string, int>);
static_assert(Sends<Tick> && !Sends<Tick, int>);
// Listeners are held to a stricter rule than senders: a bool would convert to int, yet a listener
// taking int is refused.
static_assert(Hears<Weak, void (*)(bool)> && !Hears<Weak, void (*)(int)> && !Hears<Weak, void (*)()>);
// Taking the text by const reference is the same signature as taking it by value, but a const
// char* parameter, one line below, is not.
static_assert(Hears<Score, std::function<void(int, const std::string&)>>);
static_assert(!Hears<Score, std::function<void(int, const char*)>>);
static_assert(HearsMember<Weak, &Panel::OnWeak> && !HearsMember<Weak, &Panel::OnWeakNumber>);
static_assert(HearsMember<Score, &Panel::OnScore> && HearsMember<Score, &Panel::OnScoreConst>);

TEST_F(MessageBusTest, ATypedIdIsItsTextOnTheBusSoStringListenersAndSendersMeetIt) {
  std::vector<std::string> heard;
  Messenger::AddListener(
      kScore, [&](int points, const std::string& who) { heard.push_back(who + " " + std::to_string(points)); });
  Messenger::AddListener(
      "Score", [&](int points, std::string who) { heard.push_back(who + " by text " + std::to_string(points)); });
  Messenger::Broadcast(kScore, 3, "ann");  // a literal converts to the id's std::string
  Messenger::Broadcast("Score", 4, std::string("bo"));
  EXPECT_THAT(heard, ElementsAre("ann 3", "ann by text 3", "bo 4", "bo by text 4"));
  EXPECT_EQ(Messenger::ListenerCount(kScore), 2);
  EXPECT_EQ(std::string(kScore), "Score");

  // String listeners of other types are checked at run time against the typed id.
  Messenger::AddListener(kWeak, [](bool) {});
  // "Weak" already holds a (bool) listener from the typed id, so the text form meets the same
  // signature and fails with an exception.
  EXPECT_THAT(ErrorOf([] { Messenger::AddListener("Weak", [](int) {}); }), HasSubstr("Weak"));
  // Passing the bare text leaves the compiler's check aside, so an (int) listener can take the id
  // first. The typed broadcast without arguments is then the one refused, at run time.
  Messenger::AddListener(kTick.text, [](int) {});
  EXPECT_THAT(ErrorOf([] { Messenger::Broadcast(kTick); }), HasSubstr("Tick"));
}

TEST_F(MessageBusTest, TypedMemberListenersAreRemovedByObjectAndMethod) {
  struct Counter {
    int heard = 0;
    void OnTick() { ++heard; }
  } counter;
  // A member listener gets a token too, but the removal below does without it and goes by object
  // and method.
  const ListenerToken token = Messenger::AddListener(kTick, &counter, &Counter::OnTick);
  EXPECT_TRUE(token.valid());
  Messenger::Broadcast(kTick);
  Messenger::RemoveListener(kTick, &counter, &Counter::OnTick);
  Messenger::Broadcast(kTick);
  EXPECT_EQ(counter.heard, 1);
  EXPECT_FALSE(Messenger::HasListener(kTick));
  const ListenerToken lambda = Messenger::AddListener(kTick, [&] { ++counter.heard; });
  Messenger::RemoveListener(kTick, lambda);
  // A default token belongs to no listener, so removing by it throws.
  EXPECT_THAT(ErrorOf([] { Messenger::RemoveListener(kTick, ListenerToken{}); }), HasSubstr("Tick"));
}

TEST_F(MessageBusTest, UnpairedRemovalIsAnError) {
  // No listener was ever added under this id; removal still reports it instead of passing
  // silently.
  EXPECT_THAT(ErrorOf([] { Messenger::RemoveListener("Ghost", ListenerToken{}); }), HasSubstr("\"Ghost\""));

  const ListenerToken a = Messenger::AddListener("Pair", [] {});
  const ListenerToken b = Messenger::AddListener("Pair", [] {});
  Messenger::RemoveListener("Pair", a);
  // Removing the same token again, or a token of another id, is refused and changes nothing.
  EXPECT_THAT(ErrorOf([&] { Messenger::RemoveListener("Pair", a); }), HasSubstr("\"Pair\""));
  const ListenerToken other = Messenger::AddListener("Other", [] {});
  EXPECT_THROW(Messenger::RemoveListener("Pair", other), MessengerException);
  // Only b is left: the failed removals took away neither it nor anything else.
  EXPECT_EQ(Messenger::ListenerCount("Pair"), 1);
  Messenger::RemoveListener("Pair", b);
  EXPECT_THROW(Messenger::RemoveListener("Pair", b), MessengerException);
}

// The signature lasts only as long as the id has a listener, so after the last removal the id can
// change from int to text.
TEST_F(MessageBusTest, LastRemovalFreesTheIdForAnotherSignature) {
  const ListenerToken t = Messenger::AddListener("Reuse", [](int) {});
  Messenger::RemoveListener("Reuse", t);
  EXPECT_FALSE(Messenger::HasListener("Reuse"));
  std::string got;
  EXPECT_NO_THROW(Messenger::AddListener("Reuse", [&](std::string s) { got = s; }));
  Messenger::Broadcast("Reuse", "now text");
  EXPECT_EQ(got, "now text");
}

TEST_F(MessageBusTest, ListenerRemovedDuringBroadcastIsNotCalledAfterwards) {
  std::vector<std::string> calls;
  // Declared ahead of the first listener, which captures it by reference, and filled in further
  // down. It must hold its token before the broadcast runs.
  ListenerToken second;
  Messenger::AddListener("During", [&] {
    calls.push_back("first");
    Messenger::RemoveListener("During", second);
  });
  second = Messenger::AddListener("During", [&] { calls.push_back("second"); });
  Messenger::AddListener("During", [&] { calls.push_back("third"); });
  Messenger::Broadcast("During");
  // The removed listener was next in line, so its removal has to take effect within the running
  // broadcast, and the third must still be reached.
  EXPECT_THAT(calls, ElementsAre("first", "third"));
  EXPECT_EQ(Messenger::ListenerCount("During"), 2);
}

TEST_F(MessageBusTest, ListenerMayRemoveItselfAndTheIdLeavesWithIt) {
  int calls = 0;
  ListenerToken self;
  // The lambda is removed while it is still running. It captures self by reference because the
  // token exists only after AddListener returns.
  self = Messenger::AddListener("Once", [&](int v) {
    calls += v;
    Messenger::RemoveListener("Once", self);
  });
  Messenger::Broadcast("Once", 3);
  Messenger::Broadcast("Once", 3);
  // 3 and not 6: the second broadcast finds no listener.
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(Messenger::HasListener("Once"));
}

TEST_F(MessageBusTest, ListenerAddedDuringBroadcastWaitsForTheNextOne) {
  std::vector<std::string> calls;
  bool added = false;
  Messenger::AddListener("Grow", [&] {
    calls.push_back("old");
    // Limits the test to one added listener; otherwise each broadcast would add another.
    if (!added) {
      added = true;
      Messenger::AddListener("Grow", [&] { calls.push_back("new"); });
    }
  });
  Messenger::Broadcast("Grow");
  EXPECT_THAT(calls, ElementsAre("old"));
  Messenger::Broadcast("Grow");
  EXPECT_THAT(calls, ElementsAre("old", "old", "new"));
}

TEST_F(MessageBusTest, EveryListenerLeavingDuringBroadcastThenAnotherSignatureArrives) {
  std::vector<std::string> calls;
  ListenerToken a;
  ListenerToken b;
  // Removing both listeners frees the id in the middle of a broadcast without arguments, so an
  // (int) listener can take it at once. That one must not be called by the broadcast still
  // running, which has no int to give it.
  a = Messenger::AddListener("Swap", [&] {
    calls.push_back("a");
    Messenger::RemoveListener("Swap", a);
    Messenger::RemoveListener("Swap", b);
    Messenger::AddListener("Swap", [&](int) { calls.push_back("int"); });
  });
  b = Messenger::AddListener("Swap", [&] { calls.push_back("b"); });
  Messenger::Broadcast("Swap");
  EXPECT_THAT(calls, ElementsAre("a"));
  Messenger::Broadcast("Swap", 1);
  EXPECT_THAT(calls, ElementsAre("a", "int"));
}

// Add and Peek have the same signature, so both can listen under one id and only the method tells
// them apart.
struct Counter {
  int hits = 0;
  int total = 0;
  void Hit() { ++hits; }
  void Add(int v) { total += v; }
  void Peek(int) const {}
};

TEST_F(MessageBusTest, MemberListenersAreRemovedByObjectAndMethod) {
  Counter one;
  Counter two;
  Messenger::AddListener("Hit", &one, &Counter::Hit);
  Messenger::AddListener("Hit", &two, &Counter::Hit);
  Messenger::AddListener("Add", &one, &Counter::Add);
  Messenger::AddListener("Add", &one, &Counter::Peek);

  Messenger::RemoveListener("Hit", &one, &Counter::Hit);
  Messenger::Broadcast("Hit");
  Messenger::Broadcast("Add", 4);
  EXPECT_EQ(one.hits, 0);
  EXPECT_EQ(two.hits, 1);
  EXPECT_EQ(one.total, 4);

  // Another object, another method or another id is not the listener that was added.
  EXPECT_THROW(Messenger::RemoveListener("Hit", &one, &Counter::Hit), MessengerException);
  EXPECT_THROW(Messenger::RemoveListener("Add", &two, &Counter::Add), MessengerException);
  // Here the method's signature differs from the id's, so the error names both signatures, as a
  // refused AddListener does.
  EXPECT_THAT(ErrorOf([&] { Messenger::RemoveListener("Hit", &two, &Counter::Add); }),
              AllOf(HasSubstr("\"Hit\""), HasSubstr("(int)"), HasSubstr("()")));
  // Removes the later of two listeners on the same object; the one for Add must stay, or the next
  // line would throw.
  Messenger::RemoveListener("Add", &one, &Counter::Peek);
  Messenger::RemoveListener("Add", &one, &Counter::Add);
  EXPECT_FALSE(Messenger::HasListener("Add"));
}

TEST_F(MessageBusTest, MemberAddedTwiceIsRemovedOnceAtATime) {
  Counter c;
  Messenger::AddListener("Twice", &c, &Counter::Hit);
  Messenger::AddListener("Twice", &c, &Counter::Hit);
  Messenger::Broadcast("Twice");
  EXPECT_EQ(c.hits, 2);
  // Adding the same pair twice makes two listeners, and each removal takes away one of them. The
  // count goes from 2 to 3 with the single one left.
  Messenger::RemoveListener("Twice", &c, &Counter::Hit);
  Messenger::Broadcast("Twice");
  EXPECT_EQ(c.hits, 3);
  Messenger::RemoveListener("Twice", &c, &Counter::Hit);
  EXPECT_FALSE(Messenger::HasListener("Twice"));
}

TEST_F(MessageBusTest, CleanupDropsEveryListenerEvenDuringABroadcast) {
  std::vector<std::string> calls;
  Messenger::AddListener("Clean", [&] {
    calls.push_back("first");
    // Empties the bus from within a broadcast: the second listener is not reached, and the
    // unrelated id "Else" loses its listener too.
    Messenger::Cleanup();
  });
  Messenger::AddListener("Clean", [&] { calls.push_back("second"); });
  Messenger::AddListener("Else", [] {});
  Messenger::Broadcast("Clean");
  EXPECT_THAT(calls, ElementsAre("first"));
  EXPECT_FALSE(Messenger::HasListener("Clean"));
  EXPECT_FALSE(Messenger::HasListener("Else"));
}

// Joins the bus in OnEnable and leaves it in OnDisable with the same object and method, so it
// keeps no token. The two calls must stay paired, because removing an absent listener throws.
class Listening : public engine::Component {
 public:
  int hits = 0;
  void OnEnable() override { Messenger::AddListener("Ping", this, &Listening::OnPing); }
  void OnDisable() override { Messenger::RemoveListener("Ping", this, &Listening::OnPing); }
  void OnPing() { ++hits; }
};

class MessageBusSceneTest : public MessageBusTest {
 protected:
  void SetUp() override {
    MessageBusTest::SetUp();
    engine::Log::SetConsoleOutput(false);
    eng.emplace();
  }
  void TearDown() override {
    // The engine ends before the bus is cleaned, so components that leave the bus in OnDisable
    // still find their listeners there.
    eng.reset();
    MessageBusTest::TearDown();
  }
  // Optional so that SetUp and TearDown decide when the engine begins and ends, relative to the
  // cleaning of the bus.
  std::optional<engine::Engine> eng;
};

TEST_F(MessageBusSceneTest, ComponentListensOnlyWhileActiveWithoutKeepingAToken) {
  auto* go = engine::GameObject::Create("listener");
  auto* c = go->AddComponent<Listening>();
  eng->RunFrames(1);
  Messenger::Broadcast("Ping");
  EXPECT_EQ(c->hits, 1);
  go->SetActive(false);
  EXPECT_FALSE(Messenger::HasListener("Ping"));
  Messenger::Broadcast("Ping");
  go->SetActive(true);
  Messenger::Broadcast("Ping");
  // The ping sent while the object was inactive is missed, so three broadcasts make two hits.
  EXPECT_EQ(c->hits, 2);
}

TEST_F(MessageBusSceneTest, SceneLoadKeepsTheBusAndSceneComponentsTakeOnlyTheirOwnListenersAway) {
  engine::SceneManager::RegisterScene("MessageBusNextScene", [](engine::Scene&) {});
  int appHits = 0;
  // Belongs to no scene object, so nothing but its own removal or a cleanup takes it off the bus.
  Messenger::AddListener("Ping", [&] { ++appHits; });
  auto* c = engine::GameObject::Create("in scene")->AddComponent<Listening>();
  eng->RunFrames(1);
  Messenger::Broadcast("Ping");
  ASSERT_EQ(c->hits, 1);

  engine::SceneManager::LoadScene("MessageBusNextScene");
  eng->RunFrames(2);
  ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "MessageBusNextScene");
  // The component left with its scene and took its own listener along; the one remaining is the
  // lambda above.
  EXPECT_EQ(Messenger::ListenerCount("Ping"), 1);
  Messenger::Broadcast("Ping");
  EXPECT_EQ(appHits, 2);
}

class Forgetful : public engine::Component {
 public:
  // Points at a counter outside the component, so the test can read it after the component is
  // gone.
  int* hits = nullptr;
  void OnPing() { ++*hits; }
};

TEST_F(MessageBusSceneTest, MemberListenerOfADestroyedObjectIsNotCalled) {
  int hits = 0;
  auto* go = engine::GameObject::Create("forgetful");
  auto* c = go->AddComponent<Forgetful>();
  c->hits = &hits;
  // Forgetful never removes this listener, so the bus itself has to pass over it once the
  // component is destroyed.
  Messenger::AddListener("Ping", c, &Forgetful::OnPing);
  Messenger::Broadcast("Ping");
  engine::Object::Destroy(go);
  // Destruction waits for the end of the frame, so one must run before the next broadcast.
  eng->RunFrames(1);
  EXPECT_NO_THROW(Messenger::Broadcast("Ping"));
  EXPECT_EQ(hits, 1);
}

}  // namespace
