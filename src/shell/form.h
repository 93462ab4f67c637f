#pragma once
// The one window and every component on it, under the component's own name.
#include <memory>

#include "platform/backend.h"
#include "platform/image_list.h"
#include "platform/sprite.h"
#include "platform/timer.h"
#include "world/table.h"
#include "world/window.h"

class TForm1 final : public GameWindow {
 public:
  // Builds the components over the backend and wires its events to the handlers below;
  // FormCreate is not run yet (the caller runs it, as the application does).
  explicit TForm1(platform::Backend& backend);
  ~TForm1();

  platform::Backend& Backend;
  platform::Surface& DXDraw1;
  platform::SpriteEngine DXSpriteEngine1;
  platform::ImageList DXImageList1, DXImageList2, DXImageList3, DXImageList4, DXImageList5,
      DXImageList6, DXImageList7, bazalist, meteorlist;
  // The sound players, channel 1 .. 26; empty until OpenSoundChannels.
  Table<std::unique_ptr<platform::SoundChannel>, SoundChannelCount> MediaPlayers;
  platform::Timer DXTimer1;  // 20 ms, the frame, only while the window is active
  platform::Timer Timer1;    // 15 ms, the logic step
  platform::Timer Timer2;    // 100 ms, fire and launches
  platform::Timer Timer3;    // 500 ms, attacks, waves, the hold, the debriefing
  platform::Timer Timer4;    // 100 ms, lifetimes

  void FormCreate();
  void FormClose();
  void DXTimer1Timer();
  // What start-up put up, shown at once rather than when the first frame is due 20 ms later:
  // the sprites drawn where they stand, nothing moved, no timer run.
  void ShowStartupPicture();
  void Timer1Timer();
  void Timer2Timer();
  void Timer3Timer();
  void Timer4Timer();
  void FormKeyDown(int key);
  void FormKeyUp(int key);
  void FormKeyPress(char key);
  // The window stops or starts being the active application.
  void FormDeactivate();
  void FormActivate();

  // Losing the focus in a battle pauses it as "p" does (irventa.cfg's autopause); off, the
  // world goes on while the player is away, as it always has.
  bool AutoPause = false;
  bool Active = true;

  // What the game asks of its window.
  platform::Timer& Timer(int n) override;
  platform::ImageList& List(ListName list) override;
  platform::SpriteEngine& Sprites() override { return DXSpriteEngine1; }
  std::unique_ptr<platform::SoundChannel>& MediaPlayer(int k) override { return MediaPlayers[k]; }
  std::unique_ptr<platform::SoundChannel> NewSoundChannel() override {
    return Backend.NewSoundChannel();
  }
  // Closes the window (menu item 4, Esc in the menu): FormClose runs, then the loop ends.
  void Close() override;

 private:
  // One frame: the sprites stepped (a frame tick) or left where they stand, then drawn.
  void DrawFrame(bool step);
};

// The window, while the program runs.
extern TForm1* Form1;

// One simulation step (Timer1Timer runs it, then GameClock += 0.02).
void LogicTick();
// The timed transitions at the end of a mission.
void EnterReturnToBase();
void EndMission();
void EnterVictory();
