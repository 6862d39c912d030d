#pragma once
// The texture manager: the engine's list of textures. Every part of the engine
// that draws with a texture refers to it by a 16-bit id, an index into this
// list. The first reference of a name loads its picture and its shading
// information; later references count up; dereferencing counts down and frees
// the entry at zero. Names are folded to lower case through the language's
// case table before they are stored or looked up.

#include <cstdint>
#include <memory>

#include "bbm.h"
#include "bkstring.h"
#include "ci_hashtable.h"
#include "matrix.h"
#include "renderstates.h"

class RenderEngine;

using BK3DTEXID = uint16_t;
constexpr int MAX_BBM_TEXTURES = 1024;
constexpr int NUM_STANDARD_TEXTURES = 10;
constexpr int NUM_LENSFLARE_TEXTURES = 3;
constexpr int TEXTURE_HASH_BUCKETS = 313;
constexpr int TEXTURE_HASH_KEYS = 10;
constexpr size_t TEXTURE_BATCH_BYTES = 24580;  // the renderer's per-texture batch buffer
// The texture log's file in the game root.
constexpr const char* TEXTURE_LOG_FILE = "texturelog.html";

// The per-texture batch buffer the renderer fills and flushes; the manager
// only makes it with its element count 0 and frees it.
struct TEXTUREBATCH {
    uint16_t Count = 0;
    SCREENVERTEX Vertices[768];  // three per triangle; only the first 3 x Count are ever read
};
static_assert(sizeof(TEXTUREBATCH) == TEXTURE_BATCH_BYTES);

constexpr int NUM_SHADER_PARAMS = 5;
constexpr int SHADING_FILE_PARAMS = 3;

struct SHADERTEXTURE {
    bool Used = false;
    String Name;
    int32_t TexRefCounter = 0;
    BBMPicture* BBM = nullptr;
    // Shading information (shadinginfo.h).
    int32_t ShaderType = 1;
    BK3DTEXID ExtraTex1 = TEX_NOT_IN_LIST;
    BK3DTEXID ExtraTex2 = TEX_NOT_IN_LIST;
    // Five shading parameters: the shading file fills the first three; the
    // projector also reads the fourth (silhouette width) and fifth (upside down).
    float ShaderParam[NUM_SHADER_PARAMS] = {1, 1, 1, 0, 0};
    BK3DMATRIX TextureMatrix;
    uint8_t Material = 0;
    int16_t NumPasses = 1;
    SHADERPASS Stage[MAX_SHADER_PASSES];
    bool IsBatched = false;
    TEXTUREBATCH* BatchBuffer = nullptr;
};

// The texture part of the engine object.
class TextureManager {
public:
    TextureManager();
    ~TextureManager();
    TextureManager(const TextureManager&) = delete;
    TextureManager& operator=(const TextureManager&) = delete;

    void InitTextureList();
    int ReferenceTexture(const char* name, float desaturation);
    int ReferenceTexture(const String& name, float desaturation)
    {
        return ReferenceTexture(name.c_str(), desaturation);
    }
    int ReferenceTextureString(const String& name, float desaturation);
    int ReferenceMemoryTexture(const char* name, float width, float height, const uint8_t* pixels, float desaturation);
    void DereferenceTexture(const char* name);
    void DereferenceTexture(const String& name) { DereferenceTexture(name.c_str()); }
    bool IsTextureLoaded(const String& name) const;
    BK3DTEXID GetTextureID(const String& name) const;
    int GetTextureRefCount(const String& name) const;
    String GetTextureName(BK3DTEXID id) const;
    bool IsTextureIdUsed(BK3DTEXID id) const { return id < MAX_BBM_TEXTURES && Texture[id].Used; }
    BBMPicture* GetTexturePicture(const String& name) const;
    SHADERTEXTURE& GetTextureEntry(BK3DTEXID id);
    int64_t GetTotalTextureMemory() const;
    int32_t GetNumTextures() const { return NumTextures; }
    void LoadStandardTextures();
    void FreeStandardTextures();
    // Writes TEXTURE_LOG_FILE whole; one that cannot be written is reported in
    // the log and on the screen. Returns NumTextures.
    int32_t WriteTextureLog();
    void CheckTextureLeaks();
    void ReleaseAllTextures();
    void FillGammaCompensationTexture(const String& name);

    // Shading information of the entries (shadinginfo.cpp).
    void SetDefaultShadingInfo(int index);
    void ReadShadingInfo(const String& name, int index);
    // The same for a caller that has just looked in the folder's listing for
    // the shading file (fileListed: it is there).
    void ReadShadingInfo(const String& name, int index, bool fileListed);
    void SetTextureShader(const String& name, const String& otherName);
    void SetTextureShaderConstants(const String& name, float p0, float p1, float p2);
    void SetTextureMaterial(const String& name, uint8_t material);
    uint8_t GetTextureMaterialByName(const String& name);
    int32_t* GetTextureShaderInfo(const String& name);
    int32_t* GetTextureShaderType(BK3DTEXID id) { return &Texture[id].ShaderType; }
    uint8_t GetTextureMaterial(BK3DTEXID id) const { return Texture[id].Material; }

    int32_t NumTextures = 0;
    std::unique_ptr<SHADERTEXTURE[]> Texture;
    BK3DTEXID FadeTexture = TEX_NOT_IN_LIST;
    BK3DTEXID WhiteTexture = TEX_NOT_IN_LIST;
    BK3DTEXID SpecularTexture = TEX_NOT_IN_LIST;
    BK3DTEXID CoronaTexture = TEX_NOT_IN_LIST;
    BK3DTEXID CoronaDiffuseTexture = TEX_NOT_IN_LIST;
    BK3DTEXID FlareDiffuseTexture = TEX_NOT_IN_LIST;
    BK3DTEXID LensFlareTexture[NUM_LENSFLARE_TEXTURES] = {TEX_NOT_IN_LIST, TEX_NOT_IN_LIST, TEX_NOT_IN_LIST};
    BK3DTEXID LensMiscTexture = TEX_NOT_IN_LIST;

private:
    RenderEngine& Engine();
    const RenderEngine& Engine() const;
    int TakeFreeEntry(const String& folded, bool writeLogWhenFull);
    int ReferenceFolded(const String& folded, float desaturation, bool writeLogWhenFull);
    void ReadShadingInfoChain(const String& name, int index, bool fileListed, std::vector<String>& chain);
};

// The names of the standard textures, in the order they are referenced.
extern const char* const StandardTextureNames[NUM_STANDARD_TEXTURES];

// The texture names, folded, with their list index (one table for the whole run).
CharIntHashTable& TextureHashTable();

// Text escaped for HTML: & < > " and ' become entities.
String EscapeHTML(const String& text);
