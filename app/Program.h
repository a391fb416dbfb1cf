#pragma once
// The program: command line, data folder, the service object's assembly and
// the scene list, and the frame loop (in the window, or headless).
#include <optional>
#include <string>
#include <vector>

namespace localserver {
class Server;
}

namespace app {

struct Options {
  bool headless = false;
  std::optional<int> frames;
  std::optional<double> seconds;
  std::string dataDir;  // empty: the XDG data folder
  // Save a PNG of the window at game second `at` (0: the first frame) and exit.
  std::string screenshot;
  std::optional<double> at;
  // The game server's base URL (ending in "/api/"); empty: start the local
  // game server in-process on a free loopback port, its data in the data folder.
  std::string server;
  // With --server: the file holding that server's identity key (kavra-server
  // writes it to its data folder), which the social sign-in stand-ins need.
  std::string identityKeyFile;
  // The ad network's test mode (off unless asked for with --ad-test-mode).
  bool adTestMode = false;
  // The developer setting (off unless asked for with --developer).
  bool developer = false;
  // Developers only: every island card shows open (--dev-unlock-islands).
  bool devUnlockIslands = false;
};

// The ad network's settings: the game ids it knows this game by and its
// test mode. The ids are the local stand-in network's.
struct AdSettings {
  std::string androidGameId = "kavra-android";
  std::string iOSGameId = "kavra-ios";
  bool testMode = false;
};

// True when url is an http or https URL whose path ends in "/api/".
bool IsServerBaseUrl(const std::string& url);

// Parses argv into options. Returns -1 to go on, or the exit code to stop
// with (0 after --help, 2 after a bad flag, with usage printed).
int ParseOptions(int argc, const char* const* argv, Options& out);

// The default data folder: $XDG_DATA_HOME/kavra, else ~/.local/share/kavra.
std::string DefaultDataDir();

// Registers the service object's prefab and the scenes with the running engine.
// With guidance, a first sign-up watches the opening story, a new player is
// walked through the first-day tutorial in the restaurant and the staff bears
// speak their hints. The program turns it on; fixtures that start from a
// player already at work in the restaurant leave it off.
void RegisterContent(const AdSettings& ads = {}, bool guidance = false);

// What the mini-game tutorials ask of the mini-games and the HUD (their
// hooks), set to the running game's. RegisterContent calls it.
void InstallMiniGameTutorialHooks();

// Name of the scene the program starts in; it is loaded once, at launch.
inline constexpr const char* kFirstScene = "Launch";
inline constexpr const char* kServiceObjectPrefab = "DDOL";

// Starts the game in the running engine, once per run: what an earlier run
// left in static state is cleared before anything of this run exists, then
// the first scene loads (at the end of the frame).
void Launch();
// Points the server client at the game server: the one given in options,
// with the identity key from its key file when named, else `embedded`,
// started on dataDir/server, with its own key. Returns an empty text, or
// what went wrong.
std::string ConnectGameServer(const Options& options, const std::string& dataDir, localserver::Server& embedded);

// Runs the program, in a window unless headless; returns the process exit
// code. Without a display a window run stops at once with a message (1).
int Run(const Options& options);

}  // namespace app
