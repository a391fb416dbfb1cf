#pragma once
// The developer console: a panel over every view where a developer types a
// command by name and runs it with Return; "help" (or an empty line) lists
// every command with its description. The key F12 opens and closes it, and
// only while the developer setting is on: with the setting off the console
// never opens and an open one closes, whatever is typed or pressed.
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Input.h"

namespace engine {
class InputField;
class Text;
class Transform;
}  // namespace engine

namespace DevTools {

struct ConsoleCommand {
  std::string name;
  std::string description;  // empty for a command that has none
  std::function<void()> run;
  // For a command that tells what it did: its answer replaces "Ran <name>."
  // on the console (an empty answer keeps it).
  std::function<std::string()> reply;
  // For a command whose outcome comes later (a server's answer): it is
  // handed a completion to call once, with whether it worked and what to
  // say. A command that did not work puts its line back in the field, to
  // run again.
  using Done = std::function<void(bool worked, std::string said)>;
  std::function<void(Done)> later;
};

// The commands the console knows, by name (registered once, at start-up).
class ConsoleCommands {
 public:
  // A second registration of a name replaces the first.
  static void Register(std::string name, std::string description, std::function<void()> run);
  static void RegisterWithReply(std::string name, std::string description, std::function<std::string()> reply);
  static void RegisterLater(std::string name, std::string description, std::function<void(ConsoleCommand::Done)> later);
  static const ConsoleCommand* Find(const std::string& name);
  static const std::vector<ConsoleCommand>& All();
  // "name - description" per line, in registration order.
  static std::string Listing();

 private:
  static std::vector<ConsoleCommand>& Table();
  static void Put(ConsoleCommand command);
};

class DeveloperConsole : public engine::Component {
 public:
  static constexpr engine::KeyCode kToggleKey = engine::KeyCode::F12;

  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::InputField> input;
  engine::Ref<engine::Text> output;

  void Start() override;
  void Update() override;

  // Opens the panel; nothing without the developer setting.
  void Open();
  void Close();
  bool isOpen() const;
  // Runs one typed line; false when it names no command (the output says so)
  // or the developer setting is off.
  bool Run(const std::string& line);

 private:
  // A later command's outcome: said on the console, and the line back in an
  // empty field when it did not work.
  void Finished(const std::string& line, bool worked, const std::string& said);
};

// Builds the console's panel (closed) under a canvas.
DeveloperConsole* BuildDeveloperConsole(engine::Transform* canvas);

}  // namespace DevTools
