#include "sound/sound.h"

#include <array>
#include <cstdint>
#include <map>

#include "files/settings.h"
#include "platform/game_dirs.h"
#include "world/window.h"
#include "world/world.h"

namespace {

constexpr int MusicChannel = 7;

// The channels in the order OpenSoundChannels loads them; channel 7 holds the current tune.
constexpr std::array<std::string_view, SoundChannelCount> ChannelFiles = {
    "sounds/vystrel.wav",  "sounds/vzryven.wav",  "sounds/vzryvfl.wav",  "sounds/vzryvsn.wav",
    "sounds/pusk.wav",     "sounds/energy2.wav",  "sounds/nachalo.wav",  "sounds/vzryven2.wav",
    "sounds/vzryvt.wav",   "sounds/laser.wav",    "sounds/puskt.wav",    "sounds/tumbler.wav",
    "sounds/vystrel2.wav", "sounds/zhizn.wav",    "sounds/vzryven3.wav", "sounds/almaz.wav",
    "sounds/tumbler2.wav", "sounds/almaz2.wav",   "sounds/almaz3.wav",   "sounds/otkaz.wav",
    "sounds/uluch.wav",    "sounds/vzryvsn2.wav", "sounds/triumph.wav",  "sounds/vystren.wav",
    "sounds/vystren2.wav", "sounds/uluch2.wav",
};

struct Tune {
  std::string_view name, file;
};
constexpr std::array<Tune, 3> Tunes = {{
    {"melody1", "sounds/mus1.wav"},
    {"gameover", "sounds/gameover.wav"},
    {"nachalo", "sounds/nachalo.wav"},
}};

// An effect and the channels of its turns, 1 .. 3.
struct EffectChannels {
  std::string_view name;
  std::array<int, 3> turns;
  int count;
};
constexpr std::array<EffectChannels, 16> Effects = {{
    {"vystrel1", {1, 13}, 2},
    {"vzryven", {2, 8, 15}, 3},
    {"vzryvfl", {3}, 1},
    {"vzryvsn", {4, 22}, 2},
    {"puskr", {5}, 1},
    {"energy", {6}, 1},
    {"vzryvt", {9}, 1},
    {"laser", {10}, 1},
    {"puskt", {11}, 1},
    {"tumbler", {12, 17}, 2},
    {"zhizn", {14}, 1},
    {"almaz", {16, 18, 19}, 3},
    {"otkaz", {20}, 1},
    {"uluch", {21, 26}, 2},
    {"triumph", {23}, 1},
    {"vystrelen", {24, 25}, 2},
}};

// One rotation counter per name spread over several channels.
std::map<std::string_view, int16_t> Rotation;
std::map<std::string, int, std::less<>> Requests;

// Mended: a channel never opened (a sound file missing at start-up) is passed by.
platform::SoundChannel* Channel(int k) {
  return Window ? Window->MediaPlayer(k).get() : nullptr;
}

void PlayChannel(int k) {
  if (platform::SoundChannel* c = Channel(k)) c->Play();
}

// Kept: "vystrel1" and "vzryven" play the turn the counter shows and then move it on, so their
// first sound uses turn 1; the other spread names move the counter first, so theirs uses turn 2.
int NextTurn(const EffectChannels& e) {
  int16_t& c = Rotation[e.name];
  if (e.name == "vystrel1") {
    const int turn = c == 1 ? 1 : 2;
    c = c == 1 ? 2 : 1;
    return turn;
  }
  if (e.name == "vzryven") {
    const int turn = c;
    c = c == 3 ? 1 : c + 1;
    return turn;
  }
  c = c == e.count ? 1 : c + 1;
  return c;
}

void PlayEffect(std::string_view name) {
  for (const EffectChannels& e : Effects) {
    if (e.name != name) continue;
    // Kept: a fourth explosion in quick succession falls on a channel still sounding, which
    // goes on, and nothing new is heard.
    const int turn = e.count == 1 ? 1 : NextTurn(e);
    // A counter outside 1 .. count (before the channels were opened) plays nothing.
    if (turn >= 1 && turn <= e.count) PlayChannel(e.turns[turn - 1]);
    return;
  }
}

// A tune always starts from its beginning and cuts off whatever tune was playing.
// Kept: the channel is closed and loaded again even for the tune it holds, so at start-up
// "nachalo" is loaded twice.
void PlayTune(std::string_view name) {
  for (const Tune& t : Tunes) {
    if (t.name != name) continue;
    platform::SoundChannel* c = Channel(MusicChannel);
    if (!c) return;
    c->Close();
    c->Load(platform::DataPath(t.file));
    c->Play();
    return;
  }
}

}  // namespace

void PlaySound(std::string_view name) {
  ++Requests[std::string(name)];
  if (!SoundEnabled) return;
  if (EffectsOn) PlayEffect(name);
  if (MusicOn) PlayTune(name);
}

// A file that will not open throws out of here: start-up goes no further.
void OpenSoundChannels() {
  MusicOn = true;
  EffectsOn = true;
  // Mended: the paths use "/"; the original's backslash is no separator here.
  for (int k = 1; k <= SoundChannelCount; ++k) {
    std::unique_ptr<platform::SoundChannel>& player = Window->MediaPlayer(k);
    player = Window->NewSoundChannel();
    player->Load(platform::DataPath(ChannelFiles[k - 1]));
  }
  for (const EffectChannels& e : Effects)
    if (e.count > 1) Rotation[e.name] = 1;
}

// Kept: the setting is read again; the channels are closed only when the file still says
// "musik1".
void CloseSoundChannels() {
  if (ReadSettings() != SoundOnSetting) return;
  for (int k = 1; k <= SoundChannelCount; ++k)
    if (platform::SoundChannel* c = Channel(k)) c->Close();
}

void StopMusic() {
  if (platform::SoundChannel* c = Channel(MusicChannel)) c->Stop();
}

void ResetSound() {
  Rotation.clear();
  Requests.clear();
}

std::vector<std::pair<std::string_view, int>> SoundRotations() {
  std::vector<std::pair<std::string_view, int>> out;
  for (const EffectChannels& e : Effects) {
    if (e.count < 2) continue;
    const auto it = Rotation.find(e.name);
    out.emplace_back(e.name, it == Rotation.end() ? 0 : it->second);
  }
  return out;
}

int SoundRequests(std::string_view name) {
  auto it = Requests.find(name);
  return it == Requests.end() ? 0 : it->second;
}

std::string_view SoundNameOfFile(std::string_view path) {
  for (const Tune& t : Tunes)
    if (platform::DataPath(t.file) == path) return t.name;
  for (const EffectChannels& e : Effects)
    for (int turn = 1; turn <= e.count; ++turn)
      if (platform::DataPath(ChannelFiles[e.turns[turn - 1] - 1]) == path) return e.name;
  return {};
}
