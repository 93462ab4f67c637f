/*
 * Turns the text of a sound source into a checked Score. The text is first flattened into numbered
 * lines of words, with includes spliced in, and then one pass hands each line to the file settings
 * or to the block that is open at that point. Names used by tracks and grids are looked up only
 * after the last line, so the definitions may stand in any order. Every problem ends the parse
 * with a SourceError that starts with the place it was found, so a caller never gets a half-read
 * Score.
 */
#include "score.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/real_text.h"

namespace soundgen {
namespace {

// One source line that still has words once its comment is gone. Gather drops empty lines, so the
// parsing code may read words[0] without testing; only Check builds lines with no words, just to
// give Fail a place.
struct Line {
  std::string where;  // "file:line"
  int number = 0;
  std::vector<std::string> words;
};

// Callers count on this not returning: after a failed lookup or range check they go straight on to
// use the value.
[[noreturn]] void Fail(const Line& line, const std::string& message) {
  throw SourceError(line.where + ": " + message);
}

// Splits at any run of whitespace. A carriage return counts as whitespace too, so files with
// Windows line ends give the same words.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SourceError(path.string() + ": cannot open");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Splits the text into lines of words, comments gone, includes read in their place.
void Gather(const std::string& text, const std::string& source_name,
            const std::filesystem::path& dir, int depth, std::vector<Line>& out) {
  std::istringstream in(text);
  std::string raw;
  // The count steps in the loop header, so blank and comment lines are counted as well and the
  // numbers match what an editor shows.
  for (int number = 1; std::getline(in, raw); ++number) {
    // A comment starts with a "#" word; "#" inside a word is a sharp (f#5).
    for (size_t i = 0; i < raw.size(); ++i)
      if (raw[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(raw[i - 1])))) {
        raw.erase(i);
        break;
      }
    Line line{source_name + ":" + std::to_string(number), number, Split(raw)};
    if (line.words.empty()) continue;
    // "track: a b" becomes "track", ":", "a", "b", so that the first word is the plain block word
    // IsBlockWord knows and the lone colon tells ParseText that no instrument was named.
    if (line.words[0] == "track:") {  // a track of grids alone
      line.words[0] = "track";
      line.words.insert(line.words.begin() + 1, ":");
    }
    if (line.words[0] == "include") {
      if (line.words.size() != 2) Fail(line, "include takes one file name");
      // The outermost source has depth 0, so a chain of five includes is accepted and a sixth
      // fails. This also stops a file that includes itself.
      if (depth > 4) Fail(line, "includes nested too deep");
      // The directory is handed down unchanged: an include inside an included file is still looked
      // up beside the outermost source, not beside the file that names it.
      const std::filesystem::path path = dir / line.words[1];
      // The lines land in the same list at this very spot, so a block opened by the included file
      // is still open for the lines after the include.
      Gather(ReadWhole(path), line.words[1], dir, depth + 1, out);
      continue;
    }
    out.push_back(std::move(line));
  }
}

double Number(const Line& line, const std::string& word) {
  double value = 0;
  const std::string_view text = word;
  // "1/2" and "3/4" read as fractions, so durations read as a musician writes them.
  if (auto slash = text.find('/'); slash != std::string_view::npos) {
    // Both halves must be numbers, and a zero divisor is refused before the division: "3/4" gives
    // 0.75, "1/0" is an error.
    double num = 0, den = 0;
    if (!platform::ReadReal(text.substr(0, slash), num) ||
        !platform::ReadReal(text.substr(slash + 1), den) || den == 0)
      Fail(line, "not a number: " + word);
    return num / den;
  }
  if (!platform::ReadReal(text, value) || !std::isfinite(value))
    Fail(line, "not a number: " + word);
  return value;
}

// Reads the value at word i, where word 0 is the key itself, so the first value is 1. Both bounds
// are allowed values.
double Arg(const Line& line, size_t i, double low, double high) {
  if (i >= line.words.size()) Fail(line, line.words[0] + ": value missing");
  const double value = Number(line, line.words[i]);
  if (value < low || value > high) {
    std::ostringstream message;
    message << line.words[0] << ": " << line.words[i] << " is outside " << low << " … " << high;
    Fail(line, message.str());
  }
  return value;
}

// Checks the number of values after the key. The setting readers call it first, so a surplus value
// is an error rather than being ignored, and optional values can then be told by the word count
// alone.
void Arity(const Line& line, size_t low, size_t high) {
  const size_t n = line.words.size() - 1;
  if (n < low || n > high) Fail(line, line.words[0] + ": wrong number of values");
}

// 44100 * 0.45 = 19845 Hz, the top for pitches and cutoffs: a little under half the sample rate
// (22050 Hz), above which a sampled signal cannot hold a tone.
constexpr double kNyquistish = kSampleRate * 0.45;

// One patch key; false when the key is not a patch key at all.
bool PatchKey(const Line& line, Patch& p) {
  // A known key with a bad value fails here, while an unknown key returns false so the caller can
  // say which kind of block it was in. Values go straight into the patch, so a repeated key
  // overrides the earlier line.
  const std::string& key = line.words[0];
  if (key == "wave") {
    Arity(line, 1, 1);
    static const std::map<std::string, Wave> waves = {
        {"sine", Wave::Sine}, {"triangle", Wave::Triangle}, {"square", Wave::Square},
        {"saw", Wave::Saw},   {"noise", Wave::Noise},       {"crackle", Wave::SteppedNoise}};
    auto it = waves.find(line.words[1]);
    if (it == waves.end()) Fail(line, "unknown wave " + line.words[1]);
    p.wave = it->second;
  } else if (key == "duty") {
    Arity(line, 1, 1);
    p.duty = Arg(line, 1, 0.05, 0.95);
  } else if (key == "pwm") {
    Arity(line, 2, 2);
    p.pwm_rate = Arg(line, 1, 0, 20);
    p.pwm_depth = Arg(line, 2, 0, 0.4);
  } else if (key == "detune") {
    Arity(line, 1, 1);
    p.detune_cents = Arg(line, 1, -100, 100);
  } else if (key == "attack") {
    Arity(line, 1, 1);
    p.attack = Arg(line, 1, 0.0005, 10);
  } else if (key == "decay") {
    Arity(line, 1, 2);
    p.decay = Arg(line, 1, 0, 30);
    // With one value the sustain level stays as it was, which is 1 unless an earlier decay line
    // set it.
    if (line.words.size() > 2) p.sustain = Arg(line, 2, 0, 1);
  } else if (key == "release") {
    Arity(line, 1, 1);
    p.release = Arg(line, 1, 0.001, 10);
  } else if (key == "level") {
    Arity(line, 1, 1);
    p.level_db = Arg(line, 1, -60, 12);
  } else if (key == "pitch") {
    Arity(line, 1, 3);
    p.pitch_from = Arg(line, 1, 10, kNyquistish);
    // "pitch 880 110 0.2" glides from 880 to 110 in 0.2 s; "pitch 880" sets both ends alike, so
    // the pitch holds still. As 10 is the lowest value, no line can set the 0 that means "take the
    // note's pitch".
    p.pitch_to = line.words.size() > 2 ? Arg(line, 2, 10, kNyquistish) : p.pitch_from;
    if (line.words.size() > 3) p.glide = Arg(line, 3, 0.001, 30);
  } else if (key == "bend") {
    Arity(line, 2, 2);
    p.bend_ratio = Arg(line, 1, 0.1, 16);
    p.bend_time = Arg(line, 2, 0.001, 10);
  } else if (key == "vibrato") {
    Arity(line, 2, 3);
    p.vibrato_rate = Arg(line, 1, 0, 60);
    p.vibrato_depth = Arg(line, 2, 0, 12);
    if (line.words.size() > 3) p.vibrato_delay = Arg(line, 3, 0, 10);
  } else if (key == "tremolo") {
    Arity(line, 2, 2);
    p.tremolo_rate = Arg(line, 1, 0, 100);
    p.tremolo_depth = Arg(line, 2, 0, 1);
  } else if (key == "lowpass" || key == "highpass" || key == "bandpass") {
    Arity(line, 1, 3);
    // The three keys fill the same fields, so a patch has one filter and a later filter line
    // replaces the kind and cutoffs of an earlier one.
    p.filter = key == "lowpass"    ? Filter::Lowpass
               : key == "highpass" ? Filter::Highpass
                                   : Filter::Bandpass;
    p.cutoff_from = Arg(line, 1, 10, kNyquistish);
    p.cutoff_to = line.words.size() > 2 ? Arg(line, 2, 10, kNyquistish) : p.cutoff_from;
    if (line.words.size() > 3) p.cutoff_time = Arg(line, 3, 0.001, 30);
  } else if (key == "resonance") {
    Arity(line, 1, 1);
    p.resonance = Arg(line, 1, 0.3, 20);
  } else if (key == "drive") {
    Arity(line, 1, 1);
    p.drive = Arg(line, 1, 0, 20);
  } else if (key == "legato") {
    Arity(line, 1, 1);
    p.legato = Arg(line, 1, 0.05, 1);
  } else if (key == "accent") {
    Arity(line, 1, 1);
    p.accent = Arg(line, 1, 0, 12);
  } else if (key == "gate") {
    Arity(line, 1, 1);
    p.gate = Arg(line, 1, 0.001, 10);
  } else {
    return false;
  }
  return true;
}

// Takes the keys that place a voice in time and leaves the rest to PatchKey, so an effect voice
// accepts every setting an instrument does.
bool VoiceKey(const Line& line, EffectVoice& v) {
  const std::string& key = line.words[0];
  if (key == "at") {
    Arity(line, 1, 1);
    v.at = Arg(line, 1, 0, kMaxSeconds);
  } else if (key == "length") {
    Arity(line, 1, 1);
    v.length = Arg(line, 1, 0.001, kMaxSeconds);
  } else if (key == "repeat") {
    Arity(line, 2, 4);
    // The cast drops a fraction, so 2.7 counts as 2. "repeat 3 0.1 2 6" means three times, 0.1 s
    // apart, each 2 semitones higher and 6 dB quieter than the last.
    v.repeat = static_cast<int>(Arg(line, 1, 1, 64));
    v.every = Arg(line, 2, 0.001, 10);
    if (line.words.size() > 3) v.step = Arg(line, 3, -24, 24);
    if (line.words.size() > 4) v.fall_db = Arg(line, 4, 0, 30);
  } else {
    return PatchKey(line, v.patch);
  }
  return true;
}

// Settings of the whole file, accepted in any block. The mix's saturation is called "saturate"
// here because "drive" is a patch key, and this function is asked first.
bool FileKey(const Line& line, Score& s) {
  const std::string& key = line.words[0];
  if (key == "tempo") {
    Arity(line, 1, 1);
    s.tempo = Arg(line, 1, 20, 300);
  } else if (key == "meter") {
    Arity(line, 1, 1);
    s.meter = Arg(line, 1, 1, 16);
  } else if (key == "loudness") {
    Arity(line, 1, 1);
    s.loudness_db = Arg(line, 1, -60, -1);
    s.has_loudness = true;
  } else if (key == "punch") {
    Arity(line, 1, 1);
    s.punch_db = Arg(line, 1, -60, -1);
    s.has_punch = true;
  } else if (key == "peak") {
    Arity(line, 1, 1);
    s.peak_db = Arg(line, 1, -60, -1);  // −1 dBFS is the ceiling of every file
  } else if (key == "saturate") {
    Arity(line, 1, 1);
    s.drive = Arg(line, 1, 0.1, 10);
  } else if (key == "reverb") {
    Arity(line, 1, 3);
    s.reverb_mix = Arg(line, 1, 0, 1);
    if (line.words.size() > 2) s.reverb_size = Arg(line, 2, 0, 0.98);
    if (line.words.size() > 3) s.reverb_damp = Arg(line, 3, 0, 1);
  } else if (key == "echo") {
    Arity(line, 3, 3);
    s.echo_delay = Arg(line, 1, 0.01, 2);
    s.echo_feedback = Arg(line, 2, 0, 0.9);
    s.echo_mix = Arg(line, 3, 0, 1);
  } else if (key == "tail") {
    Arity(line, 1, 1);
    s.tail = Arg(line, 1, 0, 10);
  } else if (key == "fade") {
    Arity(line, 2, 2);
    s.fade_in = Arg(line, 1, 0.0005, 5);
    s.fade_out = Arg(line, 2, 0.0005, 5);
  } else if (key == "seed") {
    Arity(line, 1, 1);
    // A double holds every whole number up to 2^53, about 9e15, so no whole seed in this range is
    // rounded.
    s.seed = static_cast<uint64_t>(Arg(line, 1, 0, 1e15));
  } else if (key == "total") {
    Arity(line, 1, 1);
    s.length = Arg(line, 1, 0.01, kMaxSeconds);
  } else {
    return false;
  }
  return true;
}

// Words that close the current block and open another wherever they start a line. A new kind of
// block needs its word here as well as a branch in ParseText.
bool IsBlockWord(const std::string& w) {
  return w == "voice" || w == "instrument" || w == "pattern" || w == "grid" || w == "track";
}

// A note word: "e5:1/2", "c4+e4+g4:2", "r:1", or "d5" that keeps the previous length.
void NoteWord(const Line& line, const std::string& word, double& last_beats, Pattern& p) {
  std::string keys = word;
  if (auto colon = word.find(':'); colon != std::string::npos) {
    keys = word.substr(0, colon);
    // The length is written back to the caller, which is how a word without a colon inherits it:
    // in "e5:1/2 d5" both notes last half a beat. Rests set it too.
    last_beats = Number(line, word.substr(colon + 1));
    if (last_beats <= 0 || last_beats > 64) Fail(line, "bad length in " + word);
  }
  // The note starts where the pattern ends so far. "c4+e4+g4:2" adds one note with keys 60, 64 and
  // 67 and moves the end on by 2 beats; a rest only moves the end.
  Note note{p.beats, last_beats, {}};
  if (keys != "r") {
    std::string::size_type start = 0;
    while (true) {
      const auto plus = keys.find('+', start);
      // For the last key plus is npos, and the huge count then simply takes the remainder of the
      // word.
      const std::string key = keys.substr(start, plus - start);
      try {
        // NoteNumber knows no line, so its error is caught and raised again with the place. An
        // empty key, as in "c4+", ends up here too.
        note.keys.push_back(NoteNumber(key));
      } catch (const SourceError&) {
        Fail(line, "not a note: " + word);
      }
      if (plus == std::string::npos) break;
      start = plus + 1;
    }
    p.notes.push_back(note);
  }
  p.beats += last_beats;
}

// Reads one entry of a track: "riff*2+12" is riff played twice, 12 semitones up. A rest is marked
// by its empty name, which Check relies on.
TrackItem ItemWord(const Line& line, const std::string& word) {
  TrackItem item;
  if (word.rfind("rest:", 0) == 0) {
    item.rest_beats = Number(line, word.substr(5));
    if (item.rest_beats <= 0) Fail(line, "bad rest " + word);
    return item;
  }
  size_t i = 0;
  // The name ends at the first character that is not a letter, digit or underscore, so a pattern
  // whose name has a dash cannot be called from a track.
  while (i < word.size() && (std::isalnum(static_cast<unsigned char>(word[i])) || word[i] == '_'))
    ++i;
  item.name = word.substr(0, i);
  if (item.name.empty()) Fail(line, "not a pattern name: " + word);
  while (i < word.size()) {
    const char op = word[i++];
    size_t j = i;
    while (j < word.size() && std::isdigit(static_cast<unsigned char>(word[j]))) ++j;
    // One or two digits only, which also keeps std::stoi from overflowing. Modifiers may come in
    // either order.
    if (j == i || j - i > 2) Fail(line, "number expected in " + word);
    const int n = std::stoi(word.substr(i, j - i));
    if (op == '*' && n >= 1 && n <= 64) {
      item.times = n;
    } else if (op == '+' && n <= 24) {
      item.transpose = n;
    } else if (op == '-' && n <= 24) {
      item.transpose = -n;
    } else {
      Fail(line, "bad modifier in " + word);
    }
    i = j;
  }
  return item;
}

void CheckBar(const Line& line, double bar_beats, double meter) {
  // Zero or less means there is nothing to measure: -1 before the first bar line, so an upbeat may
  // be short, and 0 between two bar lines in a row. The tolerance absorbs rounding in lengths such
  // as 1/3.
  if (bar_beats > 0 && std::abs(bar_beats - meter) > 1e-6) {
    std::ostringstream message;
    message << "bar of " << bar_beats << " beats, the meter is " << meter;
    Fail(line, message.str());
  }
}

// Needs the complete Score, since a track may name a pattern defined further down. Places come
// from the stored "where" texts, as the lines themselves are not kept in the Score.
void Check(const Score& s) {
  const Line where{s.name, 0, {}};
  auto line_of = [](const std::string& at) { return Line{at, 0, {}}; };
  for (const Track& t : s.tracks) {
    const Line here = line_of(t.where);
    if (t.items.empty()) Fail(here, "an empty track");
    if (!t.instrument.empty() && !s.instruments.count(t.instrument))
      Fail(here, "unknown instrument " + t.instrument);
    for (const TrackItem& item : t.items) {
      if (item.name.empty()) continue;
      if (s.patterns.count(item.name)) {
        // A pattern holds bare notes and needs the track's instrument, while each grid row names
        // its own.
        if (t.instrument.empty()) Fail(here, "a track of patterns needs an instrument");
      } else if (!s.grids.count(item.name)) {
        Fail(here, "unknown pattern " + item.name);
      }
    }
  }
  // Every grid is checked, even one that no track plays.
  for (const auto& [name, grid] : s.grids)
    for (const GridRow& row : grid.rows)
      if (!s.instruments.count(row.instrument))
        Fail(line_of(row.where), "unknown instrument " + row.instrument);
  if (s.has_loudness && s.has_punch) Fail(where, "loudness or punch, not both");
  if (s.voices.empty() && s.tracks.empty()) Fail(where, "no voice and no track: nothing to hear");
}

}  // namespace

int NoteNumber(const std::string& name) {
  // In alphabetical order, counted up from c, so a and b have the highest values.
  static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  if (name.size() < 2) throw SourceError("not a note: " + name);
  const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
  if (letter < 'a' || letter > 'g') throw SourceError("not a note: " + name);
  int semitone = kSemitone[letter - 'a'];
  size_t i = 1;
  if (name[i] == '#') {
    ++semitone;
    ++i;
  } else if (name[i] == 'b' && i + 1 < name.size()) {
    --semitone;
    ++i;
  }
  // Exactly one digit must remain, so "c10" and "c#" are refused. The length is tested first,
  // before the character is looked at.
  if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i])))
    throw SourceError("not a note: " + name);
  const int octave = name[i] - '0';
  // "f#3" gives 12 * 4 + 6 = 54. A flat may cross the octave: "cb4" is 59, one below c4.
  return 12 * (octave + 1) + semitone;
}

Score ParseText(const std::string& text, const std::string& source_name,
                const std::filesystem::path& dir) {
  std::vector<Line> lines;
  Gather(text, source_name, dir, 0, lines);

  Score s;
  s.name = source_name;
  enum class Block { None, Voice, Instrument, Pattern, Grid, Track } block = Block::None;
  // These point into the Score's maps, whose elements stay put when others are added. Voices and
  // tracks live in vectors that may move on growth, so they are reached through back() instead.
  Patch* patch = nullptr;
  Pattern* pattern = nullptr;
  Grid* grid = nullptr;
  double last_beats = 1;
  double bar_beats = 0;  // beats since the last bar line, -1 before the first one

  for (const Line& line : lines) {
    const std::string& key = line.words[0];
    if (IsBlockWord(key)) {
      block = Block::None;
      if (key == "voice") {
        Arity(line, 0, 0);
        s.voices.push_back(EffectVoice{});
        s.voices.back().where = line.where;
        block = Block::Voice;
      } else if (key == "instrument") {
        Arity(line, 1, 1);
        // A grid row starts with its instrument's name, and such a name would open a new block
        // there.
        if (IsBlockWord(line.words[1]))
          Fail(line, "an instrument cannot be called " + line.words[1]);
        if (!s.instruments.emplace(line.words[1], Patch{}).second)
          Fail(line, "instrument " + line.words[1] + " defined twice");
        patch = &s.instruments[line.words[1]];
        block = Block::Instrument;
      } else if (key == "pattern") {
        Arity(line, 1, 1);
        // Patterns and grids share one set of names, because a track item may mean either and
        // carries no mark of which.
        if (s.grids.count(line.words[1]) || !s.patterns.emplace(line.words[1], Pattern{}).second)
          Fail(line, "pattern " + line.words[1] + " defined twice");
        pattern = &s.patterns[line.words[1]];
        // Each pattern starts afresh with a length of one beat, so its notes do not depend on the
        // pattern above it.
        last_beats = 1;
        bar_beats = -1;
        block = Block::Pattern;
      } else if (key == "grid") {
        Arity(line, 2, 2);
        if (s.patterns.count(line.words[1]) || !s.grids.emplace(line.words[1], Grid{}).second)
          Fail(line, "grid " + line.words[1] + " defined twice");
        grid = &s.grids[line.words[1]];
        grid->step = Arg(line, 2, 1.0 / 64, 16);
        block = Block::Grid;
      } else {  // track [INSTRUMENT]: items
        std::vector<std::string> words(line.words.begin() + 1, line.words.end());
        Track t;
        t.where = line.where;
        // "track lead: a b" names the instrument lead. Without one, the colon stands as a word of
        // its own.
        if (!words.empty() && words[0].back() == ':') {
          t.instrument = words[0].substr(0, words[0].size() - 1);
          words.erase(words.begin());
        } else if (!words.empty() && words[0] == ":") {
          words.erase(words.begin());
        } else {
          Fail(line, "track wants a colon before its patterns");
        }
        for (const std::string& w : words) t.items.push_back(ItemWord(line, w));
        s.tracks.push_back(t);
        block = Block::Track;  // a long track goes on over the lines below
      }
      continue;
    }
    // Asked before the block, so a line in a grid or pattern cannot start with a file setting's
    // word: it would be read as that setting.
    if (FileKey(line, s)) continue;
    switch (block) {
      case Block::Voice:
        if (!VoiceKey(line, s.voices.back())) Fail(line, "unknown voice setting " + key);
        break;
      case Block::Instrument:
        if (!PatchKey(line, *patch)) Fail(line, "unknown instrument setting " + key);
        break;
      case Block::Pattern:
        // Starts at word 0, since a pattern line has no key and its first word is already a note
        // or a bar line.
        for (const std::string& w : line.words) {
          if (w == "|") {
            // The meter is the one read so far, so a meter line must stand above the patterns it
            // is meant for. Notes after the last bar line are not measured.
            CheckBar(line, bar_beats, s.meter);
            bar_beats = 0;
          } else {
            const double before = pattern->beats;
            NoteWord(line, w, last_beats, *pattern);
            // Stays at -1 until the first bar line. After it, "c4:1 d4 e4:2 |" counts 1 + 1 + 2 =
            // 4 beats, which fits a meter of 4.
            if (bar_beats >= 0) bar_beats += pattern->beats - before;
          }
        }
        break;
      case Block::Grid: {
        if (line.words.size() < 2) Fail(line, "a grid row is an instrument and its hits");
        GridRow row{key, "", line.where};
        for (size_t i = 1; i < line.words.size(); ++i)
          for (char c : line.words[i]) {
            // Bar lines in a grid are for the eye only: they take no column and are not checked
            // against the meter.
            if (c == '|') continue;
            if (c != 'x' && c != 'X' && c != 'o' && c != '.')
              Fail(line, "bad hit " + std::string(1, c));
            row.hits += c;
          }
        // The longest row sets the grid's length: 8 hits at a step of 0.5 make 4 beats, and a
        // shorter row does not cut it.
        grid->beats = std::max(grid->beats, grid->step * static_cast<double>(row.hits.size()));
        grid->rows.push_back(row);
        break;
      }
      case Block::Track:
        for (const std::string& w : line.words) s.tracks.back().items.push_back(ItemWord(line, w));
        break;
      case Block::None:
        Fail(line, "unknown setting " + key);
    }
  }
  Check(s);
  return s;
}

// Messages carry the bare file name, while includes are looked up in the file's own directory.
Score ParseFile(const std::filesystem::path& path) {
  return ParseText(ReadWhole(path), path.filename().string(), path.parent_path());
}

}  // namespace soundgen
