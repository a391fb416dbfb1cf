/*
 * Drives the developer console through a built UI, by key press, typed text and direct calls, and
 * checks what it prints and which commands it runs. The fixture registers commands, builds the
 * console on a canvas and gathers log lines, so a test can compare the output text, the run
 * counter and the log after stepping frames. DeveloperSettings::enabled is shared static state:
 * tests that need the console switch it on first, and the destructor switches it off again. The
 * last tests also call LogToken functions directly and look at the player data.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devtools/DeveloperConsole.h"
#include "devtools/LogToken.h"
#include "engine/Log.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "frame/DeveloperSettings.h"
#include "server/DataManager.h"
#include "tests/support/ServiceObject.h"
#include "tests/support/UiTestSupport.h"

namespace {

using DevTools::ConsoleCommands;
using DevTools::DeveloperConsole;
using Utilities::LogToken;

// The console as the game builds it, with the game's commands and the player data.
class DeveloperConsoleTest : public testsupport::UiTest {
 protected:
  DeveloperConsoleTest() {
    testsupport::ServiceObject services({.uiRoot = true, .tagged = true});
    data = services.With<&DDOL::DataManager>();
    LogToken::RegisterCommands();
    // This command only raises the counter, so a test can tell a command that really ran from one
    // whose name was merely accepted.
    ConsoleCommands::Register("CountRuns", "counts", [this] { ++runs; });
    console = DevTools::BuildDeveloperConsole(MakeCanvas()->transform);
    logId = engine::Log::Subscribe([this](const std::string& text, const std::string&, engine::LogType) {
      log.push_back(text);
    });
    eng().RunFrames(1);
  }
  // The log callback captures this fixture, so it has to be unsubscribed before the fixture goes.
  // The setting is static and would otherwise stay on for the next test, whose first assertion may
  // be that it is off.
  ~DeveloperConsoleTest() override {
    engine::Log::Unsubscribe(logId);
    DeveloperSettings::enabled = false;
  }
  void PressF12() {
    engine::InputDriver keys(eng());
    keys.PressKey(DeveloperConsole::kToggleKey);
    eng().RunFrames(2);
  }
  std::string Output() const { return console->output->text(); }

  DataManager* data = nullptr;
  DeveloperConsole* console = nullptr;
  int runs = 0;
  int logId = 0;
  std::vector<std::string> log;
};

TEST_F(DeveloperConsoleTest, WithoutTheDeveloperSettingTheConsoleNeitherOpensNorRuns) {
  ASSERT_FALSE(DeveloperSettings::enabled) << "off by default";
  PressF12();
  EXPECT_FALSE(console->isOpen());
  console->Open();
  EXPECT_FALSE(console->isOpen());
  // Run is guarded separately from Open: calling it directly with the setting off returns false,
  // and the counter shows that the command body was not reached.
  EXPECT_FALSE(console->Run("CountRuns"));
  EXPECT_EQ(runs, 0);
}

TEST_F(DeveloperConsoleTest, TheKeyOpensItAndCommandsRunByNameAndAreListedWithTheirDescriptions) {
  DeveloperSettings::enabled = true;
  PressF12();
  ASSERT_TRUE(console->isOpen());
  // Entries read as name, dash, description. The newline at the end of each searched text pins the
  // end of the entry, so a description with extra words after it would not match.
  for (const char* line : {"LogMyToken - LogMyToken\n", "Tom_Dravsy - SpecialCustomer - Dravsy\n",
                           "Brutus - SpecialCustomer - BrutusTheBully\n", "Spawn a Golden Shells bag\n",
                           "Toogle Gus Server Working Status\n"})
    EXPECT_NE(Output().find(line), std::string::npos) << line;
  // Spaces around the name are ignored, but its case is not: "countruns" below is unknown and
  // leaves the counter at 1.
  EXPECT_TRUE(console->Run("  CountRuns "));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(Output(), "Ran CountRuns.");
  EXPECT_FALSE(console->Run("countruns"));
  EXPECT_EQ(Output(), "No command \"countruns\". Type help for the list.");
  EXPECT_EQ(runs, 1);
  // Typed in the field, then Return.
  console->input->onEndEdit.Invoke("CountRuns");
  EXPECT_EQ(runs, 2);
  PressF12();
  EXPECT_FALSE(console->isOpen());
}

TEST_F(DeveloperConsoleTest, AfterReturnTheFieldTakesTheNextCommandStraightAway) {
  DeveloperSettings::enabled = true;
  PressF12();
  ASSERT_TRUE(console->isOpen());
  engine::InputDriver keys(eng());
  // The loop index doubles as the expected run count. The second pass works only if Return emptied
  // the field and left it focused, since nothing here clicks it.
  for (int i = 1; i <= 2; ++i) {
    keys.TypeText("CountRuns");
    eng().RunFrames(1);
    keys.PressKey(engine::KeyCode::Return);
    eng().RunFrames(2);
    EXPECT_EQ(runs, i) << "typed without clicking the field again";
    EXPECT_TRUE(console->input->isFocused());
    EXPECT_EQ(console->input->text(), "");
  }
}

TEST_F(DeveloperConsoleTest, ACommandAnsweredLaterSaysHowItWentAndKeepsItsLineWhenItDidNotWork) {
  DeveloperSettings::enabled = true;
  DevTools::ConsoleCommand::Done pending;
  // The command stores its callback instead of calling it, which lets the test look at the console
  // while the answer is still outstanding and then choose the outcome.
  ConsoleCommands::RegisterLater("AskTheServer", "", [&pending](DevTools::ConsoleCommand::Done done) {
    pending = std::move(done);
  });
  PressF12();
  ASSERT_TRUE(console->isOpen());
  struct Case {
    bool worked;
    std::string said;
    std::string fieldAfter;
  };
  // A failed answer puts the command back in the field so that it can be sent again; a successful
  // one leaves the field empty.
  const Case cases[] = {
      {false, "Not done: Can't reach the game server.", "AskTheServer"},
      {true, "Done.", ""},
  };
  engine::InputDriver keys(eng());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    // The failed first case leaves "AskTheServer" in the field, so without this the second round
    // would type into a field that already holds text.
    console->input->SetTextWithoutNotify("");
    keys.TypeText("AskTheServer");
    eng().RunFrames(1);
    keys.PressKey(engine::KeyCode::Return);
    eng().RunFrames(2);
    ASSERT_TRUE(pending);
    EXPECT_EQ(Output(), "Running AskTheServer...");
    EXPECT_EQ(console->input->text(), "");
    pending(c.worked, c.said);
    // Dropping the used callback makes the next round's ASSERT_TRUE prove that the command ran
    // again, not that the old callback is still there.
    pending = nullptr;
    EXPECT_EQ(Output(), c.said);
    EXPECT_EQ(console->input->text(), c.fieldAfter);
  }

  // The free pearls say why they were not claimed, at once, and keep the line.
  console->input->SetTextWithoutNotify("");
  keys.TypeText("ClaimFreePearls");
  eng().RunFrames(1);
  keys.PressKey(engine::KeyCode::Return);
  eng().RunFrames(2);
  EXPECT_EQ(Output(), "Not claimed: there is no server connection to ask.");
  EXPECT_EQ(console->input->text(), "ClaimFreePearls");
}

TEST_F(DeveloperConsoleTest, TurningTheSettingOffClosesAnOpenConsole) {
  DeveloperSettings::enabled = true;
  console->Open();
  ASSERT_TRUE(console->isOpen());
  // No key is pressed and Close is not called: one frame with the setting off has to be enough for
  // the console to shut itself.
  DeveloperSettings::enabled = false;
  eng().RunFrames(1);
  EXPECT_FALSE(console->isOpen());
}

TEST_F(DeveloperConsoleTest, LogMyTokenWarnsTheUserIdAndNeverTheToken) {
  // The redacted length below comes from this value: 4 digits and the bar make 5, then 26
  // lowercase letters and the 22 from A to V, 53 in total.
  const std::string token = "4711|abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUV";
  data->userID = 4711;
  data->bearerTokenSaved = token;
  DeveloperSettings::enabled = true;
  ASSERT_TRUE(console->Run("LogMyToken"));
  // Needed because the loop also passes on an empty log; the flag proves that the line with the
  // user id was written.
  bool warned = false;
  for (const std::string& line : log) {
    // Searching for the first ten letters instead of the whole token also catches a line that
    // prints only a shortened form of it.
    EXPECT_EQ(line.find("abcdefghij"), std::string::npos) << line;
    if (line.find("userID: 4711") != std::string::npos) {
      warned = true;
      EXPECT_NE(line.find("[redacted, 53 characters]"), std::string::npos) << line;
    }
  }
  EXPECT_TRUE(warned);
}

TEST_F(DeveloperConsoleTest, TheGoldBagFlagStaysClearedAndTheServerFlagFlipsBack) {
  data->profileData.isGoldenShellBagWasClaimedToday = true;
  // Two calls tell clearing from flipping: the flag starts true, and a real toggle would have
  // brought it back to true.
  LogToken::ToggleCanClaimGoldBag();
  LogToken::ToggleCanClaimGoldBag();
  EXPECT_FALSE(data->profileData.isGoldenShellBagWasClaimedToday);
  // Starting from both values rules out a function that merely sets the flag to a fixed state.
  for (bool start : {false, true}) {
    data->gusTheServerIsWorking = start;
    LogToken::ToggleGusServerWorking();
    EXPECT_EQ(data->gusTheServerIsWorking, !start);
    LogToken::ToggleGusServerWorking();
    EXPECT_EQ(data->gusTheServerIsWorking, start);
  }
}

TEST_F(DeveloperConsoleTest, ASpecialCustomerSpawnsOnlyWhenUnlockedAndInTheRestaurant) {
  // Not unlocked: nothing, wherever the player is.
  EXPECT_FALSE(LogToken::SpawnCustomerById(Restaurant::CustomerID::TomDravsy));
  CustomerData dravsy;
  // An entry with this id and the special type in the profile's customer list is what the test
  // uses as an unlocked customer.
  dravsy.id = static_cast<int>(Restaurant::CustomerID::TomDravsy);
  dravsy.type = CustomerData::TYPE_SPECIAL;
  data->profileData.customers.push_back(dravsy);
  // Unlocked, but no restaurant scene.
  EXPECT_FALSE(LogToken::SpawnCustomerById(Restaurant::CustomerID::TomDravsy));
  // Every command is a no-op without what it acts on.
  for (const char* name : {"Tom_Dravsy", "Cranky", "Spawn a Golden Shells bag"}) {
    DeveloperSettings::enabled = true;
    // True here means the command was found and run, not that something appeared: the direct spawn
    // above returned false for the same customer.
    EXPECT_TRUE(console->Run(name));
  }
}

}  // namespace
