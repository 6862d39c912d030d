// The sample game's engine files: the shader effect files, the standard
// textures, the six fonts (fontinfo.dbs, width files and font pictures made
// from DejaVu Sans), the default ambience's sky textures and
// textures with shading files for the shading cases. Pictures are 32-bit TGA
// (and one uncompressed DDS), all generated here.

#include "samplefiles.h"
#include "samplegame.h"
#include "sampleengine.h"
#include "samplefont.h"

#include "bytewriter.h"
#include "filesave.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A picture of one colour with a darker one-texel frame, so that the texture
// coordinates of a draw show in a read-back frame.
std::vector<uint32_t> FramedPicture(int w, int h, uint32_t argb)
{
    std::vector<uint32_t> px(static_cast<size_t>(w) * static_cast<size_t>(h), argb);
    const uint32_t dark = (argb & 0xFF000000) | ((argb >> 1) & 0x7F7F7F);
    for (int x = 0; x < w; ++x)
        px[static_cast<size_t>(x)] = px[static_cast<size_t>((h - 1) * w + x)] = dark;
    for (int y = 0; y < h; ++y)
        px[static_cast<size_t>(y * w)] = px[static_cast<size_t>(y * w + w - 1)] = dark;
    return px;
}

// The sample font, rasterised once per process: every sample folder gets the same.
const SampleFontFace& Font()
{
    static const SampleFontFace face = MakeSampleFontFace();
    return face;
}

}  // namespace

std::vector<uint8_t> MakeSampleTGA(int width, int height, const uint32_t* argb)
{
    ByteWriter w;
    w.U8(0), w.U8(0), w.U8(2), w.U16(0), w.U16(0), w.U8(0), w.U16(0), w.U16(0);
    w.U16(static_cast<uint16_t>(width)), w.U16(static_cast<uint16_t>(height)), w.U8(32), w.U8(8);
    for (int y = height - 1; y >= 0; --y)  // rows from the bottom
        for (int x = 0; x < width; ++x)
            w.U32(argb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]);
    return w.Data();
}

std::vector<uint8_t> MakeSampleDDS(int width, int height, const uint32_t* argb)
{
    constexpr uint32_t DDSD_CAPS = 0x1, DDSD_HEIGHT = 0x2, DDSD_WIDTH = 0x4, DDSD_PITCH = 0x8,
                       DDSD_PIXELFORMAT = 0x1000;
    constexpr uint32_t DDPF_ALPHAPIXELS = 0x1, DDPF_RGB = 0x40, DDSCAPS_TEXTURE = 0x1000;
    ByteWriter w;
    w.Bytes("DDS ", 4);
    w.U32(124);
    w.U32(DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT);
    w.U32(static_cast<uint32_t>(height));
    w.U32(static_cast<uint32_t>(width));
    w.U32(static_cast<uint32_t>(width) * 4);
    w.U32(0), w.U32(0);
    w.Zeros(11 * 4);
    w.U32(32), w.U32(DDPF_RGB | DDPF_ALPHAPIXELS), w.U32(0), w.U32(32);
    w.U32(0x00FF0000), w.U32(0x0000FF00), w.U32(0x000000FF), w.U32(0xFF000000);
    w.U32(DDSCAPS_TEXTURE);
    w.Zeros(4 * 4);
    for (int i = 0; i < width * height; ++i)
        w.U32(argb[i]);
    return w.Data();
}

std::vector<uint8_t> MakeSampleTGARunLength(int width, int height, const uint32_t* argb)
{
    constexpr int MAX_RUN = 128;
    ByteWriter w;
    w.U8(0), w.U8(0), w.U8(10), w.U16(0), w.U16(0), w.U8(0), w.U16(0), w.U16(0);
    w.U16(static_cast<uint16_t>(width)), w.U16(static_cast<uint16_t>(height)), w.U8(32), w.U8(8);
    for (int y = height - 1; y >= 0; --y) {  // rows from the bottom; packets never span two rows
        const uint32_t* row = argb + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width;) {
            int run = 1;
            while (x + run < width && run < MAX_RUN && row[x + run] == row[x])
                ++run;
            if (run > 1) {
                w.U8(static_cast<uint8_t>(0x80 | (run - 1))), w.U32(row[x]);
            } else {  // a raw packet up to the next run of two
                while (x + run < width && run < MAX_RUN && (x + run + 1 >= width || row[x + run] != row[x + run + 1]))
                    ++run;
                w.U8(static_cast<uint8_t>(run - 1));
                for (int i = 0; i < run; ++i)
                    w.U32(row[x + i]);
            }
            x += run;
        }
    }
    return w.Data();
}

std::vector<uint8_t> MakeSampleFontPicture()
{
    return MakeSampleTGARunLength(SAMPLE_FONT_PICTURE_SIZE, SAMPLE_FONT_PICTURE_SIZE, Font().Pixels.data());
}

void WriteSampleEngine(const std::string& root)
{
    const std::string textures = root + "/Textures/";

    for (const char* fx : {"postfx", "specular", "envmap", "envmapalpha", "diffuse", "diffuseStatic", "chrome",
                           "specularStatic_2_0", "projector_map"})
        SaveSampleText(root + "/shader/" + fx + ".fx", std::string("// ") + fx + " effect of the sample game\r\n");

    auto picture = [&](const std::string& name, int w, int h, uint32_t argb) {
        const std::vector<uint32_t> px = FramedPicture(w, h, argb);
        SaveSampleFile(textures + name, MakeSampleTGA(w, h, px.data()));
    };
    picture("gfx/fadein.tga", 16, 16, 0xFF000000);
    {
        const std::vector<uint32_t> white(8 * 8, 0xFFFFFFFF);
        SaveSampleFile(textures + "colwhite.tga", MakeSampleTGA(8, 8, white.data()));
    }
    picture("gfx/specular.tga", 32, 32, 0xFFC0C0C0);
    picture("gfx/corona.tga", 32, 32, 0xFFFFF0C0);
    picture("gfx/coronadiffuse.tga", 32, 32, 0xFFFFE080);
    picture("gfx/flarediffuse.tga", 32, 32, 0xFFE0E0FF);
    picture("gfx/lensfl1.tga", 32, 32, 0xFF80FF80);
    picture("gfx/lensfl2.tga", 32, 32, 0xFF8080FF);
    picture("gfx/lensfl3.tga", 32, 32, 0xFFFF8080);
    for (int frame = 0; frame < 9; ++frame)
        picture("gfx/lensmisc_ANI_" + std::to_string(frame) + ".tga", 16, 16,
                0xFF202020u + 0x101010u * static_cast<uint32_t>(frame));
    // The sun, the coronas and the lens flares add their light to the frame.
    for (const char* glow : {"corona", "coronadiffuse", "flarediffuse", "lensfl1", "lensfl2", "lensfl3", "lensmisc"})
        SaveSampleText(textures + "gfx/" + glow + ".tex", "\r\n\r\ndefault\r\nadditiveblend\r\n");

    // The default ambience's sky box and the map of the specular-mapping shader.
    picture("Ambience/def.tga", 64, 64, 0xFF6080C0);
    picture("Ambience/defh.tga", 64, 64, 0xFFFFFFE0);
    picture("Ambience/morns.tga", 32, 32, 0xFFFFC080);

    // Fonts: six entries sharing one look at different sizes and outlines.
    std::string dbs =
        "# Brakkon font database\r\n# texture size cellwidth slant spacing linegap left top right bottom outline\r\n";
    const char* const lines[6] = {
        "fonts/font0.tga 8 1.0 0.0 0.0 0.25 0 0 16 16 noframe", "fonts/font1.tga 10 1.0 0.1 0.05 0.25 0 0 16 16 frame",
        "fonts/font2.tga 7 1.0 0.0 0.0 0.25 0 0 16 16 noframe", "fonts/font3.tga 14 1.0 0.1 0.05 0.25 0 0 16 16 frame",
        "fonts/font4.tga 12 1.0 0.0 0.05 0.25 0 0 16 16 drop",  "fonts/font5.tga 20 1.0 0.0 0.05 0.25 0 0 16 16 drop"};
    const std::vector<uint8_t> fontPicture = MakeSampleFontPicture();
    // The advances of the face's glyphs.
    const std::vector<uint8_t> widths(Font().Widths.begin(), Font().Widths.end());
    for (int n = 0; n < 6; ++n) {
        dbs += std::string(lines[n]) + "\r\n";
        const std::string base = textures + "fonts/font" + std::to_string(n);
        SaveSampleFile(base + ".tga", fontPicture);
        SaveSampleFile(base + ".wid", widths);
        // With mip levels: the viewer draws its small texts at a quarter of a cell.
        SaveSampleText(base + ".tex", "has_alpha\r\n\r\nstandard\r\n");
    }
    SaveSampleText(textures + "fonts/fontinfo.dbs", dbs);

    // Shading cases.
    picture("shading/plain.tga", 32, 32, 0xFF808080);
    picture("shading/alpha.tga", 32, 32, 0x80FF0000);
    SaveSampleText(textures + "shading/alpha.tex", "has_alpha\r\ndisable_mipmapping\r\nSTANDARD\r\n");
    picture("shading/specvertex.tga", 32, 32, 0xFF4040FF);
    SaveSampleText(
        textures + "shading/specvertex.tex",
        "\r\n\r\ndefault\r\nspecularvertex   # shiny paint\r\nhigh\r\nshading/specmask.tga\r\n0.5\r\n8\r\n2\r\n");
    picture("shading/specmask.tga", 32, 32, 0xFFFFFFFF);
    picture("shading/specmap.tga", 32, 32, 0xFF40FF40);
    SaveSampleText(textures + "shading/specmap.tex",
                   "\r\n\r\ndefault\r\nspecularmapping\r\nlow\r\nshading/specmask.tga\r\n3\r\n4\r\n");
    picture("shading/grass.tga", 32, 32, 0xFF20A020);
    SaveSampleText(textures + "shading/grass.tex", "has_alpha\r\n\r\ngrass\r\nalphatest\r\n");
    picture("shading/borrowed.tga", 32, 32, 0xFFA0A0A0);
    SaveSampleText(textures + "shading/borrowed.tex",
                   "\r\n\r\ndefault\r\nuse_shaderparams_from\r\nshading/grass.tga\r\n");
    picture("shading/selfcycle.tga", 32, 32, 0xFFA0A000);
    SaveSampleText(textures + "shading/selfcycle.tex",
                   "\r\n\r\ndefault\r\nuse_shaderparams_from\r\nshading/SelfCycle.tga\r\n");
    {
        const std::vector<uint32_t> px = FramedPicture(64, 32, 0xFF00C0C0);
        SaveSampleFile(textures + "shading/ddsonly.dds", MakeSampleDDS(64, 32, px.data()));
    }
    picture("walls/brick.tga", 64, 32, 0xFFB04020);
}
