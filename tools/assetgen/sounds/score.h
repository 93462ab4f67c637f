#pragma once
// What one sound source says: effect voices laid out in seconds, and a tune's instruments,
// patterns, drum grids and tracks laid out in beats. Parsed from the text format of
// assets/sounds/README.md.
#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace soundgen {

// 44.1 kHz is what the mixer opens the device at, so nothing is resampled on the way out and the
// bright sounds (diamonds, cymbals) keep their top octave. Mono: the game never pans a channel.
constexpr int kSampleRate = 44100;
// A longer source is a mistake in it, not a sound the game needs.
constexpr double kMaxSeconds = 120.0;

// A source that cannot be read or makes no sense; the text names the file and the line.
struct SourceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class Wave { Sine, Triangle, Square, Saw, Noise, SteppedNoise };
enum class Filter { None, Lowpass, Highpass, Bandpass };

// How one voice sounds: an effect's voice or a tune's instrument.
struct Patch {
  Wave wave = Wave::Sine;
  double duty = 0.5;
  double pwm_rate = 0;      // the square's duty swings this often…
  double pwm_depth = 0;     // …by this much either way, for a warmer, moving tone
  double detune_cents = 0;  // a second oscillator this far above the first, for width
  double attack = 0.002;
  double decay = 0;  // time constant towards the sustain level; 0 holds full level
  double sustain = 1;
  double release = 0.02;
  double level_db = 0;
  // Fixed pitch (effects and drums); 0 takes the note's pitch. Glides to pitch_to over glide
  // seconds (0: over the whole gate).
  double pitch_from = 0;
  double pitch_to = 0;
  double glide = 0;
  double bend_ratio = 1;  // starts this many times higher and falls to the pitch...
  double bend_time = 0;   // ...within this time
  double vibrato_rate = 0;
  double vibrato_depth = 0;  // semitones
  double vibrato_delay = 0;  // a held note starts plain and the vibrato grows in over this time
  double tremolo_rate = 0;
  double tremolo_depth = 0;  // 0 … 1
  Filter filter = Filter::None;
  double cutoff_from = 0;
  double cutoff_to = 0;
  double cutoff_time = 0;  // 0: the sweep spans the whole voice
  double resonance = 0.707;
  double drive = 0;     // soft saturation, 0 for none
  double legato = 0.9;  // share of a note's length that the key is held
  double accent = 0;    // louder by this on a bar's first beat, by a third of it on the others
  double gate = 0;      // fixed hold time for drum hits; 0 follows the note
};

struct EffectVoice {
  Patch patch;
  double at = 0;
  double length = 0.1;
  int repeat = 1;
  double every = 0;    // seconds between repeats
  double step = 0;     // semitones up per repeat
  double fall_db = 0;  // quieter by this much per repeat
  std::string where;   // file:line, for messages
};

struct Note {
  double beat = 0;
  double beats = 1;
  std::vector<int> keys;  // MIDI numbers; a chord has several
};

struct Pattern {
  std::vector<Note> notes;
  double beats = 0;
};

struct GridRow {
  std::string instrument;
  std::string hits;  // x hit, X accent, o soft, . rest
  std::string where;
};

struct Grid {
  double step = 0.5;  // beats per column
  std::vector<GridRow> rows;
  double beats = 0;
};

struct TrackItem {
  std::string name;  // pattern or grid; empty for a rest
  int times = 1;
  int transpose = 0;
  double rest_beats = 0;
};

struct Track {
  std::string instrument;  // empty when it plays only grids
  std::vector<TrackItem> items;
  std::string where;
};

struct Score {
  std::string name;
  std::vector<EffectVoice> voices;
  double tempo = 120;
  double meter = 4;
  std::map<std::string, Patch> instruments;
  std::map<std::string, Pattern> patterns;
  std::map<std::string, Grid> grids;
  std::vector<Track> tracks;
  // Master: scaled to the loudness (RMS dBFS of the whole file, for tunes) or the punch (RMS of
  // the loudest tenth of a second, for effects) when given, never above the peak.
  double loudness_db = 0;
  bool has_loudness = false;
  double punch_db = 0;
  bool has_punch = false;
  double peak_db = -1;
  double reverb_mix = 0;
  double reverb_size = 0.8;
  double reverb_damp = 0.3;
  double drive = 0;  // the whole mix saturated, so a blast gets denser without a higher peak
  double echo_delay = 0;
  double echo_feedback = 0;
  double echo_mix = 0;
  double tail = 0.02;  // silence kept after the last voice ends
  double fade_in = 0.002;
  double fade_out = 0.01;
  uint64_t seed = 1;
  double length = 0;  // forced total length in seconds; 0 takes the natural length
};

// Reads one source; `include NAME` lines are resolved beside it.
Score ParseFile(const std::filesystem::path& path);
// The same from text in memory; `dir` resolves includes.
Score ParseText(const std::string& text, const std::string& source_name,
                const std::filesystem::path& dir);

// "c4" → 60, "a4" → 69, "f#3", "eb5"; throws SourceError on anything else.
int NoteNumber(const std::string& name);

}  // namespace soundgen
