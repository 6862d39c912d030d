/*
 * Checks the BMP header's width, height and bit depth and confirms the file holds every padded
 * row. It then reads rows from the file's end of the picture upward into top-first order while
 * summing the border values. Last, it shifts all values by the border mean so the picture's edge
 * averages to zero.
 */
#include "heightbmp.h"

#include "bytereader.h"

namespace {

// Standard BMP info-header offsets: the width at 18 with the height right after it, and the bit
// count at 28.
constexpr size_t WIDTH_OFFSET = 18;
constexpr size_t BITS_OFFSET = 28;

}  // namespace

HeightPicture ReadHeightBitmap(const std::vector<uint8_t>& bytes, float strength, const std::string& source)
{
    ByteReader in(bytes, source);
    if (in.Size() < 2 || bytes[0] != 'B' || bytes[1] != 'M')
        in.Fail("not a Windows bitmap (no \"BM\")");
    in.Seek(WIDTH_OFFSET);
    const int32_t w = in.I32();
    const int32_t h = in.I32();
    in.Seek(BITS_OFFSET);
    const uint16_t bits = in.U16();
    if (w < 2 || w > HEIGHTBMP_MAX_EDGE)
        in.Fail("width " + std::to_string(w) + " outside 2 to " + std::to_string(HEIGHTBMP_MAX_EDGE));
    if (h < 2 || h > HEIGHTBMP_MAX_EDGE)
        in.Fail("height " + std::to_string(h) + " outside 2 to " + std::to_string(HEIGHTBMP_MAX_EDGE) +
                " (top-down bitmaps are not read)");
    if (bits != 8 && bits != 24)
        in.Fail(std::to_string(bits) + " bits per pixel (only 8 and 24 are read)");

    const size_t bytesPerPixel = bits / 8;
    const size_t rowBytes = static_cast<size_t>(w) * bytesPerPixel;
    // Rows are padded to 4 bytes: width 5 at 24 bits gives 15 bytes and a stride of 16.
    const size_t stride = (rowBytes + 3) & ~size_t(3);
    const size_t start = bits == 8 ? HEIGHTBMP_PIXELS_8BIT : HEIGHTBMP_PIXELS_24BIT;
    // Dividing instead of multiplying stride by h avoids an overflowing product.
    if (in.Size() < start || (in.Size() - start) / stride < static_cast<size_t>(h))
        in.Fail("the pixel rows end early");

    HeightPicture picture;
    picture.Width = w;
    picture.Height = h;
    picture.Values.resize(static_cast<size_t>(w) * h);
    double borderSum = 0;
    for (int i = 0; i < h; ++i) {
        in.Seek(start + static_cast<size_t>(i) * stride);
        // File row 0 is the bottom of the picture, so it becomes row h - 1.
        const int row = h - 1 - i;
        for (int c = 0; c < w; ++c) {
            float value;
            if (bits == 8) {
                value = strength * (in.U8() / 255.0f * HEIGHTBMP_SCALE);
            } else {
                // The three byte values sum to between 0 and 765.
                const int s = in.U8() + in.U8() + in.U8();
                value = strength * (s / 765.0f * HEIGHTBMP_SCALE);
            }
            picture.Values[static_cast<size_t>(row) * w + c] = value;
            // Corner pixels are counted twice, once as a row and once as a column, which matches
            // the divisor 2w + 2h. A 2 x 2 picture adds each pixel twice, 8 in all.
            if (row == 0 || row == h - 1)
                borderSum += value;
            if (c == 0 || c == w - 1)
                borderSum += value;
        }
    }
    const float average = static_cast<float>(borderSum / (2.0 * w + 2.0 * h));
    for (float& v : picture.Values)
        v -= average;
    return picture;
}
