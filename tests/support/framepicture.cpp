/*
 * Turns rendered frames and TGA files into pictures of 0x00RRGGBB pixels, top row first, and
 * measures them. DrawWorldPicture sets the camera, renders one world frame and reads it back, and
 * ProjectToPicture maps a world point through the engine's projection. The region measures clip
 * first and test pixels one by one.
 */
#include "framepicture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine.h"
#include "handle.h"
#include "world.h"

uint32_t FRAMEPICTURE::At(int x, int y) const
{
    if (!Contains(x, y))
        return 0;
    return Pixels[static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)];
}

FRAMEPICTURE ReadFramePicture()
{
    FRAMEPICTURE f;
    SURFACEDESC desc;
    // A null lock leaves the picture empty, 0 by 0, and nothing is unlocked.
    const auto* bytes = static_cast<const uint8_t*>(RenderDriver->LockFrameBuffer(&desc));
    if (!bytes)
        return f;
    f.Width = desc.Width, f.Height = desc.Height;
    f.Pixels.reserve(static_cast<size_t>(f.Width) * static_cast<size_t>(f.Height));
    for (int y = 0; y < f.Height; ++y) {
        // Rows start Pitch bytes apart, which may exceed four times the width; each pixel is blue,
        // green, red, and its fourth byte is dropped.
        const uint8_t* p = bytes + static_cast<size_t>(y) * static_cast<size_t>(desc.Pitch);
        for (int x = 0; x < f.Width; ++x, p += 4)
            f.Pixels.push_back(uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0]);
    }
    RenderDriver->UnlockFrameBuffer();
    return f;
}

FRAMEPICTURE DrawWorldPicture(const BK3DVECTOR& eye, const BK3DVECTOR& target)
{
    BKRender->Camera.SetCameraPositionXYZ(eye.x, eye.y, eye.z);
    BKRender->Camera.CameraLookAt(target, nullptr);
    BKRender->Camera.StoreCameraSnapshot();
    BKRender->BeginScene();
    BKWorld->RenderWorld();
    BKRender->EndScene();
    BKRender->PresentFrame();
    return ReadFramePicture();
}

FRAMEPICTURE ReadScreenshotFile(const std::string& path)
{
    FRAMEPICTURE f;
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
    constexpr size_t header = 18;
    // Needs the 18-byte TGA header and 32 bits per pixel at offset 16; width and height are
    // little-endian 16-bit values at offsets 12 and 14.
    if (file.size() < header || file[16] != 32)
        return f;
    const int width = file[12] | file[13] << 8, height = file[14] | file[15] << 8;
    // A file too short for width x height four-byte pixels yields an empty picture; for example, 2
    // x 3 pixels need 18 + 24 = 42 bytes.
    if (file.size() < header + static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return f;
    // Bit 0x20 of the descriptor marks the top row first; otherwise file row 0 lands at y = height
    // - 1.
    const bool topFirst = (file[17] & 0x20) != 0;
    f.Width = width, f.Height = height;
    f.Pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int row = 0; row < height; ++row) {
        const int y = topFirst ? row : height - 1 - row;
        const uint8_t* p = &file[header + static_cast<size_t>(row) * static_cast<size_t>(width) * 4];
        for (int x = 0; x < width; ++x, p += 4)
            f.Pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
    }
    return f;
}

PICTUREPOINT ProjectToPicture(const FRAMEPICTURE& picture, const BK3DVECTOR& point)
{
    BK3DVERTEX in = {};
    in.x = point.x, in.y = point.y, in.z = point.z;
    Vertex3D out;
    BKRender->ProjectVertices(1, &in, &out, nullptr);
    // Scales from the video mode's size to the picture's, so x 512 in a 1024-wide mode becomes x
    // 256 in a 512-wide picture.
    return {static_cast<int>(out.x * static_cast<float>(picture.Width) / BKRender->CurrVMode->Width),
            static_cast<int>(out.y * static_cast<float>(picture.Height) / BKRender->CurrVMode->Height)};
}

void SavePictureFile(const FRAMEPICTURE& picture, const std::string& path)
{
    std::vector<uint8_t> out(18, 0);
    // Image type 2 is uncompressed true colour; descriptor 0x20 stores rows top first, matching
    // Pixels, and each pixel goes out blue, green, red, then opaque alpha.
    out[2] = 2;
    out[12] = static_cast<uint8_t>(picture.Width), out[13] = static_cast<uint8_t>(picture.Width >> 8);
    out[14] = static_cast<uint8_t>(picture.Height), out[15] = static_cast<uint8_t>(picture.Height >> 8);
    out[16] = 32, out[17] = 0x20;
    for (uint32_t c : picture.Pixels)
        for (uint8_t b : {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), uint8_t(0xFF)})
            out.push_back(b);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
}

bool ColorNear(uint32_t actual, uint32_t expected, int tolerance)
{
    // Checks blue, green and red separately, so 0x102030 against 0x102036 passes with tolerance 6
    // but fails with 5.
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((actual >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) >
            tolerance)
            return false;
    return true;
}

namespace {

PICTUREREGION Clip(const FRAMEPICTURE& picture, PICTUREREGION r)
{
    return {std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, picture.Width),
            std::min(r.Bottom, picture.Height)};
}

bool Inside(PICTUREREGION r, int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }

PICTUREREGION Grow(PICTUREREGION r, int by) { return {r.Left - by, r.Top - by, r.Right + by, r.Bottom + by}; }

}  // namespace

double RegionShare(const FRAMEPICTURE& picture, PICTUREREGION region, const std::function<bool(uint32_t)>& test)
{
    const PICTUREREGION r = Clip(picture, region);
    long all = 0, hits = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x, ++all)
            hits += test(picture.At(x, y)) ? 1 : 0;
    return all == 0 ? 0.0 : static_cast<double>(hits) / static_cast<double>(all);
}

double ColorShare(const FRAMEPICTURE& picture, PICTUREREGION region, uint32_t color, int tolerance)
{
    return RegionShare(picture, region, [&](uint32_t c) { return ColorNear(c, color, tolerance); });
}

double RingColorShare(const FRAMEPICTURE& picture, PICTUREREGION region, int gap, int width, uint32_t color,
                      int tolerance)
{
    // Only the outer rectangle is clipped, since the inner one just excludes pixels. With gap 2
    // and width 3, the ring covers the pixels 3 to 5 outside each edge of the region.
    const PICTUREREGION inner = Grow(region, gap), outer = Clip(picture, Grow(region, gap + width));
    long all = 0, hits = 0;
    for (int y = outer.Top; y < outer.Bottom; ++y)
        for (int x = outer.Left; x < outer.Right; ++x) {
            if (Inside(inner, x, y))
                continue;
            ++all;
            hits += ColorNear(picture.At(x, y), color, tolerance) ? 1 : 0;
        }
    return all == 0 ? 0.0 : static_cast<double>(hits) / static_cast<double>(all);
}

PICTUREREGION Shrink(PICTUREREGION region, int by) { return Grow(region, -by); }

PICTUREREGION Around(float x, float y, int half)
{
    const int cx = static_cast<int>(x), cy = static_cast<int>(y);
    return {cx - half, cy - half, cx + half, cy + half};
}

PICTUREREGION PageRegion(const FRAMEPICTURE& picture, float left, float top, float right, float bottom)
{
    // Page units scale by the picture height over 480, so on a 768-high picture x 100 becomes
    // pixel 160.
    const float scale = static_cast<float>(picture.Height) / 480.0f;
    return {static_cast<int>(left * scale), static_cast<int>(top * scale), static_cast<int>(right * scale),
            static_cast<int>(bottom * scale)};
}

int PageTextPixels(const FRAMEPICTURE& picture, float left, float top, float right, float bottom)
{
    auto grey = [](uint32_t c) {
        const int red = (c >> 16) & 0xFF, green = (c >> 8) & 0xFF, blue = c & 0xFF;
        // Counts bright, nearly neutral pixels: red above 70, with green and blue within 11 of it,
        // which leaves out a blue frame.
        return red > 70 && std::abs(red - green) < 12 && std::abs(red - blue) < 12;
    };
    const PICTUREREGION r = PageRegion(picture, left, top, right, bottom), clipped = Clip(picture, r);
    const long area = static_cast<long>(clipped.Right - clipped.Left) * (clipped.Bottom - clipped.Top);
    // The share is over the clipped area, so multiplying by that area and rounding gives back a
    // pixel count.
    return area <= 0 ? 0 : static_cast<int>(RegionShare(picture, r, grey) * static_cast<double>(area) + 0.5);
}

int BrighterPixels(const FRAMEPICTURE& picture, const FRAMEPICTURE& without, PICTUREREGION region, int by)
{
    auto level = [](uint32_t c) { return std::max({(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF}); };
    const PICTUREREGION r = Clip(picture, region);
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            n += static_cast<int>(level(picture.At(x, y))) >= static_cast<int>(level(without.At(x, y))) + by;
    return n;
}
