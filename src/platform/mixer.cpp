#include "platform/detail/mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace platform::detail {

namespace {
constexpr int kFullVolume = 128;
// The mixed sound is brought up again to 0.8 of the files' level and goes through a peak
// limiter whose ceiling stands below -1 dBFS: a battle at its loudest (music, both big blasts,
// explosions on every channel, shells) never reaches full scale, and ordinary passages are only
// a little quieter than the files.
constexpr float kMakeUp = 1.6f;
constexpr float kCeiling = 0.84f;  // -1.5 dBFS
// The limiter lets go over about a tenth of a second.
const float kRelease = std::exp(-1.0f / (0.1f * Mixer::kRate));

// Rounds to the nearest, ties to even, as std::lrint does under the default rounding; the
// mixing thread does it 44 100 times a second, and the library call costs more than the rest of
// the limiter.
inline int RoundToInt(float x) {
#if defined(__SSE2__)
  return _mm_cvtss_si32(_mm_set_ss(x));
#else
  return static_cast<int>(std::lrint(x));
#endif
}

// A peak limiter without look-ahead: the envelope follows a louder sample at once, so no
// sample leaves above the ceiling, and falls back smoothly.
void Limit(float& envelope, const int32_t* sum, int16_t* out, int count) {
  for (int i = 0; i < count; ++i) {
    const float x = static_cast<float>(sum[i]) * (kMakeUp / 32768.0f);
    envelope = std::max(std::fabs(x), envelope * kRelease);
    const float y = envelope > kCeiling ? x * (kCeiling / envelope) : x;
    out[i] = static_cast<int16_t>(RoundToInt(y * 32767.0f));
  }
}

// A sound's share of the sum at `volume`, as it has always been taken.
inline int32_t Share(int16_t sample, int volume) {
  return sample * volume / kFullVolume;
}

void MixInto(int32_t* sum, const int16_t* samples, size_t count, int volume) {
  for (size_t i = 0; i < count; ++i) sum[i] += Share(samples[i], volume);
}

// A raised cosine from just under full level to just above silence: a cut's end falls away
// smoothly, with no corner of its own to click.
const std::array<float, Mixer::kFadeSamples>& FadeGains() {
  static const auto gains = [] {
    std::array<float, Mixer::kFadeSamples> g{};
    for (int i = 0; i < Mixer::kFadeSamples; ++i)
      g[i] = 0.5f * (1 + std::cos(std::numbers::pi_v<float> * static_cast<float>(i + 1) /
                                  (Mixer::kFadeSamples + 1)));
    return g;
  }();
  return gains;
}

// Nanoseconds to samples at the mix's rate; a clock that stood still or went back gives none.
uint64_t SamplesIn(int64_t ns) {
  constexpr int64_t kHour = 3'600'000'000'000;
  return static_cast<uint64_t>(std::clamp<int64_t>(ns, 0, kHour) * Mixer::kRate / 1'000'000'000);
}
}  // namespace

// The first `count` samples of a cut sound, fading, added to what of earlier cuts still fades.
void Mixer::AddFade(Fade& fade, const int16_t* samples, int count, int volume) {
  Fade merged;
  const int left = fade.count - fade.at;
  std::copy_n(fade.sum.begin() + fade.at, left, merged.sum.begin());
  const auto& gains = FadeGains();
  for (int i = 0; i < count; ++i)
    merged.sum[i] +=
        static_cast<int32_t>(std::lrint(static_cast<float>(Share(samples[i], volume)) * gains[i]));
  merged.count = std::max(left, count);
  fade = merged;
}

int Mixer::NewVoice() {
  voices_.emplace_back();
  return static_cast<int>(voices_.size()) - 1;
}

uint64_t Mixer::Heard(const Progress& p, int64_t now) const {
  return std::min(p.mixed, p.before_block + SamplesIn(now - block_time_));
}

void Mixer::Cut(Voice& voice) {
  if (!voice.Mixing()) return;
  const auto left = static_cast<size_t>(voice.samples->size() - voice.progress.mixed);
  AddFade(voice.fade, voice.samples->data() + voice.progress.mixed,
          static_cast<int>(std::min<size_t>(left, kFadeSamples)), voice.level);
}

void Mixer::CutTune() {
  if (!tune_ || !tune_playing_ || tune_paused_ || tune_ended_) return;
  std::array<int16_t, kFadeSamples> end;
  AddFade(tune_fade_, end.data(), tune_->Read(end.data(), kFadeSamples), tune_level_);
}

void Mixer::Start(int voice, std::shared_ptr<const MixSamples> samples) {
  Voice& v = voices_[voice];
  Cut(v);
  v.samples = std::move(samples);
  v.progress = {};
  v.playing = true;
  v.paused = false;
}

void Mixer::Halt(int voice) {
  Voice& v = voices_[voice];
  Cut(v);
  v.samples.reset();
  v.progress = {};
  v.playing = v.paused = false;
}

void Mixer::Pause(int voice, bool paused) {
  Voice& v = voices_[voice];
  if (!v.playing) return;
  if (paused) Cut(v);
  v.paused = paused;
}

bool Mixer::Playing(int voice, int64_t now) const {
  const Voice& v = voices_[voice];
  return v.playing && Heard(v.progress, now) < v.samples->size();
}

bool Mixer::Paused(int voice) const {
  return voices_[voice].paused;
}

void Mixer::SetTune(std::shared_ptr<TuneStream> tune) {
  CutTune();
  tune_ = std::move(tune);
  tune_playing_ = tune_paused_ = tune_ended_ = false;
}

void Mixer::StartTune() {
  if (!tune_) return;
  CutTune();
  tune_->Rewind();
  tune_progress_ = {};
  tune_playing_ = true;
  tune_paused_ = tune_ended_ = false;
}

void Mixer::HaltTune() {
  CutTune();
  tune_playing_ = tune_paused_ = tune_ended_ = false;
}

void Mixer::PauseTune(bool paused) {
  if (!tune_playing_) return;
  if (paused) CutTune();
  tune_paused_ = paused;
}

bool Mixer::TunePlaying(int64_t now) const {
  return tune_playing_ && (!tune_ended_ || Heard(tune_progress_, now) < tune_progress_.mixed);
}

bool Mixer::TunePaused() const {
  return tune_paused_;
}

bool Mixer::Fading() const {
  return tune_fade_.count > 0 ||
         std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.fade.count; });
}

void Mixer::MixTune(int count) {
  tune_progress_.before_block = tune_progress_.mixed;
  std::array<int16_t, 1024> piece;
  for (int done = 0; tune_playing_ && !tune_paused_ && !tune_ended_ && done < count;) {
    const int want = std::min(count - done, static_cast<int>(piece.size()));
    const int got = tune_->Read(piece.data(), want);
    MixInto(sum_.data() + done, piece.data(), static_cast<size_t>(got), tune_level_);
    done += got;
    tune_progress_.mixed += static_cast<uint64_t>(got);
    if (got < want) tune_ended_ = true;
  }
}

void Mixer::MixFades(int count) {
  auto mix = [&](Fade& fade) {
    const int n = std::min(count, fade.count - fade.at);
    for (int i = 0; i < n; ++i) sum_[i] += fade.sum[fade.at + i];
    fade.at += n;
    if (fade.at == fade.count) fade.at = fade.count = 0;
  };
  mix(tune_fade_);
  for (Voice& v : voices_) mix(v.fade);
}

void Mixer::Mix(int16_t* out, int count, int64_t now) {
  block_time_ = now;
  if (sum_.size() < static_cast<size_t>(count)) sum_.resize(count);
  std::fill_n(sum_.begin(), count, 0);
  MixTune(count);
  for (Voice& v : voices_) {
    v.progress.before_block = v.progress.mixed;
    if (!v.Mixing()) continue;
    const size_t n = std::min(static_cast<size_t>(count),
                              static_cast<size_t>(v.samples->size() - v.progress.mixed));
    MixInto(sum_.data(), v.samples->data() + v.progress.mixed, n, v.level);
    v.progress.mixed += n;
  }
  MixFades(count);
  Limit(envelope_, sum_.data(), out, count);
}

}  // namespace platform::detail
