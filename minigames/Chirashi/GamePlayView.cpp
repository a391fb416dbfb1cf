/*
 * Runs one round of bowl filling: it loads a level, draws recipes, checks each dropped ingredient
 * against the next step, and ends the round on time or on the three-star goal. LOAD_GAME_CONFIG
 * starts everything: Clean clears the round's counters, the level's configuration is applied, and
 * LoadGameRecipes draws the first bowl. After that Update moves the clock while OnDrop moves
 * currentStepInRecipe, the index that the recipe strip, the bowl and the thief all have to agree
 * on. A finished bowl goes through GoToNextRecipe, which counts it and draws another after a
 * delay. _isPause stops the clock and the drops, and roundOver_ keeps a finished round from being
 * resumed.
 */
#include "minigames/Chirashi/GamePlayView.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "engine/Random.h"
#include "engine/tween/Tween.h"
#include "frame/Events.h"
#include "frame/MiniGameId.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "minigames/Chirashi/GameManager.h"
#include "minigames/ResultPopups.h"

namespace Chirashi {

using MiniGame::EventDispatcher;
using MiniGame::EventId;
using MiniGame::EventListener;
using MiniGame::Payload;

namespace {

constexpr int kTutorialView = static_cast<int>(ViewId::Tutorial_Chirashi);

void Play(const char* sound) {
  if (Sound::SoundManager* sounds = Sounds()) sounds->Play(sound);
}

void Stop(const char* sound) {
  if (Sound::SoundManager* sounds = Sounds()) sounds->Stop(sound);
}

}  // namespace

// ---------------------------------------------------------------- life cycle

void UIGamePlayView::Awake() {
  // This subscription lasts from Awake to OnDestroy, so a level can be loaded while the view is
  // disabled. The pause, unpause and end events are heard only between OnEnable and OnDisable.
  EventDispatcher::Subscribe(EventId::LOAD_GAME_CONFIG, EventListener::Of(this, &UIGamePlayView::OnLoadGameConfig));
  engine::Ref<UIGamePlayView> self(this);
  if (_smackThiefController) {
    _smackThiefController->OnReachTargetToSteal = [self] {
      if (self) self->OnThiefCompleteAction();
    };
  }
  if (_btnPause) {
    _btnPause->onClick.AddListener(this, [self] {
      if (self && !IsChirashiTutorialRunning()) self->OnGamePause();
    });
  }
  for (const auto& plate : _items) {
    if (!plate || !plate->_dragObject) continue;
    // The drag callback keeps weak references to both view and plate, as a release may come after
    // either is destroyed.
    engine::Ref<ChirashiItemView> p(plate.get());
    plate->_dragObject->OnRelease = [self, p](engine::Vector3 at) {
      if (self && p) self->OnDrop(p.get(), at);
    };
  }
}

void UIGamePlayView::OnDestroy() {
  EventDispatcher::Unsubscribe(EventId::LOAD_GAME_CONFIG, EventListener::Of(this, &UIGamePlayView::OnLoadGameConfig));
}

// Showing the view empties the bowl, the strip and the thief, but not the round's score or clock;
// those are cleared by Clean when a level loads.
void UIGamePlayView::OnEnable() {
  EventDispatcher::Subscribe(EventId::GAME_PAUSE, EventListener::Of(this, &UIGamePlayView::OnGamePauseEvent));
  EventDispatcher::Subscribe(EventId::GAME_UNPAUSE, EventListener::Of(this, &UIGamePlayView::OnUnGamePauseEvent));
  EventDispatcher::Subscribe(EventId::GAME_END, EventListener::Of(this, &UIGamePlayView::OnGameEndEvent));
  if (winContainer) winContainer->SetActive(false);
  Reset();
}

void UIGamePlayView::OnDisable() {
  EventDispatcher::Unsubscribe(EventId::GAME_PAUSE, EventListener::Of(this, &UIGamePlayView::OnGamePauseEvent));
  EventDispatcher::Unsubscribe(EventId::GAME_UNPAUSE, EventListener::Of(this, &UIGamePlayView::OnUnGamePauseEvent));
  EventDispatcher::Unsubscribe(EventId::GAME_END, EventListener::Of(this, &UIGamePlayView::OnGameEndEvent));
}

// Clears what belongs to one bowl. It also lowers isGoingToNextRecipe, which lets the next
// finished bowl be counted.
void UIGamePlayView::Reset() {
  isGoingToNextRecipe = false;
  currentStepInRecipe = 0;
  lastIngredientInBowl = IngredientItem::None;
  if (_chirashiBowl) _chirashiBowl->Clear();
  if (_recipeList) _recipeList->Clear();
  if (_smackThiefController) _smackThiefController->Reset();
}

// ---------------------------------------------------------------- starting a round

void UIGamePlayView::Clean() {
  for (const auto& plate : _items) {
    if (!plate) continue;
    // Every plate goes back to unlimited before the new level marks its own, so no limit carries
    // over from the previous level.
    plate->SetLimited(false);
    plate->Refresh();
  }
  _isPause = false;
  roundOver_ = false;
  _currentSmackThief = 0;
  _currentTime = 0;
  _maxComplete = 0;
  _currentComplete = 0;
  _smackThiefStack = 0;
  if (_process) _process->SetFillAmount(0);
  for (StateView* star : {_starOne.get(), _starTwo.get(), _starThree.get()}) {
    if (star != nullptr) star->SetState(0);
  }
}

// An empty payload means a replay: the level id and number of the last load are kept.
void UIGamePlayView::OnLoadGameConfig(const Payload& params) {
  const bool replay = params.empty();
  Clean();
  if (!replay) {
    _levelId = MiniGame::PayloadAt<int>(params, 0);
    _levelIdx = MiniGame::PayloadAt<int>(params, 1);
  } else {
    // A replay of the loaded level starts from an empty bowl, as a new round does.
    Reset();
  }
  config = levelConfigAsset != nullptr ? levelConfigAsset->getGameConfigByLevelIdx(_levelIdx) : nullptr;
  if (config == nullptr) {
    // Only the table's levels can be played; anything else goes back to the choice of level.
    engine::Log::Error(fmt::format("Vedovere Zizozi: there is no round {}", _levelIdx));
    // Both flags are needed here: the first keeps Update and OnDrop idle, the second makes a later
    // unpause event ignore this view.
    _isPause = true;
    roundOver_ = true;
    if (GameManager* manager = GameManager::Current()) manager->ShowViewLevelSelect();
    if (MiniGame::UIGameManager* frame = MiniGame::CurrentFrame()) frame->ShowNoti("This round is not available.");
    return;
  }
  _gameDurarion = config->gameDuration;
  for (const auto& plate : _items) {
    if (plate) plate->SetLimited(config->CheckItemExis(plate->GetIngredientType()));
  }
  _maxComplete = static_cast<float>(config->threeStarRequest);
  _maxSmackThief = static_cast<float>(config->smackThief);
  // A larger value makes each theft rarer. With a three-star goal of 10 bowls and 2 thefts it is
  // 10 * 4 / 2 = 20, and OnDrop then adds 20 / 20 = 1 point of chance per correct drop. Zero
  // thefts give 0, which OnDrop reads as no thief at all.
  _smackThiefOddsEachRound =
      config->smackThief > 0 ? static_cast<float>(config->threeStarRequest) * 4.0f / static_cast<float>(config->smackThief)
                             : 0.0f;
  PlaceStarMarkers();
  engine::Messenger::Broadcast(TutorialEvent::MiniGame_PlayLevel,
                               MiniGameLevelStart{API::MiniGame::Id::CHIRASHI, _levelIdx});
  StartGame();
}

// Places each star at its share of the three-star goal, the same ratio Update uses for the bar's
// fill. With ends at x 100 and 400 and goals of 2, 4 and 6, the stars land at 200, 300 and 400.
// The check on threeStarRequest prevents a division by zero.
void UIGamePlayView::PlaceStarMarkers() {
  if (!_posStar || !_posEnd || config == nullptr || config->threeStarRequest <= 0) return;
  const float start = _posStar->position().x;
  const float span = _posEnd->position().x - start;
  const float three = static_cast<float>(config->threeStarRequest);
  const std::pair<StateView*, float> markers[] = {
      {_starOne.get(), span * static_cast<float>(config->oneStarRequest) / three},
      {_starTwo.get(), span * static_cast<float>(config->twoStarRequest) / three},
      {_starThree.get(), span}};
  for (const auto& [marker, offset] : markers) {
    if (marker == nullptr) continue;
    engine::Vector3 p = marker->transform->position();
    p.x = start + offset;
    marker->transform->SetPosition(p);
  }
}

void UIGamePlayView::StartGame() {
  _currentTime = 0;
  _isPause = false;
  LoadGameRecipes();
}

// Picks the steps of the next bowl from the first source that applies: the fixed lesson recipe,
// the level's weighted groups, or an even draw over all recipes. If the chosen source yields
// nothing, the steps stay empty, an error is logged, and OnDrop treats the bowl as already full.
void UIGamePlayView::LoadGameRecipes() {
  recipeSteps.clear();
  if (MiniGame::TutorialMinigameUtils::IsTutorialAtLevel(kTutorialView, {1})) {
    // The lesson's bowl: the fifth recipe.
    if (recipesAll.size() > 4) recipeSteps = recipesAll[4].ingredients;
  } else if (config != nullptr && !config->RecipRatio.empty()) {
    // The draw has two stages: a number from 0 to 99 selects a group by its ratio, then each
    // recipe number in that group is equally likely.
    const RecipRatio* group = GroupOfDraw(config->RecipRatio, engine::Random::Range(0, 100));
    if (group != nullptr && !group->recipeId.empty()) {
      const int number = group->recipeId[static_cast<std::size_t>(
          engine::Random::Range(0, static_cast<int>(group->recipeId.size())))];
      const RecipeItemData* recipe = levelConfigAsset != nullptr ? levelConfigAsset->GetItemDataByIdx(number) : nullptr;
      if (recipe != nullptr) recipeSteps = recipe->ingredients;
    }
  } else if (!recipesAll.empty()) {
    recipeSteps = recipesAll[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(recipesAll.size())))]
                      .ingredients;
  }
  if (recipeSteps.empty()) engine::Log::Error("Vedovere Zizozi: no recipe to draw a bowl from");
  if (_recipeList) _recipeList->Setup(recipeSteps);
}

// ---------------------------------------------------------------- every frame

void UIGamePlayView::Update() {
  // The clock stands still for the whole tutorial, so a lesson cannot run out of time here.
  if (IsChirashiTutorialRunning() || _isPause || config == nullptr) return;
  _currentTime += engine::Time::deltaTime();
  const float duration = static_cast<float>(_gameDurarion);
  // In a 60 second round the warning starts once 55 seconds have passed. It is requested every
  // frame from then on, and ShowAnimFiveSeconds ignores the repeats.
  if (_currentTime > duration - 5.0f && _currentComplete < config->threeStarRequest) ShowAnimFiveSeconds();
  // The elapsed time is cut to whole seconds before subtracting, so 55.3 seconds into a 60 second
  // round shows 5.
  if (_tmpTime) _tmpTime->SetText(std::to_string(_gameDurarion - static_cast<int>(_currentTime)));
  if (_process && _maxComplete > 0) _process->SetFillAmount(static_cast<float>(_currentComplete) / _maxComplete);
  // The fill is updated before this test, so the bar is already full when the last bowl ends the
  // round. EndGame sets _isPause, which stops this from firing again on the next frame.
  if (_currentTime > duration || _currentComplete >= config->threeStarRequest) EndGame();
}

void UIGamePlayView::ShowAnimFiveSeconds() {
  // Without this guard the animation would restart from its first frame on every update and the
  // tick would be played over and over.
  if (_isActiveFiveSecond) return;
  _isActiveFiveSecond = true;
  if (fiveSecAnimator) {
    fiveSecAnimator->gameObject->SetActive(true);
    fiveSecAnimator->SetEnabled(true);
    fiveSecAnimator->speed = 1.0f;
    fiveSecAnimator->Play(kWarningState, 0.0f);
  }
  Play(Sound::AudioConstant::Common_Clock_Tick);
}

// Clearing the flag lets the warning run again in the next round, and stops an unpause from
// bringing the tick back.
void UIGamePlayView::HideFiveSecObject() {
  _isActiveFiveSecond = false;
  if (fiveSecAnimator) {
    fiveSecAnimator->gameObject->SetActive(false);
    fiveSecAnimator->SetEnabled(false);
  }
  Stop(Sound::AudioConstant::Common_Clock_Tick);
}

// ---------------------------------------------------------------- drops

bool UIGamePlayView::IsPositionWithinBounds(engine::Vector3 p, const engine::RectTransform* rect) {
  if (rect == nullptr) {
    engine::Log::Error("Image RectTransform is not assigned!");
    return false;
  }
  // Only three corners are compared, which is right for a rectangle that is not rotated. Points on
  // the edge count as inside.
  const auto corners = rect->GetWorldCorners();  // bottom-left, top-left, top-right, bottom-right
  return corners[0].x <= p.x && p.x <= corners[2].x && corners[0].y <= p.y && p.y <= corners[1].y;
}

ChirashiItemView* UIGamePlayView::PlateOf(IngredientItem item) const {
  for (const auto& plate : _items) {
    if (plate && plate->GetIngredientType() == item) return plate.get();
  }
  return nullptr;
}

// Handles a release over the bowl: a drop outside it or during a pause is ignored, a wrong
// ingredient only shows the error mark, and a right one advances the bowl, the strip and the step
// index together. Stock is taken from a limited plate only for a right drop.
void UIGamePlayView::OnDrop(ChirashiItemView* plate, engine::Vector3 p) {
  if (_isPause || plate == nullptr || !IsPositionWithinBounds(p, _riceCenter.get())) return;
  const IngredientItem g = plate->GetIngredientType();
  // This also catches drops made while a finished bowl waits to be replaced, because the index
  // stays at the end until Reset.
  if (currentStepInRecipe >= static_cast<int>(recipeSteps.size())) {
    engine::Log::Error("Bowl is full");
    return;
  }
  if (recipeSteps[static_cast<std::size_t>(currentStepInRecipe)] != g) {
    Play(Sound::AudioConstant::Chirashi_Incorrect);
    if (_goError) {
      // A second mistake can come while the mark is still moving, so the old tween is stopped and
      // the scale returned to zero. Two yoyo loops grow it for half a second and shrink it for
      // another, leaving it hidden.
      engine::Tweens::Kill(_goError->transform);
      _goError->transform->SetLocalScale({0, 0, 0});
      engine::Tweens::Scale(_goError->transform, 1.0f, 0.5f).SetLoops(2, engine::LoopType::Yoyo);
    }
    return;
  }
  Play(Sound::AudioConstant::Chirashi_Place_Ingredient);
  // The bowl needs the ingredient that was on top before this drop, so lastIngredientInBowl may
  // only change after this call.
  if (_chirashiBowl) _chirashiBowl->AddItem(g, lastIngredientInBowl);
  if (_recipeList) _recipeList->NextStep();
  currentStepInRecipe += 1;
  if (plate->isLimited()) plate->Take();
  if (MiniGame::TutorialMinigameUtils::IsTutorialAtLevel(kTutorialView, {21})) {
    engine::Messenger::Broadcast(TutorialEvent::OnNextStep);
  }
  // For a double item the earlier ingredient is kept: if B goes into A's layer, the value stays A,
  // and that is what the thief later passes to RevertItem.
  if (!_chirashiBowl || !_chirashiBowl->isCurrentDoubleItem) lastIngredientInBowl = g;
  // A finished bowl returns before the thief's roll, so the drop that completes a bowl does not
  // start a theft.
  if (currentStepInRecipe == static_cast<int>(recipeSteps.size())) {
    if (_vfxRice) _vfxRice->SetActive(true);
    GoToNextRecipe();
    Play(Sound::AudioConstant::Chirashi_Bowl_Complete);
    return;
  }
  if (_currentSmackThief < _maxSmackThief && _smackThiefOddsEachRound > 0) {
    // The chance builds up with every correct drop that leaves the bowl unfinished. At 1 point per
    // drop the first succeeds only on a roll of 0, one in a hundred, and the tenth on 0 to 9.
    // Starting a theft sets it back to zero, and the level's maximum caps the number of thefts.
    _smackThiefStack += 20.0f / _smackThiefOddsEachRound;
    const int d = engine::Random::Range(0, 100);
    if (_smackThiefStack > static_cast<float>(d)) {
      _smackThiefStack = 0;
      _currentSmackThief += 1;
      if (_smackThiefController) _smackThiefController->StartStealing(false);
    }
  }
}

// Counts the bowl at once, not after the delay, so a bowl that reaches the goal ends the round on
// the next update. The flag keeps one bowl from being counted twice.
void UIGamePlayView::GoToNextRecipe() {
  if (isGoingToNextRecipe) return;
  isGoingToNextRecipe = true;
  _currentComplete += 1;
  SetStar(_currentComplete);
  nextRecipe_.Stop();
  nextRecipe_ = StartCoroutine(NextRecipeAfterDelay());
}

engine::Routine UIGamePlayView::NextRecipeAfterDelay() {
  co_await engine::WaitForSeconds{_delayNextGameTime};
  // isGoingToNextRecipe stays set during the wait, which protects the finished bowl from the
  // thief. Reset has to come before the new draw, since it clears the strip that LoadGameRecipes
  // fills.
  Reset();
  LoadGameRecipes();
}

// Each star is set on its own from the count: with goals of 2, 4 and 6, four bowls light the first
// two and leave the third dark.
void UIGamePlayView::SetStar(int n) {
  if (config == nullptr) return;
  const std::pair<StateView*, int> markers[] = {{_starOne.get(), config->oneStarRequest},
                                                {_starTwo.get(), config->twoStarRequest},
                                                {_starThree.get(), config->threeStarRequest}};
  for (const auto& [marker, threshold] : markers) {
    if (marker != nullptr) marker->SetState(n >= threshold ? 1 : 0);
  }
}

// ---------------------------------------------------------------- the thief

void UIGamePlayView::PlayObstacle() {
  if (_smackThiefController) _smackThiefController->StartStealing(true);
}

// Undoes the last drop when the thief reaches the bowl, in the strip, the bowl, the plates and the
// step index. An empty or finished bowl has nothing to steal, so the call is ignored.
void UIGamePlayView::OnThiefCompleteAction() {
  if (isGoingToNextRecipe || currentStepInRecipe <= 0) return;
  // Read before RevertItem, which changes the bowl this flag describes. A double item fills two
  // steps, so both are taken back.
  const bool isDouble = _chirashiBowl && _chirashiBowl->isCurrentDoubleItem;
  const int taken = isDouble ? std::min(2, currentStepInRecipe) : 1;
  if (_recipeList) _recipeList->Revert(isDouble);
  engine::GameObject* copy = _chirashiBowl ? _chirashiBowl->RevertItem(lastIngredientInBowl) : nullptr;
  // The removed picture is handed to the thief to carry; without a thief it is destroyed here so
  // that it does not stay in the scene.
  if (_smackThiefController) {
    _smackThiefController->Take(copy);
  } else if (copy != nullptr) {
    engine::Object::Destroy(copy);
  }
  // The stolen portions go back to their plates: the player paid for them with stock.
  for (int i = 1; i <= taken; ++i) {
    // Counts back from the index before it is lowered: at step 3 with a double item, steps 2 and 1
    // are returned and the index then becomes 1.
    const IngredientItem stolen = recipeSteps[static_cast<std::size_t>(currentStepInRecipe - i)];
    if (ChirashiItemView* plate = PlateOf(stolen)) plate->GiveBack(1);
  }
  currentStepInRecipe -= taken;
  lastIngredientInBowl = IngredientItem::None;
}

void UIGamePlayView::TakeAllIngredient(IngredientItem ingredient) {
  if (ChirashiItemView* plate = PlateOf(ingredient)) plate->TakeAll(true);
}

// ---------------------------------------------------------------- end and pause

void UIGamePlayView::OnEndGame() {
  // Shared by a round that ends by itself and one the player quits. The flags are set before the
  // pop-ups are hidden, so an unpause event raised while they close cannot restart the clock.
  _isPause = true;
  roundOver_ = true;
  if (MiniGame::UIGameManager* frame = MiniGame::CurrentFrame()) frame->HideAllPopups();
  HideFiveSecObject();
}

// Closes the round and shows its result: the lose pop-up below the one-star goal, the win
// animation and then the win pop-up at the three-star goal, and the win pop-up directly in
// between.
void UIGamePlayView::EndGame() {
  OnEndGame();
  if (config == nullptr) return;
  const int stars = config->GetStar(_currentComplete);
  MiniGame::SoundMinigameUtils::PlayEndGameSound(stars);
  MiniGame::UIGameManager* frame = MiniGame::CurrentFrame();
  if (_currentComplete < config->oneStarRequest) {
    MiniGame::PopupCallback back = [] {
      if (GameManager* manager = GameManager::Current()) manager->ShowViewLevelSelect();
    };
    if (frame != nullptr) frame->ShowPopup(MiniGame::PopupType::POPUP_LOSEGAME, {back});
    return;
  }
  // Copied to a local so the animation's callback does not need the view. If the view is gone by
  // then, only hiding the container is skipped and the win pop-up still opens.
  const int levelId = _levelId;
  if (_currentComplete >= config->threeStarRequest && winAnim) {
    if (winContainer) winContainer->SetActive(true);
    engine::Ref<UIGamePlayView> self(this);
    winAnim->PlayAnimation(false, [self, stars, levelId] {
      if (self && self->winContainer) self->winContainer->SetActive(false);
      if (GameManager* manager = GameManager::Current()) manager->ShowPopupWinGame(stars, levelId);
    });
    return;
  }
  if (GameManager* manager = GameManager::Current()) manager->ShowPopupWinGame(stars, levelId);
}

void UIGamePlayView::OnGamePause() {
  if (GameManager* manager = GameManager::Current()) manager->ShowPopupPause();
}

void UIGamePlayView::OnGamePauseEvent(const Payload&) {
  _isPause = true;
  // A speed of zero holds the warning on its current frame. _isActiveFiveSecond is left alone,
  // which is how the unpause handler knows whether to resume the tick.
  if (fiveSecAnimator) fiveSecAnimator->speed = 0.0f;
  Stop(Sound::AudioConstant::Common_Clock_Tick);
}

void UIGamePlayView::OnUnGamePauseEvent(const Payload&) {
  // A round that has ended stays over.
  if (roundOver_ || config == nullptr) return;
  _isPause = false;
  if (fiveSecAnimator) fiveSecAnimator->speed = 1.0f;
  // The tick belongs to the warning: it comes back only with it.
  if (_isActiveFiveSecond) Play(Sound::AudioConstant::Common_Clock_Tick);
}

// Quitting stops the round without a result: no stars are worked out and no win or lose pop-up
// appears.
void UIGamePlayView::OnGameEndEvent(const Payload&) { OnEndGame(); }

}  // namespace Chirashi
