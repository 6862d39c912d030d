// The profiling statistics panel through the recording driver: every text it
// draws, read back from the glyph quads, with its place and colour.

#include "renderfixture.h"

#include <cmath>

#include "profilepanel.h"

namespace {

// One DisplayText call as the driver received it.
struct PlacedText {
    int X = 0, Y = 0;  // 2D units, rounded
    std::string Text;
    uint32_t Color = 0;
};

bool operator==(const PlacedText& a, const PlacedText& b)
{
    return a.X == b.X && a.Y == b.Y && a.Text == b.Text && a.Color == b.Color;
}

std::ostream& operator<<(std::ostream& out, const PlacedText& t)
{
    return out << "(" << t.X << ", " << t.Y << ") \"" << t.Text << "\" " << std::hex << t.Color << std::dec;
}

// The texts of font 0 among the recorded screen draws: each glyph quad's
// texture corner names its character cell. Draws whose quads are not all
// printable glyphs (the panel's rectangle) are left out.
std::vector<PlacedText> FontTexts(const RenderEngine& e, const std::vector<const RecordedCall*>& draws)
{
    const FONTINFO& f = e.Fonts[0];
    const float sx = e.CurrVMode->ScaleX, sy = e.CurrVMode->ScaleY;
    std::vector<PlacedText> out;
    for (const RecordedCall* c : draws) {
        const auto* v = static_cast<const SCREENVERTEX*>(c->Data);
        const size_t count = c->Size / sizeof(SCREENVERTEX);
        if (count == 0 || count % 6 != 0)
            continue;
        std::string text;
        for (size_t q = 0; q < count; q += 6)
            for (int code = 32; code < 256; ++code)
                if (f.U1[code] == v[q].u && f.V1[code] == v[q].v) {
                    text += static_cast<char>(code);
                    break;
                }
        if (text.size() != count / 6)
            continue;
        // The first quad's top left corner: (x - slant / 2) + slant, y - 3.5.
        const float x = v[0].x / sx - f.Slant / 2, y = v[0].y / sy + 3.5f;
        out.push_back({static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), text, v[0].Diffuse});
    }
    return out;
}

class ProfilePanelTest : public RenderFixture {
protected:
    std::vector<PlacedText> Panel()
    {
        const size_t from = CallCount();
        e->RenderProfilingStatistics();
        return FontTexts(*e, Calls("DrawScreenVertices", from));
    }
    int UsedTextures() const
    {
        int used = 0;
        for (int id = 0; id < MAX_BBM_TEXTURES; ++id)
            used += e->IsTextureIdUsed(static_cast<BK3DTEXID>(id)) ? 1 : 0;
        return used;
    }
    uint32_t Red() const { return 0xFF000000u | e->GammaCorrectColor(0xFF0000); }
    uint32_t White() const { return 0xFF000000u | e->DefaultColor; }
};

TEST_F(ProfilePanelTest, NothingWithoutRecords)
{
    Open();
    // Records live as long as the process: run alone (as ctest does), this test sees none.
    if (GetProfileCount() > 0)
        GTEST_SKIP() << "this process has made profiler records already";
    const size_t from = CallCount();
    e->RenderProfilingStatistics();
    EXPECT_EQ(CallCount(), from);
}

TEST_F(ProfilePanelTest, TitlesRowsAndTheWorldsCounts)
{
    Open();
    MakePanelRecords();
    MakePanelWorld();
    const std::string textures = std::to_string(UsedTextures()) + "# textures";
    const std::vector<PlacedText> expected = {
        {295, 53, "AM+s", Red()},
        {351, 53, "AM", Red()},
        {407, 53, "s", Red()},
        {463, 53, "x", Red()},
        {519, 53, "MAX", Red()},
        {100, 53, "Profiling Statistics", Red()},
        {500, 369, "2# dyn obj", White()},
        {580, 369, textures, White()},
        {420, 369, "5# sec", White()},
        {100, 369, "(x in 1,000,000 cpu cylces/frame)", White()},
        // Draw: 20 in the first five statistics (one frame: no spread), 100 % of the first record.
        {100, 70, "0.", White()},
        {120, 70, "Draw", White()},
        {295, 70, " 20", White()},
        {351, 70, " 20", White()},
        {407, 70, "  0", White()},
        {463, 70, " 20", White()},
        {519, 70, " 20", White()},
        {575, 70, "100", White()},
        // Update: 5, a quarter of Draw.
        {100, 83, "1.", White()},
        {120, 83, "Update", White()},
        {295, 83, "  5", White()},
        {351, 83, "  5", White()},
        {407, 83, "  0", White()},
        {463, 83, "  5", White()},
        {519, 83, "  5", White()},
        {575, 83, " 25", White()},
    };
    EXPECT_EQ(Panel(), expected);
    DeletePanelWorld();
}

TEST_F(ProfilePanelTest, WithoutAWorldTheFooterIsOnlyTheUnit)
{
    Open();
    MakePanelRecords();
    std::vector<PlacedText> footer;
    for (const PlacedText& t : Panel())
        if (t.Y == 369)
            footer.push_back(t);
    const std::vector<PlacedText> expected = {{100, 369, "(x in 1,000,000 cpu cylces/frame)", White()}};
    EXPECT_EQ(footer, expected);
}

}  // namespace
