#pragma once
// The client's server connection under test: a fresh engine, the service
// object as the game assembles it (player data, view manager, request
// pipeline), the local game server on loopback on a fresh data folder, and
// a scripted peer for answers the local server would never give.
//
// Views shown by the pipeline are recording stand-ins that count their
// showings, unless a test asks for the real no-internet view.
#include <httplib.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/net/Http.h"
#include "frame/DDOL.h"
#include "frame/ViewId.h"
#include "frame/ViewManager.h"
#include "local_server/Database.h"
#include "local_server/Server.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "tests/support/TempFolder.h"
#include "tests/support/EngineFixture.h"

namespace servertest {

// What the scripted peer received.
struct Received {
  std::string method;
  std::string target;  // path and query
  httplib::Headers headers;
  std::string body;

  std::string Header(const std::string& name) const;
  int HeaderCount(const std::string& name) const;
};

// An HTTP server on loopback that answers every request with the answer
// scripted for its path (query ignored), by default an empty success
// envelope, and records what it received.
class ScriptedPeer {
 public:
  ScriptedPeer();
  ~ScriptedPeer();
  ScriptedPeer(const ScriptedPeer&) = delete;
  ScriptedPeer& operator=(const ScriptedPeer&) = delete;

  // The base URL, ending in "/api/".
  std::string baseUrl() const;
  // Answers requests to path (after "/api/") with status and body.
  void Script(const std::string& path, int status, std::string body);
  // The same with a success envelope around data (JSON text).
  void ScriptData(const std::string& path, const std::string& dataJson);
  std::vector<Received> received() const;

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::map<std::string, std::pair<int, std::string>> answers_;
  std::vector<Received> received_;
};

// The two ways the game server cannot be reached.
enum class Unreachable { NoNetwork, ServerAway };
inline constexpr Unreachable kUnreachableWays[] = {Unreachable::NoNetwork, Unreachable::ServerAway};
const char* ToString(Unreachable how);

class ServerTest : public testsupport::EngineTest {
 protected:
  // Form fields as the server received them, in order.
  using Fields = std::vector<std::pair<std::string, std::string>>;

  // How an operation with an error callback ended.
  struct CallOutcome {
    bool succeeded = false;
    bool failed = false;
    int code = 0;
    std::string message;
    bool defaultHandlerFirst = false;  // "Error api returns: <message>" was logged when error ran
  };

  // One operation and the single request it should send (with the currency
  // refresh that follows its success when requests is 2).
  struct WireCase {
    const char* name;
    std::function<void()> call;
    const char* method;
    const char* path;
    const char* query = "";
    Fields fields = {};
    std::size_t requests = 1;
  };

  explicit ServerTest(bool realNoInternetView = false);
  ~ServerTest() override;

  // Frames until done() holds, waiting for the network in between; false
  // when it never did.
  bool PumpUntil(const std::function<bool()>& done, int maxIterations = 600);
  // Frames until no request is in flight.
  bool PumpUntilIdle() {
    return PumpUntil([] { return !engine::HttpClient::Exists() || engine::HttpClient::Current().activeCount() == 0; });
  }

  // The requests the server received while the call ran to its end.
  std::vector<localserver::ReceivedRequest> SentBy(const std::function<void()>& call);
  // A form field of a received request; "<none>" when it was not sent.
  static std::string Field(const localserver::ReceivedRequest& r, const std::string& name);
  // Runs each case's call alone and checks the verb, path, query and form
  // fields of its first request, the number of requests, and that a second
  // one is the currency refresh.
  void ExpectWire(const std::vector<WireCase>& cases);

  // Runs the call, handing it success and error callbacks, until one of them ran.
  CallOutcome Await(const std::function<void(APICaller::Action, APICaller::OnError)>& call);

  // Reads the server's currencies into the player data; false when no answer came.
  bool ReadCurrencies();
  // The shells the server holds, leaving the local counters as they were.
  std::int64_t ServerShells();

  // Whether a request whose URL holds fragment is in flight.
  bool InFlight(const std::string& fragment) const;

  // Times the recording view of this id was shown.
  int Shown(ViewId id) const;

  // A sign-in over plain HTTP (not through the pipeline): the access token.
  std::string SignInDirect(const std::string& email);
  // SignInDirect, with the token saved as the pipeline's bearer token.
  std::string SignIn(const std::string& email = "player@example.org");
  // The first recipe (Spicy Yakiniku) lacks its Chilli until the first-day
  // tutorial buys some: the players signed up so far get the 30 one past it
  // has, straight in the server's records (the server restarted around the
  // change, no frame goes by).
  static constexpr int kChilli = 97;
  void BuyTheTutorialsChilli();
  // Changes the server's records while it runs (testsupport::WithServerRecords).
  void OnServer(const std::function<void(localserver::Database&)>& change);

  // A special customer walks in, as the restaurant asks when it spawns one:
  // the visit the server handed out (0 when it refused, and the test has failed).
  std::int64_t StartVisit(int customerId);
  // The device loses its network, or the server stops; and back: the
  // network, or the server started again on its port and data folder.
  void LoseTheServer(Unreachable how);
  void RegainTheServer(Unreachable how);

  // Base URL of the game server the pipeline talks to.
  void UseLocalServer();
  void UsePeer(ScriptedPeer& peer);

  testsupport::TempFolder folder_;
  localserver::Server server_;
  engine::GameObject* serviceObject_ = nullptr;
  DDOL* ddol_ = nullptr;
  DataManager* data_ = nullptr;
  ViewManager* views_ = nullptr;
  APICaller* api_ = nullptr;

 private:
  std::string oldDataPath_;
  int awayPort_ = 0;
  engine::HttpSettings oldDefaults_;
  bool oldDebug_ = false;
};

}  // namespace servertest
