#pragma once
// A game as it is played, written as an irventa-sim script (docs/replays.md): the seed, then
// every input at the time the game handled it, with the waits between them that make the
// virtual clock fire exactly the ticks the window fired, and at the end the state to expect.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/backend.h"

namespace sim {

class Recorder : public platform::LoopObserver {
 public:
  // Opens (and empties) the file; throws platform::Error with the reason when it cannot, or when
  // the file is a FIFO, a device, a directory or one of the player's own files (scor,
  // tovek.cfg, irventa.cfg), which then stay as they were.
  explicit Recorder(const std::string& path);
  ~Recorder() override;
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // The first lines: the seed the start-up drew, and the hall of fame as the game found it
  // (empty when it could not be read), so that a replay meets the same table.
  void Start(uint64_t seed, const std::optional<std::string>& hall_of_fame);
  // A setting of the window the replay must have too (`set NAME VALUE`), right after Start.
  void Set(const std::string& name, const std::string& value);
  void Ticks(int64_t now, bool retimed) override;
  void Input(int64_t now, const platform::LoopInput& input, bool retimed) override;
  // The waits still owed and the expect lines for the state at closing; the file is closed.
  void Finish();

 private:
  void Line(const std::string& text);
  // The ticks owed so far, fired by the virtual clock as they fell due.
  void WaitToTarget();
  // The screen changes are noted as comments, for a reader and for a watching test.
  void NoteState();
  // Everything written so far reaches the file at least once a second.
  void FlushNow();
  void FlushEverySecond();

  std::FILE* file_ = nullptr;
  std::string path_;
  std::string pending_;
  bool failed_ = false;
  // Where the replay's clock stands after the lines written, and how far its next wait must
  // take it: every tick due up to `target_` fired in the window at its own due time's batch.
  int64_t pos_ = 0;
  int64_t target_ = 0;
  // The replay's clock was moved on by busy past ticks that have not fired yet: the next batch
  // must fire at exactly its own time.
  bool overdue_ = false;
  int last_state_ = -1;
  std::chrono::steady_clock::time_point last_flush_;
};

}  // namespace sim
