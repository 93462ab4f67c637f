/*
 * Runs the game on a headless window for one test at a time and supplies throwaway copies of its
 * files. Globals outlive an application, so they are reset before the next one is built. A copy is
 * taken from the current directory, so it must be made before the switch into it.
 */
#include "support/game_fixture.h"

#include <filesystem>
#include <fstream>
#include <random>

#include "shell/inspect.h"
#include "sound/sound.h"
#include "world/random.h"
#include "world/world.h"

namespace fs = std::filesystem;

void ResetProgramState() {
  ResetWorld();
  ResetSound();
  RandSeed(1);
}

void GameTest::SetUp() {
  ResetProgramState();
  auto backend = platform::CreateHeadlessBackend(app::PictureWidth, app::PictureHeight);
  // Taken before the move below empties the unique_ptr; it stays valid only while game_ lives.
  backend_ = backend.get();
  // The tests want the same numbers every time.
  game_ = std::make_unique<app::Application>(
      std::move(backend), app::RunSettings{.Mode = app::Mode::Replay, .Seed = 1});
  game_->Start();
}

void GameTest::TearDown() {
  game_.reset();
  backend_ = nullptr;
}

void GameTest::Restart() {
  // Qualified calls skip the overrides in GameInCopyTest, so its file copy and working directory
  // survive a restart.
  GameTest::TearDown();
  GameTest::SetUp();
}

platform::HeadlessBackend& GameTest::Backend() {
  return *backend_;
}
TForm1& GameTest::Form() {
  return game_->Form();
}
void GameTest::Advance(int ms) {
  backend_->Advance(ms);
}
void GameTest::Frame() {
  backend_->Guarded([] { Form1->DXTimer1Timer(); });
}
std::string GameTest::Line(int y) {
  return ScreenLine(y);
}
int GameTest::CountSprites(std::string_view kind) {
  // Without the :: this would call itself without end.
  return ::CountSprites(kind);
}
const std::vector<std::string>& GameTest::Messages() {
  return backend_->Messages();
}

GameFilesCopy::GameFilesCopy() {
  std::random_device rd;
  path_ = (fs::temp_directory_path() / ("irventa-files-" + std::to_string(rd()))).string();
  fs::create_directories(path_);
  // Names absent from the current directory are skipped.
  for (const char* name : {"pics", "sounds", "tovek.cfg", "scor"})
    if (fs::exists(name)) fs::copy(name, fs::path(path_) / name, fs::copy_options::recursive);
}

GameFilesCopy::~GameFilesCopy() {
  // With an error code a failed removal does not throw out of the destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void GameFilesCopy::Write(const std::string& relative, std::string_view bytes) const {
  const fs::path p = fs::path(path_) / relative;
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

void GameFilesCopy::Remove(const std::string& relative) const {
  fs::remove_all(fs::path(path_) / relative);
}

WorkingDirectory::WorkingDirectory(const std::string& path)
    : previous_(fs::current_path().string()) {
  fs::current_path(path);
}

WorkingDirectory::~WorkingDirectory() {
  std::error_code ec;
  fs::current_path(previous_, ec);
}
