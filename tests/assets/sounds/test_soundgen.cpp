// The synthesiser: what it makes of its sources, how it refuses a bad one, and that it makes
// the same bytes every time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "score.h"
#include "synth.h"
#include "wave_file.h"

namespace fs = std::filesystem;

namespace {

// Returns the message of the SourceError that parsing throws, or "" when the text is accepted. An
// accepted source therefore fails the search for a message below, and an exception of another type
// passes through and fails the test.
std::string SourceErrorOf(const std::string& text) {
  try {
    soundgen::ParseText(text, "bad.snd", fs::temp_directory_path());
  } catch (const soundgen::SourceError& e) {
    return e.what();
  }
  return "";
}

TEST(SoundSource, RefusesWhatMakesNoSenseNamingTheLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Lines count from 1, so wobble on the third line gives bad.snd:3. The name is the one handed to
  // ParseText. A fault of the whole source carries no line, and a failed include is reported under
  // the included file's name.
  const Case cases[] = {
      {"voice\n  wave sine\n  wobble 3\n", "bad.snd:3: unknown voice setting wobble"},
      {"voice\n  wave hum\n", "bad.snd:2: unknown wave hum"},
      {"voice\n  pitch 30000\n", "bad.snd:2: pitch: 30000 is outside"},
      {"voice\n  length 0.1s\n", "bad.snd:2: not a number: 0.1s"},
      {"voice\n  attack\n", "bad.snd:2: attack: wrong number of values"},
      {"instrument a\npattern p\n  | c4:1 d4:1 e4:1 |\ntrack a: p\n",
       "bad.snd:3: bar of 3 beats, the meter is 4"},
      {"instrument a\npattern p\n  h4:1\n", "bad.snd:3: not a note: h4:1"},
      {"instrument a\npattern p\n  c4:0\n", "bad.snd:3: bad length in c4:0"},
      {"instrument a\npattern p\n  c4:1\ntrack a: q\n", "bad.snd:4: unknown pattern q"},
      {"pattern p\n  c4:1\ntrack b: p\n", "bad.snd:3: unknown instrument b"},
      {"instrument a\ngrid g 1/4\n  b x...\ntrack: g\n", "bad.snd:3: unknown instrument b"},
      {"instrument a\ngrid g 1/4\n  a x.y.\n", "bad.snd:3: bad hit y"},
      {"instrument a\npattern p\n  c4:1\ntrack a: p*0\n", "bad.snd:4: bad modifier in p*0"},
      {"instrument a\npattern p\n  c4:1\ntrack a: p*99999999999\n",
       "bad.snd:4: number expected in p*99999999999"},
      {"include missing.inc\n", "missing.inc: cannot open"},
      {"tempo 120\n", "bad.snd: no voice and no track"},
      {"voice\npeak 0\n", "bad.snd:2: peak: 0 is outside"},
  };
  for (const Case& c : cases) {
    const std::string error = SourceErrorOf(c.text);
    EXPECT_NE(error.find(c.message), std::string::npos) << "source:\n"
                                                        << c.text << "error: " << error;
  }
}

TEST(SoundSource, NotesAreNamedAsMusiciansNameThem) {
  // Each octave spans 12 numbers from its c, with c4 at 60: f#3 is 48 + 5 + 1 = 54, eb5 is 72 + 4
  // - 1 = 75.
  EXPECT_EQ(soundgen::NoteNumber("c4"), 60);
  EXPECT_EQ(soundgen::NoteNumber("a4"), 69);
  EXPECT_EQ(soundgen::NoteNumber("f#3"), 54);
  EXPECT_EQ(soundgen::NoteNumber("eb5"), 75);
  EXPECT_EQ(soundgen::NoteNumber("b0"), 23);
  // The refused names include one with no octave (c), one with an accidental but no octave (cb)
  // and one with a two-digit octave (c10).
  for (const char* bad : {"h4", "c", "c#", "c10", "4c", "cb"})
    EXPECT_THROW(soundgen::NoteNumber(bad), soundgen::SourceError) << bad;
}

TEST(SoundSource, ATuneLastsItsBeatsAtItsTempoAndASharpIsNoComment) {
  // At 120 a minute the first track takes 5 s; its last note is held for 0.9 of its 1 s, then
  // come its release and the tail.
  const soundgen::Score score = soundgen::ParseText(
      "tempo 120\n"
      "tail 0.5\n"
      "instrument a   # a plain sine\n"
      "  release 0.25\n"
      "pattern p\n"
      "  | c4:1 f#4:1/2 r:1/2 g4:2 |\n"
      "track a: p rest:2 p-12\n"
      "track a: p*2\n",
      "tune.snd", fs::temp_directory_path());
  // The bar has four entries but three notes, since the rest is not stored as one. The assertion
  // has to stop the test here because notes[1] is read next.
  ASSERT_EQ(score.patterns.at("p").notes.size(), 3u);
  // The # inside f#4 raises 65 to 66, while the one standing before "a plain sine" starts a
  // comment.
  EXPECT_EQ(score.patterns.at("p").notes[1].keys, std::vector<int>{66});
  const auto samples = soundgen::Render(score);
  // The first track has 4 + 2 + 4 = 10 beats of 0.5 s. The second has only 8 and ends a second
  // earlier, so it does not count towards the length.
  EXPECT_NEAR(static_cast<double>(samples.size()) / 44100.0, 4.9 + 0.25 + 0.5, 0.01);
}

TEST(SoundSource, AccentsFollowTheBarNotThePattern) {
  // Eighths at 60 a minute after a beat's rest: the pattern's first note falls on the bar's
  // second beat, its third on the third beat, and the bar's next first beat on its seventh.
  const soundgen::Score score = soundgen::ParseText(
      "tempo 60\ninstrument a\n  accent 6\n  attack 0.001\n  release 0.01\n"
      "pattern p\n  c5:1/2 c5 c5 c5 c5 c5 c5 c5\ntrack a: rest:1 p\n",
      "accent.snd", fs::temp_directory_path());
  const std::vector<double> mix = soundgen::Mix(score);
  // At 60 a minute a beat is 44100 samples. The span from 0.1 to 0.4 beats after the start lies
  // past the 1 ms attack and inside the half beat of one note, so no neighbour is measured.
  auto peak_db = [&](double beat) {  // the loudest of the note that starts on this beat
    double peak = 0;
    for (size_t i = static_cast<size_t>((beat + 0.1) * 44100);
         i < static_cast<size_t>((beat + 0.4) * 44100); ++i)
      peak = std::max(peak, std::abs(mix[i]));
    return 20 * std::log10(peak);
  };
  // The note at beat 1.5 lies between beats and serves as the reference, so only level differences
  // matter. With accent 6 a bar's first beat gains the full 6 dB and an inner beat 2 dB.
  EXPECT_NEAR(peak_db(1) - peak_db(1.5), 2, 0.1);  // an inner beat
  EXPECT_NEAR(peak_db(2) - peak_db(1.5), 2, 0.1);
  EXPECT_NEAR(peak_db(4) - peak_db(1.5), 6, 0.1);  // the next bar's first beat
  EXPECT_NEAR(peak_db(3.5) - peak_db(1.5), 0, 0.1);
}

TEST(SoundSource, ARenderIsLevelledToItsPunchAndKeepsBelowItsPeak) {
  const soundgen::Score score =
      soundgen::ParseText("punch -20\npeak -6\nvoice\n  wave square\n  pitch 200\n  length 0.5\n",
                          "tone.snd", fs::temp_directory_path());
  const auto samples = soundgen::Render(score);
  EXPECT_NEAR(PunchDb(samples, 44100), -20, 0.2);
  EXPECT_LE(PeakDb(samples), -6);
  // An RMS cannot exceed its peak, so a punch of -2 is out of reach under a peak of -6. The peak
  // limit has to win, and the render ends up right at it.
  const soundgen::Score loud =
      soundgen::ParseText("punch -2\npeak -6\nvoice\n  wave square\n  pitch 200\n  length 0.5\n",
                          "tone.snd", fs::temp_directory_path());
  EXPECT_NEAR(PeakDb(soundgen::Render(loud)), -6, 0.1);

  // Noise peaks well above its RMS; saturated, it reaches a punch that the bare noise cannot
  // reach under the same peak.
  const std::string noise = "punch -4\nvoice\n  wave noise\n  length 0.5\n";
  const auto bare =
      soundgen::Render(soundgen::ParseText(noise, "n.snd", fs::temp_directory_path()));
  const auto dense = soundgen::Render(
      soundgen::ParseText("saturate 3\n" + noise, "n.snd", fs::temp_directory_path()));
  EXPECT_LT(PunchDb(bare, 44100), -5);
  EXPECT_NEAR(PunchDb(dense, 44100), -4, 0.2);
  EXPECT_LE(PeakDb(dense), -1);
}

TEST(SoundSource, AMangledSourceIsRefusedOrPlayedNeverCrashes) {
  // Every real source, with words dropped, doubled and swapped for other words of the sources:
  // each must either parse or be refused as a source error, and what parses must render.
  std::vector<std::string> words;
  std::vector<std::string> sources;
  // Only the .snd files are mangled; included files stay as they are and are still found, as the
  // same directory is passed to ParseText.
  for (const auto& entry : fs::directory_iterator(SOUND_SOURCE_DIR)) {
    if (entry.path().extension() != ".snd") continue;
    std::ifstream in(entry.path());
    sources.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::istringstream split(sources.back());
    for (std::string w; split >> w;) words.push_back(w);
  }
  // With no sources the draw below would take a remainder by zero.
  ASSERT_FALSE(sources.empty());
  // The fixed seed gives the same 400 mangled texts on each run, so a failure can be repeated.
  uint64_t state = 12345;
  // A linear congruential generator whose multiplication wraps at 64 bits. The low bits of such a
  // state repeat after short periods, so the result is taken from the upper 31.
  auto next = [&](uint64_t n) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return (state >> 33) % n;
  };
  int refused = 0, played = 0;
  for (int round = 0; round < 400; ++round) {
    std::string text = sources[next(sources.size())];
    for (uint64_t cut = 0, cuts = 1 + next(2); cut < cuts; ++cut) {
      const size_t at = next(text.size());
      // The cut runs from a random character to the next blank or line end, so it may leave half a
      // word: "tempo 120" cut at 2 becomes "te 120".
      const size_t end = text.find_first_of(" \n", at);
      const std::string other = words[next(words.size())];
      switch (next(3)) {
        case 0:
          text.erase(at, end == std::string::npos ? std::string::npos : end - at);
          break;
        case 1:
          text.insert(at, other + " ");
          break;
        default:
          // The line break makes the foreign word open a line, where a setting or a section name
          // would stand.
          text.insert(at, "\n" + other + " ");
          break;
      }
    }
    try {
      soundgen::Score score = soundgen::ParseText(text, "mangled.snd", SOUND_SOURCE_DIR);
      score.length = std::min(score.length, 2.0);  // a mangled tune need not be heard whole
      // The minimum leaves a length of 0 at 0, so it is set apart: 30 becomes 2, 0.5 stays, 0
      // becomes 2.
      if (score.length == 0) score.length = 2.0;
      soundgen::Render(score);
      ++played;
    } catch (const soundgen::SourceError&) {
      // A SourceError from Render counts as a refusal too; an exception of another type fails the
      // test.
      ++refused;
    }
  }
  // Both outcomes must occur, or the rounds would have tried only one side of the parser.
  EXPECT_GT(refused, 0);
  EXPECT_GT(played, 0);
}

// Runs the generator as a separate program in a scratch directory. The process id and the test's
// name are part of the path, so tests running side by side do not share files.
class SoundGenerator : public testing::Test {
 protected:
  void SetUp() override {
    root_ =
        fs::temp_directory_path() / ("irventa-soundgen-" + std::to_string(getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Returns the status from std::system, 0 on success. The paths are quoted, but names is left
  // bare so that the shell splits it into one argument per sound. Each run overwrites the stderr
  // file, so Stderr() tells of the latest run only.
  int Run(const fs::path& sources, const fs::path& out, const std::string& names) {
    const std::string command = std::string("'") + SOUNDGEN_PATH + "' '" + sources.string() +
                                "' '" + out.string() + "' " + names + " 2>'" +
                                (root_ / "stderr").string() + "'";
    return std::system(command.c_str());
  }
  std::string Stderr() const { return Slurp(root_ / "stderr"); }
  // A file that cannot be opened reads as "", the same as an empty one.
  static std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path root_;
};

TEST_F(SoundGenerator, MakesTheSameBytesOnEveryRunAsTheBuildDid) {
  std::string names;
  std::istringstream in(SOUND_NAMES);
  for (std::string name; std::getline(in, name, ',');) names += name + " ";
  ASSERT_EQ(Run(SOUND_SOURCE_DIR, root_ / "a", names), 0) << Stderr();
  ASSERT_EQ(Run(SOUND_SOURCE_DIR, root_ / "b", names), 0) << Stderr();
  std::istringstream again(SOUND_NAMES);
  for (std::string name; std::getline(again, name, ',');) {
    const std::string a = Slurp(root_ / "a" / (name + ".wav"));
    // Two absent files would compare equal, so the first must be shown to hold something.
    ASSERT_FALSE(a.empty()) << name;
    EXPECT_EQ(a, Slurp(root_ / "b" / (name + ".wav"))) << name;
    // This path is relative: the test has to run in the directory that holds the build's sounds
    // folder.
    EXPECT_EQ(a, Slurp(fs::path("sounds") / (name + ".wav")))
        << name << " differs from the build's";
  }
}

TEST_F(SoundGenerator, ABadSourceFailsTheRunAndLeavesNoHalfFile) {
  // The unnamed stream is closed at the end of its statement, so the source is on disk before the
  // run starts.
  std::ofstream(root_ / "good.snd") << "voice\n  pitch 440\n  length 0.05\n";
  std::ofstream(root_ / "bad.snd") << "voice\n  pitch 440\n  length forever\n";
  // The bad source stands between a good one and a missing one: the complaint about the last shows
  // that the run goes on after a failure.
  EXPECT_NE(Run(root_, root_ / "out", "good bad missing"), 0);
  const std::string error = Stderr();
  EXPECT_NE(error.find("bad.snd:3: not a number: forever"), std::string::npos) << error;
  EXPECT_NE(error.find("missing.snd: cannot open"), std::string::npos) << error;
  EXPECT_TRUE(fs::exists(root_ / "out" / "good.wav"));
  EXPECT_FALSE(fs::exists(root_ / "out" / "bad.wav"));
  EXPECT_FALSE(fs::exists(root_ / "out" / "bad.wav.part"));
}

}  // namespace
