/*
 * Turns a definition name into a definition. A name ending in "bdo" is a file in the dynamics
 * folder, and any other name is a car folder holding carinfo.bca. The code changes to that folder,
 * checks that the file exists, opens it through the file layer and hands the parser a
 * DefinitionText. The parser reads lines and words in a fixed order, so the same parser also reads
 * text held in memory through MemoryText.
 */
#include "dynfile.h"

#include <cfloat>
#include <cstdlib>

#include "bkfileop.h"
#include "dynobj.h"
#include "fatalerror.h"
#include "path.h"
#include "platform/nativepath.h"
#include "textfile.h"
#include "textnumber.h"

namespace {

const char* const DYNAMICS_FOLDER = "TRKDATA/DYNAMICS/";
const char* const CARS_FOLDER = "TRKDATA/CARS/";
const char* const CARINFO_FILE = "carinfo.bca";
const char* const CAR_MODEL_PREFIX = "../trkdata/cars/";

// Reads from whatever file BKfopen opened last, so it is only valid between BKfopen and BKfclose.
class OpenFileText : public DefinitionText {
public:
    String Line() override { return ReadTextLine(); }
    String Word() override { return ReadTextWord(); }
};

// Line and Word share position_, so calls that mix the two continue from each other's end, just
// like reading the file.
class MemoryText : public DefinitionText {
public:
    MemoryText(const char* data, int length) : data_(data), length_(length) {}
    String Line() override { return ReadLineFromMemory(data_, position_, length_); }
    String Word() override { return ReadWordFromMemory(data_, position_, length_); }

private:
    const char* data_;
    int length_;
    int position_ = 0;
};

// Only InvalidMaterial is reported; Ok passes silently.
void ReportStatus(DefinitionStatus status, const String& name)
{
    if (status == DefinitionStatus::InvalidMaterial)
        BKERRORSTRING("Dynamic object / car with invalid material type!", "file", name);
}

// An empty name is rejected before any path lookup.
bool FileExistsHere(const String& name) { return !name.empty() && PathExists(FullFileName(name)); }

}  // namespace

bool IsDynamicObjectFileName(const String& lowerName)
{
    // Tests only the last three characters, with no dot required: "crate.bdo" gives true, "ab"
    // gives false.
    return lowerName.size() >= 3 && lowerName.compare(lowerName.size() - 3, 3, "bdo") == 0;
}

DefinitionStatus ParseDynamicObjectDefinition(DefinitionText& text, const String& carFolder, DYNOBJDEFINITION& def)
{
    text.Line();  // title
    text.Line();  // display name
    def.ModelFile = text.Line();
    // Car model example: carFolder "mycar" and model "body.p3d" give
    // "../trkdata/cars/mycar/body.p3d".
    if (!carFolder.empty())
        def.ModelFile = CAR_MODEL_PREFIX + carFolder + "/" + def.ModelFile;
    // Upper-casing makes the material word case-insensitive; the index of the first matching entry
    // in MaterialWords becomes the material code.
    const String word = StringToUpper(text.Line());
    int material = -1;
    for (int i = 0; i < NUM_OBJMATERIALS; ++i)
        if (word == MaterialWords[i]) {
            material = i;
            break;
        }
    if (material < 0)
        return DefinitionStatus::InvalidMaterial;
    def.Material = static_cast<int8_t>(material);
    def.Mass = TextToBoundedFloat(text.Line());
    def.AttachedToGround = 0;
    // Any other mass is the object's; one that is not above 0 ends the program
    // when the object takes it (SetMass).
    if (def.Mass == ATTACHED_MARK) {
        def.AttachedToGround = 1;
        def.Mass = ATTACHED_MASS;
    }
    text.Line();  // label
    // The centre of mass is three words on the line after the skipped label line.
    const float x = TextToBoundedFloat(text.Word());
    const float y = TextToBoundedFloat(text.Word());
    const float z = TextToBoundedFloat(text.Word());
    def.CenterOfMass = BK3DVECTOR(x, y, z);
    return DefinitionStatus::Ok;
}

DefinitionStatus ParseDynamicObjectDefinition(const char* data, int length, const String& carFolder,
                                              DYNOBJDEFINITION& def)
{
    MemoryText text(data, length);
    return ParseDynamicObjectDefinition(text, carFolder, def);
}

DYNOBJDEFINITION ReadDynamicObjectFile(const String& name)
{
    DYNOBJDEFINITION def;
    def.DefinitionFile = StringToLower(name);
    String file;
    String carFolder;
    if (IsDynamicObjectFileName(def.DefinitionFile)) {
        BKDir->ChangeDir(DYNAMICS_FOLDER);
        if (!FileExistsHere(def.DefinitionFile)) {
            BKERRORSTRING("The file for a dynamic object doesn't exist or is in the wrong directory!\n(All dynamic "
                          "objects should be 'trkdata/dynamics/'.)",
                          "file", name);
            return def;
        }
        file = def.DefinitionFile;
    } else {
        // For a car the lower-cased name itself is the folder, and it also switches on the
        // model-path prefix in the parser.
        carFolder = def.DefinitionFile;
        BKDir->ChangeDir(CARS_FOLDER + carFolder);
        if (!FileExistsHere(CARINFO_FILE)) {
            BKERRORSTRING("The file for a car doesn't exist or is in the wrong directory!\n(The carinfo.bca should "
                          "be in 'trkdata/cars/[yourcarfolder]/')",
                          "file", name);
            return def;
        }
        file = CARINFO_FILE;
    }
    // A failed open returns a definition with only DefinitionFile set and nothing reported.
    if (BKfopen(file, "r") != 0)
        return def;
    OpenFileText text;
    const DefinitionStatus status = ParseDynamicObjectDefinition(text, carFolder, def);
    BKfclose();
    // The status is reported only after the file is closed.
    ReportStatus(status, name);
    return def;
}

String ReadDynamicObjectDisplayName(const String& file)
{
    // Returns an empty string when the file can't be opened.
    BKDir->ChangeDir("TRKDATA/DYNAMICS");
    String name = file;
    if (BKfopen(name, "r") != 0)
        return String();
    ReadTextLine();
    String result = ReadTextLine();
    BKfclose();
    return result;
}
