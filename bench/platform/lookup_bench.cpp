// Name look-ups of an image list, as the animated sprites make them every frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/image_list.h"

namespace {

void BM_Lookup1000ComposedNames(benchmark::State& state) {
  // A list the size of the game's largest, with the explosion frames among other names.
  std::vector<platform::Picture> pictures;
  auto add = [&](std::string name) {
    platform::Picture p;
    p.Name = std::move(name);
    p.Width = p.Height = 1;
    p.Rgba.assign(4, 0);
    pictures.push_back(std::move(p));
  };
  for (int i = 0; i <= 16; ++i) add("vzryv" + std::to_string(i));
  for (int i = 0; i < 250; ++i) add("image" + std::to_string(i));
  platform::ImageList list;
  list.Assign(std::move(pictures));
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      std::string name = "vzryv";
      name += std::to_string(i % 17);
      benchmark::DoNotOptimize(list.Find(name));
    }
  }
}
BENCHMARK(BM_Lookup1000ComposedNames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
