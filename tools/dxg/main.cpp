// irventa-dxg: the image-list files of the game, looked into, packed from a folder of PNGs and
// unpacked into one.
#include <iostream>
#include <string>
#include <vector>

#include "platform/cp1251.h"
#include "platform/dxg.h"
#include "platform/error.h"
#include "sheet.h"
#include "truth.h"

using platform::Error;
using platform::Picture;

namespace {

constexpr char kUsage[] =
    "usage: irventa-dxg list FILE        names and sizes of the images in FILE\n"
    "       irventa-dxg pack DIR FILE    FILE from the PNGs of DIR, named by their file names\n"
    "       irventa-dxg unpack FILE DIR  every image of FILE as DIR/<name>.png\n"
    "       irventa-dxg sheet FILE PNG   every image of FILE on one picture, with its name\n"
    "       irventa-dxg truth PICS_DIR   how often the battle's hits are visible touches, as a\n"
    "                                    Markdown table; fails when a pair misses its target\n";

void List(const std::string& file) {
  const std::vector<Picture> pictures = platform::ReadDxgFile(file);
  for (const Picture& p : pictures)
    std::cout << platform::Cp1251ToUtf8(p.Name) << '\t' << p.Width << 'x' << p.Height << '\n';
  std::cout << pictures.size() << " images\n";
}

// The count is printed only once the write has returned; a failure leaves as an exception, which
// main reports.
void Pack(const std::string& dir, const std::string& file) {
  const std::vector<Picture> pictures = platform::ReadPngFolder(dir);
  platform::WriteDxgFile(file, pictures);
  std::cout << pictures.size() << " images packed into " << file << '\n';
}

void Unpack(const std::string& file, const std::string& dir) {
  const std::vector<Picture> pictures = platform::ReadDxgFile(file);
  platform::WritePngFolder(dir, pictures);
  std::cout << pictures.size() << " images unpacked into " << dir << '\n';
}

}  // namespace

// Exit status is 0 for success, 1 when a command fails or a truth pair misses its target, and 2
// for a wrong command line.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Two-word command lines are for list and truth alone. Three words pass here whatever the
  // command is, so "list a b" or an unknown name gets through and is refused by the last branch
  // below.
  if (args.size() != 3 && !(args.size() == 2 && (args[0] == "list" || args[0] == "truth"))) {
    std::cerr << kUsage;
    return 2;
  }
  try {
    if (args[0] == "list" && args.size() == 2) {
      List(args[1]);
    } else if (args[0] == "truth" && args.size() == 2) {
      // The result is the number of pairs below target. It is folded to 0 or 1 because POSIX keeps
      // only the low eight bits of an exit status, where 256 would read as success.
      return WriteTruthTable(args[1], std::cout, std::cerr) == 0 ? 0 : 1;
    } else if (args[0] == "pack") {
      Pack(args[1], args[2]);
    } else if (args[0] == "unpack") {
      Unpack(args[1], args[2]);
    } else if (args[0] == "sheet") {
      WriteContactSheet(platform::ReadDxgFile(args[1]), args[2]);
    } else {
      std::cerr << kUsage;
      return 2;
    }
  } catch (const Error& e) {
    std::cerr << "irventa-dxg: " << e.what() << '\n';
    return 1;
  } catch (const std::exception& e) {
    // Failures of the standard library, such as std::bad_alloc, end with the same message form and
    // status.
    std::cerr << "irventa-dxg: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
