/*
 * Turns the command line into a running game. ParseOptions fills the Options, and Run then works
 * in a fixed order: data folder, window, game server, content, launch, frame loop, and a short
 * drain of open requests. RegisterContent mostly registers builders for the service object and the
 * scenes; Launch then loads the first scene, whose launcher is given the service object's prefab
 * key. Content must therefore be registered and the server address set before Launch.
 */
#include "app/Program.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "app/Desktop.h"
#include "engine/desktop/Window.h"
#include "app/FirstDayRestaurant.h"
#include "engine/Assets.h"
#include "engine/CrashReporter.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/net/Http.h"
#include "engine/Scene.h"
#include "engine/signin/Identity.h"
#include "engine/storage/PrivateFiles.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "frame/DDOL.h"
#include "frame/DeveloperSettings.h"
#include "frame/Pictures/GameArt.h"
#include "frame/Services.h"
#include "frame/GCHandler.h"
#include "frame/StartUp.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundBank.h"
#include "frame/Sound/SoundManager.h"
#include "frame/Sound/StoredVolumes.h"
#include "frame/ViewManager.h"
#include "frame/Widgets/Banners.h"
#include "frame/Views/ViewBuilder.h"
#include "frame/Widgets/CommonViews.h"
#include "frame/Widgets/WidgetParts.h"
#include "entry/EntryScenes.h"
#include "entry/EntryViews.h"
#include "hud/HudView.h"
#include "hud/ShipMenuView.h"
#include "bars/BarViews.h"
#include "restaurant/CustomerController.h"
#include "restaurant/CustomerControllerSpecial.h"
#include "restaurant/RestaurantSceneMaster.h"
#include "staff/RestaurantStaff.h"
#include "floor/FloorScene.h"
#include "specials/SpecialScene.h"
#include "visitors/VisitorViews.h"
#include "visitors/Visitors.h"
#include "minigames/Chirashi/ChirashiScene.h"
#include "cabin/CabinScene.h"
#include "minigames/FishRace/FishRaceScene.h"
#include "minigames/Gachapon/GachaponScene.h"
#include "minigames/MiniGameViews.h"
#include "prep_rumble/PrepRumbleScene.h"
#include "signin/SettingsView.h"
#include "signin/SignInViews.h"
#include "local_server/Outbox.h"
#include "local_server/Server.h"
#include "server/APICaller.h"
#include "server/ConstAPI.h"
#include "server/Catalogues/StandardCatalogues.h"
#include "server/DataManager.h"
#include "server/FirebaseDbManager.h"
#include "ui/Internet/ConnectionViews.h"
#include "ui/Notices/NotificationHelper.h"
#include "ads/AdsManager.h"
#include "missions/MissionEventHandler.h"
#include "shops/ShopViews.h"
#include "wiki/WikiViews.h"
#include "tutorial/FirstDayTutorial.h"
#include "tutorial/IntroController.h"
#include "tutorial/ChirashiTutorial.h"
#include "devtools/DeveloperConsole.h"
#include "devtools/LogToken.h"
#include "devtools/TestScenes.h"
#include "tutorial/FishRaceTutorial.h"
#include "minigames/Chirashi/GameManager.h"
#include "minigames/Chirashi/RefillPopups.h"
#include "minigames/EventDispatcher.h"
#include "minigames/FishRace/Controllers.h"
#include "minigames/FishRace/GameManager.h"
#include "tutorial/TutorialViews.h"
#include "tutorial/StaffBearDialogController.h"
#include "tutorial/StaffBearDialogView.h"
#include "tutorial/ViewTutorialMappingController.h"
#include "tutorial/UnlockRecipeTutorial.h"
#include "tutorial_scenes/CabinTutorial.h"
#include "tutorial_scenes/HarvestTutorial.h"
#include "tutorial_scenes/IslandTravelTutorial.h"
#include "world/WorldScenes.h"
#include "world/WorldViews.h"

namespace app {

namespace {
// A signal handler may do little more than write a volatile sig_atomic_t, so the handler only sets
// this flag and the unbounded loop in Run reads it before each step.
volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }
}  // namespace

// Accepts an http or https URL with a host, no query, fragment or white space, and a path ending
// in /api/. The final slash is needed: after the scheme, h/api/ passes and h/api does not.
bool IsServerBaseUrl(const std::string& url) {
  const auto starts = [&url](std::string_view prefix) { return url.rfind(prefix, 0) == 0; };
  // Length of the scheme part, where the host begins: 8 or 7, and 0 for any other start. The match
  // is case-sensitive.
  const std::size_t schemeEnd = starts("https://") ? 8 : starts("http://") ? 7 : 0;
  if (schemeEnd == 0) return false;
  const std::size_t pathStart = url.find('/', schemeEnd);
  if (pathStart == std::string::npos || pathStart == schemeEnd) return false;  // no host
  if (url.find_first_of("?# \t\r\n") != std::string::npos) return false;
  constexpr std::string_view suffix = "/api/";
  // The suffix must lie wholly inside the path. For an http URL with a host named api and the bare
  // path /, the last five characters also read /api/, one slash being the scheme's; there
  // pathStart is 10 and the size 11, short of the 15 needed.
  return url.size() >= pathStart + suffix.size() && url.compare(url.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Returns -1 when the options are read and the program can go on, otherwise an exit code: 0 after
// printing the help, 2 after an error.
int ParseOptions(int argc, const char* const* argv, Options& out) {
  CLI::App cli{"kavra: the cruise-ship restaurant game"};
  auto* headless = cli.add_flag("--headless", out.headless, "Run without a window");
  auto* frames = cli.add_option("--frames", out.frames, "Stop after N frames")->check(CLI::PositiveNumber);
  auto* seconds = cli.add_option("--seconds", out.seconds, "Stop after S seconds of game time")->check(CLI::PositiveNumber);
  // Only one bound may be given; without a window Run would look at frames and never reach
  // seconds.
  frames->excludes(seconds);
  cli.add_flag("--ad-test-mode", out.adTestMode, "Ask the ad network for test ads");
  cli.add_flag("--developer", out.developer, "Turn on the developer setting (the mini-games' test keys)");
  cli.add_flag("--dev-unlock-islands", out.devUnlockIslands,
               "Developers: show every island card open (the server still refuses locked islands)");
  cli.add_option("--data-dir", out.dataDir, "Folder for settings, saves, logs and the embedded server's data");
  auto* server = cli.add_option("--server", out.server, "Game server base URL ending in /api/ (default: the embedded local server)")
      ->type_name("URL")
      ->check(
          [](const std::string& url) {
            // CLI11 takes an empty string from a check as accepted and any other as the error
            // text.
            return IsServerBaseUrl(url) ? std::string()
                                        : std::string("expected an http:// or https:// URL ending in /api/");
          },
          "URL");
  cli.add_option("--identity-key-file", out.identityKeyFile,
                 "With --server: the server's identity key file, for the social sign-in stand-ins")
      ->type_name("FILE")
      ->check(CLI::ExistingFile)
      ->needs(server);
  auto* shot = cli.add_option("--screenshot", out.screenshot, "Save a PNG of the window to FILE and exit");
  // A screenshot needs the window and ends the run itself, so it excludes --headless and both stop
  // bounds.
  shot->type_name("FILE")->excludes(headless)->excludes(frames)->excludes(seconds);
  cli.add_option("--at", out.at, "Game second of the screenshot (default 0: the first frame)")
      ->type_name("SECONDS")
      ->check(CLI::NonNegativeNumber)
      ->needs(shot);
  try {
    // CallForHelp derives from ParseError, so its handler has to stand first; the other way round
    // --help would end as an error with code 2.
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

// Only works out a path; Run creates the folder. XDG_DATA_HOME wins over HOME, and the working
// directory is the last resort. With HOME at /home/u and no XDG_DATA_HOME the result is
// /home/u/.local/share/kavra.
std::string DefaultDataDir() {
  // A variable set to nothing counts as unset; otherwise the result would be the relative path
  // kavra.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return (std::filesystem::path(xdg) / "kavra").string();
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return (std::filesystem::path(home) / ".local" / "share" / "kavra").string();
  }
  return (std::filesystem::current_path() / "kavra-data").string();
}

namespace {

// One sound item per key the game plays, heard through its synthesizer
// data (content/sounds/). Music and ambience loop as background; an effect
// whose data loops (the stirring) is a looping effect; everything else is a
// one-shot effect. A key without data is silent.
void AddSoundItems(engine::GameObject& root, Sound::SoundManager& manager) {
  using A = Sound::AudioConstant;
  auto* holder = engine::GameObject::Create("Sounds", root.transform);
  for (const char* key : A::kAll) {
    const std::string name(key);
    // rfind with position 0 can match only at the start, so this is a prefix test on the key's
    // group tag.
    const bool music = name.rfind("[Bgm]", 0) == 0 || name.rfind("[InGame]", 0) == 0 ||
                       name.rfind("[MiniGame]", 0) == 0 || name.rfind("[IsLand]", 0) == 0;
    auto sound = Sound::StandardSound(name);
    auto* item = engine::GameObject::Create(name, holder->transform)->AddComponent<Sound::SoundItem>();
    item->soundType = music                    ? Sound::SoundType::Background
                      : sound && sound->loops ? Sound::SoundType::EffectLoop
                                              : Sound::SoundType::EffectSingle;
    // Type and length are read before sound is moved into the clip; after the move it must not be
    // read. A key without data gets a nominal length of 1.
    const float length = sound ? static_cast<float>(sound->length) : 1.0f;
    item->audioClip = std::make_shared<engine::AudioClip>(name, std::string(), length, std::move(sound));
    manager.soundItems.emplace_back(item);
  }
  // The tap on shells, trash and bags plays the light click.
  manager.tapToContinue = engine::GameObject::Create(A::Sfx_click_button_light, root.transform);
}

// The canvas every view lives on, with one stretched parent per layer; later
// layers draw above earlier ones (a portrait phone screen is the reference).
void AddViewLayers(engine::GameObject& root, ViewManager& views) {
  auto* canvasObject = engine::GameObject::CreateWith<engine::RectTransform>("ViewCanvas", root.transform);
  canvasObject->AddComponent<engine::Canvas>();
  auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
  scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1080.0f, 1920.0f};
  scaler->matchWidthOrHeight = 0.5f;
  canvasObject->AddComponent<engine::GraphicRaycaster>();
  views.canvasGroup = canvasObject->AddComponent<engine::CanvasGroup>();
  auto layer = [canvasObject](const char* name) {
    return ViewBuilder::Stretch(name, canvasObject->transform)->transform;
  };
  views.MakeLayerParents(layer);
}

}  // namespace

// Fills the function slots through which the tutorials act on the mini-games. The slots that need
// a running game, frame or view look it up at each call, since it comes and goes after this
// installation, and do nothing, or answer false, when there is none.
void InstallMiniGameTutorialHooks() {
  using Intro::ChirashiTutorialHooks;
  using Intro::MiniGameTutorialHooks;
  MiniGameTutorialHooks::dispatch = [](const std::string& name) { MiniGame::EventDispatcher::Dispatch(name); };
  MiniGameTutorialHooks::dispatchSpeedUpdate = [](float progress, bool fast) {
    MiniGame::EventDispatcher::Dispatch(MiniGame::EventId::PLAYER_ACTION_UPDATE_SPEED,
                                        {FishRace::UpdateSpeedData(progress, fast)});
  };
  MiniGameTutorialHooks::frameShowsGamePlay = [] {
    MiniGame::UIGameManager* frame = MiniGame::CurrentFrame();
    return frame != nullptr && frame->currentViewType == MiniGame::ViewType::GamePlay;
  };
  MiniGameTutorialHooks::startRaceCountdown = [] {
    if (FishRace::GameManager* race = FishRace::GameManager::Current()) race->CountdownToStartGame();
  };
  MiniGameTutorialHooks::closeLeftMenu = [] {
    ViewManager* views = Views();
    // A dynamic_cast of null gives null, so a missing manager, a missing view and a view of
    // another type all end here without a call.
    if (auto* menu = views != nullptr ? dynamic_cast<ShipMenuView*>(views->GetView(ViewId::ShipMenuView)) : nullptr)
      menu->CloseMenu_LeftGroup(nullptr);
  };
  ChirashiTutorialHooks::takeAllIngredient = [](const std::string& name) {
    const auto ingredient = Chirashi::IngredientFromName(name);
    Chirashi::GameManager* game = Chirashi::GameManager::Current();
    if (ingredient && game != nullptr) game->TakeAllIngredient(*ingredient);
  };
  ChirashiTutorialHooks::askAThiefToShowUp = [] {
    if (Chirashi::GameManager* game = Chirashi::GameManager::Current()) game->AskAThiefToShowUp();
  };
  ChirashiTutorialHooks::toogleSauceHintUp = [](bool on) {
    if (auto* popup = MiniGame::FramePopup<Chirashi::PopupRefillingSauce>(MiniGame::PopupType::POPUP_REFILL_SAUCE_UMAMI))
      popup->ToogleHintUp(on);
  };
}

// With guidance the views of the opening story, the first-day tutorial and the staff hints are
// added; without it the other tutorials' views are still registered. Nothing here opens a scene:
// that is left to Launch.
void RegisterContent(const AdSettings& adSettings, bool guidance) {
  GameArt::Install();
  Sound::StoredVolumes::Install();
  InstallMiniGameTutorialHooks();
  Utilities::LogToken::RegisterCommands();
  DevTools::RegisterTestScenes();
  Internet::RegisterConnectionViews();
  // The platform's toasts show in the toast view.
  ToastViewPresenter::Install();

  // The service object: every long-lived service as a component of one object.
  InstallFirstDayRestaurant();
  // This builder runs later, when the prefab is instantiated, so it captures its settings by
  // value: the caller's AdSettings need not live that long.
  engine::Assets::RegisterPrefab(kServiceObjectPrefab, [adSettings, guidance](engine::GameObject& root) {
    root.name = "DDOL";
    root.tag = GameTag::DDOL;
    auto* ddol = root.AddComponent<DDOL>();
    auto* data = root.AddComponent<DataManager>();
    data->allIngredientAsset = std::make_shared<AllIngredientAssetsHandler>(StandardCatalogues::Ingredients());
    data->allRecipeAsset = std::make_shared<AllRecipeAssetsHandler>(StandardCatalogues::Recipes());
    data->allCustomerAsset = std::make_shared<AllCustomerAssetsHandler>(StandardCatalogues::Customers());
    ddol->DataManager = data;
    auto* listener = root.AddComponent<FirebaseDbManager>();
    listener->dataManager = data;
    listener->notificationHelper = root.AddComponent<NotificationHelper>();
    data->firebaseDbManager = listener;
    auto* api = root.AddComponent<APICaller>();
    api->dataManager = data;
    ddol->ApiCaller = api;
    auto* sound = root.AddComponent<Sound::SoundManager>();
    AddSoundItems(root, *sound);
    ddol->SoundManager = sound;

    // What the frame's widgets read of the player, installed from above.
    engine::Ref<DataManager> player(data);
    // These readers are static and can outlive the service object. The Ref then tests false, and
    // the widgets read id 0 and an empty image name.
    Widgets::PlayerReaders::userId = [player] { return player ? player->profileData.id : 0; };
    Widgets::PlayerReaders::itemImage = [player](int id, bool big) {
      return player && player->allIngredientAsset ? player->allIngredientAsset->GetImage(id, big) : std::string();
    };
    // The HUD's promote button asks the restaurant which special customer is in.
    ShipMenuView::specialCustomerPresent = CustomerControllerSpecial::IsPresent;
    // A promote press in the restaurant brings its next customer closer.
    GameView::PromoteBar::PromoteButton::promoteRestaurant = [] {
      RestaurantSceneMaster* master = RestaurantSceneMaster::Instance();
      if (master != nullptr && master->customerController) master->customerController->ElapseTimeIncreaseByTapping();
    };

    auto* views = root.AddComponent<ViewManager>();
    // Has to run before the two steps that follow: it sets views->canvasGroup, and the
    // slow-connection icon and the developer console are both hung on that group's object.
    AddViewLayers(root, *views);
    // Over every view: the icon that blinks while a request waits long.
    engine::Assets::Instantiate(Internet::kSlowConnectionPrefab, views->canvasGroup->gameObject->transform);
    // Over every view; it opens only with the developer setting on.
    DevTools::BuildDeveloperConsole(views->canvasGroup->gameObject->transform);
    views->viewAssets = root.AddComponent<Utilities::UI_Manager_System::ViewAssets>();
    RegisterCommonViews(*views->viewAssets);
    RegisterSignInViews(*views->viewAssets);
    RegisterHudView(*views->viewAssets);
    RegisterBarViews(*views->viewAssets);
    RegisterVisitorViews(*views->viewAssets);
    RegisterEntryViews(*views->viewAssets);
    RegisterSettingsViews(*views->viewAssets);
    RegisterShopViews(*views->viewAssets);
    RegisterWikiViews(*views->viewAssets);
    MiniGame::RegisterMiniGameViews(*views->viewAssets);
    RegisterWorldViews(*views->viewAssets);
    PrepRumble::RegisterPrepRumbleViews(*views->viewAssets);
    RegisterTutorialViews(*views->viewAssets);
    Intro::RegisterMiniGameTutorialViews(*views->viewAssets);
    RegisterHarvestTutorialView(*views->viewAssets);
    RegisterIslandTravelTutorialView(*views->viewAssets);
    RegisterUnlockRecipeTutorialView(*views->viewAssets);
    RegisterCabinTutorialView(*views->viewAssets);
    if (guidance) {
      RegisterOpeningStoryView(*views->viewAssets);
      RegisterFirstDayTutorialView(*views->viewAssets);
      RegisterStaffHintView(*views->viewAssets);
    }
    views->viewAssets->views.push_back({ViewId::NotificationView_NoInternet, Internet::kNoInternetViewPrefab});
    ddol->ViewManager = views;
    ddol->IntroController = root.AddComponent<IntroController>();
    ddol->viewTutorialMappingController = root.AddComponent<ViewTutorialMappingController>();
    auto* ads = root.AddComponent<AdsManager>();
    // AdsManager::InitializeAds copies the game id and passes testMode on a single time, at Awake,
    // so a change made after the component wakes has no effect.
    ads->androidGameId = adSettings.androidGameId;
    ads->iOSGameId = adSettings.iOSGameId;
    ads->testMode = adSettings.testMode;
    ddol->AdsManager = ads;
    // The one batch loop of the mission reports, from the first scene on.
    root.AddComponent<MissionEventChecker>();
    ddol->coroutineRunner = root.AddComponent<CoroutineRunner>();

    // The staff hints live as long as the service object, across scenes.
    root.AddComponent<StaffBearDialogController>();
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
  // Unlike the view registrations, these calls run right away, before Launch has made the service
  // object, so they must not rely on Data(), Views() or Ads().
  RegisterEntryScenes();
  RegisterRestaurantStaff();
  RegisterRestaurantFloor();
  RegisterVisitorKinds();
  RegisterRestaurantSpecials();
  RegisterWorldScenes();
  RegisterSignInScene();
  FishRace::RegisterFishRaceScene();
  Chirashi::RegisterChirashiScene();
  Gachapon::RegisterGachaponScene();
  Cabin::RegisterCabinScene();
  PrepRumble::RegisterPrepRumbleScene();
}

// Needs RegisterContent first, as kFirstScene is registered there. Static data is reset before the
// load, so that nothing the new scene sets up is reset again.
void Launch() {
  Utilities::GCHandler::ResetStaticData();
  engine::SceneManager::LoadScene(kFirstScene);
}

// Points the API at the given server or starts the embedded one, and returns an empty string on
// success or the text to show the user. embedded belongs to the caller and has to live as long as
// requests are sent to its address.
std::string ConnectGameServer(const Options& options, const std::string& dataDir, localserver::Server& embedded) {
  if (options.server.empty()) {
    const std::filesystem::path serverDir = std::filesystem::path(dataDir) / "server";
    if (options.developer) {
      // The developer's level keys set the level on the embedded server too.
      localserver::ServerSettings settings = embedded.settings();
      // settings is a copy: it is changed and handed back whole, so the other fields keep their
      // values. This is done before Start.
      settings.developerCommands = true;
      embedded.SetSettings(settings);
    }
    if (embedded.Start(0, serverDir) < 0) {
      return "cannot start the embedded game server: " + embedded.lastError() + "\nCheck that " +
             serverDir.string() + " is writable and not in use by another kavra, or give --server URL.";
    }
    ConstAPI::SetBaseUrl(embedded.baseUrl());
    // Only this program's sign-in stand-ins may use the server's identity service.
    engine::signin::IdentityService::SetKey(embedded.identityKey());
    return {};
  }
  ConstAPI::SetBaseUrl(options.server);
  if (!options.identityKeyFile.empty()) {
    // Captures the file name by value, since the identity service keeps the function and may call
    // it when options is gone. Only the first line counts; a file that cannot be opened gives an
    // empty key.
    auto readKey = [file = options.identityKeyFile] {
      std::ifstream keyFile(file);
      std::string key;
      std::getline(keyFile, key);
      return key;
    };
    // A trial read at start-up, so that an unreadable or empty file is reported now and not at the
    // first sign-in.
    if (readKey().empty()) return options.identityKeyFile + " holds no identity key.";
    // Read at each sign-in: the server writes a new key each time it starts.
    engine::signin::IdentityService::SetKeySource(readKey);
  }
  return {};
}

// Returns the process exit code: 1 when the data folder, window or server cannot be had, else the
// frame loop's code, which is 0 for runs without a window. Early returns need no closing code for
// the window, as its unique_ptr does that.
int Run(const Options& options) {
  const std::string dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  // The folder holds the player's data and sign-in: made owner-only.
  if (!engine::CreatePrivateFolders(dataDir)) {
    // errno is copied at once, because the stream output below may change it before strerror reads
    // it.
    const int why = errno;
    std::cerr << "kavra: cannot create the data folder " << dataDir << ": " << std::strerror(why)
              << "\nChoose another with --data-dir DIR.\n";
    return 1;
  }
  engine::Application::SetPersistentDataPath(dataDir);
  // Set before the window and the server start, so that a crash during start-up already has its
  // log and report files in the player's folder.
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

  // The game server: the one given, else the local one inside this process.
  localserver::Server embedded;
  if (const std::string problem = ConnectGameServer(options, dataDir, embedded); !problem.empty()) {
    std::cerr << "kavra: " << problem << "\n";
    return 1;
  }
  if (embedded.running()) {
    std::cerr << "kavra: embedded game server at " << embedded.baseUrl() << "; sign-in codes are written to "
              << (embedded.dataDir() / localserver::kOutboxFileName).string() << "\n";
  }

  DeveloperSettings::enabled = options.developer;
  DeveloperSettings::unlockAllIslands = options.devUnlockIslands;
  // The test scenes' connection targets, for developers only; never from the command line.
  if (options.developer)
    DevTools::TestSceneSettings::LoadFrom((std::filesystem::path(dataDir) / "developer-test-scenes.json").string());
  // Locals are destroyed in reverse order: the engine goes first, then the embedded server, then
  // the window, so the engine never outlives what it talks to and draws on.
  engine::Engine engine;
  AdSettings ads;
  ads.testMode = options.adTestMode;
  RegisterContent(ads, true);
  Launch();

  constexpr float kFrame = 1.0f / 60.0f;
  int code = 0;
  if (desktop) {
    // Developers see the names that have no picture yet.
    if (options.developer) desktop->window().renderer().SetPlaceholderLook(engine::desktop::PlaceholderLook::Named);
    // Desktop::Run checks the frame and second limits itself; the branches below serve only runs
    // without a window.
    code = desktop->Run(engine, options);
  } else if (options.frames) {
    engine.RunFrames(*options.frames, kFrame);
  } else if (options.seconds) {
    engine.RunSeconds(static_cast<float>(*options.seconds), kFrame);
  } else {
    // Unbounded: keep real time until interrupted.
    std::signal(SIGINT, OnSignal);
    // Only the loop below reads gStop, so the handlers are installed in this branch and the other
    // ways of running keep the default handling.
    std::signal(SIGTERM, OnSignal);
    auto next = std::chrono::steady_clock::now();
    while (gStop == 0 && !engine.quitRequested()) {
      engine.Step(kFrame);
      // Each target follows from the one before, so a late wake-up does not shift the later
      // frames; 16667 microseconds is 1/60 second rounded.
      next += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(next);
    }
  }
  engine.Quit();
  // Requests sent on the way out (the day's login report) still leave:
  // the network is pumped a little longer, never more than two seconds.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  // Runs after Quit because quitting may itself send requests. Exists is asked first, so Current
  // is not called without a client. The loop ends when no request is active or at the deadline;
  // the embedded server is still alive here and can answer.
  while (engine::HttpClient::Exists() && engine::HttpClient::Current().activeCount() > 0 &&
         std::chrono::steady_clock::now() < deadline) {
    engine::HttpClient::WaitForActivity(10);
    engine.Step(kFrame);
  }
  return code;
}

}  // namespace app
