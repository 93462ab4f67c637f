#pragma once
// The .dxg image-list file format (docs/dxg-format.md): read and write whole files.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/picture.h"

namespace platform {

// Throws Error with a message that names the file and what is wrong.
std::vector<Picture> ReadDxgFile(const std::string& path);
std::vector<Picture> ReadDxgBytes(const std::string& bytes, const std::string& name_for_errors);

// A list file's pictures with their names and sizes but no pixels, and where each picture's
// pixels start in the file. Every check of ReadDxgFile is made, with the same message, but
// only the names and sizes are read. A file that is not a plain one is read whole (its
// pictures have their pixels, and there are no offsets).
struct DxgIndex {
  std::vector<Picture> pictures;
  std::vector<uint64_t> offsets;
};
DxgIndex IndexDxgFile(const std::string& path);
// Reads the pixels of one picture of an index from the file. Throws Error naming the file.
void ReadDxgPixels(const std::string& path, uint64_t offset, const Picture& picture);
// Reads a picture's pixels from its Source when they are not in memory (never read yet, or let
// go by a window); a picture made in memory is left as it is. Throws as ReadDxgPixels.
void ReadPixelsIfNeeded(const Picture& picture);

void WriteDxgFile(const std::string& path, const std::vector<Picture>& pictures);
std::string WriteDxgBytes(const std::vector<Picture>& pictures);

// PNG helpers for the tools and for snapshots. Reading is in the irventa_png library (over
// SDL_image), writing in irventa_png_write (no library: the game binary writes shots without
// SDL_image). Throw Error on failure.
Picture ReadPng(const std::string& path);
void WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

// A folder of PNGs, one a picture, each file named by its picture's name in UTF-8 + ".png".
// Reading takes every *.png in file-name order and refuses two names equal but for case (the
// list would find only one of them) and names code page 1251 cannot spell; writing refuses
// names that cannot be file names. Throw Error.
std::vector<Picture> ReadPngFolder(const std::string& dir);
void WritePngFolder(const std::string& dir, const std::vector<Picture>& pictures);

}  // namespace platform
