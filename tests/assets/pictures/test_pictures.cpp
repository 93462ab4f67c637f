// The nine image lists in the run directory: every image the game asks for is there, in the
// list it is looked up in, at a size the rules that use it can live with.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/cp1251.h"
#include "platform/image_list.h"

namespace {

using platform::ImageList;
using platform::Picture;

// The names of a list: plain names, and prefix + first..last series.
struct Series {
  std::string prefix;
  int first, last;
};

std::vector<std::string> Expand(const std::vector<std::string>& names,
                                const std::vector<Series>& series) {
  std::vector<std::string> all = names;
  for (const Series& s : series)
    for (int i = s.first; i <= s.last; ++i) all.push_back(s.prefix + std::to_string(i));
  return all;
}

struct Required {
  std::string file;
  std::vector<std::string> names;
};

const std::vector<Required>& RequiredNames() {
  static const std::vector<Required> table = {
      {"pics/list1.dxg", Expand({"flyer1", "gameover"}, {{"menu1", 1, 4}})},
      {"pics/list2.dxg", Expand({"snaryad1", "enemysnaryad1", "enemysnaryad2", "enemysnaryad3",
                                 "enemysnaryad4", "almaz", "raketa"},
                                {{"vzryv", 0, 5},
                                 {"vzryvf", 0, 5},
                                 {"vzryvs", 1, 4},
                                 {"vzryvr", 1, 5},
                                 {"vzryvt", 1, 7},
                                 {"torpeda", 1, 4},
                                 {"vnimanie", 0, 13},
                                 {"pause", 0, 10}})},
      {"pics/list4.dxg", Expand({}, {{"vozvr", 0, 14}, {"vozvrat", 1, 32}, {"zvezda", 1, 5}})},
      {"pics/list5.dxg", {"zastavka1", "pozdr0", "otstr", "prikaz1", "slava1"}},
      {"pics/list6.dxg", Expand({}, {{"enemy", 1, 7}})},
      {"pics/list7.dxg", Expand({}, {{"bonus1_", 0, 5}})},
      {"pics/baza.dxg", Expand({"baza1"}, {{"men2", 0, 7}, {"info1", 0, 7}})},
      {"pics/meteor.dxg", {"meteor11", "meteor21", "meteor31", "meteor41", "meteor51"}},
  };
  return table;
}

// Every character the texts and the status panel use, in UTF-8.
const std::vector<std::string>& GlyphSet() {
  static const std::vector<std::string> glyphs = {
      " ", "!", "%", "(", "*", "+", ".", ":", ">", "?", "_", "~", "E", "x", "0", "1", "2", "3",
      "4", "5", "6", "7", "8", "9", "а", "б", "в", "г", "д", "е", "ж", "з", "и", "к", "л", "м",
      "н", "о", "п", "р", "с", "т", "у", "ф", "х", "ц", "ч", "ш", "щ", "ы", "ь", "ю", "я"};
  return glyphs;
}

class PictureLists : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const char* file :
         {"pics/list1.dxg", "pics/list2.dxg", "pics/list3.dxg", "pics/list4.dxg", "pics/list5.dxg",
          "pics/list6.dxg", "pics/list7.dxg", "pics/baza.dxg", "pics/meteor.dxg"})
      lists_[file].LoadFromFile(file);
  }
  static const Picture& Get(const std::string& file, const std::string& utf8_name) {
    return lists_.at(file).Find(platform::Utf8To1251(utf8_name));
  }
  static std::map<std::string, ImageList> lists_;
};
std::map<std::string, ImageList> PictureLists::lists_;

TEST_F(PictureLists, HoldEveryImageTheGameAsksFor) {
  for (const Required& list : RequiredNames())
    for (const std::string& name : list.names)
      EXPECT_NE(lists_.at(list.file).TryFind(name), nullptr) << name << " in " << list.file;
}

TEST_F(PictureLists, HoldTheGlyphSetUnderItsCodePageNames) {
  const ImageList& glyphs = lists_.at("pics/list3.dxg");
  for (const std::string& g : GlyphSet()) {
    std::string name = platform::Utf8To1251(g);
    ASSERT_EQ(name.size(), 1u) << g;
    const Picture* p = glyphs.TryFind(name);
    ASSERT_NE(p, nullptr) << "glyph '" << g << "'";
    // Stored as the one 1251 byte, so a text byte finds it directly.
    EXPECT_EQ(p->Name, name) << g;
  }
}

// The English lists hold every picture of the Russian ones, the same sizes, and the Latin
// letters beside the glyphs; the symbols whose names a Latin letter takes go by theirs.
TEST_F(PictureLists, TheEnglishListsHoldEveryPictureAndTheLatinLetters) {
  for (const auto& [file, russian] : lists_) {
    ImageList english;
    english.LoadFromFile("pics/en/" + file.substr(5));
    for (const Picture& p : russian.Pictures()) {
      std::string name = p.Name;
      if (file == "pics/list3.dxg" && name == "E") name = "#";
      if (file == "pics/list3.dxg" && name == "x") name = "&";
      const Picture* e = english.TryFind(name);
      ASSERT_NE(e, nullptr) << platform::Cp1251ToUtf8(name) << " in pics/en/" << file;
      EXPECT_EQ(e->Width, p.Width) << name;
      EXPECT_EQ(e->Height, p.Height) << name;
    }
  }
  ImageList glyphs;
  glyphs.LoadFromFile("pics/en/list3.dxg");
  for (char c = 'a'; c <= 'z'; ++c) {
    const Picture* p = glyphs.TryFind(std::string(1, c));
    ASSERT_NE(p, nullptr) << c;
    EXPECT_EQ(p->Name, std::string(1, c));
  }
}

TEST_F(PictureLists, EveryPictureHasPixelsAndSomethingDrawn) {
  for (const auto& [file, list] : lists_)
    for (const Picture& p : list.Pictures()) {
      ASSERT_EQ(p.Rgba.size(), static_cast<size_t>(p.Width) * p.Height * 4) << p.Name;
      if (p.Name == " ") continue;  // the space is meant to be empty
      bool drawn = false;
      for (size_t i = 3; i < p.Rgba.size() && !drawn; i += 4) drawn = p.Rgba[i] > 0;
      EXPECT_TRUE(drawn) << p.Name << " in " << file << " is blank";
    }
}

TEST_F(PictureLists, CraftFitTheirHitBoxes) {
  const Picture& ship = Get("pics/list1.dxg", "flyer1");
  EXPECT_EQ(ship.Width, 24);
  EXPECT_EQ(ship.Height, 34);
  for (int type = 1; type <= 7; ++type) {
    const Picture& e = Get("pics/list6.dxg", "enemy" + std::to_string(type));
    EXPECT_NEAR(e.Width, 24, 2) << type;
    EXPECT_NEAR(e.Height, 16, 2) << type;
  }
  // Shells read as shells: a few pixels across, longer than wide at most 16.
  for (const char* shell :
       {"snaryad1", "enemysnaryad1", "enemysnaryad2", "enemysnaryad3", "enemysnaryad4"}) {
    const Picture& s = Get("pics/list2.dxg", shell);
    EXPECT_LE(s.Width, 6) << shell;
    EXPECT_LE(s.Height, 16) << shell;
  }
  // The laser flies down unturned: it is a vertical bolt.
  const Picture& laser = Get("pics/list2.dxg", "enemysnaryad4");
  EXPECT_GT(laser.Height, laser.Width);
  for (int s = 1; s <= 5; ++s) {
    const Picture& star = Get("pics/list4.dxg", "zvezda" + std::to_string(s));
    EXPECT_GE(star.Width, 1);
    EXPECT_LE(star.Width, 3);
    EXPECT_EQ(star.Width, star.Height);
  }
}

// Later frames are drawn stretched into the box of the creation image, so a series keeps
// one size; the meteors are all drawn in the box of the first.
TEST_F(PictureLists, SeriesKeepOneSize) {
  const std::vector<std::pair<std::string, Series>> series = {
      {"pics/list2.dxg", {"vzryv", 0, 5}},     {"pics/list2.dxg", {"vzryvf", 0, 5}},
      {"pics/list2.dxg", {"vzryvs", 1, 4}},    {"pics/list2.dxg", {"vzryvr", 1, 5}},
      {"pics/list2.dxg", {"vzryvt", 1, 7}},    {"pics/list2.dxg", {"torpeda", 1, 4}},
      {"pics/list2.dxg", {"vnimanie", 0, 13}}, {"pics/list2.dxg", {"pause", 0, 10}},
      {"pics/list4.dxg", {"vozvr", 0, 14}},    {"pics/list4.dxg", {"vozvrat", 1, 32}},
      {"pics/list7.dxg", {"bonus1_", 0, 5}},   {"pics/list1.dxg", {"menu1", 1, 4}},
      {"pics/baza.dxg", {"men2", 0, 7}},       {"pics/baza.dxg", {"info1", 0, 7}},
  };
  for (const auto& [file, s] : series) {
    const Picture& first = Get(file, s.prefix + std::to_string(s.first));
    for (int i = s.first + 1; i <= s.last; ++i) {
      const Picture& p = Get(file, s.prefix + std::to_string(i));
      EXPECT_EQ(p.Width, first.Width) << p.Name;
      EXPECT_EQ(p.Height, first.Height) << p.Name;
    }
  }
  const Picture& m11 = Get("pics/meteor.dxg", "meteor11");
  for (int k = 2; k <= 5; ++k) {
    const Picture& m = Get("pics/meteor.dxg", "meteor" + std::to_string(k) + "1");
    EXPECT_EQ(m.Width, m11.Width);
    EXPECT_EQ(m.Height, m11.Height);
  }
}

// Each picture stands where its kind puts it; those over the battle or the base stay inside
// the 500 x 450 field, the full pictures cover what their screen needs.
TEST_F(PictureLists, PicturesFitWhereTheyStand) {
  struct Placed {
    std::string file, name;
    int x, y;
  };
  const std::vector<Placed> placed = {
      {"pics/list1.dxg", "menu11", 220, 200},   {"pics/baza.dxg", "men20", 120, 250},
      {"pics/baza.dxg", "info10", 50, 70},      {"pics/list5.dxg", "pozdr0", 150, 50},
      {"pics/list5.dxg", "otstr", 150, 50},     {"pics/list5.dxg", "prikaz1", 150, 50},
      {"pics/list1.dxg", "gameover", 130, 150}, {"pics/list2.dxg", "vnimanie0", 200, 200},
      {"pics/list2.dxg", "pause0", 210, 170},   {"pics/list4.dxg", "vozvr0", 170, 170},
      {"pics/list4.dxg", "vozvrat1", 165, 240},
  };
  for (const Placed& p : placed) {
    const Picture& pic = Get(p.file, p.name);
    EXPECT_LE(p.x + pic.Width, 500) << p.name;
    EXPECT_LE(p.y + pic.Height, 450) << p.name;
  }
  // The title and the hall of fame fill the window from (1, 1); the base leaves the status
  // panel (x 500 on) to the letters drawn beside it.
  for (const char* full : {"zastavka1", "slava1"}) {
    const Picture& pic = Get("pics/list5.dxg", full);
    EXPECT_EQ(pic.Width, 641) << full;
    EXPECT_EQ(pic.Height, 449) << full;
  }
  const Picture& base = Get("pics/baza.dxg", "baza1");
  EXPECT_EQ(base.Width, 499);
  EXPECT_EQ(base.Height, 449);
}

// The hall of fame is composed about the window's middle (surface x 321; the picture
// stands at x 1): its gold, the laurels and the heading's glow, spans as far left as right,
// and keeps clear of both edges.
TEST_F(PictureLists, HallOfFameStandsAboutTheWindowsMiddle) {
  const Picture& fame = Get("pics/list5.dxg", "slava1");
  int left = fame.Width, right = -1;
  for (int y = 0; y < fame.Height; ++y)
    for (int x = 0; x < fame.Width; ++x) {
      const uint8_t* p = &fame.Rgba[(static_cast<size_t>(y) * fame.Width + x) * 4];
      const bool gold = p[0] > 190 && p[1] > 140 && p[2] < 120 && p[0] > p[2] + 100;
      if (!gold) continue;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  ASSERT_LT(left, right);
  EXPECT_NEAR(1 + (left + right) / 2.0, 321, 2.0) << "gold from " << left << " to " << right;
  EXPECT_GE(left, 8);
  EXPECT_LE(right, fame.Width - 9);
}

TEST_F(PictureLists, ExplosionsCoverWhatTheyDestroy) {
  // The torpedo's blast reaches 60 pixels round the torpedo; its picture, placed 20 up and
  // left of the torpedo, spreads well over the enemies it hits.
  const Picture& blast = Get("pics/list2.dxg", "vzryvt1");
  EXPECT_GE(blast.Width, 80);
  EXPECT_GE(blast.Height, 80);
  const Picture& enemy = Get("pics/list2.dxg", "vzryv1");
  EXPECT_GE(enemy.Width, 24);
  EXPECT_GE(enemy.Height, 16);
  const Picture& ship = Get("pics/list2.dxg", "vzryvf0");
  EXPECT_GE(ship.Width, 24);
  EXPECT_GE(ship.Height, 34);
}

// The arrival animation starts with the ship where the glide stopped it (x about 250, y 400
// on the surface, the picture at 165, 240), so the ship does not jump when its sprite goes.
TEST_F(PictureLists, ArrivalBeginsWithTheShipInPlace) {
  const Picture& first = Get("pics/list4.dxg", "vozvrat1");
  const Picture& ship = Get("pics/list1.dxg", "flyer1");
  const int ox = 250 - 165, oy = 400 - 240;
  ASSERT_LE(ox + ship.Width, first.Width);
  ASSERT_LE(oy + ship.Height, first.Height);
  int same = 0, opaque = 0;
  for (int y = 0; y < ship.Height; ++y)
    for (int x = 0; x < ship.Width; ++x) {
      const uint8_t* s = &ship.Rgba[(y * ship.Width + x) * 4];
      const uint8_t* f = &first.Rgba[((oy + y) * first.Width + ox + x) * 4];
      if (s[3] < 200) continue;
      ++opaque;
      if (f[3] >= 200 && std::abs(s[0] - f[0]) < 24 && std::abs(s[1] - f[1]) < 24) ++same;
    }
  EXPECT_GT(same, opaque * 8 / 10);
}

TEST_F(PictureLists, GlyphsFitTheirAdvance) {
  const ImageList& glyphs = lists_.at("pics/list3.dxg");
  const Picture& zero = Get("pics/list3.dxg", "0");
  for (const std::string& g : GlyphSet()) {
    const Picture& p = glyphs.Find(platform::Utf8To1251(g));
    if (g == "E" || g == "%") {
      // Energy cells stand 6 pixels apart.
      EXPECT_LE(p.Width, 6) << g;
      continue;
    }
    EXPECT_LE(p.Width, 15) << g;
    EXPECT_LE(p.Height, 20) << g;
    // One cell size for all, so the digits line up and the rows keep one baseline.
    EXPECT_EQ(p.Width, zero.Width) << g;
    EXPECT_EQ(p.Height, zero.Height) << g;
  }
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PictureGenerator, SameSourcesGiveTheSameBytes) {
  const auto base =
      std::filesystem::temp_directory_path() / ("irventa-pictures-" + std::to_string(::getpid()));
  std::vector<std::filesystem::path> runs = {base / "a", base / "b"};
  for (const auto& dir : runs) {
    std::string cmd = std::string("\"") + IRVENTA_PICTURES_TOOL + "\" \"" +
                      IRVENTA_PICTURE_SOURCES + "\" \"" + dir.string() + "\" \"" +
                      IRVENTA_FONT_DIR + "\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
  for (const char* file : {"list1.dxg", "list2.dxg", "list3.dxg", "list4.dxg", "list5.dxg",
                           "list6.dxg", "list7.dxg", "baza.dxg", "meteor.dxg"}) {
    std::string a = ReadAll(runs[0] / file), b = ReadAll(runs[1] / file);
    EXPECT_FALSE(a.empty()) << file;
    EXPECT_TRUE(a == b) << file << " differs between two runs";
    // And the build's own copy was made from the same sources.
    EXPECT_TRUE(a == ReadAll(std::filesystem::path("pics") / file)) << file;
  }
  std::filesystem::remove_all(base);
}

// A broken source stops the build with a message and writes no list at all.
TEST(PictureGenerator, RefusesBrokenSources) {
  struct Broken {
    const char* what;
    const char* file;
    const char* appended;
  };
  const Broken cases[] = {
      {"a colour the palette lacks", "shapes.txt", "[enemy1] 4 4\nnocolour circle 2 2 1\n"},
      {"a path that does not parse", "shapes.txt", "[enemy2] 4 4\nhull path M 1 1 L x\n"},
      {"a style no one knows", "shapes.txt", "[enemy3] 4 4\nhull:shiny circle 2 2 1\n"},
      {"a letter-sprite text needing a letter no glyph draws", "texts.ru.txt",
       "[lines]\nname_prompt \"ваш счёт\"\n"},
      {"a letter whose name an image already has, whatever its case", "texts.ru.txt",
       "[letters]\ne\n"},
      {"a letter-sprite text outside its quotes", "texts.ru.txt", "[lines]\nname_prompt ваш\n"},
      {"an order too long for its picture", "texts.ru.txt",
       "[order]\nОчень длинный приказ. Очень длинный приказ. Очень длинный приказ. Очень "
       "длинный приказ. Очень длинный приказ. Очень длинный приказ. Очень длинный приказ.\n"},
      {"a colour that is not #rrggbb", "palette.txt", "broken 12345\n"},
  };
  const auto base = std::filesystem::temp_directory_path() /
                    ("irventa-pictures-bad-" + std::to_string(::getpid()));
  for (const Broken& c : cases) {
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base / "src");
    for (const char* f : {"palette.txt", "texts.ru.txt", "shapes.txt"})
      std::filesystem::copy_file(std::filesystem::path(IRVENTA_PICTURE_SOURCES) / f,
                                 base / "src" / f);
    std::ofstream(base / "src" / c.file, std::ios::app) << c.appended;
    std::string cmd = std::string("\"") + IRVENTA_PICTURES_TOOL + "\" \"" +
                      (base / "src").string() + "\" \"" + (base / "out").string() + "\" \"" +
                      IRVENTA_FONT_DIR + "\" 2>/dev/null";
    EXPECT_NE(std::system(cmd.c_str()), 0) << c.what;
    EXPECT_FALSE(std::filesystem::exists(base / "out")) << c.what << ": lists were written";
  }
  std::filesystem::remove_all(base);
}

}  // namespace
