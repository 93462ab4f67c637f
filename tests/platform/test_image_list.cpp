/*
 * Checks lookup by name in ImageList, with names and queries in code page 1251, and what becomes
 * of its contents on Assign, Clear and a failed load. Pictures in one list get different widths,
 * so the width found tells which entry matched.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/cp1251.h"
#include "platform/error.h"
#include "platform/image_list.h"

namespace platform {
namespace {

Picture Named(std::string_view name_1251, int width) {
  Picture p;
  p.Name = std::string(name_1251);
  p.Width = width;
  p.Height = 1;
  p.Rgba.assign(static_cast<size_t>(width) * 4, 0xFF);
  return p;
}

TEST(ImageListTest, FindsNamesWithoutRegardToCaseLatinAndCyrillic) {
  ImageList list;
  list.Assign({Named("vzryv1", 1), Named("Flyer1", 2), Named("Ж"_cp, 3), Named("ё"_cp, 4),
               Named("bonus1_5", 5)});
  struct Case {
    std::string_view query;
    int width;
  };
  // In code page 1251 ё and Ё lie apart from the other Russian letters and 16 codes from each
  // other, not 32, so they need a case of their own.
  const Case cases[] = {{"vzryv1", 1}, {"VZRYV1", 1}, {"flyer1", 2}, {"FLYER1", 2},
                        {"ж"_cp, 3},   {"Ж"_cp, 3},   {"Ё"_cp, 4},   {"BONUS1_5", 5}};
  for (const Case& k : cases) {
    SCOPED_TRACE(Cp1251ToUtf8(k.query));
    EXPECT_EQ(list.Find(k.query).Width, k.width);
  }
  // Neighbouring bytes of the code page are different letters.
  EXPECT_EQ(list.TryFind("з"_cp), nullptr);
  // A bare prefix of "vzryv1" is no match.
  EXPECT_EQ(list.TryFind("vzryv"), nullptr);
}

TEST(ImageListTest, MissingNameIsReportedByNameInUtf8) {
  ImageList list;
  list.Assign({Named("enemy1", 1)});
  try {
    list.Find("взрыв7"_cp);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Image 'взрыв7' not found");
  }
}

TEST(ImageListTest, FirstOfTwoNamesEqualButForCaseIsFound) {
  ImageList list;
  list.Assign({Named("Star", 1), Named("star", 2)});
  EXPECT_EQ(list.Find("STAR").Width, 1);
  // The second entry stays in the list, though the search stops at the first.
  EXPECT_EQ(list.Count(), 2u);
}

TEST(ImageListTest, AssignAndClearReplaceTheWholeList) {
  ImageList list;
  list.Assign({Named("a", 1)});
  list.Assign({Named("b", 2)});
  EXPECT_EQ(list.TryFind("a"), nullptr);
  EXPECT_EQ(list.Find("b").Width, 2);
  list.Clear();
  EXPECT_EQ(list.TryFind("b"), nullptr);
  EXPECT_EQ(list.Count(), 0u);
}

TEST(ImageListTest, MissingFileIsReportedAsTheRunTimeWouldAndKeepsTheList) {
  ImageList list;
  // Filled beforehand so that the count at the end shows the failed load left the list alone.
  list.Assign({Named("a", 1)});
  const std::string path =
      (std::filesystem::temp_directory_path() / "irventa-no-such-list.dxg").string();
  try {
    list.LoadFromFile(path);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot open file \"" + path + "\". No such file or directory");
  }
  EXPECT_EQ(list.Count(), 1u);
}

}  // namespace
}  // namespace platform
