// The settings view: volumes, the three windows and their buttons, the
// gift-code window against the local game server, and the layout.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/net/Reachability.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "server/APICaller.h"
#include "server/Saver.h"
#include "signin/DeleteAccountWindow.h"
#include "signin/LogoutWindow.h"
#include "signin/RedemptionCodeInputWindow.h"
#include "tests/signin/SettingsTestSupport.h"

namespace {

using GameData::Saver;
using settingstest::SettingsTest;

// The windows in a fixed order, read afresh from the view on each call. Tests loop over this list
// to compare all the windows at once, so a new window of the view has to be added here to be
// covered by those loops.
std::vector<engine::ToggleWindow*> Windows(MainSettingView* view) {
  return {view->windowRedemptionInput.get(), view->windowLogout.get(), view->windowDeleteAccount.get()};
}

// Runs three rounds on one fixture. The last row tells a stored 0 from nothing stored: the effects
// stay silent at 0.0 while the music, with no value, falls back to 0.5.
TEST_F(SettingsTest, EachShowingReadsTheStoredVolumesAndAppliesThem) {
  struct Case {
    std::optional<float> sfx, bgm;  // stored before the showing; none: nothing stored
    float expectSfx, expectBgm;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, 0.5f, 0.5f}, {0.2f, 0.9f, 0.2f, 0.9f}, {0.0f, std::nullopt, 0.0f, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expectSfx);
    // Without this the last row would find the 0.9 that the second row stored for the music, and
    // its fallback to 0.5 would not be tested.
    engine::PlayerPrefs::DeleteAll();
    if (c.sfx) Saver::SaveVol_SFX(*c.sfx);
    if (c.bgm) Saver::SaveVol_BGM(*c.bgm);
    // Volumes the sliders must replace.
    sounds_->ChangeVolume_SFX(1.0f);
    // No row expects 1.0, so a showing that set the sliders but left the sound manager alone would
    // fail below.
    sounds_->ChangeVolume_BGM(1.0f);
    MainSettingView* view = OpenSettings();
    ASSERT_NE(view, nullptr);
    EXPECT_FLOAT_EQ(view->sliderVolume_Sfx->value(), c.expectSfx);
    EXPECT_FLOAT_EQ(view->sliderVolume_Bgm->value(), c.expectBgm);
    EXPECT_FLOAT_EQ(sounds_->EffectVolume(), c.expectSfx);
    EXPECT_FLOAT_EQ(sounds_->BackgroundVolume(), c.expectBgm);
    // The volumes are read at a showing, so the view has to go down before the next round can show
    // it anew.
    view->PressClose();
    eng().RunFrames(2);
  }
}

// Nothing is saved by hand here: setting a slider's value has to reach both the sound manager and
// the store through the slider's own change handling.
TEST_F(SettingsTest, MovingASliderAppliesItsVolumeAndStoresIt) {
  MainSettingView* view = OpenSettings();
  ASSERT_NE(view, nullptr);
  view->sliderVolume_Sfx->SetValue(0.3f);
  view->sliderVolume_Bgm->SetValue(0.7f);
  EXPECT_FLOAT_EQ(sounds_->EffectVolume(), 0.3f);
  EXPECT_FLOAT_EQ(sounds_->BackgroundVolume(), 0.7f);
  EXPECT_FLOAT_EQ(Saver::LoadVol_SFX(), 0.3f);
  EXPECT_FLOAT_EQ(Saver::LoadVol_BGM(), 0.7f);

  // A tap on the music slider's left end turns the music down to nothing.
  auto* rect = view->sliderVolume_Bgm->rectTransform();
  // Corners 0 and 1 are the two ends of the left edge, so the mean of their heights is the middle
  // of the slider. One unit is added to x to land inside the edge rather than on it.
  const auto corners = rect->GetWorldCorners();
  input_.Tap(engine::Vector2{corners[0].x + 1, (corners[0].y + corners[1].y) / 2});
  // The tap lies one unit in from the end, so the value may be a little above zero; hence the
  // tolerance.
  EXPECT_NEAR(view->sliderVolume_Bgm->value(), 0.0f, 0.01f);
  EXPECT_NEAR(Saver::LoadVol_BGM(), 0.0f, 0.01f);
}

// Tapped as a player would: a window that is off lies over the buttons and
// must let the taps through.
TEST_F(SettingsTest, EachButtonTurnsOnItsOwnWindowAndItsCloseButtonTurnsItOff) {
  MainSettingView* view = OpenSettings();
  ASSERT_NE(view, nullptr);
  struct Case {
    const char* name;
    engine::Button* button;
    engine::ToggleWindow* window;
    engine::Button* close;
  };
  // Built after the view is open, as the buttons and windows are taken from it.
  const Case cases[] = {
      {"gift code", view->buttonRedemption.get(), view->windowRedemptionInput.get(),
       view->windowRedemptionInput->buttonClose.get()},
      {"logout", view->buttonLogout.get(), view->windowLogout.get(), view->windowLogout->buttonClose.get()},
      {"delete", view->buttonDeleteAccount.get(), view->windowDeleteAccount.get(),
       view->windowDeleteAccount->buttonClose.get()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every window must be off before the tap, or the check after it could not tell which tap
    // turned a window on. It also confirms that the round before left nothing open.
    for (engine::ToggleWindow* w : Windows(view)) ASSERT_FALSE(w->isOn());
    Tap(c.button);
    // The right side is true for one window of the three, so this one line demands both that the
    // button's own window is fully on and that the other two are not.
    for (engine::ToggleWindow* w : Windows(view)) EXPECT_EQ(w->isFullyOn(), w == c.window);
    Tap(c.close);
    EXPECT_FALSE(c.window->isOn());
  }
}

// The view is closed with a window still on, which a careless reopening would bring back together
// with the view.
TEST_F(SettingsTest, TheWindowsAreOffWhenTheViewShowsAgainAndCloseHidesTheView) {
  MainSettingView* view = OpenSettings();
  ASSERT_NE(view, nullptr);
  Tap(view->buttonLogout.get());
  ASSERT_TRUE(view->windowLogout->isOn());

  Tap(view->buttonClose.get());
  EXPECT_FALSE(view->gameObject->activeSelf());
  EXPECT_FALSE(views_->currentView);

  // The pointer is taken again from the view manager, so the checks look at the view that is now
  // showing.
  view = OpenSettings();
  for (engine::ToggleWindow* w : Windows(view)) EXPECT_FALSE(w->isOn());
  // And the buttons under the windows take taps again.
  Tap(view->buttonDeleteAccount.get());
  // A window that still took taps while off would swallow this one, and the delete window would
  // stay off.
  EXPECT_TRUE(view->windowDeleteAccount->isFullyOn());
}

// ---------------------------------------------------------------- gift codes

class GiftCodeTest : public SettingsTest {
 protected:
  // An ASSERT cannot be used in a constructor, so a view that fails to open leaves the window
  // null, and each test checks that before it does anything else.
  GiftCodeTest() {
    SignIn();
    view = OpenSettings();
    window = view != nullptr ? view->windowRedemptionInput.get() : nullptr;
  }

  // The tap puts the focus in the box, which is where the typed characters go. The gift-code
  // window must be on.
  void TypeInBox(const std::string& text) {
    Tap(window->redemptionTextInputField.get(), 0.05f);
    input_.TypeText(text);
  }
  // Picks out the redeem requests by path, so the sign-in made by the constructor does not count.
  // What it returns are copies of the requests received since the last ClearReceived.
  std::vector<localserver::ReceivedRequest> Redemptions() const {
    std::vector<localserver::ReceivedRequest> out;
    for (const auto& r : server_.received()) {
      if (r.path == "/api/gift-code/redeem") out.push_back(r);
    }
    return out;
  }
  // A cell counts only while its own object is switched on.
  int ShownCells() const {
    int n = 0;
    for (auto* cell :
         window->windowReward->gameObject->GetComponentsInChildren<GameView::GameSettingView::RewardItem>())
      n += cell->gameObject->activeSelf() ? 1 : 0;
    return n;
  }

  MainSettingView* view = nullptr;
  RedemptionCodeInputWindow* window = nullptr;
};

TEST_F(GiftCodeTest, TheBoxOpensEmptyUnderItsPlaceholderAndAnEmptyBoxSendsNothing) {
  ASSERT_NE(window, nullptr);
  Tap(view->buttonRedemption.get());
  auto* field = window->redemptionTextInputField.get();
  EXPECT_EQ(field->text(), "");
  // The field holds its placeholder under a more general type; the cast gives null if it is not a
  // text, and the next check stops the test there.
  auto* placeholder = dynamic_cast<engine::Text*>(field->placeholder.get());
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(placeholder->text(), "code here_");
  EXPECT_TRUE(placeholder->enabled());
  EXPECT_EQ(window->inputFieldWarning->text(), "");

  // The wait that follows gives a wrongly sent request time to reach the server; without it an
  // empty list would prove little.
  Tap(window->buttonSubmit.get());
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_TRUE(Redemptions().empty());
  EXPECT_EQ(window->inputFieldWarning->text(), "Please enter a gift code!");

  // Typed text hides the placeholder; reopening empties the box and the warning.
  TypeInBox("ABC");
  EXPECT_EQ(field->text(), "ABC");
  EXPECT_FALSE(placeholder->enabled());
  Tap(window->buttonClose.get());
  Tap(view->buttonRedemption.get());
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(placeholder->enabled());
  EXPECT_EQ(window->inputFieldWarning->text(), "");
}

// The order of the rows matters, since three of them use the same code. The offline try must not
// use it up, so the next one still pays two rewards, and only the last meets the answer that it
// was already redeemed.
TEST_F(GiftCodeTest, ARedeemedCodeListsItsRewardsAndARejectedOneKeepsTheTextAndSaysWhy) {
  ASSERT_NE(window, nullptr);
  Tap(view->buttonRedemption.get());
  struct Case {
    std::string code;
    std::string warning;  // after the answer
    int cells;            // reward cells shown
    std::string textAfter;
    bool offline = false;  // no network at the submit: nothing is sent
  };
  const Case cases[] = {
      {"NOSUCHCODE", "This gift code is not valid.", 0, "NOSUCHCODE"},
      {"WELCOMEABOARD", APICaller::MESSAGE_NO_CONNECTION, 0, "WELCOMEABOARD", true},
      {"WELCOMEABOARD", "", 2, ""},
      {"WELCOMEABOARD", "You have already redeemed this gift code.", 0, "WELCOMEABOARD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code + (c.offline ? " offline" : ""));
    server_.ClearReceived();
    // Set in each round, both ways, because a forced state stays: the offline row would otherwise
    // cut off the two after it.
    engine::Reachability::Force(c.offline ? engine::NetworkReachability::NotReachable
                                          : engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // A rejected code stays in the box, so the one from the round before has to go before the next
    // is typed.
    window->redemptionTextInputField->SetText(std::string());
    eng().RunSeconds(2.5f);  // a reward window from before closes
    ASSERT_FALSE(window->windowReward->isOn());
    TypeInBox(c.code);
    // A marker no answer produces. The wait below ends when it is replaced, which also works for
    // the successful row, where the warning becomes empty.
    window->inputFieldWarning->SetText("stale");
    Tap(window->buttonSubmit.get(), 0.0f);
    ASSERT_TRUE(PumpUntil([&] { return window->inputFieldWarning->text() != "stale"; }));
    eng().RunSeconds(0.3f);

    const auto sent = Redemptions();
    // Also guards the access to the first entry below.
    ASSERT_EQ(sent.size(), c.offline ? 0u : 1u);
    if (!c.offline) {
      EXPECT_EQ(sent[0].method, "POST");
      EXPECT_EQ(sent[0].fields, (std::vector<std::pair<std::string, std::string>>{{"code", c.code}}));
    }
    EXPECT_EQ(window->inputFieldWarning->text(), c.warning);
    EXPECT_EQ(window->redemptionTextInputField->text(), c.textAfter);
    EXPECT_EQ(window->windowReward->isOn(), c.cells > 0);
    // Counted only when rewards are due. For a rejected code the reward window being off is
    // enough, whatever cells the row before left in it.
    if (c.cells > 0) EXPECT_EQ(ShownCells(), c.cells);
    EXPECT_TRUE(window->isOn());
  }
}

// ---------------------------------------------------------------- layout

TEST_F(SettingsTest, EveryTextFitsItsBoxAndTheControlsDoNotOverlap) {
  MainSettingView* view = OpenSettings();
  ASSERT_NE(view, nullptr);
  // The longest texts the warning labels take.
  view->windowLogout->warningText->SetText(std::string(LogoutWindow::MESSAGE_FAILED) + " " +
                                           APICaller::MESSAGE_NO_CONNECTION);
  view->windowDeleteAccount->warningText->SetText(std::string(DeleteAccountWindow::MESSAGE_FAILED) + " " +
                                                  APICaller::MESSAGE_NO_CONNECTION);
  view->windowRedemptionInput->inputFieldWarning->SetText("You have already redeemed this gift code.");

  // Guards against an empty pass: if the search found no labels, the loop would check nothing and
  // still succeed.
  int measured = 0;
  // The flag takes in inactive objects too, so the texts of windows that are off are measured as
  // well.
  for (engine::Text* label : view->gameObject->GetComponentsInChildren<engine::Text>(true)) {
    if (label->GetComponentInParent<RewardWindow>() != nullptr) continue;  // laid out by its own widget
    ++measured;
    SCOPED_TRACE(label->gameObject->name + ": " + label->text());
    const engine::Vector2 box = label->rectTransform()->sizeDelta();
    // A wrapping label is measured at its box's width, so too much text shows up as height. One
    // that does not wrap gets a width it cannot fill, stays on its line, and shows up as too wide.
    const engine::Vector2 size = label->GetPreferredValues(label->text(), label->wordWrap() ? box.x : 100000.0f);
    EXPECT_LE(size.x, box.x);
    EXPECT_LE(size.y, box.y);
  }
  EXPECT_GT(measured, 20) << "every caption, title, message and warning";

  // The view's own controls, apart from each other and inside the panel.
  struct Box {
    std::string name;
    engine::Vector3 min, max;
  };
  std::vector<Box> boxes;
  for (engine::Selectable* control : std::vector<engine::Selectable*>{
           view->buttonClose.get(), view->sliderVolume_Bgm.get(), view->sliderVolume_Sfx.get(),
           view->buttonRedemption.get(), view->buttonLogout.get(), view->buttonDeleteAccount.get()}) {
    const auto corners = control->rectTransform()->GetWorldCorners();
    // Opposite corners, the lower left and the upper right, are enough to describe an upright
    // rectangle.
    boxes.push_back({control->gameObject->name, corners[0], corners[2]});
  }
  const auto panel = static_cast<engine::RectTransform*>(view->transform)->GetWorldCorners();
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_GE(boxes[i].min.x, panel[0].x) << boxes[i].name;
    EXPECT_GE(boxes[i].min.y, panel[0].y) << boxes[i].name;
    EXPECT_LE(boxes[i].max.x, panel[2].x) << boxes[i].name;
    EXPECT_LE(boxes[i].max.y, panel[2].y) << boxes[i].name;
    // Starting after i checks each pair once and never a control against itself: six controls give
    // 15 pairs.
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      // Two boxes are apart if one ends before the other begins on either axis. Touching edges
      // pass: spans of 0 to 100 and 100 to 200 do not overlap.
      const bool apart = boxes[i].max.x <= boxes[j].min.x || boxes[j].max.x <= boxes[i].min.x ||
                         boxes[i].max.y <= boxes[j].min.y || boxes[j].max.y <= boxes[i].min.y;
      EXPECT_TRUE(apart) << boxes[i].name << " and " << boxes[j].name;
    }
  }
  // The panel fits the 1080 x 1920 screen.
  EXPECT_GE(panel[0].x, 0.0f);
  EXPECT_LE(panel[2].x, 1080.0f);
  EXPECT_GE(panel[0].y, 0.0f);
  EXPECT_LE(panel[2].y, 1920.0f);
}

}  // namespace
