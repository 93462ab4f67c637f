// The 28 sound files in the run directory, as the game's mixer will find them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "wave_file.h"

namespace {

std::vector<std::string> AllNames() {
  std::vector<std::string> names;
  std::istringstream in(SOUND_NAMES);
  for (std::string name; std::getline(in, name, ',');) names.push_back(name);
  return names;
}

const WaveFile& Sound(const std::string& name) {
  static std::map<std::string, WaveFile> cache;
  auto it = cache.find(name);
  if (it == cache.end()) it = cache.emplace(name, ReadWave("sounds/" + name + ".wav")).first;
  return it->second;
}

TEST(SoundFiles, EveryChannelFileAndTuneIsThere) {
  // The channel table's 26 files and the two further tunes.
  const std::vector<std::string> expected = {
      "vystrel",  "vzryven", "vzryvfl",  "vzryvsn",  "pusk",    "energy2",  "nachalo",
      "vzryven2", "vzryvt",  "laser",    "puskt",    "tumbler", "vystrel2", "zhizn",
      "vzryven3", "almaz",   "tumbler2", "almaz2",   "almaz3",  "otkaz",    "uluch",
      "vzryvsn2", "triumph", "vystren",  "vystren2", "uluch2",  "mus1",     "gameover"};
  auto names = AllNames();
  std::sort(names.begin(), names.end());
  auto sorted = expected;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(names, sorted);
}

// A sound of the run directory, named by its file.
struct SoundName {
  std::string name;
  operator const std::string&() const { return name; }
};

void PrintTo(const SoundName& s, std::ostream* os) {
  *os << s.name;
}

std::vector<SoundName> AllSounds() {
  std::vector<SoundName> sounds;
  for (const std::string& name : AllNames()) sounds.push_back({name});
  return sounds;
}

class EachSound : public testing::TestWithParam<SoundName> {};

TEST_P(EachSound, IsMono16BitPcmAt44100) {
  const WaveFile& w = Sound(GetParam());
  ASSERT_EQ(w.error, "");
  EXPECT_EQ(w.format, 1);
  EXPECT_EQ(w.channels, 1);
  EXPECT_EQ(w.rate, 44100u);
  EXPECT_EQ(w.bits, 16);
  EXPECT_EQ(w.block_align, 2);
  EXPECT_EQ(w.byte_rate, 88200u);
}

TEST_P(EachSound, IsAudibleAndNeverClips) {
  const WaveFile& w = Sound(GetParam());
  ASSERT_FALSE(w.samples.empty());
  EXPECT_GT(RmsDb(w.samples), -45.0);
  EXPECT_LE(PeakDb(w.samples), -1.0);
}

TEST_P(EachSound, StartsAndEndsInSilenceWithoutAClick) {
  const WaveFile& w = Sound(GetParam());
  ASSERT_GT(w.samples.size(), 200u);
  EXPECT_LE(std::abs(w.samples.front()), 16);
  EXPECT_LE(std::abs(w.samples.back()), 16);
  // The edges rise and fall smoothly: a sound cut off in full cry, or one that starts at full
  // level, clicks.
  auto peak_of = [&](size_t from, size_t to) {
    int peak = 1;
    for (size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(int{w.samples[i]}));
    return peak;
  };
  const int peak = peak_of(0, w.samples.size());
  const size_t n = w.samples.size();
  EXPECT_LE(peak_of(0, 22), peak / 5) << "the first 0.5 ms";
  EXPECT_LE(peak_of(n - 88, n), peak / 6) << "the last 2 ms";
}

INSTANTIATE_TEST_SUITE_P(AllSounds, EachSound, testing::ValuesIn(AllSounds()));

// A channel drops a request while it still sounds, so an effect must be over before its next
// turn on the same channel comes round.
struct LengthLimit {
  const char* name;
  double min_seconds;
  double max_seconds;
};

TEST(SoundFiles, LengthsFitHowOftenTheyAreAskedFor) {
  const LengthLimit limits[] = {// a shell every 100 ms on two alternating channels
                                {"vystrel", 0.03, 0.2},
                                {"vystrel2", 0.03, 0.2},
                                // an enemy burst's rounds come at the same pace
                                {"vystren", 0.03, 0.2},
                                {"vystren2", 0.03, 0.2},
                                // clicks on every key press
                                {"tumbler", 0.005, 0.08},
                                {"tumbler2", 0.005, 0.08},
                                // a formation going down, three channels
                                {"vzryven", 0.2, 0.7},
                                {"vzryven2", 0.2, 0.7},
                                {"vzryven3", 0.2, 0.7},
                                // small hits, the report lines every 500 ms
                                {"vzryvsn", 0.05, 0.3},
                                {"vzryvsn2", 0.05, 0.3},
                                // at most one laser every 500 ms
                                {"laser", 0.1, 0.5},
                                {"almaz", 0.15, 1.0},
                                {"almaz2", 0.15, 1.0},
                                {"almaz3", 0.15, 1.0},
                                {"pusk", 0.2, 1.0},
                                {"puskt", 0.3, 1.5},
                                {"zhizn", 0.4, 2.5},
                                {"uluch", 0.3, 1.5},
                                {"uluch2", 0.3, 1.5},
                                {"otkaz", 0.2, 1.0},
                                {"energy2", 0.4, 2.0},
                                // the big ones
                                {"vzryvfl", 1.5, 4.0},
                                {"vzryvt", 1.5, 4.0},
                                // the tunes
                                {"nachalo", 20, 40},
                                {"mus1", 45, 90},
                                {"gameover", 5, 12},
                                {"triumph", 4, 12}};
  EXPECT_EQ(std::size(limits), AllNames().size());
  for (const LengthLimit& l : limits) {
    const double s = Sound(l.name).Seconds();
    EXPECT_GE(s, l.min_seconds) << l.name;
    EXPECT_LE(s, l.max_seconds) << l.name;
  }
}

double DifferenceRatio(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
  double diff = 0, pa = 0, pb = 0;
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const double x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
    diff += (x - y) * (x - y);
    pa += x * x;
    pb += y * y;
  }
  return std::sqrt(diff / std::max(pa, pb));
}

TEST(SoundFiles, EachTurnOfARotatingSoundIsADifferentTake) {
  const std::vector<std::vector<std::string>> rotations = {
      {"vystrel", "vystrel2"}, {"vzryven", "vzryven2", "vzryven3"},
      {"vzryvsn", "vzryvsn2"}, {"almaz", "almaz2", "almaz3"},
      {"tumbler", "tumbler2"}, {"vystren", "vystren2"},
      {"uluch", "uluch2"}};
  for (const auto& turns : rotations)
    for (size_t i = 0; i < turns.size(); ++i)
      for (size_t j = i + 1; j < turns.size(); ++j)
        EXPECT_GT(DifferenceRatio(Sound(turns[i]).samples, Sound(turns[j]).samples), 0.5)
            << turns[i] << " and " << turns[j] << " are near copies";
}

TEST(SoundFiles, BigBlastsOutweighAnEnemyAndSmallHitsAreLighter) {
  const uint32_t rate = 44100;
  double enemy_loudest = -100, enemy_quietest = 0, enemy_longest = 0;
  for (const char* name : {"vzryven", "vzryven2", "vzryven3"}) {
    const double punch = PunchDb(Sound(name).samples, rate);
    enemy_loudest = std::max(enemy_loudest, punch);
    enemy_quietest = std::min(enemy_quietest, punch);
    enemy_longest = std::max(enemy_longest, Sound(name).Seconds());
  }
  for (const char* name : {"vzryvfl", "vzryvt"}) {
    EXPECT_GT(PunchDb(Sound(name).samples, rate), enemy_loudest + 2) << name;
    EXPECT_GT(Sound(name).Seconds(), 2 * enemy_longest) << name;
  }
  for (const char* name : {"vzryvsn", "vzryvsn2"})
    EXPECT_LT(PunchDb(Sound(name).samples, rate), enemy_quietest - 3) << name;
}

TEST(SoundFiles, EffectsAndMusicAreLevelledAgainstEachOther) {
  // Against the battle tune's average level, no effect is lost under it or drowns it.
  const double music = RmsDb(Sound("mus1").samples);
  EXPECT_GT(music, -24);
  EXPECT_LT(music, -16);
  for (const char* tune : {"nachalo", "gameover", "triumph"})
    EXPECT_NEAR(RmsDb(Sound(tune).samples), music, 3) << tune;
  for (const std::string& name : AllNames()) {
    if (name == "mus1" || name == "nachalo" || name == "gameover" || name == "triumph") continue;
    const double punch = PunchDb(Sound(name).samples, 44100);
    EXPECT_GT(punch, music - 8) << name << " would be lost under the music";
    // The torpedo's blast may tower over the music for a moment, no more than that.
    EXPECT_LT(punch, music + 14) << name << " would drown the music";
  }
}

TEST(SoundFiles, TheTuneCarriesTheBattleAndTheRareMomentsStandOut) {
  // What a battle makes again and again sits under the battle tune, so a held trigger and a
  // stream of kills never cover it; the rare big moments stand over it.
  const double music = RmsDb(Sound("mus1").samples);
  for (const char* name :
       {"vystrel", "vystrel2", "vystren", "vystren2", "vzryvsn", "vzryvsn2", "vzryven", "vzryven2",
        "vzryven3", "laser", "almaz", "almaz2", "almaz3", "tumbler", "tumbler2"})
    EXPECT_LT(PunchDb(Sound(name).samples, 44100), music - 2) << name << " is heard over the tune";
  for (const char* name : {"vzryvfl", "vzryvt", "zhizn", "uluch", "uluch2"})
    EXPECT_GT(PunchDb(Sound(name).samples, 44100), music + 3) << name << " is lost in the tune";
  // The shot, the most frequent of all, is the quietest of the frequent ones.
  const double shot = PunchDb(Sound("vystrel").samples, 44100);
  for (const char* name : {"vystren", "vzryven", "laser", "almaz"})
    EXPECT_LT(shot, PunchDb(Sound(name).samples, 44100)) << name;
}

}  // namespace
