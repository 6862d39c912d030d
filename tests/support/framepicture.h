#pragma once
// Pictures as the evidence of drawing tests: a frame read back through the
// render driver's frame-buffer lock (or from a screenshot file), the pixel where
// the engine's camera shows a world point, and the share of a region's pixels
// that carry a colour. Regions are in the frame's pixels.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct PICTUREREGION {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;  // right and bottom excluded
};

struct BK3DVECTOR;

struct FRAMEPICTURE {
    int Width = 0, Height = 0;
    std::vector<uint32_t> Pixels;  // 0x00RRGGBB, top row first
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }
    // Black outside the frame.
    uint32_t At(int x, int y) const;
    int Red(int x, int y) const { return static_cast<int>((At(x, y) >> 16) & 0xFF); }
    int Green(int x, int y) const { return static_cast<int>((At(x, y) >> 8) & 0xFF); }
    int Blue(int x, int y) const { return static_cast<int>(At(x, y) & 0xFF); }
};

// The driver's current frame (RenderDriver's LockFrameBuffer).
FRAMEPICTURE ReadFramePicture();
// One frame of the world, seen from eye towards target, read back.
FRAMEPICTURE DrawWorldPicture(const BK3DVECTOR& eye, const BK3DVECTOR& target);
// A 32-bit TGA screenshot (bottom row first); empty when unreadable.
FRAMEPICTURE ReadScreenshotFile(const std::string& path);
struct PICTUREPOINT {
    int X = 0, Y = 0;
};
// The pixel of the picture where the camera of the engine's last frame shows a
// world point: the engine's own projection, scaled from the video mode's size
// to the picture's.
PICTUREPOINT ProjectToPicture(const FRAMEPICTURE& picture, const BK3DVECTOR& point);

// Writes the picture as a 32-bit TGA (for looking at a failing frame).
void SavePictureFile(const FRAMEPICTURE& picture, const std::string& path);

bool ColorNear(uint32_t actual, uint32_t expected, int tolerance);
// Share (0..1) of the region's pixels inside the frame that satisfy the test.
double RegionShare(const FRAMEPICTURE& picture, PICTUREREGION region, const std::function<bool(uint32_t)>& test);
double ColorShare(const FRAMEPICTURE& picture, PICTUREREGION region, uint32_t color, int tolerance);
// The same for the ring of pixels from `gap` to `gap + width` outside the region.
double RingColorShare(const FRAMEPICTURE& picture, PICTUREREGION region, int gap, int width, uint32_t color,
                      int tolerance);
PICTUREREGION Shrink(PICTUREREGION region, int by);
// The picture's region of a rectangle of the page's 2D space (480 units high).
PICTUREREGION PageRegion(const FRAMEPICTURE& picture, float left, float top, float right, float bottom);
// Pixels of the GUI's light grey text (not the blue of a frame) in a rectangle
// of the page's 2D space (480 units high), over a dark backdrop.
int PageTextPixels(const FRAMEPICTURE& picture, float left, float top, float right, float bottom);
// Pixels of the region that are brighter (brightest channel) than in the
// picture without the thing looked for by at least `by`.
int BrighterPixels(const FRAMEPICTURE& picture, const FRAMEPICTURE& without, PICTUREREGION region, int by);
// Region with the centre (x, y) and the half size.
PICTUREREGION Around(float x, float y, int half);
