// tileview's screen texts: the level-of-detail panel of the tile's main mesh,
// the title and the help line.
#include <cmath>

#include "animtext.h"
#include "engine.h"
#include "fieldobject.h"
#include "polyobj.h"
#include "stringop.h"
#include "tileview.h"

namespace {

// Drawn right-aligned near the top by DrawTitleAndHelp; the help text below is drawn right-aligned
// at HELP_Y against the same right edge.
constexpr const char* TITLE_TEXT = "tileView|\\-\\-Tile Viewer";
constexpr const char* HELP_TEXT =
    "\\d[X] -\\7 Change mood / Refresh vegetation   |\\d[N] -\\7 Toggle AI info   |\\d[S] -\\7 Change specular "
    "quality   |\\d[Page Up/Down] - \\7Change zoom   |\\d[Up/Down] - \\7Change cam height   ||\\d[Left/Right] - "
    "\\7Rotate cam    \\d[Space] - \\7Toggle auto rotate    \\d[LCtrl+LShift+F11] - \\7Toggle to window";

constexpr uint8_t ALIGN_LEFT = 0, ALIGN_RIGHT = 2, ALIGN_TOP = 0, ALIGN_BOTTOM = 2;
constexpr int8_t FONT_SMALL = 5, FONT_TITLE = 1;
constexpr float SMALL_SIZE = 5.0f, TITLE_SIZE = 10.0f;
// DrawText passes this as the duration of every text these functions draw.
constexpr float TEXT_DURATION = 10000.0f;
constexpr float RIGHT_MARGIN = 20.0f;
constexpr float TITLE_Y = 16.0f, HELP_Y = 460.0f;
constexpr uint32_t TITLE_COLOR = 0xA0BDE4;
constexpr uint32_t HELP_COLOR = 0xAAAAAA;

constexpr float PANEL_X = 10.0f;
constexpr uint32_t PANEL_HIGHLIGHT = 0x00FF00;
constexpr uint32_t PANEL_COLOR = 0xAAAAAA;
// Alpha of rows whose level the main mesh does not have; present rows use 1.
constexpr float ABSENT_ALPHA = 0.5f;

// The rows: level, y, the main mesh's bit for the child, the level bit of the
// drawn mesh, the index of the camera's switch distance (-1: the default row).
struct LODROW {
    const char* Name;
    float Y;
    // 0 marks a row that counts as present whenever there is a main mesh (the default row).
    uint32_t Present;
    uint32_t Level;
    // Index into the camera's distance array; BuildLodPanel shows the truncated square root of the
    // value stored there.
    int Distance;
    const char* Relation;
};
constexpr LODROW LOD_ROWS[5] = {
    {"main.0", 420.0f, MESHFLAG_HASLOD0, MESHFLAG_ISLOD0, 0, "closer than"},
    {"main", 430.0f, 0, MESHFLAG_ISLODDEFAULT, -1, ""},
    {"main.2", 440.0f, MESHFLAG_HASLOD2, MESHFLAG_ISLOD2, 1, "more than"},
    {"main.3", 450.0f, MESHFLAG_HASLOD3, MESHFLAG_ISLOD3, 2, "more than"},
    {"main.4", 460.0f, MESHFLAG_HASLOD4, MESHFLAG_ISLOD4, 3, "more than"},
};

void DrawText(uint8_t alignX, uint8_t alignY, int8_t font, float size, float x, float y, const String& text,
              uint32_t color, float alpha)
{
    DrawAnimatedText(0, alignX, alignY, font, size, x, y, text.c_str(), color, alpha, 0.0f, TEXT_DURATION, 1.0f);
}

}  // namespace

// Fills the five rows in LOD_ROWS order. An absent row gets its name plus " (N/A)" at half alpha.
// A present row with a distance gets its relation and metres: a stored 2600 for main.2 gives 50,
// since sqrt 50.99 is truncated. The row whose level bit the drawn mesh carries is coloured
// PANEL_HIGHLIGHT.
void BuildLodPanel(LODPANELROW rows[5])
{
    const BK3DMESH* main = TileView.Tile->GetMainMesh();
    // Null when the tile has no main mesh; every row then takes the absent branch below.
    const BK3DMESH* shown = main && main->CurrentLod ? main->CurrentLod : main;
    const float* distances = BKRender->Camera.GetLodDistances();
    for (int i = 0; i < 5; ++i) {
        const LODROW& row = LOD_ROWS[i];
        LODPANELROW& out = rows[i];
        out.Y = row.Y;
        const bool present = main && (row.Present == 0 || (main->Flags & row.Present));
        if (!present) {
            out.Text = String(row.Name) + " (N/A)";
            out.Color = PANEL_COLOR;
            out.Alpha = ABSENT_ALPHA;
            continue;
        }
        out.Text = row.Name;
        if (row.Distance >= 0) {
            const int metres = static_cast<int>(std::sqrt(distances[row.Distance]));
            out.Text += String(" (") + row.Relation + " \\7" + IntToString(metres) + "m\\d)";
        }
        out.Color = shown && (shown->Flags & row.Level) ? PANEL_HIGHLIGHT : PANEL_COLOR;
        out.Alpha = 1.0f;
    }
}

void DrawLodPanel()
{
    LODPANELROW rows[5];
    BuildLodPanel(rows);
    for (const LODPANELROW& row : rows)
        DrawText(ALIGN_LEFT, ALIGN_BOTTOM, FONT_SMALL, SMALL_SIZE, PANEL_X, row.Y, row.Text, row.Color, row.Alpha);
}

void DrawTitleAndHelp()
{
    // Both texts end at this x, so they follow the 2D width of the current video mode; a width of
    // 640 gives 620.
    const float right = BKRender->CurrVMode->Width2D - RIGHT_MARGIN;
    DrawText(ALIGN_RIGHT, ALIGN_TOP, FONT_TITLE, TITLE_SIZE, right, TITLE_Y, TITLE_TEXT, TITLE_COLOR, 1.0f);
    DrawText(ALIGN_RIGHT, ALIGN_BOTTOM, FONT_SMALL, SMALL_SIZE, right, HELP_Y, HELP_TEXT, HELP_COLOR, 1.0f);
}
