#pragma once
// The drawing surface: 642 x 450, over an SDL renderer (accelerated in the window, software on
// the headless backend's offscreen surface, so the same drawing code runs in tests).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/picture.h"

namespace platform {

class Surface {
 public:
  virtual ~Surface() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Drawing is possible now (initialised, present or restorable).
  virtual bool CanDraw() const = 0;
  // Fills the back surface with an 0xRRGGBB colour.
  virtual void Fill(uint32_t rgb) = 0;
  // Draws the picture stretched into the box (x, y, w, h), turned clockwise about the box's
  // centre by rotation/256 of a turn (rotation taken mod 256), alpha blended.
  virtual void DrawPicture(const Picture& picture, int x, int y, int w, int h, int rotation) = 0;
  // Shows the back surface. Never blocks the loop for a frame's time.
  virtual void Flip() = 0;
  // The last flipped frame, RGBA, Width * Height * 4 bytes.
  virtual std::vector<uint8_t> Snapshot() const = 0;
  // The last flipped frame as a PNG file (in the irventa_png library). Throws Error on failure.
  void SaveSnapshotPng(const std::string& path) const;
  // Frames flipped so far.
  virtual int64_t FlipCount() const = 0;
  // Frames that reached the screen: a window leaves out a frame that repeats the one shown.
  virtual int64_t PresentCount() const { return FlipCount(); }
  // The pixels of those frames that were drawn and sent on (a frame drawn only where it
  // changed counts the boxes it drew).
  virtual int64_t PixelsPresented() const { return PresentCount() * Width() * Height(); }
  // The bytes of the textures held for pictures that can be read again from their files, and
  // of the turned pictures kept of them (the window gives them up when unused; elsewhere none
  // are counted).
  virtual int64_t TextureBytes() const { return 0; }
};

// How a surface draws a frame: whole, or only the boxes where it differs from the frame before
// (the same pixels). The window draws changed boxes straight into its own pixels when it
// shows the picture at its own size; the other surface, drawing changed boxes, works in the
// window's usual pixel format (32-bit RGB without alpha), as the window then does.
enum class FrameDrawing { Whole, ChangedBoxes };

// The software surface of the headless backend (also used by tests and benchmarks).
std::unique_ptr<Surface> CreateSoftwareSurface(int width, int height,
                                               FrameDrawing drawing = FrameDrawing::Whole);

}  // namespace platform
