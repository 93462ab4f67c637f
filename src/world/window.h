#pragma once
// What the game asks of its window: the switches of its timed steps, the image list a picture
// is taken from, the sprite engine that shows the world, the sound players, and the close. The
// shell's window implements it and sets Window while it lives; the rules below the shell reach
// the window only through here.
#include <memory>

#include "platform/image_list.h"
#include "platform/sound_channel.h"
#include "platform/sprite.h"
#include "platform/timer.h"

constexpr int SoundChannelCount = 26;

// The nine image lists, by the names of the components that hold them.
enum class ListName {
  DXImageList1,
  DXImageList2,
  DXImageList3,
  DXImageList4,
  DXImageList5,
  DXImageList6,
  DXImageList7,
  bazalist,
  meteorlist,
};

class GameWindow {
 public:
  // Timer n, 1 .. 4: 1 the 15 ms logic step, 2 the 100 ms fire and launches, 3 the 500 ms
  // attacks, waves, hold and debriefing, 4 the 100 ms lifetimes. The rules switch them.
  virtual platform::Timer& Timer(int n) = 0;
  virtual platform::ImageList& List(ListName list) = 0;
  virtual platform::SpriteEngine& Sprites() = 0;
  // The sound player of channel k, 1 .. 26; empty until OpenSoundChannels fills it.
  virtual std::unique_ptr<platform::SoundChannel>& MediaPlayer(int k) = 0;
  // A fresh, unloaded sound player of the window's backend.
  virtual std::unique_ptr<platform::SoundChannel> NewSoundChannel() = 0;
  // Closes the window (menu item 4, Esc in the menu): FormClose runs, then the loop ends.
  virtual void Close() = 0;

 protected:
  ~GameWindow() = default;
};

// The window while it lives; null before and after (the window sets and clears it).
extern GameWindow* Window;

// Timer1, Timer2 and Timer3 on, or off: the battle runs, or stands still. Timer4 (the
// lifetimes) is not touched.
void StartBattleTimers();
void StopBattleTimers();

// A pause: the logic step stopped with no hold pending to start it again.
bool BattlePaused();
