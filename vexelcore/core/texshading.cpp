// The shading information of the texture list's entries: defaults, the reader
// of ".tex" files and the operations that change a loaded texture's shader.

#include <algorithm>
#include <vector>

#include "bbmmanag.h"
#include "bkfileop.h"
#include "engine.h"
#include "filename.h"
#include "enginechecks.h"
#include "nativepath.h"
#include "path.h"
#include "shadingfile.h"
#include "shadinginfo.h"
#include "textfile.h"

namespace {

// Lines beyond this count are not read, even from a longer file.
constexpr size_t MAX_SHADING_LINES = 64;  // a shading file needs at most nine

String ShadingFileName(const String& name) { return ChangeFileExtension(name, "tex"); }

// A file that cannot be opened is reported and then read as empty text, so every line is missing.
// An empty line read at the end of the text ends the list; a blank line before the end stays as an
// empty entry, which keeps later lines at their numbers.
std::vector<String> ReadShadingLines(const String& file)
{
    std::vector<char> text;
    if (!ReadShadingFileText(file, text))
        BKERRORSTRING("Shader file could not be opened!", "ShaderFile", file);
    const int length = static_cast<int>(text.size());
    int position = 0;
    std::vector<String> lines;
    while (lines.size() < MAX_SHADING_LINES) {
        const String line = ReadLineFromMemory(text.data(), position, length);
        if (line.empty() && position >= length)
            break;
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

// Resets an entry to the plain diffuse shader: no extra textures, the file's parameters at 1.0 and
// any further ones at 0, the default material, and stage 0 drawing this texture itself with frame
// 1.
void TextureManager::SetDefaultShadingInfo(int index)
{
    SHADERTEXTURE& t = Texture[index];
    t.ShaderType = SHADER_DIFFUSE;
    t.ExtraTex1 = t.ExtraTex2 = TEX_NOT_IN_LIST;
    std::fill(t.ShaderParam, t.ShaderParam + SHADING_FILE_PARAMS, 1.0f);
    std::fill(t.ShaderParam + SHADING_FILE_PARAMS, std::end(t.ShaderParam), 0.0f);
    t.Material = MATERIAL_DEFAULT;
    Engine().CopyBasicShaderRenderstates(SHADER_DIFFUSE, TEX_NOT_IN_LIST, TEX_NOT_IN_LIST, t.NumPasses, &t.Stage[0],
                                         nullptr, nullptr);
    t.Stage[0].Stage[0].Texture = static_cast<BK3DTEXID>(index);
    t.Stage[0].Stage[0].Frame = 1;
}

void TextureManager::ReadShadingInfo(const String& name, int index)
{
    // Mostly a texture without its shading file: its folder's listing answers.
    ReadShadingInfo(name, index, ListedPathExists(ShadingFileName(name)));
}

void TextureManager::ReadShadingInfo(const String& name, int index, bool fileListed)
{
    std::vector<String> chain;
    ReadShadingInfoChain(name, index, fileListed, chain);
}

// chain holds the lower-case names of the files already read for this entry, so a
// use_shaderparams_from that leads back to one of them is reported instead of recursing. Every
// call starts from the defaults, takes the alpha variant when the image has alpha, and stops there
// when the file is not listed.
void TextureManager::ReadShadingInfoChain(const String& name, int index, bool fileListed, std::vector<String>& chain)
{
    BKASSERT_TEXT(Texture[index].Used, "Texture[tex].Used");
    SHADERTEXTURE& t = Texture[index];
    RenderEngine& e = Engine();
    const String file = ShadingFileName(name);
    SetDefaultShadingInfo(index);
    const bool alpha = t.BBM && t.BBM->PictureHasAlpha();
    if (alpha) {
        t.ShaderType = SHADER_DIFFUSEALPHA;
        e.CopyBasicShaderRenderstates(SHADER_DIFFUSEALPHA, TEX_NOT_IN_LIST, TEX_NOT_IN_LIST, t.NumPasses, &t.Stage[0],
                                      nullptr, nullptr);
    }
    if (!fileListed)
        return;

    // A file that names itself, directly or through others, would be read forever.
    const String key = StringToLower(file);
    if (std::find(chain.begin(), chain.end(), key) != chain.end())
        BKERRORSTRING("Shading info files name each other in a cycle (use_shaderparams_from)!", "ShaderFile", file);
    chain.push_back(key);

    SHADINGFILEINFO info;
    const String error =
        ParseShadingLines(ReadShadingLines(file), alpha, e.GetSpecularQuality(), e.GetEnvMapMode(), info);
    if (!error.empty())
        BKERRORSTRING(error, "ShaderFile", file);
    // A "standard" file keeps the defaults set above, alpha included.
    if (info.Standard)
        return;
    t.Material = info.Material;
    // The referenced file is read for this same entry starting from the defaults, so its settings
    // replace this file's; when it is not listed, only the defaults stay.
    if (!info.UseShaderParamsFrom.empty()) {
        ReadShadingInfoChain(info.UseShaderParamsFrom, index,
                             ListedPathExists(ShadingFileName(info.UseShaderParamsFrom)), chain);
        return;
    }
    t.ShaderType = info.ShaderType;
    for (int i = 0; i < SHADING_FILE_PARAMS; ++i)
        t.ShaderParam[i] = info.ShaderParam[i];
    const String own = Texture[index].Name;
    // "_self_" or the texture's own name points the extra texture at this entry without
    // ReferenceTexture; any other name is referenced.
    if (t.ShaderType == SHADER_SPECULARVERTEX || t.ShaderType == SHADER_SPECULARVERTEXALPHA) {
        if (info.SpecularTexture == "_self_" || SameNameIgnoringCase(info.SpecularTexture, own))
            t.ExtraTex1 = static_cast<BK3DTEXID>(index);
        else
            t.ExtraTex1 = static_cast<BK3DTEXID>(ReferenceTexture(info.SpecularTexture, 0));
    } else if (t.ShaderType == SHADER_SPECULARMAPPING) {
        if (SameNameIgnoringCase(info.SpecularMap, own))
            t.ExtraTex2 = static_cast<BK3DTEXID>(index);
        else
            t.ExtraTex2 = static_cast<BK3DTEXID>(ReferenceTexture(info.SpecularMap, 0));
        // Specular mapping always takes "ambience/morns.tga" as its first extra texture, beside
        // the map in the second.
        t.ExtraTex1 = static_cast<BK3DTEXID>(ReferenceTexture("ambience/morns.tga", 0));
    }
    // Render states for all three stages are built from the final shader and extra textures, then
    // stage 0 is pointed at this texture again.
    SHADERTEXTURE& entry = Texture[index];
    e.CopyBasicShaderRenderstates(entry.ShaderType, entry.ExtraTex1, entry.ExtraTex2, entry.NumPasses, &entry.Stage[0],
                                  &entry.Stage[1], &entry.Stage[2]);
    entry.Stage[0].Stage[0].Texture = static_cast<BK3DTEXID>(index);
    entry.Stage[0].Stage[0].Frame = 1;
}

// Drops the batch buffer and the references held for extra textures other than the entry itself.
// It then rereads the shading from otherName's file with the texture folder current. A batch
// buffer is built again when the new shader is in SHADER_BATCHED_MASK: diffuse (1), alpha test
// (2048) or alpha test double side (4096), together 0x1801.
void TextureManager::SetTextureShader(const String& name, const String& otherName)
{
    const BK3DTEXID id = GetTextureID(name);
    if (id == TEX_NOT_IN_LIST) {
        BKERRORSTRING("Error in rendering engine!\nTexture to assign new shader is not loaded!", "name", name);
        return;
    }
    SHADERTEXTURE& t = Texture[id];
    if (t.IsBatched) {
        delete t.BatchBuffer;
        t.BatchBuffer = nullptr;
        t.IsBatched = false;
    }
    // The entry itself is skipped, since ReadShadingInfoChain sets it without ReferenceTexture.
    for (BK3DTEXID extra : {t.ExtraTex1, t.ExtraTex2})
        if (extra != TEX_NOT_IN_LIST && extra != id)
            DereferenceTexture(Texture[extra].Name);
    BKDir->ChangeDir(Engine().TextureFolderKey);
    ReadShadingInfo(otherName, id);
    if (Texture[id].ShaderType & SHADER_BATCHED_MASK) {
        Texture[id].IsBatched = true;
        Texture[id].BatchBuffer = new TEXTUREBATCH;
    }
}

// Only shaders in SHADER_MULTIPASS_MASK take new parameters. 0x101FC covers codes 4 to 256 (env
// map, simple env map and their alpha forms, specular vertex, specular mapping, chrome) and
// SHADER_SPECULARVERTEXALPHA (0x10000).
void TextureManager::SetTextureShaderConstants(const String& name, float p0, float p1, float p2)
{
    const BK3DTEXID id = GetTextureID(name);
    if (id == TEX_NOT_IN_LIST) {
        BKERRORSTRING("Error in rendering engine!\nTexture to assign new shader constants is not loaded!", "name",
                      name);
        return;
    }
    if ((Texture[id].ShaderType & SHADER_MULTIPASS_MASK) == 0) {
        BKERRORSTRING(
            "Error in rendering engine!\nShader texture to assign new shader paramaters cannot be modified by "
            "parameters!",
            "name", name);
        return;
    }
    Texture[id].ShaderParam[0] = p0;
    Texture[id].ShaderParam[1] = p1;
    Texture[id].ShaderParam[2] = p2;
}

// Any value is stored as given, without a check against the MATERIAL_ constants.
void TextureManager::SetTextureMaterial(const String& name, uint8_t material)
{
    const BK3DTEXID id = GetTextureID(name);
    if (id == TEX_NOT_IN_LIST) {
        BKERRORSTRING("Error in rendering engine!\nTexture to assign material is not loaded!", "name", name);
        return;
    }
    Texture[id].Material = material;
}

// Returns 0, the same as MATERIAL_DEFAULT, after reporting an unknown name.
uint8_t TextureManager::GetTextureMaterialByName(const String& name)
{
    const BK3DTEXID id = GetTextureID(name);
    if (id == TEX_NOT_IN_LIST) {
        BKERRORSTRING("Error in rendering engine!\nTexture to return material is not loaded!", "name", name);
        return 0;
    }
    return Texture[id].Material;
}

// Returns a pointer to the entry's ShaderType field, through which the caller can read or change
// it; nullptr after reporting an unknown name.
int32_t* TextureManager::GetTextureShaderInfo(const String& name)
{
    const BK3DTEXID id = GetTextureID(name);
    if (id == TEX_NOT_IN_LIST) {
        BKERRORSTRING("Error in rendering engine!\nTexture to return shader pointer is not loaded!", "name", name);
        return nullptr;
    }
    return &Texture[id].ShaderType;
}
