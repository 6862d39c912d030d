// shapeview's on-screen texts: the mesh list, the totals, the title and the help.
#include "shapeview.h"

#include "animtext.h"
#include "engine.h"
#include "polyobj.h"

namespace {

constexpr const char* TITLE_TEXT = "shapeView|\\-\\-Model Viewer";
constexpr const char* HELP_TEXT =
    "\\d[X] -\\7 Change mood   |\\d[B] -\\7 Hide all   |\\d[N] -\\7 Unhide all   |\\d[M] - \\7Toggle mesh names   "
    "|\\d[Page Up/Down] - \\7Change zoom   |\\d[Up/Down] - \\7Change cam height   ||\\d[Left/Right] - \\7Rotate "
    "cam    \\d[Space] - \\7Toggle auto rotate    \\d[LCtrl+LShift+F11] - \\7Toggle to window";

constexpr uint8_t ALIGN_LEFT = 0, ALIGN_RIGHT = 2, ALIGN_TOP = 0, ALIGN_BOTTOM = 2;
constexpr int8_t FONT_SMALL = 5, FONT_TITLE = 1;
constexpr float TEXT_DURATION = 10000.0f;
constexpr float LINE_SPACING = 1.0f;
constexpr float RIGHT_MARGIN = 20.0f;

void DrawText(uint8_t alignX, uint8_t alignY, int8_t font, float size, float x, float y, const String& text,
              uint32_t color)
{
    // Every text goes through DrawAnimatedText with the same duration and line spacing; its other
    // fixed arguments are passed as they stand.
    DrawAnimatedText(0, alignX, alignY, font, size, x, y, text.c_str(), color, 1.0f, 0.0f, TEXT_DURATION, LINE_SPACING);
}

}  // namespace

void BuildViewerTexts(String& meshList, String& totals)
{
    // A '|' ends each line of the list. Worked: a shown mesh "body" of 120 polys on key "1" gives
    // "[1] -  body  (Tris: 120)|", and a hidden one gives "[1] - (body)|".
    meshList.clear();
    int tris = 0, vertices = 0;
    // With the list switched off, the loop is skipped, so both totals read 0.
    if (ShowMeshList) {
        const BK3DMESH* meshes = ViewerModel->GetMeshes();
        for (int n = 0; n < ViewerModel->GetNumMeshes(); ++n) {
            const BK3DMESH& mesh = meshes[n];
            // Meshes from 58 on have empty labels and show as "[] - ".
            meshList += "[" + MeshKeyLabel(n) + "] - ";
            if (mesh.Flags & MESHFLAG_VISIBLE) {
                meshList += " " + mesh.Name + "  (Tris: " + std::to_string(mesh.NumPolys) + ")|";
                tris += mesh.NumPolys;
                vertices += mesh.NumVertices;
            } else {
                meshList += "(" + mesh.Name + ")|";
            }
        }
    }
    totals = "Tris visible: " + std::to_string(tris) + "|Vertices visible: " + std::to_string(vertices);
}

void DrawViewerTexts(const String& meshList, const String& totals)
{
    // Right-aligned texts end 20 units short of the 2D width, while the mesh list starts near the
    // top left corner.
    float right = BKRender->CurrVMode->Width2D - RIGHT_MARGIN;
    DrawText(ALIGN_LEFT, ALIGN_TOP, FONT_SMALL, 5.0f, 10.0f, 10.0f, meshList, 0xDDDDDD);
    DrawText(ALIGN_RIGHT, ALIGN_TOP, FONT_SMALL, 5.0f, right, 60.0f, totals, 0xEEEEEE);
    DrawText(ALIGN_RIGHT, ALIGN_TOP, FONT_TITLE, 10.0f, right, 16.0f, TITLE_TEXT, 0xA0BDE4);
    // The help text is placed at y 460 and aligned by its bottom.
    DrawText(ALIGN_RIGHT, ALIGN_BOTTOM, FONT_SMALL, 5.0f, right, 460.0f, HELP_TEXT, 0xAAAAAA);
}
