#pragma once
// The app-wide message bus: parts of the game that do not know each other
// talk through string ids ("ShellChanged", "Leave Restaurant").
//
// Rules:
// - An id is an exact string (case and spaces count).
// - While an id has listeners it carries one fixed argument signature of
//   0 to 5 values. Adding a listener or broadcasting with another signature
//   throws MessengerException naming the id and both signatures.
// - Broadcasting an id nobody listens to does nothing: no check, no error.
// - An id leaves the bus with its last listener; a later listener may then
//   bring another signature.
// - Removing a listener that is not on the bus (never added, or already
//   removed) throws MessengerException: every removal pairs with an addition.
// - Delivery is synchronous, on the main thread, in registration order. A
//   broadcast calls the listeners present when it began that are still
//   present when their turn comes: listeners removed meanwhile (themselves
//   included) are skipped, listeners added meanwhile wait for the next one.
//   An exception from a listener ends the broadcast and reaches the sender.
// - The bus belongs to the app, not to a scene: scene loads keep listeners.
// - A typed id (MessageId below) carries its argument list in its type, so
//   its listeners and broadcasts are checked when they compile; string ids
//   are checked at run time, also against typed ids of the same text.
//
// Argument types: the signature is the list of decayed argument types
// (references and cv-qualifiers dropped; every listener receives its own
// copy). A char pointer or string literal always means std::string, so a
// listener never takes `const char*`. Broadcast deduces the types from its
// arguments, so Broadcast("X", 5) carries (int) and Broadcast("Y", "text")
// carries (std::string); give them explicitly to pin them down, e.g.
// Broadcast<std::int64_t>("Z", 5) or Broadcast<std::string, bool>("W", s, b).
// Mind the literal types: 5L is long, 0.5 is double (0.5f is float).
//
// Listener forms:
//   Messenger::AddListener("X", [](int v) { ... });               // deduced
//   Messenger::AddListener<int>("X", callback);                   // explicit
//   Messenger::AddListener("X", this, &MyComponent::OnX);         // member
// Each returns a ListenerToken for RemoveListener(id, token). The member form
// is also removed by identity, RemoveListener("X", this, &MyComponent::OnX),
// so a component can add in OnEnable and remove in OnDisable without keeping
// a token. When the same (object, method) was added twice, removal by
// identity takes the last one added. A member listener on an engine object
// is skipped once that object has been destroyed.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "engine/Object.h"

namespace engine {

// A misuse of the bus: mismatched signature or unpaired removal.
class MessengerException : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Names one added listener; RemoveListener(id, token) takes it off again.
class ListenerToken {
 public:
  ListenerToken() = default;
  bool valid() const { return value_ != 0; }
  explicit operator bool() const { return valid(); }
  friend bool operator==(const ListenerToken&, const ListenerToken&) = default;

 private:
  friend class Messenger;
  explicit ListenerToken(std::uint64_t value) : value_(value) {}
  std::uint64_t value_ = 0;
};

namespace detail {

// The type a bus signature holds for an argument of type T.
template <class T>
struct BusArgOf {
  using type = std::decay_t<T>;
};
template <>
struct BusArgOf<const char*> {
  using type = std::string;
};
template <>
struct BusArgOf<char*> {
  using type = std::string;
};
template <class T>
using BusArg = typename BusArgOf<std::decay_t<T>>::type;

// Readable type names for the bus's error texts: "int", "std::string",
// "Listener::ShellChangeAction".
std::string ReadableTypeName(const std::type_info& info);
template <class T>
std::string TypeName() {
  return ReadableTypeName(typeid(T));
}
template <class... A>
std::string SignatureText() {
  std::string text = "(";
  bool first = true;
  ((text += (first ? "" : ", ") + TypeName<A>(), first = false), ...);
  return text + ")";
}

struct Signature {
  std::type_index type;
  std::string text;
};
template <class... A>
const Signature& SignatureOf() {
  static const Signature signature{std::type_index(typeid(void (*)(A...))), SignatureText<A...>()};
  return signature;
}

struct CallbackBase {
  virtual ~CallbackBase() = default;
};
template <class... A>
struct Callback final : CallbackBase {
  explicit Callback(std::function<void(A...)> f) : fn(std::move(f)) {}
  std::function<void(A...)> fn;
};

// Who a member listener is: the object and the method, compared like delegates.
struct IdentityBase {
  virtual ~IdentityBase() = default;
  virtual bool Same(const IdentityBase& other) const = 0;
};
template <class C, class M>
struct MemberIdentity final : IdentityBase {
  MemberIdentity(const C* o, M m) : object(o), method(m) {}
  bool Same(const IdentityBase& other) const override {
    const auto* o = dynamic_cast<const MemberIdentity*>(&other);
    return o != nullptr && o->object == object && o->method == method;
  }
  const C* object;
  M method;
};

template <class... A>
struct TypeList {};

// Argument list of a callable with one non-template call operator.
template <class F, class = void>
struct CallableArgs {};
template <class R, class... A>
struct CallableArgs<R (*)(A...)> {
  using type = TypeList<A...>;
};
template <class R, class... A>
struct CallableArgs<R (*)(A...) noexcept> {
  using type = TypeList<A...>;
};
template <class R, class C, class... A>
struct CallableArgs<R (C::*)(A...)> {
  using type = TypeList<A...>;
};
template <class R, class C, class... A>
struct CallableArgs<R (C::*)(A...) const> {
  using type = TypeList<A...>;
};
template <class R, class C, class... A>
struct CallableArgs<R (C::*)(A...) noexcept> {
  using type = TypeList<A...>;
};
template <class R, class C, class... A>
struct CallableArgs<R (C::*)(A...) const noexcept> {
  using type = TypeList<A...>;
};
template <class F>
struct CallableArgs<F, std::void_t<decltype(&F::operator())>> : CallableArgs<decltype(&F::operator())> {};

template <class F>
concept DeducibleListener = requires { typename CallableArgs<std::decay_t<F>>::type; };

template <class T>
inline constexpr bool kIsCharPointer = std::is_same_v<std::decay_t<T>, const char*> || std::is_same_v<std::decay_t<T>, char*>;

template <class T>
struct IsStdFunction : std::false_type {};
template <class S>
struct IsStdFunction<std::function<S>> : std::true_type {};

template <class L, class... A>
inline constexpr bool kSameArgs = false;
template <class... P, class... A>
inline constexpr bool kSameArgs<TypeList<P...>, A...> = std::is_same_v<TypeList<std::decay_t<P>...>, TypeList<A...>>;

// A callable that a typed id's listeners may be: one taking exactly the
// id's argument types (by value or by reference), or a generic one that can
// take them.
template <class F, class... A>
concept ListenerOf = (DeducibleListener<F> && kSameArgs<typename CallableArgs<std::decay_t<F>>::type, A...>) ||
                     (!DeducibleListener<F> && std::is_invocable_v<std::decay_t<F>&, A...>);

// Values that a typed id's broadcast may carry: as many as its arguments,
// each converting to its type.
template <class Args, class... B>
inline constexpr bool kSendable = false;
template <class... A, class... B>
requires(sizeof...(A) ==
         sizeof...(B)) inline constexpr bool kSendable<TypeList<A...>, B...> = (std::is_convertible_v<B&&, A> && ...);

}  // namespace detail

// An id that carries its argument list in its type. Listeners and
// broadcasts through it are checked when they compile: a listener takes
// exactly these types (by value or by reference), a broadcast's values are
// converted to them, and the wrong number of values does not compile. The
// bus sees only the id's text, so a typed id and a string id of the same
// text are one id there, still checked at run time against each other. It
// reads as its text wherever a string is wanted.
//
//   inline constexpr engine::MessageId<bool> WeakConnect{"WeakConnect"};
//   Messenger::AddListener(WeakConnect, this, &View::OnWeakConnect);  // void OnWeakConnect(bool)
//   Messenger::Broadcast(WeakConnect, true);
template <class... A>
struct MessageId {
  static_assert(sizeof...(A) <= 5, "a bus message carries at most 5 arguments");
  static_assert(!(detail::kIsCharPointer<A> || ...), "bus messages carry std::string, not char pointers");
  static_assert((std::is_same_v<A, std::decay_t<A>> && ...), "a message's argument types are plain value types");

  const char* text;
  constexpr operator const char*() const { return text; }  // NOLINT: an id reads as its text
};

class Messenger {
 public:
  Messenger() = delete;

  // ---- typed ids (MessageId): checked when they compile
  template <class... A, class F>
  requires detail::ListenerOf<F, A...>
  static ListenerToken AddListener(MessageId<A...> id, F&& callback);
  template <class... A, class T, class C, class R, class... P>
  requires detail::kSameArgs<detail::TypeList<P...>, A...>
  static ListenerToken AddListener(MessageId<A...> id, T* object, R (C::*method)(P...));
  template <class... A, class T, class C, class R, class... P>
  requires detail::kSameArgs<detail::TypeList<P...>, A...>
  static ListenerToken AddListener(MessageId<A...> id, const T* object, R (C::*method)(P...) const);
  template <class... A>
  static void RemoveListener(MessageId<A...> id, ListenerToken token) {
    RemoveListener(std::string_view(id.text), token);
  }
  template <class... A, class T, class C, class R, class... P>
  requires detail::kSameArgs<detail::TypeList<P...>, A...>
  static void RemoveListener(MessageId<A...> id, T* object, R (C::*method)(P...));
  template <class... A, class T, class C, class R, class... P>
  requires detail::kSameArgs<detail::TypeList<P...>, A...>
  static void RemoveListener(MessageId<A...> id, const T* object, R (C::*method)(P...) const);
  template <class... A, class... B>
  requires detail::kSendable<detail::TypeList<A...>, B...>
  static void Broadcast(MessageId<A...> id, B&&... args);
  template <class... A>
  static bool HasListener(MessageId<A...> id) {
    return HasListener(std::string_view(id.text));
  }
  template <class... A>
  static int ListenerCount(MessageId<A...> id) {
    return ListenerCount(std::string_view(id.text));
  }

  // ---- string ids: checked at run time

  // A listener whose argument types are given explicitly (also for generic lambdas).
  template <class... A>
  static ListenerToken AddListener(std::string id, std::type_identity_t<std::function<void(A...)>> callback);
  // A listener whose argument types are read from its call operator.
  template <class F>
    requires detail::DeducibleListener<F>
  static ListenerToken AddListener(std::string id, F&& callback);
  // A member function on an object; removable by (object, method).
  template <class T, class C, class R, class... A>
  static ListenerToken AddListener(std::string id, T* object, R (C::*method)(A...));
  template <class T, class C, class R, class... A>
  static ListenerToken AddListener(std::string id, const T* object, R (C::*method)(A...) const);

  static void RemoveListener(std::string_view id, ListenerToken token);
  template <class T, class C, class R, class... A>
  static void RemoveListener(std::string_view id, T* object, R (C::*method)(A...));
  template <class T, class C, class R, class... A>
  static void RemoveListener(std::string_view id, const T* object, R (C::*method)(A...) const);

  // Calls every listener of id with copies of args (types: see the header comment).
  template <class... A>
  static void Broadcast(std::string_view id, A... args);

  static bool HasListener(std::string_view id);
  static int ListenerCount(std::string_view id);

  // Drops every listener of every id (between tests and runs).
  static void Cleanup();

 private:
  using Invoker = void (*)(void* args, detail::CallbackBase& callback);

  template <class... A, class F>
  static std::shared_ptr<detail::CallbackBase> MakeCallback(F&& f);
  template <class F, class... A>
  static ListenerToken AddDeduced(std::string id, F&& callback, detail::TypeList<A...>);
  template <class C, class M, class... A, class Call>
  static ListenerToken AddMember(std::string id, const C* object, M method, Call call);
  template <class... A>
  static void BroadcastTyped(std::string_view id, A&... args);

  static ListenerToken AddCore(std::string id, const detail::Signature& signature,
                               std::shared_ptr<detail::CallbackBase> callback,
                               std::unique_ptr<detail::IdentityBase> identity);
  static void RemoveCore(std::string_view id, const detail::Signature& signature,
                         const detail::IdentityBase& identity);
  static void BroadcastCore(std::string_view id, const detail::Signature& signature, Invoker invoke,
                            void* args);
};

// ---- templates ----

template <class... A, class F>
std::shared_ptr<detail::CallbackBase> Messenger::MakeCallback(F&& f) {
  static_assert(sizeof...(A) <= 5, "a bus message carries at most 5 arguments");
  static_assert(!(detail::kIsCharPointer<A> || ...), "bus listeners take std::string, not char pointers");
  using Fn = std::decay_t<F>;
  if constexpr (detail::IsStdFunction<Fn>::value || std::is_pointer_v<Fn>) {
    if (!f) throw MessengerException("Messenger: a listener must not be empty");
  }
  std::function<void(detail::BusArg<A>...)> fn =
      [g = Fn(std::forward<F>(f))](detail::BusArg<A>... a) mutable { g(std::forward<A>(a)...); };
  return std::make_shared<detail::Callback<detail::BusArg<A>...>>(std::move(fn));
}

template <class... A>
ListenerToken Messenger::AddListener(std::string id, std::type_identity_t<std::function<void(A...)>> callback) {
  auto cb = MakeCallback<A...>(std::move(callback));
  return AddCore(std::move(id), detail::SignatureOf<detail::BusArg<A>...>(), std::move(cb), nullptr);
}

template <class F>
  requires detail::DeducibleListener<F>
ListenerToken Messenger::AddListener(std::string id, F&& callback) {
  return AddDeduced(std::move(id), std::forward<F>(callback),
                    typename detail::CallableArgs<std::decay_t<F>>::type{});
}

template <class F, class... A>
ListenerToken Messenger::AddDeduced(std::string id, F&& callback, detail::TypeList<A...>) {
  auto cb = MakeCallback<A...>(std::forward<F>(callback));
  return AddCore(std::move(id), detail::SignatureOf<detail::BusArg<A>...>(), std::move(cb), nullptr);
}

template <class C, class M, class... A, class Call>
ListenerToken Messenger::AddMember(std::string id, const C* object, M method, Call call) {
  if (object == nullptr) throw MessengerException("Messenger: a member listener needs an object, for \"" + id + "\"");
  if (method == nullptr) throw MessengerException("Messenger: a member listener needs a method, for \"" + id + "\"");
  auto cb = MakeCallback<A...>(std::move(call));
  return AddCore(std::move(id), detail::SignatureOf<detail::BusArg<A>...>(), std::move(cb),
                 std::make_unique<detail::MemberIdentity<C, M>>(object, method));
}

template <class T, class C, class R, class... A>
ListenerToken Messenger::AddListener(std::string id, T* object, R (C::*method)(A...)) {
  static_assert(std::is_base_of_v<C, T>, "the method must belong to the object's class");
  C* target = object;
  if constexpr (std::is_base_of_v<Object, C>) {
    // A destroyed engine object is not called: its Ref reads as gone.
    Ref<C> ref(target);
    return AddMember<C, decltype(method), A...>(std::move(id), target, method, [ref, method](A... a) {
      if (C* p = ref.get()) (p->*method)(std::forward<A>(a)...);
    });
  } else {
    return AddMember<C, decltype(method), A...>(std::move(id), target, method,
                                                 [target, method](A... a) { (target->*method)(std::forward<A>(a)...); });
  }
}

template <class T, class C, class R, class... A>
ListenerToken Messenger::AddListener(std::string id, const T* object, R (C::*method)(A...) const) {
  static_assert(std::is_base_of_v<C, T>, "the method must belong to the object's class");
  const C* target = object;
  if constexpr (std::is_base_of_v<Object, C>) {
    Ref<C> ref(const_cast<C*>(target));
    return AddMember<C, decltype(method), A...>(std::move(id), target, method, [ref, method](A... a) {
      if (const C* p = ref.get()) (p->*method)(std::forward<A>(a)...);
    });
  } else {
    return AddMember<C, decltype(method), A...>(std::move(id), target, method,
                                                 [target, method](A... a) { (target->*method)(std::forward<A>(a)...); });
  }
}

template <class T, class C, class R, class... A>
void Messenger::RemoveListener(std::string_view id, T* object, R (C::*method)(A...)) {
  static_assert(std::is_base_of_v<C, T>, "the method must belong to the object's class");
  const C* target = object;
  RemoveCore(id, detail::SignatureOf<detail::BusArg<A>...>(),
             detail::MemberIdentity<C, decltype(method)>(target, method));
}

template <class T, class C, class R, class... A>
void Messenger::RemoveListener(std::string_view id, const T* object, R (C::*method)(A...) const) {
  static_assert(std::is_base_of_v<C, T>, "the method must belong to the object's class");
  const C* target = object;
  RemoveCore(id, detail::SignatureOf<detail::BusArg<A>...>(),
             detail::MemberIdentity<C, decltype(method)>(target, method));
}

template <class... A>
void Messenger::Broadcast(std::string_view id, A... args) {
  static_assert(sizeof...(A) <= 5, "a bus message carries at most 5 arguments");
  if constexpr ((std::is_same_v<A, detail::BusArg<A>> && ...)) {
    BroadcastTyped<A...>(id, args...);
  } else {
    [id](detail::BusArg<A>... converted) { BroadcastTyped<detail::BusArg<A>...>(id, converted...); }(
        static_cast<detail::BusArg<A>>(std::move(args))...);
  }
}

template <class... A, class F>
requires detail::ListenerOf<F, A...> ListenerToken Messenger::AddListener(MessageId<A...> id, F&& callback) {
  return AddListener<A...>(std::string(id.text), std::function<void(A...)>(std::forward<F>(callback)));
}

template <class... A, class T, class C, class R, class... P>
requires detail::kSameArgs<detail::TypeList<P...>, A...> ListenerToken Messenger::AddListener(MessageId<A...> id,
                                                                                              T* object,
                                                                                              R (C::*method)(P...)) {
  return AddListener(std::string(id.text), object, method);
}

template <class... A, class T, class C, class R, class... P>
requires detail::kSameArgs<detail::TypeList<P...>, A...> ListenerToken Messenger::AddListener(MessageId<A...> id,
                                                                                              const T* object,
                                                                                              R (C::*method)(P...)
                                                                                                  const) {
  return AddListener(std::string(id.text), object, method);
}

template <class... A, class T, class C, class R, class... P>
requires detail::kSameArgs<detail::TypeList<P...>, A...>
void Messenger::RemoveListener(MessageId<A...> id, T* object, R (C::*method)(P...)) {
  RemoveListener(std::string_view(id.text), object, method);
}

template <class... A, class T, class C, class R, class... P>
requires detail::kSameArgs<detail::TypeList<P...>, A...>
void Messenger::RemoveListener(MessageId<A...> id, const T* object, R (C::*method)(P...) const) {
  RemoveListener(std::string_view(id.text), object, method);
}

template <class... A, class... B>
requires detail::kSendable<detail::TypeList<A...>, B...>
void Messenger::Broadcast(MessageId<A...> id, B&&... args) {
  Broadcast<A...>(std::string_view(id.text), static_cast<A>(std::forward<B>(args))...);
}

template <class... A>
void Messenger::BroadcastTyped(std::string_view id, A&... args) {
  std::tuple<A&...> packed(args...);
  BroadcastCore(
      id, detail::SignatureOf<A...>(),
      [](void* p, detail::CallbackBase& cb) {
        std::apply(static_cast<detail::Callback<A...>&>(cb).fn, *static_cast<std::tuple<A&...>*>(p));
      },
      &packed);
}

}  // namespace engine
