#pragma once
// The game on a headless window, started as the program starts it, in the working directory
// (the tests run in the run directory, so the generated pictures and sounds are at hand).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/application.h"
#include "platform/backend.h"
#include "shell/form.h"

class GameTest : public ::testing::Test {
 protected:
  // ResetProgramState(); the application on a headless backend, started in the working
  // directory (Form1 set, FormCreate run), Random seeded with 1.
  void SetUp() override;
  // The application gone: Form1 = nullptr, the form and its backend destroyed.
  void TearDown() override;

  // TearDown, then SetUp again in the current working directory: a fresh start of the program.
  void Restart();

  platform::HeadlessBackend& Backend();
  TForm1& Form();
  // Virtual time, firing every timer due on the way (frames included while active).
  void Advance(int ms);
  // One frame (DXTimer1Timer) right now, reported like any handler.
  void Frame();
  // The letters of the current generation whose top is at surface y, left to right, UTF-8;
  // one blank for each further 15 px where neighbours stand more than 15 px apart.
  std::string Line(int y);
  // Live sprites of that SpriteKind.
  int CountSprites(std::string_view kind);
  // Errors reported so far.
  const std::vector<std::string>& Messages();

 private:
  platform::HeadlessBackend* backend_ = nullptr;  // the application's
  std::unique_ptr<app::Application> game_;
};

// Every global of every folder back to its program-start value.
void ResetProgramState();

// A fresh copy of the working directory's game files (pics/, sounds/, tovek.cfg, scor) in a
// temporary directory, removed again at the end of its life. The tests edit the copy.
class GameFilesCopy {
 public:
  GameFilesCopy();
  ~GameFilesCopy();
  GameFilesCopy(const GameFilesCopy&) = delete;
  GameFilesCopy& operator=(const GameFilesCopy&) = delete;

  const std::string& Path() const { return path_; }
  // Replaces a file of the copy (relative path) with these bytes.
  void Write(const std::string& relative, std::string_view bytes) const;
  void Remove(const std::string& relative) const;

 private:
  std::string path_;
};

// Runs the test's body with the working directory changed, and changes it back.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::string& path);
  ~WorkingDirectory();
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  std::string previous_;
};

// The game played in a fresh copy of the game's files, for tests whose game may rewrite them
// (a replay puts its hall of fame in place, a value may end a game into the table).
class GameInCopyTest : public GameTest {
 protected:
  void SetUp() override {
    in_copy_.emplace(files_.Path());
    GameTest::SetUp();
  }
  void TearDown() override {
    GameTest::TearDown();
    in_copy_.reset();
  }

  GameFilesCopy files_;

 private:
  std::optional<WorkingDirectory> in_copy_;
};
