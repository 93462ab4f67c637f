// irventa-pictures: draws every picture of the game from assets/pictures and writes the nine
// image lists.
//   irventa-pictures ASSETS_DIR OUT_DIR FONT_DIR [--png DIR]
// --png also writes each picture as a PNG, for looking at single images.
#include <cairo.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "art.h"
#include "platform/cp1251.h"
#include "platform/dxg.h"

namespace {

struct List {
  const char* file;
  void (*fill)(art::Pictures&, const art::Sources&);
};

void FillList1(art::Pictures& l, const art::Sources& s) {
  art::AddShip(l, s);
  art::AddMenu(l, s);
  art::AddGameOver(l, s);
}
void FillList2(art::Pictures& l, const art::Sources& s) {
  art::AddShots(l, s);
  art::AddExplosions(l, s);
  art::AddBattleBanners(l, s);
}
void FillList4(art::Pictures& l, const art::Sources& s) {
  art::AddReturnBanners(l, s);
  art::AddStars(l, s);
}

const List kLists[] = {
    {"list1.dxg", FillList1},           {"list2.dxg", FillList2},
    {"list3.dxg", art::AddGlyphs},      {"list4.dxg", FillList4},
    {"list5.dxg", art::AddFullScreens}, {"list6.dxg", art::AddEnemies},
    {"list7.dxg", art::AddBonus},       {"baza.dxg", art::AddBase},
    {"meteor.dxg", art::AddMeteors},
};

void WritePng(const std::filesystem::path& dir, const std::string& list,
              const platform::Picture& p) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.Width, p.Height);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < p.Height; ++y)
    for (int x = 0; x < p.Width; ++x) {
      const uint8_t* in = &p.Rgba[(static_cast<size_t>(y) * p.Width + x) * 4];
      unsigned a = in[3];
      auto pre = [a](unsigned v) { return (v * a + 127) / 255; };
      reinterpret_cast<uint32_t*>(data + y * stride)[x] =
          (a << 24) | (pre(in[0]) << 16) | (pre(in[1]) << 8) | pre(in[2]);
    }
  cairo_surface_mark_dirty(s);
  // Glyph names are single characters, some not allowed in file names: use their codes.
  std::string name = p.Name;
  if (name.size() == 1) name = "glyph" + std::to_string(static_cast<unsigned char>(name[0]));
  std::filesystem::path file = dir / (list + "-" + name + ".png");
  cairo_surface_write_to_png(s, file.c_str());
  cairo_surface_destroy(s);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && !(argc == 6 && std::string(argv[4]) == "--png")) {
    std::fprintf(stderr, "usage: %s ASSETS_DIR OUT_DIR FONT_DIR [--png DIR]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path assets = argv[1], out = argv[2];
  try {
    art::Sources src;
    src.palette.Load(assets / "palette.txt");
    src.texts.Load(assets / "texts.txt");
    src.shapes.Load(assets / "shapes.txt");
    art::LoadFonts(argv[3]);
    // Every list is drawn before any is written, so a broken source leaves the lists of the
    // last good build in place rather than a mixture.
    std::vector<art::Pictures> drawn;
    for (const List& list : kLists) {
      art::Pictures& pictures = drawn.emplace_back();
      list.fill(pictures, src);
      for (platform::Picture& p : pictures) {
        if (argc == 6) {
          std::filesystem::create_directories(argv[5]);
          WritePng(argv[5], std::filesystem::path(list.file).stem(), p);
        }
        p.Name = platform::Utf8To1251(p.Name);  // the lists hold their names in 1251
      }
    }
    std::filesystem::create_directories(out);
    for (size_t i = 0; i < drawn.size(); ++i) {
      // Written beside the target and renamed, so a failed write leaves no half-written list.
      const std::filesystem::path target = out / kLists[i].file;
      const std::filesystem::path temp = out / (std::string(kLists[i].file) + ".part");
      platform::WriteDxgFile(temp.string(), drawn[i]);
      std::filesystem::rename(temp, target);
    }
  } catch (const art::SourceError& e) {
    std::fprintf(stderr, "irventa-pictures: %s\n", e.message.c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "irventa-pictures: %s\n", e.what());
    return 1;
  }
  return 0;
}
