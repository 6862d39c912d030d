// The vegetation editor's page Tools/Plantforge/plantforge.bgf and the white
// texture of its area box.

#include "sampleengine.h"
#include "samplefiles.h"
#include "samplegame.h"

#include "filesave.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Builds one element block of a page: a "\r\nNext:" line, then the keys in a fixed order, then the
// extra keys as given, so a non-empty extra must end in "\r\n" itself. Width and height are
// strings so "default" can be passed instead of a number.
std::string Element(const std::string& type, const std::string& name, const std::string& parent,
                    const std::string& text, int x, int y, const std::string& width = "default",
                    const std::string& height = "default", const std::string& extra = "")
{
    // The style is chosen by type first, then by parent. For example, "GUIListBox" lstVegFiles
    // gets "frame_hud". A "GUILabel" at the top level gets "default". A "GUIButton" under frmTile
    // gets "halign_toparent".
    const bool frame = type == "GUIFrame" || type == "GUIListBox";
    const std::string style = frame ? "frame_hud" : (parent == "default" ? "default" : "halign_toparent");
    return "\r\nNext:\r\nType: " + type + "\r\nName: " + name + "\r\nGroup: main\r\nParent: " + parent +
           "\r\nStyle: " + style + "\r\nText: " + text + "\r\nEnabled: 1\r\nX: " + std::to_string(x) +
           "\r\nY: " + std::to_string(y) + "\r\nWidth: " + width + "\r\nHeight: " + height +
           "\r\nTextAlign: default\r\nTextStyle: default\r\nTextColor: default\r\n" + extra;
}

// An input box inside frmSet at x 0. For example, Input("inpYPos", "Y position", 42, "floats", 8)
// adds "InputType: floats\r\nMaxChars: 8\r\n" after the block's fixed keys.
std::string Input(const std::string& name, const std::string& text, int y, const char* type, int chars)
{
    return Element("GUIInputBox", name, "frmSet", text, 0, y, "default", "default",
                   std::string("InputType: ") + type + "\r\nMaxChars: " + std::to_string(chars) + "\r\n");
}

}  // namespace

// The page: the set slider in a strip at the top, wide enough for a long track
// and with room on its right for the set's number; tile fields in a frame at
// the bottom; on the right, one below the other and none over another, the
// sets and reference frame, the list of vegetation files, the quick info of
// the chosen file and the set's values.
std::string SamplePlantforgePage()
{
    // The header's second line names the background picture, which WriteSamplePlantforge saves
    // under Textures/Backgrnd.
    std::string page = "# Plantforge page\r\n"
                       "backplant.tga\r\n"
                       "NONE\r\n"
                       "none\r\n"
                       "main\r\n"
                       "4\r\n"
                       "4\r\n";
    // The frame reaches y 372 + 100 = 472, the same bottom as frmSet (300 + 172).
    page += Element("GUIFrame", "frmTile", "default", "Tile", 8, 372, "420", "100");
    page += Element("GUIInputBox", "inpBFLName", "frmTile", "Tile", 0, 20, "default", "default",
                    "InputType: filename\r\nMaxChars: 60\r\n");
    page += Element("GUIButton", "btnLoadBFL", "frmTile", "Load tile", 0, 46);
    page += Element("GUIButton", "btnSaveBFL", "frmTile", "Save tile", 0, 72);
    // The strip spans x 8 to 388, so it ends before the right-hand column, which starts at x 436.
    page += Element("GUIFrame", "frmSetChoice", "default", "Set", 8, 8, "380", "30");
    page += Element("GUISlider", "sldBFLVegSets", "frmSetChoice", "Set", 0, 8, "default", "default",
                    "MinValue: 1\r\nMaxValue: 2\r\nStepSize: 1\r\nStartValue: 1\r\nShowValues: true\r\n");
    // The right column is stacked without overlap: frmSets covers y 8 to 126, the list 152 to 232,
    // the info label 236 to 296 and frmSet 300 to 472.
    page += Element("GUIFrame", "frmSets", "default", "Sets", 436, 8, "196", "118");
    page += Element("GUIButton", "btnAddDecoObj", "frmSets", "Add set", 0, 20);
    page += Element("GUIButton", "btnRemoveDecoObj", "frmSets", "Remove set", 0, 46);
    page += Element("GUIChecker", "chkReferenceVegetation", "frmSets", "Use vegetation of", 0, 72);
    page += Element("GUIInputBox", "inpReferenceFile", "frmSets", "Tile", 0, 94, "default", "default",
                    "InputType: filename\r\nMaxChars: 60\r\n");
    page += Element("GUIListBox", "lstVegFiles", "default", ".veg files", 436, 152, "196", "80",
                    "MaxEntries: 64\r\nSort: false\r\n");
    page += Element("GUILabel", "lblVegFileQuickInfo", "default", "Info", 436, 236, "196", "60");
    page += Element("GUIFrame", "frmSet", "default", "Set", 436, 300, "196", "172");
    // The set's rows step down by 22 inside frmSet, from y 20 to 152. The Y auto checker takes y
    // 64, between the Y position row and the Center X row.
    page += Input("inpProbability", "Probability", 20, "floats", 8);
    page += Input("inpYPos", "Y position", 42, "floats", 8);
    page += Element("GUIChecker", "chkYPosAuto", "frmSet", "Y auto", 0, 64);
    page += Input("inpCenterX", "Center X", 86, "floats", 8);
    page += Input("inpCenterZ", "Center Z", 108, "floats", 8);
    page += Input("inpBoxX", "Width", 130, "floats", 8);
    page += Input("inpBoxZ", "Depth", 152, "floats", 8);
    // The hint sits at the top level at y 46, just under the set strip, which ends at 8 + 30 = 38.
    page += Element("GUILabel", "lblButtons", "default", "Ctrl+drag: move the area, Shift+drag: size it", 8, 46);
    return page;
}

// The page text is saved byte for byte, so its "\r\n" line ends stay as built.
void WriteSamplePlantforge(const std::string& root)
{
    const std::string page = SamplePlantforgePage();
    SaveSampleFile(root + "/Tools/Plantforge/plantforge.bgf", std::vector<uint8_t>(page.begin(), page.end()));
    // The 8 x 8 opaque white picture is the area box texture. The dark 64 x 48 picture below is
    // the background named in the page header.
    std::vector<uint32_t> white(8 * 8, 0xFFFFFFFF);
    SaveSampleFile(root + "/Textures/colwhite.tga", MakeSampleTGA(8, 8, white.data()));
    std::vector<uint32_t> back(64 * 48, 0xFF181C20);
    SaveSampleFile(root + "/Textures/Backgrnd/backplant.tga", MakeSampleTGA(64, 48, back.data()));
}
