/*
 * Loads, before play, the textures and sounds named in the preload list plus the effect pools, and
 * gives them all back afterwards. ReadPreloadList fills the shared Files array and
 * NumFilesPreloaded. WalkEntries turns each entry into names, wildcard entries through a sorted
 * folder listing, and hands every name to a callback that references or dereferences it.
 * PreloadGameData needs an empty list and UnloadGameData a loaded one, so the two must alternate.
 * The definitions in StandardParticleSystems are read twice: once to build pools and reference
 * textures, once to dereference those textures.
 */
#include "preload.h"

#include <algorithm>
#include <vector>

#include "bigfire.h"
#include "bkfileop.h"
#include "debris.h"
#include "engine.h"
#include "enginechecks.h"
#include "logfile.h"
#include "nativepath.h"
#include "partobj.h"
#include "path.h"
#include "soundengine.h"
#include "sparks.h"

// The loaded list is zero and null outside a preload/unload pair, which the checks in
// PreloadGameData and UnloadGameData hold to.
int32_t NumFilesPreloaded = 0;
PRELOADEDFILE* Files = nullptr;

// CreateParticleSystems reads these definition files in this order, and DeleteParticleSystems
// reads them again only to learn which texture to dereference.
const char* const StandardParticleSystems[NUM_STANDARD_PARTICLE_SYSTEMS] = {
    "bullets.sys",           "carcolordebris.sys", "collsmoke.sys",       "collsparks.sys",
    "detachablesmoke.sys",   "engsmoke.sys",       "exploblast.sys",      "exploblast_add.sys",
    "exploblast_debris.sys", "explosparks.sys",    "firesmoke.sys",       "flames.sys",
    "glasfrag.sys",          "mgfire.sys",         "mghit_bigdebris.sys", "mghitdirt.sys",
    "mghitspark.sys",        "misstrail.sys",      "offroadsmoke.sys",    "singlecrashsparks.sys",
    "smalldebris.sys",       "tiresmoke.sys",      "windowbreak.sys"};

namespace {

constexpr const char* TEXTURES_LINE = "TEXTURES";
constexpr const char* SOUNDS_LINE = "SOUNDS";
constexpr size_t EXTENSION_LENGTH = 3;

// True when the name part after the last "/" or "\" starts with '*': "fx\*.tga" is a wildcard,
// "a*b.tga" is not, and an entry ending in a separator is not.
bool IsWildcard(const String& entry)
{
    const size_t slash = entry.find_last_of("/\\");
    const size_t name = slash == String::npos ? 0 : slash + 1;
    return name < entry.size() && entry[name] == '*';
}

// The folder part of an entry with "/" separators ("" or ending in "/").
String EntryPath(const String& entry)
{
    const size_t slash = entry.find_last_of("/\\");
    return slash == String::npos ? String() : NativeSeparators(entry.substr(0, slash + 1));
}

bool EndsWith(const String& s, const String& end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::vector<String> ExpandWildcard(const PRELOADEDFILE& f)
{
    const String ext =
        f.Filename.size() >= EXTENSION_LENGTH ? f.Filename.substr(f.Filename.size() - EXTENSION_LENGTH) : f.Filename;
    const String alt = ext == "tga" ? "dds" : ext == "dds" ? "tga" : ext;
    const String path = EntryPath(f.Filename);
    BKDir->ChangeDir((f.Category == PRELOAD_TEXTURE ? "TEXTURES/" : "SOUNDS/") + path);
    std::vector<std::string> listing = ListDirectory(".");
    std::stable_sort(listing.begin(), listing.end(),
                     [](const std::string& a, const std::string& b) { return StringToLower(a) < StringToLower(b); });
    std::vector<String> names;
    String previous;
    for (const std::string& found : listing) {
        if (IsDirectory(found) || found.size() < EXTENSION_LENGTH)
            continue;
        const String last = found.substr(found.size() - EXTENSION_LENGTH);
        if (last != ext && last != alt)
            continue;
        String name = StringToLower(found);
        if (f.Category == PRELOAD_TEXTURE) {
            if (EndsWith(name, "dds"))
                name.replace(name.size() - EXTENSION_LENGTH, EXTENSION_LENGTH, "tga");
            // Duplicates are compared only with the name just before, so the case-insensitive sort
            // must bring "rock.dds" (now "rock.tga") next to "rock.tga"; the second of the two is
            // skipped.
            if (name == previous)
                continue;
            previous = name;
            // An animated texture is named once, through frame 0: "fire_ani_0.tga" becomes
            // "fire.tga", and "fire_ani_1.tga" is dropped.
            const size_t ani = name.find("_ani_");
            if (ani != String::npos) {
                if (name.compare(ani, 6, "_ani_0") != 0)
                    continue;
                name = name.substr(0, ani) + "." + ext;
            }
        }
        // The folder part goes back on, so the name is relative to TEXTURES/ or SOUNDS/ like a
        // plain entry.
        names.push_back(path + name);
    }
    return names;
}

}  // namespace

std::vector<String> PreloadEntryNames(const PRELOADEDFILE& f)
{
    // Entries written with "\" name folders: the names go out with "/".
    return IsWildcard(f.Filename) ? ExpandWildcard(f) : std::vector<String>{NativeSeparators(f.Filename)};
}

namespace {

// Calls use for every name of every entry; the number of names.
template <typename Use>
int WalkEntries(Use use)
{
    int count = 0;
    for (int i = 0; i < NumFilesPreloaded; ++i) {
        const PRELOADEDFILE& f = Files[i];
        // An entry of another category ends the whole walk with an error report, and the count
        // then covers only the names before it.
        if (f.Category != PRELOAD_TEXTURE && f.Category != PRELOAD_SOUND) {
            BKERRORSTRING("shouldnt happen!", "Files[i].Filename", f.Filename);
            return count;
        }
        // Wildcards are expanded anew on each walk, so unloading dereferences what the folder
        // holds at that time.
        for (const String& n : PreloadEntryNames(f)) {
            use(f.Category, n);
            ++count;
        }
    }
    return count;
}

bool IsCategoryLine(const String& line) { return line == TEXTURES_LINE || line == SOUNDS_LINE; }

}  // namespace

// Makes two passes over the file. The first counts the non-empty lines that are not TEXTURES or
// SOUNDS headers, to size the array; the second fills it. Entries before any header are textures:
// for "sky.tga", "", "SOUNDS", "hit.wav" the count is 2.
void ReadPreloadList()
{
    BKDir->ChangeDir("ROOT");
    String name = PRELOAD_FILE;
    BKfopen(name, "r");
    BKfseek(0, 2);
    const long size = BKftell();
    BKfseek(0, 0);
    NumFilesPreloaded = 0;
    while (BKftell() < size) {
        const String line = ReadTextLine();
        if (!line.empty() && !IsCategoryLine(line))
            ++NumFilesPreloaded;
    }
    // A list with no entries still gets a zero-length array, so Files is non-null afterwards.
    Files = new PRELOADEDFILE[static_cast<size_t>(NumFilesPreloaded)];
    BKfseek(0, 0);
    uint8_t category = PRELOAD_TEXTURE;
    int n = 0;
    while (BKftell() < size && n < NumFilesPreloaded) {
        const String line = ReadTextLine();
        if (line == SOUNDS_LINE)
            category = PRELOAD_SOUND;
        else if (line == TEXTURES_LINE)
            category = PRELOAD_TEXTURE;
        else if (!line.empty())
            Files[n].Category = category, Files[n++].Filename = line;
    }
    BKfclose();
}

// Sound entries are skipped when there is no sound engine, and the pools are built only after
// every listed file is referenced.
void PreloadGameData()
{
    WriteLog("\nPreloading game data...\n");
    BKASSERT_TEXT(NumFilesPreloaded == 0, "NumFilesPreloaded == 0");
    BKASSERT_TEXT(Files == nullptr, "Files == NULL");
    ReadPreloadList();
    const int count = WalkEntries([](uint8_t category, const String& n) {
        if (category == PRELOAD_TEXTURE)
            BKRender->ReferenceTexture(n, 0.0f);
        else if (BKSound)
            BKSound->ReferenceSound(n);
    });
    CreateParticleSystems();
    CreateDebrisPools();
    WriteLog("--> Preloading done (" + std::to_string(count) + " total files cached)!\n\n");
}

void UnloadGameData()
{
    WriteLog("\nUnloading game data...\n");
    // An empty list is a list like any other: only a missing preload is a fault.
    BKASSERT_TEXT(Files != nullptr, "Files != NULL");
    const int count = WalkEntries([](uint8_t category, const String& n) {
        if (category == PRELOAD_TEXTURE)
            BKRender->DereferenceTexture(n);
        else if (BKSound)
            BKSound->DereferenceSound(n);
    });
    // The pointer and count return to null and zero, so the next PreloadGameData passes its
    // checks.
    delete[] Files;
    Files = nullptr;
    NumFilesPreloaded = 0;
    DeleteParticleSystems();
    DeleteDebrisPools();
    WriteLog("--> Unloading done (" + std::to_string(count) + " total files unloaded)!\n\n");
}

void CreateParticleSystems()
{
    // Records not yet holding a pool read as having no blocks (those of an
    // earlier run keep theirs and are found again).
    for (int i = NumParticlePools; i < MAX_PARTICLE_POOLS; ++i)
        ParticlePool[i].NumBlocks = -1;
    BKASSERT_TEXT(BKRender != nullptr, "BKRender");
    PARTICLESYSTEMDEF def;
    // Each standard definition gets a pool of its MaxParticles and one reference on its texture,
    // which DeleteParticleSystems gives back.
    for (const char* file : StandardParticleSystems) {
        LoadParticleDefinition(file, def);
        CreateParticlePool(def.MaxParticles, 1);
        BKRender->ReferenceTexture(def.TextureName, 0.0f);
    }
    CreateParticleObjectPool();
    CreateSparkPool();
}

void DeleteParticleSystems()
{
    BKASSERT_TEXT(BKRender != nullptr, "BKRender");
    // Fires hold pooled systems and steer them in every step.
    EndFires();
    PARTICLESYSTEMDEF def;
    for (const char* file : StandardParticleSystems) {
        LoadParticleDefinition(file, def);
        BKRender->DereferenceTexture(def.TextureName);
    }
    DeleteParticleObjectPool();
    DeleteSparkPool();
}
