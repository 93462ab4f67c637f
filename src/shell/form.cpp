#include "shell/form.h"

#include <cmath>
#include <cstdlib>

#include "combat/hits.h"
#include "combat/ship.h"
#include "combat/weapons.h"
#include "files/hall_of_fame.h"
#include "files/options.h"
#include "files/settings.h"
#include "menus/screen_flow.h"
#include "missions/debriefing.h"
#include "missions/enemy_fire.h"
#include "missions/enemy_movement.h"
#include "missions/waves.h"
#include "platform/cp1251.h"
#include "presentation/sprite.h"
#include "presentation/text.h"
#include "sound/sound.h"
#include "world/random.h"
#include "world/world.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(platform::Backend& backend)
    : Backend(backend),
      DXDraw1(backend.Draw()),
      DXSpriteEngine1(DXDraw1),
      // Added in this order, so that timers due at the same instant fire in it.
      DXTimer1(backend.Timers(), "DXTimer1", 20, true, /*only_while_active=*/true),
      Timer1(backend.Timers(), "Timer1", 15, false),
      Timer2(backend.Timers(), "Timer2", 100, false),
      Timer3(backend.Timers(), "Timer3", 500, false),
      Timer4(backend.Timers(), "Timer4", 100, true) {
  DXTimer1.OnTimer = [this] { DXTimer1Timer(); };
  Timer1.OnTimer = [this] { Timer1Timer(); };
  Timer2.OnTimer = [this] { Timer2Timer(); };
  Timer3.OnTimer = [this] { Timer3Timer(); };
  Timer4.OnTimer = [this] { Timer4Timer(); };
  Backend.SetCaption(platform::Cp1251ToUtf8("Ирвента"_cp));
  Backend.SetPosition(262, 215);
  Window = this;
  Backend.SetEvents({
      .KeyDown = [this](int key) { FormKeyDown(key); },
      .KeyUp = [this](int key) { FormKeyUp(key); },
      .KeyPress = [this](char ch) { FormKeyPress(ch); },
      .Close = [this] { FormClose(); },
      .Focus = [this](bool active) { active ? FormActivate() : FormDeactivate(); },
      // The next run starts as this one was left; the file is written only now.
      .Fullscreen = [](bool on) { SaveOption("fullscreen", on ? "on" : "off"); },
      .InBattle = [] { return GameState == Battle; },
      .InNameEntry = [] { return NameEntryActive; },
  });
}

// The sprites go before the lists whose pictures they show, the channels with the window.
TForm1::~TForm1() {
  Backend.SetEvents({});
  DXSpriteEngine1.Clear();
  if (Window == this) Window = nullptr;
}

void TForm1::FormDeactivate() {
  Active = false;
  if (AutoPause) PauseRunningBattle();
}

void TForm1::FormActivate() {
  Active = true;
}

platform::Timer& TForm1::Timer(int n) {
  platform::Timer* const timers[] = {&Timer1, &Timer2, &Timer3, &Timer4};
  if (n < 1 || n > 4) std::abort();  // the game has four timers besides the frame
  return *timers[n - 1];
}

// In the order of ListName.
platform::ImageList& TForm1::List(ListName list) {
  platform::ImageList* const lists[] = {&DXImageList1, &DXImageList2, &DXImageList3,
                                        &DXImageList4, &DXImageList5, &DXImageList6,
                                        &DXImageList7, &bazalist,     &meteorlist};
  return *lists[static_cast<int>(list)];
}

namespace {

void ClearExplosions() {
  for (Effect& e : EnemyExplosions) e = {e.X, e.Y, 0, false};
  for (Effect& e : ShellExplosions) e = {e.X, e.Y, 0, false};
  ShipExplosion.Active = false;
  ShipExplosion.Frame = 0;
}

void ReleaseKeys() {
  LeftHeld = RightHeld = FireHeld = HeavyFireHeld = SelfDestructHeld = false;
}

}  // namespace

// A failing file (a missing sound or image list) throws out of here: the event loop reports it
// and the start-up steps after the failing one are not carried out.
void TForm1::FormCreate() {
  Randomize();
  const std::string setting = ReadSettings();
  MusicOn = false;
  EffectsOn = false;
  if (setting == SoundOnSetting) {
    SoundEnabled = true;
    MusicOn = true;
    EffectsOn = true;
    OpenSoundChannels();
  }
  FieldWidth = 500;
  FieldHeight = 450;
  HoldPending = false;
  HoldTicks = 0;
  GameState = Menu;
  MenuItem = 1;
  ClearExplosions();
  LoadImageLists();
  ReleaseKeys();
  NameEntryActive = false;
  TextGeneration = 0;
  PlaySound("nachalo");
  ShowMenuScreen();
}

// Mended: the sprites go with the lists whose pictures they show; nothing is drawn after the
// close, and nothing is left pointing at a released picture.
void TForm1::FormClose() {
  if (SoundEnabled) CloseSoundChannels();
  DXSpriteEngine1.Clear();
  for (platform::ImageList* list :
       {&DXImageList1, &DXImageList2, &DXImageList3, &DXImageList4, &DXImageList5, &DXImageList6,
        &DXImageList7, &bazalist, &meteorlist})
    list->Clear();
}

void TForm1::Close() {
  Backend.RequestClose();
}

// A surface that cannot draw skips the whole frame: nothing moves, dies or is drawn. The move
// count is always 16, however late the frame is.
void TForm1::DXTimer1Timer() {
  DrawFrame(/*step=*/true);
}

void TForm1::ShowStartupPicture() {
  DrawFrame(/*step=*/false);
}

void TForm1::DrawFrame(bool step) {
  if (!DXDraw1.CanDraw()) return;
  DXDraw1.Fill(0x000000);
  if (step) {
    DXSpriteEngine1.Move(16);
    DXSpriteEngine1.Dead();
  }
  DXSpriteEngine1.Draw();
  DXDraw1.Flip();
}

void TForm1::Timer1Timer() {
  LogicTick();
  GameClock += 0.02;
}

void TForm1::Timer2Timer() {
  AutoFire();
  EnemyBurstFire();
  MissileLaunch();
  TorpedoLaunch();
  SelfDestruct();
  EnergyRefill();
  MeteorShowerStep();
}

void TForm1::Timer3Timer() {
  LaunchAttacks();
  EnemyShellFire();
  EnemyFanFire();
  EnemyLaserFire();
  NextWave();
  RaiseReturnBanner();
  HoldStep();
  if (GameState == Debriefing) DebriefingStep();
  // A hold that ended while the player is away runs the logic again: it is paused at once.
  if (AutoPause && !Active) PauseRunningBattle();
}

namespace {

bool InFlight() {
  return GameState == Battle || GameState == ReturnToBase;
}

// The returning ship slides to mid-field at 2 px a tick and stops anywhere in 248 .. 252; the
// arrival banner is shown once, on the first tick within 3 px of 250.
void ReturnGlide() {
  if (Ship.X > 252) Ship.X -= 2;
  if (Ship.X < 248) Ship.X += 2;
  if (std::abs(Ship.X - 250) < 3) {
    if (!ArrivalBanner.Active) SpawnSprite("vozvr2", 1);
    ArrivalBanner.Active = true;
  }
}

}  // namespace

// GameState is read afresh before every step: the loss of the last life in MoveShip already
// stops the enemies in the same tick, while the shells still fly.
void LogicTick() {
  if (InFlight()) MoveStars();
  if (GameState == Battle) CollectPickups();
  if (GameState == Battle) AwardExtraLife();
  if (GameState == Battle) MoveMeteors();
  if (GameState == Battle && Ship.Active) MoveShip();
  if (GameState == Battle) MoveEnemies();
  MovePlayerShells();
  MoveEnemyShells();
  if (InFlight() && (Ship.MissileCount > 0 || Missiles[1].Active || Missiles[2].Active))
    MoveMissiles();
  if (InFlight() && (Ship.TorpedoCount > 0 || Torpedo.Active)) MoveTorpedo();
  if (GameState == ReturnToBase) ReturnGlide();
}
