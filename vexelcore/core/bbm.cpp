/*
 * Turns texture names into device textures of the render driver and applies pixel operations to
 * them. LoadBBM checks the name against the game folder. It reads the ".tex" shading words,
 * collects "_ANI_n" animation frames from the texture's own folder, and otherwise loads the ".dds"
 * or ".tga" file. At reduced quality it may first write a smaller TGA copy. All pixel operations
 * go through locked levels, either walked one texture at a time or paired with a second picture. A
 * static root cache in TextureNameLeavesGameFolder is the only state shared between calls.
 */
#include "bbm.h"

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "bbmpixels.h"
#include "bkfileop.h"
#include "bytewriter.h"
#include "enginechecks.h"
#include "filesave.h"
#include "filename.h"
#include "handle.h"
#include "logfile.h"
#include "nativepath.h"
#include "path.h"
#include "shadingfile.h"
#include "textfile.h"

namespace fs = std::filesystem;

// Read by TextureNameLeavesGameFolder on every call; an empty root turns the check off.
String TextureGameRoot;

namespace {

// For example, base "gfx/water" and n 0 give "gfx/water_ANI_0.tga"; frames are counted up from 0
// until one is missing.
String FrameName(const String& base, int n) { return base + "_ANI_" + std::to_string(n) + ".tga"; }

bool Exists(const String& name) { return PathExists(name); }

// The part of a name after its last separator.
std::string_view BareName(const String& name)
{
    // Both separator kinds are searched, so names written with either style give the same bare
    // name.
    const size_t slash = name.find_last_of("/\\");
    return slash == String::npos ? std::string_view(name) : std::string_view(name).substr(slash + 1);
}

// The names of a texture's own folder: its shading file, animation frames and
// the other extension are looked up there without a look at each name.
class TextureFolder {
public:
    // Keeps the directory part with its trailing separator: "gfx/corona.tga" lists "gfx/" and
    // "colwhite.tga" lists "" (the current folder).
    explicit TextureFolder(const String& name) : names_(name.substr(0, name.size() - BareName(name).size())) {}
    // name lies in this folder.
    bool Has(const String& name) const { return names_.Contains(BareName(name)); }

private:
    // Filled once at construction, so Has answers from that listing and does not see files written
    // afterwards.
    FolderNames names_;
};

// Reads the words of the shading file, which exists, that concern the image.
void ReadImageWords(const String& texName, int32_t& hasAlpha, bool& noMip)
{
    // ReadShadingFileText failing leaves hasAlpha and noMip as the caller set them.
    std::vector<char> text;
    if (!ReadShadingFileText(texName, text))
        return;
    const int length = static_cast<int>(text.size());
    int position = 0;
    while (true) {
        // The loop stops only on an empty word at or past the end, so an empty word earlier in the
        // text is skipped and reading goes on.
        const String word = ReadWordFromMemory(text.data(), position, length);
        if (word.empty() && position >= length)
            break;
        // Only these two words matter here; any other word is ignored, and a repeated word just
        // sets the same value again.
        if (word == "has_alpha")
            hasAlpha = 1;
        else if (word == "disable_mipmapping")
            noMip = true;
    }
}

}  // namespace

// Unlike LoadBBM, which asks the folder listing, this checks the file on disk before reading.
void ReadImageOptions(const String& texName, int32_t& hasAlpha, bool& noMip)
{
    // A missing file returns without touching either output.
    if (Exists(texName))
        ReadImageWords(texName, hasAlpha, noMip);
}

namespace {

// The driver opens the name as written and looks for it ignoring case only
// when it is not there so.
DriverTexture* CreateFromFile(const String& path, bool mipmaps)
{
    // The driver takes mip-map generation as 1 or 0.
    return RenderDriver->CreateTextureFromFile(path.c_str(), mipmaps ? 1 : 0);
}

}  // namespace

// Returns true when rel is empty or starts with "..".
bool TextureNameLeavesGameFolder(const String& name)
{
    // An empty root refuses nothing.
    if (TextureGameRoot.empty())
        return false;
    // Separators are made native first so fs::path splits the name into the right elements.
    const fs::path given(NativeSeparators(name));
    fs::path rel;
    if (given.is_absolute()) {
        // The root as the system names it, found once per root.
        static String rootGiven;
        // Canonicalising the root touches the file system, so it is redone only when
        // TextureGameRoot differs from the text it was last computed for.
        static fs::path root;
        if (rootGiven != TextureGameRoot) {
            std::error_code ec;
            // Errors are ignored. weakly_canonical still resolves the part that exists, and the
            // comparison below uses whatever path comes back.
            root = fs::weakly_canonical(fs::path(TextureGameRoot), ec);
            rootGiven = TextureGameRoot;
        }
        std::error_code ec;
        // lexically_relative returns an empty path when the two share no root name (another drive,
        // say), and that counts as leaving.
        rel = fs::weakly_canonical(given, ec).lexically_relative(root);
    } else {
        // A relative name is taken from the folder of the key changed into last,
        // a folder of the game, by its text alone.
        const String key = BKDir ? BKDir->GetSubDirectory() : String("ROOT");
        // The key "ROOT" stands for the game folder itself, so a relative name there is judged as
        // written.
        const fs::path folder = key == "ROOT" ? fs::path() : fs::path(NativeSeparators(key));
        // With key "textures/gfx", "../../x.tga" normalises to "x.tga" (inside), while
        // "../../../x.tga" gives "../x.tga" (leaving).
        rel = (folder / given).lexically_normal();
    }
    return rel.empty() || *rel.begin() == "..";
}

bool WriteTGA(const String& path, DriverTexture* texture, uint32_t level)
{
    SURFACEDESC desc;
    // desc is filled by the lock; a null result means the level does not exist, so nothing is
    // written.
    auto* pixels = static_cast<const uint8_t*>(texture->LockLevel(level, &desc));
    if (pixels == nullptr)
        return false;
    ByteWriter w;
    // This is the 18-byte TGA header for an uncompressed true-colour image (type 2) with no ID or
    // colour map.
    w.U8(0), w.U8(0), w.U8(2), w.U16(0), w.U16(0), w.U8(0), w.U16(0), w.U16(0);
    w.U16(static_cast<uint16_t>(desc.Width)), w.U16(static_cast<uint16_t>(desc.Height));
    // 32 bits per pixel and descriptor 0, meaning a bottom-left origin. That is why rows are
    // emitted from the last to the first.
    w.U8(32), w.U8(0);
    // Each row copies Width*4 bytes from a Pitch-spaced line, so any padding the driver keeps at
    // row ends is dropped.
    for (int row = desc.Height - 1; row >= 0; --row)
        w.Bytes(pixels + static_cast<size_t>(row) * static_cast<size_t>(desc.Pitch),
                static_cast<size_t>(desc.Width) * 4);
    // The level is unlocked before the file is saved, so the texture is not held locked during
    // disk I/O.
    texture->UnlockLevel(level);
    String error;
    return SaveFileWhole(ResolvePath(path), w.Data(), error);
}

void UpdateLowResTexture(const String& file, const String& folder, const String& source, uint8_t quality)
{
    // An existing copy is never rebuilt; an empty folder means full quality, and no copy is made.
    if (folder.empty() || Exists(folder + file))
        return;
    std::error_code ec;
    // The target's directory is created first; failure is ignored and shows up as a failed write
    // below.
    fs::create_directories(ResolvePath(GetPathFromFileName(folder + file)), ec);
    // Mip-maps are requested so that level 1 (half size) and level 2 (quarter size) exist to be
    // written.
    DriverTexture* texture = CreateFromFile(source, true);
    if (texture == nullptr)
        return;
    const String target = folder + file;
    // Quality 1 writes level 1 and any other nonzero quality writes level 2. For a 512x512 source
    // that gives 256x256 or 128x128.
    if (!WriteTGA(target, texture, quality == 1 ? 1 : 2)) {
        WriteLog("TGA write failed!" + target + "\n");
    } else {
        WriteLog("Updated lowres texture file: " + target + " (from source file " + source + ")\n");
        // After a successful copy, owner write permission is added to the source file; errors land
        // in ec and are ignored.
        fs::permissions(ResolvePath(source), fs::perms::owner_write, fs::perm_options::add, ec);
    }
    texture->Release();
}

BBMPicture::~BBMPicture() { ReleaseFrames(); }

void BBMPicture::ReleaseFrames()
{
    // Entries may be null and are skipped.
    for (DriverTexture* t : Texture)
        if (t)
            t->Release();
    Texture.clear();
}

int BBMPicture::GetPictureFrameCount() const
{
    // The assertion keeps the frame count below BBM_MAX_FRAMES.
    BKASSERT_TEXT(Texture.size() < BBM_MAX_FRAMES, "Texture.GetNum()<256");
    return static_cast<int>(Texture.size());
}

int32_t BBMPicture::GetPictureMemorySize() const
{
    const double frames = static_cast<double>(Texture.size());
    // This is the formula as the code has it: 1 frame of 256x256 gives 1*4*65536*32/3 = 2796202
    // after truncation to int32.
    return static_cast<int32_t>(frames * 4 * Width * Height * 32.0 / 3.0);
}

void BBMPicture::BindPictureToStage(uint32_t stage, int frame) const
{
    if (Texture.empty())
        return;
    const int count = static_cast<int>(Texture.size());
    // With 3 frames, frame 2 gives index 1, while frame 0 or frame 4 gives index 2 (the last
    // frame).
    const int index = frame <= 0 || frame > count ? count - 1 : frame - 1;
    Texture[static_cast<size_t>(index)]->BindToStage(stage);
}

void BBMPicture::LoadBBM(const String& name, uint8_t quality, bool* loadedDDS)
{
    // The error is reported, but the load still continues below with the same name.
    if (TextureNameLeavesGameFolder(name))
        BKERRORSTRING("Texture name leaves the game folder!", "name", name);
    // The loop runs at most twice. A failed load at reduced quality restarts at quality 0 with
    // every field reset.
    while (true) {
        ReleaseFrames();
        Path = name;
        BytesPerPixel = BBM_BYTES_PER_PIXEL;
        HasAlpha = 0;
        bool noMip = false;
        const String base = RemoveFileExtension(name);
        // Built inside the loop from the original name, so both passes see the same listing.
        const TextureFolder own(name);
        HasShadingFile = own.Has(base + ".tex");
        if (HasShadingFile)
            ReadImageWords(base + ".tex", HasAlpha, noMip);

        String file = name;
        String ddsName = base + ".dds";
        String folder;
        // Animated textures get no mip-maps and never use the reduced copy folders.
        if (own.Has(FrameName(base, 0)))
            noMip = true;
        if (!noMip && quality != 0) {
            String prefix = GetPathFromFileName(base);
            // Only names that climb out with ".." put the copy folder beside that prefix and use
            // bare file names. Every other name shares one copy folder in the current folder.
            if (prefix.size() > 2 && prefix.compare(0, 2, "..") == 0) {
                file = GetFileNameFromPath(file);
                ddsName = GetFileNameFromPath(ddsName);
            } else {
                prefix.clear();
            }
            folder = prefix + (quality == 1 ? "medium_detail_textures" : "low_detail_textures");
            std::error_code ec;
            // Creation errors are ignored; a missing folder just makes the lookups below fail.
            fs::create_directories(ResolvePath(folder), ec);
            folder += "/";
        }

        // Frames load without mip-maps. A frame the driver cannot create is skipped, so later
        // frames move down one place.
        for (int n = 0; own.Has(FrameName(base, n)); ++n)
            if (DriverTexture* t = CreateFromFile(FrameName(base, n), false))
                Texture.push_back(t);

        // The single-file path is taken only when no animation frame loaded, and only this path
        // writes IsDDS and *loadedDDS.
        if (Texture.empty()) {
            UpdateLowResTexture(file, folder, base + ".tga", quality);
            // The copy folder has just been written to; the texture's own
            // folder has not.
            auto exists = [&](const String& n) { return folder.empty() ? own.Has(n) : Exists(folder + n); };
            DriverTexture* t = nullptr;
            // ".dds" wins over the named file when both exist.
            if (exists(ddsName)) {
                t = CreateFromFile(folder + ddsName, !noMip);
                IsDDS = true;
                Path = folder + ddsName;
            } else if (exists(file)) {
                t = CreateFromFile(folder + file, !noMip);
                IsDDS = false;
                Path = folder + file;
            }
            if (loadedDDS)
                *loadedDDS = IsDDS;
            if (t)
                Texture.push_back(t);
        }
        // At quality 0 there is no fallback left, so the error is reported and the picture stays
        // without frames.
        if (Texture.empty()) {
            if (quality != 0) {
                quality = 0;
                continue;
            }
            BKERRORSTRING("Error: texture or low-detail version couldnt be found!", "relpath+bmpFile", folder + file);
            return;
        }
        SURFACEDESC desc;
        // Size comes from frame 0 only; the other frames are assumed to match it.
        Texture[0]->GetDescription(&desc);
        Width = static_cast<float>(desc.Width);
        Height = static_cast<float>(desc.Height);
        BytesPerPixel = BBM_BYTES_PER_PIXEL;  // every locked level is 32-bit BGRA
        return;
    }
}

void BBMPicture::CreatePictureFromMemory(int width, int height, const uint8_t* pixels)
{
    IsDDS = false;
    BytesPerPixel = BBM_BYTES_PER_PIXEL;
    // Existing textures are reused when the size matches. Otherwise all frames are dropped and one
    // new single-level texture is made.
    if (static_cast<float>(width) != Width || static_cast<float>(height) != Height || Texture.empty()) {
        ReleaseFrames();
        Width = static_cast<float>(width);
        Height = static_cast<float>(height);
        SURFACEDESC format;
        format.Width = width;
        format.Height = height;
        format.HasAlpha = 1;
        format.Levels = 1;
        DriverTexture* t =
            RenderDriver->CreateTexture(static_cast<uint32_t>(width), static_cast<uint32_t>(height), &format);
        // If creation fails, Width and Height already hold the new size and Texture is empty, so
        // the next call retries.
        if (t == nullptr)
            return;
        Texture.push_back(t);
        HasAlpha = 1;
    }
    // Every frame gets the same pixels, including frames that came from an earlier load of the
    // same size.
    for (DriverTexture* t : Texture) {
        SURFACEDESC fmt;
        auto* pix = static_cast<uint8_t*>(t->LockLevel(0, &fmt));
        BKASSERT_TEXT(pix != nullptr, "Pix");
        BKASSERT_TEXT(fmt.Width == width, "fmt.Width==width");
        BKASSERT_TEXT(fmt.Height == height, "fmt.Height==height");
        for (int row = 0; row < height; ++row) {
            // Source rows are packed at width*4 bytes, while destination rows follow the driver's
            // Pitch.
            const uint8_t* src = pixels + static_cast<size_t>(row) * static_cast<size_t>(width) * 4;
            uint8_t* dst = pix + static_cast<size_t>(row) * static_cast<size_t>(fmt.Pitch);
            for (int col = 0; col < width; ++col) {
                dst[col * 4 + 0] = src[col * 4 + 0];
                dst[col * 4 + 1] = src[col * 4 + 1];
                dst[col * 4 + 2] = src[col * 4 + 2];
                // The copy forces alpha to 255 and ignores the fourth source byte.
                dst[col * 4 + 3] = 255;
            }
        }
        t->UnlockLevel(0);
    }
}

template <class F>
void BBMPicture::ForEachLevel(F&& f)
{
    for (DriverTexture* t : Texture)
        for (uint32_t level = 0;; ++level) {
            SURFACEDESC desc;
            auto* pix = static_cast<uint8_t*>(t->LockLevel(level, &desc));
            if (pix == nullptr)
                break;
            f(PIXELLEVEL{pix, desc.Width, desc.Height, desc.Pitch});
            // The unlock follows the callback, so f must not keep the pointer.
            t->UnlockLevel(level);
        }
}

void BBMPicture::Desaturate(const float* colorAdjustment, float desaturation)
{
    // DDS pictures are left as loaded; this applies to all three pixel operations below.
    if (IsDDS)
        return;
    // For example, desaturation 0.5 with colorAdjustment[3] 0.1 gives w = 0.05, which is below
    // 0.1, so nothing changes.
    const float w = desaturation * colorAdjustment[3];
    if (w < 0.1f)
        return;
    ForEachLevel([w](const PIXELLEVEL& level) { DesaturateLevel(level, w); });
}

void BBMPicture::ApplyColourCurves(int count, const float* x0, const float* y0, const float* x1, const float* y1,
                                   const float* x2, const float* y2)
{
    if (IsDDS)
        return;
    // The three curves are built once here and then shared by every level through the lambda.
    const COLOURCURVELINE lines[3] = {ColourCurveLine(count, x0, y0), ColourCurveLine(count, x1, y1),
                                      ColourCurveLine(count, x2, y2)};
    ForEachLevel([&lines](const PIXELLEVEL& level) { ApplyColourCurveLines(level, lines); });
}

void BBMPicture::Tint(uint32_t colour)
{
    if (IsDDS)
        return;
    ForEachLevel([colour](const PIXELLEVEL& level) { TintLevel(level, colour); });
}

namespace {

// Walks the matching levels of two pictures of equal size.
template <class F>
void ForEachLevelPair(BBMPicture& a, const BBMPicture& b, F&& f)
{
    // Walks only as many frames as the shorter list has.
    for (size_t i = 0; i < a.Texture.size() && i < b.Texture.size(); ++i)
        for (uint32_t level = 0;; ++level) {
            SURFACEDESC fa, fb;
            auto* pa = static_cast<uint8_t*>(a.Texture[i]->LockLevel(level, &fa));
            if (pa == nullptr)
                break;
            // If b lacks this level, a's lock is released before leaving so that no level stays
            // locked.
            auto* pb = static_cast<uint8_t*>(b.Texture[i]->LockLevel(level, &fb));
            if (pb == nullptr) {
                a.Texture[i]->UnlockLevel(level);
                break;
            }
            BKASSERT_TEXT(fb.Width == fa.Width, "fmt2.Width==fmt.Width");
            BKASSERT_TEXT(fb.Height == fa.Height, "fmt2.Height==fmt.Height");
            for (int row = 0; row < fa.Height; ++row)
                for (int col = 0; col < fa.Width; ++col)
                    f(pa + static_cast<size_t>(row) * static_cast<size_t>(fa.Pitch) + static_cast<size_t>(col) * 4,
                      pb + static_cast<size_t>(row) * static_cast<size_t>(fb.Pitch) + static_cast<size_t>(col) * 4);
            // b is unlocked before a, the reverse of the locking order.
            b.Texture[i]->UnlockLevel(level);
            a.Texture[i]->UnlockLevel(level);
        }
}

String SizeText(const BBMPicture& p)
{
    return std::to_string(static_cast<int>(p.Width)) + "x" + std::to_string(static_cast<int>(p.Height));
}

}  // namespace

void BBMPicture::LoadAlpha(const String& file)
{
    if (IsDDS)
        return;
    BBMPicture other;
    // The alpha source is always loaded at full quality, whatever quality this picture used.
    other.LoadBBM(file, 0);
    // Sizes are compared as floats taken from each frame 0; a mismatch is logged and changes
    // nothing.
    if (other.Width != Width || other.Height != Height) {
        WriteLog("ERROR: LoadA (1) '" + Path + "' " + SizeText(*this) + " '" + other.Path + "' " + SizeText(other) +
                 "\n");
        return;
    }
    // The first byte of each source pixel (blue in BGRA) becomes this pixel's alpha.
    ForEachLevelPair(*this, other, [](uint8_t* a, const uint8_t* b) { a[3] = b[0]; });
}

void BBMPicture::Combine(const BBMPicture& other)
{
    if (IsDDS)
        return;
    if (other.Width != Width || other.Height != Height) {
        WriteLog("ERROR: Comb '" + Path + "' " + SizeText(*this) + " '" + other.Path + "' " + SizeText(other) + "\n");
        return;
    }
    ForEachLevelPair(*this, other, [](uint8_t* a, const uint8_t* b) {
        // 0.003921 is about 1/255. With b alpha 128 this gives about 0.502, so each colour ends up
        // roughly halfway between a and b.
        const float alpha = static_cast<float>(b[3]) * 0.003921f;
        for (int c = 0; c < 3; ++c)
            a[c] = static_cast<uint8_t>(static_cast<float>(a[c]) * (1 - alpha) + static_cast<float>(b[c]) * alpha);
        a[3] = static_cast<uint8_t>(static_cast<float>(a[3]) * 0.003921f * 255.0f);
    });
}

void BBMPicture::SavePictureTGA(const String& path) const
{
    // The error is raised, and the call below still runs after it.
    if (IsDDS)
        BKERROR("Cannot write .dds texture to .tga!");
    // Only level 0 of frame 0 is written, whatever the number of frames.
    if (Texture.empty() || !WriteTGA(path, Texture[0], 0))
        BKERRORSTRING("Error while writing TGA!", "filename", path);
}
