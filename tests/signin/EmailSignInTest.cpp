// The e-mail path: address, mailed code, check, and the game starts.
#include <gtest/gtest.h>

#include "engine/net/Reachability.h"
#include "engine/storage/KeyValueStore.h"
#include "server/APICaller.h"
#include "server/Saver.h"
#include "signin/EnterEmailView.h"
#include "signin/LoginSignUpView.h"
#include "signin/OTPView.h"
#include "tests/signin/SignInFixture.h"

namespace signintest {
namespace {

class EmailSignInTest : public SignInTest {
 protected:
  EnterEmailView* ReachEmailEntry() {
    auto* choice = Open<LoginSignUpView>(ViewId::LoginSignUpView);
    Tap(choice->gameObject, "BtnLoginBy_Email");
    eng().RunSeconds(0.5f);
    return dynamic_cast<EnterEmailView*>(views_->GetView(ViewId::EnterEmailView));
  }

  // Through the choice and the e-mail entry to the code entry, with the
  // mail delivered; the countdown has begun.
  OTPView* ReachCodeEntry(const std::string& email) {
    EnterEmailView* entry = ReachEmailEntry();
    EXPECT_NE(entry, nullptr);
    if (entry == nullptr) return nullptr;
    const int sent = Requests("/api/auth/send-email-otp");
    entry->_registerEmailInputField->SetText(email);
    Tap(entry->gameObject, "BtnGetOtp");
    eng().RunSeconds(0.6f);
    EXPECT_TRUE(PumpUntil([&] { return Requests("/api/auth/send-email-otp") == sent + 1; }));
    EXPECT_TRUE(PumpUntilIdle());
    return dynamic_cast<OTPView*>(views_->GetView(ViewId::OtpView));
  }

  std::string CodeFor(const std::string& email) {
    return localserver::LatestOutboxCode(server_.dataDir(), email).value_or("");
  }

  // Opens the keyboard, types, and closes it again.
  void TypeAndClose(OTPView* otp, const std::string& typed) {
    otp->OnInputFieldSelected();
    eng().RunSeconds(0.3f);
    otp->_otpInputField->SetText(typed);
    otp->OnInputFieldDeselected();
    eng().RunSeconds(0.3f);
  }

  int Requests(const std::string& path) const {
    int n = 0;
    for (const auto& r : server_.received()) n += r.path == path ? 1 : 0;
    return n;
  }
  int VerifyRequests() const { return Requests("/api/auth/verify-email-otp"); }
};

TEST_F(EmailSignInTest, TheMailedCodeSignsInAndStartsTheGame) {
  struct Case {
    bool existingAccount;
    ViewId next;
  };
  const Case cases[] = {{true, ViewId::EnterGameVideo}, {false, ViewId::StoryLineViewBeginning}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.existingAccount ? "existing account" : "first sign-up");
    const std::string email = "player" + std::to_string(n++) + "@example.org";
    if (c.existingAccount) SignInDirect(email);
    OTPView* otp = ReachCodeEntry(email);
    ASSERT_NE(otp, nullptr);
    EXPECT_EQ(Current(), ViewId::OtpView);
    EXPECT_EQ(data_->EmailLoginEntered, email);

    const std::string code = CodeFor(email);
    // Closing the keyboard on four digits checks them, without the confirm button.
    TypeAndClose(otp, code);
    ASSERT_TRUE(SignedInAs(c.next));
    EXPECT_FALSE(data_->bearerTokenSaved.empty());
    EXPECT_EQ(GameData::Saver::LoadToken(), data_->bearerTokenSaved);
    EXPECT_TRUE(otp->iconBear->activeSelf());
    EXPECT_FALSE(otp->_otpTimerBegan);

    const auto received = server_.received();
    const auto& verify = received.back();
    EXPECT_EQ(verify.path, "/api/auth/verify-email-otp");
    const std::vector<std::pair<std::string, std::string>> fields{{"email", email}, {"otp_token", code}};
    EXPECT_EQ(verify.fields, fields);
    // Logs never carry the code or the token.
    for (const auto& line : Lines()) {
      EXPECT_EQ(line.text.find(data_->bearerTokenSaved), std::string::npos) << line.text;
    }
  }
}

TEST_F(EmailSignInTest, AWrongCodeShowsTheServersMessageAndLetsThePlayerTryAgain) {
  const std::string email = "wrong@example.org";
  OTPView* otp = ReachCodeEntry(email);
  ASSERT_NE(otp, nullptr);
  const std::string code = CodeFor(email);
  TypeAndClose(otp, code == "1234" ? "4321" : "1234");
  ASSERT_TRUE(PumpUntil([&] { return !otp->_callingApiVerify; }));
  EXPECT_EQ(Current(), ViewId::OtpView);
  EXPECT_TRUE(otp->_otpErrorText->gameObject->activeSelf());
  EXPECT_EQ(otp->_otpErrorText->text(), "OTP is incorrect.");
  EXPECT_TRUE(otp->_otpInputField->gameObject->activeSelf());
  EXPECT_TRUE(otp->canvasGroup->interactable);

  // Opening the keyboard again clears the old attempt; the right code works.
  otp->OnInputFieldSelected();
  EXPECT_EQ(otp->_otpErrorText->text(), "");
  EXPECT_FALSE(otp->_otpErrorText->gameObject->activeSelf());
  eng().RunSeconds(0.3f);
  otp->_otpInputField->SetText(code);
  otp->OnInputFieldDeselected();
  EXPECT_TRUE(SignedInAs(ViewId::StoryLineViewBeginning));
  EXPECT_EQ(VerifyRequests(), 2);
}

TEST_F(EmailSignInTest, OnlyAFullCodeIsSentAndOnlyOnce) {
  OTPView* otp = ReachCodeEntry("once@example.org");
  ASSERT_NE(otp, nullptr);
  engine::GameObject* view = otp->gameObject;

  // Three digits and the keyboard closed: nothing goes out.
  TypeAndClose(otp, "123");
  EXPECT_EQ((std::vector<std::string>{otp->_opt1, otp->_otp2, otp->_otp3, otp->_otp4}),
            (std::vector<std::string>{"1", "2", "3", ""}));
  EXPECT_EQ(otp->_otpCodeInputText3->text(), "3");
  Tap(view, "BtnConfirm");
  EXPECT_EQ(otp->_otpErrorText->text(), "Please enter valid OTP!");
  EXPECT_TRUE(otp->_otpErrorText->gameObject->activeSelf());
  EXPECT_EQ(VerifyRequests(), 0);

  // Five typed characters leave the four boxes as they were.
  otp->EnterOtpCode("98765");
  EXPECT_EQ(otp->_opt1, "1");

  // Four digits: closing the keyboard checks them; confirm meanwhile sends nothing more.
  // The server holds its answer back so the check is still pending, however
  // fast the machine.
  localserver::Failure slow;
  slow.delayMs = 2000;
  slow.count = 1;
  server_.InjectFailure("auth/verify-email-otp", slow);
  TypeAndClose(otp, "0000");
  EXPECT_TRUE(otp->_callingApiVerify);
  otp->PressBtn_Confirm(static_cast<engine::RectTransform*>(ButtonIn(view, "BtnConfirm")->transform));
  eng().RunSeconds(0.2f);
  ASSERT_TRUE(PumpUntil([&] { return !otp->_callingApiVerify; }));
  EXPECT_EQ(VerifyRequests(), 1);
}

TEST_F(EmailSignInTest, ACheckThatGetsNoAnswerStillEndsTheCheck) {
  // Offline nothing is sent; a 401 shows the unauthenticated view. Neither
  // calls back, and the code screen must not stay stuck "checking".
  for (const bool offline : {true, false}) {
    SCOPED_TRACE(offline ? "offline" : "401");
    const std::string email = offline ? "offline@example.org" : "rejected@example.org";
    OTPView* otp = ReachCodeEntry(email);
    ASSERT_NE(otp, nullptr);
    const int before = VerifyRequests();
    if (offline) {
      engine::Reachability::Force(engine::NetworkReachability::NotReachable);
    } else {
      localserver::Failure failure;
      failure.status = 401;
      failure.count = 1;
      server_.InjectFailure("auth/verify-email-otp", failure);
    }
    TypeAndClose(otp, CodeFor(email));
    ASSERT_TRUE(PumpUntil([&] { return !otp->_callingApiVerify; }));
    EXPECT_TRUE(otp->canvasGroup->interactable);
    EXPECT_TRUE(otp->_otpInputField->gameObject->activeSelf());
    if (offline) {
      EXPECT_EQ(VerifyRequests(), before);
      EXPECT_EQ(Shown(ViewId::NotificationView_NoInternet), 1);
      // With the network back the same screen checks the code.
      engine::Reachability::Force(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
      TypeAndClose(otp, CodeFor(email));
      EXPECT_TRUE(SignedInAs(ViewId::StoryLineViewBeginning));
      EXPECT_EQ(VerifyRequests(), before + 1);
    } else {
      EXPECT_EQ(VerifyRequests(), before + 1);
      // The unauthenticated view takes the player back to the choice.
      EXPECT_TRUE(PumpUntil([&] { return Current() == ViewId::LoginSignUpView; }, 400));
    }
  }
}

TEST_F(EmailSignInTest, ACodeRefusedForNowBringsBackTheEntryWithTheServersReason) {
  // A server that sends one code per address in its window.
  server_.Stop();
  localserver::ServerSettings settings;
  settings.otpMaxSendsPerAddress = 1;
  server_.SetSettings(settings);
  ASSERT_GT(server_.Start(0, folder_.File("server")), 0) << server_.lastError();
  UseLocalServer();
  ASSERT_NE(ReachCodeEntry("twice@example.org"), nullptr);
  Tap(views_->GetView(ViewId::OtpView)->gameObject, "BtnBack");
  eng().RunSeconds(0.5f);

  auto* entry = dynamic_cast<EnterEmailView*>(views_->GetView(ViewId::EnterEmailView));
  ASSERT_EQ(Current(), ViewId::EnterEmailView);
  // The refusal comes at once: in frames of a millisecond, well before the
  // code entry's show (a quarter of a second) has ended.
  entry->_registerEmailInputField->SetText("twice@example.org");
  const int sent = Requests("/api/auth/send-email-otp");
  Tap(entry->gameObject, "BtnGetOtp");
  const auto answered = [&] {
    return Requests("/api/auth/send-email-otp") == sent + 1 && engine::HttpClient::Current().activeCount() == 0;
  };
  for (int i = 0; i < 5000 && !answered(); ++i) {
    engine::HttpClient::WaitForActivity(10);
    eng().Step(0.001f);
  }
  ASSERT_TRUE(answered());
  eng().RunSeconds(0.6f);
  EXPECT_EQ(Current(), ViewId::EnterEmailView);
  EXPECT_TRUE(entry->gameObject->activeInHierarchy());
  EXPECT_FALSE(views_->GetView(ViewId::OtpView)->gameObject->activeInHierarchy()) << "no code entry over it";
  EXPECT_EQ(entry->_registerErrorText->text(),
            "Too many codes were asked for this address. Please try again in 15 minutes.");
  EXPECT_EQ(entry->_registerEmailInputField->text(), "twice@example.org") << "the typed address stays";
  EXPECT_TRUE(entry->canvasGroup->interactable) << "the player can go on";
}

TEST_F(EmailSignInTest, AMailThatCannotGoOutBringsBackTheEntryWithWhyAndTheTypedAddress) {
  for (servertest::Unreachable how : servertest::kUnreachableWays) {
    SCOPED_TRACE(ToString(how));
    const std::string email =
        std::string(how == servertest::Unreachable::NoNetwork ? "offline" : "away") + "@example.org";
    EnterEmailView* entry = ReachEmailEntry();
    ASSERT_NE(entry, nullptr);
    const int noInternet = Shown(ViewId::NotificationView_NoInternet);
    LoseTheServer(how);
    entry->_registerEmailInputField->SetText(email);
    Tap(entry->gameObject, "BtnGetOtp");
    ASSERT_TRUE(PumpUntil([&] { return Current() == ViewId::EnterEmailView && !entry->_registerErrorText->text().empty(); }));
    eng().RunSeconds(0.6f);
    EXPECT_EQ(entry->_registerErrorText->text(), APICaller::MESSAGE_NO_CONNECTION);
    EXPECT_EQ(entry->_registerEmailInputField->text(), email) << "the typed address stays";
    EXPECT_TRUE(entry->canvasGroup->interactable);
    EXPECT_FALSE(views_->GetView(ViewId::OtpView)->gameObject->activeInHierarchy()) << "no code entry over it";
    EXPECT_EQ(Shown(ViewId::NotificationView_NoInternet), noInternet + 1) << "it waits over the entry";

    // Back again: the same address, unchanged, gets its code.
    RegainTheServer(how);
    const int sent = Requests("/api/auth/send-email-otp");
    Tap(entry->gameObject, "BtnGetOtp");
    ASSERT_TRUE(PumpUntil([&] { return Requests("/api/auth/send-email-otp") == sent + 1; }));
    EXPECT_TRUE(PumpUntilIdle());
    eng().RunSeconds(0.6f);
    EXPECT_EQ(Current(), ViewId::OtpView);
    EXPECT_EQ(CodeFor(email).size(), 4u);
    Tap(views_->GetView(ViewId::OtpView)->gameObject, "BtnBack");
    eng().RunSeconds(0.5f);
  }
}

TEST_F(EmailSignInTest, TheEmailEntryChecksTheAddressBeforeAnythingIsSent) {
  struct Case {
    const char* email;
    const char* error;  // empty: accepted
  };
  const Case cases[] = {
      {"", "Please enter an email!"},
      {"plainaddress", "Please enter a valid email!"},
      {"a@example", "Please enter a valid email!"},
      {"@example.org", "Please enter a valid email!"},
      {" a@example.org", "Please enter a valid email!"},
      {"a b@example.org", "Please enter a valid email!"},
      {"a@b@example.org", "Please enter a valid email!"},
      {"first.last@mail.example.org", ""},
  };
  EnterEmailView* entry = ReachEmailEntry();
  ASSERT_NE(entry, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.email);
    EXPECT_EQ(EnterEmailView::ValidateEmail(c.email), *c.error == '\0');
    if (*c.error == '\0') continue;
    entry->_registerEmailInputField->SetText(c.email);
    Tap(entry->gameObject, "BtnGetOtp");
    EXPECT_EQ(entry->_registerErrorText->text(), c.error);
    EXPECT_TRUE(entry->canvasGroup->interactable);
    EXPECT_EQ(Current(), ViewId::EnterEmailView);
  }
  EXPECT_TRUE(server_.received().empty());
  // Selecting the field clears the message.
  entry->OnInputFieldSelected();
  EXPECT_EQ(entry->_registerErrorText->text(), "");
}

TEST_F(EmailSignInTest, TheCountdownOffersANewCodeAfterSixtySecondsAndCountsTimeAway) {
  int now = 1'800'000'000;
  OTPView::Clock = [&now] { return now; };
  const std::string email = "count@example.org";
  OTPView* otp = ReachCodeEntry(email);
  ASSERT_NE(otp, nullptr);
  ASSERT_TRUE(otp->_otpTimerBegan);
  EXPECT_EQ(otp->_otpTimerText->text(), "60");
  eng().RunSeconds(15.0f);
  EXPECT_EQ(otp->_otpTimer, 45);
  EXPECT_EQ(otp->_otpTimerText->text(), "45");
  EXPECT_FALSE(otp->_resendGroup->activeSelf());

  // 30 s away with 45 s left: 15 s on return.
  eng().SendApplicationPause(true);
  now += 30;
  eng().SendApplicationPause(false);
  EXPECT_EQ(otp->_otpTimer, 15);
  EXPECT_EQ(otp->_otpTimerText->text(), "15");

  // Away longer than what is left: the resend button at once.
  eng().SendApplicationPause(true);
  now += 100;
  eng().SendApplicationPause(false);
  EXPECT_FALSE(otp->_otpTimerBegan);
  EXPECT_TRUE(otp->_resendGroup->activeSelf());
  EXPECT_TRUE(otp->iconBear->activeSelf());

  // A new code restarts the countdown at 60 with the code emptied.
  TypeAndClose(otp, "12");
  Tap(otp->gameObject, "BtnResend");
  ASSERT_TRUE(PumpUntil([&] { return otp->_otpTimerBegan; }));
  EXPECT_EQ(otp->_otpTimer, 60);
  EXPECT_FALSE(otp->_resendGroup->activeSelf());
  EXPECT_FALSE(otp->iconBear->activeSelf());
  EXPECT_EQ(otp->_opt1, "");
  EXPECT_EQ(otp->_otpCodeInputText1->text(), "");
  EXPECT_TRUE(otp->canvasGroup->interactable);
  const auto received = server_.received();
  EXPECT_EQ(received.back().path, "/api/auth/send-email-otp");
  EXPECT_EQ(received.back().fields, (std::vector<std::pair<std::string, std::string>>{{"email", email}}));

  // Without pausing the countdown ends by itself after 60 s.
  eng().RunSeconds(59.5f);
  EXPECT_FALSE(otp->_resendGroup->activeSelf());
  eng().RunSeconds(1.0f);
  EXPECT_TRUE(otp->_resendGroup->activeSelf());
}

TEST_F(EmailSignInTest, BackButtonsStepBackAndAFailedMailReturnsToTheEntryWithOneCountdown) {
  OTPView* otp = ReachCodeEntry("back@example.org");
  ASSERT_NE(otp, nullptr);
  Tap(otp->gameObject, "BtnBack");
  eng().RunSeconds(0.5f);
  EXPECT_EQ(Current(), ViewId::EnterEmailView);
  EXPECT_FALSE(otp->_otpCountDownSequence.IsActive());
  auto* entry = dynamic_cast<EnterEmailView*>(views_->GetView(ViewId::EnterEmailView));
  Tap(entry->gameObject, "BtnBack");
  eng().RunSeconds(0.5f);
  EXPECT_EQ(Current(), ViewId::LoginSignUpView);

  // The mail cannot be sent: the entry shows again, and the next visit of
  // the code screen counts one second per second.
  entry = ReachEmailEntry();
  localserver::Failure failure;
  failure.status = 500;
  failure.count = 1;
  failure.delayMs = 800;  // the code screen's countdown has begun by then
  server_.InjectFailure("auth/send-email-otp", failure);
  entry->_registerEmailInputField->SetText("back@example.org");
  Tap(entry->gameObject, "BtnGetOtp");
  ASSERT_TRUE(PumpUntil([&] { return Current() == ViewId::EnterEmailView; }));
  eng().RunSeconds(0.6f);
  entry->_registerEmailInputField->SetText("back@example.org");
  Tap(entry->gameObject, "BtnGetOtp");
  eng().RunSeconds(0.6f);
  ASSERT_EQ(Current(), ViewId::OtpView);
  ASSERT_TRUE(otp->_otpTimerBegan);
  const int start = otp->_otpTimer;
  eng().RunSeconds(5.0f);
  EXPECT_EQ(otp->_otpTimer, start - 5);
}

}  // namespace
}  // namespace signintest
