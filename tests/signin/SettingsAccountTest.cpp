// Logging out and deleting the account from the settings view, against the
// local game server: what the server receives, what the device keeps, and
// where the player ends up; and what a refusal leaves in place.
#include <gtest/gtest.h>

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

struct AccountCase {
  const char* name;
  bool deletion;       // the delete window; else the logout window
  const char* method;  // what the server receives
  const char* path;
  const char* failure;  // the window's own words when the server refuses
};

std::ostream& operator<<(std::ostream& out, const AccountCase& c) { return out << c.name; }

const AccountCase kCases[] = {
    {"Logout", false, "POST", "/api/auth/logout", "Could not log out."},
    {"DeleteAccount", true, "DELETE", "/api/me", "Could not delete the account."},
};

class SettingsAccountTest : public settingstest::SettingsTest, public ::testing::WithParamInterface<AccountCase> {
 protected:
  // A signed-in player in the restaurant with the HUD and the settings view
  // up, with stored values of every kind, and the staff hints running.
  void SetUp() override {
    token = SignIn();
    data_->userID = 42;
    Saver::SaveToken(token);
    Saver::StoreFbAccessToken("fb-token");
    Saver::SaveFacebookID("fb-id");
    Saver::SaveVol_BGM(0.2f);
    Saver::SaveVol_SFX(0.8f);
    Saver::Save(27, "Suffix_customer_intro_comic");  // an intro seen
    engine::PlayerPrefs::SetString("PLAYER_DATA", "{}");
    ASSERT_TRUE(Saver::Load(27, "Suffix_customer_intro_comic"));
    Enter("Restaurant");
    views_->Show(ViewId::ShipMenuView);
    view = OpenSettings();
    ASSERT_NE(view, nullptr);
    hints_->Run();
    server_.ClearReceived();
  }

  AccountExitWindow* Window() const {
    if (GetParam().deletion) return view->windowDeleteAccount.get();
    return view->windowLogout.get();
  }
  engine::Button* OpenButton() const {
    return GetParam().deletion ? view->buttonDeleteAccount.get() : view->buttonLogout.get();
  }
  engine::Button* ConfirmButton() const {
    if (GetParam().deletion) return view->windowDeleteAccount->buttonDelete.get();
    return view->windowLogout->buttonLogout.get();
  }
  void OpenAndConfirm() {
    Tap(OpenButton());
    ASSERT_TRUE(Window()->isFullyOn());
    Tap(ConfirmButton(), 0.0f);
  }

  // Everything the player had on the device is still there.
  void ExpectNothingWiped() const {
    EXPECT_EQ(Saver::LoadToken(), token);
    EXPECT_EQ(Saver::LoadFacebookAccessToken(), "fb-token");
    EXPECT_EQ(Saver::LoadFacebookID(), "fb-id");
    EXPECT_FLOAT_EQ(Saver::LoadVol_BGM(), 0.2f);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("PLAYER_DATA"));
    EXPECT_EQ(data_->userID, 42);
    EXPECT_EQ(data_->bearerTokenSaved, token);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Restaurant");
    EXPECT_TRUE(Window()->isFullyOn()) << "the window stays on";
    EXPECT_TRUE(hints_->isRun);
  }

  std::string token;
  MainSettingView* view = nullptr;
};

TEST_P(SettingsAccountTest, SuccessReturnsToSignInWithTheDeviceWipedButItsVolumes) {
  OpenAndConfirm();
  ASSERT_TRUE(PumpUntil([] { return engine::SceneManager::GetActiveScene().name == "Login_Register"; }));
  eng().RunFrames(3);

  const auto received = server_.received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].method, GetParam().method);
  EXPECT_EQ(received[0].path, GetParam().path);
  EXPECT_TRUE(received[0].fields.empty());

  // The sign-in scene replaced the restaurant and the sign-in view is the only view up.
  EXPECT_EQ(ActiveViews(), std::vector<ViewId>{ViewId::LoginSignUpView});
  // The sign-in values are gone from both stores, and the rest of the store
  // too but the volumes, which are the device's settings.
  EXPECT_EQ(Saver::LoadToken(), "");
  EXPECT_EQ(Saver::LoadFacebookAccessToken(), "");
  EXPECT_EQ(Saver::LoadFacebookID(), "");
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("PLAYER_DATA"));
  EXPECT_FLOAT_EQ(Saver::LoadVol_BGM(), 0.2f);
  EXPECT_FLOAT_EQ(Saver::LoadVol_SFX(), 0.8f);
  data_->userID = 42;  // the same player signing in again sees the intro again
  EXPECT_FALSE(Saver::Load(27, "Suffix_customer_intro_comic"));
  data_->userID = 0;
  // The player data was reset, and no request carries the old token.
  EXPECT_EQ(data_->bearerTokenSaved, "");
  EXPECT_EQ(data_->profileData.id, 0);
  if (!GetParam().deletion) EXPECT_FALSE(hints_->isRun) << "a logout stops the staff hints";

  // Next time, the sliders show the player's volumes still.
  views_->Show(ViewId::MainSettingView);
  eng().RunFrames(2);
  EXPECT_FLOAT_EQ(view->sliderVolume_Bgm->value(), 0.2f);
  EXPECT_FLOAT_EQ(view->sliderVolume_Sfx->value(), 0.8f);
}

TEST_P(SettingsAccountTest, ARefusalLeavesEverythingInPlaceAndSaysWhy) {
  localserver::Failure failure;
  failure.status = 500;
  failure.message = "The server is busy.";
  server_.InjectFailure(GetParam().deletion ? "me" : "auth/logout", failure);
  Window()->warningText->SetText("stale");
  OpenAndConfirm();
  ASSERT_TRUE(PumpUntilIdle());
  eng().RunSeconds(3);

  EXPECT_EQ(Window()->warningText->text(), std::string(GetParam().failure) + " The server is busy.");
  ExpectNothingWiped();
  EXPECT_EQ(ActiveViews(), (std::vector<ViewId>{ViewId::ShipMenuView, ViewId::MainSettingView}));
  EXPECT_TRUE(Logged("Error api returns: "));

  // Opening the window again clears the old reason.
  Tap(Window()->buttonClose.get());
  Tap(OpenButton());
  EXPECT_EQ(Window()->warningText->text(), "");
}

TEST_P(SettingsAccountTest, WithoutNetworkNothingIsSentAndTheNoInternetViewTellsThePlayer) {
  engine::Reachability::Force(engine::NetworkReachability::NotReachable);
  OpenAndConfirm();
  eng().RunSeconds(3);

  EXPECT_TRUE(server_.received().empty());
  EXPECT_EQ(Shown(ViewId::NotificationView_NoInternet), 1);
  // The window stays, saying why in the player's words.
  EXPECT_TRUE(Window()->isOn());
  EXPECT_EQ(Window()->warningText->text(), std::string(GetParam().failure) + " " + APICaller::MESSAGE_NO_CONNECTION);
  ExpectNothingWiped();
}

// Without the sign-in scene the load would never end, while the server has
// already let the player go: the player still ends at sign-in.
class NoSignInSceneTest : public settingstest::SettingsTest {
 protected:
  NoSignInSceneTest() : SettingsTest(false) {}
};

TEST_F(NoSignInSceneTest, ALogoutStillEndsAtSignIn) {
  Saver::SaveToken(SignIn());
  Enter("Restaurant");
  MainSettingView* view = OpenSettings();
  ASSERT_NE(view, nullptr);
  view->PressLogout();
  view->windowLogout->Confirm();
  ASSERT_TRUE(PumpUntil([this] { return ActiveViews() == std::vector<ViewId>{ViewId::LoginSignUpView}; }));
  EXPECT_EQ(Saver::LoadToken(), "");
  EXPECT_EQ(data_->bearerTokenSaved, "");
  EXPECT_TRUE(Logged("The sign-in scene is not in the build", engine::LogType::Warning));
}

INSTANTIATE_TEST_SUITE_P(Windows, SettingsAccountTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<AccountCase>& info) { return info.param.name; });

}  // namespace
