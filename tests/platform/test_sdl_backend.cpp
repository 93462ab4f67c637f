// The window backend on SDL's dummy video driver and dummy sound device: no display needed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/detail/render_surface.h"
#include "platform/detail/renderer_choice.h"
#include "platform/dxg.h"
#include "platform/error.h"
#include "platform/image_list.h"
#include "platform/keys.h"
#include "test_files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The colours of two pictures are the same. The alpha a frame leaves behind is never shown: the
// window drawing into its own pixels has none, a back texture keeps what blending left there.
bool SameColours(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (i % 4 != 3 && a[i] != b[i]) return false;
  return true;
}

// The desktop's loop: a turn, then a wait for the next one or for the window's input.
void RunUntilClosed(Backend& backend) {
  while (const std::optional<int64_t> next = backend.Turn()) backend.Wait(*next);
}

class SdlBackendTest : public testing::TempDirTest {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
};

TEST_F(SdlBackendTest, LoopFiresTimersOnTheWallClockWithoutSpinningAndCloses) {
  auto backend = CreateSdlBackend(642, 450);
  backend->SetCaption("Ирвента");
  int closes = 0;
  WindowEvents events;
  events.Close = [&] { ++closes; };
  backend->SetEvents(events);
  Timer frame(backend->Timers(), "DXTimer1", 20, true, true);
  Timer slow(backend->Timers(), "Timer3", 500, true);
  frame.OnTimer = [&] {
    backend->Draw().Fill(0x102030);
    backend->Draw().Flip();
    if (frame.TickCount() == 5) throw Error("a failing tick is reported and the loop goes on");
  };
  slow.OnTimer = [&] { backend->RequestClose(); };

  const auto wall_start = std::chrono::steady_clock::now();
  const std::clock_t cpu_start = std::clock();
  RunUntilClosed(*backend);
  const double cpu_ms = 1000.0 * static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
  const double wall_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall_start)
          .count();

  EXPECT_TRUE(backend->Closed());
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(slow.TickCount(), 1);
  EXPECT_GE(wall_ms, 495);
  EXPECT_NEAR(static_cast<double>(frame.TickCount()), 25, 3);
  // A loop that polled instead of waiting would burn the whole half second.
  EXPECT_LT(cpu_ms, wall_ms * 0.5);
  const auto shot = backend->Draw().Snapshot();
  ASSERT_EQ(shot.size(), 642u * 450 * 4);
  EXPECT_EQ(shot[0], 0x10);
  EXPECT_EQ(shot[1], 0x20);
  EXPECT_EQ(shot[2], 0x30);
  EXPECT_EQ(backend->Draw().FlipCount(), frame.TickCount());
}

TEST_F(SdlBackendTest, RequestCloseBeforeTheLoopEndsItAtOnce) {
  auto backend = CreateSdlBackend(642, 450);
  backend->RequestClose();
  RunUntilClosed(*backend);
  EXPECT_TRUE(backend->Closed());
}

TEST_F(SdlBackendTest, MixerChannelGoesOnWhileSoundingAndRewindsWhenEnded) {
  auto backend = CreateSdlBackend(642, 450);
  testing::WriteWav(dir / "beep.wav", 150);
  auto channel = backend->NewSoundChannel();
  channel->Load((dir / "beep.wav").string());
  EXPECT_FALSE(channel->Sounding());
  channel->Play();
  EXPECT_TRUE(channel->Sounding());
  channel->Play();  // still sounding: left alone
  EXPECT_TRUE(channel->Sounding());
  channel->Stop();
  EXPECT_FALSE(channel->Sounding());
  channel->Play();
  EXPECT_TRUE(channel->Sounding());
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  EXPECT_FALSE(channel->Sounding());
  channel->Play();  // ended: from the start again
  EXPECT_TRUE(channel->Sounding());
  channel->Close();
  EXPECT_FALSE(channel->Sounding());
}

// A tune of megabytes plays from the disk on the one music stream, with the rules of every
// channel: left alone while sounding, resumed after a stop, silent once closed, and the same
// file loaded again (a tune started over) is taken up without reading it anew. A second long
// file while the stream is taken is loaded whole and sounds beside it.
TEST_F(SdlBackendTest, MixerChannelStreamsALongTuneWithTheSameRules) {
  auto backend = CreateSdlBackend(642, 450);
  const std::string tune = (dir / "tune.wav").string(), other = (dir / "other.wav").string();
  testing::WriteWav(tune, 140'000);  // 1.1 MB
  testing::WriteWav(other, 140'000);
  auto channel = backend->NewSoundChannel();
  channel->Load(tune);
  EXPECT_FALSE(channel->Sounding());
  channel->Play();
  EXPECT_TRUE(channel->Sounding());
  channel->Play();
  EXPECT_TRUE(channel->Sounding());
  channel->Stop();
  EXPECT_FALSE(channel->Sounding());
  channel->Play();
  EXPECT_TRUE(channel->Sounding());
  auto second = backend->NewSoundChannel();
  second->Load(other);
  second->Play();
  EXPECT_TRUE(second->Sounding());
  EXPECT_TRUE(channel->Sounding());
  channel->Close();
  EXPECT_FALSE(channel->Sounding());
  channel->Play();  // closed: nothing until loaded again
  EXPECT_FALSE(channel->Sounding());
  channel->Load(tune);
  EXPECT_FALSE(channel->Sounding());
  channel->Play();
  EXPECT_TRUE(channel->Sounding());
  EXPECT_TRUE(second->Sounding());
  // A missing file is still reported when loaded again, even after it once played.
  std::filesystem::remove(tune);
  channel->Close();
  EXPECT_THROW(channel->Load(tune), Error);
}

TEST_F(SdlBackendTest, MixerChannelReportsAFileItCannotLoad) {
  auto backend = CreateSdlBackend(642, 450);
  auto channel = backend->NewSoundChannel();
  const std::string path = (dir / "nachalo.wav").string();
  try {
    channel->Load(path);
    FAIL() << "loaded";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("\"" + path + "\""), std::string::npos) << e.what();
  }
  std::ofstream(path) << "not a sound";
  EXPECT_THROW(channel->Load(path), Error);
  channel->Play();
  EXPECT_FALSE(channel->Sounding());
}

// An effect is checked when loaded and its samples read later: in the loop's gaps once the
// window is up, or at once when it is played before its turn. A file cut short after the check
// tells which: read already, it sounds; not yet, its samples cannot be read then.
TEST_F(SdlBackendTest, MixerChannelReadsItsSamplesInTheLoopsGapsOrWhenFirstPlayed) {
  auto backend = CreateSdlBackend(642, 450);
  std::vector<std::unique_ptr<SoundChannel>> channels;
  for (int i = 0; i < 4; ++i) {
    const std::string path = (dir / ("s" + std::to_string(i) + ".wav")).string();
    testing::WriteWav(path, 20000);  // 160 KB: more than a read buffer holds
    channels.push_back(backend->NewSoundChannel());
    channels.back()->Load(path);
  }
  auto spoil = [&](int i) { std::filesystem::resize_file(channels[i]->Path(), 12); };
  // Played before the loop: read at once, never silent.
  spoil(3);
  EXPECT_THROW(channels[3]->Play(), Error);
  EXPECT_FALSE(channels[3]->Sounding());
  channels[0]->Play();
  EXPECT_TRUE(channels[0]->Sounding());

  Timer close(backend->Timers(), "Timer3", 200, true);
  close.OnTimer = [&] { backend->RequestClose(); };
  RunUntilClosed(*backend);
  for (int i : {1, 2}) {
    spoil(i);
    channels[i]->Play();
    EXPECT_TRUE(channels[i]->Sounding()) << i;
  }
  // The spoilt one is checked again when loaded again.
  EXPECT_THROW(channels[3]->Load(channels[3]->Path()), Error);
}

// The mix as the device takes it (SDL's disk driver writes it to a file) while a tune of a
// constant `tune_level` and a shot of `shot_level`, two tenths of a second long, play: the tune
// first, the shot `shot_after` later, and the window closed `close_after` after that.
std::vector<int16_t> HeardThroughTheDevice(const fs::path& dir, int16_t tune_level,
                                           int16_t shot_level, int shot_after, int close_after) {
  const std::string tune = (dir / "tune.wav").string(), shot = (dir / "shot.wav").string();
  testing::WriteLevelWav(tune, tune_level, 12'000);
  testing::WriteLevelWav(shot, shot_level, 200);
  const fs::path mixed = dir / "mix.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", mixed.c_str(), 1);
  {
    auto backend = CreateSdlBackend(64, 64);
    auto music = backend->NewSoundChannel();
    auto effect = backend->NewSoundChannel();
    music->Load(tune);
    effect->Load(shot);
    music->Play();
    std::this_thread::sleep_for(std::chrono::milliseconds(shot_after));
    effect->Play();
    std::this_thread::sleep_for(std::chrono::milliseconds(close_after));
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::ifstream in(mixed, std::ios::binary);
  std::vector<int16_t> samples;
  for (int16_t s; in.read(reinterpret_cast<char*>(&s), 2);) samples.push_back(s);
  return samples;
}

// The tune and every channel at half their level, brought up by the limiter's make-up gain, and
// a loud sum held at the limiter's ceiling. A tune of a constant 8000 alone comes out at
// 8000 / 2 * 1.6 = 6400; a shot of 30000 over it would give 30 400 and stays at 0.84 of full
// scale.
TEST_F(SdlBackendTest, MixerPlaysEachSoundAtHalfLevelUnderTheLimitersCeiling) {
  const auto samples = HeardThroughTheDevice(dir, 8000, 30000, 150, 150);
  const auto first = std::find_if(samples.begin(), samples.end(), [](int16_t s) { return s; });
  ASSERT_NE(first, samples.end()) << "silent";
  EXPECT_EQ(*first, 6400);
  EXPECT_EQ(*std::max_element(samples.begin(), samples.end()), 27524);
  EXPECT_GT(std::count(first, samples.end(), 27524), 1000);
}

// A tune and an effect still sounding as the window closes fade out before the device stops:
// the last samples fall away with no step a click is made of.
TEST_F(SdlBackendTest, MixerFadesWhatSoundsAsTheWindowCloses) {
  const auto samples = HeardThroughTheDevice(dir, 8000, 6000, 0, 100);
  const auto first = std::find(samples.begin(), samples.end(), 11200);
  ASSERT_NE(first, samples.end()) << "the two sounds were never heard together";
  int step = 0;
  for (auto s = first + 1; s != samples.end(); ++s) step = std::max(step, std::abs(*s - s[-1]));
  EXPECT_LT(step, 80);
  EXPECT_EQ(samples.back(), 0);
}

// The window and the offscreen surface of the tests must draw the same picture, pixel for
// pixel: opaque and translucent pictures, stretched and turned, over a coloured ground.
TEST_F(SdlBackendTest, WindowDrawsExactlyAsTheOffscreenSurface) {
  Picture p;
  p.Name = "mixed";
  p.Width = 4;
  p.Height = 2;
  p.Rgba = {255, 0, 0, 255, 0,   255, 0,   255, 0,   0,   255, 255, 127, 63, 31, 255,
            1,   2, 3, 255, 250, 251, 252, 255, 200, 100, 50,  128, 10,  20, 30, 0};
  Picture opaque = p;
  opaque.Rgba[27] = opaque.Rgba[31] = 255;
  auto draw = [&](Surface& s) {
    s.Fill(0x204060);
    for (const Picture* pic : {&p, &opaque}) {
      const int dy = pic == &p ? 0 : 200;
      s.DrawPicture(*pic, 10, 10 + dy, 40, 20, 0);
      s.DrawPicture(*pic, 100, 10 + dy, 3, 7, 0);
      s.DrawPicture(*pic, 200, 10 + dy, 60, 60, 32);
      s.DrawPicture(*pic, 300, 10 + dy, 40, 20, 64);
    }
    s.Flip();
    return s.Snapshot();
  };
  auto backend = CreateSdlBackend(642, 450);
  auto offscreen = CreateSoftwareSurface(642, 450);
  const auto window_shot = draw(backend->Draw());
  const auto offscreen_shot = draw(*offscreen);
  ASSERT_EQ(window_shot.size(), offscreen_shot.size());
  EXPECT_TRUE(SameColours(window_shot, offscreen_shot));
  EXPECT_EQ(window_shot[(15 * 642 + 35) * 4], 0);  // blue stands where it was drawn
  EXPECT_EQ(window_shot[(15 * 642 + 35) * 4 + 2], 255);
}

// A picture of a list file is held once in the window: once its texture holds it, its pixels
// are let go of, not read again when it is looked up again, and read again from the file for a
// surface that needs them; a picture made in memory keeps its pixels.
TEST_F(SdlBackendTest, WindowHoldsAListsPictureOnceAndReadsItAgainWhenNeeded) {
  Picture red;
  red.Name = "red";
  red.Width = red.Height = 4;
  for (int i = 0; i < 16; ++i) red.Rgba.insert(red.Rgba.end(), {255, 0, 0, 255});
  const std::string path = (dir / "list.dxg").string();
  WriteDxgFile(path, {red});
  ImageList list;
  list.LoadFromFile(path);
  const Picture& picture = list.Find("red");
  auto backend = CreateSdlBackend(642, 450);
  auto offscreen = CreateSoftwareSurface(642, 450);
  for (Surface* s : {&backend->Draw(), offscreen.get()}) {
    s->Fill(0);
    s->DrawPicture(picture, 10, 10, 4, 4, 0);
    s->Flip();
    EXPECT_EQ(s->Snapshot()[(11 * 642 + 11) * 4], 255);
    if (s == &backend->Draw()) {
      EXPECT_TRUE(picture.Rgba.empty());
      // Looked up again (the sprites do it every frame), it is not read twice.
      EXPECT_TRUE(list.Find("red").Rgba.empty());
    }
  }
  EXPECT_EQ(picture.Rgba.size(), 64u);  // read again for the offscreen surface
  backend->Draw().DrawPicture(red, 20, 20, 4, 4, 0);
  EXPECT_EQ(red.Rgba.size(), 64u);
}

// A texture the window has not drawn for ten seconds of frames is given up, and the picture
// drawn again is read anew from its file; one drawn all along keeps its texture.
TEST_F(SdlBackendTest, WindowGivesUpTexturesItHasNotDrawnForTenSeconds) {
  Picture red, blue;
  red.Name = "red";
  blue.Name = "blue";
  red.Width = red.Height = blue.Width = blue.Height = 2;
  for (int i = 0; i < 4; ++i) {
    red.Rgba.insert(red.Rgba.end(), {255, 0, 0, 255});
    blue.Rgba.insert(blue.Rgba.end(), {0, 0, 255, 255});
  }
  const std::string path = (dir / "list.dxg").string();
  WriteDxgFile(path, {red, blue});
  ImageList list;
  list.LoadFromFile(path);
  const Picture &r = list.Find("red"), &b = list.Find("blue");
  auto backend = CreateSdlBackend(642, 450);
  Surface& window = backend->Draw();
  auto frame = [&](bool with_red) {
    window.Fill(0);
    window.DrawPicture(b, 0, 0, 2, 2, 0);
    if (with_red) window.DrawPicture(r, 10, 10, 2, 2, 0);
    window.Flip();
  };
  frame(true);
  std::filesystem::remove(path);
  for (int i = 0; i < 600; ++i) frame(false);
  EXPECT_THROW(frame(true), Error);  // red's texture is gone, and its file with it
  frame(false);                      // blue was drawn all along
  EXPECT_EQ(window.Snapshot()[2], 255);
}

// Beyond those of the frame being drawn, the window holds its textures up to a budget: an
// animation played once gives back its oldest pictures as the next ones come (drawn again,
// they are read anew and give the same pixels), while a frame that needs more than the budget
// keeps all of its own.
TEST_F(SdlBackendTest, WindowHoldsTexturesNotInTheFrameUpToABudget) {
  constexpr int kSide = 200, kFrames = 12;  // 160 000 bytes a texture, 1.9 MB in all
  static_assert(int64_t{kSide} * kSide * 4 * kFrames > 3 * detail::kTextureBudget / 2);
  std::vector<Picture> frames(kFrames);
  for (int i = 0; i < kFrames; ++i) {
    frames[i].Name = "frame" + std::to_string(i);
    frames[i].Width = frames[i].Height = kSide;
    for (int p = 0; p < kSide * kSide; ++p)
      frames[i].Rgba.insert(frames[i].Rgba.end(), {static_cast<uint8_t>(20 * i), 7, 9, 255});
  }
  const std::string path = (dir / "list.dxg").string();
  WriteDxgFile(path, frames);
  ImageList list;
  list.LoadFromFile(path);
  auto backend = CreateSdlBackend(642, 450);
  Surface& window = backend->Draw();
  auto show = [&](std::initializer_list<int> which) {
    window.Fill(0);
    for (int i : which)
      window.DrawPicture(list.Find("frame" + std::to_string(i)), 4 * i, 0, kSide, kSide, 0);
    window.Flip();
    return window.Snapshot();
  };
  const auto first = show({0});
  for (int i = 1; i < kFrames; ++i) {
    show({i});
    EXPECT_LE(window.TextureBytes(), detail::kTextureBudget + kSide * kSide * 4);
  }
  const auto again = show({0});  // read anew from the file
  EXPECT_TRUE(SameColours(first, again));
  EXPECT_EQ(again[(10 * 642 + 10) * 4], 0);  // frame0's red
  // One frame drawing them all holds them all, and draws each.
  show({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  EXPECT_EQ(window.TextureBytes(), int64_t{kSide} * kSide * 4 * kFrames);
  std::filesystem::remove(path);
  const auto all = show({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  EXPECT_EQ(all[(10 * 642 + 4 * 11 + 10) * 4], 220);
  EXPECT_EQ(all[(10 * 642 + 2) * 4], 0);
  // Within a second of frames the longest unused are given back; their file is gone, so
  // drawing one of them fails as a missing file does.
  for (int i = 0; i < 50; ++i) show({11});
  EXPECT_LE(window.TextureBytes(), detail::kTextureBudget + kSide * kSide * 4);
  EXPECT_THROW(show({0}), Error);
}

// The window does not draw or show again a frame the same as the one it shows; every frame
// that differs in any way it must, and give the pixels of the offscreen surface, which draws
// every frame.
TEST_F(SdlBackendTest, WindowSkipsOnlyARepeatedFrameAndShowsEveryOtherExactly) {
  auto solid = [](uint8_t r, uint8_t a) {
    Picture p;
    p.Name = "solid";
    p.Width = p.Height = 2;
    for (int i = 0; i < 4; ++i) p.Rgba.insert(p.Rgba.end(), {r, 0, 0, a});
    return p;
  };
  // One copy of each picture a surface: a picture drawn on another renderer is given a new
  // texture, and a new texture always makes a new frame.
  using Pair = std::array<Picture, 2>;
  const Pair glass{solid(0, 128), solid(0, 128)}, red{solid(255, 255), solid(255, 255)};
  auto backend = CreateSdlBackend(642, 450);
  Surface& window = backend->Draw();
  auto offscreen = CreateSoftwareSurface(642, 450);
  int frames = 0;
  // Draws one frame on both, then gives the red of the window's pixel (x, 105).
  auto frame = [&](uint32_t ground, const Pair& p, int x, bool fill, int probe) {
    Surface* surfaces[2] = {&window, offscreen.get()};
    for (int i : {0, 1}) {
      if (fill) surfaces[i]->Fill(ground);
      surfaces[i]->DrawPicture(p[i], x, 100, 10, 10, 0);
      surfaces[i]->Flip();
    }
    ++frames;
    const auto shot = window.Snapshot();
    EXPECT_TRUE(SameColours(shot, offscreen->Snapshot())) << "frame " << frames;
    return static_cast<int>(shot[(105 * 642 + probe) * 4]);
  };
  EXPECT_NEAR(frame(0xFF0000, glass, 100, true, 105), 127, 2);
  EXPECT_NEAR(frame(0xFF0000, glass, 100, true, 105), 127, 2);  // the same frame
  EXPECT_NEAR(frame(0xFF0000, glass, 99, true, 99), 127, 2);    // moved by a pixel
  EXPECT_EQ(frame(0x00FF00, glass, 99, true, 150), 0);          // another ground only
  frame(0xFF0000, glass, 99, true, 99);
  // The same drawing without a fill darkens what is there, again and again.
  EXPECT_NEAR(frame(0, glass, 99, false, 99), 63, 2);
  EXPECT_NEAR(frame(0, glass, 99, false, 99), 31, 2);
  EXPECT_EQ(frame(0xFF0000, red, 99, true, 99), 255);  // another picture in the same box
  for (uint8_t r : {uint8_t{10}, uint8_t{20}}) {
    // A picture made anew for each frame, perhaps where the last one was.
    const Pair fresh{solid(r, 255), solid(r, 255)};
    EXPECT_EQ(frame(0xFF0000, fresh, 99, true, 99), r);
  }
  window.Fill(0x0000FF);  // drawn but never flipped: the snapshot keeps the last frame
  EXPECT_EQ(window.Snapshot()[(105 * 642 + 150) * 4], 255);
  EXPECT_EQ(window.FlipCount(), frames);
}

// A machine with a GPU (or a user naming a driver) gets the accelerated renderer; one without
// goes straight to the software renderer instead of loading OpenGL only to throw it away.
TEST_F(SdlBackendTest, AcceleratedRendererIsTriedOnlyWithAGpuOrWhenAsked) {
  const fs::path gpu = dir / "gpu", display_only = dir / "display_only";
  fs::create_directories(gpu);
  fs::create_directories(display_only);
  std::ofstream(gpu / "card0");
  std::ofstream(gpu / "renderD128");
  std::ofstream(display_only / "card0");
  struct Case {
    const char* hint;
    fs::path dri;
    bool accelerated;
  } cases[] = {
      {nullptr, gpu, true},
      {nullptr, display_only, false},
      {nullptr, dir / "no_dri", false},
      {"", display_only, false},
      {"opengl", dir / "no_dri", true},
      {"software", display_only, true},  // SDL then makes the driver named
  };
  for (const Case& c : cases)
    EXPECT_EQ(detail::WantsAcceleratedRenderer(c.hint, c.dri.string()), c.accelerated)
        << (c.hint ? c.hint : "no hint") << ", " << c.dri;
}

// F11 and Alt+Enter are the window's: neither they nor their key-ups reach the game, so Alt+Enter
// in the menu never starts a game; a plain Enter still does.
TEST_F(SdlBackendTest, FullscreenKeysNeverReachTheGameAndPlainEnterStillDoes) {
  auto backend = CreateSdlBackend(642, 450);
  std::vector<int> downs, ups;
  std::string typed;
  std::vector<bool> fullscreen;
  WindowEvents events;
  events.KeyDown = [&](int key) { downs.push_back(key); };
  events.KeyUp = [&](int key) { ups.push_back(key); };
  events.KeyPress = [&](char ch) { typed += ch; };
  events.Fullscreen = [&](bool on) { fullscreen.push_back(on); };
  backend->SetEvents(events);
  auto key = [](Uint32 type, SDL_Keycode sym, Uint16 mod, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  };
  key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
  key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT, 1);  // held: no second switch
  key(SDL_KEYUP, SDLK_RETURN, KMOD_NONE);       // Alt let go first: still the window's
  key(SDL_KEYDOWN, SDLK_KP_ENTER, KMOD_RALT);
  key(SDL_KEYUP, SDLK_KP_ENTER, KMOD_RALT);
  key(SDL_KEYDOWN, SDLK_F11, KMOD_NONE);
  key(SDL_KEYUP, SDLK_F11, KMOD_NONE);
  key(SDL_KEYDOWN, SDLK_RETURN, KMOD_NONE);
  key(SDL_KEYUP, SDLK_RETURN, KMOD_NONE);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  RunUntilClosed(*backend);
  EXPECT_EQ(typed, std::string(1, EnterKey));
  EXPECT_EQ(downs, std::vector<int>{VK_RETURN});
  EXPECT_EQ(ups, std::vector<int>{VK_RETURN});
  EXPECT_EQ(fullscreen, (std::vector<bool>{true, false, true}));
  // However large the window (here it is on the whole screen before it has been told so), the
  // picture read back is the picture.
  EXPECT_EQ(backend->Draw().Snapshot().size(), 642u * 450 * 4);
}

// A game controller through SDL itself (a virtual one, as SDL offers for tests): plugged in
// while the window runs, its buttons and stick reach the game as the keyboard's keys, and
// unplugged with the stick held it lets go of the arrow.
TEST_F(SdlBackendTest, AControllerPluggedInDuringTheRunPlaysAsTheKeyboard) {
  // The dummy window never has the keyboard's focus, and SDL holds a pad back from a window
  // in the background.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  auto backend = CreateSdlBackend(642, 450);
  std::vector<std::string> heard;
  WindowEvents events;
  events.KeyDown = [&](int key) { heard.push_back("down " + std::to_string(key)); };
  events.KeyUp = [&](int key) { heard.push_back("up " + std::to_string(key)); };
  events.KeyPress = [&](char ch) { heard.push_back("char " + std::to_string(ch)); };
  events.InBattle = [] { return false; };
  backend->SetEvents(events);

  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  SDL_Joystick* stick = nullptr;
  int device = -1;
  // One step every 60 ms, each after the loop has seen the one before.
  const std::vector<std::function<void()>> steps = {
      [&] {
        device = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device, 0) << SDL_GetError();
        stick = SDL_JoystickOpen(device);
        ASSERT_NE(stick, nullptr) << SDL_GetError();
      },
      [&] { SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1); },
      [&] { SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 0); },
      [&] { SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, 1); },
      [&] { SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, 0); },
      [&] { SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32768); },
      [&] {
        SDL_JoystickClose(stick);
        SDL_JoystickDetachVirtual(device);
      },
      [&] { backend->RequestClose(); },
  };
  size_t next = 0;
  Timer script(backend->Timers(), "script", 60, true);
  script.OnTimer = [&] {
    if (next < steps.size()) steps[next++]();
  };
  RunUntilClosed(*backend);
  const std::vector<std::string> want = {
      "down 32", "char 32", "up 32",  // A: Space, which types a blank
      "down 13", "char 13", "up 13",  // Start outside a battle: Enter
      "down 37", "up 37",             // the stick to the left, let go when unplugged
  };
  EXPECT_EQ(heard, want);
  SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
}

}  // namespace
}  // namespace platform
