#pragma once
// Texture images as both drivers keep them: the mip levels of a decoded .tga or
// .dds file (or of an empty texture) in memory, and the level locks that hand
// them out as top-down rows of 32-bit B, G, R, A bytes. Levels of DXT textures
// stay compressed; a lock decompresses the locked level (libsquish).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Largest width or height of a texture the drivers accept from a file.
constexpr int MAX_TEXTURE_SIZE = 8192;
// The largest texture file read: six faces of the largest size at 32 bits a
// pixel with all their mip levels (a third more), and room for the headers.
constexpr uint64_t MAX_TEXTURE_FILE_BYTES =
    6 * (uint64_t{MAX_TEXTURE_SIZE} * MAX_TEXTURE_SIZE * 4 * 4 / 3) + 65536;

enum class TextureBlocks { None, DXT1, DXT3, DXT5 };

// Bytes that a resize leaves as they are: a level's pixels are written whole
// right after, so zeroing them first would only cost time.
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <class U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept
    {
    }
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using PixelBytes = std::vector<uint8_t, UninitialisedAllocator<uint8_t>>;

struct TextureLevel {
    int Width = 0;
    int Height = 0;
    PixelBytes Data;  // BGRA rows, top first; or DXT blocks
};

class TextureImage {
public:
    // Decodes a .tga or .dds file (by its contents, not its name). With mipmaps
    // the image gets its full chain of levels (a .dds keeps its own chain);
    // without, only the top level. False with a message when it cannot. The
    // name is opened as written; one not found so is looked for component by
    // component ignoring case (ResolvePath), as the game's names are.
    bool LoadFile(const std::string& path, bool mipmaps, std::string& error);
    bool Decode(const std::vector<uint8_t>& bytes, const std::string& source, bool mipmaps, std::string& error);
    // An empty (zeroed) image of one level.
    void CreateEmpty(int width, int height, bool hasAlpha);

    int Width() const { return levels_.empty() ? 0 : levels_[0].Width; }
    int Height() const { return levels_.empty() ? 0 : levels_[0].Height; }
    bool HasAlpha() const { return hasAlpha_; }
    TextureBlocks Blocks() const { return blocks_; }
    int LevelCount() const { return static_cast<int>(levels_.size()); }
    const TextureLevel& Level(int i) const { return levels_[static_cast<size_t>(i)]; }

    // Locks a level: its BGRA rows (decompressed for DXT), null past the last
    // level. Unlock answers whether the level's own data changed (an
    // uncompressed level is handed out in place; a DXT level as a copy whose
    // changes are dropped).
    uint8_t* LockLevel(int level, int& width, int& height, int& pitch);
    bool UnlockLevel(int level);

    // The BGRA rows of a level (decompressed when needed).
    PixelBytes LevelPixels(int level) const;

private:
    bool DecodeTGA(const std::vector<uint8_t>& bytes, const std::string& source, std::string& error);
    bool DecodeDDS(const std::vector<uint8_t>& bytes, const std::string& source, bool mipmaps, std::string& error);
    void BuildMipChain();

    std::vector<TextureLevel> levels_;
    bool hasAlpha_ = false;
    TextureBlocks blocks_ = TextureBlocks::None;
    PixelBytes lockCopy_;
    int lockedLevel_ = -1;
};

// Size in bytes of one level of DXT blocks.
size_t DxtLevelSize(TextureBlocks blocks, int width, int height);
