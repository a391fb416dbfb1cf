/*
 * Plays the level-up celebration and keeps the player's level panel in step with progress. The
 * first view builds a single tween sequence when shown, whose callback asks the view manager to
 * hide it; once hidden it announces the level and then reads the profile again. The second view
 * draws level and experience from the local data and its statistics from a server reply, both on
 * opening and whenever the matching events arrive. Those event listeners are held only between
 * OnEnable and OnDisable.
 */
#include "bars/LevelViews.h"

#include <fmt/format.h>

#include <string>

#include "engine/MessageBus.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "frame/DDOL.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "frame/ViewManager.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "tutorial/IntroController.h"

namespace GameView::PlayerLvView {

namespace {

void ScaleNow(engine::RectTransform* rect, float scale) {
  if (rect == nullptr) return;
  // A tween still running from an earlier showing would overwrite the scale set here on its next
  // step, so it is stopped first.
  engine::Tweens::Kill(rect);
  rect->SetLocalScale({scale, scale, scale});
}

}  // namespace

// ---------------------------------------------------------------- the level-up view

void LevelUpView::OnStartShowing() {
  BaseView::OnStartShowing();
  if (Sound::SoundManager* sounds = Sounds()) sounds->Play(Sound::AudioConstant::Sfx_Level_Up);
  const DataManager* data = Data();
  if (playerLvText) playerLvText->SetText(std::to_string(data != nullptr ? data->currentLevel : 0));
  ScaleNow(levelGlow.get(), 0);
  ScaleNow(levelUpTab.get(), 0);
  ScaleNow(levelUpPanel.get(), 0);
  if (levelGlow) levelGlow->SetLocalEulerZ(0);

  // Insert places the tab and panel at time 0, both lasting 0.5 s, while Append adds to the end.
  // The glow therefore grows from 0.5 s to 0.6 s and turns from then on; with neither tab nor
  // panel set, it would start at 0.
  engine::Sequence s = engine::Tweens::CreateSequence();
  if (levelUpTab) s.Insert(0, engine::Tweens::Scale(levelUpTab.get(), 1.0f, 0.5f).SetEase(engine::Ease::OutElastic));
  if (levelUpPanel) {
    s.Insert(0, engine::Tweens::Scale(levelUpPanel.get(), 1.0f, 0.5f).SetEase(engine::Ease::OutElastic));
  }
  if (levelGlow) {
    s.Append(engine::Tweens::Scale(levelGlow.get(), 1.0f, DURATION_SHOW_GLOW));
    // One turn every 3.5 s without end, each continuing from the last.
    s.Append(engine::Tweens::LocalRotateZ(levelGlow.get(), 360.0f, DURATION_ROTATE_GLOW, engine::RotateMode::FullTurns)
                 .SetEase(engine::Ease::Linear)
                 .SetLoops(-1, engine::LoopType::Incremental));
  }
  engine::Ref<LevelUpView> self(this);
  // Placed at a fixed time of 3 s instead of appended: the glow's rotation loops without end, so
  // nothing appended after it would have its turn.
  s.InsertCallback(DELAY_HIDE, [self] {
    if (!self) return;
    if (ViewManager* views = Views()) views->Hide(self.get(), 0.3f);
  });
  // The endless rotation has no finish of its own, so the sequence is tied to the object and
  // killed when that is disabled.
  s.SetTarget(this).SetLink(gameObject, engine::LinkBehaviour::KillOnDisable);
}

void LevelUpView::OnStartHiding() {
  BaseView::OnStartHiding();
  // Stops the tweens on the glow before its shrinking tween starts, so that they do not work
  // against each other.
  if (levelGlow) engine::Tweens::Kill(levelGlow.get());
  for (engine::RectTransform* rect : {levelGlow.get(), levelUpTab.get(), levelUpPanel.get()}) {
    if (rect == nullptr) continue;
    // The 0.3 s equals WalkOutTime and the hide time passed in OnStartShowing; change them
    // together so the parts finish shrinking as the view goes.
    engine::Tweens::Scale(rect, 0.0f, 0.3f).SetEase(engine::Ease::OutQuad).SetLink(gameObject);
  }
}

void LevelUpView::OnEndHiding() {
  BaseView::OnEndHiding();
  // Sent before the API check, so listeners learn of the new level even when no profile can be
  // fetched.
  engine::Messenger::Broadcast(UIEvent::EventLevelUpdated);
  APICaller* api = Api();
  if (api == nullptr) return;
  // The intros start from the reply, so they run after the profile was read again. The cast gives
  // null if the held object is of another type, and then no intro is shown.
  api->GetProfile_Core(true, [] {
    DDOL* ddol = DDOL::Instance();
    auto* intros = ddol != nullptr ? dynamic_cast<IntroController*>(ddol->IntroController.get()) : nullptr;
    if (intros != nullptr) intros->ShowIntroByStartLevel();
  });
}

// ---------------------------------------------------------------- the player level view

ShowPlayerLvView::Tier ShowPlayerLvView::TierOf(int level) {
  // Upper bounds are inclusive: 25 is Wood, 26 and 50 Bronze, 51 and 74 Silver, 75 to 150 Gold.
  // Zero and negative levels also give Wood, and 151 gives Unchanged.
  if (level <= 25) return Tier::Wood;
  if (level <= 50) return Tier::Bronze;
  if (level <= 74) return Tier::Silver;
  if (level <= kMaxLevel) return Tier::Gold;
  return Tier::Unchanged;
}

void ShowPlayerLvView::OnEnable() {
  // Guards against registering twice, which would redraw the bar and request the statistics twice
  // for each event.
  if (listening_) return;
  engine::Messenger::AddListener(UIEvent::GainXP, this, &ShowPlayerLvView::ShowLvAndExp);
  engine::Messenger::AddListener(RestaurantEvent::CustomerServed, this,
                                 &ShowPlayerLvView::ReceiveEvent_NewCustomerServed);
  listening_ = true;
}

void ShowPlayerLvView::OnDisable() {
  if (!listening_) return;
  engine::Messenger::RemoveListener(UIEvent::GainXP, this, &ShowPlayerLvView::ShowLvAndExp);
  engine::Messenger::RemoveListener(RestaurantEvent::CustomerServed, this,
                                    &ShowPlayerLvView::ReceiveEvent_NewCustomerServed);
  listening_ = false;
}

void ShowPlayerLvView::Initialize(const ViewParams& params_) {
  BaseView::Initialize(params_);
  InitView();
}

void ShowPlayerLvView::InitView() {
  ShowLvAndExp();
  ReceiveEvent_NewCustomerServed();
  if (_upGo) {
    // Stops a slide left over from the last showing and puts the panel 1500 units up, the place
    // from which OnStartShowing moves it to the centre.
    engine::Tweens::Kill(_upGo->transform);
    _upGo->transform->SetLocalPosition(UpPosInit);
  }
}

void ShowPlayerLvView::OnStartShowing() {
  BaseView::OnStartShowing();
  if (_viewCg) engine::UiTweens::Fade(_viewCg.get(), 1.0f, WalkInTime()).SetLink(gameObject);
  if (_upGo) engine::Tweens::LocalMove(_upGo->transform, {0, 0, 0}, WalkInTime()).SetEase(TeenType).SetLink(gameObject);
}

void ShowPlayerLvView::OnEndHiding() {
  BaseView::OnEndHiding();
  if (_viewCg) engine::UiTweens::Fade(_viewCg.get(), 0.0f, WalkOutTime());
  if (_upGo) engine::Tweens::LocalMove(_upGo->transform, UpPosInit, WalkOutTime()).SetEase(TeenType);
}

void ShowPlayerLvView::OnPressCloseThisView() {
  if (ViewManager* views = Views()) views->Hide(this, 0);
}

void ShowPlayerLvView::ShowLvAndExp() {
  const DataManager* data = Data();
  if (data == nullptr) return;
  const int level = data->currentLevel;
  if (_playerLvText) _playerLvText->SetText(std::to_string(level));
  // The top level has no next one to count towards, so the bar is full and the text blank. Below
  // it, 150 of 600 experience fills the bar to 0.25.
  if (level >= kMaxLevel) {
    if (barFillImg) barFillImg->SetFillAmount(1.0f);
    if (_decripText) _decripText->SetText(std::string());
  } else {
    // A missing amount to the next level reads as an empty bar, not a division by zero.
    const float fill = data->xpToUpLevel > 0
                           ? static_cast<float>(data->currentXp) / static_cast<float>(data->xpToUpLevel)
                           : 0.0f;
    if (barFillImg) barFillImg->SetFillAmount(fill);
    if (_decripText) {
      _decripText->SetText(
          fmt::format("{0}/{1} exp to level {2}", data->currentXp, data->xpToUpLevel, data->nextLevel));
    }
  }
  const Tier tier = TierOf(level);
  // Above kMaxLevel the bar keeps the background and colour it had; the level text and fill were
  // already updated. The selections below rely on this return, since their last branch takes
  // whatever is left as Gold.
  if (tier == Tier::Unchanged) return;
  const std::string* sprite = tier == Tier::Wood     ? &_woodBg
                              : tier == Tier::Bronze ? &_brozenBg
                              : tier == Tier::Silver ? &_silverBg
                                                     : &_goldenBg;
  const engine::Color colour = tier == Tier::Wood     ? basicCol
                               : tier == Tier::Bronze ? bronzeCol
                               : tier == Tier::Silver ? silverCol
                                                      : goldCol;
  if (barBg) barBg->sprite = *sprite;
  if (barFillImg) barFillImg->SetColor(colour);
}

// Also called by InitView for the first fill. Each call sends a new request, and the labels keep
// their old values until the reply comes, which may be after the view is gone.
void ShowPlayerLvView::ReceiveEvent_NewCustomerServed() {
  APICaller* api = Api();
  if (api == nullptr) return;
  engine::Ref<ShowPlayerLvView> self(this);
  api->GetProfile_Statistics([self](StatisticData statistics) {
    if (self) self->ShowStatistics(statistics);
  });
}

void ShowPlayerLvView::ShowStatistics(const StatisticData& statistics) {
  if (value1CusServed) value1CusServed->SetText(std::to_string(statistics.customers_served));
  if (value2RecipesUnlocked) value2RecipesUnlocked->SetText(std::to_string(statistics.unlocked_recipes));
  if (value3TipShells) value3TipShells->SetText(std::to_string(statistics.shell_per_hour));
  if (value4HarvestsDone) value4HarvestsDone->SetText(std::to_string(statistics.harvests_done));
}

}  // namespace GameView::PlayerLvView
