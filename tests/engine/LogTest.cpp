// What the log shows where: the stream keeps a line's console markup; the
// terminal shows its colours, a redirected standard error and the crash log
// file the plain text.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/CrashReporter.h"
#include "engine/Log.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Log;

constexpr const char* kMarked = "<color=#8ad4ff>[Kavra]  hello</color>";
// The hex pairs 8a, d4 and ff become 138, 212 and 255 in a 24-bit colour escape code; the code at
// the end resets the colour.
constexpr const char* kColoured = "\x1b[38;2;138;212;255m[Kavra]  hello\x1b[0m";

TEST(LogPlainText, MarkupIsLeftOutAndColoursBecomeEscapeCodesOnlyWhenAsked) {
  struct Case {
    const char* line;
    const char* plain;
    const char* coloured;
  };
  // Only colour and sprite tags count as markup. Other angle brackets, as in vector<int> or <b>,
  // stay as they are, and a sprite leaves the spaces on both sides of it.
  const Case cases[] = {
      {"no markup", "no markup", "no markup"},
      {kMarked, "[Kavra]  hello", kColoured},
      {"a <color=red>b</color> c", "a b c", "a \x1b[38;2;255;0;0mb\x1b[0m c"},
      {"vector<int> and <b>bold</b>", "vector<int> and <b>bold</b>", "vector<int> and <b>bold</b>"},
      {"shells <sprite name=\"shell\"> 12", "shells  12", "shells  12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Log::PlainText(c.line), c.plain);
    EXPECT_EQ(Log::PlainText(c.line, true), c.coloured);
  }
}

class LogOutputTest : public testsupport::EngineTest {
 protected:
  // Switches the output off even when a failed assertion has left a test early.
  ~LogOutputTest() override { Log::SetConsoleOutput(false); }

  // Runs write() with standard error on fd, as the program would find it.
  static void WithStandardErrorOn(int fd, const std::function<void()>& write) {
    // Text still buffered belongs to the old target and must leave before the descriptor changes.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    // A failed ASSERT returns from this helper only, and needs it to return void.
    ASSERT_GE(saved, 0);
    dup2(fd, STDERR_FILENO);
    Log::SetConsoleOutput(true);
    write();
    Log::SetConsoleOutput(false);
    // Flushed before standard error is put back, or buffered text would miss fd.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
  }

  static std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
};

TEST_F(LogOutputTest, ATerminalShowsColoursAFileThePlainTextAndTheStreamTheMarkup) {
  // Standard error moved to a file.
  const std::filesystem::path file = std::filesystem::path(dataDir()) / "stderr.txt";
  const int out = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(out, 0);
  WithStandardErrorOn(out, [] { Log::Info(kMarked); });
  close(out);
  EXPECT_EQ(ReadFile(file), "[I] [Kavra]  hello\n");
  EXPECT_TRUE(Logged(kMarked)) << "the stream keeps the markup";

  // Standard error on a terminal.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  // The file half has been checked by now, so a machine without pseudo-terminals skips only the
  // rest.
  if (master < 0) GTEST_SKIP() << "no pseudo-terminal on this machine";
  ASSERT_EQ(grantpt(master), 0);
  // Access must be granted and the pair unlocked before the terminal side can be opened.
  ASSERT_EQ(unlockpt(master), 0);
  const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  WithStandardErrorOn(terminal, [] { Log::Info(kMarked); });
  close(terminal);
  // Without this the loop below could block on a read once everything shown has been taken.
  fcntl(master, F_SETFL, O_NONBLOCK);
  std::string shown;
  char buffer[256];
  for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) shown.append(buffer, static_cast<std::size_t>(n));
  close(master);
  // Searched for and not compared whole, because a terminal may turn the newline into a carriage
  // return and newline.
  EXPECT_NE(shown.find(std::string("[I] ") + kColoured), std::string::npos) << shown;
  EXPECT_EQ(shown.find("<color"), std::string::npos) << shown;
}

TEST_F(LogOutputTest, TheCrashLogAndTheReportFileHoldThePlainText) {
  const std::filesystem::path crashLog = std::filesystem::path(dataDir()) / "crash.log";
  const std::filesystem::path reports = std::filesystem::path(dataDir()) / "crash-reports.log";
  Log::SetCrashLogPath(crashLog.string());
  engine::CrashReporter::SetReportPath(reports.string());
  Log::Exception("<color=red>boom</color> in Singleton<DDOL>", "at <color=red>Frame</color>");
  engine::CrashReporter::Log("<color=red>boom</color>");
  const std::string logged = ReadFile(crashLog);
  // The search begins with a space, so whatever the log puts before the message on its line is
  // left open. The type name in angle brackets must survive, while the colour tags go from both
  // the message and the trace.
  EXPECT_NE(logged.find(" boom in Singleton<DDOL>\nat Frame\n"), std::string::npos) << logged;
  EXPECT_EQ(ReadFile(reports), "boom\n");
  EXPECT_EQ(engine::CrashReporter::recorded().back(), "<color=red>boom</color>") << "what is sent keeps it";
}

}  // namespace
