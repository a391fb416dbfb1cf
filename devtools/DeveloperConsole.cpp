/*
 * Runs commands that a developer types into a panel. Command owners put entries into one table
 * shared by the whole program, filling one of three callbacks: run, reply or later. Ending an edit
 * in the input field passes the line to Run, which trims it, looks the name up and prints the
 * result in the output text. A later command answers through Finished instead, possibly after
 * further lines were typed. The table has no locking, so registration and lookup belong on one
 * thread.
 */
#include "devtools/DeveloperConsole.h"

#include <algorithm>
#include <cctype>

#include "engine/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frame/DeveloperSettings.h"
#include "frame/Views/ViewBuilder.h"

namespace DevTools {

namespace {
// For text of nothing but spaces, first reaches the end and last falls back to the beginning, so
// the comparison yields an empty string instead of an inverted range. The unsigned char parameter
// matters because isspace is undefined for negative values.
std::string Trimmed(const std::string& text) {
  auto space = [](unsigned char c) { return std::isspace(c) != 0; };
  auto first = std::find_if_not(text.begin(), text.end(), space);
  auto last = std::find_if_not(text.rbegin(), text.rend(), space).base();
  return first < last ? std::string(first, last) : std::string();
}
}  // namespace

std::vector<ConsoleCommand>& ConsoleCommands::Table() {
  // Created on first use, so a registration made during static initialisation already finds it.
  // Adding a command can move the elements, which ends the validity of pointers from Find.
  static std::vector<ConsoleCommand> table;
  return table;
}

void ConsoleCommands::Put(ConsoleCommand command) {
  auto& table = Table();
  auto it =
      std::find_if(table.begin(), table.end(), [&command](const ConsoleCommand& c) { return c.name == command.name; });
  // Overwriting in place keeps the command's position in the listing.
  if (it != table.end()) {
    *it = std::move(command);
  } else {
    table.push_back(std::move(command));
  }
}

void ConsoleCommands::Register(std::string name, std::string description, std::function<void()> run) {
  Put({std::move(name), std::move(description), std::move(run), nullptr, nullptr});
}

void ConsoleCommands::RegisterWithReply(std::string name, std::string description,
                                        std::function<std::string()> reply) {
  Put({std::move(name), std::move(description), nullptr, std::move(reply), nullptr});
}

void ConsoleCommands::RegisterLater(std::string name, std::string description,
                                    std::function<void(ConsoleCommand::Done)> later) {
  Put({std::move(name), std::move(description), nullptr, nullptr, std::move(later)});
}

const ConsoleCommand* ConsoleCommands::Find(const std::string& name) {
  for (const ConsoleCommand& command : Table()) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

const std::vector<ConsoleCommand>& ConsoleCommands::All() { return Table(); }

std::string ConsoleCommands::Listing() {
  std::string out;
  for (const ConsoleCommand& command : Table()) {
    out += command.name;
    if (!command.description.empty()) out += " - " + command.description;
    out += "\n";
  }
  return out;
}

void DeveloperConsole::Start() {
  if (input) {
    input->onEndEdit.AddListener(this, [this](const std::string& line) {
      // An edit that ends because the panel has closed must not run its half-typed line.
      if (!isOpen()) return;
      // Emptied first: a command that did not work puts its line back.
      input->SetTextWithoutNotify(std::string());
      Run(line);
      // Return hands the field back at once for the next command; a click
      // elsewhere still takes the focus away.
      if (isOpen() && engine::Input::GetKeyDown(engine::KeyCode::Return)) input->ActivateInputField();
    });
  }
}

void DeveloperConsole::Update() {
  if (!DeveloperSettings::enabled) {
    if (isOpen()) Close();
    return;
  }
  if (engine::Input::GetKeyUp(kToggleKey)) isOpen() ? Close() : Open();
}

void DeveloperConsole::Open() {
  if (!DeveloperSettings::enabled || !panel) return;
  panel->SetActive(true);
  if (output) output->SetText("Commands (type one, then Return):\n" + ConsoleCommands::Listing());
  if (input) input->ActivateInputField();
}

void DeveloperConsole::Close() {
  if (panel) panel->SetActive(false);
}

bool DeveloperConsole::isOpen() const { return panel && panel->activeSelf(); }

bool DeveloperConsole::Run(const std::string& line) {
  if (!DeveloperSettings::enabled) return false;
  const std::string name = Trimmed(line);
  auto say = [this](const std::string& text) {
    if (output) output->SetText(text);
  };
  if (name.empty() || name == "help") {
    say("Commands (type one, then Return):\n" + ConsoleCommands::Listing());
    return true;
  }
  const ConsoleCommand* command = ConsoleCommands::Find(name);
  if (command == nullptr) {
    say("No command \"" + name + "\". Type help for the list.");
    return false;
  }
  // Logged after the lookup, so a mistyped line leaves no entry here.
  engine::Log::Info("Developer console: " + name);
  if (command->later) {
    say("Running " + name + "...");
    // The answer may come after the console is destroyed, so the callback holds a checked
    // reference and its own copy of the line.
    engine::Ref<DeveloperConsole> self(this);
    command->later([self, line](bool worked, std::string said) {
      if (self) self->Finished(line, worked, said);
    });
    return true;
  }
  std::string answer;
  if (command->run) command->run();
  if (command->reply) answer = command->reply();
  say(answer.empty() ? "Ran " + name + "." : answer);
  return true;
}

void DeveloperConsole::Finished(const std::string& line, bool worked, const std::string& said) {
  if (output) output->SetText(said);
  // Text typed while waiting wins: the failed line returns just when the field is still empty.
  if (!worked && input && input->text().empty()) input->SetTextWithoutNotify(line);
}

DeveloperConsole* BuildDeveloperConsole(engine::Transform* canvas) {
  using namespace ViewBuilder;
  engine::GameObject* host = Child("DeveloperConsole", canvas, {0, 0}, {0, 0});
  auto* console = host->AddComponent<DeveloperConsole>();
  engine::GameObject* panel = Child("ConsolePanel", host->transform, {0, 120}, {1040, 1560});
  AddPicture(panel, "popup_background", true)->SetColor({0.08f, 0.08f, 0.1f, 0.92f});
  const TextStyle style{.alignment = engine::TextAnchor::UpperLeft, .color = engine::Color{0.85f, 0.95f, 0.85f, 1}};
  Label("Title", panel->transform, {0, 720}, {980, 70}, 40, "Developer console", style);
  console->output = Label("Output", panel->transform, {0, 40}, {980, 1250}, 30, "", style);
  console->input = MakeInput("Command", panel->transform, {0, -700}, {980, 90}, 36, "Type a command, then Return");
  console->panel = panel;
  // Only the panel is switched off. The component sits on the host, which stays active so that
  // Update keeps watching for the key.
  panel->SetActive(false);
  return console;
}

}  // namespace DevTools
