// The program's choice of game server: the embedded one, or one given with
// its identity key file, and the sign-in stand-ins reaching its identity
// service either way.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/Program.h"
#include "engine/net/Http.h"
#include "engine/signin/Identity.h"
#include "frame/Singleton.h"
#include "local_server/Server.h"
#include "server/ConstAPI.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::signin::IdentityService;
using engine::signin::Provider;

class GameServerTest : public testsupport::EngineTest {
 protected:
  GameServerTest() {
    Singleton<>::Quitting = false;
    // As the sign-in views set it up: the identity service beside the game API.
    IdentityService::SetUrlSource([] { return ConstAPI::URL().empty() ? std::string() : ConstAPI::URL() + "identity/"; });
    std::string pattern = (std::filesystem::temp_directory_path() / "kavra-game-server-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
  }
  ~GameServerTest() override {
    engine_.reset();
    embedded_.Stop();
    ConstAPI::SetBaseUrl("");
    IdentityService::SetKey({});
    IdentityService::SetUrlSource(nullptr);
    Singleton<>::Quitting = false;
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // A stand-in's sign-in at the identity service: its credential, or the refusal.
  IdentityService::Issued Issue() {
    std::optional<IdentityService::Issued> issued;
    IdentityService::Issue(Provider::Apple, "player.one", [&](const IdentityService::Issued& i) { issued = i; });
    for (int i = 0; i < 600 && !issued; ++i) {
      engine::HttpClient::WaitForActivity(10);
      eng().Step(1 / 60.f);
    }
    EXPECT_TRUE(issued.has_value());
    return issued.value_or(IdentityService::Issued{});
  }

  std::filesystem::path folder_;
  localserver::Server embedded_;
};

TEST_F(GameServerTest, TheEmbeddedServerHandsItsKeyToTheSignInStandIns) {
  const app::Options options;
  ASSERT_EQ(app::ConnectGameServer(options, folder_.string(), embedded_), "");
  ASSERT_TRUE(embedded_.running());
  EXPECT_EQ(ConstAPI::URL(), embedded_.baseUrl());
  EXPECT_EQ(embedded_.dataDir(), folder_ / "server");
  const IdentityService::Issued issued = Issue();
  EXPECT_TRUE(issued.ok) << issued.error;
  EXPECT_FALSE(issued.credential.empty());
}

TEST_F(GameServerTest, AGivenServersKeyComesFromItsKeyFile) {
  localserver::Server other;
  ASSERT_GT(other.Start(0, folder_ / "other"), 0) << other.lastError();
  app::Options options;
  options.server = other.baseUrl();

  // Without its key the identity service refuses the stand-ins.
  ASSERT_EQ(app::ConnectGameServer(options, folder_.string(), embedded_), "");
  EXPECT_FALSE(embedded_.running());
  EXPECT_EQ(ConstAPI::URL(), other.baseUrl());
  EXPECT_EQ(Issue().error, "The identity service answers only this program's sign-in.");

  options.identityKeyFile = (folder_ / "identity.key").string();
  std::ofstream(options.identityKeyFile) << "";
  EXPECT_EQ(app::ConnectGameServer(options, folder_.string(), embedded_),
            options.identityKeyFile + " holds no identity key.");
  std::ofstream(options.identityKeyFile) << other.identityKey();
  ASSERT_EQ(app::ConnectGameServer(options, folder_.string(), embedded_), "");
  const IdentityService::Issued issued = Issue();
  EXPECT_TRUE(issued.ok) << issued.error;

  // Started again on its port and folder, the server has a new key in its
  // file: the next sign-in uses it, without starting the game again.
  const int port = other.port();
  other.Stop();
  ASSERT_EQ(other.Start(port, folder_ / "other"), port) << other.lastError();
  std::ofstream(options.identityKeyFile) << other.identityKey();
  const IdentityService::Issued again = Issue();
  EXPECT_TRUE(again.ok) << again.error;
  other.Stop();
}

}  // namespace
