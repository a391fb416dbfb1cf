#pragma once
// The engine log: info, warning, error and exception lines, a stream that
// components may subscribe to (the crash-log forwarders do), and a crash log
// file that keeps every exception across runs.
//
// Lines may carry the console's colour markup ("<color=#8ad4ff>...</color>").
// Subscribers receive a line as it was written; the terminal echo and the
// crash log file get the plain text, coloured with ANSI codes only when
// standard error is a terminal.
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Object;

enum class LogType { Error, Assert, Warning, Log, Exception };

const char* ToString(LogType type);

class Log {
 public:
  using Listener = std::function<void(const std::string& text, const std::string& stackTrace, LogType type)>;

  static void Info(std::string_view message, const Object* context = nullptr);
  static void Warning(std::string_view message, const Object* context = nullptr);
  static void Error(std::string_view message, const Object* context = nullptr);
  // Exceptions always reach the crash log and the stream, even with logging off.
  static void Exception(std::string_view message, std::string_view stackTrace = {});
  static void Exception(const std::exception& e, std::string_view where = {});

  // Whether info, warning and error lines are written at all.
  static bool Enabled();
  static void SetEnabled(bool enabled);

  // Console echo of every line (tests switch it off to keep their output readable).
  static void SetConsoleOutput(bool on);
  // A line as the console or a file shows it: the markup left out, its
  // colours as ANSI escape codes when `ansiColour`.
  static std::string PlainText(std::string_view line, bool ansiColour = false);

  // Subscribers receive every line in order; the id removes them again.
  static int Subscribe(Listener listener);
  static void Unsubscribe(int id);
  static bool IsSubscribed(int id);
  static std::size_t SubscriberCount();

  // File that receives every exception with a UTC time stamp; empty turns it off.
  static void SetCrashLogPath(std::string path);
  static const std::string& CrashLogPath();

  // Drops subscribers and settings; used between headless runs.
  static void Reset();

 private:
  static void Write(LogType type, std::string_view message, std::string_view stackTrace, const Object* context);
};

}  // namespace engine
