// The sound mix measured as SDL writes it (SDL_AUDIODRIVER=disk): `mix_probe all-at-once DIR`
// plays every channel file of the game and a tune at once through the game's own mixer setup,
// three times over; `mix_probe peaks FILE` reads a captured mix (16-bit mono at 44.1 kHz, as
// the game opens the device) and reports its full-scale samples and its loudest second.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"

namespace {

constexpr const char* kFiles[] = {
    "vystrel",  "vzryven", "vzryvfl",  "vzryvsn",  "pusk",    "energy2",  "mus1",
    "vzryven2", "vzryvt",  "laser",    "puskt",    "tumbler", "vystrel2", "zhizn",
    "vzryven3", "almaz",   "tumbler2", "almaz2",   "almaz3",  "otkaz",    "uluch",
    "vzryvsn2", "triumph", "vystren",  "vystren2", "uluch2",
};

int AllAtOnce(const std::string& dir) {
  auto backend = platform::CreateSdlBackend(64, 64);
  std::vector<std::unique_ptr<platform::SoundChannel>> channels;
  for (const char* name : kFiles) {
    channels.push_back(backend->NewSoundChannel());
    channels.back()->Load(dir + "/sounds/" + name + ".wav");
  }
  for (int round = 0; round < 3; ++round) {
    for (auto& c : channels) {
      c->Stop();
      c->Close();
    }
    for (std::size_t i = 0; i < channels.size(); ++i) {
      channels[i]->Load(dir + "/sounds/" + kFiles[i] + ".wav");
      channels[i]->Play();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  }
  return 0;
}

int Peaks(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<int16_t> samples;
  for (char b[2]; in.read(b, 2);)
    samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(b[0]) | b[1] << 8));
  if (samples.empty()) {
    std::cerr << "no samples in " << file << '\n';
    return 1;
  }
  constexpr int kRate = 44100;
  long full_scale = 0;
  int loudest = 0, loudest_second = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const int a = std::abs(static_cast<int>(samples[i]));
    if (a >= 32767) ++full_scale;
    if (a > loudest) {
      loudest = a;
      loudest_second = static_cast<int>(i / kRate);
    }
  }
  // Seconds whose peak passes 0.8 of full scale.
  int loud_seconds = 0;
  for (std::size_t s = 0; s * kRate < samples.size(); ++s) {
    int peak = 0;
    for (std::size_t i = s * kRate; i < std::min(samples.size(), (s + 1) * kRate); ++i)
      peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    if (peak > 0.8 * 32768) ++loud_seconds;
  }
  std::printf(
      "%.1f s, %ld samples at full scale, loudest second %d peaks at %.3f (%.2f dBFS), %d "
      "seconds above 0.80\n",
      static_cast<double>(samples.size()) / double(kRate), full_scale, loudest_second,
      loudest / 32768.0, 20 * std::log10(std::max(loudest, 1) / 32768.0), loud_seconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 2 ? argv[1] : "";
  if (mode == "all-at-once") return AllAtOnce(argv[2]);
  if (mode == "peaks") return Peaks(argv[2]);
  std::cerr << "usage: mix_probe all-at-once RUN_DIR | mix_probe peaks FILE\n";
  return 2;
}
