// The game in a window while its game server is away (stopped) and back
// (started again on the same port and data folder): a returning player
// waits at the no-internet view and enters once the server answers, the
// e-mail entry says why and keeps the address, and a purchase confirmed
// meanwhile leaves no loading pop-up and the shop usable.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/desktop/Picture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/DDOL.h"
#include "frame/Scenes/LoadingPopupView.h"
#include "frame/ViewManager.h"
#include "frame/Views/BaseView.h"
#include "frame/Widgets/Banners.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "server/Saver.h"
#include "shops/PremiumShopCellView.h"
#include "shops/PremiumShopView.h"
#include "signin/EnterEmailView.h"
#include "signin/LoginSignUpView.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/GameWindowFixture.h"
#include "tests/support/server/PortHold.h"
#include "ui/Internet/NoInternetView.h"

namespace {

using engine::desktop::Picture;

// Takes the game server away and brings it back under a running game, then checks what the player
// sees and whether play goes on. ServerAway notes the port that ServerBack needs, so the two are
// called in that order, and the held port has to be released before the server can start on it
// again. The derived fixtures differ in what they prepare before launch: one leaves a saved
// sign-in and no server, the other a saved sign-in with the server up. The tests drive the views
// by clicks and wait on conditions with a frame limit instead of sleeping.
class ConnectionWindowTest : public desktoptest::GameWindowTest {
 protected:
  void ServerAway() {
    // The port is read while the server still runs, since ServerBack has to start on the same
    // number.
    port_ = server_.port();
    server_.Stop();
    away_.Hold(port_);
  }
  void ServerBack() {
    away_.Release();
    // The same port keeps the address the game already uses valid, and the same data folder keeps
    // accounts and balances. Coming up on another port counts as a failure.
    ASSERT_EQ(server_.Start(port_, server_.dataDir()), port_) << server_.lastError();
  }
  // Looks in the log, so it tells that the toast was raised at some time, not that it still shows.
  // A test that cares about the window checks ToastView as well.
  bool Toasted(const std::string& text) const { return Logged("Toast: " + text); }
  static Internet::NoInternetView* NoInternet() {
    // Null when the view found is of another type, so callers assert the result before they use
    // it.
    return dynamic_cast<Internet::NoInternetView*>(View(ViewId::NotificationView_NoInternet));
  }
  // The server is back: Retry on the no-internet view, which goes once the server answered.
  void RetryUntilTheServerAnswers() {
    Internet::NoInternetView* view = NoInternet();
    ASSERT_NE(view, nullptr);
    // The view may also go by itself before Retry can be clicked. Either outcome ends the wait,
    // and the click below is made only if the view is still up.
    ASSERT_TRUE(FramesUntil([view] { return view->btnRetry->interactable() || !Active(ViewId::NotificationView_NoInternet); }));
    if (Active(ViewId::NotificationView_NoInternet)) ClickOn(view->btnRetry->gameObject);
    ASSERT_TRUE(FramesUntil([] { return !Active(ViewId::NotificationView_NoInternet); }));
    Frames(20);
  }

  int port_ = 0;
  testsupport::PortHold away_;
};

class ReturningPlayerWindowTest : public ConnectionWindowTest {
 protected:
  // The order matters: signing in needs a running server, and the token has to be saved before the
  // game launches. Only then does the server go, so the game starts with a token it cannot check.
  void BeforeLaunch() override {
    token_ = SignInDirect("returning@example.org");
    GameData::Saver::SaveToken(token_);
    ServerAway();
  }
  std::string token_;
};

TEST_F(ReturningPlayerWindowTest, WaitsAtTheNoInternetViewWithItsRetryAndEntersOnceTheServerAnswers) {
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::NotificationView_NoInternet); }, 2400));
  Internet::NoInternetView* view = NoInternet();
  ASSERT_NE(view, nullptr);
  // The view can appear with a check still under way. The status text and the button are looked at
  // only after that check has ended.
  ASSERT_TRUE(FramesUntil([view] { return !view->checking() && view->btnRetry->interactable(); }));
  Frames(30);
  EXPECT_EQ(view->txtStatus->text(), APICaller::MESSAGE_NO_CONNECTION);
  const Picture shot = Shot("server-away");
  ExpectButtonDrawn(shot, view->btnRetry.get(), "button");
  EXPECT_FALSE(Active(ViewId::LoginSignUpView)) << "the saved sign-in is not dropped";

  // Retry while the server is still away: the view stays.
  ClickOn(view->btnRetry->gameObject);
  ASSERT_TRUE(FramesUntil([view] { return !view->checking(); }));
  Frames(10);
  EXPECT_TRUE(Active(ViewId::NotificationView_NoInternet));
  EXPECT_FALSE(Active(ViewId::LoginSignUpView));

  // The server is back: Retry, and the entry loading goes on to the restaurant.
  ServerBack();
  ClickOn(view->btnRetry->gameObject);
  WaitForTheRestaurant();
  EXPECT_FALSE(Active(ViewId::NotificationView_NoInternet));
  // The token is the one saved before launch, so the player got in without a new sign-in.
  EXPECT_EQ(GameData::Saver::LoadToken(), token_);
  EXPECT_GT(Ddol()->DataManager->userID, 0);
}

TEST_F(ConnectionWindowTest, TheEmailEntryWithTheServerAwaySaysWhyAndKeepsTheAddress) {
  // The sign-in view can be active while the splash is still up, so the wait is for both: the view
  // there and the splash gone.
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::LoginSignUpView) && !Active(ViewId::Loading_Splash); }));
  Frames(60);
  auto* choice = dynamic_cast<LoginSignUpView*>(View(ViewId::LoginSignUpView));
  ClickOn(choice->btnLoginBy_Email->gameObject);
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::EnterEmailView); }, 120));
  Frames(40);
  auto* entry = dynamic_cast<EnterEmailView*>(View(ViewId::EnterEmailView));
  ASSERT_NE(entry, nullptr);
  // The click gives the field the focus, without which the typed text would have nowhere to go.
  ClickOn(entry->_registerEmailInputField->gameObject, 30);
  const std::string email = "away.player@example.org";
  std::string why;
  ASSERT_TRUE(desktoptest::TypeText(*window_, email, why)) << why;
  Frames(2);

  // The server goes only after launch and typing, so the code request is the step that meets the
  // missing server.
  ServerAway();
  ClickOn(entry->gameObject, "BtnGetOtp");
  ASSERT_TRUE(FramesUntil([entry] { return !entry->_registerErrorText->text().empty(); }, 600));
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::EnterEmailView) && !Active(ViewId::OtpView); }));
  Frames(40);
  EXPECT_EQ(entry->_registerErrorText->text(), APICaller::MESSAGE_NO_CONNECTION);
  EXPECT_EQ(entry->_registerEmailInputField->text(), email) << "the typed address stays";
  EXPECT_TRUE(Logged("Couldn't connect to server")) << "the cause is in the log";
  EXPECT_TRUE(Active(ViewId::NotificationView_NoInternet)) << "it waits over the entry";
  Shot("email-server-away");

  // Back again: the same address gets its code with one click.
  ServerBack();
  RetryUntilTheServerAnswers();
  // The server's return alone does not clear the message or the address. The entry stays as it was
  // until the player asks for the code again.
  EXPECT_EQ(entry->_registerErrorText->text(), APICaller::MESSAGE_NO_CONNECTION);
  EXPECT_EQ(entry->_registerEmailInputField->text(), email);
  Shot("email-server-back");
  ClickOn(entry->gameObject, "BtnGetOtp");
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::OtpView); }, 600));
}

class PurchaseWindowTest : public ConnectionWindowTest {
 protected:
  void BeforeLaunch() override { GameData::Saver::SaveToken(SignInDirect("buyer@example.org")); }
};

TEST_F(PurchaseWindowTest, APurchaseConfirmedWhileTheServerIsAwayLeavesNoLoadingAndTheShopBuysOnceItIsBack) {
  WaitForTheRestaurant();
  DataManager* data = Ddol()->DataManager.get();
  engine::GameObject* hud = View(ViewId::ShipMenuView)->gameObject;
  ClickOn(hud, "BtnRightMenu");
  Frames(15);
  ClickOn(hud, "ItemPremiumShop");
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::PremiumShop); }));
  auto* shop = dynamic_cast<PremiumShopView*>(View(ViewId::PremiumShop));
  // The shop view is active before its data is there, and the cells searched below depend on that
  // data.
  ASSERT_TRUE(FramesUntil([shop] { return !shop->shopData.empty(); }));
  ClickOn(shop->gameObject, "TabShells");
  ASSERT_TRUE(FramesUntil([shop] { return shop->shellCateItem->IsOn; }));
  Frames(20);
  PremiumShopCellView* bag = nullptr;
  for (const auto& cell : shop->ListOf(GameData::CatePremiumShopID::Shells)->psCells) {
    if (cell->hasItem() && cell->item().id == 3) bag = cell.get();  // 20 pearls for 5000 shells
  }
  ASSERT_NE(bag, nullptr);
  // Both balances are kept from before the first try: the failed purchase must leave them equal,
  // and the later one is measured against them.
  const int pearls = data->pearl;
  const std::int64_t shells = data->shell;

  ClickOn(bag->gameObject, "BtnBuy");
  ASSERT_TRUE(FramesUntil([shop] { return shop->confirmBuyingPS->window->isFullyOn(); }));
  // The server goes between opening the confirmation and answering yes, so the shop and its prices
  // are loaded and only the purchase itself fails.
  ServerAway();
  ClickOn(shop->confirmBuyingPS->yesButton->gameObject);
  ASSERT_TRUE(FramesUntil([this] { return Toasted(APICaller::MESSAGE_NO_CONNECTION); }, 600));
  Frames(30);
  auto* toast = dynamic_cast<ToastView*>(View(ViewId::ToastView));
  ASSERT_NE(toast, nullptr);
  EXPECT_TRUE(Active(ViewId::ToastView)) << "the reason shows in the window";
  EXPECT_EQ(toast->tmpMessage->text(), APICaller::MESSAGE_NO_CONNECTION);
  Frames(30);
  EXPECT_EQ(data->pearl, pearls);
  EXPECT_EQ(data->shell, shells);
  EXPECT_TRUE(Active(ViewId::NotificationView_NoInternet));
  Shot("purchase-server-away");

  // The shop takes the same purchase once the server is back; the balances are the server's.
  ServerBack();
  RetryUntilTheServerAnswers();
  EXPECT_TRUE(Active(ViewId::PremiumShop)) << "the shop is still there";
  EXPECT_FALSE(shop->_loadingView->gameObject->activeSelf()) << "no loading pop-up left";
  ClickOn(bag->gameObject, "BtnBuy");
  ASSERT_TRUE(FramesUntil([shop] { return shop->confirmBuyingPS->window->isFullyOn(); }));
  ClickOn(shop->confirmBuyingPS->yesButton->gameObject);
  // The pearls paid and the closed loading pop-up are awaited together, as either may come first.
  // Exactly 20 pearls less also shows that the failed try was not charged later.
  ASSERT_TRUE(FramesUntil([&] { return data->pearl == pearls - 20 && !shop->_loadingView->gameObject->activeSelf(); }));
  EXPECT_EQ(data->shell, shells + 5000);
}

}  // namespace
