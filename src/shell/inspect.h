#pragma once
// What is on screen, read back from the sprites: the sim tool and the tests look at the game
// through these, the game itself never does.
#include <string>
#include <string_view>
#include <vector>

class spr;

// Every live display sprite, in draw order.
std::vector<const spr*> LiveSprites();
// Live sprites of that SpriteKind.
int CountSprites(std::string_view kind);
// The letters of the current text generation whose top is at surface y and whose x lies in
// [x_from, x_to), left to right, as UTF-8. Where two neighbours stand more than 15 px apart,
// one blank stands for each further 15 px.
std::string ScreenLine(int y, int x_from = -1000000, int x_to = 1000000);
// The surface rows that hold letters of the current generation, top to bottom.
std::vector<int> ScreenLineRows();
