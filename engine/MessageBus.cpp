/*
 * Delivers broadcasts to listeners grouped into channels by string id. The first listener of a
 * channel fixes its signature; later additions, removals by identity and broadcasts must match it
 * or they throw. A channel exists only while it has listeners, so removing the last one frees the
 * id for another signature. Each listener is a shared record with a removed flag, which lets a
 * broadcast walk a copy of the list while callbacks add or remove listeners or clear the whole
 * bus.
 */
#include "engine/MessageBus.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/TypeName.h"

namespace engine {

namespace detail {

std::string ReadableTypeName(const std::type_info& info) {
  std::string name = DemangledName(info);
  // The library's spelled-out string type reads as what the code writes.
  static const std::string kLongString = "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >";
  static const std::string kLongStringOld = "std::basic_string<char, std::char_traits<char>, std::allocator<char> >";
  for (const std::string* spelled : {&kLongString, &kLongStringOld}) {
    // The search resumes where the replacement begins. The short name contains neither long
    // spelling, so the loop ends once the occurrences are used up.
    for (std::size_t at = name.find(*spelled); at != std::string::npos; at = name.find(*spelled, at)) {
      name.replace(at, spelled->size(), "std::string");
    }
  }
  return name;
}

}  // namespace detail

namespace {

// Shared by the channel and the snapshots of running broadcasts, so a record can outlive its place
// in the list. Without an identity it can be removed only by token.
struct ListenerRecord {
  std::uint64_t token = 0;
  std::shared_ptr<detail::CallbackBase> callback;
  std::unique_ptr<detail::IdentityBase> identity;  // member listeners only
  bool removed = false;                            // read by a broadcast that holds a snapshot
};

struct Channel {
  // Points to the signature the first listener came with, not to a copy, so that object must
  // outlive the channel.
  const detail::Signature* signature = nullptr;
  std::vector<std::shared_ptr<ListenerRecord>> listeners;  // registration order
};

// Together with std::equal_to<> this lets find take a string_view without building a std::string.
struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct BusState {
  std::unordered_map<std::string, Channel, StringHash, std::equal_to<>> channels;
  // Starts at 1, so the record's default of 0 is not a token that was handed out.
  std::uint64_t nextToken = 1;
};

BusState& State() {
  static BusState state;
  return state;
}

// Null when the id has no listener. The pointer stays valid when other channels are added, but not
// once its own channel is erased.
Channel* FindChannel(std::string_view id) {
  auto& channels = State().channels;
  auto it = channels.find(id);
  return it == channels.end() ? nullptr : &it->second;
}

std::string Quoted(std::string_view id) { return "\"" + std::string(id) + "\""; }

// Takes the record at index off the channel, and the channel off the bus when it was the last.
void EraseAt(std::string_view id, Channel& channel, std::size_t index) {
  // A running broadcast does not see the shortened list, only this flag.
  channel.listeners[index]->removed = true;
  channel.listeners.erase(channel.listeners.begin() + static_cast<std::ptrdiff_t>(index));
  if (channel.listeners.empty()) {
    auto& channels = State().channels;
    // Destroys channel itself, so callers must not touch it or its list after EraseAt returns.
    channels.erase(channels.find(id));
  }
}

}  // namespace

ListenerToken Messenger::AddCore(std::string id, const detail::Signature& signature,
                                 std::shared_ptr<detail::CallbackBase> callback,
                                 std::unique_ptr<detail::IdentityBase> identity) {
  auto& state = State();
  auto it = state.channels.find(id);
  // Checked before anything changes, so a throw leaves the bus as it was.
  if (it != state.channels.end() && it->second.signature->type != signature.type) {
    throw MessengerException("Messenger: cannot add a listener taking " + signature.text + " to " + Quoted(id) +
                             ", whose listeners take " + it->second.signature->text);
  }
  if (it == state.channels.end()) {
    it = state.channels.emplace(std::move(id), Channel{&signature, {}}).first;
  }
  auto record = std::make_shared<ListenerRecord>();
  record->token = state.nextToken++;
  record->callback = std::move(callback);
  record->identity = std::move(identity);
  it->second.listeners.push_back(record);
  return ListenerToken(record->token);
}

void Messenger::RemoveListener(std::string_view id, ListenerToken token) {
  Channel* channel = FindChannel(id);
  if (channel == nullptr) {
    throw MessengerException("Messenger: cannot remove a listener from " + Quoted(id) + ", which has no listener");
  }
  auto& ls = channel->listeners;
  // The token is looked up in this channel only; one that belongs to another id throws below. No
  // signature is needed, as the token already names a single record.
  auto it = std::find_if(ls.begin(), ls.end(), [&](const auto& r) { return r->token == token.value_; });
  if (it == ls.end()) {
    throw MessengerException("Messenger: cannot remove a listener from " + Quoted(id) + " that was not added to it");
  }
  EraseAt(id, *channel, static_cast<std::size_t>(it - ls.begin()));
}

void Messenger::RemoveCore(std::string_view id, const detail::Signature& signature,
                           const detail::IdentityBase& identity) {
  Channel* channel = FindChannel(id);
  if (channel == nullptr) {
    throw MessengerException("Messenger: cannot remove a listener from " + Quoted(id) + ", which has no listener");
  }
  if (channel->signature->type != signature.type) {
    throw MessengerException("Messenger: cannot remove a listener taking " + signature.text + " from " + Quoted(id) +
                             ", whose listeners take " + channel->signature->text);
  }
  // The last matching addition goes first, as with delegates.
  auto& ls = channel->listeners;
  // The test comes before the decrement, so the unsigned index runs from size - 1 down to 0
  // without wrapping. If A, B, A were added, removing A takes index 2 and leaves A, B; a second
  // removal takes index 0.
  for (std::size_t i = ls.size(); i-- > 0;) {
    if (ls[i]->identity && ls[i]->identity->Same(identity)) {
      EraseAt(id, *channel, i);
      return;
    }
  }
  throw MessengerException("Messenger: cannot remove a listener from " + Quoted(id) + " that was not added to it");
}

void Messenger::BroadcastCore(std::string_view id, const detail::Signature& signature, Invoker invoke, void* args) {
  Channel* channel = FindChannel(id);
  // Broadcasting to an id without listeners does nothing, whatever the signature.
  if (channel == nullptr) return;
  if (channel->signature->type != signature.type) {
    throw MessengerException("Messenger: cannot broadcast " + Quoted(id) + " with " + signature.text +
                             ", its listeners take " + channel->signature->text);
  }
  // The listeners of this moment; changes made by listeners show through the removed flags only.
  const std::vector<std::shared_ptr<ListenerRecord>> snapshot = channel->listeners;
  for (const auto& record : snapshot) {
    // Skips a listener that an earlier one removed during this broadcast. One added meanwhile is
    // not in the snapshot and waits for the next broadcast. From the first call on, channel may be
    // gone, so the loop uses only the snapshot.
    if (record->removed) continue;
    invoke(args, *record->callback);  // the snapshot keeps the record alive through self-removal
  }
}

// Finding the channel is enough, because a channel is erased along with its last listener.
bool Messenger::HasListener(std::string_view id) { return FindChannel(id) != nullptr; }

int Messenger::ListenerCount(std::string_view id) {
  const Channel* channel = FindChannel(id);
  return channel == nullptr ? 0 : static_cast<int>(channel->listeners.size());
}

void Messenger::Cleanup() {
  auto& state = State();
  for (auto& [id, channel] : state.channels) {
    // Clearing the map alone would not stop a broadcast in progress, whose snapshot still holds
    // these records. The token counter is kept, so old tokens do not match listeners added later.
    for (auto& record : channel.listeners) record->removed = true;
  }
  state.channels.clear();
}

}  // namespace engine
