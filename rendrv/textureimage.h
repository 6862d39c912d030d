#pragma once
// Texture images as both drivers keep them: the mip levels of a decoded .tga or
// .dds file (or of an empty texture) in memory, and the level locks that hand
// them out as top-down rows of 32-bit B, G, R, A bytes. Levels of DXT textures
// stay compressed; a lock decompresses the locked level (libsquish).

#include <cstdint>
#include <string>
#include <vector>

// Largest width or height of a texture the drivers accept from a file.
constexpr int MAX_TEXTURE_SIZE = 8192;

enum class TextureBlocks { None, DXT1, DXT3, DXT5 };

struct TextureLevel {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Data;  // BGRA rows, top first; or DXT blocks
};

class TextureImage {
public:
    // Decodes a .tga or .dds file (by its contents, not its name). With mipmaps
    // the image gets its full chain of levels (a .dds keeps its own chain);
    // without, only the top level. False with a message when it cannot.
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
    std::vector<uint8_t> LevelPixels(int level) const;

private:
    bool DecodeTGA(const std::vector<uint8_t>& bytes, const std::string& source, std::string& error);
    bool DecodeDDS(const std::vector<uint8_t>& bytes, const std::string& source, bool mipmaps, std::string& error);
    void BuildMipChain();

    std::vector<TextureLevel> levels_;
    bool hasAlpha_ = false;
    TextureBlocks blocks_ = TextureBlocks::None;
    std::vector<uint8_t> lockCopy_;
    int lockedLevel_ = -1;
};

// Size in bytes of one level of DXT blocks.
size_t DxtLevelSize(TextureBlocks blocks, int width, int height);
