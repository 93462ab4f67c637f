// irventa-pictures: draws every picture of the game from assets/pictures and writes the nine
// image lists.
//   irventa-pictures [--lang LANG] ASSETS_DIR OUT_DIR FONT_DIR [--png DIR]
// draws them with the words of texts.LANG.txt (ru when left out).
// --png also writes each picture as a PNG, for looking at single images.
//   irventa-pictures --icons ASSETS_DIR ICON_DIR SIZE...
// draws the desktop icon at each size, ICON_DIR/NxN/apps/irventa.png as the icon theme lays out.
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <stdexcept>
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

void WritePngFile(const std::filesystem::path& file, const platform::Picture& p) {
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
  const cairo_status_t status = cairo_surface_write_to_png(s, file.c_str());
  cairo_surface_destroy(s);
  if (status != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + file.string() + ": " +
                             cairo_status_to_string(status));
}

void WritePng(const std::filesystem::path& dir, const std::string& list,
              const platform::Picture& p) {
  // Glyph names are single characters, some not allowed in file names: use their codes.
  std::string name = p.Name;
  if (name.size() == 1) name = "glyph" + std::to_string(static_cast<unsigned char>(name[0]));
  WritePngFile(dir / (list + "-" + name + ".png"), p);
}

art::Sources LoadSources(const std::filesystem::path& assets, const std::string& language = "ru") {
  art::Sources src;
  src.palette.Load(assets / "palette.txt");
  src.texts.Load(assets / ("texts." + language + ".txt"));
  src.shapes.Load(assets / "shapes.txt");
  return src;
}

void WriteIcons(const std::filesystem::path& assets, const std::filesystem::path& out,
                const std::vector<int>& sizes) {
  const art::Sources src = LoadSources(assets);
  for (int size : sizes) {
    const std::string n = std::to_string(size);
    const std::filesystem::path dir = out / (n + "x" + n) / "apps";
    std::filesystem::create_directories(dir);
    WritePngFile(dir / "irventa.png.part", art::DrawIcon(src, size));
    std::filesystem::rename(dir / "irventa.png.part", dir / "irventa.png");
  }
}

// Draws what the command line asks for; a broken source or a failed write throws.
int Run(int argc, char** argv) {
  if (argc >= 5 && std::string(argv[1]) == "--icons") {
    std::vector<int> sizes;
    for (int i = 4; i < argc; ++i) {
      const int size = std::atoi(argv[i]);
      if (size < 1 || size > 1024) throw std::runtime_error(std::string("bad size ") + argv[i]);
      sizes.push_back(size);
    }
    WriteIcons(argv[2], argv[3], sizes);
    return 0;
  }
  std::string language = "ru";
  if (argc >= 3 && std::string(argv[1]) == "--lang") {
    language = argv[2];
    if (language.empty() ||
        language.find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos)
      throw std::runtime_error("bad language \"" + language + "\"");
    argv[2] = argv[0];
    argc -= 2;
    argv += 2;
  }
  if (argc != 4 && !(argc == 6 && std::string(argv[4]) == "--png")) {
    std::fprintf(stderr,
                 "usage: %s [--lang LANG] ASSETS_DIR OUT_DIR FONT_DIR [--png DIR]\n"
                 "       %s --icons ASSETS_DIR ICON_DIR SIZE...\n",
                 argv[0], argv[0]);
    return 2;
  }
  const std::filesystem::path assets = argv[1], out = argv[2];
  const art::Sources src = LoadSources(assets, language);
  art::LoadFonts(argv[3]);
  // Every list is drawn before any is written, so a broken source leaves the lists of the
  // last good build in place rather than a mixture.
  std::vector<art::Pictures> drawn;
  for (const List& list : kLists) {
    art::Pictures& pictures = drawn.emplace_back();
    list.fill(pictures, src);
    if (list.fill == art::AddGlyphs) art::CheckLetterLines(src.texts, pictures);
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
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const art::SourceError& e) {
    std::fprintf(stderr, "irventa-pictures: %s\n", e.message.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "irventa-pictures: %s\n", e.what());
  }
  return 1;
}
