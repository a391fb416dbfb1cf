/*
 * Gives the local server's tests a temporary data folder, an HTTP client and a fixture that runs a
 * server in that folder for each test. Client::Send builds form requests with EncodeForm and turns
 * every outcome into an Answer, while SendRaw and RawExchange let a test choose the headers or the
 * very bytes. Sign-in goes through the real path: it asks for a code, reads it from the outbox in
 * the data folder and sends it back. The server must therefore be started on the same folder that
 * the outbox is read from.
 */
#include "LocalServerFixture.h"

#include "local_server/Outbox.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <system_error>

namespace localservertest {

TempDir::TempDir() {
  // mkdtemp replaces the six X in place with a unique ending, so the pattern has to be a string it
  // may change.
  std::string pattern = (std::filesystem::temp_directory_path() / "kavra-local-server-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::system_error(errno, std::generic_category(), "mkdtemp");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The form with an error code does not throw on a failed removal, which in a destructor would
  // end the program.
  std::filesystem::remove_all(path_, ec);
}

const nlohmann::json& Answer::data() const {
  // A shared null stands in when the body is no object or has no data, so the returned reference
  // is valid either way. Calling value() or at() on that null throws.
  static const nlohmann::json kNull;
  return json.is_object() && json.contains("data") ? json["data"] : kNull;
}

// Sends the bytes exactly as given and collects the reply until the server closes the connection
// or sends nothing for three seconds. Any failure before that gives an empty string.
std::string RawExchange(int port, const std::string& request) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return {};
  timeval timeout{3, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string reply;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
      ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::recv(fd, buffer, sizeof(buffer), 0)) > 0) reply.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return reply;
}

std::string EncodeForm(const Fields& fields) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const auto& [name, value] : fields) {
    if (!out.empty()) out += '&';
    for (const std::string* part : {&name, &value}) {
      // The byte must be unsigned: a negative value would be invalid for isalnum and would index
      // outside kHex. An @ is 0x40, so it becomes %40.
      for (unsigned char c : *part) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
          out += static_cast<char>(c);
        } else if (c == ' ') {
          out += '+';
        } else {
          out += '%';
          out += kHex[c >> 4];
          out += kHex[c & 15];
        }
      }
      if (part == &name) out += '=';
    }
  }
  return out;
}

Answer Client::Send(const std::string& method, const std::string& path, const Fields& fields,
                    const std::string& token, int readTimeoutMs, const httplib::Headers& extra) const {
  httplib::Client client("127.0.0.1", port_);
  client.set_connection_timeout(5);
  // Splits milliseconds into whole seconds and microseconds: 1500 becomes 1 and 500000.
  client.set_read_timeout(readTimeoutMs / 1000, (readTimeoutMs % 1000) * 1000);
  httplib::Headers headers = extra;
  headers.emplace("Accept", "application/json");
  if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
  const std::string body = EncodeForm(fields);
  const std::string type = "application/x-www-form-urlencoded";
  const std::string target = "/api/" + path;

  // A method that none of the branches knows leaves this empty result, so the answer reports a
  // failed transport.
  httplib::Result result{nullptr, httplib::Error::Unknown};
  if (method == "GET") {
    // The fields are not sent with a GET; its parameters belong in the path.
    headers.emplace("Content-Type", type);
    result = client.Get(target, headers);
  } else if (method == "POST") {
    result = client.Post(target, headers, body, type);
  } else if (method == "PATCH") {
    result = client.Patch(target, headers, body, type);
  } else if (method == "PUT") {
    result = client.Put(target, headers, body, type);
  } else if (method == "DELETE") {
    result = client.Delete(target, headers, body, type);
  }
  Answer answer;
  answer.error = result.error();
  if (!result) return answer;
  answer.transportOk = true;
  answer.status = result->status;
  answer.body = result->body;
  answer.json = nlohmann::json::parse(answer.body, nullptr, false);
  // A body that is not JSON becomes null instead of throwing, and its text stays in body.
  if (answer.json.is_discarded()) answer.json = nullptr;
  return answer;
}

// Takes the target as it is, without the /api/ prefix, and adds no token, Accept or form type of
// its own.
Answer Client::SendRaw(const std::string& method, const std::string& target, const httplib::Headers& headers,
                       const std::string& body) const {
  httplib::Client client("127.0.0.1", port_);
  client.set_read_timeout(30, 0);  // a loaded machine may take long to answer
  httplib::Request req;
  req.method = method;
  req.path = target;
  req.headers = headers;
  req.body = body;
  auto result = client.send(req);
  Answer answer;
  answer.error = result.error();
  if (!result) return answer;
  answer.transportOk = true;
  answer.status = result->status;
  answer.body = result->body;
  answer.json = nlohmann::json::parse(answer.body, nullptr, false);
  if (answer.json.is_discarded()) answer.json = nullptr;
  return answer;
}

void LocalServerTest::SetUp() {
  ASSERT_GT(server.Start(0, dir.path()), 0) << server.lastError();
}

void LocalServerTest::TearDown() { server.Stop(); }

// The folder stays the same but the port is chosen anew, so a port number kept from before is no
// longer valid.
void LocalServerTest::Restart() {
  server.Stop();
  ASSERT_GT(server.Start(0, dir.path()), 0) << server.lastError();
}

std::optional<std::string> LocalServerTest::OutboxCode(const std::string& email) const {
  return localserver::LatestOutboxCode(dir.path(), email);
}

// The last answer is returned unchecked, so that a test can examine it itself.
Answer LocalServerTest::SignIn(const std::string& email) {
  const Answer sent = Send("POST", "auth/send-email-otp", {{"email", email}});
  EXPECT_EQ(sent.status, 200) << sent.body;
  const auto code = OutboxCode(email);
  EXPECT_TRUE(code.has_value());
  return Send("POST", "auth/verify-email-otp", {{"email", email}, {"otp_token", code.value_or("")}});
}

std::string LocalServerTest::TokenFor(const std::string& email) {
  const Answer answer = SignIn(email);
  EXPECT_EQ(answer.status, 200) << answer.body;
  return answer.data().value("accessToken", std::string());
}

}  // namespace localservertest
