#pragma once
// The program: command line, data folder, the service object's assembly and
// the scene list, and the headless frame loop.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  std::optional<int> frames;
  std::optional<double> seconds;
  std::string dataDir;  // empty: the XDG data folder
};

// Parses argv into options. Returns -1 to go on, or the exit code to stop
// with (0 after --help, 2 after a bad flag, with usage printed).
int ParseOptions(int argc, const char* const* argv, Options& out);

// The default data folder: $XDG_DATA_HOME/kavra, else ~/.local/share/kavra.
std::string DefaultDataDir();

// Registers the service object's prefab and the scenes with the running engine.
void RegisterContent();

// Name of the scene the program starts in; it is loaded once, at launch.
inline constexpr const char* kFirstScene = "Launch";
inline constexpr const char* kServiceObjectPrefab = "DDOL";

// Runs the program; returns the process exit code.
int Run(const Options& options);

}  // namespace app
