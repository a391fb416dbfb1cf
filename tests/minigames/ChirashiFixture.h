#pragma once
// The "VedovereZizozi" scene under test, against the local game server, with
// the intro state the Chirashi tutorial's checks read.
#include <string>
#include <vector>

#include <memory>

#include "engine/MessageBus.h"
#include "engine/audio/Audio.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "frame/Events.h"
#include "frame/IntroState.h"
#include "minigames/Chirashi/ChirashiScene.h"
#include "minigames/Chirashi/GameManager.h"
#include "minigames/Chirashi/GamePlayView.h"
#include "minigames/Chirashi/RefillPopups.h"
#include "tests/minigames/MiniGameFixture.h"

namespace minigametest {

using I = Chirashi::IngredientItem;

class ChirashiTest : public MiniGameSceneTest {
 protected:
  ChirashiTest() : MiniGameSceneTest("chef@example.org") {
    intro_ = serviceObject_->AddComponent<IntroState>();
    ddol_->IntroController = intro_;
    // The sounds whose playing the tests follow.
    engine::Audio::ClearRecorded();
    engine::BuildBatch batch;
    auto* sounds = serviceObject_->AddComponent<Sound::SoundManager>();
    ddol_->SoundManager = sounds;
    for (const char* name : {Sound::AudioConstant::Common_Clock_Tick, Sound::AudioConstant::Chirashi_Incorrect}) {
      auto* item = engine::GameObject::Create(name, serviceObject_->transform)->AddComponent<Sound::SoundItem>();
      item->audioClip = std::make_shared<engine::AudioClip>(engine::AudioClip{name, "", 1.0f});
      sounds->soundItems.emplace_back(item);
    }
  }

  void SetUp() override {
    Chirashi::RegisterChirashiScene();
    Build(&Chirashi::BuildChirashiScene);
    Frames(1);
  }

  Chirashi::UIGamePlayView* play() const { return View<Chirashi::UIGamePlayView>(MiniGame::ViewType::GamePlay); }
  static Chirashi::GameManager* game() { return Chirashi::GameManager::Current(); }
  Chirashi::ChirashiItemView* Plate(I item) const {
    for (const auto& plate : play()->_items) {
      if (plate->GetIngredientType() == item) return plate.get();
    }
    return nullptr;
  }
  template <class P>
  P* Refill(I item) const {
    return Popup<P>(*Chirashi::RefillPopupOf(item));
  }

  // The play view shown and the level loaded, as a paid start does.
  void StartRound(int level) {
    game()->PlayGame(3000 + level, level);
    Frames(1);
  }
  // The middle of the rice, where drops count.
  engine::Vector3 RiceCentre() const { return play()->_riceCenter->position(); }
  // A copy of the item let go on the rice.
  void Drop(I item) { play()->OnDrop(Plate(item), RiceCentre()); }
  // The current bowl's steps, in order.
  void FinishBowl() {
    const std::vector<I> steps = play()->recipeSteps;
    for (I step : steps) Drop(step);
  }
  // Finished bowls, each followed by the wait for the next one.
  void FinishBowls(int n) {
    for (int i = 0; i < n; ++i) {
      FinishBowl();
      Seconds(Chirashi::UIGamePlayView::kDelayNextGameTime + 0.05f);
    }
  }
  // The Chirashi tutorial starts showing, for the round (none: no parameters).
  void StartTutorial(int round = 0) {
    engine::Messenger::Broadcast(UIEvent::StartIntro, ViewId::Tutorial_Chirashi);
    if (round > 0) intro_->SetCurrentIntroParams({{"mini_game_level_start", round}});
  }
  void EndTutorial() { engine::Messenger::Broadcast(UIEvent::EndIntro); }

  // Times the sound was started since the test began.
  static int Played(const char* sound) {
    int n = 0;
    for (const auto& e : engine::Audio::recorded()) n += e.kind == engine::AudioEvent::Play && e.clip == sound;
    return n;
  }

  IntroState* intro_ = nullptr;
};

// Counts "OnNextStep" on the app-wide bus while it lives.
class NextStepCounter {
 public:
  NextStepCounter() {
    token_ = engine::Messenger::AddListener(TutorialEvent::OnNextStep, [this] { ++count; });
  }
  ~NextStepCounter() { engine::Messenger::RemoveListener(TutorialEvent::OnNextStep, token_); }
  int count = 0;

 private:
  engine::ListenerToken token_;
};

}  // namespace minigametest
