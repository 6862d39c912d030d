// Decoding of .tga and .dds files into mip levels, and level locks.

#include "textureimage.h"

#include "bytereader.h"
#include "nativepath.h"
#include "stbtga.h"

#include <squish.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t DDS_MAGIC = 0x20534444;  // "DDS "
constexpr uint32_t DDS_HEADER_SIZE = 124;
// A DDS header flag: mipCount is honoured only when this flag is set.
constexpr uint32_t DDSD_MIPMAPCOUNT = 0x20000;
constexpr uint32_t DDPF_ALPHAPIXELS = 0x1;
constexpr uint32_t DDPF_FOURCC = 0x4;
constexpr uint32_t DDPF_RGB = 0x40;
constexpr uint32_t DDPF_LUMINANCE = 0x20000;
// Caps how many DDS levels are read, whatever the header claims.
constexpr int MAX_DDS_LEVELS = 16;
// One run-length packet covers at most 128 pixels.
constexpr size_t TGA_MAX_RUN = 128;  // pixels of one run-length packet
constexpr uint8_t TGA_TOP_FIRST = 0x20;  // descriptor bit: the first row stored is the top one
constexpr uint8_t TGA_RUN_PACKET = 0x80; // packet header bit: one pixel repeated

// Packs the first character into the lowest byte, matching the little-endian U32 that ByteReader
// reads from the file.
constexpr uint32_t FourCC(char a, char b, char c, char d)
{
    return static_cast<uint32_t>(a) | (static_cast<uint32_t>(b) << 8) | (static_cast<uint32_t>(c) << 16) |
           (static_cast<uint32_t>(d) << 24);
}

// Any kind other than DXT1 and DXT3 decodes as DXT5, so only block-compressed images may call
// this.
int SquishFlags(TextureBlocks blocks)
{
    switch (blocks) {
    case TextureBlocks::DXT1: return squish::kDxt1;
    case TextureBlocks::DXT3: return squish::kDxt3;
    default: return squish::kDxt5;
    }
}

// Value of a channel given by a bit mask, scaled to 0..255.
uint8_t MaskedChannel(uint32_t pixel, uint32_t mask)
{
    // A zero mask yields 0. Any other mask holds a set bit, so the shift loop below ends. For
    // example, with mask 0xF800: shift is 11 and max is 31, so v = 31 gives 255 and v = 16 gives
    // (4080 + 15) / 31 = 132.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0)
        ++shift;
    uint32_t max = mask >> shift;
    uint32_t v = (pixel & mask) >> shift;
    return static_cast<uint8_t>((v * 255u + max / 2) / max);
}

// A 2 x 2 box filter. Source coordinates are clamped, so a source of width 1 reuses its only
// column; for example, 1 x 4 becomes 1 x 2 with x0 = x1 = 0. With an odd size the last row or
// column is left out: 5 goes to 2, sampling 0 to 3.
PixelBytes HalfLevel(const TextureLevel& src, int w, int h)
{
    PixelBytes out(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        int y0 = std::min(y * 2, src.Height - 1), y1 = std::min(y * 2 + 1, src.Height - 1);
        for (int x = 0; x < w; ++x) {
            int x0 = std::min(x * 2, src.Width - 1), x1 = std::min(x * 2 + 1, src.Width - 1);
            for (int c = 0; c < 4; ++c) {
                auto at = [&](int px, int py) {
                    return static_cast<unsigned>(
                        src.Data[(static_cast<size_t>(py) * static_cast<size_t>(src.Width) + static_cast<size_t>(px)) *
                                     4 +
                                 static_cast<size_t>(c)]);
                };
                unsigned sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
                // Adding 2 before dividing by 4 rounds to the nearest value; for example, a sum of
                // 6 gives 2.
                out[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 +
                    static_cast<size_t>(c)] = static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}

// Copies one stored pixel of 3 or 4 bytes (blue, green, red[, alpha]) as BGRA.
inline void PutPixel(uint8_t* out, const uint8_t* in, size_t bytes)
{
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[2];
    out[3] = bytes == 4 ? in[3] : 255;
}

// True-colour TGA pixels (24 or 32 bits, stored or run-length coded) straight
// into BGRA rows, top first: the file already keeps blue, green, red, alpha.
// Run-length packets may run on into the next row. False when the data ends
// before the last pixel.
bool DecodeTrueColourTGA(const uint8_t* data, size_t size, int width, int height, int bits, bool runLength,
                         bool topFirst, PixelBytes& out)
{
    const size_t bytes = static_cast<size_t>(bits) / 8;
    const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
    const size_t rowBytes = w * 4;
    out.resize(w * h * 4);
    auto row = [&](size_t stored) { return out.data() + (topFirst ? stored : h - 1 - stored) * rowBytes; };
    if (!runLength) {
        if (size < w * h * bytes)
            return false;
        for (size_t y = 0; y < h; ++y, data += w * bytes) {
            uint8_t* dst = row(y);
            // 32-bit pixels already have the output layout, so whole rows are copied.
            if (bytes == 4)
                std::memcpy(dst, data, rowBytes);
            else
                for (size_t x = 0; x < w; ++x)
                    PutPixel(dst + x * 4, data + x * bytes, bytes);
        }
        return true;
    }
    const uint8_t* end = data + size;
    size_t x = 0, y = 0;
    while (y < h) {
        if (data == end)
            return false;
        const uint8_t header = *data++;
        // The low 7 bits hold count - 1, so a packet covers 1 to 128 pixels.
        const size_t count = static_cast<size_t>(header & 0x7F) + 1;
        const bool run = (header & TGA_RUN_PACKET) != 0;
        // A run packet needs one pixel's bytes; a raw packet needs count pixels' bytes.
        if (static_cast<size_t>(end - data) < (run ? bytes : count * bytes))
            return false;
        // y < h stops a packet that reaches past the last pixel; the extra pixels are ignored.
        for (size_t i = 0; i < count && y < h; ++i) {
            PutPixel(row(y) + x * 4, data, bytes);
            if (!run)
                data += bytes;
            if (++x == w)
                x = 0, ++y;
        }
        if (run)
            data += bytes;
    }
    return true;
}

}  // namespace

// Counts 4 x 4 blocks, rounding up with at least one block in each direction; DXT1 blocks take 8
// bytes and the others 16. For example, 10 x 6 in DXT5 is 3 x 2 blocks of 16 bytes, 96 bytes.
size_t DxtLevelSize(TextureBlocks blocks, int width, int height)
{
    size_t bw = static_cast<size_t>(std::max(1, (width + 3) / 4));
    size_t bh = static_cast<size_t>(std::max(1, (height + 3) / 4));
    return bw * bh * (blocks == TextureBlocks::DXT1 ? 8u : 16u);
}

bool TextureImage::LoadFile(const std::string& path, bool mipmaps, std::string& error)
{
    std::vector<uint8_t> bytes;
    const std::string native = NativeSeparators(path);
    if (LoadFileBytes(native, MAX_TEXTURE_FILE_BYTES, bytes, error))
        return Decode(bytes, native, mipmaps, error);
    // An exact name wins in every component: only a name that does not open as
    // written may lead elsewhere.
    const std::string resolved = ResolvePath(path);
    // error holds the failure of the last attempt: the native path when no other path resolves,
    // otherwise the resolved one.
    if (resolved == native || !LoadFileBytes(resolved, MAX_TEXTURE_FILE_BYTES, bytes, error))
        return false;
    return Decode(bytes, resolved, mipmaps, error);
}

// The state is reset first, so any failure leaves an image with no levels. Format errors thrown by
// ByteReader's Fail are caught and returned as error text.
bool TextureImage::Decode(const std::vector<uint8_t>& bytes, const std::string& source, bool mipmaps,
                          std::string& error)
{
    levels_.clear();
    hasAlpha_ = false;
    blocks_ = TextureBlocks::None;
    lockedLevel_ = -1;
    try {
        bool ok;
        // Anything shorter than 4 bytes, or without the DDS magic, is treated as TGA.
        if (bytes.size() >= 4 && ByteReader(bytes, source).U32() == DDS_MAGIC)
            ok = DecodeDDS(bytes, source, mipmaps, error);
        else
            ok = DecodeTGA(bytes, source, error);
        if (!ok) {
            levels_.clear();
            return false;
        }
    } catch (const FormatError& e) {
        levels_.clear();
        error = e.what();
        return false;
    }
    // A chain is built only when mipmaps are requested for a single uncompressed level, which
    // covers TGA files and DDS files without stored mip levels.
    if (mipmaps && blocks_ == TextureBlocks::None && levels_.size() == 1)
        BuildMipChain();
    return true;
}

// Reads the 18-byte header, then skips the image id. Accepted types are 1, 2, 3, 9, 10 and 11. 24-
// and 32-bit true colour is decoded here; every other accepted kind goes through stb_image, which
// parses the file again from its start.
bool TextureImage::DecodeTGA(const std::vector<uint8_t>& bytes, const std::string& source, std::string& error)
{
    ByteReader r(bytes, source);
    uint8_t idLength = r.U8();
    uint8_t colorMapType = r.U8();
    uint8_t imageType = r.U8();
    r.Skip(5);  // colour-map first entry, length, entry size
    r.Skip(4);  // origin
    int width = r.U16();
    int height = r.U16();
    uint8_t bits = r.U8();
    uint8_t descriptor = r.U8();
    r.Skip(idLength);
    if (colorMapType > 1 ||
        (imageType != 1 && imageType != 2 && imageType != 3 && imageType != 9 && imageType != 10 && imageType != 11))
        r.Fail("not a TGA image (type " + std::to_string(imageType) + ")");
    if (width <= 0 || height <= 0)
        r.Fail("TGA image without pixels");
    if (width > MAX_TEXTURE_SIZE || height > MAX_TEXTURE_SIZE)
        r.Fail("TGA image too large");
    // The pixels must be there before any memory is given to them: stored
    // pixels need their bytes, run-length packets hold at most 128 pixels.
    size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    size_t pixelBytes = std::max<size_t>(1, (bits + 7u) / 8u);
    // A lower bound checked before memory is allocated. For stored pixels, every pixel needs its
    // bytes. For run-length data, each remaining byte could at most be a header covering 128
    // pixels; for example, 256 x 256 pixels need at least 512 bytes.
    if (imageType >= 9 ? pixels > r.Remaining() * TGA_MAX_RUN : pixels * pixelBytes > r.Remaining())
        r.Fail("TGA image data cut short");

    TextureLevel level;
    const bool trueColour = colorMapType == 0 && (imageType == 2 || imageType == 10) && (bits == 24 || bits == 32);
    if (trueColour) {
        level.Width = width;
        level.Height = height;
        if (!DecodeTrueColourTGA(bytes.data() + (bytes.size() - r.Remaining()), r.Remaining(), width, height, bits,
                                 imageType == 10, (descriptor & TGA_TOP_FIRST) != 0, level.Data)) {
            error = source + ": broken TGA image";
            return false;
        }
    } else {
        int w = 0, h = 0;
        uint8_t* rgba = DecodeTgaRgba(bytes.data(), bytes.size(), w, h);
        if (!rgba) {
            error = source + ": broken TGA image";
            return false;
        }
        level.Width = w;
        level.Height = h;
        level.Data.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        // stb_image returns RGBA, so red and blue swap places to give BGRA.
        for (size_t i = 0; i < level.Data.size(); i += 4) {
            level.Data[i + 0] = rgba[i + 2];
            level.Data[i + 1] = rgba[i + 1];
            level.Data[i + 2] = rgba[i + 0];
            level.Data[i + 3] = rgba[i + 3];
        }
        FreeTgaRgba(rgba);
    }
    // Alpha is reported for 32-bit pixels or when the descriptor's low four bits give attribute
    // bits.
    hasAlpha_ = bits == 32 || (descriptor & 0x0F) != 0;
    levels_.push_back(std::move(level));
    return true;
}

// Failures are thrown through r.Fail, so error is never written here.
bool TextureImage::DecodeDDS(const std::vector<uint8_t>& bytes, const std::string& source, bool mipmaps,
                             std::string& error)
{
    (void)error;
    ByteReader r(bytes, source);
    r.U32();  // magic
    if (r.U32() != DDS_HEADER_SIZE)
        r.Fail("DDS header size is not 124");
    uint32_t flags = r.U32();
    int height = static_cast<int>(r.U32());
    int width = static_cast<int>(r.U32());
    r.U32();  // pitch or linear size
    r.U32();  // depth
    uint32_t mipCount = r.U32();
    r.Skip(11 * 4);
    r.U32();  // pixel-format size
    uint32_t pfFlags = r.U32();
    uint32_t fourCC = r.U32();
    uint32_t bitCount = r.U32();
    uint32_t rMask = r.U32(), gMask = r.U32(), bMask = r.U32(), aMask = r.U32();
    r.Skip(5 * 4);  // caps, reserved
    if (width <= 0 || height <= 0)
        r.Fail("DDS image without pixels");
    if (width > MAX_TEXTURE_SIZE || height > MAX_TEXTURE_SIZE)
        r.Fail("DDS image too large");

    // For example, flags with DDSD_MIPMAPCOUNT and mipCount 20 read at most 16 levels, and only 1
    // level when mipmaps is false.
    int levelCount = (flags & DDSD_MIPMAPCOUNT) && mipCount > 0 ? static_cast<int>(mipCount) : 1;
    levelCount = std::min(levelCount, MAX_DDS_LEVELS);
    if (!mipmaps)
        levelCount = 1;

    if (pfFlags & DDPF_FOURCC) {
        if (fourCC == FourCC('D', 'X', 'T', '1'))
            blocks_ = TextureBlocks::DXT1;
        else if (fourCC == FourCC('D', 'X', 'T', '2') || fourCC == FourCC('D', 'X', 'T', '3'))
            blocks_ = TextureBlocks::DXT3;
        else if (fourCC == FourCC('D', 'X', 'T', '4') || fourCC == FourCC('D', 'X', 'T', '5'))
            blocks_ = TextureBlocks::DXT5;
        else
            r.Fail("DDS compression not supported");
        // DXT1 is always reported without alpha.
        hasAlpha_ = blocks_ != TextureBlocks::DXT1;
        int w = width, h = height;
        for (int i = 0; i < levelCount; ++i) {
            TextureLevel level;
            level.Width = w;
            level.Height = h;
            const std::vector<uint8_t> blocks = r.Bytes(DxtLevelSize(blocks_, w, h));
            level.Data.assign(blocks.begin(), blocks.end());
            levels_.push_back(std::move(level));
            // The chain stops at 1 x 1 even when the header lists more levels; for example, 8 x 2
            // gives 8 x 2, 4 x 1, 2 x 1 and 1 x 1.
            if (w == 1 && h == 1)
                break;
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
        }
        return true;
    }
    // Accepts RGB or luminance pixels of 8, 16, 24 or 32 bits; the masks then pick each channel.
    if (!(pfFlags & (DDPF_RGB | DDPF_LUMINANCE)) ||
        (bitCount != 16 && bitCount != 24 && bitCount != 32 && bitCount != 8))
        r.Fail("DDS pixel format not supported");
    hasAlpha_ = (pfFlags & DDPF_ALPHAPIXELS) && aMask != 0;
    bool luminance = (pfFlags & DDPF_LUMINANCE) != 0;
    size_t bytesPerPixel = bitCount / 8;
    int w = width, h = height;
    for (int i = 0; i < levelCount; ++i) {
        TextureLevel level;
        level.Width = w;
        level.Height = h;
        size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
        std::vector<uint8_t> raw = r.Bytes(count * bytesPerPixel);
        level.Data.resize(count * 4);
        for (size_t p = 0; p < count; ++p) {
            // Bytes are assembled little-endian, lowest byte first.
            uint32_t v = 0;
            for (size_t b = 0; b < bytesPerPixel; ++b)
                v |= static_cast<uint32_t>(raw[p * bytesPerPixel + b]) << (8 * b);
            uint8_t red = MaskedChannel(v, rMask);
            // For luminance, the red mask gives the grey value, which is copied to green and blue.
            uint8_t green = luminance ? red : MaskedChannel(v, gMask);
            uint8_t blue = luminance ? red : MaskedChannel(v, bMask);
            level.Data[p * 4 + 0] = blue;
            level.Data[p * 4 + 1] = green;
            level.Data[p * 4 + 2] = red;
            level.Data[p * 4 + 3] = hasAlpha_ ? MaskedChannel(v, aMask) : 255;
        }
        levels_.push_back(std::move(level));
        if (w == 1 && h == 1)
            break;
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    return true;
}

// Pixels start as zero, so transparent black, and sizes below 1 become 1.
void TextureImage::CreateEmpty(int width, int height, bool hasAlpha)
{
    levels_.clear();
    blocks_ = TextureBlocks::None;
    hasAlpha_ = hasAlpha;
    lockedLevel_ = -1;
    TextureLevel level;
    level.Width = std::max(1, width);
    level.Height = std::max(1, height);
    level.Data.assign(static_cast<size_t>(level.Width) * static_cast<size_t>(level.Height) * 4, 0);
    levels_.push_back(std::move(level));
}

// For example, 4 x 1 adds 2 x 1 and 1 x 1, giving 3 levels. src is read only before push_back,
// which may move levels_.
void TextureImage::BuildMipChain()
{
    while (levels_.back().Width > 1 || levels_.back().Height > 1) {
        const TextureLevel& src = levels_.back();
        TextureLevel next;
        next.Width = std::max(1, src.Width / 2);
        next.Height = std::max(1, src.Height / 2);
        next.Data = HalfLevel(src, next.Width, next.Height);
        levels_.push_back(std::move(next));
    }
}

// Returns a copy in BGRA order. Blocks are decompressed by squish into RGBA, and then red and blue
// are swapped.
PixelBytes TextureImage::LevelPixels(int level) const
{
    const TextureLevel& l = Level(level);
    if (blocks_ == TextureBlocks::None)
        return l.Data;
    PixelBytes rgba(static_cast<size_t>(l.Width) * static_cast<size_t>(l.Height) * 4);
    squish::DecompressImage(rgba.data(), l.Width, l.Height, l.Data.data(), SquishFlags(blocks_));
    for (size_t i = 0; i < rgba.size(); i += 4)
        std::swap(rgba[i], rgba[i + 2]);
    return rgba;
}

// Uncompressed levels are locked in place. Block-compressed levels hand out a decompressed copy,
// and edits to it are never compressed back. Only one lock is remembered: locking another level
// replaces lockedLevel_.
uint8_t* TextureImage::LockLevel(int level, int& width, int& height, int& pitch)
{
    if (level < 0 || level >= LevelCount())
        return nullptr;
    TextureLevel& l = levels_[static_cast<size_t>(level)];
    width = l.Width;
    height = l.Height;
    pitch = l.Width * 4;
    lockedLevel_ = level;
    if (blocks_ == TextureBlocks::None)
        return l.Data.data();
    lockCopy_ = LevelPixels(level);
    return lockCopy_.data();
}

// Returns true only for the locked, uncompressed level, which tells the caller to upload it again.
// A compressed lock frees its copy and returns false.
bool TextureImage::UnlockLevel(int level)
{
    if (level != lockedLevel_)
        return false;
    lockedLevel_ = -1;
    if (blocks_ != TextureBlocks::None) {
        lockCopy_.clear();
        lockCopy_.shrink_to_fit();
        return false;
    }
    return true;
}
