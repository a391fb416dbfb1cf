/*
 * Gives the desktop tests a display, a small test UI, mouse and keyboard input, and pictures to
 * compare. EnsureDisplay comes first, since a window can open only on a display; it uses the one
 * in DISPLAY or starts an Xvfb that the whole process shares. Input helpers only queue SDL events,
 * which take effect when the window runs its next frames. Screen points have y counting up from
 * the bottom, and the mouse helpers turn them into SDL's downward y. Helpers that can fail return
 * false or an empty result and put the reason in why.
 */
#include "tests/desktop/DesktopTestSupport.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace desktoptest {

namespace {

// A variable set to an empty string counts as not set.
bool HasValue(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
}

std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // An empty entry in PATH means the current directory, so "/usr/bin::/bin" also looks in ".".
    const std::filesystem::path candidate = std::filesystem::path(dir.empty() ? "." : dir) / program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

// Our own X server, started once per process and stopped when it ends.
struct OwnXvfb {
  // Set on the first attempt, whether it works or not. A failed start is not repeated for each
  // test; its reason in why is given again.
  bool tried = false;
  bool ok = false;
  std::string why;
  // Above zero only while there is a child to stop, which is what the destructor goes by.
  pid_t pid = -1;

  ~OwnXvfb() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      int status = 0;
      // Waiting after the signal reaps the child, so no zombie is left.
      waitpid(pid, &status, 0);
    }
  }

  void Start() {
    tried = true;
    const std::string xvfb = FindOnPath("Xvfb");
    if (xvfb.empty()) {
      why = "no display: DISPLAY is not set and Xvfb is not installed (Debian package xvfb)";
      return;
    }
    int fds[2];
    if (pipe(fds) != 0) {
      why = "no display: cannot make a pipe for Xvfb";
      return;
    }
    // Xvfb picks a free display number and writes it to the pipe once it accepts clients.
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args{xvfb, "-displayfd", fd, "-screen", "0", "1280x720x24", "-nolisten", "tcp", "-noreset"};
    // execv wants writable char pointers ended by a null. They point into args, which must not
    // change from here on. Both are built before the fork, so the child has no memory to allocate.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid = fork();
    if (pid == 0) {
      // The server goes with this process, even when a test crashes it.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      close(fds[0]);
      const int devnull = open("/dev/null", O_WRONLY);
      dup2(devnull, STDOUT_FILENO);
      dup2(devnull, STDERR_FILENO);
      execv(argv[0], argv.data());
      // Reached only if execv failed. _exit skips the exit handlers and static destructors that
      // the child copied from the test process.
      _exit(127);
    }
    // The parent has to drop its copy of the write end. Otherwise the read below would never see
    // the end of the pipe if Xvfb died, and would wait forever.
    close(fds[1]);
    if (pid < 0) {
      close(fds[0]);
      why = "no display: Xvfb could not be started";
      return;
    }
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
    close(fds[0]);
    // The pipe closed before a digit came, so Xvfb has gone. It is reaped here and pid goes back
    // to -1, so the destructor does not signal a process number that may be reused.
    if (number.empty()) {
      why = "no display: Xvfb stopped before it was ready";
      int status = 0;
      waitpid(pid, &status, 0);
      pid = -1;
      return;
    }
    // The number read as "99" and a newline becomes ":99". From here on DISPLAY has a value of our
    // own making, which is why EnsureDisplay also looks at tried.
    setenv("DISPLAY", (":" + number).c_str(), 1);
    ok = true;
  }
};

OwnXvfb& Own() {
  // Made on first use and destroyed at normal process exit, which stops the server.
  static OwnXvfb x;
  return x;
}

}  // namespace

void UseQuietDevices() {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
}

bool EnsureDisplay(std::string& why) {
  UseQuietDevices();
  setenv("SDL_VIDEODRIVER", "x11", 1);
  // A DISPLAY that was there before any attempt of ours is taken as it is. Once we have tried, the
  // remembered result decides.
  if (HasValue("DISPLAY") && !Own().tried) return true;
  OwnXvfb& x = Own();
  if (!x.tried) x.Start();
  why = x.why;
  return x.ok;
}

engine::RectTransform* MakeRect(const std::string& name, engine::Transform* parent, float x, float y, float w, float h) {
  auto* go = engine::GameObject::CreateWith<engine::RectTransform>(name, parent);
  auto* rt = static_cast<engine::RectTransform*>(go->transform);
  // Anchors and pivot all sit at the lower left, so x and y are the distance from the parent's
  // lower left corner and the size delta is the size itself.
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0, 0});
  rt->SetSizeDelta({w, h});
  rt->SetAnchoredPosition({x, y});
  return rt;
}

engine::Image* MakeImage(const std::string& name, engine::Transform* parent, float x, float y, float w, float h,
                         engine::Color color) {
  auto* img = MakeRect(name, parent, x, y, w, h)->gameObject->AddComponent<engine::Image>();
  img->SetColor(color);
  return img;
}

engine::Text* MakeText(const std::string& name, engine::Transform* parent, float x, float y, float w, float h,
                       const std::string& text, float size, engine::Color color, engine::TextAnchor align) {
  auto* t = MakeRect(name, parent, x, y, w, h)->gameObject->AddComponent<engine::Text>();
  t->SetText(text);
  t->SetFontSize(size);
  t->SetColor(color);
  t->SetAlignment(align);
  // Text lets clicks through, so a label does not catch those meant for the button or field under
  // it.
  t->raycastTarget = false;
  return t;
}

void BuildTestUi(TestUi& ui) {
  using engine::Color;
  using engine::TextAnchor;
  auto* canvasGo = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
  canvasGo->AddComponent<engine::Canvas>();
  canvasGo->AddComponent<engine::GraphicRaycaster>();
  ui.canvas = canvasGo;
  engine::Transform* root = canvasGo->transform;

  ui.title = MakeText("Title", root, 20, 560, 320, 56, "Desk<color=#ffcc00>top</color> <sprite name=\"shell\"> test",
                      32, {1, 1, 1, 1}, TextAnchor::MiddleCenter);

  ui.buttonImage = MakeImage("Button", root, 60, 440, 240, 80, kButtonColor);
  ui.button = ui.buttonImage->gameObject->AddComponent<engine::Button>();
  ui.button->targetGraphic = ui.buttonImage;
  // The listener keeps a reference to ui, so ui must outlive the button.
  ui.button->onClick.AddListener([&ui] { ++ui.clicks; });
  ui.buttonLabel = MakeText("Label", ui.buttonImage->transform, 0, 0, 240, 80, "Press me", 28, {1, 1, 1, 1},
                            TextAnchor::MiddleCenter);

  ui.fill = MakeImage("Fill", root, 60, 380, 240, 32, kFillColor);
  ui.fill->type = engine::ImageType::Filled;
  ui.fill->fillMethod = engine::FillMethod::Horizontal;
  // Half of the 240 wide bar is filled, so 120 units show the fill colour.
  ui.fill->SetFillAmount(0.5f);
  ui.fill->raycastTarget = false;

  ui.fieldImage = MakeImage("Field", root, 60, 300, 240, 56, {1, 1, 1, 1});
  ui.fieldText = MakeText("Text", ui.fieldImage->transform, 10, 8, 220, 40, "", 24, {0, 0, 0, 1}, TextAnchor::MiddleLeft);
  ui.field = ui.fieldImage->gameObject->AddComponent<engine::InputField>();
  ui.field->textComponent = ui.fieldText;
  ui.field->targetGraphic = ui.fieldImage;

  engine::Image* view = MakeImage("Scroll", root, 60, 40, 240, 220, {0.25f, 0.25f, 0.3f, 1});
  ui.scroll = view->gameObject->AddComponent<engine::ScrollRect>();
  ui.scroll->horizontal = false;
  ui.scroll->movementType = engine::ScrollRect::MovementType::Clamped;
  auto* content = static_cast<engine::RectTransform*>(
      engine::GameObject::CreateWith<engine::RectTransform>("Content", view->transform)->transform);
  // The content hangs from the top edge and takes the view's width. At 600 high in a view of 220,
  // there are 380 units to scroll.
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  content->SetSizeDelta({0, 600});
  content->SetAnchoredPosition({0, 0});
  ui.scroll->content = content;
  ui.content = content;
  for (int i = 0; i < 6; ++i) {
    engine::Image* item =
        MakeImage("Item" + std::to_string(i), content, 10, 600.0f - static_cast<float>(i + 1) * 100.0f + 10.0f, 220, 80,
                  kItemColor);
    MakeText("Label", item->transform, 0, 0, 220, 80, "Item " + std::to_string(i), 24, {1, 1, 1, 1},
             TextAnchor::MiddleCenter);
    ui.items.push_back(item);
  }
  engine::Canvas::ForceUpdateCanvases();
}

// fx and fy are shares of the width and height from the lower left, so 0.5, 0.5 is the middle. Two
// opposite corners are enough only for a rectangle that is not rotated.
engine::Vector2 ScreenPointIn(const engine::RectTransform* rt, float fx, float fy) {
  const auto c = rt->GetWorldCorners();  // bottom-left, top-left, top-right, bottom-right
  return {c[0].x + (c[2].x - c[0].x) * fx, c[0].y + (c[2].y - c[0].y) * fy};
}

// Alpha is not compared. A wanted 0.96 becomes 245, so with a tolerance of 12 a channel passes
// from 233 up.
bool Near(engine::desktop::Rgba p, engine::Color e, int tolerance) {
  auto close = [tolerance](std::uint8_t got, float want) {
    return std::abs(static_cast<int>(got) - static_cast<int>(std::lround(want * 255.0f))) <= tolerance;
  };
  return close(p.r, e.r) && close(p.g, e.g) && close(p.b, e.b);
}

int DifferentPixels(const engine::desktop::Picture& a, const engine::desktop::Picture& b, int levels, bool withAlpha) {
  auto near = [levels](std::uint8_t p, std::uint8_t q) { return std::abs(int{p} - int{q}) <= levels; };
  int n = 0;
  // The loops follow the size of a, so b is expected to be as large.
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const engine::desktop::Rgba p = a.At(x, y), q = b.At(x, y);
      const bool same = near(p.r, q.r) && near(p.g, q.g) && near(p.b, q.b) && (!withAlpha || near(p.a, q.a));
      n += same ? 0 : 1;
    }
  }
  return n;
}

std::string Describe(engine::desktop::Rgba p) {
  return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ", " +
         std::to_string(p.a) + ")";
}

engine::Color Over(engine::Color c, float a, engine::Color under) {
  return {c.r * a + under.r * (1 - a), c.g * a + under.g * (1 - a), c.b * a + under.b * (1 - a), 1};
}

std::unique_ptr<engine::desktop::Window> OpenTestWindow(const char* title, std::string& why, bool pictures) {
  engine::desktop::WindowOptions options;
  options.title = title;
  options.width = kScreenW;
  options.height = kScreenH;
  options.software = true;
  auto window = engine::desktop::Window::Open(options, why);
  if (window && !pictures) {
    window->renderer().SetArtShown(false);
    window->renderer().SetPlaceholderLook(engine::desktop::PlaceholderLook::Named);
  }
  return window;
}

std::string ShotPath(const std::string& name) {
  // The process id keeps test processes running side by side from writing over each other's
  // pictures.
  return testing::TempDir() + "kavra-" + std::to_string(::getpid()) + "-" + name + ".png";
}

engine::desktop::Picture SaveShot(engine::desktop::Window& window, const std::string& name, std::string& why) {
  const std::string path = ShotPath(name);
  // An older file of that name is removed first, so the picture loaded below cannot be a leftover.
  std::filesystem::remove(path);
  if (!window.PresentAndSave(path, why)) return {};
  return engine::desktop::Picture::LoadPng(path);
}

bool PushEvent(engine::desktop::Window& window, SDL_Event e, std::string& why) {
  // SDL events name their window, so each kind gets this window's id in its own field. The event
  // is passed by value, and the caller's copy stays unchanged.
  switch (e.type) {
    case SDL_MOUSEMOTION: e.motion.windowID = window.windowId(); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: e.button.windowID = window.windowId(); break;
    case SDL_MOUSEWHEEL: e.wheel.windowID = window.windowId(); break;
    case SDL_TEXTINPUT: e.text.windowID = window.windowId(); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: e.key.windowID = window.windowId(); break;
    default: break;
  }
  if (SDL_PushEvent(&e) == 1) return true;
  why = SDL_GetError();
  return false;
}

bool MoveMouseTo(engine::desktop::Window& window, engine::Vector2 screen, std::string& why) {
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = static_cast<int>(screen.x);
  // Flips y: in a window 720 high, 0 at the bottom becomes 719 and 719 becomes 0.
  move.motion.y = window.pixelHeight() - 1 - static_cast<int>(screen.y);
  return PushEvent(window, move, why);
}

bool LeftButtonAt(engine::desktop::Window& window, engine::Vector2 screen, bool down, std::string& why) {
  SDL_Event b{};
  b.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  b.button.button = SDL_BUTTON_LEFT;
  b.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  b.button.clicks = 1;
  b.button.x = static_cast<int>(screen.x);
  b.button.y = window.pixelHeight() - 1 - static_cast<int>(screen.y);
  return PushEvent(window, b, why);
}

bool ClickAt(engine::desktop::Window& window, engine::Vector2 screen, std::string& why) {
  // The pointer moves first, so the press lands where the mouse already is. The chain stops at the
  // first event that cannot be queued, with its reason in why.
  return MoveMouseTo(window, screen, why) && LeftButtonAt(window, screen, true, why) &&
         LeftButtonAt(window, screen, false, why);
}

bool TypeText(engine::desktop::Window& window, const std::string& text, std::string& why) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The text has to fit SDL's fixed buffer together with its closing zero, hence >= and the + 1 in
  // the copy. The size counts UTF-8 bytes, not characters.
  if (text.size() >= sizeof e.text.text) {
    why = "the text is longer than one text event carries";
    return false;
  }
  std::memcpy(e.text.text, text.c_str(), text.size() + 1);
  return PushEvent(window, e, why);
}

void WindowTestBase::SetUp() {
  DESKTOP_REQUIRE_DISPLAY();
  std::string why;
  window = OpenTestWindow(::testing::UnitTest::GetInstance()->current_test_info()->name(), why);
  ASSERT_TRUE(window) << why;
}

bool WindowTestBase::Frames(int n) {
  bool open = true;
  // Each frame advances the game by a fixed 1/60 second, however long it really takes. The loop
  // ends early once the window reports that it closed.
  for (int i = 0; i < n && open; ++i) open = window->Frame(eng(), 1.0f / 60);
  return open;
}

std::vector<bool> Ink(const engine::desktop::Picture& shot, const engine::Text* label) {
  const auto* rect = static_cast<const engine::RectTransform*>(label->transform);
  const engine::Vector2 from = ScreenPointIn(rect, 0, 0);
  const engine::Vector2 to = ScreenPointIn(rect, 1, 1);
  std::vector<bool> ink;
  // Samples pixel centres row by row from the bottom, one entry per pixel; a 4 by 2 label gives 8.
  // Two results compare pixel for pixel only if the label kept its place and size. The wide
  // tolerance of 40 also counts slightly blended edge pixels.
  for (float y = from.y + 0.5f; y < to.y; y += 1) {
    for (float x = from.x + 0.5f; x < to.x; x += 1) ink.push_back(Near(shot.AtScreen(x, y), label->color(), 40));
  }
  return ink;
}

int InkCount(const std::vector<bool>& ink) { return static_cast<int>(std::count(ink.begin(), ink.end(), true)); }

}  // namespace desktoptest

// The leak checker of the sanitizer build: SDL talks to D-Bus when it opens
// a window, and libdbus keeps its buffers until a dbus_shutdown that SDL
// (2.26) never calls. That is the library's, not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
