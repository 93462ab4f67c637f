// One frame of the sprite engine at a heavy load, on the software surface: fill, move, removal
// and draw passes, flip.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sprite.h"
#include "platform/surface.h"

namespace {

using platform::Picture;

Picture Made(int w, int h, uint8_t shade) {
  Picture p;
  p.Name = "p" + std::to_string(w) + "x" + std::to_string(h);
  p.Width = w;
  p.Height = h;
  p.Rgba.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* px = &p.Rgba[(static_cast<size_t>(y) * w + x) * 4];
      const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      px[0] = shade;
      px[1] = static_cast<uint8_t>(x * 255 / w);
      px[2] = static_cast<uint8_t>(y * 255 / h);
      px[3] = edge ? 0 : 255;  // a transparent rim, as most sprites have
    }
  return p;
}

// Drifts across the field and wraps, like a shell or a star.
class Drifter : public platform::Sprite {
 public:
  Drifter(platform::SpriteEngine& engine, const Picture& image, int n) : Sprite(engine) {
    Image = &image;
    Width = image.Width;
    Height = image.Height;
    X = (n * 37) % 600;
    Y = (n * 53) % 420;
    dy_ = 1 + n % 5;
    if (n % 3 == 0) Rotation = (n * 29) % 256;
    SetZ(n % 4);
  }
  void MoveStep(int) override {
    Y += dy_;
    if (Y > 450) Y = -Height;
  }

 private:
  double dy_;
};

void BM_Frame500Sprites(benchmark::State& state) {
  auto surface = platform::CreateSoftwareSurface(642, 450);
  platform::SpriteEngine engine(*surface);
  // Shells, enemies, the ship, explosions and letters: the sizes of the game's pictures.
  std::vector<Picture> pictures = {Made(4, 10, 200), Made(24, 16, 90),  Made(24, 34, 160),
                                   Made(48, 48, 60), Made(14, 18, 230), Made(8, 8, 120)};
  const int count = static_cast<int>(state.range(0));
  for (int n = 0; n < count; ++n) new Drifter(engine, pictures[n % pictures.size()], n);
  for (auto _ : state) {
    surface->Fill(0);
    engine.Move(16);
    engine.Dead();
    engine.Draw();
    surface->Flip();
  }
  state.counters["sprites"] = static_cast<double>(engine.Count());
}
BENCHMARK(BM_Frame500Sprites)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
