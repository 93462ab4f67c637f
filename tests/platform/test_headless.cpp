/*
 * Drives the headless backend's sound channels, window events, timers and drawing surface. Tests
 * move time themselves with Advance, so the ends of sounds and the timer ticks are exact to the
 * millisecond. Sounds are checked through the backend's log as well as the channel's state, and
 * errors thrown by handlers are read back from Messages.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/backend.h"
#include "platform/dxg.h"
#include "platform/error.h"
#include "platform/keys.h"
#include "test_files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class HeadlessTest : public testing::TempDirTest {
 protected:
  std::unique_ptr<HeadlessBackend> backend = CreateHeadlessBackend(642, 450);

  // Needs a logged sound action first, since back() on an empty log is undefined.
  std::string LastSound() const { return backend->SoundLog().back().What; }
};

TEST_F(HeadlessTest, ChannelGoesOnWhileSoundingAndRewindsWhenEnded) {
  testing::WriteWav(dir / "boom.wav", 100, true);
  auto channel = backend->NewSoundChannel();
  channel->Load((dir / "boom.wav").string());
  EXPECT_FALSE(channel->Sounding());
  channel->Play();
  EXPECT_EQ(LastSound(), "play");
  backend->Advance(99);
  EXPECT_TRUE(channel->Sounding());
  // At 99 of 100 ms this request only logs "continue". Had it rewound the sound, it would last
  // until 199 and the check one millisecond later would fail.
  channel->Play();
  EXPECT_EQ(LastSound(), "continue");
  backend->Advance(1);  // the file's 100 ms are over, whatever the second request
  EXPECT_FALSE(channel->Sounding());
  channel->Play();
  EXPECT_EQ(LastSound(), "play");
  EXPECT_EQ(backend->SoundLog().back().TimeMs, 100);
  backend->Advance(50);
  EXPECT_TRUE(channel->Sounding());
}

TEST_F(HeadlessTest, StoppedSoundGoesOnFromWhereItWasHalted) {
  testing::WriteWav(dir / "tune.wav", 100);
  auto channel = backend->NewSoundChannel();
  channel->Load((dir / "tune.wav").string());
  channel->Play();
  backend->Advance(40);
  channel->Stop();
  EXPECT_FALSE(channel->Sounding());
  // Halted time does not count against the sound: 40 ms were played, so 60 remain after the
  // resume, still sounding at 59 and over at 60.
  backend->Advance(500);
  channel->Play();
  EXPECT_EQ(LastSound(), "resume");
  backend->Advance(59);
  EXPECT_TRUE(channel->Sounding());
  backend->Advance(1);
  EXPECT_FALSE(channel->Sounding());
}

TEST_F(HeadlessTest, LoadClosesFirstAndCloseReleases) {
  testing::WriteWav(dir / "a.wav", 100);
  testing::WriteWav(dir / "b.wav", 10);
  auto channel = backend->NewSoundChannel();
  channel->Load((dir / "a.wav").string());
  channel->Play();
  channel->Load((dir / "b.wav").string());
  EXPECT_FALSE(channel->Sounding());
  EXPECT_EQ(channel->Path(), (dir / "b.wav").string());
  channel->Close();
  channel->Play();  // nothing open: nothing to play
  EXPECT_FALSE(channel->Sounding());
  std::vector<std::string> what;
  for (const auto& e : backend->SoundLog()) what.push_back(e.What);
  // The second load logs no "close" of its own and the Play after Close logs nothing, so five
  // calls leave four entries.
  EXPECT_EQ(what, (std::vector<std::string>{"load", "play", "load", "close"}));
}

TEST_F(HeadlessTest, UnloadableSoundsNameTheFileAndTheReason) {
  struct Case {
    const char* file;
    std::string content;
    const char* message;
  };
  // The binary contents carry explicit lengths because they hold zero bytes, at which a string
  // built from the bare literal would end.
  const Case cases[] = {
      {"missing.wav", "", "Cannot open file \""},
      {"text.wav", "hello", "not a WAV file"},
      {"noformat.wav", std::string("RIFF\4\0\0\0WAVE", 12), "no format chunk"},
      {"nosamples.wav",
       std::string("RIFF\0\0\0\0WAVEfmt \x10\0\0\0\1\0\1\0\x40\x1f\0\0\x40\x1f\0\0\1\0\x08\0", 36),
       "no samples"},
  };
  auto channel = backend->NewSoundChannel();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.file);
    const fs::path path = dir / k.file;
    // Empty content writes no file, which gives the first case its missing path. The temporary
    // stream closes with this statement, before Load opens the file.
    if (!k.content.empty()) std::ofstream(path, std::ios::binary) << k.content;
    try {
      channel->Load(path.string());
      ADD_FAILURE() << "loaded";
    } catch (const Error& e) {
      const std::string text = e.what();
      EXPECT_NE(text.find(path.string()), std::string::npos) << text;
      EXPECT_NE(text.find(k.message), std::string::npos) << text;
    }
  }
}

TEST_F(HeadlessTest, EventsAndTimerTicksAreGuardedAndTheErrorsCollected) {
  std::vector<std::string> seen;
  WindowEvents events;
  events.KeyDown = [&](int key) {
    seen.push_back("down " + std::to_string(key));
    throw Error("Cannot open file \"scor\". No such file or directory");
  };
  events.KeyUp = [&](int key) { seen.push_back("up " + std::to_string(key)); };
  events.KeyPress = [&](char ch) { seen.push_back(std::string("char ") + ch); };
  events.Close = [&] { seen.push_back("close"); };
  backend->SetEvents(events);
  // Due at 15 and 30, so Advance(30) ticks it twice. The throw at 15 does not stop the timer,
  // hence two equal messages.
  Timer timer(backend->Timers(), "Timer1", 15, true);
  timer.OnTimer = [&] { throw std::runtime_error("tick failed"); };

  backend->SendKeyDown(VK_SPACE);
  backend->SendKeyUp(VK_SPACE);
  backend->SendChar('p');
  backend->Advance(30);
  backend->RequestClose();
  backend->RequestClose();
  EXPECT_TRUE(backend->Closed());
  EXPECT_EQ(seen, (std::vector<std::string>{"down 32", "up 32", "char p", "close"}));
  EXPECT_EQ(timer.TickCount(), 2);
  EXPECT_EQ(backend->Messages(),
            (std::vector<std::string>{"Cannot open file \"scor\". No such file or directory",
                                      "tick failed", "tick failed"}));
}

TEST_F(HeadlessTest, AdvanceFiresEveryTimerOnTheWayAndTheFrameOnlyWhileActive) {
  Timer frame(backend->Timers(), "DXTimer1", 20, true, true);
  Timer logic(backend->Timers(), "Timer1", 15, true);
  std::vector<int64_t> at;
  // While the handler runs, the clock stands at that tick's own due time, not at the 45 the call
  // is heading for.
  logic.OnTimer = [&] { at.push_back(backend->Clock().NowMs()); };
  backend->Advance(45);
  EXPECT_EQ(at, (std::vector<int64_t>{15, 30, 45}));
  backend->SetActive(false);
  backend->Advance(100);
  // Ticked at 20 and 40, then not at all once inactive from 45 on; the logic timer went on to 135,
  // its ninth tick.
  EXPECT_EQ(frame.TickCount(), 2);
  EXPECT_EQ(logic.TickCount(), 9);
  EXPECT_EQ(backend->Clock().NowMs(), 145);
}

TEST_F(HeadlessTest, SnapshotSavesAsPng) {
  Surface& surface = backend->Draw();
  EXPECT_EQ(surface.Width(), 642);
  EXPECT_EQ(surface.Height(), 450);
  // The colour reads as 0xRRGGBB, so 0x33 is red and comes first in the RGBA bytes.
  surface.Fill(0x336699);
  surface.Flip();
  const std::string path = (dir / "shot.png").string();
  surface.SaveSnapshotPng(path);
  const Picture shot = ReadPng(path);
  ASSERT_EQ(shot.Width, 642);
  ASSERT_EQ(shot.Height, 450);
  EXPECT_EQ(shot.Rgba[0], 0x33);
  EXPECT_EQ(shot.Rgba[1], 0x66);
  EXPECT_EQ(shot.Rgba[2], 0x99);
  EXPECT_THROW(surface.SaveSnapshotPng((dir / "no" / "shot.png").string()), Error);
}

}  // namespace
}  // namespace platform
