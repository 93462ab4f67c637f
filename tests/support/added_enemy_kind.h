#pragma once
// A game with one enemy type more than the stock ones, for as long as it lives: its row after the
// stock rows, and, when `drawn_like` names a stock picture, its own picture in DXImageList6 drawn
// as that one. Adding a type to the game is the same: a row and a picture.
#include <string_view>
#include <vector>

#include "shell/form.h"
#include "world/enemy_kinds.h"

class AddedEnemyKind {
 public:
  AddedEnemyKind(TForm1& form, const EnemyKind& kind, std::string_view drawn_like = {})
      : kinds_(StockEnemyKinds.begin(), StockEnemyKinds.end()) {
    kinds_.push_back(kind);
    EnemyKinds = kinds_;
    if (drawn_like.empty()) return;
    std::vector<platform::Picture> pictures = form.DXImageList6.Pictures();
    platform::Picture picture = form.DXImageList6.Find(drawn_like);
    picture.Name = kind.Picture;
    picture.Texture.reset();
    pictures.push_back(picture);
    form.DXImageList6.Assign(pictures);
  }
  ~AddedEnemyKind() { EnemyKinds = StockEnemyKinds; }
  AddedEnemyKind(const AddedEnemyKind&) = delete;
  AddedEnemyKind& operator=(const AddedEnemyKind&) = delete;

  // Its digit in the mission rows.
  int32_t Type() const { return static_cast<int32_t>(kinds_.size()); }

 private:
  std::vector<EnemyKind> kinds_;
};
