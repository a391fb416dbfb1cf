/*
 * Turns a screenshot into numbers and words that a test can assert on. The colour checks reduce
 * each sampled pixel to a 12-bit key and compare sets of keys, so small shading differences mostly
 * disappear. The text check goes through a temporary enlarged PNG and an external tesseract
 * process; its output is then passed to the name search, which folds look-alike characters on both
 * sides before matching. No state is kept between calls.
 */
#include "tests/desktop/ScreenChecks.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>

namespace desktoptest {

namespace {

// Packs the top four bits of each channel into one key: (200, 100, 30) gives 12, 6, 1, so 0xC61.
int Quantised(engine::desktop::Rgba p) { return (p.r >> 4) << 8 | (p.g >> 4) << 4 | (p.b >> 4); }
int Quantised(float r, float g, float b) {
  // The clamp keeps a channel within 0 to 15, so it cannot spill into its neighbour's bits.
  auto q = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f) >> 4; };
  return q(r) << 8 | q(g) << 4 | q(b);
}

// Each point of a region of the screen, a pixel apart.
template <class Visit>
void EachPoint(const engine::Rect& region, Visit visit) {
  // Starts half a pixel in to sample pixel centres; a region with no width or height gets no
  // visits.
  for (float y = region.yMin() + 0.5f; y < region.yMax(); y += 1) {
    for (float x = region.xMin() + 0.5f; x < region.xMax(); x += 1) visit(x, y);
  }
}

}  // namespace

int DistinctColours(const engine::desktop::Picture& shot, const engine::Rect& region) {
  std::set<int> colours;
  EachPoint(region, [&](float x, float y) { colours.insert(Quantised(shot.AtScreen(x, y))); });
  return static_cast<int>(colours.size());
}

int PixelsInColoursOf(const engine::desktop::Picture& shot, const engine::Rect& region,
                      const engine::art::Pixmap& picture, const engine::Rect& background) {
  std::set<int> own, around;
  for (int y = 0; y < picture.h; ++y) {
    for (int x = 0; x < picture.w; ++x) {
      const float* p = picture.At(x, y);
      // The channels are premultiplied, so dividing by alpha recovers the colour. The threshold
      // drops soft edges, which blend with what lies behind them, and prevents division by zero.
      if (p[3] > 0.9f) own.insert(Quantised(p[0] / p[3], p[1] / p[3], p[2] / p[3]));
    }
  }
  EachPoint(background, [&](float x, float y) { around.insert(Quantised(shot.AtScreen(x, y))); });
  int count = 0;
  EachPoint(region, [&](float x, float y) {
    const int c = Quantised(shot.AtScreen(x, y));
    // Counts pixels, not distinct colours: ten pixels of one matching key add ten.
    count += own.count(c) != 0 && around.count(c) == 0 ? 1 : 0;
  });
  return count;
}

std::string ReadScreenText(const std::string& pngPath, std::string& why) {
  SDL_Surface* loaded = IMG_Load(pngPath.c_str());
  if (loaded == nullptr) {
    why = "cannot read " + pngPath + ": " + IMG_GetError();
    return {};
  }
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  SDL_Surface* big = shot != nullptr ? SDL_CreateRGBSurfaceWithFormat(0, shot->w * 3, shot->h * 3, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
  const std::string large = pngPath + ".large.png";
  // The order matters: each step runs only if the one before succeeded, and both surfaces are
  // freed below either way.
  const bool saved = big != nullptr && SDL_SoftStretchLinear(shot, nullptr, big, nullptr) == 0 && IMG_SavePNG(big, large.c_str()) == 0;
  if (big != nullptr) SDL_FreeSurface(big);
  if (shot != nullptr) SDL_FreeSurface(shot);
  if (!saved) {
    why = std::string("cannot scale the screenshot up: ") + SDL_GetError();
    return {};
  }
  // The path is our own temporary file's; quoted all the same. One thread:
  // the tests read many screens at once, and tesseract's own threads, one per
  // processor for each reading, only fight over the machine.
  const std::string command = "OMP_THREAD_LIMIT=1 tesseract '" + large + "' stdout --psm 11 2>/dev/null";
  FILE* out = popen(command.c_str(), "r");
  if (out == nullptr) {
    why = "cannot run tesseract";
    return {};
  }
  std::string text;
  std::array<char, 4096> buffer{};
  // Drains the pipe before pclose, which waits for the process to exit.
  for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), out)) > 0;) text.append(buffer.data(), n);
  const int status = pclose(out);
  std::filesystem::remove(large);
  // A missing tesseract shows up here, as the shell's nonzero status, since popen itself still
  // succeeds.
  if (status != 0) {
    why = "tesseract failed (is tesseract-ocr installed? scripts/install-deps installs it)";
    return {};
  }
  return text;
}

namespace {
// Letters and digits only, in lower case, with the ones OCR mistakes for each other made one.
std::string Letters(const std::string& s) {
  std::string out;
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (!std::isalnum(c)) continue;
    char l = static_cast<char>(std::tolower(c));
    // "Ship_01" becomes "shlpol".
    if (l == '1' || l == 'i' || l == 'j') l = 'l';
    if (l == '0') l = 'o';
    if (l == '5') l = 's';
    out.push_back(l);
  }
  return out;
}
}  // namespace

std::vector<std::string> LeftoverNames(const std::string& readText, const std::vector<std::string>& names,
                                       const std::vector<std::string>& shownTexts) {
  const std::string read = Letters(readText);
  std::vector<std::string> shown;
  for (const std::string& t : shownTexts) shown.push_back(Letters(t));
  std::vector<std::string> found;
  for (const std::string& name : names) {
    const std::string letters = Letters(name);
    // The length is measured after folding, so "Btn_1" counts as four and is skipped.
    if (letters.size() < 5 || read.find(letters) == std::string::npos) continue;
    bool own = false;
    for (const std::string& t : shown) own = own || t.find(letters) != std::string::npos;
    if (!own) found.push_back(name);
  }
  return found;
}

}  // namespace desktoptest
