/*
 * Renders a Score to 16-bit samples and writes them as a WAV file. Lay flattens voices and tracks
 * into events timed in seconds, Mix adds each event into one buffer and then applies echo and
 * reverb, and Render saturates, scales, fades and rounds the result for WriteWave. Events point at
 * patches inside the Score, so it must stay alive and unchanged while they are in use. Random
 * numbers derive from the Score's seed alone, so the same source gives the same noise each time.
 * Many divisions and loops here count on the ranges enforced by the parser.
 */
#include "synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <numbers>

namespace soundgen {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// About 0.36 ms at 44.1 kHz: short enough for smooth movement, while the costly pow, sin and tan
// calls are made for one sample in sixteen.
constexpr int kControl = 16;  // samples between updates of pitch, cutoff and tremolo

// For amplitudes, not power: 20 dB is a factor of 10 and -6 dB about 0.5.
double FromDb(double db) {
  return std::pow(10.0, db / 20.0);
}

// Advances the state and returns a scrambled copy of it. Lay draws a seed for each event from it,
// and Noise draws its samples.
uint64_t SplitMix(uint64_t& state) {
  uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// Seeded white noise in −1 … 1: the same bytes on every build.
struct Noise {
  uint64_t state;
  double Next() {
    // Dropping 11 bits leaves 53, as many as a double holds exactly; dividing by 2^52 and
    // subtracting 1 gives -1 up to just below 1.
    return static_cast<double>(SplitMix(state) >> 11) * (2.0 / 9007199254740992.0) - 1;
  }
};

// Smooths the jump of a naive square or saw at its discontinuity, so high sweeps do not alias.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

// A state-variable filter that stays stable while its cutoff sweeps.
struct Svf {
  double ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0, k = 1;
  // Changes only the coefficients and leaves the memory in ic1 and ic2 alone, so the cutoff can
  // move during a sound without a click. It has to be called before the first Run. The cutoff is
  // capped because the tangent grows without bound towards half the sample rate.
  void Tune(double cutoff, double q) {
    const double g =
        std::tan(std::numbers::pi * std::min(cutoff, kSampleRate * 0.45) / kSampleRate);
    k = 1 / q;
    a1 = 1 / (1 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  // One step yields the band part v1 and the low part v2 together; the highpass is what remains of
  // the input once both are taken away.
  double Run(double v0, Filter kind) {
    const double v3 = v0 - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    switch (kind) {
      case Filter::Lowpass:
        return v2;
      case Filter::Highpass:
        return v0 - k * v1 - v2;
      case Filter::Bandpass:
        return v1 * k;  // unity gain at the centre
      case Filter::None:
        break;
    }
    return v0;
  }
};

// One sounding note or hit, with times in seconds and gain as a plain factor. The patch is
// borrowed from the Score.
struct Event {
  const Patch* patch;
  double start;
  double gate;
  double freq_from;
  double freq_to;
  double gain;
  uint64_t seed;
};

// Level while the key is held: a straight rise, then an exponential fall to the sustain level.
// With sustain 0.5 and decay 0.3, the level 0.3 s after the attack is 0.5 + 0.5 * 0.37 ≈ 0.68.
// With decay 0 the level stays at 1 and sustain plays no part. The release is added by
// RenderEvent.
double Envelope(const Patch& p, double t) {
  double e = t < p.attack ? t / p.attack : 1.0;
  if (p.decay > 0 && t > p.attack)
    e = p.sustain + (1 - p.sustain) * std::exp(-(t - p.attack) / p.decay);
  return e;
}

constexpr double kFromThird = 1.224744871391589;  // √(3/2): RMS √(1/3) → RMS √(1/2)

// Keeps its phase between samples and advances it by the current frequency, so a gliding pitch
// bends the wave without breaking it.
struct Oscillator {
  double phase = 0;
  double held = 0;
  double Next(const Patch& p, double freq, double duty, Noise& noise) {
    const double dt = freq / kSampleRate;
    double v = 0;
    switch (p.wave) {
      // Every wave is brought to the RMS of a sine, so a level means the same whatever the
      // wave: √(1/3) for the saw, triangle and noise, the duty's share for the square.
      case Wave::Sine:
        v = std::sin(kTwoPi * phase);
        break;
      case Wave::Triangle:
        v = (1 - 4 * std::abs(phase - 0.5)) * kFromThird;
        break;
      case Wave::Saw:
        v = (2 * phase - 1 - PolyBlep(phase, dt)) * kFromThird;
        break;
      case Wave::Square:
        // Centred on zero: a narrow pulse would otherwise carry a steady offset.
        v = (phase < duty ? 1 : -1) + PolyBlep(phase, dt) -
            PolyBlep(std::fmod(phase + 1 - duty, 1.0), dt) - (2 * duty - 1);
        // The centred pulse has an RMS of 2√(d(1 - d)), which this brings to √(1/2): at duty 0.5
        // the factor is 0.707, at 0.1 it is 1.18. The duty must stay off 0 and 1, where the
        // divisor vanishes.
        v *= std::numbers::sqrt2 / 4 / std::sqrt(duty * (1 - duty));
        break;
      case Wave::Noise:
        v = noise.Next() * kFromThird;
        break;
      case Wave::SteppedNoise:  // a new random level each period: noise with a pitch
        if (phase + dt >= 1 || held == 0) held = noise.Next();
        v = held * kFromThird;
        break;
    }
    phase += dt;
    if (phase >= 1) phase -= std::floor(phase);
    return v;
  }
};

// Adds one event to the buffer, leaving what is already there, so overlapping notes simply sum.
// The tone goes through oscillator, saturation and filter, and then the envelope, tremolo and
// gain.
void RenderEvent(const Event& ev, std::vector<double>& mix) {
  const Patch& p = *ev.patch;
  const double total = ev.gate + p.release;
  const auto first = static_cast<size_t>(std::llround(ev.start * kSampleRate));
  // Cuts the event off where the buffer ends, as happens when a forced total length is short; an
  // event that starts past the end gets a count of 0.
  const size_t count =
      std::min(static_cast<size_t>(total * kSampleRate), mix.size() - std::min(first, mix.size()));
  const double glide = p.glide > 0 ? p.glide : ev.gate;
  const double sweep = p.cutoff_time > 0 ? p.cutoff_time : total;
  // The release starts from the level reached when the key is let go, so a note shorter than its
  // attack fades from there without a jump.
  const double gate_level = Envelope(p, ev.gate);
  // Dividing by tanh(drive) keeps a full-scale input at full scale, so drive changes the colour
  // more than the peak.
  const double drive_norm = p.drive > 0 ? 1 / std::tanh(p.drive) : 1;
  Noise noise{ev.seed};
  Oscillator osc, osc2;
  Svf svf;
  double freq = ev.freq_from, freq2 = freq, tremolo = 1, duty = p.duty;
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    if (i % kControl == 0) {
      // Moves by equal ratios in equal times: from 880 to 220 Hz, half the glide is at 440. After
      // the glide the pitch stays at its end.
      freq = ev.freq_from * std::pow(ev.freq_to / ev.freq_from, std::min(t / glide, 1.0));
      // With ratio 4 over 0.1 s the pitch is four times too high at the start, twice at 0.05 s and
      // right from 0.1 s on.
      if (p.bend_time > 0) freq *= std::pow(p.bend_ratio, std::max(0.0, 1 - t / p.bend_time));
      if (p.vibrato_depth > 0) {
        const double grown = p.vibrato_delay > 0 ? std::min(t / p.vibrato_delay, 1.0) : 1.0;
        freq *= std::pow(2.0, grown * p.vibrato_depth / 12 * std::sin(kTwoPi * p.vibrato_rate * t));
      }
      freq = std::min(freq, kSampleRate * 0.45);
      freq2 = freq * std::pow(2.0, p.detune_cents / 1200);
      if (p.filter != Filter::None)
        svf.Tune(p.cutoff_from * std::pow(p.cutoff_to / p.cutoff_from, std::min(t / sweep, 1.0)),
                 p.resonance);
      if (p.pwm_depth > 0)
        duty = std::clamp(p.duty + p.pwm_depth * std::sin(kTwoPi * p.pwm_rate * t), 0.05, 0.95);
      if (p.tremolo_depth > 0)
        tremolo = 1 - p.tremolo_depth * 0.5 * (1 - std::cos(kTwoPi * p.tremolo_rate * t));
    }
    double v = osc.Next(p, freq, duty, noise);
    if (p.detune_cents != 0) v = 0.5 * (v + osc2.Next(p, freq2, duty, noise));
    // Saturate first and filter after, as an amp would: the filter tames the overtones the
    // saturation adds, which would otherwise alias into a hiss.
    if (p.drive > 0) v = std::tanh(p.drive * v) * drive_norm;
    if (p.filter != Filter::None) v = svf.Run(v, p.filter);
    double env;
    if (t < ev.gate) {
      env = Envelope(p, t);
    } else {
      const double r = 1 - (t - ev.gate) / p.release;
      // Squaring makes the fall quick at first and gentle at the end: half way through the release
      // a quarter of the level is left.
      env = gate_level * r * r;
    }
    mix[first + i] += v * env * tremolo * ev.gain;
  }
}

// A small room: eight damped combs in parallel, four all-passes in a row.
void Reverb(std::vector<double>& x, double mix, double size, double damp) {
  static constexpr std::array<int, 8> kCombs = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  static constexpr std::array<int, 4> kPasses = {556, 441, 341, 225};
  std::vector<std::vector<double>> combs, passes;
  // Each buffer is as long as its delay, so the cell at the index was written one full lap
  // earlier. The lengths differ so that the repeats do not pile up at the same moments.
  for (int n : kCombs) combs.emplace_back(n, 0.0);
  for (int n : kPasses) passes.emplace_back(n, 0.0);
  std::array<size_t, 8> ci{};
  std::array<size_t, 4> pi{};
  std::array<double, 8> low{};
  for (double& sample : x) {
    const double in = sample * 0.015;
    double wet = 0;
    for (size_t c = 0; c < combs.size(); ++c) {
      double& cell = combs[c][ci[c]];
      const double out = cell;
      // Averages the comb's output with its own past before feeding it back, so high tones die
      // sooner than low ones. At damp 1 nothing is fed back and each comb repeats a sound once.
      low[c] = out * (1 - damp) + low[c] * damp;
      cell = in + low[c] * size;
      ci[c] = (ci[c] + 1) % combs[c].size();
      wet += out;
    }
    for (size_t a = 0; a < passes.size(); ++a) {
      double& cell = passes[a][pi[a]];
      const double out = cell - wet;
      cell = wet + cell * 0.5;
      pi[a] = (pi[a] + 1) % passes[a].size();
      wet = out;
    }
    // The room is added on top of the dry sound. The buffer does not grow, so a ring that outlasts
    // the score's tail is cut off.
    sample += wet * 3 * mix;
  }
}

void Echo(std::vector<double>& x, double delay, double feedback, double mix) {
  const auto d = static_cast<size_t>(delay * kSampleRate);
  std::vector<double> wet(x.size(), 0.0);
  // Reads the wet signal one delay back, so a click with feedback 0.5 returns at 1, 0.5 and 0.25
  // of its level. The dry buffer is changed only in the second loop, or the echoes would be fed in
  // twice. The delay must be at least one sample.
  for (size_t i = d; i < x.size(); ++i) wet[i] = x[i - d] + feedback * wet[i - d];
  for (size_t i = 0; i < x.size(); ++i) x[i] += mix * wet[i];
}

// The RMS of the loudest stretch of `window` samples (the whole sound when it is shorter).
double Rms(const std::vector<double>& x, size_t window) {
  window = std::min(window, x.size());
  double sum = 0, best = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    sum += x[i] * x[i];
    if (i >= window) sum -= x[i - window] * x[i - window];
    if (i + 1 >= window) best = std::max(best, sum);
  }
  return std::sqrt(best / static_cast<double>(window));
}

// How strongly a note at this beat is stressed: fully on a bar's first beat, a third on the
// other beats, not at all between them. Sequenced notes all alike sound mechanical.
double Stress(double beat, double meter) {
  const double in_bar = std::fmod(beat, meter);
  const auto near = [](double x) { return std::abs(x - std::round(x)) < 1e-6; };
  if (near(in_bar) && std::round(in_bar) == 0) return 1;
  // Rounding can leave a downbeat just under the meter, such as 3.9999999 in a meter of 4, which
  // is the first beat of the next bar.
  if (near(in_bar) && std::round(in_bar) == meter) return 1;
  return near(in_bar) ? 1.0 / 3 : 0;
}

double NoteFrequency(int key) {
  // Key 69 is 440 Hz and each 12 keys double it, so 57 is 220 Hz.
  return 440.0 * std::pow(2.0, (key - 69) / 12.0);
}

// Voices come first, then the tracks, and each event draws the next seed in that order. Adding or
// removing an event therefore changes the noise of those after it.
std::vector<Event> Lay(const Score& s) {
  std::vector<Event> events;
  uint64_t seeds = s.seed * 0x100000001b3ULL;
  auto add = [&](const Patch& p, double start, double gate, double from, double to, double gain) {
    events.push_back({&p, start, gate, from, to, gain, SplitMix(seeds)});
  };
  for (const EffectVoice& v : s.voices) {
    // An effect voice has no note to take its pitch from, so 440 Hz stands in when none is set.
    const double from = v.patch.pitch_from > 0 ? v.patch.pitch_from : 440;
    const double to = v.patch.pitch_to > 0 ? v.patch.pitch_to : from;
    for (int r = 0; r < v.repeat; ++r) {
      const double shift = std::pow(2.0, v.step * r / 12);
      add(v.patch, v.at + r * v.every, v.length, from * shift, to * shift,
          FromDb(v.patch.level_db - v.fall_db * r));
    }
  }
  const double beat = 60.0 / s.tempo;
  for (const Track& track : s.tracks) {
    // Every track starts at beat 0, so tracks sound together while the items within one follow
    // each other.
    double at = 0;  // beats
    for (const TrackItem& item : track.items) {
      if (item.name.empty()) {
        at += item.rest_beats;
        continue;
      }
      for (int n = 0; n < item.times; ++n) {
        if (auto pat = s.patterns.find(item.name); pat != s.patterns.end()) {
          const Patch& p = s.instruments.at(track.instrument);
          for (const Note& note : pat->second.notes) {
            const double stress = Stress(at + note.beat, s.meter) * p.accent;
            for (int key : note.keys) {
              const double f = NoteFrequency(key + item.transpose);
              // At tempo 120 a beat is 0.5 s, so a one-beat note with legato 0.9 is held for 0.45
              // s; its release then fills the gap.
              const double gate = p.gate > 0 ? p.gate : note.beats * beat * p.legato;
              add(p, (at + note.beat) * beat, gate, f, f, FromDb(p.level_db + stress));
            }
          }
          at += pat->second.beats;
        } else {
          const Grid& grid = s.grids.at(item.name);
          for (const GridRow& row : grid.rows) {
            const Patch& p = s.instruments.at(row.instrument);
            const double from = p.pitch_from > 0 ? p.pitch_from : 440;
            const double to = p.pitch_to > 0 ? p.pitch_to : from;
            const double gate = p.gate > 0 ? p.gate : grid.step * beat * p.legato;
            for (size_t c = 0; c < row.hits.size(); ++c) {
              const char hit = row.hits[c];
              if (hit == '.') continue;
              // Decibels relative to the instrument's level: an accent is 4 louder and a soft hit
              // 7 quieter.
              const double accent = hit == 'X' ? 4 : hit == 'o' ? -7 : 0;
              add(p, (at + grid.step * static_cast<double>(c)) * beat, gate, from, to,
                  FromDb(p.level_db + accent));
            }
          }
          // Moves on by the longest row, so a shorter row is silent until the grid starts again.
          at += grid.beats;
        }
      }
    }
  }
  return events;
}

}  // namespace

std::vector<double> Mix(const Score& s) {
  const std::vector<Event> events = Lay(s);
  double end = 0;
  for (const Event& e : events) end = std::max(end, e.start + e.gate + e.patch->release);
  // A forced length replaces the natural one both ways, cutting the sound or padding it with
  // silence. The limit is checked before the buffer is allocated.
  const double seconds = s.length > 0 ? s.length : end + s.tail;
  if (seconds > kMaxSeconds)
    throw SourceError(s.name + ": longer than " + std::to_string(kMaxSeconds) + " s");
  std::vector<double> mix(static_cast<size_t>(std::ceil(seconds * kSampleRate)), 0.0);
  for (const Event& e : events) RenderEvent(e, mix);
  // Echo runs before reverb, so the repeats ring in the room as well.
  if (s.echo_mix > 0) Echo(mix, s.echo_delay, s.echo_feedback, s.echo_mix);
  if (s.reverb_mix > 0) Reverb(mix, s.reverb_mix, s.reverb_size, s.reverb_damp);
  return mix;
}

std::vector<int16_t> Render(const Score& s) {
  std::vector<double> mix = Mix(s);
  double peak = 0;
  for (double v : mix) peak = std::max(peak, std::abs(v));
  // Also keeps the divisions by peak and by the RMS below from dividing by zero.
  if (peak == 0) throw SourceError(s.name + ": the sound is silent");
  if (s.drive > 0) {
    // Dividing by the peak first makes the saturation independent of how loud the voices add up.
    // The loudest sample becomes exactly tanh(drive), which is the new peak.
    for (double& v : mix) v = std::tanh(s.drive * v / peak);
    peak = std::tanh(s.drive);
  }
  // The peak sets the largest factor and a target can only lower it. With peak 2, RMS 0.5, a
  // ceiling of -1 dB and loudness -20 dB, the factors are 0.446 and 0.2, and 0.2 is used.
  double scale = FromDb(s.peak_db) / peak;
  if (s.has_loudness) scale = std::min(scale, FromDb(s.loudness_db) / Rms(mix, mix.size()));
  if (s.has_punch) scale = std::min(scale, FromDb(s.punch_db) / Rms(mix, kSampleRate / 10));

  const size_t n = mix.size();
  // At least one sample, so that the fade never divides by zero.
  const auto fade_in = std::max<size_t>(1, static_cast<size_t>(s.fade_in * kSampleRate));
  const auto fade_out = std::max<size_t>(1, static_cast<size_t>(s.fade_out * kSampleRate));
  std::vector<int16_t> out(n);
  for (size_t i = 0; i < n; ++i) {
    double g = scale;
    // Raised-cosine edges: the first and the last sample are zero, so no start or end clicks.
    if (i < fade_in)
      g *= 0.5 -
           0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / static_cast<double>(fade_in));
    const size_t from_end = n - 1 - i;
    if (from_end < fade_out)
      g *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(from_end) /
                                static_cast<double>(fade_out));
    out[i] = static_cast<int16_t>(std::clamp(std::lround(mix[i] * g * 32767.0), -32767L, 32767L));
  }
  return out;
}

// Writes to a ".part" file beside the target and renames it when complete, so a failed write
// leaves no half-made file under the final name. Numbers go out byte by byte, lowest first, as the
// format demands, whatever the byte order of the machine.
void WriteWave(const std::filesystem::path& path, const std::vector<int16_t>& samples) {
  auto put32 = [](std::ostream& o, uint32_t v) {
    for (int i = 0; i < 4; ++i) o.put(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto put16 = [](std::ostream& o, uint16_t v) {
    o.put(static_cast<char>(v & 0xff));
    o.put(static_cast<char>(v >> 8));
  };
  const auto data_bytes = static_cast<uint32_t>(samples.size() * 2);
  const std::filesystem::path temp = path.string() + ".part";
  {
    std::ofstream o(temp, std::ios::binary | std::ios::trunc);
    if (!o) throw SourceError(temp.string() + ": cannot write");
    o.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: the 44-byte header less 8, plus the samples.
    put32(o, 36 + data_bytes);
    o.write("WAVEfmt ", 8);
    put32(o, 16);
    put16(o, 1);  // PCM
    put16(o, 1);  // mono
    put32(o, kSampleRate);
    // Bytes per second: two for each mono sample.
    put32(o, kSampleRate * 2);
    put16(o, 2);
    put16(o, 16);
    o.write("data", 4);
    put32(o, data_bytes);
    for (int16_t s : samples) put16(o, static_cast<uint16_t>(s));
    // Flushing here brings out errors such as a full disk before the rename. The stream closes at
    // the end of this block, so the file is no longer open when it is renamed.
    if (!o.flush()) throw SourceError(temp.string() + ": cannot write");
  }
  std::filesystem::rename(temp, path);
}

}  // namespace soundgen
