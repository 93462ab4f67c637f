// Creation of display sprites: the kind table's list, image, place and layer, the box of the
// creation image, letters, and what a missing image leaves behind.
#include <functional>

#include "platform/error.h"
#include "presentation/sprite.h"
#include "presentation/text.h"
#include "shell/inspect.h"
#include "support/added_enemy_kind.h"
#include "support/game_fixture.h"
#include "world/world.h"

namespace {

// Spawns sprites on a cleared engine and compares what LiveSprites reports with the expected
// fields. For the table of kinds, a case's arrange step writes the game's global entries, Spawned
// clears the engine and makes the one sprite, and the parameterised test checks it against the
// picture found in the case's image list. The order matters, since the sprite takes its values
// from those globals as it is created. The later tests go through SpawnLetter, ShowMenuScreen and
// ShowShip in the same way, and one lets a spawn fail inside Guarded.
struct KindCase {
  const char* kind;
  int32_t index;
  std::function<void()> arrange;  // fills the entry the kind reads
  // A pointer to member, because the cases are built before a test has its form; the test binds it
  // to Form() when it runs.
  platform::ImageList TForm1::*list;
  const char* image;
  // The place expected on creation, which need not be the one arrange wrote: "vzryvf" stands at
  // the ship's 120, 400 and not at its own entry's 5, 5, and "meteor" at 1, 1 though its entry
  // says 300, 20.
  double x, y;
  int32_t z;
};

// The case as its test is named.
void PrintTo(const KindCase& c, std::ostream* os) {
  *os << c.kind;
}

class KindTest : public GameTest, public ::testing::WithParamInterface<KindCase> {};

// The only sprite on the engine after spawning.
const spr& Spawned(const KindCase& c) {
  Form1->DXSpriteEngine1.Clear();
  // Kinds that need no entry pass nullptr, and calling an empty std::function would throw.
  if (c.arrange) c.arrange();
  SpawnSprite(c.kind, c.index);
  static std::vector<const spr*> live;
  live = LiveSprites();
  // EXPECT and not ASSERT, which cannot be used in a function that returns a value. With no sprite
  // at all, at(0) below throws and so still fails the test.
  EXPECT_EQ(live.size(), 1u);
  return *live.at(0);
}

TEST_P(KindTest, TakesItsImagePlaceLayerAndBoxAtCreation) {
  const KindCase& c = GetParam();
  const spr& s = Spawned(c);
  const platform::Picture& image = (Form().*(c.list)).Find(c.image);
  EXPECT_EQ(s.SpriteKind, c.kind);
  EXPECT_EQ(s.TableIndex, c.index);
  // Compares addresses: the sprite must point at the list's own picture, not at an equal one. The
  // message allows for a null Image.
  EXPECT_EQ(s.Image, &image) << (s.Image ? s.Image->Name : "no image");
  EXPECT_EQ(s.X, c.x);
  EXPECT_EQ(s.Y, c.y);
  EXPECT_EQ(s.Z(), c.z);
  EXPECT_EQ(s.Rotation, 0);
  EXPECT_EQ(s.Width, image.Width);
  EXPECT_EQ(s.Height, image.Height);
}

// Returns the write as a closure instead of doing it, so building the table changes no entry. The
// entry is held by reference and must outlive the case, as the globals do. A case that sets
// further fields calls the closure at once inside its own lambda, hence the second pair of
// parentheses there.
template <typename T>
std::function<void()> Put(T& entry, double x, double y) {
  return [&entry, x, y] {
    // The cast follows the entry's own field type, so one helper serves entries whose coordinates
    // differ in type.
    entry.X = static_cast<decltype(entry.X)>(x);
    entry.Y = static_cast<decltype(entry.Y)>(y);
  };
}

using F = TForm1;
// One case a kind, as the table reads best.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, KindTest,
    ::testing::Values(
        KindCase{"fl", 1, Put(Ship, 100.5, 400), &F::DXImageList1, "flyer1", 100.5, 400, 2},
        KindCase{"en", 7, [] { Put(Enemies[7], 33.5, -20)(); Enemies[7].Type = 4; },
                 &F::DXImageList6, "enemy4", 33.5, -20, 2},
        KindCase{"sn", 100, Put(PlayerShells[100], 10.25, 300), &F::DXImageList2, "snaryad1", 10.25, 300, 2},
        KindCase{"sne", 50, Put(EnemyShells[50], 1, 2), &F::DXImageList2, "enemysnaryad1", 1, 2, 2},
        KindCase{"sne2", 20, Put(EnemyShells2[20], 3, 4), &F::DXImageList2, "enemysnaryad2", 3, 4, 2},
        KindCase{"sne3", 10, Put(EnemyShells3[10], 5, 6), &F::DXImageList2, "enemysnaryad3", 5, 6, 2},
        KindCase{"sne4", 2, Put(EnemyShells[2], 7, 8), &F::DXImageList2, "enemysnaryad4", 7, 8, 1},
        KindCase{"zast", 1, nullptr, &F::DXImageList5, "zastavka1", 1, 1, -1},
        KindCase{"men1", 1, [] { MenuItem = 3; }, &F::DXImageList1, "menu13", 220, 200, 1},
        KindCase{"vzryven", 50, Put(EnemyExplosions[50], 40, 41), &F::DXImageList2, "vzryv1", 40, 41, 2},
        KindCase{"almaz", 10, Put(Diamonds[10], 42, 43), &F::DXImageList2, "almaz", 42, 43, 1},
        KindCase{"vzryvf", 1,
                 [] { Put(Ship, 120, 400)(); Put(ShipExplosion, 5, 5)(); ShipExplosion.Frame = 2; },
                 &F::DXImageList2, "vzryvf2", 120, 400, 3},
        KindCase{"vzryvsn", 15, Put(ShellExplosions[15], 44, 45), &F::DXImageList2, "vzryvs1", 44, 45, 3},
        KindCase{"vzryvr", 20, Put(MissileExplosions[20], 46, 47), &F::DXImageList2, "vzryvr1", 46, 47, 3},
        KindCase{"vzryvt", 1, Put(TorpedoExplosion, 48, 49), &F::DXImageList2, "vzryvt1", 48, 49, 3},
        KindCase{"raketa", 2, Put(Missiles[2], 50.5, 51), &F::DXImageList2, "raketa", 50.5, 51, 1},
        KindCase{"torpeda", 1, Put(Torpedo, 52, 53.5), &F::DXImageList2, "torpeda1", 52, 53.5, 1},
        KindCase{"vnim", 1, Put(AlertBanner, 200, 200), &F::DXImageList2, "vnimanie0", 200, 200, 1},
        KindCase{"pause", 1, Put(PauseBanner, 210, 170), &F::DXImageList2, "pause0", 210, 170, 1},
        KindCase{"vozvr1", 1, Put(ReturnBanner, 170, 170), &F::DXImageList4, "vozvr0", 170, 170, 1},
        KindCase{"vozvr2", 1, Put(ArrivalBanner, 165, 240), &F::DXImageList4, "vozvrat1", 165, 240, 1},
        KindCase{"baza1", 1, nullptr, &F::bazalist, "baza1", 1, 1, 1},
        KindCase{"men2", 1, [] { ShopCursor = 4; }, &F::bazalist, "men20", 120, 250, 2},
        KindCase{"gameover", 1, nullptr, &F::DXImageList1, "gameover", 130, 150, 3},
        KindCase{"zvezda", 50, [] { Stars[50] = {321, 5, true, 12.75, 1}; }, &F::DXImageList4,
                 "zvezda5", 321, 12.75, -1},
        KindCase{"info1", 1, [] { ShopCursor = 4; }, &F::bazalist, "info10", 50, 70, 2},
        KindCase{"pozdr", 1, nullptr, &F::DXImageList5, "pozdr0", 150, 50, 2},
        KindCase{"otstr", 1, nullptr, &F::DXImageList5, "otstr", 150, 50, 2},
        KindCase{"mission", 1, nullptr, &F::DXImageList5, "prikaz1", 150, 50, 2},
        KindCase{"bonus1", 5, Put(Bonuses[5], 60, 61), &F::DXImageList7, "bonus1_0", 60, 61, 2},
        KindCase{"slava1", 1, nullptr, &F::DXImageList5, "slava1", 1, 1, 0},
        KindCase{"meteor", 9, [] { Put(Meteors[9], 300, 20)(); Meteors[9].Kind = 4; },
                 &F::meteorlist, "meteor11", 1, 1, 0}));
// clang-format on

TEST_F(GameTest, ALetterStandsAtItsPlaceInLayerOneInTheCurrentGeneration) {
  Form().DXSpriteEngine1.Clear();
  TextGeneration = 42;
  SpawnLetter('\xE4', 515, 20);  // д
  SpawnLetter(' ', 530, 20);
  const std::vector<const spr*> live = LiveSprites();
  // Stops here on a wrong count, as the loop below would pass without checking anything if there
  // were no letters.
  ASSERT_EQ(live.size(), 2u);
  for (const spr* s : live) {
    EXPECT_EQ(s->Z(), 1);
    EXPECT_EQ(s->TableIndex, 42);
    EXPECT_EQ(s->Y, 20);
    // A letter's kind is its single character, which is also the name of its glyph in the list.
    EXPECT_EQ(s->Image, &Form().DXImageList3.Find(s->SpriteKind));
    EXPECT_EQ(s->Width, s->Image->Width);
  }
  // 515 and 530 are one 15-pixel advance apart, so no blank is filled in between them; the blank
  // at the end is the spawned space itself.
  EXPECT_EQ(ScreenLine(20), "д ");
}

TEST_F(GameTest, AMissingImageIsReportedByNameAndLeavesNoSprite) {
  Form().DXSpriteEngine1.Clear();
  // A copy of a stock kind, changed only in its picture name, so the image is the one thing that
  // can fail.
  EnemyKind undrawn = StockEnemyKinds[0];
  undrawn.Picture = "enemy9";
  const AddedEnemyKind added(Form(), undrawn);
  Enemies[3].Type = added.Type();
  // Guarded turns the error that leaves the handler into a message, which the checks below read.
  Backend().Guarded([] {
    SpawnSprite("fl", 1);
    SpawnSprite("en", 3);
    SpawnSprite("sn", 1);  // abandoned with the rest of the handler
  });
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "Image 'enemy9' not found");
  // Only "fl" counts: it was made before the failure, "en" must not stay behind half made, and
  // "sn" is never reached.
  EXPECT_EQ(Form().DXSpriteEngine1.Count(), 1u);
  EXPECT_EQ(CountSprites("fl"), 1);
  // The engine goes on with the sprites it has.
  Frame();
  // Still the one message from before: drawing a frame after the failure reports nothing new.
  EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(GameTest, TheMenuScreenIsTitleUnderMenuAndOneNewGeneration) {
  Form().DXSpriteEngine1.Clear();
  // Read before the call, so the check holds whatever generation the fixture starts with.
  const int32_t generation = TextGeneration;
  ShowMenuScreen();
  EXPECT_EQ(TextGeneration, generation + 1);
  const std::vector<const spr*> live = LiveSprites();
  ASSERT_EQ(live.size(), 2u);
  EXPECT_EQ(live[0]->SpriteKind, "zast");  // drawn first, beneath
  EXPECT_EQ(live[1]->SpriteKind, "men1");
}

TEST_F(GameTest, ShowShipMakesTheShipSpriteAtTheShip) {
  Form().DXSpriteEngine1.Clear();
  Ship.X = 77;
  Ship.Y = 400;
  ShowShip();
  // An ASSERT, so that element 0 is not read from an empty list.
  ASSERT_EQ(CountSprites("fl"), 1);
  EXPECT_EQ(LiveSprites()[0]->X, 77);
}

}  // namespace
