// The game's sounds as shipped (content/sounds/): every key the game plays
// has its entry, each renders sound of its stated length, no two keys sound
// alike, and each music loop played over and over runs on without a seam.
#include "frame/Sound/SoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/Synth.h"
#include "frame/Sound/AudioConstant.h"

namespace {

using engine::synth::Render;
using Sound::AudioConstant;

constexpr int kRate = 22050;

bool IsMusic(const std::string& key) {
  for (const char* prefix : {"[Bgm]", "[InGame]", "[MiniGame]", "[IsLand]"}) {
    if (key.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

float Peak(const std::vector<float>& x, std::size_t from, std::size_t to) {
  float peak = 0;
  for (std::size_t i = from; i < to && i < x.size(); ++i) peak = std::max(peak, std::abs(x[i]));
  return peak;
}

TEST(SoundBankTest, EveryKeyTheGamePlaysIsAKeyOfTheList) {
  // The list the service object is built from holds every key declared.
  std::ifstream header(std::string(KAVRA_SOURCE_DIR) + "/frame/Sound/AudioConstant.h");
  ASSERT_TRUE(header);
  std::stringstream text;
  text << header.rdbuf();
  const std::string source = text.str();
  const std::regex declared(R"re(static constexpr const char\* \w+ = "([^"]+)";)re");
  std::set<std::string> keys;
  for (auto it = std::sregex_iterator(source.begin(), source.end(), declared); it != std::sregex_iterator(); ++it) {
    keys.insert((*it)[1].str());
  }
  ASSERT_GT(keys.size(), 60u);
  const std::set<std::string> listed(AudioConstant::kAll.begin(), AudioConstant::kAll.end());
  EXPECT_EQ(listed, keys);
  EXPECT_EQ(listed.size(), AudioConstant::kAll.size()) << "a key listed twice";
}

TEST(SoundBankTest, EveryKeyHasAnEntryThatSoundsForItsStatedLength) {
  const auto& library = Sound::StandardSounds();
  EXPECT_TRUE(library.errors.empty()) << library.errors.front();
  for (const char* key : AudioConstant::kAll) {
    SCOPED_TRACE(key);
    const auto sound = Sound::StandardSound(key);
    ASSERT_NE(sound, nullptr) << "no entry";
    ASSERT_GT(sound->length, 0.03);
    EXPECT_EQ(sound->loops, IsMusic(key) || std::string(key) == AudioConstant::Chirashi_Stirring)
        << "music loops, and so does the stirring, which sounds as long as the spoon turns";
    const auto x = Render(*sound, kRate);
    ASSERT_EQ(x.size(), static_cast<std::size_t>(std::lround(sound->length * kRate)));
    const float peak = Peak(x, 0, x.size());
    EXPECT_GT(peak, 0.15f) << "heard";
    EXPECT_LE(peak, 1.0f);
    if (!sound->loops) {
      // Its stated length holds it: it has died away before the last few milliseconds, not been cut off.
      EXPECT_LT(Peak(x, x.size() - kRate / 50, x.size()), 0.5f * peak) << "cut off";
    } else {
      // Music is heard all through: no second without it.
      for (std::size_t from = 0; from + kRate <= x.size(); from += kRate) {
        EXPECT_GT(Peak(x, from, from + kRate), 0.05f) << "silent from second " << from / kRate;
      }
    }
  }
  // Nothing in the files that the game does not play.
  const std::set<std::string> keys(AudioConstant::kAll.begin(), AudioConstant::kAll.end());
  for (const auto& [key, sound] : library.sounds) EXPECT_EQ(keys.count(key), 1u) << key << " is played by nothing";
}

TEST(SoundBankTest, NoTwoKeysSoundAlike) {
  std::vector<std::pair<std::string, std::vector<float>>> rendered;
  for (const char* key : AudioConstant::kAll) {
    const auto sound = Sound::StandardSound(key);
    ASSERT_NE(sound, nullptr) << key;
    rendered.emplace_back(key, Render(*sound, kRate));
  }
  // Alike: the same wave over the time both sound (a copy, or a copy made a little louder or longer).
  for (std::size_t a = 0; a < rendered.size(); ++a) {
    for (std::size_t b = a + 1; b < rendered.size(); ++b) {
      const auto& x = rendered[a].second;
      const auto& y = rendered[b].second;
      const std::size_t n = std::min(x.size(), y.size());
      double xy = 0, xx = 0, yy = 0;
      for (std::size_t i = 0; i < n; ++i) {
        xy += static_cast<double>(x[i]) * y[i];
        xx += static_cast<double>(x[i]) * x[i];
        yy += static_cast<double>(y[i]) * y[i];
      }
      const double likeness = xx > 0 && yy > 0 ? std::abs(xy) / std::sqrt(xx * yy) : 1.0;
      EXPECT_LT(likeness, 0.9) << rendered[a].first << " and " << rendered[b].first;
    }
  }
}

TEST(SoundBankTest, EachMusicLoopRunsOnWithoutASeam) {
  for (const char* key : AudioConstant::kAll) {
    const auto loop = Sound::StandardSound(key);
    if (!loop || !loop->loops) continue;
    SCOPED_TRACE(key);
    constexpr int rate = 44100;
    const auto x = Render(*loop, rate);
    ASSERT_GT(x.size(), 2000u);
    // The last sample meets the first: the step between them is like the steps around them.
    float around = 0;
    for (std::size_t i = 1; i < 441; ++i) {
      around = std::max(around, std::abs(x[i] - x[i - 1]));
      around = std::max(around, std::abs(x[x.size() - i] - x[x.size() - i - 1]));
    }
    EXPECT_LE(std::abs(x.back() - x.front()), around);

    // And played back to back the loop is the music played on: the middle
    // of three times its notes in a row, where everything that rings on
    // from the time before is heard.
    constexpr int slow = 11025;  // enough to compare, and quick
    const std::size_t offset = engine::synth::SampleCount(*loop, slow);
    const double period = static_cast<double>(offset) / slow;  // the loop as the device repeats it
    engine::synth::Sound thrice = *loop;
    thrice.loops = false;
    thrice.length = 3 * period;
    thrice.events.clear();
    for (int copy = 0; copy < 3; ++copy) {
      for (auto e : loop->events) {
        // On the sample the loop starts it at, a whole number of loops later.
        e.start = (std::round(e.start * slow) + static_cast<double>(copy * offset)) / slow;
        thrice.events.push_back(e);
      }
    }
    const auto once = Render(*loop, slow);
    const auto played = Render(thrice, slow);
    ASSERT_GE(played.size(), 2 * offset);
    float worst = 0;
    for (std::size_t i = 0; i < once.size(); ++i) worst = std::max(worst, std::abs(once[i] - played[offset + i]));
    EXPECT_LT(worst, 0.01f);
  }
}

}  // namespace
