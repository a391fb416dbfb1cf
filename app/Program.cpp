#include "app/Program.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "app/Desktop.h"
#include "engine/Assets.h"
#include "engine/CrashReporter.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "frame/DDOL.h"
#include "frame/StartUp.h"
#include "frame/ViewManager.h"
#include "server/DataManager.h"
#include "shops/AdsManager.h"
#include "tutorial/IntroController.h"
#include "tutorial/ViewTutorialMappingController.h"

namespace app {

namespace {
volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }
}  // namespace

int ParseOptions(int argc, const char* const* argv, Options& out) {
  CLI::App cli{"kavra: the cruise-ship restaurant game"};
  auto* headless = cli.add_flag("--headless", out.headless, "Run without a window");
  auto* frames = cli.add_option("--frames", out.frames, "Stop after N frames")->check(CLI::PositiveNumber);
  auto* seconds = cli.add_option("--seconds", out.seconds, "Stop after S seconds of game time")->check(CLI::PositiveNumber);
  frames->excludes(seconds);
  cli.add_option("--data-dir", out.dataDir, "Folder for settings, saves and logs");
  auto* shot = cli.add_option("--screenshot", out.screenshot, "Save a PNG of the window to FILE and exit");
  shot->type_name("FILE")->excludes(headless)->excludes(frames)->excludes(seconds);
  cli.add_option("--at", out.at, "Game second of the screenshot (default 0: the first frame)")
      ->type_name("SECONDS")
      ->check(CLI::NonNegativeNumber)
      ->needs(shot);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    std::cout << cli.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "kavra: " << e.what() << "\n\n" << cli.help();
    return 2;
  }
  return -1;
}

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return (std::filesystem::path(xdg) / "kavra").string();
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return (std::filesystem::path(home) / ".local" / "share" / "kavra").string();
  }
  return (std::filesystem::current_path() / "kavra-data").string();
}

void RegisterContent() {
  // The service object: every long-lived service as a component of one object.
  engine::Assets::RegisterPrefab(kServiceObjectPrefab, [](engine::GameObject& root) {
    root.name = "DDOL";
    root.tag = GameTag::DDOL;
    auto* ddol = root.AddComponent<DDOL>();
    ddol->DataManager = root.AddComponent<DataManager>();
    auto* views = root.AddComponent<ViewManager>();
    views->viewAssets = root.AddComponent<Utilities::UI_Manager_System::ViewAssets>();
    ddol->ViewManager = views;
    ddol->IntroController = root.AddComponent<IntroController>();
    ddol->viewTutorialMappingController = root.AddComponent<ViewTutorialMappingController>();
    ddol->AdsManager = root.AddComponent<AdsManager>();
    ddol->coroutineRunner = root.AddComponent<CoroutineRunner>();
  });

  // The first scene holds the launch component. The launcher is kept across
  // loads like the service object it made: it releases that object when it
  // is destroyed, so it must only go when the program ends.
  engine::SceneManager::RegisterScene(kFirstScene, [](engine::Scene&) {
    auto* launcher = engine::GameObject::Create("DDOLManager");
    engine::Object::DontDestroyOnLoad(launcher);
    auto* manager = launcher->AddComponent<DDOLManager>();
    manager->ddolPrefab = kServiceObjectPrefab;
    manager->enableLogs = true;
    launcher->AddComponent<FrameRateManager>();
  });
}

int Run(const Options& options) {
  const std::string dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    std::cerr << "kavra: cannot create the data folder " << dataDir << ": " << ec.message()
              << "\nChoose another with --data-dir DIR.\n";
    return 1;
  }
  engine::Application::SetPersistentDataPath(dataDir);
  engine::Log::SetCrashLogPath((std::filesystem::path(dataDir) / "crash.log").string());
  engine::CrashReporter::SetReportPath((std::filesystem::path(dataDir) / "crash-reports.log").string());

  // The window comes first: without a display there is nothing to start.
  std::unique_ptr<Desktop> desktop;
  if (!options.headless) {
    std::string why;
    desktop = Desktop::Open(why);
    if (!desktop) {
      std::cerr << "kavra: cannot open the game window: " << why
                << ".\nRun with --headless to play without a window.\n";
      return 1;
    }
  }

  engine::Engine engine;
  RegisterContent();
  engine::SceneManager::LoadScene(kFirstScene);

  constexpr float kFrame = 1.0f / 60.0f;
  int code = 0;
  if (desktop) {
    code = desktop->Run(engine, options);
  } else if (options.frames) {
    engine.RunFrames(*options.frames, kFrame);
  } else if (options.seconds) {
    engine.RunSeconds(static_cast<float>(*options.seconds), kFrame);
  } else {
    // Unbounded: keep real time until interrupted.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    auto next = std::chrono::steady_clock::now();
    while (gStop == 0 && !engine.quitRequested()) {
      engine.Step(kFrame);
      next += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(next);
    }
  }
  engine.Quit();
  return code;
}

}  // namespace app
