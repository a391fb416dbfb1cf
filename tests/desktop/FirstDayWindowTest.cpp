// A brand-new player in a real window, with the mouse: the first sign-up
// watches the opening story and is walked through the first-day tutorial in
// the restaurant, checked on the window's pixels: the tutorial's speech box,
// the dark overlay with its hole over the element to click, the first
// customer served and its shell collected, the promote bar filled, and the
// restaurant free of the overlay once the tutorial is over. A whole session
// follows such a player on: ten minutes in the restaurant and the cabin tour.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/desktop/Palette.h"
#include "engine/desktop/Picture.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "frame/DDOL.h"
#include "frame/ViewManager.h"
#include "frame/Views/BaseView.h"
#include "local_server/Database.h"
#include "restaurant/CustomerController.h"
#include "restaurant/CustomerControllerNormal.h"
#include "restaurant/RestaurantSceneMaster.h"
#include "restaurant/TableController.h"
#include "floor/ShellOnGround.h"
#include "floor/Trash.h"
#include "server/DataManager.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/GameWindowFixture.h"
#include "tests/desktop/TutorialWalks.h"
#include "tutorial/DialogView.h"
#include "tutorial/FirstDayTutorial.h"
#include "tutorial/IntroViews.h"
#include "tutorial/ViewTutorialMappingController.h"

using desktoptest::Describe;
using desktoptest::Near;
using desktoptest::ScreenPointIn;
using engine::Vector2;
using engine::desktop::Picture;
using engine::desktop::StableColor;
using Intro::TutorialBuyIngredientFurniture;

namespace {

class FirstDayWindowTest : public desktoptest::TutorialWindowTest {
 protected:
  FirstDayWindowTest() {
    guidance_ = true;
    TutorialBuyIngredientFurniture::importantApis = {TutorialBuyIngredientFurniture::API_UNLOCK_TABLE_1,
                                                     TutorialBuyIngredientFurniture::API_UNLOCK_STOVE_1};
  }

  static float Brightness(engine::desktop::Rgba p) { return (p.r + p.g + p.b) / 3.0f; }
  // Points on the buttons' faces, clear of their captions and sprite names.
  static Vector2 FacePoint(const char* name) {
    return ScreenPointIn(static_cast<const engine::RectTransform*>(Named(name)->transform), 0.85f, 0.15f);
  }
  static Vector2 MenuPoint() { return FacePoint("BtnLeftMenu"); }
  static Vector2 SettingsPoint() { return FacePoint("BtnSetting"); }

  // A first sign-up with the stand-in social account, up to the opening story.
  void SignUp() {
    ASSERT_TRUE(FramesUntil([] { return Active(ViewId::LoginSignUpView) && !Active(ViewId::Loading_Splash); }));
    Frames(60);
    ClickOn(Named("BtnLoginBy_Facebook"), 20);
    ASSERT_TRUE(FramesUntil([] { return Named("BtnSignIn") != nullptr; }, 300));
    ClickOn(Named("BtnSignIn"), 20);
    ASSERT_TRUE(FramesUntil([] { return Active(ViewId::StoryLineViewBeginning); })) << "the opening story";
  }
  // The opening story clicked through.
  void WatchTheStory(Intro::BeginningStoryLineView* story) {
    for (int click = 0; click < 40 && Active(ViewId::StoryLineViewBeginning); ++click) {
      ClickOn(story->dialogView->gameObject->activeSelf() ? story->dialogView->btnNextDialog->gameObject
                                                          : Named("BtnTapToContinue"),
              4);
      Frames(150);
    }
    ASSERT_FALSE(Active(ViewId::StoryLineViewBeginning));
  }
};

TEST_F(FirstDayWindowTest, ABrandNewPlayerIsWalkedThroughTheStoryAndTheFirstDayWithTheMouse) {
  ASSERT_NO_FATAL_FAILURE(SignUp());

  // The story, clicked through: its speech box is drawn while it talks.
  auto* story = dynamic_cast<Intro::BeginningStoryLineView*>(View(ViewId::StoryLineViewBeginning));
  ASSERT_NE(story, nullptr);
  Frames(200);
  {
    const Picture shot = Shot("first-day-story");
    const Vector2 at = ScreenPointIn(static_cast<const engine::RectTransform*>(story->dialogView->transform), 0.5f, 0.04f);
    EXPECT_TRUE(Near(shot.AtScreen(at.x, at.y), StableColor("dialog_panel"), 12)) << Describe(shot.AtScreen(at.x, at.y));
  }
  ASSERT_NO_FATAL_FAILURE(WatchTheStory(story));

  // The entry loading, the restaurant and the first-day tutorial.
  ASSERT_TRUE(FramesUntil([] { return FirstDay() != nullptr && FirstDayStep() == 0; }, 3000));
  Frames(120);
  // The first line in the speech box, over the restaurant in full light.
  const Picture stepZero = Shot("first-day-step-0");
  {
    auto* box = FirstDay()->dialogViews[0].get();
    const Vector2 at = ScreenPointIn(static_cast<const engine::RectTransform*>(box->transform), 0.5f, 0.04f);
    EXPECT_TRUE(Near(stepZero.AtScreen(at.x, at.y), StableColor("dialog_panel"), 12))
        << Describe(stepZero.AtScreen(at.x, at.y));
  }

  float settingsShaded = -1, menuInHole = -1;
  std::int64_t shellsBeforeTheShell = -1;
  const std::vector<int> played = PlayTheFirstDay(
      [&](int step) {
        if (step == 1) {
          // The first hole: the litter to tap in full light, the floor beside it dark.
          Frames(30);
          const Picture shot = Shot("first-day-first-hole");
          const Vector2 at = engine::InputDriver::ScreenPointOf(Target("[tutorial-view] Trash on floor"));
          const Picture& before = stepZero;
          EXPECT_NEAR(Brightness(shot.AtScreen(at.x, at.y)), Brightness(before.AtScreen(at.x, at.y)), 12)
              << "the litter shows through the hole";
          const Vector2 beside{at.x, at.y + 0.2f * static_cast<float>(shot.height())};
          EXPECT_LT(Brightness(shot.AtScreen(beside.x, beside.y)),
                    0.7f * Brightness(before.AtScreen(beside.x, beside.y)))
              << "the floor beside the hole is shaded";
        }
        if (step == 6) {
          // The dark overlay everywhere but the hole over the menu button.
          Frames(30);
          const Picture shot = Shot("first-day-hole");
          menuInHole = Brightness(shot.AtScreen(MenuPoint().x, MenuPoint().y));
          settingsShaded = Brightness(shot.AtScreen(SettingsPoint().x, SettingsPoint().y));
        }
        if (step == 34) shellsBeforeTheShell = Ddol()->DataManager->shell;
      },
      [&](int step) {
        if (step == 34) {
          ASSERT_TRUE(FramesUntil([&] { return Ddol()->DataManager->shell > shellsBeforeTheShell; }, 600))
              << "the served customer's shell is collected";
        }
      });
  if (HasFatalFailure()) return;
  ASSERT_EQ(FirstDay(), nullptr) << "the tutorial is over";
  EXPECT_EQ(played.size(), 38u);
  EXPECT_EQ(played.back(), 37) << "the last step comes after the promote bar is full";
  EXPECT_GT(Ddol()->DataManager->shell, shellsBeforeTheShell);

  // Without the overlay the same places are drawn in full light.
  Frames(60);
  const Picture shot = Shot("first-day-done");
  const float menuNow = Brightness(shot.AtScreen(MenuPoint().x, MenuPoint().y));
  const float settingsNow = Brightness(shot.AtScreen(SettingsPoint().x, SettingsPoint().y));
  EXPECT_LT(settingsShaded, settingsNow * 0.7f) << "the overlay darkened the settings button";
  EXPECT_NEAR(menuInHole, menuNow, 12) << "the hole showed the menu button in full light";
}

// What tesseract reads of a label as drawn: its rectangle cut out of the
// shot, its letters made dark on white by their lightness, scaled up
// `scale` times with smooth edges; empty when nothing could be read.
std::string ReadLabel(const Picture& shot, const engine::Text* label, const std::string& name, int scale = 8) {
  const Vector2 lo = ScreenPointIn(label->rectTransform(), 0, 0);
  const Vector2 hi = ScreenPointIn(label->rectTransform(), 1, 1);
  const int x0 = std::max(0, static_cast<int>(lo.x)), x1 = std::min(shot.width(), static_cast<int>(hi.x) + 1);
  const int top = std::max(0, shot.height() - 1 - (static_cast<int>(hi.y) + 1));
  const int bottom = std::min(shot.height(), shot.height() - static_cast<int>(lo.y));
  const int cw = x1 - x0, ch = bottom - top;
  if (cw <= 0 || ch <= 0) return {};
  // Paper: 1 on the letters, 0 on the counter's background, whichever of
  // the two is the lighter (the letters are the fewer pixels).
  std::vector<float> light(static_cast<std::size_t>(cw * ch));
  float mean = 0;
  for (int y = 0; y < ch; ++y) {
    for (int x = 0; x < cw; ++x) {
      const engine::desktop::Rgba p = shot.At(x0 + x, top + y);
      light[static_cast<std::size_t>(y * cw + x)] = (p.r + p.g + p.b) / (3.0f * 255.0f);
      mean += light[static_cast<std::size_t>(y * cw + x)];
    }
  }
  // Measured from the background's mean to the letters' extreme.
  mean /= static_cast<float>(cw * ch);
  const auto [darkest, lightest] = std::minmax_element(light.begin(), light.end());
  const bool darkLetters = mean > 0.5f;
  const float span = std::max(0.05f, darkLetters ? mean - *darkest : *lightest - mean);
  std::vector<float> ink(light.size());
  for (std::size_t i = 0; i < light.size(); ++i) {
    ink[i] = std::clamp((darkLetters ? mean - light[i] : light[i] - mean) / span, 0.0f, 1.0f);
  }
  // Ink reaching the cut's edge is the counter's frame, not a letter.
  std::vector<int> edge;
  for (int x = 0; x < cw; ++x) edge.insert(edge.end(), {x, (ch - 1) * cw + x});
  for (int y = 0; y < ch; ++y) edge.insert(edge.end(), {y * cw, y * cw + cw - 1});
  while (!edge.empty()) {
    const int i = edge.back();
    edge.pop_back();
    if (ink[static_cast<std::size_t>(i)] < 0.2f) continue;
    ink[static_cast<std::size_t>(i)] = 0;
    const int x = i % cw, y = i / cw;
    if (x > 0) edge.push_back(i - 1);
    if (x + 1 < cw) edge.push_back(i + 1);
    if (y > 0) edge.push_back(i - cw);
    if (y + 1 < ch) edge.push_back(i + cw);
  }
  const int kScale = scale;
  constexpr int kBorder = 40;
  const int w = cw * kScale + 2 * kBorder, h = ch * kScale + 2 * kBorder;
  std::string pixels(static_cast<std::size_t>(w * h), static_cast<char>(255));
  const auto at = [&](int x, int y) {
    return ink[static_cast<std::size_t>(std::clamp(y, 0, ch - 1) * cw + std::clamp(x, 0, cw - 1))];
  };
  for (int py = 0; py < ch * kScale; ++py) {
    for (int px = 0; px < cw * kScale; ++px) {
      const float sx = (px + 0.5f) / kScale - 0.5f, sy = (py + 0.5f) / kScale - 0.5f;
      const int ix = static_cast<int>(std::floor(sx)), iy = static_cast<int>(std::floor(sy));
      const float fx = sx - ix, fy = sy - iy;
      const float v = (at(ix, iy) * (1 - fx) + at(ix + 1, iy) * fx) * (1 - fy) +
                      (at(ix, iy + 1) * (1 - fx) + at(ix + 1, iy + 1) * fx) * fy;
      pixels[static_cast<std::size_t>((kBorder + py) * w + kBorder + px)] =
          static_cast<char>(static_cast<unsigned char>(std::lround(255 * (1 - v))));
    }
  }
  const std::string path = testing::TempDir() + "kavra-" + std::to_string(getpid()) + "-read-" + name + ".pgm";
  {
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << w << " " << h << "\n255\n" << pixels;
  }
  const std::string command =
      "OMP_THREAD_LIMIT=1 tesseract '" + path + "' stdout --psm 7 -c tessedit_char_whitelist=0123456789, 2>/dev/null";
  std::string read;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) read += buffer;
    pclose(pipe);
  }
  std::filesystem::remove(path);
  read.erase(
      std::remove_if(read.begin(), read.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
      read.end());
  return read;
}

std::string Digits(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c))) out += c;
  }
  return out;
}

// A session as a player has it: the first day, ten minutes in the restaurant
// with two tables, and, at level 25 with fewer shells than the bed costs, the
// cabin tour to its end. The HUD's counters stay on the screen and read as
// the player's numbers, and nothing writes an error line.
// The session is played with the game's pictures, as a player sees it.
class FirstDaySessionWindowTest : public FirstDayWindowTest {
 protected:
  FirstDaySessionWindowTest() { pictures_ = true; }
};

TEST_F(FirstDaySessionWindowTest, AFirstDayTenMinutesWithTwoTablesAndTheCabinTourShortOfShells) {
  // The counters, once they have counted to the player's numbers, read as those numbers on the screen.
  const auto expectTheHudReadable = [this](const std::string& when) {
    SCOPED_TRACE(when);
    auto* hud = View(ViewId::ShipMenuView);
    ASSERT_NE(hud, nullptr);
    const DataManager* data = Ddol()->DataManager.get();
    struct Counter {
      const char* part;
      std::int64_t value;
    };
    const Counter counters[] = {
        {"BtnShipInfo", data->profileData.level}, {"Shell", data->shell}, {"Pearl", data->pearl}};
    std::vector<engine::Text*> labels;
    for (const Counter& c : counters) {
      engine::GameObject* amount = Part(Part(hud->gameObject, c.part), "Amount");
      ASSERT_NE(amount, nullptr) << c.part;
      auto* label = amount->GetComponent<engine::Text>();
      ASSERT_NE(label, nullptr) << c.part;
      ASSERT_TRUE(FramesUntil([&] { return Digits(label->text()) == std::to_string(c.value); }, 600))
          << c.part << " shows " << label->text() << " for " << c.value;
      labels.push_back(label);
    }
    // The restaurant plays on: a shell may be paid between the check above
    // and the shot, and a counter counting up may be caught between two
    // numbers, so the screen is read against what the counter shows then,
    // and looked at again, up to three times, while a reading disagrees.
    std::vector<std::string> read(labels.size()), shown(labels.size());
    for (int look = 0; look < 3; ++look) {
      const Picture shot = Shot("session-hud");
      bool agree = true;
      for (std::size_t i = 0; i < labels.size(); ++i) {
        const Counter& c = counters[i];
        ASSERT_NE(Part(Part(hud->gameObject, c.part), "Amount"), nullptr) << c.part << " still shown";
        shown[i] = Digits(labels[i]->text());
        // Tesseract may take one digit for another at one size (an 8 for a
        // 6) and not at the next: the label is read at other sizes too.
        for (int scale : {8, 6, 11}) {
          read[i] = Digits(ReadLabel(shot, labels[i], c.part, scale));
          if (read[i] == shown[i]) break;
        }
        agree = agree && read[i] == shown[i];
      }
      if (agree) break;
      Frames(30);
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
      EXPECT_EQ(read[i], shown[i]) << counters[i].part << " as read on the screen";
    }
  };
  // A player's hand picks up the shells and the litter on the floor.
  // Each click runs frames, in which the restaurant may do away with another
  // piece found before it: each is held by a reference that knows.
  const auto collectTheFloor = [this] {
    std::vector<engine::Ref<TrashSystem::TrashItem>> litter;
    for (TrashSystem::TrashItem* l : engine::Object::FindObjectsOfType<TrashSystem::TrashItem>()) litter.emplace_back(l);
    for (const auto& l : litter) {
      if (l && l->tapButton && l->tapButton->gameObject->activeInHierarchy() && !l->removed())
        ClickWorld(l->tapButton.get(), 5);
    }
    std::vector<engine::Ref<ShellOnGroundItem>> shells;
    for (ShellOnGroundItem* s : engine::Object::FindObjectsOfType<ShellOnGroundItem>()) shells.emplace_back(s);
    for (const auto& shell : shells) {
      if (shell && shell->button && shell->button->gameObject->activeInHierarchy() && shell->transform->position().x < 13)
        ClickWorld(shell->button.get(), 5);
    }
  };

  ASSERT_NO_FATAL_FAILURE(SignUp());
  auto* story = dynamic_cast<Intro::BeginningStoryLineView*>(View(ViewId::StoryLineViewBeginning));
  ASSERT_NE(story, nullptr);
  Frames(200);
  ASSERT_NO_FATAL_FAILURE(WatchTheStory(story));
  ASSERT_TRUE(FramesUntil([] { return FirstDay() != nullptr && FirstDayStep() == 0; }, 3000));
  const std::vector<int> played = PlayTheFirstDay();
  if (HasFatalFailure()) return;
  ASSERT_EQ(FirstDay(), nullptr) << "the first day is over, at step " << (played.empty() ? -1 : played.back());
  Frames(60);
  ASSERT_NO_FATAL_FAILURE(expectTheHudReadable("after the first day"));

  // The second table, and the Chilli its dishes take, bought meanwhile, at
  // level 2 with its intro seen, from which ten minutes of serves bring no
  // level-up over the screen; the game started again.
  ASSERT_NO_FATAL_FAILURE(OnServer([](localserver::Database& db) {
    db.Prepare("UPDATE players SET level = 2").Run();
    db.Prepare("INSERT OR IGNORE INTO tutorials_seen (player_id, tutorial, seen_at) SELECT id, ?, 0 FROM players")
        .Bind("prep-rumble-intro")
        .Run();
    db.Prepare(
          "INSERT INTO player_furniture (player_id, furniture_id, star, style_id, unlocked_at) "
          "SELECT player_id, 179, star, style_id + 100, unlocked_at FROM player_furniture WHERE furniture_id = 178")
        .Run();
    db.Prepare(
          "INSERT INTO player_items (player_id, item_id, quantity) SELECT id, 97, 300 FROM players WHERE true "
          "ON CONFLICT (player_id, item_id) DO UPDATE SET quantity = quantity + 300")
        .Run();
  }));
  Relaunch();
  ASSERT_NO_FATAL_FAILURE(WaitForTheRestaurant());
  auto* master = engine::Object::FindObjectOfType<RestaurantSceneMaster>();
  ASSERT_NE(master, nullptr);
  CustomerControllerNormal* normal = master->customerController->customerControllerNormal.get();
  int tables = 0;
  for (const auto& table : normal->tables) tables += table && table->gameObject->activeInHierarchy() ? 1 : 0;
  ASSERT_EQ(tables, 2);

  // Ten minutes of play, the floor picked up every five seconds; every half
  // minute the counters read right and the queue holds what the room gives it.
  const std::int64_t shellsAtTheStart = Ddol()->DataManager->shell;
  for (int half = 0; half < 20; ++half) {
    for (int i = 0; i < 6; ++i) {
      Frames(300);
      collectTheFloor();
    }
    ASSERT_LE(static_cast<int>(normal->customersInQueue.size()), normal->queueCapacity) << "at half " << half;
    if (half % 4 == 3) ASSERT_NO_FATAL_FAILURE(expectTheHudReadable("in the restaurant, half " + std::to_string(half)));
  }
  EXPECT_GT(Ddol()->DataManager->shell, shellsAtTheStart) << "the dishes were paid";

  // Level 25 with every earlier tour seen and fewer shells than the bed's 3K: the cabin tour.
  ASSERT_NO_FATAL_FAILURE(OnServer([](localserver::Database& db) {
    db.Prepare("UPDATE players SET level = 25, shell = 1487").Run();
    for (const char* seen : {"mini-game", "harvest", "travel", "fish-race-mini-game"}) {
      db.Prepare("INSERT OR IGNORE INTO tutorials_seen (player_id, tutorial, seen_at) SELECT id, ?, 1 FROM players")
          .Bind(seen)
          .Run();
    }
  }));
  Relaunch();
  ASSERT_NO_FATAL_FAILURE(WaitForTheRestaurant());
  ASSERT_NO_FATAL_FAILURE(expectTheHudReadable("at level 25"));
  ASSERT_TRUE(FramesUntil([] { return CabinStep() == 0; }, 600)) << "the cabin tour comes at level 25";
  Frames(60);
  ASSERT_NO_FATAL_FAILURE(WalkTheCabinTutorial());
  EXPECT_TRUE(Ddol()->DataManager->profileData.IsShowedTutorial("cabin"));
  EXPECT_EQ(Ddol()->DataManager->shell, 1487) << "the bed was the tour's gift";

  // Normal play wrote no error line.
  for (const auto& line : Lines(engine::LogType::Error)) ADD_FAILURE() << line.text;
}

}  // namespace
