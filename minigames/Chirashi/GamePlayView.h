#pragma once
// The play view of Vedovere Zizozi: one round. It loads the level's rules,
// marks the limited plates, places the star markers on the progress bar,
// draws each bowl's recipe, keeps the clock with its five-second warning,
// judges every ingredient dropped on the rice, counts finished bowls,
// sends the octopus thief and ends the round with the result pop-ups.
//
// A round ends once: after its end (time up, the three-star count, or the
// player's quit) a late unpause does not start the clock again, so the
// result can be shown and submitted only once per loaded round.
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/Animation/AutoAnimationUIOnceWithAction.h"
#include "frame/Widgets/StateView.h"
#include "minigames/Chirashi/Bowl.h"
#include "minigames/Chirashi/LevelConfig.h"
#include "minigames/Chirashi/ThiefOctopus.h"
#include "minigames/UIGameManager.h"

namespace Chirashi {

class UIGamePlayView : public MiniGame::UIViewBase {
 public:
  static constexpr const char* kWarningState = "Play";
  static constexpr float kDelayNextGameTime = 0.7f;

  // ---- scene data
  engine::Ref<engine::Transform> _posStar, _posEnd;
  engine::Ref<StateView> _starOne, _starTwo, _starThree;
  engine::Ref<engine::Animator> fiveSecAnimator;
  engine::Ref<engine::GameObject> winContainer;
  engine::Ref<Utilities::AutoAnimationUIOnceWithAction> winAnim;
  engine::Ref<engine::GameObject> _vfxRice;
  engine::Ref<engine::Text> _tmpTime;
  engine::Ref<engine::Button> _btnPause;
  engine::Ref<engine::Image> _process;
  engine::Ref<ThiefOctopusController> _smackThiefController;
  engine::Ref<engine::Button> _btnBack;
  std::vector<engine::Ref<ChirashiItemView>> _items;
  engine::Ref<ChirashiRecipeList> _recipeList;
  engine::Ref<engine::RectTransform> _riceCenter;
  engine::Ref<ChirashiBowlView> _chirashiBowl;
  engine::Ref<engine::GameObject> _goError;
  std::vector<RecipeItemData> recipesAll;
  const GameLevelConfigAsset* levelConfigAsset = nullptr;

  // ---- the round
  std::vector<IngredientItem> recipeSteps;
  bool _isPause = true;
  int _gameDurarion = 60;
  float _currentTime = 0;
  float _maxComplete = 0;
  int _currentComplete = 0;
  int currentStepInRecipe = 0;
  float _maxSmackThief = 0;
  float _smackThiefOddsEachRound = 0;
  float _currentSmackThief = 0;
  IngredientItem lastIngredientInBowl = IngredientItem::None;
  float _delayNextGameTime = kDelayNextGameTime;
  bool isGoingToNextRecipe = false;
  int _levelIdx = 0;
  int _levelId = 0;
  float _smackThiefStack = 0;
  const GameConfig* config = nullptr;
  bool _isActiveFiveSecond = false;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  void OnLoadGameConfig(const MiniGame::Payload& params);
  void TakeAllIngredient(IngredientItem ingredient);
  void PlayObstacle();
  void EndGame();
  void OnGamePause();
  void SetStar(int n);
  void StartGame();
  void Reset();
  void LoadGameRecipes();
  void GoToNextRecipe();
  void OnThiefCompleteAction();
  // A plate's copy let go at the screen point p.
  void OnDrop(ChirashiItemView* plate, engine::Vector3 p);
  static bool IsPositionWithinBounds(engine::Vector3 p, const engine::RectTransform* rect);

  void OnGamePauseEvent(const MiniGame::Payload& params);
  void OnUnGamePauseEvent(const MiniGame::Payload& params);
  void OnGameEndEvent(const MiniGame::Payload& params);

  bool isPaused() const { return _isPause; }
  bool roundOver() const { return roundOver_; }

 private:
  void Clean();
  void OnEndGame();
  void ShowAnimFiveSeconds();
  void HideFiveSecObject();
  void PlaceStarMarkers();
  ChirashiItemView* PlateOf(IngredientItem item) const;
  engine::Routine NextRecipeAfterDelay();
  engine::RoutineHandle nextRecipe_;
  bool roundOver_ = false;
};

}  // namespace Chirashi
