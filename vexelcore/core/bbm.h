#pragma once
// BBMPicture: the engine's texture image, one or more device textures of the
// render driver (one per animation frame) made from a ".dds" or ".tga" file of
// the texture folder or from pixels in memory. At reduced texture quality the
// loader makes half- or quarter-size TGA copies in "medium_detail_textures" or
// "low_detail_textures" beside the textures and loads those. Every locked
// level is 32-bit BGRA, so the pixel operations step 4 bytes per pixel.

#include <cstdint>
#include <vector>

#include "bkstring.h"
#include "rendrv/rendrvinterface.h"

constexpr int BBM_MAX_FRAMES = 256;

// The game folder a texture name may not leave; set by the engine when the
// game directory exists ("" while there is none: nothing is refused).
extern String TextureGameRoot;

// True when the name lies outside the texture game root: a relative name is
// taken from the folder of the key changed into last (BKDir), by its text, so
// ".." steps and the key's own depth decide; an absolute name is compared with
// the root as the system names it.
bool TextureNameLeavesGameFolder(const String& name);

// Reads the words of a shading file (".tex") that concern the image:
// "has_alpha" sets hasAlpha to 1, "disable_mipmapping" sets noMip; a missing
// file changes nothing.
void ReadImageOptions(const String& texName, int32_t& hasAlpha, bool& noMip);

// Writes level `level` of the texture as a 32-bit TGA (rows from the last to
// the first); false when the level cannot be locked or the file written.
bool WriteTGA(const String& path, DriverTexture* texture, uint32_t level);

class BBMPicture {
public:
    BBMPicture() = default;
    ~BBMPicture();
    BBMPicture(const BBMPicture&) = delete;
    BBMPicture& operator=(const BBMPicture&) = delete;

    // From the files of texture name N in the current folder (the texture folder).
    void LoadBBM(const String& name, uint8_t quality, bool* loadedDDS = nullptr);
    // One frame from width x height 32-bit pixels (rows without gaps).
    void CreatePictureFromMemory(int width, int height, const uint8_t* pixels);

    float GetPictureWidth() const { return Width; }
    float GetPictureHeight() const { return Height; }
    bool PictureHasAlpha() const { return HasAlpha != 0; }
    int GetPictureFrameCount() const;
    bool HasSingleFrame() const { return Texture.size() <= 1; }
    int GetPictureMipCount() const { return 1; }
    DriverTexture* GetPictureFrame(int i) const { return Texture.at(static_cast<size_t>(i)); }
    int32_t GetPictureMemorySize() const;
    // Frame n (1-based; 0 or beyond the last frame: the last) to the stage.
    void BindPictureToStage(uint32_t stage, int frame) const;

    void Desaturate(const float* colorAdjustment, float desaturation);
    void ApplyColourCurves(int count, const float* x0, const float* y0, const float* x1, const float* y1,
                           const float* x2, const float* y2);
    void Tint(uint32_t colour);
    void LoadAlpha(const String& file);
    void Combine(const BBMPicture& other);
    void SavePictureTGA(const String& path) const;

    float Width = 0;
    float Height = 0;
    int32_t BytesPerPixel = 4;
    int32_t HasAlpha = 0;
    std::vector<DriverTexture*> Texture;
    bool IsDDS = false;
    String Path;
    bool HasShadingFile = false;  // the folder listed the name's ".tex" file when it loaded

private:
    void ReleaseFrames();
    template <class F>
    void ForEachLevel(F&& f);
};

// The reduced copy folder + file of source at quality 1 (half) or 2 (quarter),
// made once when missing.
void UpdateLowResTexture(const String& file, const String& folder, const String& source, uint8_t quality);
