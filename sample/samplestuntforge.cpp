// The stunt editor's part of the sample game: its page file in
// Tools/Stuntforge, the stunt box texture and the red texture, and the
// tile it opens first, minijump (a run-up and a ramp over two fields), with a
// stunt file as the editor writes it.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "filesave.h"
#include "samplefiles.h"
#include "samplegame.h"
#include "sampleengine.h"
#include "samplescene.h"

namespace {



// One picture of the given size; paint gives each pixel (x, y) its colour.
template <typename Paint>
void Picture(const std::string& path, int w, int h, Paint paint)
{
    // The pixels are stored row by row at y * w + x, and paint is called once for each pixel.
    std::vector<uint32_t> px(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[static_cast<size_t>(y * w + x)] = paint(x, y);
    SaveSampleFile(path, MakeSampleTGA(w, h, px.data()));
}

// The tile text that WriteSampleStuntForge saves as minijump.bfl. Its third line names
// minijump.p3d, the model built at the end of that function.
const char* const MINIJUMP_BFL = "Brakkon tile object\r\n"
                                 "Mini jump\r\n"
                                 "minijump.p3d\r\n"
                                 "1 2\r\n"
                                 "GROUND_FLAT 0\r\n"
                                 "NONE\r\n"
                                 "0.0\r\n"
                                 "0\r\n"
                                 "0\r\n"
                                 "0\r\n"
                                 "25.0\r\n"
                                 "stop\r\n"
                                 "\r\n"
                                 "------------------- VEGETATION -------------------\r\n"
                                 "\r\n"
                                 "NO_VEGETATION\r\n";

// Element block of the page file.
struct PageElement {
    // The fields are in the order Place's braces fill them, with Width and Height before Extra.
    std::string Type, Name, Parent, Style, Text;
    int X, Y;
    std::string Width, Height, Extra;
};

// extra comes before width and height in the parameters, so most calls can pass extra alone. The
// values are reordered into the struct's order. For example, frmSets passes "" for extra, then
// "380" and "30" for its size.
PageElement Place(const std::string& type, const std::string& name, const std::string& parent, const std::string& style,
                  const std::string& text, int x, int y, const std::string& extra = "",
                  const std::string& width = "default", const std::string& height = "default")
{
    return PageElement{type, name, parent, style, text, x, y, width, height, extra};
}

// An empty Text is written as "default". The block starts with "\r\nNext:" and ends with Extra,
// which carries its own line ends.
std::string ElementText(const PageElement& e)
{
    return "\r\nNext:\r\nType: " + e.Type + "\r\nName: " + e.Name + "\r\nGroup: main\r\nParent: " + e.Parent +
           "\r\nStyle: " + e.Style + "\r\nText: " + (e.Text.empty() ? "default" : e.Text) +
           "\r\nEnabled: 1\r\nX: " + std::to_string(e.X) + "\r\nY: " + std::to_string(e.Y) + "\r\nWidth: " + e.Width +
           "\r\nHeight: " + e.Height + "\r\nTextAlign: default\r\nTextStyle: default\r\nTextColor: default\r\n" +
           e.Extra;
}

std::string InputKeys(const char* type, int maxChars)
{
    return std::string("InputType: ") + type + "\r\nMaxChars: " + std::to_string(maxChars) + "\r\n";
}

}  // namespace

// The page: the set slider in a strip at the top, wide enough for a long track
// and with room on its right for the set's number; the tile and set fields in
// a frame on the right, the box fields in six columns under the 3D view (box 1
// above box 2), the checkers left of them.
std::string SampleStuntForgePage()
{
    // The header's second line names the background picture, which WriteSampleStuntForge writes to
    // Textures/Backgrnd.
    std::string page = "# Stuntforge page\r\n"
                       "backstunt.tga\r\n"
                       "NONE\r\n"
                       "none\r\n"
                       "main\r\n"
                       "4\r\n"
                       "4\r\n";
    const char* row = "halign_toparent";
    // frmStunt spans x 470 to 636 and y 8 to 326. Its fields step down from y 24 to 292, so all
    // stay inside it.
    std::vector<PageElement> e = {
        Place("GUIFrame", "frmSets", "default", "frame_hud", "", 8, 8, "", "380", "30"),
        Place("GUISlider", "sldBFLStuntSets", "frmSets", row, "Set", 0, 8,
              "MinValue: 1\r\nMaxValue: 2\r\nStepSize: 1\r\nStartValue: 1\r\nShowValues: true\r\n"),
        Place("GUIFrame", "frmStunt", "default", "frame_hud", "", 470, 8, "", "166", "318"),
        Place("GUIInputBox", "inpBFLName", "frmStunt", row, "Tile", 0, 24, InputKeys("filename", 60)),
        Place("GUIButton", "btnLoadBFL", "frmStunt", row, "Load tile", 0, 52),
        Place("GUIButton", "btnSaveBFL", "frmStunt", row, "Save stunts", 0, 82),
        Place("GUIButton", "btnAddStunt", "frmStunt", row, "Add stunt", 0, 120),
        Place("GUIButton", "btnRemoveStunt", "frmStunt", row, "Remove stunt", 0, 150),
        Place("GUIInputBox", "inpTimeToPass", "frmStunt", row, "Time", 0, 188, InputKeys("floats", 6)),
        Place("GUIInputBox", "inpScore", "frmStunt", row, "Score", 0, 214, InputKeys("numbers", 9)),
        Place("GUIInputBox", "inpScreenText", "frmStunt", row, "Text", 0, 240, InputKeys("everything", 60)),
        Place("GUIInputBox", "inpStuntNameID", "frmStunt", row, "ID", 0, 266, InputKeys("everything", 31)),
        Place("GUIInputBox", "inpPrevStuntNameID", "frmStunt", row, "Prev", 0, 292, InputKeys("everything", 31)),
        Place("GUIFrame", "frmBoxes", "default", "frame_invisible", "", 0, 370, "", "124", "100"),
    };
    // The names are built from these columns: frame "frm" + column, label "lbl" + column, and
    // input "inpBox" + box + column, for example inpBox2ExtensionZ.
    const char* const columns[6] = {"CenterX", "CenterY", "CenterZ", "ExtensionX", "ExtensionY", "ExtensionZ"};
    const char* const headers[6] = {"Center x", "Center y", "Center z", "Size x", "Size y", "Size z"};
    for (int c = 0; c < 6; ++c) {
        // c = 0 gives x 124, right of frmBoxes (0 to 124). c = 5 gives 554, so the last column
        // ends at 640.
        const int x = 124 + c * 86;
        e.push_back(Place("GUIFrame", std::string("frm") + columns[c], "default", "frame_invisible", "", x, 370, "",
                          "86", "100"));
        e.push_back(Place("GUILabel", std::string("lbl") + columns[c], "default", "default", headers[c], x + 12, 374));
    }
    for (int box = 1; box <= 2; ++box) {
        // Box 1's row at y 402 and box 2's at 436 lie under the headers at 374 and inside the 370
        // to 470 frames.
        const int y = box == 1 ? 402 : 436;
        const std::string n = std::to_string(box);
        e.push_back(Place("GUIChecker", "chkBox" + n, "frmBoxes", row, "Box " + n, 0, y));
        for (int c = 0; c < 6; ++c)
            e.push_back(Place("GUIInputBox", "inpBox" + n + columns[c], std::string("frm") + columns[c], row, "", 0, y,
                              InputKeys("floats", 8)));
    }
    for (const PageElement& element : e)
        page += ElementText(element);
    return page;
}

void WriteSampleStuntForge(const std::string& root)
{
    const std::string page = SampleStuntForgePage();
    SaveSampleFile(root + "/Tools/Stuntforge/stuntforge.bgf", std::vector<uint8_t>(page.begin(), page.end()));

    const std::string t = root + "/Textures/";
    // The stunt box: a light grid, box 1 from the upper half, box 2 from the lower.
    Picture(t + "Misc/stuntbox.tga", 32, 32, [](int x, int y) {
        const bool edge = x % 16 == 0 || x % 16 == 15 || y % 16 == 0 || y % 16 == 15;
        return edge ? 0xFFFFFFFFu : 0xFFB0B0B0u;
    });
    Picture(t + "colred.tga", 8, 8, [](int, int) { return 0xFFFF0000u; });
    Picture(t + "Backgrnd/backstunt.tga", 64, 48, [](int, int) { return 0xFF181C20u; });

    const std::string tiles = root + "/TrkData/Tiles/";
    SaveSampleText(tiles + "minijump.bfl", MINIJUMP_BFL);
    // The tile's text, stunt definitions and model are saved under TrkData/Tiles and Editor. The
    // model's textures, body.tga and a.tga, are written by WriteSampleScene, not here.
    SaveSampleText(tiles + "minijump.bst", SampleMiniJumpStunts());

    // The tile: a run-up slab of two fields and a ramp in its middle.
    SampleP3DModel model;
    model.Extent[0] = 20, model.Extent[1] = 4, model.Extent[2] = 40;
    model.Textures = {"scene/body.tga", "a.tga"};
    // The slab's half extents of 10, 0.25 and 20 give 20 x 0.5 x 40, spanning y -2 to -1.5. The
    // ramp is 8 x 3 x 6 and centred at z 2.
    model.Meshes.push_back(SampleBoxMesh("main", 0x7, 0, -1.75f, 0, 10, 0.25f, 20, 0));
    model.Meshes.push_back(SampleBoxMesh("ramp", 0x2, 0, 0, 2, 4, 1.5f, 3, 1));
    SaveSampleFile(root + "/Editor/minijump.p3d", BuildSampleP3D(model));
}

std::string SampleMiniJumpStunts()
{
    // The count line, 2, matches the two "Next:" blocks. Both stunts share box 1. The second puts
    // box 2 at z -34.5, farther than the first's -22, and allows 2.5 seconds instead of 1.5 for
    // 500 points instead of 250.
    return "Brakkon tile's stunt definitions\r\n"
           "2\r\n"
           "\r\n"
           "Next: 1\r\n"
           "ID: auto              # stunt identifier string (or 'auto')\r\n"
           "Prev: none            # previous stunt required to be completed (or 'none')\r\n"
           "10.0 1.0 -10.0                 # box 1 center position\r\n"
           "8.0 2.0 2.0              # box 1 extensions\r\n"
           "10.0 4.0 -22.0                 # box 2 center position\r\n"
           "8.0 2.0 2.0              # box 2 extensions\r\n"
           "1.5                  # maximum time to pass both boxes\r\n"
           "250                       # score\r\n"
           "Mini jump             # stunt name displayed on screen\r\n"
           "1            # obsolete, should be 1\r\n"
           "\r\n"
           "Next: 2\r\n"
           "ID: minijump_far              # stunt identifier string (or 'auto')\r\n"
           "Prev: none            # previous stunt required to be completed (or 'none')\r\n"
           "10.0 1.0 -10.0                 # box 1 center position\r\n"
           "8.0 2.0 2.0              # box 1 extensions\r\n"
           "10.0 1.0 -34.5                 # box 2 center position\r\n"
           "10.0 3.0 3.0              # box 2 extensions\r\n"
           "2.5                  # maximum time to pass both boxes\r\n"
           "500                       # score\r\n"
           "Far jump             # stunt name displayed on screen\r\n"
           "1            # obsolete, should be 1\r\n"
           "\r\n";
}
