#pragma once
// The display sprite: a view of one world entry or of a fixed screen picture. Logic makes it
// with SpawnSprite and forgets it; the sprite follows its entry every frame and removes itself
// when the entry ends or the game leaves its screen.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sprite.h"

class spr : public platform::Sprite {
 public:
  // The kind table applied: position, layer, creation image, box. A one-character kind is a
  // letter at (letter_x, letter_y). Throws when the image is missing (no sprite is left).
  spr(platform::SpriteEngine& engine, std::string_view kind, int32_t index, double letter_x = 0,
      double letter_y = 0);
  void MoveStep(int move_count) override;

  std::string SpriteKind;
  int32_t TableIndex;
  // MoveStep's row for SpriteKind, found once in the sprite's first frame (0: not yet).
  uint8_t MoveRow = 0;
};

void SpawnSprite(std::string_view kind, int32_t index);
void SpawnLetter(char character, int32_t x, int32_t y);
// Destroys now the letters of older generations, which would otherwise wait for the next
// frame to remove themselves: for a screen drawn again at every key.
void ReleaseOldLetters();
void ShowShip();
void ShowMenuScreen();
