/*
 * Reads the screen back as counts, text and row positions. Each query filters a fresh LiveSprites
 * list, and the text queries narrow it with IsCurrentLetter. The pointers are borrowed from the
 * engine, which may remove sprites later.
 */
#include "shell/inspect.h"

#include <algorithm>
#include <cmath>

#include "platform/cp1251.h"
#include "presentation/sprite.h"
#include "presentation/text.h"
#include "shell/form.h"
#include "world/world.h"

namespace {

bool IsCurrentLetter(const spr& s) {
  return s.SpriteKind.size() == 1 && s.TableIndex == TextGeneration && !s.Dead();
}

}  // namespace

std::vector<const spr*> LiveSprites() {
  std::vector<const spr*> out;
  if (!Form1) return out;
  Form1->DXSpriteEngine1.ForEach([&](const platform::Sprite& s) {
    // The pointer cast gives null for an engine sprite of another class, which is skipped.
    if (auto* own = dynamic_cast<const spr*>(&s); own && !own->Dead()) out.push_back(own);
  });
  return out;
}

int CountSprites(std::string_view kind) {
  int n = 0;
  for (const spr* s : LiveSprites())
    if (s->SpriteKind == kind) ++n;
  return n;
}

std::string ScreenLine(int y, int x_from, int x_to) {
  std::vector<const spr*> letters;
  for (const spr* s : LiveSprites())
    if (IsCurrentLetter(*s) && s->Y == y && s->X >= x_from && s->X < x_to) letters.push_back(s);
  std::stable_sort(letters.begin(), letters.end(),
                   [](const spr* a, const spr* b) { return a->X < b->X; });
  std::string text;
  for (std::size_t k = 0; k < letters.size(); ++k) {
    if (k > 0) {
      const double gap = letters[k]->X - letters[k - 1]->X;
      // Neighbours 45 px apart get (45 - 15) / 15 = 2 blanks; at 29 px the floor gives none.
      if (gap > 15) text.append(static_cast<std::size_t>(std::floor((gap - 15) / 15)), ' ');
    }
    text += letters[k]->SpriteKind;
  }
  // Converted last, since each kind is a single CP1251 byte until here.
  return platform::Cp1251ToUtf8(text);
}

std::vector<int> ScreenLineRows() {
  std::vector<int> rows;
  for (const spr* s : LiveSprites())
    if (IsCurrentLetter(*s)) rows.push_back(static_cast<int>(s->Y));
  std::sort(rows.begin(), rows.end());
  // unique drops only adjacent repeats, hence the sort first.
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}
