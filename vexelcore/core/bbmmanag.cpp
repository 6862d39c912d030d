/*
 * Keeps the engine's fixed table of MAX_BBM_TEXTURES texture entries, each found by its
 * case-folded name through a hash table that maps to the entry index. The Reference methods return
 * an existing index with one more reference, or take the first free entry and load a picture into
 * it. DereferenceTexture counts down and, at zero, frees the picture, the batch buffer and the
 * entry's extra textures. TextureManager is used as part of a RenderEngine: it reaches engine
 * options, folder keys and colour maps through Engine(). InitTextureList must run before any
 * reference is taken. LoadStandardTextures expects an empty table.
 */
#include "bbmmanag.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine.h"
#include "filename.h"
#include "enginechecks.h"
#include "filesave.h"
#include "locengine.h"
#include "logfile.h"
#include "nativepath.h"
#include "path.h"
#include "shadinginfo.h"

// The order must match the id pointers in LoadStandardTextures, which pairs the two arrays by
// position.
const char* const StandardTextureNames[NUM_STANDARD_TEXTURES] = {
    "gfx/fadein.tga",       "colwhite.tga",    "gfx/specular.tga", "gfx/corona.tga",  "gfx/coronadiffuse.tga",
    "gfx/flarediffuse.tga", "gfx/lensfl1.tga", "gfx/lensfl2.tga",  "gfx/lensfl3.tga", "gfx/lensmisc.tga"};

CharIntHashTable& TextureHashTable()
{
    static auto* table = new CharIntHashTable(TEXTURE_HASH_BUCKETS, TEXTURE_HASH_KEYS);  // lives for the whole run
    return *table;
}

// Texture names are user text placed into the HTML log, so these five characters are replaced.
String EscapeHTML(const String& text)
{
    String out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

namespace {

// Case is folded through the localisation table rather than the C locale, so BKLocalize must exist
// before any texture is referenced by char pointer.
String FoldThroughCaseTable(const char* name)
{
    BKASSERT_TEXT(BKLocalize != nullptr, "BKLocalize");
    String folded = name;
    for (char& c : folded)
        c = static_cast<char>(BKLocalize->Upper2Lower[static_cast<uint8_t>(c)]);
    return folded;
}

String FloatText(float v)
{
    char buffer[32];
    // %g keeps whole sizes short: 256.0f prints as "256".
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
    return buffer;
}

}  // namespace

TextureManager::TextureManager() : Texture(new SHADERTEXTURE[MAX_BBM_TEXTURES]) {}

// Deleting null pointers does nothing, so entries that were never used or were already freed are
// fine here.
TextureManager::~TextureManager()
{
    for (int i = 0; i < MAX_BBM_TEXTURES; ++i) {
        delete Texture[i].BBM;
        delete Texture[i].BatchBuffer;
    }
}

// Valid only while this object is the TextureManager part of a RenderEngine; the static_cast does
// no check.
RenderEngine& TextureManager::Engine() { return static_cast<RenderEngine&>(*this); }
const RenderEngine& TextureManager::Engine() const { return static_cast<const RenderEngine&>(*this); }

SHADERTEXTURE& TextureManager::GetTextureEntry(BK3DTEXID id)
{
    // Only the upper bound is asserted.
    BKASSERT_TEXT(id < MAX_BBM_TEXTURES, "textureid<MAX_BBM_TEXTURES");
    return Texture[id];
}

void TextureManager::InitTextureList()
{
    WriteLog("Initialising texture list...");
    NumTextures = 0;
    // Every entry is reset, including its shading info, without freeing any picture, so this is
    // meant for a table that holds none.
    for (int i = 0; i < MAX_BBM_TEXTURES; ++i) {
        SHADERTEXTURE& t = Texture[i];
        t.Used = false;
        t.Name = "";
        t.TexRefCounter = 0;
        t.BBM = nullptr;
        t.IsBatched = false;
        t.BatchBuffer = nullptr;
        SetDefaultShadingInfo(i);
    }
    WriteLog("\n");
    Engine().SetupBasicShaderRenderstates();
}

// Scans linearly for the first unused entry, so freed entries are reused from the lowest index up.
int TextureManager::TakeFreeEntry(const String& folded, bool writeLogWhenFull)
{
    int index = 0;
    while (index < MAX_BBM_TEXTURES && Texture[index].Used)
        ++index;
    // When the table is full the log is written (only if asked), an error is raised, and -1 is
    // returned without changing anything.
    if (index == MAX_BBM_TEXTURES) {
        if (writeLogWhenFull)
            WriteTextureLog();
        BKERRORINT("Error in VexelFX-Engine\nThe maximum of allowed textures\nis reached!\n", "MAX_BBM_TEXTURES",
                   MAX_BBM_TEXTURES);
        return -1;
    }
    // The hash entry is added before the picture loads, so a name whose load fails still occupies
    // an entry with a count of 1.
    TextureHashTable().AddEntry(folded.c_str(), index);
    NumTextures += 1;
    SHADERTEXTURE& t = Texture[index];
    t.Used = true;
    t.Name = folded;
    t.TexRefCounter = 1;
    return index;
}

int TextureManager::ReferenceTexture(const char* name, float desaturation)
{
    return ReferenceFolded(FoldThroughCaseTable(name), desaturation, true);
}

int TextureManager::ReferenceTextureString(const String& name, float desaturation)
{
    // This folds with StringToLower instead of the localisation table, yet uses the same hash
    // table, so both spellings must fold alike to share an entry.
    return ReferenceFolded(StringToLower(name), desaturation, false);
}

int TextureManager::ReferenceFolded(const String& folded, float desaturation, bool writeLogWhenFull)
{
    // A name that is already present only gains a reference; desaturation is not applied again.
    if (const intptr_t found = TextureHashTable().GetEntry(folded.c_str()); found >= 0) {
        Texture[found].TexRefCounter += 1;
        return static_cast<int>(found);
    }
    RenderEngine& e = Engine();
    const int index = TakeFreeEntry(folded, writeLogWhenFull);
    if (index < 0)
        return index;
    // The texture folder becomes the current folder before loading, and its root becomes the bound
    // TextureNameLeavesGameFolder checks against.
    BKDir->ChangeDir(e.GetTextureFolderKey());
    TextureGameRoot = BKDir->GetRootDirectory();
    SHADERTEXTURE& t = Texture[index];
    t.BBM = new BBMPicture;
    t.BBM->LoadBBM(folded, e.GetTextureQuality());
    t.BBM->Desaturate(e.ColorAdjustment, desaturation);
    // HasShadingFile comes from the folder listing taken during LoadBBM, so the shading info knows
    // whether a ".tex" file exists without asking the disk again.
    ReadShadingInfo(folded, index, t.BBM->HasShadingFile);
    // Only textures whose shader type carries the batched bit get a batch buffer.
    if (t.ShaderType & SHADER_BATCHED_MASK) {
        t.IsBatched = true;
        t.BatchBuffer = new TEXTUREBATCH;
    }
    // The memory counter changes only while statistics are on; DereferenceTexture subtracts under
    // the same condition.
    if (e.GetTextureStatistics())
        e.Options.TextureMemory += t.BBM->GetPictureMemorySize();
    return index;
}

int TextureManager::ReferenceMemoryTexture(const char* name, float width, float height, const uint8_t* pixels,
                                           float desaturation)
{
    const String folded = FoldThroughCaseTable(name);
    if (const intptr_t found = TextureHashTable().GetEntry(folded.c_str()); found >= 0) {
        Texture[found].TexRefCounter += 1;
        return static_cast<int>(found);
    }
    RenderEngine& e = Engine();
    const int index = TakeFreeEntry(folded, false);
    SHADERTEXTURE& t = Texture[index];
    t.BBM = new BBMPicture;
    t.BBM->CreatePictureFromMemory(static_cast<int>(width), static_cast<int>(height), pixels);
    // Desaturate itself also skips weights below 0.1; here a desaturation of 0 skips the call
    // entirely.
    if (desaturation > 0)
        t.BBM->Desaturate(e.ColorAdjustment, desaturation);
    SetDefaultShadingInfo(index);
    // Memory textures are always batched and use default shading, because there is no ".tex" file
    // to read.
    t.IsBatched = true;
    t.BatchBuffer = new TEXTUREBATCH;
    if (e.GetTextureStatistics())
        e.Options.TextureMemory += t.BBM->GetPictureMemorySize();
    return index;
}

void TextureManager::DereferenceTexture(const char* name)
{
    const String folded = FoldThroughCaseTable(name);
    const intptr_t found = TextureHashTable().GetEntry(folded.c_str());
    if (found < 0)
        return;
    const int i = static_cast<int>(found);
    SHADERTEXTURE& t = Texture[i];
    BKASSERT_TEXT(t.TexRefCounter >= 1, "Texture[i].TexRefCounter >= 1");
    BKASSERT_TEXT(t.BBM != nullptr, "Texture[i].BBM != NULL");
    // Nothing is freed until the last reference goes.
    t.TexRefCounter -= 1;
    if (t.TexRefCounter > 0)
        return;
    TextureHashTable().RemoveEntry(folded.c_str());
    if (t.IsBatched) {
        delete t.BatchBuffer;
        t.BatchBuffer = nullptr;
        t.IsBatched = false;
    }
    // Extra textures held by the entry lose one reference each when the entry dies. An extra that
    // points back at the entry itself is skipped so it is not counted twice.
    for (BK3DTEXID extra : {t.ExtraTex1, t.ExtraTex2})
        if (extra != TEX_NOT_IN_LIST && extra != i) {
            // The name is copied before the call, because freeing that entry clears its Name.
            const String held = Texture[extra].Name;
            if (!held.empty())
                DereferenceTexture(held.c_str());
        }
    t.Used = false;
    t.Name = "";
    NumTextures -= 1;
    RenderEngine& e = Engine();
    if (e.GetTextureStatistics())
        e.Options.TextureMemory -= t.BBM->GetPictureMemorySize();
    delete t.BBM;
    t.BBM = nullptr;
}

bool TextureManager::IsTextureLoaded(const String& name) const
{
    // The name is looked up as given, without folding, so only the folded form stored by the
    // Reference methods matches. The same holds for GetTextureID.
    return TextureHashTable().GetEntry(name.c_str()) >= 0;
}

BK3DTEXID TextureManager::GetTextureID(const String& name) const
{
    const intptr_t found = TextureHashTable().GetEntry(name.c_str());
    return found < 0 ? TEX_NOT_IN_LIST : static_cast<BK3DTEXID>(found);
}

int TextureManager::GetTextureRefCount(const String& name) const
{
    const intptr_t found = TextureHashTable().GetEntry(FoldThroughCaseTable(name.c_str()).c_str());
    // Unlike the lookups above, this one folds the name first. It returns -1 for an unknown name,
    // which makes ReleaseAllTextures skip it.
    return found < 0 ? -1 : Texture[found].TexRefCounter;
}

String TextureManager::GetTextureName(BK3DTEXID id) const
{
    BKASSERT_TEXT(Texture[id].Used, "Texture[id].Used");
    return Texture[id].Name;
}

BBMPicture* TextureManager::GetTexturePicture(const String& name) const
{
    const BK3DTEXID id = GetTextureID(name);
    // The error is reported and nullptr is still returned, so callers must handle null.
    if (id == TEX_NOT_IN_LIST)
        BKERRORSTRING("Error in rendering engine!\nA pointer for a non-loaded texture was requested!", "filename",
                      name);
    return id == TEX_NOT_IN_LIST ? nullptr : Texture[id].BBM;
}

int64_t TextureManager::GetTotalTextureMemory() const
{
    int64_t sum = 0;
    // This counts every loaded picture whether or not statistics are on, unlike
    // Options.TextureMemory.
    for (int i = 0; i < MAX_BBM_TEXTURES; ++i)
        if (Texture[i].Used && Texture[i].BBM)
            sum += Texture[i].BBM->GetPictureMemorySize();
    return sum;
}

void TextureManager::LoadStandardTextures()
{
    BKASSERT_TEXT(NumTextures == 0, "NumTextures == 0");
    RenderEngine& e = Engine();
    // Fonts load before the standard textures, and lens flare elements are set up only after the
    // flare ids are filled in.
    e.LoadFontDatabase();
    BK3DTEXID* ids[NUM_STANDARD_TEXTURES] = {
        &FadeTexture,         &WhiteTexture,        &SpecularTexture,     &CoronaTexture,       &CoronaDiffuseTexture,
        &FlareDiffuseTexture, &LensFlareTexture[0], &LensFlareTexture[1], &LensFlareTexture[2], &LensMiscTexture};
    for (int i = 0; i < NUM_STANDARD_TEXTURES; ++i)
        *ids[i] = static_cast<BK3DTEXID>(ReferenceTexture(StandardTextureNames[i], 0));
    e.InitLensFlareElements();
}

void TextureManager::FreeStandardTextures()
{
    for (const char* name : StandardTextureNames)
        DereferenceTexture(name);
    RenderEngine& e = Engine();
    if (!e.SkyBoxName.empty()) {
        // The two skybox textures are released only when a skybox name is set.
        DereferenceTexture(e.SkyBoxName + ".tga");
        DereferenceTexture(e.SkyBoxName + "h.tga");
    }
    e.FreeFonts();
}

void TextureManager::ReleaseAllTextures()
{
    CharIntHashTable& table = TextureHashTable();
    const int total = table.GetNumEntries();
    std::vector<const char*> pointers(static_cast<size_t>(total));
    if (total > 0 && !table.GetAllKeys(pointers.data(), total))
        BKERROR("Could not Collapse Texture hash table");
    // The table's own key texts change as entries leave it: work on copies.
    const std::vector<String> keys(pointers.begin(), pointers.end());
    for (const String& key : keys) {
        const int n = GetTextureRefCount(key);
        for (int k = 0; k < n; ++k)
            DereferenceTexture(key.c_str());
    }
}

void TextureManager::CheckTextureLeaks()
{
    WriteLog("Check if all textures are dereferenced correctly...\n");
    String text = "Certain textures are not dereferenced correctly:\n";
    bool any = false;
    // Any entry with a nonzero count is listed with that count, and a single error carries the
    // whole list.
    for (int i = 0; i < MAX_BBM_TEXTURES; ++i)
        if (Texture[i].TexRefCounter != 0) {
            text += "\n" + Texture[i].Name + " (" + std::to_string(Texture[i].TexRefCounter) + ")";
            any = true;
        }
    if (any)
        BKERROR(text);
    else
        WriteLog("-> All textures correctly unloaded!\n");
}

int32_t TextureManager::WriteTextureLog()
{
    // The folder changes to ROOT before the log path is resolved.
    BKDir->ChangeDir("ROOT");
    String html = "<html><head><title>Brakkon texture log</title></head><body><p style='font-family:Arial'>";
    html += std::to_string(NumTextures) + " textures loaded.<br><br><br><table cellspacing=0 border=1 width=100%>";
    html += "<tr><td width=300><b>Texture</b></td><td><b>Resolution</b></td><td><b>Color Depth</b></td>"
            "<td><b>Alpha</b></td><td width=100><b>Images</b></td><td width=100><b>Size</b></td>"
            "<td width=200><b>Total texture size</b></td><td width=200><b>Preview</b></td></tr>";
    auto megabytes = [](int64_t total) {
        char buffer[32];
        // The total is truncated to tenths of a megabyte: 3,000,000 bytes gives
        // 30,000,000/1,048,576 = 28, shown as "2.8".
        std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(total * 10 / 1048576) / 10.0);
        return String(buffer);
    };
    int64_t total = 0;
    int written = 0;
    int64_t previous = 1000000000;
    // Entries are written largest first. Each round finds the biggest size below the previous
    // round's size and writes every entry of that size, so equal sizes come out together.
    while (written < NumTextures) {
        int64_t size = -1;
        for (int i = 0; i < MAX_BBM_TEXTURES; ++i)
            if (Texture[i].Used && Texture[i].BBM) {
                const int64_t s = Texture[i].BBM->GetPictureMemorySize();
                if (s < previous && s > size)
                    size = s;
            }
        // The loop also stops when no smaller size is left, even if written has not reached
        // NumTextures.
        if (size < 0)
            break;
        for (int i = 0; i < MAX_BBM_TEXTURES; ++i) {
            const SHADERTEXTURE& t = Texture[i];
            if (!t.Used || !t.BBM || t.BBM->GetPictureMemorySize() != size)
                continue;
            const BBMPicture& p = *t.BBM;
            total += size;
            ++written;
            const String name = EscapeHTML(t.Name);
            const String bmp = EscapeHTML(ChangeFileExtension(t.Name, "bmp"));
            // The preview keeps the aspect ratio at a height of 15 pixels, capped at 100: 512x256
            // gives 30.
            const int preview = std::min(100, static_cast<int>(p.Width * 15 / p.Height));
            html += "<tr><td>" + name + "</td><td>" + FloatText(p.Width) + "x" + FloatText(p.Height) + "</td>";
            html += "<td>" + std::to_string(p.BytesPerPixel * 8) + "bit</td>";
            html += p.PictureHasAlpha() ? "<td>A</td>" : "<td>&nbsp;</td>";
            if (p.HasSingleFrame())
                html += "<td>Mips: " + std::to_string(p.GetPictureMipCount()) + "</td>";
            else
                html += "<td>Images: " + std::to_string(p.GetPictureFrameCount()) + "</td>";
            html += "<td>" + std::to_string(size / 1024) + " KB</td>";
            html += "<td>" + megabytes(total) + " MB</td>";
            html += "<td><a target='_blank' href='textures/" + bmp +
                    "'><img height=15 width=" + std::to_string(preview) + " border=0 src='textures/" + bmp +
                    "'></a></tr>";
        }
        previous = size;
    }
    html += "</table><br><br>Total texture size: " + megabytes(total) + " MB</p></body></html>";
    // A log that cannot be written is said on the screen and in the log; the
    // viewer goes on (and the list-full error still follows it).
    String error;
    if (!SaveFileWhole(ResolvePath(TEXTURE_LOG_FILE), html.data(), html.size(), error))
        Engine().ReportOutputFailure(TEXTURE_LOG_FILE, error);
    // The count is returned whether or not saving succeeded.
    return NumTextures;
}

void TextureManager::FillGammaCompensationTexture(const String& name)
{
    const BK3DTEXID id = GetTextureID(name);
    if (id == TEX_NOT_IN_LIST) {
        BKERRORSTRING("Error in rendering engine!\nTexture for gamma ramp compensation not loaded!", "name", name);
        return;
    }
    const COLORMAP& map = Engine().ColorMapBlock;
    // Each of the three channel curves takes its In and Out points from the engine's colour map;
    // DDS pictures stay unchanged, because ApplyColourCurves skips them.
    Texture[id].BBM->ApplyColourCurves(map.NumColorMapPoints, map.In[0], map.Out[0], map.In[1], map.Out[1], map.In[2],
                                       map.Out[2]);
}
