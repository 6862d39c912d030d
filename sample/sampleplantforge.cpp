// The vegetation editor's page Tools/Plantforge/plantforge.bgf and the white
// texture of its area box.

#include "sampleengine.h"
#include "samplegame.h"

#include "filesave.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

void SaveBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::string error;
    if (!SaveFileWhole(path, bytes, error))
        throw std::runtime_error(error);
}

std::string Element(const std::string& type, const std::string& name, const std::string& text, int x, int y,
                    const std::string& width, const std::string& height, const std::string& extra = "")
{
    return "\r\nNext:\r\nType: " + type + "\r\nName: " + name +
           "\r\nGroup: main\r\nParent: default\r\nStyle: default\r\nText: " + text + "\r\nEnabled: 1\r\nX: " +
           std::to_string(x) + "\r\nY: " + std::to_string(y) + "\r\nWidth: " + width + "\r\nHeight: " + height +
           "\r\nTextAlign: default\r\nTextStyle: default\r\nTextColor: default\r\n" + extra;
}

std::string Input(const std::string& name, const std::string& text, int x, int y, const char* type, int chars)
{
    return Element("GUIInputBox", name, text, x, y, "120", "default",
                   std::string("InputType: ") + type + "\r\nMaxChars: " + std::to_string(chars) + "\r\n");
}

} // namespace

std::string SamplePlantforgePage()
{
    std::string page = "# Plantforge: vegetation sets of a tile\r\n"
                       "backsample.tga\r\n"
                       "Plantforge\r\n"
                       "full\r\n"
                       "main\r\n"
                       "default\r\n"
                       "default\r\n";
    page += Input("inpBFLName", "Tile", 20, 400, "filename", 40);
    page += Element("GUIButton", "btnLoadBFL", "Load", 150, 400, "60", "default");
    page += Element("GUIButton", "btnSaveBFL", "Save", 215, 400, "60", "default");
    page += Element("GUISlider", "sldBFLVegSets", "Set", 20, 430, "255", "default",
                    "MinValue: 1\r\nMaxValue: 2\r\nStepSize: 1\r\nStartValue: 1\r\nShowValues: true\r\n");
    page += Element("GUIButton", "btnAddDecoObj", "Add set", 290, 400, "80", "default");
    page += Element("GUIButton", "btnRemoveDecoObj", "Remove set", 290, 430, "80", "default");
    page += Element("GUIChecker", "chkReferenceVegetation", "Use vegetation of", 440, 20, "180", "default");
    page += Input("inpReferenceFile", "Tile", 440, 45, "filename", 40);
    page += Element("GUIListBox", "lstVegFiles", ".veg files", 440, 75, "180", "150", "MaxEntries: 64\r\nSort: false\r\n");
    page += Element("GUILabel", "lblVegFileQuickInfo", "", 440, 230, "180", "60");
    page += Input("inpProbability", "Probability", 440, 295, "floats", 8);
    page += Input("inpYPos", "Y position", 440, 320, "floats", 8);
    page += Element("GUIChecker", "chkYPosAuto", "auto", 565, 320, "60", "default");
    page += Element("GUILabel", "lblButtons", "Ctrl+drag: move, Shift+drag: size", 20, 20, "300", "default");
    page += Input("inpCenterX", "Center X", 440, 345, "floats", 8);
    page += Input("inpCenterZ", "Center Z", 440, 370, "floats", 8);
    page += Input("inpBoxX", "Width", 440, 395, "floats", 8);
    page += Input("inpBoxZ", "Depth", 440, 420, "floats", 8);
    return page;
}

void WriteSamplePlantforge(const std::string& root)
{
    const std::string page = SamplePlantforgePage();
    SaveBytes(root + "/Tools/Plantforge/plantforge.bgf", std::vector<uint8_t>(page.begin(), page.end()));
    std::vector<uint32_t> white(8 * 8, 0xFFFFFFFF);
    SaveBytes(root + "/Textures/colwhite.tga", MakeSampleTGA(8, 8, white.data()));
}
