// The display sprite's creation: the kind table says which list and image a kind shows, where
// it stands and in which layer it is drawn.
#include "presentation/sprite.h"

#include <array>
#include <vector>

#include "presentation/text.h"
#include "world/kinds.h"
#include "world/window.h"
#include "world/world.h"

namespace {

struct Place {
  double X, Y;
};

template <typename T>
Place At(const T& entry) {
  return {static_cast<double>(entry.X), static_cast<double>(entry.Y)};
}

// A row of the kind table. The creation image is Prefix, followed by the decimal digits of
// Number(i) where the kind composes its name, or Named(i) where its entry's kind names it; the
// place is the entry's, or the fixed one.
struct KindRow {
  std::string_view Kind;
  ListName List;
  std::string_view Prefix;
  int32_t (*Number)(int32_t i);
  Place (*Entry)(int32_t i);
  Place Fixed;
  int32_t Z;
  std::string_view (*Named)(int32_t i) = nullptr;
};

using enum ListName;

Place ShipPlace(int32_t) {
  return {Ship.X, Ship.Y};
}

// One row a kind, as the table reads best.
// clang-format off
const std::array<KindRow, 32> Kinds = {{
    {"fl", DXImageList1, "flyer1", nullptr, ShipPlace, {}, 2},
    {"en", DXImageList6, {}, nullptr, [](int32_t i) { return At(Enemies[i]); }, {}, 2,
     [](int32_t i) { return EnemyKindOf(Enemies[i].Type).Picture; }},
    {"sn", DXImageList2, "snaryad1", nullptr, [](int32_t i) { return At(PlayerShells[i]); }, {}, 2},
    {"sne", DXImageList2, "enemysnaryad1", nullptr, [](int32_t i) { return At(EnemyShells[i]); }, {}, 2},
    {"sne2", DXImageList2, "enemysnaryad2", nullptr, [](int32_t i) { return At(EnemyShells2[i]); }, {}, 2},
    {"sne3", DXImageList2, "enemysnaryad3", nullptr, [](int32_t i) { return At(EnemyShells3[i]); }, {}, 2},
    // A laser shot lives in the same table as the plain enemy shell.
    {"sne4", DXImageList2, "enemysnaryad4", nullptr, [](int32_t i) { return At(EnemyShells[i]); }, {}, 1},
    {"zast", DXImageList5, "zastavka1", nullptr, nullptr, {1, 1}, -1},
    {"men1", DXImageList1, "menu1", [](int32_t) { return int32_t{MenuItem}; }, nullptr, {220, 200}, 1},
    {"vzryven", DXImageList2, "vzryv1", nullptr, [](int32_t i) { return At(EnemyExplosions[i]); }, {}, 2},
    {"almaz", DXImageList2, "almaz", nullptr, [](int32_t i) { return At(Diamonds[i]); }, {}, 1},
    // The ship's explosion stands on the ship, wherever its own record says it is.
    {"vzryvf", DXImageList2, "vzryvf", [](int32_t) { return ShipExplosion.Frame; }, ShipPlace, {}, 3},
    {"vzryvsn", DXImageList2, "vzryvs1", nullptr, [](int32_t i) { return At(ShellExplosions[i]); }, {}, 3},
    {"vzryvr", DXImageList2, "vzryvr1", nullptr, [](int32_t i) { return At(MissileExplosions[i]); }, {}, 3},
    {"vzryvt", DXImageList2, "vzryvt1", nullptr, [](int32_t) { return At(TorpedoExplosion); }, {}, 3},
    {"raketa", DXImageList2, "raketa", nullptr, [](int32_t i) { return At(Missiles[i]); }, {}, 1},
    {"torpeda", DXImageList2, "torpeda1", nullptr, [](int32_t) { return At(Torpedo); }, {}, 1},
    {"vnim", DXImageList2, "vnimanie0", nullptr, [](int32_t) { return At(AlertBanner); }, {}, 1},
    {"pause", DXImageList2, "pause0", nullptr, [](int32_t) { return At(PauseBanner); }, {}, 1},
    {"vozvr1", DXImageList4, "vozvr0", nullptr, [](int32_t) { return At(ReturnBanner); }, {}, 1},
    {"vozvr2", DXImageList4, "vozvrat1", nullptr, [](int32_t) { return At(ArrivalBanner); }, {}, 1},
    {"baza1", bazalist, "baza1", nullptr, nullptr, {1, 1}, 1},
    {"men2", bazalist, "men20", nullptr, nullptr, {120, 250}, 2},
    {"gameover", DXImageList1, "gameover", nullptr, nullptr, {130, 150}, 3},
    {"zvezda", DXImageList4, "zvezda", [](int32_t i) { return Stars[i].Image; },
     [](int32_t i) { return At(Stars[i]); }, {}, -1},
    {"info1", bazalist, "info10", nullptr, nullptr, {50, 70}, 2},
    {"pozdr", DXImageList5, "pozdr0", nullptr, nullptr, {150, 50}, 2},
    {"otstr", DXImageList5, "otstr", nullptr, nullptr, {150, 50}, 2},
    {"mission", DXImageList5, "prikaz1", nullptr, nullptr, {150, 50}, 2},
    {"bonus1", DXImageList7, "bonus1_0", nullptr, [](int32_t i) { return At(Bonuses[i]); }, {}, 2},
    {"slava1", DXImageList5, "slava1", nullptr, nullptr, {1, 1}, 0},
    // A meteor takes its entry's place, layer and shape in its first frame.
    {"meteor", meteorlist, "meteor11", nullptr, nullptr, {1, 1}, 0},
}};
// clang-format on

std::string CreationImage(const KindRow& row, int32_t i) {
  if (row.Named) return std::string(row.Named(i));
  std::string name(row.Prefix);
  if (row.Number) name += std::to_string(row.Number(i));
  return name;
}

const KindRow* FindKind(std::string_view kind) {
  for (const KindRow& row : Kinds)
    if (row.Kind == kind) return &row;
  return nullptr;
}

}  // namespace

// Mended: a FindImage that throws here unwinds the half-made sprite: it leaves the engine again and
// no sprite is left behind.
spr::spr(platform::SpriteEngine& engine, std::string_view kind, int32_t index, double letter_x,
         double letter_y)
    : platform::Sprite(engine), SpriteKind(kind), TableIndex(index) {
  if (const KindRow* row = FindKind(SpriteKind)) {
    const Place p = row->Entry ? row->Entry(TableIndex) : row->Fixed;
    X = p.X;
    Y = p.Y;
    SetZ(row->Z);
    Image = &Window->List(row->List).Find(CreationImage(*row, TableIndex));
  }
  if (SpriteKind.size() == 1) {
    X = letter_x;
    Y = letter_y;
    SetZ(1);
    Image = &Window->List(DXImageList3).Find(SpriteKind);
    TableIndex = TextGeneration;
  }
  if (Image) {
    Width = Image->Width;
    Height = Image->Height;
  }
}

// The engine owns the sprite from here on.
void SpawnSprite(std::string_view kind, int32_t index) {
  new spr(Window->Sprites(), kind, index);
}

void SpawnLetter(char character, int32_t x, int32_t y) {
  new spr(Window->Sprites(), std::string_view(&character, 1), TextGeneration, x, y);
}

// Found first and destroyed after: the engine may not lose a sprite while it lists them.
void ReleaseOldLetters() {
  std::vector<const spr*> old;
  Window->Sprites().ForEach([&](const platform::Sprite& s) {
    const auto* letter = dynamic_cast<const spr*>(&s);
    if (letter && letter->SpriteKind.size() == 1 && letter->TableIndex != TextGeneration)
      old.push_back(letter);
  });
  for (const spr* letter : old) delete letter;
}

void ShowShip() {
  SpawnSprite("fl", 1);
}

// The title lies in layer -1 under the menu in layer 1; the new generation clears every
// letter on screen in the next frame.
void ShowMenuScreen() {
  SpawnSprite("zast", 1);
  SpawnSprite("men1", 1);
  TextGeneration += 1;
}
