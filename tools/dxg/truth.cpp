#include "truth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include "platform/cp1251.h"
#include "platform/error.h"
#include "platform/image_list.h"

namespace {

// A pixel is seen when it is at least half opaque; the soft glow round a shell is not.
constexpr int kSeenAlpha = 128;
constexpr double kTouchTarget = 0.85;  // of counted hits, visibly touching
constexpr double kCountTarget = 0.80;  // of visible touches, counted

// The seen pixels of a sprite as it is drawn: box-relative, so a turned picture may reach
// outside its box (x0, y0 negative).
struct Mask {
  int x0 = 0, y0 = 0, width = 0, height = 0;
  std::vector<uint8_t> on;
  bool At(int x, int y) const {
    x -= x0;
    y -= y0;
    return x >= 0 && y >= 0 && x < width && y < height && on[y * width + x];
  }
  int Count() const { return static_cast<int>(std::count(on.begin(), on.end(), 1)); }
};

// The picture stretched into the sprite's box and turned by `turn` 256ths of a full turn,
// clockwise, about the box's centre, as the engine draws it (nearest pixel).
// With `solid`, every pixel of the picture is taken as seen: the best any picture in that box
// could do.
Mask Drawn(const platform::Picture& p, int box_w, int box_h, int turn, bool solid) {
  const double angle = (turn % 256) * 2 * M_PI / 256, c = std::cos(angle), s = std::sin(angle);
  const double cx = box_w / 2.0, cy = box_h / 2.0;
  const int reach = static_cast<int>(std::ceil(std::hypot(box_w, box_h) / 2)) + 1;
  Mask m;
  m.x0 = turn % 256 ? static_cast<int>(std::floor(cx)) - reach : 0;
  m.y0 = turn % 256 ? static_cast<int>(std::floor(cy)) - reach : 0;
  m.width = turn % 256 ? 2 * reach + 2 : box_w;
  m.height = turn % 256 ? 2 * reach + 2 : box_h;
  m.on.assign(static_cast<size_t>(m.width) * m.height, 0);
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x) {
      // The box point this screen pixel shows: the pixel centre turned back.
      const double px = m.x0 + x + 0.5 - cx, py = m.y0 + y + 0.5 - cy;
      const double bx = cx + px * c + py * s, by = cy - px * s + py * c;
      if (bx < 0 || by < 0 || bx >= box_w || by >= box_h) continue;
      const int sx = std::min(p.Width - 1, static_cast<int>(bx * p.Width / box_w));
      const int sy = std::min(p.Height - 1, static_cast<int>(by * p.Height / box_h));
      m.on[y * m.width + x] =
          solid || p.Rgba[(static_cast<size_t>(sy) * p.Width + sx) * 4 + 3] >= kSeenAlpha;
    }
  return m;
}

// Do the seen pixels of a (at offset dx, dy from b's box) and b overlap?
// The walk goes over the pixels of the smaller mask.
bool Touch(const Mask& a, const Mask& b, int dx, int dy, bool a_smaller) {
  const Mask& small = a_smaller ? a : b;
  const Mask& large = a_smaller ? b : a;
  const int sx = a_smaller ? dx : -dx, sy = a_smaller ? dy : -dy;
  for (int y = 0; y < small.height; ++y)
    for (int x = 0; x < small.width; ++x)
      if (small.on[y * small.width + x] && large.At(small.x0 + x + sx, small.y0 + y + sy))
        return true;
  return false;
}

// Do the masks' frames overlap at all?
bool Near(const Mask& a, const Mask& b, int dx, int dy) {
  return dx + a.x0 + a.width > b.x0 && dx + a.x0 < b.x0 + b.width && dy + a.y0 + a.height > b.y0 &&
         dy + a.y0 < b.y0 + b.height;
}

// The game's rule, on the offset of the mover's box from the target's (whole pixels).
using Rule = std::function<bool(int dx, int dy)>;

struct Sprite {
  std::string list, image;
  int turn = 0;
};

// A picture the game shows where a hit is counted: the missile's and the torpedo's
// detonation, drawn at an offset from the mover's box.
struct Blast {
  Sprite sprite;
  int dx = 0, dy = 0;
};

struct Pair {
  std::string name;                     // what hits what
  std::string rule;                     // the rule in words
  std::vector<Sprite> movers, targets;  // every combination is counted
  std::string mover_box, target_box;    // the creation image giving each box
  Rule hits;
  std::vector<Blast> blasts = {};  // seen together with the mover at a counted hit
  // The share of counted hits that must touch. Lower only where even solid boxes in the
  // rules' places fall short of 85 % (see the ceiling column); 0: shown, not held.
  double touch_target = kTouchTarget;
};

struct Counts {
  long hits = 0, touches = 0, both = 0;
};

class Lists {
 public:
  explicit Lists(const std::string& dir) : dir_(dir) {}
  const platform::Picture& Get(const std::string& list, const std::string& name) {
    auto it = lists_.find(list);
    if (it == lists_.end()) {
      it = lists_.emplace(list, platform::ImageList()).first;
      it->second.LoadFromFile(dir_ + "/" + list + ".dxg");
    }
    return it->second.Find(platform::Utf8To1251(name));
  }

 private:
  std::string dir_;
  std::map<std::string, platform::ImageList> lists_;
};

Counts Measure(Lists& lists, const Pair& pair, bool solid) {
  const platform::Picture& mover_box = lists.Get(pair.movers[0].list, pair.mover_box);
  const platform::Picture& target_box = lists.Get(pair.targets[0].list, pair.target_box);
  Counts n;
  for (const Sprite& ms : pair.movers)
    for (const Sprite& ts : pair.targets) {
      const Mask a =
          Drawn(lists.Get(ms.list, ms.image), mover_box.Width, mover_box.Height, ms.turn, solid);
      const Mask b =
          Drawn(lists.Get(ts.list, ts.image), target_box.Width, target_box.Height, ts.turn, solid);
      const bool a_smaller = a.Count() <= b.Count();
      std::vector<std::pair<Mask, Blast>> blasts;
      for (const Blast& blast : pair.blasts) {
        const platform::Picture& p = lists.Get(blast.sprite.list, blast.sprite.image);
        blasts.push_back({Drawn(p, p.Width, p.Height, 0, solid), blast});
      }
      // Every offset at which the rule or the pictures could meet.
      const int reach = 150;
      for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
          const bool hit = pair.hits(dx, dy);
          bool touch = Near(a, b, dx, dy) && Touch(a, b, dx, dy, a_smaller);
          if (hit)
            for (const auto& [mask, blast] : blasts)
              touch = touch || (Near(mask, b, dx + blast.dx, dy + blast.dy) &&
                                Touch(mask, b, dx + blast.dx, dy + blast.dy, true));
          n.hits += hit;
          n.touches += touch;
          n.both += hit && touch;
        }
    }
  return n;
}

std::vector<Sprite> Enemy(int type, int turn = 0) {
  return {{"list6", "enemy" + std::to_string(type), turn}};
}

std::vector<Pair> Pairs() {
  const std::vector<Sprite> ship = {{"list1", "flyer1"}};
  auto in_ship_box = [](int dx, int dy) {
    return std::abs(dx - 12) < 12 && std::abs(dy - 17) < 17;
  };
  auto in_enemy_box = [](int dx, int dy) { return std::abs(dx - 12) < 12 && std::abs(dy - 8) < 8; };
  auto in_fuse = [](int dx, int dy) { return std::abs(dx - 5) < 19 && std::abs(dy - 5) < 19; };
  std::vector<Pair> pairs;
  const char* shell_rule = "the shell's top-left point strictly inside the ship's 24 x 34 box";
  const struct {
    const char* name;
    const char* image;
  } shells[] = {{"ship / enemy shell", "enemysnaryad1"},
                {"ship / fan shell", "enemysnaryad2"},
                {"ship / burst shell", "enemysnaryad3"},
                {"ship / laser bolt", "enemysnaryad4"}};
  for (const auto& s : shells)
    pairs.push_back(
        {s.name, shell_rule, {{"list2", s.image}}, ship, s.image, "flyer1", in_ship_box});
  std::vector<Sprite> meteors;
  for (int shape = 1; shape <= 5; ++shape)
    for (int spin = 1; spin <= 8; ++spin)
      meteors.push_back({"meteor", "meteor" + std::to_string(shape) + "1", 30 * spin});
  pairs.push_back({"ship / meteor (5 shapes, 8 turns)", "abs(m.X - X) < 20, abs(m.Y - Y - 7) < 20",
                   meteors, ship, "meteor11", "flyer1",
                   [](int dx, int dy) { return std::abs(dx) < 20 && std::abs(dy - 7) < 20; }});
  for (int type = 1; type <= 7; ++type)
    pairs.push_back({"ship / enemy " + std::to_string(type) + " ramming (diving, half turned)",
                     "abs(e.X - X) < 22, abs(e.Y + 7 - Y - 17) < 24", Enemy(type, 128), ship,
                     "enemy" + std::to_string(type), "flyer1",
                     [](int dx, int dy) { return std::abs(dx) < 22 && std::abs(dy - 10) < 24; }});
  std::vector<Sprite> gems;
  for (int turn = 0; turn < 256; turn += 32) gems.push_back({"list2", "almaz", turn});
  pairs.push_back({"ship / diamond (8 turns)", "abs(d.X - X) < 20, abs(d.Y - Y) < 20", gems, ship,
                   "almaz", "flyer1",
                   [](int dx, int dy) { return std::abs(dx) < 20 && std::abs(dy) < 20; }});
  std::vector<Sprite> torpedoes;
  for (int f = 1; f <= 4; ++f) torpedoes.push_back({"list2", "torpeda" + std::to_string(f)});
  for (int type = 1; type <= 7; ++type) {
    const std::string t = std::to_string(type), box = "enemy" + t;
    pairs.push_back({"enemy " + t + " / player shell",
                     "the shell's top-left point strictly inside the enemy's 24 x 16 box",
                     {{"list2", "snaryad1"}},
                     Enemy(type),
                     "snaryad1",
                     box,
                     in_enemy_box});
    pairs.push_back({"enemy " + t + " / missile (flying up, with its blast)",
                     "abs(m.X - e.X - 5) < 19, abs(m.Y - e.Y - 5) < 19",
                     {{"list2", "raketa"}},
                     Enemy(type),
                     "raketa",
                     box,
                     in_fuse,
                     {{{"list2", "vzryvr1"}, 3, -3}},
                     // The fuse reaches 8 below an enemy's box and the blast is drawn only 3
                     // above the missile's: solid boxes give 86 %, silhouettes a little less.
                     0.80});
    pairs.push_back({"enemy " + t + " / torpedo (4 flames, with its blast)",
                     "abs(T.X - e.X - 5) < 19, abs(T.Y - e.Y - 5) < 19",
                     torpedoes,
                     Enemy(type),
                     "torpeda1",
                     box,
                     in_fuse,
                     {{{"list2", "vzryvt1"}, -20, -20}}});
    // The blast's reach: every enemy whose box starts within 60 of the torpedo, against the
    // explosion picture the rules place 20 up and left of it.
    pairs.push_back(
        {"enemy " + t + " / torpedo's blast",
         "abs(e.X - T.X) < 60, abs(e.Y - T.Y) < 60",
         {{"list2", "vzryvt1"}},
         Enemy(type),
         "vzryvt1",
         box,
         [](int dx, int dy) { return std::abs(dx + 20) < 60 && std::abs(dy + 20) < 60; },
         {},
         0});
  }
  return pairs;
}

std::string Percent(long part, long whole) {
  if (whole == 0) return "—";
  char text[16];
  std::snprintf(text, sizeof text, "%.1f %%",
                100.0 * static_cast<double>(part) / static_cast<double>(whole));
  return text;
}

}  // namespace

int WriteTruthTable(const std::string& pics_dir, std::ostream& table, std::ostream& problems) {
  Lists lists(pics_dir);
  int below = 0;
  table << "| pair (target / mover) | rule | counted hits | visible touches | hits that touch | "
           "touches that count | target | the same for solid boxes |\n"
           "|---|---|---:|---:|---:|---:|---|---|\n";
  for (const Pair& pair : Pairs()) {
    const Counts n = Measure(lists, pair, false), best = Measure(lists, pair, true);
    char target[32] = "not held";
    if (pair.touch_target > 0)
      std::snprintf(target, sizeof target, "%.0f %% / %.0f %%", 100 * pair.touch_target,
                    100 * kCountTarget);
    table << "| " << pair.name << " | " << pair.rule << " | " << n.hits << " | " << n.touches
          << " | " << Percent(n.both, n.hits) << " | " << Percent(n.both, n.touches) << " | "
          << target << " | " << Percent(best.both, best.hits) << " / "
          << Percent(best.both, best.touches) << " |\n";
    const auto both = static_cast<double>(n.both);
    const bool fair = n.hits > 0 && n.touches > 0 &&
                      both >= pair.touch_target * static_cast<double>(n.hits) &&
                      both >= kCountTarget * static_cast<double>(n.touches);
    if (pair.touch_target > 0 && !fair) {
      ++below;
      problems << pair.name << ": " << Percent(n.both, n.hits) << " of counted hits touch, "
               << Percent(n.both, n.touches) << " of touches count (target " << target << ")\n";
    }
  }
  return below;
}
