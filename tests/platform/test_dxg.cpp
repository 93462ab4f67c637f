/*
 * Checks the image list format and the PNG conversion around it: what is written must read back
 * the same, and damaged or impossible input must end in an Error that tells what is wrong.
 * Gradient and Sample build small pictures whose bytes are known, and most tests send them through
 * a writer and back through a reader. Lists are read in three ways, from bytes, from a file and
 * through ImageList, which fetches pixels only on lookup. DxgTest gives the file tests a
 * directory, `dir`, to write in.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/cp1251.h"
#include "platform/dxg.h"
#include "platform/error.h"
#include "platform/image_list.h"
#include "test_files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The bytes climb by 7 from the width and wrap at 256: width 3 gives 3, 10, 17, 24. Starting from
// the width makes pictures of different widths differ, so mixed-up pixels show.
Picture Gradient(std::string name, int w, int h) {
  Picture p;
  p.Name = std::move(name);
  p.Width = w;
  p.Height = h;
  for (int i = 0; i < w * h * 4; ++i) p.Rgba.push_back(static_cast<uint8_t>(i * 7 + w));
  return p;
}

// The field offsets and messages below depend on this list: a name of 6 bytes with 3 x 2 x 4 = 24
// pixel bytes, then a name of 3 bytes, since 1251 has one byte a letter, with 16. A change here
// moves them.
std::vector<Picture> Sample() {
  return {Gradient("vzryv1", 3, 2), Gradient(std::string("Щит"_cp), 1, 4)};
}

using DxgTest = testing::TempDirTest;

TEST_F(DxgTest, FileRoundTripKeepsNamesSizesAndPixels) {
  const std::string path = (dir / "list.dxg").string();
  WriteDxgFile(path, Sample());
  ImageList list;
  list.LoadFromFile(path);
  ASSERT_EQ(list.Count(), 2u);
  const auto expected = Sample();
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(list.Pictures()[i].Name, expected[i].Name);
    EXPECT_EQ(list.Pictures()[i].Width, expected[i].Width);
    EXPECT_EQ(list.Pictures()[i].Height, expected[i].Height);
    EXPECT_EQ(list.Pictures()[i].Rgba, expected[i].Rgba);
  }
  // Found by a small first letter though stored with a capital: lookup ignores case for Cyrillic
  // too.
  EXPECT_EQ(list.Find("щит"_cp).Height, 4);
}

TEST_F(DxgTest, EmptyListIsAValidFile) {
  EXPECT_TRUE(ReadDxgBytes(WriteDxgBytes({}), "empty.dxg").empty());
}

// Little-endian field offsets of the sample file: a 12-byte header, then the first image.
constexpr size_t kCount = 8, kFirstNameLength = 12, kFirstWidth = 19, kFirstEncoding = 23,
                 kFirstBlock = 24;

// Overwrites bytes in place, low byte first, and never lengthens the string, so both positions
// must already exist.
void Put16(std::string& b, size_t at, uint16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}
void Put32(std::string& b, size_t at, uint32_t v) {
  Put16(b, at, static_cast<uint16_t>(v & 0xFFFF));
  Put16(b, at + 2, static_cast<uint16_t>(v >> 16));
}

TEST_F(DxgTest, EveryDamagedFileGetsItsMessage) {
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
    const char* message;
  };
  // Each case damages a fresh copy of the sample in one place, so the message can come from that
  // damage alone. With a count of 3 both real images read well and the file ends inside the third.
  // Cut to 15 bytes, it has 3 left after the header, too few for two images, and the message names
  // the count instead of image 1.
  const Case cases[] = {
      {"wrong signature", [](std::string& b) { b[0] = 'X'; }, "not an image list"},
      {"other version", [](std::string& b) { Put16(b, 4, 2); }, "unsupported version 2"},
      {"reserved field", [](std::string& b) { Put16(b, 6, 1); }, "reserved header field"},
      {"too many images", [](std::string& b) { Put32(b, kCount, 4097); },
       "4097 images, more than 4096"},
      {"huge count", [](std::string& b) { Put32(b, kCount, 0xFFFFFFFF); }, "more than 4096"},
      {"count past the end", [](std::string& b) { Put32(b, kCount, 3); },
       "the file ends inside image 3"},
      {"empty name", [](std::string& b) { b[kFirstNameLength] = 0; }, "image 1 has an empty name"},
      {"zero width", [](std::string& b) { Put16(b, kFirstWidth, 0); },
       "image 1 ('vzryv1') has a side of 0 pixels, outside 1 to 4096"},
      {"wide image", [](std::string& b) { Put16(b, kFirstWidth, 4097); }, "side of 4097 pixels"},
      {"tall image", [](std::string& b) { Put16(b, kFirstWidth + 2, 65535); },
       "side of 65535 pixels"},
      {"pixel encoding", [](std::string& b) { b[kFirstEncoding] = 9; }, "unknown pixel encoding 9"},
      {"short pixel block", [](std::string& b) { Put32(b, kFirstBlock, 23); },
       "pixel block of 23 bytes where 24 are needed"},
      {"huge pixel block", [](std::string& b) { Put32(b, kFirstBlock, 0xFFFFFFF0); },
       "pixel block of 4294967280 bytes"},
      {"trailing bytes", [](std::string& b) { b += "xyz"; }, "3 bytes after the last image"},
      {"name past the end", [](std::string& b) { b[kFirstNameLength] = '\xFF'; },
       "the file ends inside image 1"},
      {"cut in the first name", [](std::string& b) { b.resize(kFirstNameLength + 3); },
       "the file ends before its 2 images"},
      {"pixels cut short", [](std::string& b) { b.pop_back(); },
       "ends inside image 2 ('Щит')'s pixels"},
      {"nothing at all", [](std::string& b) { b.clear(); }, "the file ends inside the header"},
  };
  // The same damage read from a file, which is read its own way, and indexed from a file as
  // the game's lists are loaded, without their pixels, gets the same message.
  const fs::path file = dir / "list1.dxg";
  enum class Way { Bytes, File, Index };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::string bytes = WriteDxgBytes(Sample());
    k.damage(bytes);
    // The temporary stream is closed at the end of this statement, so the bytes are on file before
    // the reads below open it.
    std::ofstream(file, std::ios::binary) << bytes;
    for (const Way way : {Way::Bytes, Way::File, Way::Index}) {
      SCOPED_TRACE(way == Way::Bytes  ? "from the bytes"
                   : way == Way::File ? "from the file"
                                      : "indexed");
      // ReadDxgBytes opens nothing: its name serves the message only, so it need not exist. The
      // other two ways need the real path.
      const std::string name = way == Way::Bytes ? "pics/list1.dxg" : file.string();
      try {
        if (way == Way::Bytes) ReadDxgBytes(bytes, name);
        if (way == Way::File) ReadDxgFile(name);
        if (way == Way::Index) ImageList().LoadFromFile(name);
        // Records the failure without leaving the test, so the remaining ways and cases still run.
        // An exception of another type is not caught here and fails the test.
        ADD_FAILURE() << "read without an error";
      } catch (const Error& e) {
        const std::string text = e.what();
        // rfind with position 0 can match only at the start, so this asks that the message begins
        // with the file's name. The case's own text may stand anywhere after it.
        EXPECT_EQ(text.rfind("Error reading image list \"" + name + "\": ", 0), 0u) << text;
        EXPECT_NE(text.find(k.message), std::string::npos) << text;
      }
    }
  }
}

// A list is checked whole when loaded, and each picture's pixels are read when it is first
// looked up: the same pixels as a whole read, and a file that changed since is an error that
// names it, never a picture without pixels.
TEST_F(DxgTest, PicturesAreReadWhenFirstLookedUp) {
  const std::string path = (dir / "list.dxg").string();
  WriteDxgFile(path, Sample());
  ImageList list;
  list.LoadFromFile(path);
  // Looking up the second picture first leaves the first one unread, so that the cut below can
  // still hit it.
  const Picture& second = list.Find(Sample()[1].Name);
  EXPECT_EQ(second.Rgba, Sample()[1].Rgba);
  // Cut inside the first picture's pixels, which have not been read yet.
  fs::resize_file(path, 30);
  // The first picture's pixels start at byte 28, so a file of 30 bytes keeps 2 of its 24. Its size
  // and name were read at loading, and only the fetch of the pixels can notice the change.
  try {
    list.Find(Sample()[0].Name);
    ADD_FAILURE() << "a picture without its pixels";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
  // Looked up again, it fails again: a failed read never counts as read.
  EXPECT_THROW(list.Find(Sample()[0].Name), Error);
  EXPECT_EQ(list.Find(Sample()[1].Name).Rgba, Sample()[1].Rgba);  // read before, kept
}

TEST(DxgDamageTest, EveryTruncationIsAnError) {
  const std::string whole = WriteDxgBytes(Sample());
  // Goes from the empty string to one byte short of the whole. A cut right between the two images
  // is an error as well, since the header still promises two.
  for (size_t n = 0; n < whole.size(); ++n)
    EXPECT_THROW(ReadDxgBytes(whole.substr(0, n), "cut.dxg"), Error) << n << " bytes";
}

TEST(DxgWriteTest, RefusesPicturesTheFormatCannotHold) {
  struct Case {
    const char* what;
    std::function<void(Picture&)> spoil;
  };
  const Case cases[] = {
      {"empty name", [](Picture& p) { p.Name.clear(); }},
      {"long name", [](Picture& p) { p.Name.assign(256, 'a'); }},
      {"no width", [](Picture& p) { p.Width = 0; }},
      {"too tall", [](Picture& p) { p.Height = 4097; }},
      {"pixels missing", [](Picture& p) { p.Rgba.pop_back(); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto pictures = Sample();
    k.spoil(pictures[0]);
    EXPECT_THROW(WriteDxgBytes(pictures), Error);
  }
  // 255 is the longest name that the one length byte can tell, and it must pass where 256 was
  // refused above.
  auto longest = Sample();
  longest[0].Name.assign(255, 'a');
  EXPECT_EQ(ReadDxgBytes(WriteDxgBytes(longest), "x")[0].Name.size(), 255u);
}

TEST_F(DxgTest, UnreadableFilesNameTheFileAndTheReason) {
  try {
    ReadDxgFile(dir.string());  // a directory opens but cannot be read
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot read file \"" + dir.string() + "\". Is a directory");
  }
  try {
    // The folder "none" does not exist, so opening the file for writing fails, and the system's
    // reason must reach the message.
    WriteDxgFile((dir / "none" / "x.dxg").string(), Sample());
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("No such file or directory"), std::string::npos);
  }
}

// The writer deflates on its own; SDL_image (libpng) reads every file back, so a wrong code,
// length, distance, checksum or chunk fails here.
TEST_F(DxgTest, PngRoundTripKeepsPixelsAndAlpha) {
  // Colours are 0xRRGGBBAA, taken apart from the top byte down: 0x336699FF becomes 33 66 99 FF.
  // `colour` is called four times a pixel, once for each byte, so a function with a state of its
  // own moves on four times.
  auto picture = [](int w, int h, const std::function<uint32_t(int, int)>& colour) {
    Picture p;
    p.Width = w;
    p.Height = h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int shift = 24; shift >= 0; shift -= 8)
          p.Rgba.push_back(static_cast<uint8_t>(colour(x, y) >> shift));
    return p;
  };
  uint32_t seed = 12345;
  // Arithmetic on uint32_t wraps at 2^32, and the seed is fixed, so the noise is the same in every
  // run and a failure can be repeated.
  auto noise = [&seed](int, int) { return seed = seed * 1664525u + 1013904223u; };
  struct Case {
    const char* what;
    Picture p;
    size_t most_bytes;  // 0: any size
  };
  const Case cases[] = {
      {"a gradient with alpha", Gradient("g", 5, 3), 0},
      {"one pixel", picture(1, 1, [](int, int) { return 0x80FF01FEu; }), 0},
      {"noise (nothing repeats)", picture(97, 61, noise), 0},
      // The game's screen: black with a few sprites; long repeats, far distances.
      {"a black screen with boxes",
       picture(642, 450,
               [](int x, int y) {
                 return (x / 37 + y / 23) % 5 == 0 ? 0xFF8040FFu ^ uint32_t(x * 7 + y)
                                                   : 0x000000FFu;
               }),
       0},
      {"one colour", picture(642, 450, [](int, int) { return 0x336699FFu; }), 642 * 450 * 4 / 100},
      {"stripes a row apart", picture(300, 40, [](int x, int) { return x * 0x01030507u; }), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = (dir / "p.png").string();
    WritePng(path, c.p.Width, c.p.Height, c.p.Rgba);
    const Picture back = ReadPng(path);
    EXPECT_EQ(back.Width, c.p.Width);
    EXPECT_EQ(back.Height, c.p.Height);
    // Compared as a plain truth value, so a mismatch does not print picture data of over a million
    // bytes.
    EXPECT_TRUE(back.Rgba == c.p.Rgba);
    if (c.most_bytes) {
      // For the one-colour picture the limit is a hundredth of its 1155600 raw bytes, 11556. A
      // writer that stored the pixels without compressing them would pass the round trip but fail
      // here.
      EXPECT_LT(std::filesystem::file_size(path), c.most_bytes);
    }
  }
  const Picture p = Gradient("g", 5, 3);
  const std::string path = (dir / "g.png").string();
  EXPECT_THROW(ReadPng((dir / "missing.png").string()), Error);
  std::ofstream((dir / "bad.png").string()) << "not a picture";
  EXPECT_THROW(ReadPng((dir / "bad.png").string()), Error);
  // The picture holds 5 x 3 x 4 = 60 bytes where 2 x 2 needs 16: sizes that do not match the
  // pixels are refused.
  EXPECT_THROW(WritePng(path, 2, 2, p.Rgba), Error);
}

TEST_F(DxgTest, FolderOfPngsPacksAndUnpacksToTheSameNamesAndPixels) {
  const std::vector<Picture> pictures = {
      Gradient("vzryv1", 3, 2), Gradient(std::string("ж"_cp), 2, 2), Gradient("Almaz", 1, 1)};
  WritePngFolder((dir / "in").string(), pictures);
  // The name is one byte of 1251 in the picture but UTF-8 on disk; reading the folder turns it
  // back.
  EXPECT_TRUE(fs::exists(dir / "in" / "ж.png"));
  std::ofstream(dir / "in" / "notes.txt") << "not a picture";  // only PNGs are taken
  const std::string list = (dir / "list.dxg").string();
  WriteDxgFile(list, ReadPngFolder((dir / "in").string()));
  WritePngFolder((dir / "out").string(), ReadDxgFile(list));
  const std::vector<Picture> back = ReadPngFolder((dir / "out").string());
  ASSERT_EQ(back.size(), 3u);
  // File-name order: Latin capitals, then small, then Cyrillic.
  EXPECT_EQ(back[0].Name, "Almaz");
  EXPECT_EQ(back[1].Name, "vzryv1");
  EXPECT_EQ(back[2].Name, "ж"_cp);
  // Sorting has moved the pictures: back[1] is the first one written and back[2] the second.
  EXPECT_EQ(back[1].Rgba, pictures[0].Rgba);
  EXPECT_EQ(back[2].Rgba, pictures[1].Rgba);
}

TEST_F(DxgTest, FolderNamesTheListCouldNotHoldAreRefused) {
  // Two separate files on a case-sensitive file system, so writing them succeeds. In a list, where
  // lookup ignores case, they would be one name, and reading the folder is what fails.
  WritePngFolder((dir / "case").string(), {Gradient("Star", 1, 1), Gradient("star", 1, 1)});
  EXPECT_THROW(ReadPngFolder((dir / "case").string()), Error);
  fs::create_directories(dir / "greek");
  WritePng((dir / "greek" / "\u03b1.png").string(), 1, 1, Gradient("x", 1, 1).Rgba);
  // The Greek letter has no place in 1251, so the file name cannot become a picture's name.
  EXPECT_THROW(ReadPngFolder((dir / "greek").string()), Error);
  EXPECT_THROW(ReadPngFolder((dir / "none").string()), Error);
  // With its slash the name would lead into another folder instead of naming a file in this one.
  EXPECT_THROW(WritePngFolder((dir / "bad").string(), {Gradient("a/b", 1, 1)}), Error);
  EXPECT_THROW(WritePngFolder((dir / "twice").string(), {Gradient("a", 1, 1), Gradient("a", 1, 1)}),
               Error);
  // The repeated name is found before anything is written, so the refused call leaves no first
  // picture behind.
  EXPECT_FALSE(fs::exists(dir / "twice" / "a.png"));
}

}  // namespace
}  // namespace platform
