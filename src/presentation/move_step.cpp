// Every frame a sprite copies its entry's position, picks the image for the entry's counter,
// turns with its heading, and removes itself when its entry has ended or the game has left its
// screen. The image is always looked up before the end is tested, so in the frame an entry ends
// the picture for the counter's last value is still asked for ("vzryv" + 0 after an enemy
// explosion has wrapped).
#include "presentation/move_step.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <numbers>
#include <string_view>

#include "platform/image_list.h"
#include "presentation/sprite.h"
#include "presentation/text.h"
#include "world/kinds.h"
#include "world/random.h"
#include "world/window.h"
#include "world/world.h"

namespace {

constexpr double Pi = std::numbers::pi;

}  // namespace

int32_t Heading(double vx, double vy) {
  // Kept: a VY of exactly 0 is straight up, whatever VX is.
  double a = vy == 0 ? Pi : std::atan(vx / vy);
  if (vy < 0) a += Pi;
  return Nearest((Pi + a) * 100 / (2 * Pi)) % 100;
}

int32_t HeadingRotation(int32_t heading) {
  return Nearest(-heading * 256.0 / 100);
}

int32_t LaserRotation(double vx, double vy) {
  double a = std::abs(vy) < 0.02 ? Pi : std::atan(vx / vy);
  // Kept: a shot almost level but rising has π + π, a whole turn, drawn unturned.
  if (vy < 0) a += Pi;
  return Nearest(-128 * a / Pi);
}

int32_t DiamondSpin(double game_clock, int32_t index) {
  const int32_t p = index % 2;
  return Nearest(game_clock * 500 * (p - 0.5));
}

namespace {

using platform::ImageList;
using enum ListName;

ImageList& List(ListName list) {
  return Window->List(list);
}

bool StateIs(std::initializer_list<int16_t> states) {
  for (int16_t s : states)
    if (GameState == s) return true;
  return false;
}

void Follow(spr& s, double x, double y) {
  s.X = x;
  s.Y = y;
}

void Show(spr& s, const ImageList& list, std::string_view name) {
  s.Image = &list.Find(name);
}

// A composed name: the prefix and the decimal digits of the number ("vzryv" + 3 is vzryv3).
void Show(spr& s, const ImageList& list, std::string_view prefix, int32_t number,
          std::string_view suffix = {}) {
  char name[48];
  std::size_t n = prefix.copy(name, sizeof name - 24);
  n = static_cast<std::size_t>(std::to_chars(name + n, name + n + 12, number).ptr - name);
  n += suffix.copy(name + n, 8);
  Show(s, list, std::string_view(name, n));
}

void EndWhen(spr& s, bool ended) {
  if (ended) s.MarkDead();
}

// A shot that lives only in battle.
void FollowShot(spr& s, const Projectile& shot) {
  Follow(s, shot.X, shot.Y);
  EndWhen(s, GameState != Battle || !shot.Active);
}

// An effect that stays where it was made and plays its frames until its entry ends; a banner
// whose counter runs on past its last picture starts its pictures again every `cycle`.
void AnimateEffect(spr& s, const ImageList& list, std::string_view prefix, const Effect& effect,
                   int32_t cycle = 0) {
  Show(s, list, prefix, cycle ? effect.Frame % cycle : effect.Frame);
  EndWhen(s, !effect.Active);
}

void MoveEnemy(spr& s, Enemy& e) {
  Follow(s, e.X, e.Y);
  Show(s, List(DXImageList6), EnemyKindOf(e.Type).Picture);
  e.Angle = Heading(e.VelocityX, e.VelocityY);
  s.Rotation = HeadingRotation(e.Angle);
  // Enemies stay over the game-over screen and leave when the ship starts home.
  EndWhen(s, !StateIs({Battle, GameOver}) || !e.Alive);
}

void MoveMissile(spr& s, Projectile& m) {
  Follow(s, m.X, m.Y);
  Show(s, List(DXImageList2), "raketa");
  s.SetZ(1);
  // Kept: a spent missile points up in its last frame.
  m.Angle = m.Active ? Heading(m.VelocityX, m.VelocityY) : 0;
  s.Rotation = HeadingRotation(m.Angle);
  EndWhen(s, !m.Active || GameState != Battle);
}

void FollowTorpedo(spr& s) {
  Follow(s, Torpedo.X, Torpedo.Y);
  // The torpedo's flame flickers: any of its four pictures, drawn anew each frame.
  Show(s, List(DXImageList2), "torpeda", Random(4) + 1);
  s.SetZ(1);
  EndWhen(s, !Torpedo.Active || GameState != Battle);
}

void MoveMeteor(spr& s, const Projectile& m) {
  // Made at (1, 1) in layer 0, a meteor takes its place, layer and shape in its first frame.
  Follow(s, m.X, m.Y);
  Show(s, List(meteorlist), "meteor", m.Kind, "1");
  s.SetZ(1);
  s.Rotation = 30 * m.SpinFrame;
  EndWhen(s, !m.Active || !StateIs({Battle, ReturnToBase}));
}

void MoveDiamond(spr& s, const Pickup& d) {
  Follow(s, d.X, d.Y);
  s.Rotation = DiamondSpin(GameClock, s.TableIndex);
  EndWhen(s, !d.Active || GameState != Battle);
}

void MoveStar(spr& s, const Star& star) {
  Follow(s, star.X, star.Y);
  EndWhen(s, !star.Active || !StateIs({Battle, GameOver, ReturnToBase}));
}

void FollowShip(spr& s) {
  Follow(s, Ship.X, Ship.Y);
  Show(s, List(DXImageList1), "flyer1");
  // The ship leaves as the arrival animation begins, while the game is still returning.
  EndWhen(s, !StateIs({Battle, ReturnToBase, GameOver}) || !Ship.Active || ArrivalBanner.Active);
}

void MoveLaser(spr& s, const Projectile& shot) {
  Follow(s, shot.X, shot.Y);
  s.Rotation = LaserRotation(shot.VelocityX, shot.VelocityY);
  EndWhen(s, GameState != Battle || !shot.Active);
}

// A screen picture that shows its screen only.
template <int16_t State>
void StayOn(spr& s) {
  EndWhen(s, GameState != State);
}

void MoveLetter(spr& s) {
  EndWhen(s, s.TableIndex != TextGeneration);
}

using Mover = void (*)(spr&);
struct KindRow {
  std::string_view kind;
  Mover move;
};

// What each kind does in every frame. Kinds are compared exactly, letter case included.
const KindRow KindRows[] = {
    {"fl", FollowShip},
    {"en", [](spr& s) { MoveEnemy(s, Enemies[s.TableIndex]); }},
    {"sn", [](spr& s) { FollowShot(s, PlayerShells[s.TableIndex]); }},
    {"sne", [](spr& s) { FollowShot(s, EnemyShells[s.TableIndex]); }},
    {"sne2", [](spr& s) { FollowShot(s, EnemyShells2[s.TableIndex]); }},
    {"sne3", [](spr& s) { FollowShot(s, EnemyShells3[s.TableIndex]); }},
    // Laser shots live in the table of ordinary enemy shells.
    {"sne4", [](spr& s) { MoveLaser(s, EnemyShells[s.TableIndex]); }},
    {"zast",
     [](spr& s) {
       Follow(s, 1, 1);
       s.SetZ(-1);
       EndWhen(s, GameState != Menu);
     }},
    {"men1",
     [](spr& s) {
       Show(s, List(DXImageList1), "menu1", MenuItem);
       EndWhen(s, GameState != Menu);
     }},
    {"vzryven",
     [](spr& s) { AnimateEffect(s, List(DXImageList2), "vzryv", EnemyExplosions[s.TableIndex]); }},
    {"vzryvf",
     [](spr& s) {
       // The wreck follows the ship's current place, not the place stored with the explosion.
       Follow(s, Ship.X, Ship.Y);
       AnimateEffect(s, List(DXImageList2), "vzryvf", ShipExplosion);
     }},
    {"vzryvsn",
     [](spr& s) { AnimateEffect(s, List(DXImageList2), "vzryvs", ShellExplosions[s.TableIndex]); }},
    {"vzryvr",
     [](spr& s) {
       AnimateEffect(s, List(DXImageList2), "vzryvr", MissileExplosions[s.TableIndex]);
     }},
    {"vzryvt", [](spr& s) { AnimateEffect(s, List(DXImageList2), "vzryvt", TorpedoExplosion); }},
    {"almaz", [](spr& s) { MoveDiamond(s, Diamonds[s.TableIndex]); }},
    {"raketa", [](spr& s) { MoveMissile(s, Missiles[s.TableIndex]); }},
    {"torpeda", FollowTorpedo},
    {"vnim",
     [](spr& s) {
       Show(s, List(DXImageList2), "vnimanie", AlertBanner.Frame % 14);
       EndWhen(s, !AlertBanner.Active || GameState != Battle);
     }},
    {"pause",
     [](spr& s) {
       Show(s, List(DXImageList2), "pause", PauseBanner.Frame);
       EndWhen(s, !PauseBanner.Active || GameState != Battle);
     }},
    {"vozvr1", [](spr& s) { AnimateEffect(s, List(DXImageList4), "vozvr", ReturnBanner, 15); }},
    {"vozvr2", [](spr& s) { AnimateEffect(s, List(DXImageList4), "vozvrat", ArrivalBanner); }},
    {"baza1", StayOn<AtBase>},
    {"men2",
     [](spr& s) {
       Show(s, List(bazalist), "men2", ShopCursor);
       EndWhen(s, GameState != AtBase);
     }},
    {"gameover", StayOn<GameOver>},
    {"zvezda", [](spr& s) { MoveStar(s, Stars[s.TableIndex]); }},
    {"info1",
     [](spr& s) {
       Show(s, List(bazalist), "info1", ShopCursor);
       EndWhen(s, GameState != AtBase);
     }},
    {"pozdr", StayOn<Victory>},
    {"otstr", StayOn<Dismissed>},
    {"mission", StayOn<InfoScreen>},
    {"bonus1",
     [](spr& s) { AnimateEffect(s, List(DXImageList7), "bonus1_", Bonuses[s.TableIndex], 6); }},
    // The menu shows the table as an information screen, a finished game as its own screen.
    {"slava1",
     [](spr& s) {
       EndWhen(s, !StateIs({InfoScreen, HallOfFame}));
     }},
    {"meteor", [](spr& s) { MoveMeteor(s, Meteors[s.TableIndex]); }},
};

constexpr uint8_t RowCount = std::size(KindRows);
constexpr uint8_t LetterRow = RowCount + 1;
constexpr uint8_t UnknownRow = 255;  // a longer kind that matches no row: left alone

// spr::MoveRow: 1 .. RowCount for the rows above, then the letters, then the unknown.
uint8_t RowOf(std::string_view kind) {
  if (kind.size() == 1) return LetterRow;  // any one-character kind is a letter
  for (uint8_t r = 0; r < RowCount; ++r)
    if (KindRows[r].kind == kind) return r + 1;
  return UnknownRow;
}

}  // namespace

// Kept: a sprite reads its entry only, so an entry ended and taken again between two frames
// shows its new occupant under two sprites.
void spr::MoveStep(int move_count) {
  (void)move_count;  // the engine's move count means nothing to the game's sprites
  if (MoveRow == 0) MoveRow = RowOf(SpriteKind);
  if (MoveRow <= RowCount) KindRows[MoveRow - 1].move(*this);
  if (MoveRow == LetterRow) MoveLetter(*this);
}
