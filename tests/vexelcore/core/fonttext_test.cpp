// Text drawing through the recording driver: the vertex stream of an effect
// text with colour and size codes against a golden file, and the plain text
// drawer's special cases.

#include "enginefixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "recordlog.h"
#include "shadinginfo.h"

namespace {

const char* const GOLDEN = BRAKKON_ENGINE_GOLDEN "/effecttext.txt";

std::string Dump(const std::vector<const RecordedCall*>& calls)
{
    std::string out;
    char line[160];
    for (const RecordedCall* c : calls) {
        out += std::string(c->Text) + "\n";
        const auto* v = static_cast<const SCREENVERTEX*>(c->Data);
        for (size_t i = 0; i < c->Size / sizeof(SCREENVERTEX); ++i) {
            std::snprintf(line, sizeof line, "%.4f %.4f %.5f %.1f %08X %08X %.5f %.5f\n", v[i].x, v[i].y, v[i].z,
                          v[i].rhw, v[i].Diffuse, v[i].Specular, v[i].u, v[i].v);
            out += line;
        }
    }
    return out;
}

}  // namespace

TEST_F(EngineFixture, EffectTextVertexStreamMatchesGolden)
{
    RenderEngine* e = Start();
    e->BeginScene();
    const size_t from = CallCount();
    // Font 1 is a "frame" font below size 14: eight black outline quads before each glyph.
    e->DisplayEffectText(0, 0, 1, 0, 100, 100, "A\\3B\\+C|\\dD", 0x808080, 1.0f, nullptr, nullptr, 1.0f);
    const auto draws = Calls("DrawScreenVertices", from);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_STREQ(draws[0]->Text, "DrawScreenVertices 216 4");  // 4 glyphs x 9 quads x 6 vertices
    const auto* v = static_cast<const SCREENVERTEX*>(draws[0]->Data);
    // The first outline quad of 'A': pen 101 + 10, glyph 1 pixel left of it, slant 1, pass 0 moved left by 0.9375.
    EXPECT_FLOAT_EQ(v[0].x, 110.0625f);
    EXPECT_FLOAT_EQ(v[0].y, 99.0f);
    EXPECT_EQ(v[0].Diffuse, 0xFF000000u);
    EXPECT_EQ(v[0].Specular, 0xFF000000u);
    EXPECT_FLOAT_EQ(v[0].z, 0.00001f);
    // The glyph 'A' itself in the caller's colour, then 'B' in colour 3 (0xFFA800).
    EXPECT_EQ(v[8 * 6].Diffuse, 0xFF000000u | e->GammaCorrectColor(0x808080));
    EXPECT_EQ(v[17 * 6].Diffuse, 0xFF000000u | e->GammaCorrectColor(0xFFA800));

    const std::string dump = Dump(draws);
    if (std::getenv("BRAKKON_UPDATE_GOLDEN"))
        std::ofstream(GOLDEN, std::ios::binary) << dump;
    std::ifstream in(GOLDEN, std::ios::binary);
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(dump, golden.str());
    e->EndScene();
}

TEST_F(EngineFixture, PlainTextSpecialCases)
{
    RenderEngine* e = Start();
    e->BeginScene();
    size_t from = CallCount();
    // Font 0 has no outline: one quad per character; a '|' at the end and a backslash are glyphs.
    e->DisplayText(0, 10, 10, "a|b\\|", 0x804020, 0.5f, SHADER_ADDITIVEBLEND);
    auto draws = Calls("DrawScreenVertices", from);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_STREQ(draws[0]->Text, "DrawScreenVertices 24 4");
    const auto* v = static_cast<const SCREENVERTEX*>(draws[0]->Data);
    EXPECT_EQ(v[0].Diffuse, 0xFF000000u | e->GammaCorrectColor(0x402010));  // halved, full alpha
    EXPECT_GT(v[6].y, v[0].y);                                              // 'b' on the second line

    // More than 1024 glyphs (counting the eight outline passes) go out in several calls.
    from = CallCount();
    const std::string text(200, 'x');
    e->DisplayText(1, 0, 0, text.c_str(), 0xFFFFFF, 1.0f, SHADER_DIFFUSE);
    draws = Calls("DrawScreenVertices", from);
    size_t vertices = 0;
    for (const RecordedCall* c : draws)
        vertices += c->Size / sizeof(SCREENVERTEX);
    EXPECT_EQ(draws.size(), 2u);
    EXPECT_EQ(vertices, 200u * 8 * 6);
    e->EndScene();
}

TEST_F(EngineFixture, TextOutsideAFrameIsFatal)
{
    RenderEngine* e = Start();
    EXPECT_EXIT(e->DisplayText(0, 0, 0, "x", 0, 1, 1), testing::ExitedWithCode(255),
                "DisplayText\\(\\) must be called between BeginScene\\(\\) and EndScene\\(\\)!");
}

TEST_F(EngineFixture, WidthFileOfWrongLengthIsFatal)
{
    for (size_t size : {size_t{0}, size_t{100}, FONT_WIDTH_FILE_SIZE - 1}) {
        std::ofstream(root + "/Textures/fonts/font3.wid", std::ios::binary | std::ios::trunc) << std::string(size, 'x');
        EXPECT_EXIT(Start(), testing::ExitedWithCode(255), "Font width file must hold at least 256 bytes!") << size;
    }
}

// The widths are the first 256 bytes: gigabytes after them (sparse, they take
// no room) are not read.
TEST_F(EngineFixture, WidthFileIsReadForItsFirst256Bytes)
{
    const std::string path = root + "/Textures/fonts/font3.wid";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(FONT_WIDTH_FILE_SIZE, '\x0E');
    std::filesystem::resize_file(path, FONT_WIDTH_FILE_SIZE + (uintmax_t{5} << 30));
    RenderEngine* e = Start();
    EXPECT_FLOAT_EQ(e->Fonts[3].CharWidth['A'], e->Fonts[3].CellWidth / 6.0f);
    EXPECT_FLOAT_EQ(e->Fonts[3].CharWidth['i'], e->Fonts[3].CellWidth / 6.0f);
}
