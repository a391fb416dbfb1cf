// kavra-server: the local game server on its own. Prints the base URL once it
// listens and runs until SIGINT or SIGTERM.
#include "local_server/CommandLine.h"
#include "local_server/PrivateFiles.h"
#include "local_server/Server.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  localserver::CommandLine options;
  const std::string error = localserver::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), options);
  if (!error.empty()) {
    std::fprintf(stderr, "kavra-server: %s\n%s", error.c_str(), localserver::kUsage);
    return 2;
  }
  if (options.help) {
    std::fputs(localserver::kUsage, stdout);
    return 0;
  }

  // Block the stop signals before any thread starts, so that every thread
  // inherits the mask and sigwait below receives them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  localserver::Server server;
  if (server.Start(options.port, options.dataDir) < 0) {
    std::fprintf(stderr, "kavra-server: %s\n", server.lastError().c_str());
    return 1;
  }
  // The game's sign-in kit stand-ins need this run's identity key; a game
  // started with --server reads it from this file (private to its owner).
  const std::filesystem::path keyFile = options.dataDir / localserver::kIdentityKeyFileName;
  std::FILE* key = localserver::OpenPrivateFile(keyFile, "w");
  const bool keyWritten = key != nullptr && std::fputs(server.identityKey().c_str(), key) >= 0;
  if (key == nullptr || std::fclose(key) != 0 || !keyWritten) {
    std::fprintf(stderr, "kavra-server: cannot write %s; social sign-in will not work\n", keyFile.c_str());
  }
  std::printf("kavra-server listening on %s\n", server.baseUrl().c_str());
  std::printf("kavra-server identity key in %s\n", keyFile.c_str());
  std::fflush(stdout);

  int received = 0;
  sigwait(&stopSignals, &received);
  server.Stop();
  return 0;
}
