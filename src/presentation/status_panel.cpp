// The status panel at the right of the playfield, drawn whole after every change of a value it
// shows: spare ships, score, wave, the energy bar, shells, missiles, the torpedo and diamonds.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "presentation/sprite.h"
#include "presentation/text.h"
#include "world/world.h"

namespace {

// Counts are drawn as their decimal digits; the glyphs hold no minus sign.
std::string Joined(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text += part;
  return text;
}

// One spare-ship symbol per spare ship up to five; more are counted after the symbol.
void ShowSpareShips() {
  const int32_t lives = Ship.Lives;
  if (lives >= 2 && lives <= 6)
    DrawTextLine(0, 10, std::string(lives - 1, Text(LineText::PanelShips).front()));
  if (lives > 6)
    DrawTextLine(0, 10, Joined({Text(LineText::PanelShips), std::to_string(lives - 1)}));
}

// One wave symbol per wave up to five; later waves are counted. Nothing before the first wave.
void ShowWave() {
  const int32_t wave = WaveIndex;
  if (wave >= 1 && wave <= 5)
    DrawTextLine(5, 50, std::string(wave, Text(LineText::PanelWave).front()));
  if (wave > 5) DrawTextLine(5, 50, Joined({Text(LineText::PanelWave), std::to_string(wave)}));
}

// One cell per unit of energy, 6 pixels apart; the units past the tenth are the extra cells.
// The bar stands at y 80 itself: it is not a text line.
// Mended: the cells past the surface's right edge, never seen, are not made, so no energy
// however large makes more than the bar's few sprites.
void ShowEnergy() {
  constexpr int32_t cell = 6;
  const int32_t shown = std::min(Ship.Energy, (SurfaceWidth - PanelLeft - 1) / cell);
  for (int32_t k = 1; k <= shown; ++k)
    SpawnLetter(Text(k <= FullEnergy ? LineText::PanelCell : LineText::PanelExtraCell).front(),
                PanelLeft + cell * k, 80);
}

// ">" marks the heavy weapon that Ctrl launches.
std::string_view Marker(int16_t weapon) {
  return Text(HeavyWeapon == weapon ? LineText::PanelSelected : LineText::PanelUnselected);
}

}  // namespace

void UpdateStatusPanel() {
  // Only the panel wraps the generation; letters compare it for equality alone.
  if (++TextGeneration > 100) TextGeneration = 1;
  ShowSpareShips();
  DrawTextLine(0, 30, std::to_string(Ship.Score));
  ShowWave();
  ShowEnergy();
  DrawTextLine(20, 220, Joined({Text(LineText::PanelDiamonds), std::to_string(Ship.DiamondCount)}));
  DrawTextLine(
      5, 160,
      Joined({Marker(1), Text(LineText::PanelMissiles), std::to_string(Ship.MissileCount)}));
  DrawTextLine(
      5, 190,
      Joined({Marker(2), Text(LineText::PanelTorpedoes), std::to_string(Ship.TorpedoCount)}));
  DrawTextLine(5, 130, Joined({Text(LineText::PanelShells), std::to_string(Ship.ShellCount)}));
}
