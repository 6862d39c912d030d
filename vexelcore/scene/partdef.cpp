// Particle definition files of the PARTICLES folder, read once per file name.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bkfileop.h"
#include "enginechecks.h"
#include "nativepath.h"
#include "partobj.h"
#include "path.h"
#include "stringop.h"
#include "textnumber.h"

namespace {

// One cache entry: the file name as it was passed and a copy of the definition read from that
// file.
struct CACHEDDEF {
    char File[PARTDEF_FILENAME_SIZE];
    PARTICLESYSTEMDEF Def;
};

// Entries stay in the order they were read and are found by a linear strcmp scan;
// ClearParticleDefinitionCache empties the cache, so the next load reads the files again.
std::vector<CACHEDDEF> DefinitionCache;

// The first two numbers are read as words and the last as the rest of the line, so a vector entry
// uses up its whole line; each number goes through TextToBoundedFloat.
void ReadVector(BK3DVECTOR& v)
{
    v.x = TextToBoundedFloat(ReadTextWord());
    v.y = TextToBoundedFloat(ReadTextWord());
    v.z = TextToBoundedFloat(ReadTextLine());
}

// Fills v[0], v[1] and v[2] in that order, using the same word, word, rest-of-line pattern as
// ReadVector.
void ReadThree(float v[3])
{
    v[0] = TextToBoundedFloat(ReadTextWord());
    v[1] = TextToBoundedFloat(ReadTextWord());
    v[2] = TextToBoundedFloat(ReadTextLine());
}

// Reads entries until "EOF"; false (after the report) on a fault.
bool ReadEntries(const char* file, PARTICLESYSTEMDEF& def)
{
    // Pairs a key word with a pointer to the float member it sets, so one loop can handle every
    // plain float entry.
    struct FLOATKEY {
        const char* Key;
        float PARTICLESYSTEMDEF::*Field;
    };
    static const FLOATKEY floats[] = {
        {"lifetime", &PARTICLESYSTEMDEF::LifeTime},
        {"lifetimespread", &PARTICLESYSTEMDEF::LifeTimeSpread},
        {"parentveltakeover", &PARTICLESYSTEMDEF::ParentVelocityTakeover},
        {"parentvelspread", &PARTICLESYSTEMDEF::ParentVelocitySpread},
        {"gravityspread", &PARTICLESYSTEMDEF::GravitySpread},
        {"spawnspreadradius", &PARTICLESYSTEMDEF::SpawnSpreadRadius},
        {"spawndirspread", &PARTICLESYSTEMDEF::SpawnDirectionVariance},
        {"spawnpower", &PARTICLESYSTEMDEF::SpawnPower},
        {"spawnpowerspread", &PARTICLESYSTEMDEF::SpawnPowerSpread},
        {"midkeyframe", &PARTICLESYSTEMDEF::MidKeyFramePosition},
        {"heightscale", &PARTICLESYSTEMDEF::HeightScale},
        {"spawnalphaspread", &PARTICLESYSTEMDEF::SpawnAlphaSpread},
        {"spawnanglespread", &PARTICLESYSTEMDEF::SpawnAngleSpread},
        {"spawnsizespread", &PARTICLESYSTEMDEF::SpawnSizeSpread},
        {"rotationspeedspread", &PARTICLESYSTEMDEF::RotationSpeedSpread},
    };
    // Each pass reads one key and its values; the value readers take the rest of the line, so the
    // next pass starts at the next entry.
    for (;;) {
        const String key = ReadTextWord();
        if (key.empty()) {
            // A file without "EOF" ends at its end instead of looping there.
            if (BKfended()) {
                BKERRORSTRING("error loading particle system definition! File ends without EOF!", "file", file);
                return false;
            }
            continue;
        }
        if (key == "EOF")
            return true;
        if (key == "texture") {
            const String name = ReadTextLine();
            // A name of PARTDEF_TEXTURE_SIZE characters or more is refused, so the memcpy of size
            // + 1 bytes, terminator included, always fits TextureName.
            if (name.size() >= static_cast<size_t>(PARTDEF_TEXTURE_SIZE)) {
                BKERRORSTRING("error loading particle system definition! Texture name too long!", "TempString", name);
                return false;
            }
            std::memcpy(def.TextureName, name.c_str(), name.size() + 1);
        } else if (key == "respawntype") {
            const String v = ReadTextLine();
            if (v == "auto")
                def.RespawnType = AUTOMATIC_RESPAWN;
            else if (v == "manually")
                def.RespawnType = MANUAL_RESPAWN;
            else if (v == "none")
                def.RespawnType = NO_RESPAWN;
            else {
                BKERRORSTRING("unknown particle system respawn type!", "TempString", v);
                return false;
            }
        } else if (key == "shadertype") {
            const String v = ReadTextLine();
            if (v == "diffuse")
                def.ShaderType = PARTICLE_SHADER_DIFFUSE;
            else if (v == "additive")
                def.ShaderType = PARTICLE_SHADER_ADDITIVE;
            else {
                BKERRORSTRING("unknown particle system shader type!", "TempString", v);
                return false;
            }
        } else if (key == "maxparticles") {
            def.MaxParticles = TextToBoundedInt16(ReadTextLine());
        } else if (key == "partsatcreation") {
            def.PartsAtCreation = TextToBoundedInt16(ReadTextLine());
        } else if (key == "partspersec") {
            def.PartsPerSec = TextToBoundedInt16(ReadTextLine());
        } else if (key == "parentvel") {
            ReadVector(def.ParentVelocity);
        } else if (key == "gravity") {
            ReadVector(def.Gravity);
        } else if (key == "spawndir") {
            ReadVector(def.SpawnDirection);
        } else if (key == "alpha") {
            ReadThree(def.Alpha);
        } else if (key == "size") {
            ReadThree(def.Size);
        } else if (key == "angle") {
            ReadThree(def.Angle);
        } else if (key == "colors") {
            // Three hex colors in the same word, word, rest-of-line layout as the vectors.
            def.Color[0] = static_cast<uint32_t>(HexColorToInt(ReadTextWord()));
            def.Color[1] = static_cast<uint32_t>(HexColorToInt(ReadTextWord()));
            def.Color[2] = static_cast<uint32_t>(HexColorToInt(ReadTextLine()));
        } else {
            // Any other key is looked up in the float table; a key found nowhere reports and ends
            // the read.
            bool found = false;
            for (const FLOATKEY& f : floats)
                if (key == f.Key) {
                    def.*(f.Field) = TextToBoundedFloat(ReadTextLine());
                    found = true;
                    break;
                }
            if (!found) {
                BKERRORSTRING("Unkown keyboard in particle system definition!", "TempString", key);
                return false;
            }
        }
    }
}

}  // namespace

// A cached name copies the stored definition into def; otherwise def is filled straight from the
// file. def is not reset first, so keys the file leaves out keep the values def held on entry.
// After a fault, the entries read before it stay in def.
void LoadParticleDefinition(const char* file, PARTICLESYSTEMDEF& def)
{
    // A name of MAX_PARTDEF_FILENAME characters or more is reported and then ignored, and def is
    // left as it was.
    BKASSERT_TEXT(std::strlen(file) < MAX_PARTDEF_FILENAME, "strlen(file) < 31");
    if (std::strlen(file) >= MAX_PARTDEF_FILENAME)
        return;
    for (const CACHEDDEF& c : DefinitionCache)
        if (std::strcmp(c.File, file) == 0) {
            def = c.Def;
            return;
        }
    // The folder change comes before the existence check, so the file is looked up after switching
    // to PARTICLES when BKDir is set.
    if (BKDir)
        BKDir->ChangeDir("PARTICLES");
    if (!PathExists(file)) {
        BKERRORSTRING("error loading particle system definition! File couldnt be found!", "file", file);
        return;
    }
    String name = file;
    // A nonzero result from BKfopen means the open failed; the function returns without caching.
    if (BKfopen(name, "r") != 0)
        return;
    const bool ok = ReadEntries(file, def);
    // The file is closed whether or not the entries were read without error.
    BKfclose();
    // A full cache keeps its entries; further definitions are read each time.
    if (!ok || DefinitionCache.size() >= static_cast<size_t>(MAX_CACHED_PARTDEFS))
        return;
    // The cached copy is def after the read, so it also keeps any values def held before for keys
    // the file did not set.
    CACHEDDEF c;
    std::strcpy(c.File, file);
    c.Def = def;
    DefinitionCache.push_back(c);
}

void ClearParticleDefinitionCache() { DefinitionCache.clear(); }
int GetNumCachedParticleDefinitions() { return static_cast<int>(DefinitionCache.size()); }
