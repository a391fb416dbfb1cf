/*
 * Passes each log line through one private writer that serves its outputs in a fixed order:
 * standard error, then the crash log file for exceptions, then the subscribers. The public calls
 * only choose the type, trace and context object. Switches, subscribers and the file path sit in
 * one static state shared by all callers. Markup is resolved separately for each text output,
 * while subscribers get the raw line.
 */
#include "engine/Log.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <vector>

#include "engine/Object.h"
#include "engine/RichText.h"

namespace engine {

namespace {
struct LogState {
  bool enabled = true;
  bool console = true;
  int nextId = 1;
  std::map<int, Log::Listener> listeners;  // ordered by id, so by subscription order
  std::string crashLogPath;
};
// Built on first use, so a log call made while other statics are being initialised still finds it
// ready.
LogState& State() {
  static LogState s;
  return s;
}

std::string UtcStamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  gmtime_r(&t, &tm);
  // The stamp takes 20 characters and a terminator, so it fits.
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}
}  // namespace

const char* ToString(LogType type) {
  switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
  }
  // Reached only by a value that is none of the enumerators.
  return "Log";
}

void Log::Info(std::string_view m, const Object* c) { Write(LogType::Log, m, {}, c); }
void Log::Warning(std::string_view m, const Object* c) { Write(LogType::Warning, m, {}, c); }
void Log::Error(std::string_view m, const Object* c) { Write(LogType::Error, m, {}, c); }
void Log::Exception(std::string_view m, std::string_view st) { Write(LogType::Exception, m, st, nullptr); }
void Log::Exception(const std::exception& e, std::string_view where) {
  std::string text = std::string("Exception: ") + e.what();
  Write(LogType::Exception, text, where, nullptr);
}

std::string Log::PlainText(std::string_view line, bool ansiColour) {
  // Without a '<' there can be no tag, so the parser is skipped.
  if (line.find('<') == std::string_view::npos) return std::string(line);
  std::string out;
  for (const RichSegment& segment : ParseRichText(line)) {
    if (segment.kind != RichSegment::Kind::Text) continue;
    if (!ansiColour || !segment.hasColor) {
      out += segment.text;
      continue;
    }
    // Maps a 0..1 channel to 0..255. Clamping keeps brighter colours within the range of the
    // escape code; 0.5 gives 127.5, which lround takes to 128.
    auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    out += "\x1b[38;2;" + std::to_string(channel(segment.color.r)) + ";" + std::to_string(channel(segment.color.g)) +
           ";" + std::to_string(channel(segment.color.b)) + "m" + segment.text + "\x1b[0m";
  }
  return out;
}

bool Log::Enabled() { return State().enabled; }
void Log::SetEnabled(bool enabled) { State().enabled = enabled; }
void Log::SetConsoleOutput(bool on) { State().console = on; }

int Log::Subscribe(Listener listener) {
  const int id = State().nextId++;
  State().listeners.emplace(id, std::move(listener));
  return id;
}
void Log::Unsubscribe(int id) { State().listeners.erase(id); }
bool Log::IsSubscribed(int id) { return State().listeners.count(id) != 0; }
std::size_t Log::SubscriberCount() { return State().listeners.size(); }

void Log::SetCrashLogPath(std::string path) { State().crashLogPath = std::move(path); }
const std::string& Log::CrashLogPath() { return State().crashLogPath; }

// Leaves the console switch and the id counter as they are. Because ids go on counting, one kept
// from before the reset does not match a later subscriber.
void Log::Reset() {
  auto& s = State();
  s.listeners.clear();
  s.enabled = true;
  s.crashLogPath.clear();
}

void Log::Write(LogType type, std::string_view message, std::string_view stackTrace, const Object* context) {
  auto& s = State();
  const bool isException = type == LogType::Exception;
  // With logging off the line ends here, so subscribers miss it as well as the console.
  if (!s.enabled && !isException) return;
  std::string text(message);
  if (s.console) {
    // Error and Assert share the tag E.
    const char* tag = type == LogType::Log ? "I" : type == LogType::Warning ? "W" : isException ? "X" : "E";
    // Asked each time: the program's standard error may be moved meanwhile.
    const std::string shown = PlainText(text, isatty(fileno(stderr)) == 1);
    // The context object shows only in this echo; neither the file nor the subscribers receive it.
    if (context != nullptr) {
      std::fprintf(stderr, "[%s] %s (%s)\n", tag, shown.c_str(), context->name.c_str());
    } else {
      std::fprintf(stderr, "[%s] %s\n", tag, shown.c_str());
    }
  }
  if (isException && !s.crashLogPath.empty()) {
    // Append mode keeps the entries of earlier runs. The stream closes with this block, so the
    // entry is handed to the file before any subscriber runs.
    std::ofstream out(s.crashLogPath, std::ios::app);
    if (out) {
      out << UtcStamp() << ' ' << PlainText(text) << '\n';
      if (!stackTrace.empty()) out << PlainText(stackTrace) << '\n';
    }
  }
  // A listener may subscribe or unsubscribe while we deliver: walk a snapshot of ids.
  std::vector<int> ids;
  ids.reserve(s.listeners.size());
  for (auto& [id, _] : s.listeners) ids.push_back(id);
  const std::string trace(stackTrace);
  for (int id : ids) {
    auto it = s.listeners.find(id);
    // An earlier listener removed this one during the delivery. One added during the delivery is
    // not in ids and does not get this line.
    if (it == s.listeners.end()) continue;
    auto listener = it->second;  // copy: the listener may remove itself
    listener(text, trace, type);
  }
}

}  // namespace engine
