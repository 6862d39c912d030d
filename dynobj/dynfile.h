#pragma once
// Dynamic-object definition files: a .bdo file in TRKDATA/DYNAMICS or the
// carinfo.bca of a car folder below TRKDATA/CARS. Line 1 is skipped, line 2
// holds the display name, line 3 the model file, line 4 the material word,
// line 5 the mass (-1: fixed to the ground), line 6 is skipped, then three
// words give the centre of mass.

#include <cstdint>

#include "bkstring.h"
#include "vector.h"

struct DYNOBJDEFINITION {
    String DefinitionFile;  // lower-cased name
    String ModelFile;       // for a car: a path from the model folder
    int8_t Material = 0;
    float Mass = 0;
    uint8_t AttachedToGround = 0;
    BK3DVECTOR CenterOfMass{0, 0, 0};
};

enum class DefinitionStatus { Ok, InvalidMaterial };

// The lines and words of a definition text (textfile.h rules).
class DefinitionText {
public:
    virtual ~DefinitionText() = default;
    virtual String Line() = 0;
    virtual String Word() = 0;
};

// Reads the definition from line 1 on into def (whose DefinitionFile is kept);
// a car's model name is made a path from the model folder when carFolder is
// not empty. Never ends the program.
DefinitionStatus ParseDynamicObjectDefinition(DefinitionText& text, const String& carFolder, DYNOBJDEFINITION& def);
// A definition text in memory.
DefinitionStatus ParseDynamicObjectDefinition(const char* data, int length, const String& carFolder,
                                              DYNOBJDEFINITION& def);

// Whether a lower-cased definition name names a .bdo file (else a car folder).
bool IsDynamicObjectFileName(const String& lowerName);
// Reads a definition file through the game directory and the file layer; a
// missing file and a material word not in the list end the program (a mass
// that is neither above 0 nor -1 ends it when the object takes it: SetMass's
// assertion "mass > 0"). Leaves the current folder at the file's.
DYNOBJDEFINITION ReadDynamicObjectFile(const String& name);
// Line 2 of a file in TRKDATA/DYNAMICS; leaves the current folder there.
String ReadDynamicObjectDisplayName(const String& file);
