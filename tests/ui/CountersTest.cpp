// The currency and level labels: what they show, how they count from the
// number shown last to the new one, and when they play the earning sound.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/MessageBus.h"
#include "engine/audio/Audio.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frame/DDOL.h"
#include "frame/Events.h"
#include "frame/Singleton.h"
#include "frame/Sound/SoundManager.h"
#include "frame/Utilities/Formatter.h"
#include "ui/Counters/ChangeListeners.h"
#include "server/DataManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ServiceObject.h"

namespace {

using Listener::GachaponChangeAction;
using Listener::PearlChangeAction;
using Listener::ShellChangeAction;

// Checks the labels that follow the player's currencies and level. A change goes through the data
// manager, which holds a current and a previous value for each currency; the label then counts
// from the previous to the current one and moves the previous value along with the number it
// shows. On becoming active a label jumps straight to the current value without counting. The
// fixture builds the services with one recorded sound, so the tests can count how often it was
// played.
class CountersTest : public testsupport::EngineTest {
 protected:
  CountersTest() {
    engine::Audio::ClearRecorded();
    engine::BuildBatch batch;
    testsupport::ServiceObject services;
    ddol_ = services.ddol;
    data_ = services.With<&DDOL::DataManager>();
    auto* sound = services.With<&DDOL::SoundManager>();
    // Without an item of this name the sound manager would have no clip to play and EarnSounds
    // nothing to find. Shells, pearls and gacha tokens share it.
    auto* item = engine::GameObject::Create("Earn shell", services.root->transform)->AddComponent<Sound::SoundItem>();
    item->audioClip = std::make_shared<engine::AudioClip>(engine::AudioClip{"Earn shell", "", 1.0f});
    sound->soundItems.emplace_back(item);
  }

  // A label object with its text and the counter component, active at once.
  template <class C>
  C* Label(engine::Text** text) {
    auto* go = engine::GameObject::CreateWith<engine::RectTransform>("Label");
    *text = go->AddComponent<engine::Text>();
    // The counter is added after the text because the object is already active: the counter writes
    // its number as it is added and needs the text by then.
    return go->AddComponent<C>();
  }

  static int EarnSounds() {
    int n = 0;
    // Each comparison adds 0 or 1; only the start of this one clip counts, not other audio events.
    for (const auto& e : engine::Audio::recorded()) n += e.kind == engine::AudioEvent::Play && e.clip == "Earn shell";
    return n;
  }

  DDOL* ddol_ = nullptr;
  DataManager* data_ = nullptr;
};

TEST_F(CountersTest, AShellChangeCountsUpForOneSecondAndEndsOnTheNewValue) {
  data_->shell = 1000;
  engine::Text* text = nullptr;
  auto* label = Label<Listener::ShellChangeListener>(&text);
  EXPECT_EQ(text->text(), "1,000");
  // Showing the label also brings the previous value level with the current one, so the next
  // change counts from 1000 and not from 0.
  EXPECT_EQ(data_->oldShell, 1000);
  EXPECT_EQ(EarnSounds(), 0);  // becoming active shows, without a sound

  data_->UpdateShell(1500, -1, ShellChangeAction::Earning);
  EXPECT_EQ(EarnSounds(), 1);
  std::vector<std::int64_t> shown;
  // 90 frames are 1.5 s, which leaves half a second after the end of the count to see that the
  // number stays put.
  for (int frame = 0; frame < 90; ++frame) {
    eng().Step(1 / 60.f);
    shown.push_back(data_->oldShell);
    // The previous value follows every number shown.
    EXPECT_EQ(text->text(), Utilities::Formatter::AddNumberGroupdSeparator(data_->oldShell));
  }
  EXPECT_EQ(text->text(), "1,500");
  EXPECT_EQ(shown.back(), 1500);
  // Index 30 is the state after 31 frames, about 0.52 s. In the same way index 50 below is 0.85 s,
  // still counting, and index 65 is 1.1 s, finished.
  EXPECT_GT(shown[30], 1000);  // half-way it is between the two
  EXPECT_LT(shown[30], 1500);
  for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]);
  // It reached the end after about one second, not before.
  EXPECT_LT(shown[50], 1500);
  EXPECT_EQ(shown[65], 1500);
  (void)label;
}

struct SoundCase {
  int action;  // Earning, Spending, Unknown
  int sounds;
};

class CountersSoundTest : public CountersTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(CountersSoundTest, EarningAndSpendingPlayTheSoundUnknownDoesNot) {
  const SoundCase c = GetParam();
  engine::Text* shellText = nullptr;
  engine::Text* pearlText = nullptr;
  engine::Text* gachaText = nullptr;
  Label<Listener::ShellChangeListener>(&shellText);
  Label<Listener::PearlChangeListener>(&pearlText);
  Label<Listener::GachaTokenChangeListener>(&gachaText);
  // One number is cast to three separate enums, so their values must keep the same order: 0
  // earning, 1 spending, 2 unknown.
  data_->UpdateShell(20, -1, static_cast<ShellChangeAction>(c.action));
  data_->UpdatePearl(30, -1, static_cast<PearlChangeAction>(c.action));
  data_->UpdateGachaponToken(40, -1, static_cast<GachaponChangeAction>(c.action));
  // Each of the three labels plays the sound once for its own change, which makes 3 for earning or
  // spending and 0 for unknown.
  EXPECT_EQ(EarnSounds(), 3 * c.sounds);
  eng().RunSeconds(1.2f);
  EXPECT_EQ(shellText->text(), "20");
  EXPECT_EQ(pearlText->text(), "30");
  EXPECT_EQ(gachaText->text(), "40");
}

INSTANTIATE_TEST_SUITE_P(Actions, CountersSoundTest,
                         ::testing::Values(SoundCase{0, 1}, SoundCase{1, 1}, SoundCase{2, 0}));

TEST_F(CountersTest, AMessageFindingNoChangeSetsTheLabelWithoutSound) {
  data_->pearl = 7;
  engine::Text* text = nullptr;
  Label<Listener::PearlChangeListener>(&text);
  // Puts a wrong text on the label, so the 7 below proves that the message rewrote it even though
  // previous and current value are both 7.
  text->SetText("stale");
  engine::Messenger::Broadcast<PearlChangeAction>(BuyItemEvent::PearlChanged, PearlChangeAction::Earning);
  EXPECT_EQ(text->text(), "7");
  EXPECT_EQ(EarnSounds(), 0);
}

TEST_F(CountersTest, IntegerCountsRunFromThePreviousValueOverTheirCountTime) {
  // Pearls (1 s) and mini-game tickets (0.5 s) counting down and up.
  engine::Text* pearlText = nullptr;
  engine::Text* ticketText = nullptr;
  data_->pearl = 100;
  Label<Listener::PearlChangeListener>(&pearlText);
  auto* ticketGo = engine::GameObject::CreateWith<engine::RectTransform>("Tickets");
  // Kept inactive until amountTxt is set, because the counter writes to that text when it becomes
  // active.
  ticketGo->SetActive(false);
  ticketText = ticketGo->AddComponent<engine::Text>();
  auto* tickets = ticketGo->AddComponent<Listener::MiniGameTicketChangeListener>();
  tickets->amountTxt = ticketText;
  ticketGo->SetActive(true);
  EXPECT_EQ(ticketText->text(), "0");

  data_->UpdatePearl(0, -1);
  data_->UpdateMiniGameTicket(40, -1);
  // At 0.25 s both counts are under way. At 0.6 s the tickets have passed their 0.5 s while the
  // pearls are still short of 1 s, and at 1.1 s the pearls are done too.
  eng().RunSeconds(0.25f);
  const int pearlMid = std::stoi(pearlText->text());
  const int ticketMid = std::stoi(ticketText->text());
  EXPECT_GT(pearlMid, 0);
  EXPECT_LT(pearlMid, 100);
  EXPECT_EQ(data_->oldPearl, pearlMid);
  EXPECT_GT(ticketMid, 0);
  EXPECT_LT(ticketMid, 40);
  eng().RunSeconds(0.35f);
  EXPECT_EQ(ticketText->text(), "40");  // done after half a second
  EXPECT_NE(pearlText->text(), "0");    // still counting
  eng().RunSeconds(0.5f);
  EXPECT_EQ(pearlText->text(), "0");
  EXPECT_EQ(data_->oldPearl, 0);
  EXPECT_EQ(data_->oldMiniGameTicket, 40);
}

TEST_F(CountersTest, TheTicketLabelCanShowTheMaximum) {
  // The maximum comes from the configuration, where it is stored as text, and is shown behind the
  // slash.
  data_->configs.push_back({DataManager::MAX_TICKET, 1, "5"});
  data_->miniGameTicket = 3;
  auto* go = engine::GameObject::CreateWith<engine::RectTransform>("Tickets");
  go->SetActive(false);
  auto* text = go->AddComponent<engine::Text>();
  auto* label = go->AddComponent<Listener::MiniGameTicketChangeListener>();
  label->amountTxt = text;
  label->shouldShowMaxTicket = true;
  go->SetActive(true);
  EXPECT_EQ(text->text(), "3/5");
}

TEST_F(CountersTest, ATicketCounterPutOnALabelShowsTheTicketsWhetherOrNotTheLabelIsOnScreen) {
  data_->configs.push_back({DataManager::MAX_TICKET, 1, "5"});
  data_->miniGameTicket = 4;
  for (bool onScreen : {true, false}) {
    SCOPED_TRACE(onScreen ? "on screen" : "hidden");
    auto* go = engine::GameObject::CreateWith<engine::RectTransform>("Tickets");
    // On the first pass Attach meets an active object and must show the number itself; on the
    // second the number appears when the object is activated.
    go->SetActive(onScreen);
    auto* text = go->AddComponent<engine::Text>();
    Listener::MiniGameTicketChangeListener::Attach(*text, true);
    go->SetActive(true);
    EXPECT_EQ(text->text(), "4/5");
    data_->UpdateMiniGameTicket(2, -1);
    eng().RunSeconds(0.6f);
    EXPECT_EQ(text->text(), "2/5");
    // Set directly, without a message, while the last count ended on 2. The label of the second
    // pass must therefore take the current value on activation, not the previous one.
    data_->miniGameTicket = 4;
    // Removed so that this label does not answer the second pass's ticket change as well.
    engine::Object::Destroy(go);
  }
}

TEST_F(CountersTest, TwoLabelsOfOneCurrencyCountFromTheSamePreviousValue) {
  data_->gachaponToken = 10;
  engine::Text* a = nullptr;
  engine::Text* b = nullptr;
  Label<Listener::GachaTokenChangeListener>(&a);
  Label<Listener::GachaTokenChangeListener>(&b);
  data_->UpdateGachaponToken(1010, -1);
  for (int frame = 0; frame < 70; ++frame) {
    eng().Step(1 / 60.f);
    // Compared on every frame because a count moves the shared previous value: if one label read
    // its start after the other had moved it on from 10, the two would drift apart.
    EXPECT_EQ(a->text(), b->text());
  }
  EXPECT_EQ(a->text(), "1,010");
}

TEST_F(CountersTest, ACountCutShortByDeactivationIsCorrectedAtTheNextActivation) {
  data_->skipAdTicket = 0;
  engine::Text* text = nullptr;
  auto* label = Label<Listener::SkipAdChangeListener>(&text);
  data_->UpdateSkipAdTicket(100, -1);
  eng().RunSeconds(0.3f);
  // Deactivation ends the count part-way; the label keeps the number it had reached, and the time
  // that follows does not complete it.
  label->gameObject->SetActive(false);
  eng().RunSeconds(1.5f);
  EXPECT_NE(text->text(), "100");
  label->gameObject->SetActive(true);
  // No frame is run in between: activation sets the final value at once and does not resume the
  // count.
  EXPECT_EQ(text->text(), "100");
  EXPECT_EQ(data_->oldSkipAdTicket, 100);
}

TEST_F(CountersTest, TheLevelLabelShowsTheCurrentLevel) {
  data_->currentLevel = 4;
  engine::Text* text = nullptr;
  Label<Listener::LevelChangeListener>(&text);
  EXPECT_EQ(text->text(), "4");
  data_->currentLevel = 12;
  // The message carries no number, so the label reads the level from the data manager, which must
  // be updated before the broadcast. The level does not count up: 12 is there immediately.
  engine::Messenger::Broadcast(UIEvent::EventLevelUpdated);
  EXPECT_EQ(text->text(), "12");
}

}  // namespace
