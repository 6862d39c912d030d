/*
 * Decodes a Windows bitmap held in a ByteReader into top-down RGB bytes for the car preview.
 * ReadPreviewBitmap reads the file header, one of two info-header layouts, optional bit-field
 * masks and a palette, and checks size, depth and compression before converting each padded pixel
 * row. Channel turns a masked 16- or 32-bit pixel into one 0..255 component. LoadPreviewBitmap
 * loads the file under a size cap and turns every load or format failure into false.
 */
#include "carpreview.h"

#include "nativepath.h"

namespace {

constexpr uint32_t BMP_RGB = 0;
constexpr uint32_t BMP_BITFIELDS = 3;
// The 12-byte core header has 16-bit edges and 3-byte palette entries; every header of 40 bytes or
// more starts with the 40-byte layout.
constexpr uint32_t BMP_CORE_HEADER = 12;
constexpr uint32_t BMP_INFO_HEADER = 40;

// One colour channel under a bit mask, scaled to 0..255.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;
    // shift becomes the position of the lowest set bit and max the mask moved down to bit 0; for
    // the 16-bit red mask 0x7C00 that is shift 10 and max 31.
    explicit Channel(uint32_t m) : mask(m)
    {
        // A zero mask leaves max 0, so Get returns 0 for the channel, and the loop below, which
        // needs a set bit to stop, is not entered.
        if (!mask)
            return;
        while (!((mask >> shift) & 1))
            ++shift;
        max = mask >> shift;
    }
    uint8_t Get(uint32_t pixel) const
    {
        if (!max)
            return 0;
        // The 64-bit product keeps a full 32-bit channel times 255 from overflowing; red 16 under
        // 0x7C00 gives 16 * 255 / 31 = 131, and 31 gives 255.
        return static_cast<uint8_t>(static_cast<uint64_t>((pixel & mask) >> shift) * 255 / max);
    }
};

}  // namespace

PreviewImage ReadPreviewBitmap(ByteReader& reader)
{
    if (reader.U8() != 'B' || reader.U8() != 'M')
        reader.Fail("not a bitmap file");
    reader.Skip(8);
    uint32_t pixelOffset = reader.U32();
    // infoStart (14) anchors every later seek: the masks, the palette and the end of the header
    // are all found from it.
    size_t infoStart = reader.Position();
    uint32_t headerSize = reader.U32();
    int32_t width, height;
    uint16_t bits;
    uint32_t compression = BMP_RGB, colorsUsed = 0;
    size_t paletteEntrySize = 4;
    if (headerSize == BMP_CORE_HEADER) {
        width = reader.I16();
        height = reader.I16();
        reader.Skip(2);
        bits = reader.U16();
        paletteEntrySize = 3;
    } else if (headerSize >= BMP_INFO_HEADER) {
        width = reader.I32();
        height = reader.I32();
        reader.Skip(2);
        bits = reader.U16();
        compression = reader.U32();
        // Skips the image size and the two resolutions; the important-colour count after
        // colorsUsed is passed over by the seek to the header's end.
        reader.Skip(12);
        colorsUsed = reader.U32();
    } else {
        reader.Fail("unknown bitmap header size " + std::to_string(headerSize));
    }
    bool topDown = height < 0;
    // rows is 64-bit so that negating the smallest int32 height cannot overflow; the edge limit
    // then rejects it.
    int64_t rows = topDown ? -static_cast<int64_t>(height) : height;
    if (width <= 0 || rows <= 0 || width > PREVIEW_MAX_EDGE || rows > PREVIEW_MAX_EDGE)
        reader.Fail("bitmap size " + std::to_string(width) + " x " + std::to_string(rows) + " is not supported");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        reader.Fail(std::to_string(bits) + " bits a pixel are not supported");
    if (!(compression == BMP_RGB || (compression == BMP_BITFIELDS && (bits == 16 || bits == 32))))
        reader.Fail("compressed bitmaps are not supported");

    // Default masks are 8-8-8 for 32 bits and 5-5-5 for 16 bits; 24-bit pixels are read as bytes
    // and never use them.
    uint32_t masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
    if (bits == 16)
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    reader.Seek(infoStart + headerSize);
    if (compression == BMP_BITFIELDS) {
        // The masks sit 40 bytes into the info header: after a 40-byte header they follow it as 12
        // extra bytes, while in a larger header they lie inside it, so the palette starts after
        // whichever ends later.
        reader.Seek(infoStart + BMP_INFO_HEADER);
        for (uint32_t& m : masks)
            m = reader.U32();
        if (headerSize == BMP_INFO_HEADER)
            reader.Seek(infoStart + BMP_INFO_HEADER + 12);
        else
            reader.Seek(infoStart + headerSize);
    }
    std::vector<uint8_t> palette;
    if (bits <= 8) {
        // A colorsUsed of 0 means a full palette, and a count above what the depth allows is cut
        // to 2^bits, so a 4-bit file reads at most 16 entries.
        uint32_t entries = colorsUsed ? colorsUsed : (1u << bits);
        if (entries > (1u << bits))
            entries = 1u << bits;
        // 256 zeroed entries always cover any index masked to 8 bits or fewer; indices the file
        // does not list come out black.
        palette.assign(256 * 3, 0);
        for (uint32_t i = 0; i < entries; ++i) {
            // Entries are stored blue, green, red (plus a pad byte unless the header is a core
            // header) and are kept as RGB.
            palette[i * 3 + 2] = reader.U8();
            palette[i * 3 + 1] = reader.U8();
            palette[i * 3 + 0] = reader.U8();
            if (paletteEntrySize == 4)
                reader.Skip(1);
        }
    }
    Channel red(masks[0]), green(masks[1]), blue(masks[2]);

    // Rows are padded to 4 bytes: width 3 at 24 bits is 72 bits, (72 + 31) / 32 = 3 words, 12
    // bytes.
    size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    reader.Seek(pixelOffset);
    ByteReader pixels(reader.Data() + pixelOffset, reader.Remaining(), reader.Source());
    // Every row must fit in the bytes after pixelOffset before any pixel is read, so the loop
    // below indexes rows without further checks.
    if (stride * static_cast<size_t>(rows) > pixels.Size())
        reader.Fail("the pixel rows are cut short");
    PreviewImage image;
    image.width = width;
    image.height = static_cast<int>(rows);
    image.rgb.resize(static_cast<size_t>(width) * image.height * 3);
    const uint8_t* base = pixels.Data();
    for (int64_t y = 0; y < rows; ++y) {
        // Bottom-up files store the last picture row first, so output row y reads stored row rows
        // - 1 - y.
        const uint8_t* row = base + stride * static_cast<size_t>(topDown ? y : rows - 1 - y);
        uint8_t* out = image.rgb.data() + static_cast<size_t>(y) * width * 3;
        for (int32_t x = 0; x < width; ++x, out += 3) {
            if (bits <= 8) {
                size_t bit = static_cast<size_t>(x) * bits;
                // Pixels below 8 bits fill each byte from its high bits: at 4 bits x = 0 shifts by
                // 4 (high nibble) and x = 1 by 0; at 1 bit x = 3 shifts by 4.
                unsigned index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                out[0] = palette[index * 3], out[1] = palette[index * 3 + 1], out[2] = palette[index * 3 + 2];
            } else if (bits == 24) {
                out[0] = row[x * 3 + 2], out[1] = row[x * 3 + 1], out[2] = row[x * 3];
            } else {
                // 16- and 32-bit pixels are little-endian words split into components by the
                // channel masks.
                uint32_t p = bits == 16
                                 ? static_cast<uint32_t>(row[x * 2] | row[x * 2 + 1] << 8)
                                 : static_cast<uint32_t>(row[x * 4] | row[x * 4 + 1] << 8 | row[x * 4 + 2] << 16 |
                                                         static_cast<uint32_t>(row[x * 4 + 3]) << 24);
                out[0] = red.Get(p), out[1] = green.Get(p), out[2] = blue.Get(p);
            }
        }
    }
    return image;
}

bool LoadPreviewBitmap(const std::string& path, PreviewImage& image)
{
    std::vector<uint8_t> bytes;
    std::string error;
    // The cap refuses any file larger than the biggest supported preview; a load failure just
    // means no preview.
    if (!LoadFileBytes(ResolvePath(path), PREVIEW_MAX_FILE_BYTES, bytes, error))
        return false;
    try {
        ByteReader reader(bytes, path);
        // image is assigned only when decoding finishes, so a FormatError leaves it as it was.
        image = ReadPreviewBitmap(reader);
    } catch (const FormatError&) {
        return false;
    }
    return true;
}
