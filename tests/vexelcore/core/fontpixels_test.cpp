// Text through the OpenGL driver: a known word drawn in a sample font shows
// each glyph's pixels where the font picture puts them, and nothing between
// them. The expected picture is worked out here from the sample's font files
// (database numbers, widths, the glyph bitmaps) and the layout rules of the
// two text drawers, sampled the way the driver samples a texture.

#include "enginefixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

#include "framepicture.h"
#include "samplefont.h"
#include "shadinginfo.h"

namespace {

constexpr const char* WORD = "Brakkon Kit";
constexpr float TEXT_X = 40.0f, TEXT_Y = 200.0f;
constexpr float INK = 0.6f;           // expected coverage of a pixel counted as ink
constexpr int INK_LEVEL = 96;         // what an ink pixel of white text shows at least
constexpr int CLEAR_LEVEL = 16;       // what a pixel far from every glyph shows at most
constexpr int MIN_INK_PER_GLYPH = 3;  // every glyph is found, not only some

// One glyph quad on the screen (pixels) and the character it shows.
struct GlyphQuad {
    float X0, Y0, X1, Y1;
    unsigned char Code;
};

// A font entry of the sample's fontinfo.dbs and its width file.
struct FontFile {
    float Size = 0, CellWidth = 0, Spacing = 0;
    std::vector<uint8_t> Widths;
    float Advance(unsigned char c) const { return Widths[c] * CellWidth / 84.0f + Spacing; }
};

FontFile ReadFont(const std::string& root, int font)
{
    std::ifstream dbs(root + "/Textures/fonts/fontinfo.dbs");
    std::string line;
    for (int skip = 0; skip < 2 + font; ++skip)
        std::getline(dbs, line);
    std::string name;
    float size = 0, cell = 0, slant = 0, spacing = 0;
    dbs >> name >> size >> cell >> slant >> spacing;
    FontFile f;
    f.Size = size;
    f.CellWidth = cell * size;
    f.Spacing = spacing * f.CellWidth;
    std::ifstream wid(root + "/Textures/" + name.substr(0, name.size() - 3) + "wid", std::ios::binary);
    f.Widths.assign(std::istreambuf_iterator<char>(wid), std::istreambuf_iterator<char>());
    return f;
}

// The plain drawer at the font's own size: pen from (x − 3.5 units up), quads of
// two cell widths by two sizes; a "drop" font's single pass is moved 0.75 units
// left and up. 640 x 480 pixels: one unit is one pixel.
std::vector<GlyphQuad> PlainLayout(const FontFile& f, bool drop)
{
    std::vector<GlyphQuad> quads;
    float pen = TEXT_X - (drop ? 0.75f : 0.0f);
    const float top = TEXT_Y - 3.5f - (drop ? 0.75f : 0.0f);
    for (const char* p = WORD; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        quads.push_back({pen, top, pen + 2 * f.CellWidth, top + 2 * f.Size, c});
        pen += f.Advance(c);
    }
    return quads;
}

// The effect drawer, left and top aligned at a size of its own: the pen starts
// one unit right and a font size further, each quad starts 9 pixels short of
// half a quad left of the pen.
std::vector<GlyphQuad> EffectLayout(const FontFile& f, float size)
{
    const float scale = size / f.Size, width = 2 * f.CellWidth * scale, height = 2 * f.Size * scale;
    std::vector<GlyphQuad> quads;
    float pen = TEXT_X + 1 + f.Size * scale;
    const float top = TEXT_Y - 1;
    for (const char* p = WORD; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        const float left = pen - (width / 2 - 9);
        quads.push_back({left, top, left + width, top + height, c});
        pen += f.Advance(c) * scale;
    }
    return quads;
}

// The glyph coverage (0..1) at a pixel inside a quad, sampled bilinearly from
// the font picture like a texture. Pre-transformed vertices put the pixel's
// centre at whole coordinates (as Direct3D did).
float Coverage(const SampleFontFace& face, const GlyphQuad& q, float px, float py)
{
    const float s = (px - q.X0) / (q.X1 - q.X0), t = (py - q.Y0) / (q.Y1 - q.Y0);
    if (s < 0 || s > 1 || t < 0 || t > 1)
        return 0;
    const float tx = ((q.Code % 16) + s) * SAMPLE_FONT_CELL - 0.5f, ty = ((q.Code / 16) + t) * SAMPLE_FONT_CELL - 0.5f;
    const int x0 = static_cast<int>(std::floor(tx)), y0 = static_cast<int>(std::floor(ty));
    const float fx = tx - x0, fy = ty - y0;
    auto alpha = [&](int x, int y) {
        x = std::clamp(x, 0, SAMPLE_FONT_PICTURE_SIZE - 1), y = std::clamp(y, 0, SAMPLE_FONT_PICTURE_SIZE - 1);
        return static_cast<float>(face.Pixels[static_cast<size_t>(y) * SAMPLE_FONT_PICTURE_SIZE + x] >> 24) / 255.0f;
    };
    return (alpha(x0, y0) * (1 - fx) + alpha(x0 + 1, y0) * fx) * (1 - fy) +
           (alpha(x0, y0 + 1) * (1 - fx) + alpha(x0 + 1, y0 + 1) * fx) * fy;
}

FRAMEPICTURE DrawFrame(RenderEngine* e, const std::function<void()>& draw)
{
    e->BeginScene();
    draw();
    e->EndScene();
    e->PresentFrame();
    return ReadFramePicture();
}

struct TextCase {
    const char* What;
    int Font;
    std::function<std::vector<GlyphQuad>(const FontFile&)> Layout;
    std::function<void(RenderEngine*)> Draw;
};

}  // namespace

TEST_F(EngineFixture, TextShowsEachGlyphWhereItsBitmapSays)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    const TextCase cases[] = {
        {"plain text, drop font 5", 5, [](const FontFile& f) { return PlainLayout(f, true); },
         [](RenderEngine* e) { e->DisplayText(5, TEXT_X, TEXT_Y, WORD, 0xFFFFFF, 1.0f, SHADER_SCREENFADE); }},
        {"effect text, font 0 at size 16", 0, [](const FontFile& f) { return EffectLayout(f, 16); },
         [](RenderEngine* e) {
             e->DisplayEffectText(0, 0, 0, 16, TEXT_X, TEXT_Y, WORD, 0xFFFFFF, 1.0f, nullptr, nullptr, 1.0f);
         }},
    };
    const SampleFontFace face = MakeSampleFontFace();
    RenderEngine* e = Start();
    const FRAMEPICTURE empty = DrawFrame(e, [] {});
    ASSERT_EQ(empty.Width, 640);
    ASSERT_EQ(empty.Height, 480);

    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.What);
        const std::vector<GlyphQuad> quads = c.Layout(ReadFont(root, c.Font));
        const FRAMEPICTURE frame = DrawFrame(e, [&] { c.Draw(e); });
        // The expected coverage of every pixel: the strongest glyph there.
        std::vector<float> expected(static_cast<size_t>(frame.Width * frame.Height), 0.0f);
        std::vector<int> owner(expected.size(), -1);
        for (size_t g = 0; g < quads.size(); ++g)
            for (int y = std::max(0, static_cast<int>(quads[g].Y0)); y <= quads[g].Y1 && y < frame.Height; ++y)
                for (int x = std::max(0, static_cast<int>(quads[g].X0)); x <= quads[g].X1 && x < frame.Width; ++x) {
                    const float a = Coverage(face, quads[g], static_cast<float>(x), static_cast<float>(y));
                    float& slot = expected[static_cast<size_t>(y * frame.Width + x)];
                    if (a > slot)
                        slot = a, owner[static_cast<size_t>(y * frame.Width + x)] = static_cast<int>(g);
                }
        // The strongest expected coverage around a pixel.
        auto around = [&](int x, int y, auto pick, float start) {
            float v = start;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    v = pick(v, expected[static_cast<size_t>((y + dy) * frame.Width + x + dx)]);
            return v;
        };
        std::vector<int> inkFound(quads.size(), 0);
        int misses = 0, strays = 0, clearChecked = 0;
        for (int y = 1; y + 1 < frame.Height; ++y)
            for (int x = 1; x + 1 < frame.Width; ++x) {
                const auto max = [](float a, float b) { return std::max(a, b); };
                if (expected[static_cast<size_t>(y * frame.Width + x)] >= INK) {
                    const int g = owner[static_cast<size_t>(y * frame.Width + x)];
                    if (frame.Green(x, y) >= INK_LEVEL)
                        ++inkFound[static_cast<size_t>(g)];
                    else
                        ++misses;
                    EXPECT_LE(empty.Green(x, y), CLEAR_LEVEL) << "without the text at " << x << "," << y;
                } else if (around(x, y, max, 0.0f) == 0.0f) {  // no glyph near
                    ++clearChecked;
                    if (frame.Green(x, y) > CLEAR_LEVEL)
                        ++strays;
                }
            }
        EXPECT_EQ(misses, 0) << "ink pixels without the text's colour";
        EXPECT_EQ(strays, 0) << "text colour where no glyph has ink";
        EXPECT_GT(clearChecked, 1000);
        for (size_t g = 0; g < quads.size(); ++g)
            if (quads[g].Code != ' ') {
                EXPECT_GE(inkFound[g], MIN_INK_PER_GLYPH) << "glyph " << g << " '" << quads[g].Code << "'";
            }
    }
}
