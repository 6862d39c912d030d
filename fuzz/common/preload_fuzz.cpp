// preloaddata.cfg of any content, in a game folder with the sample's effect
// textures and sounds and a texture kept as both .dds and .tga and animated
// in frames: the list holds one entry for each line that is neither empty nor
// a category, and an entry's names are either the entry itself or files of its
// folder (textures by their .tga name, animations by their base name and the
// entry's extension); an entry naming a folder that is not there ends in the
// report (which here goes on to the next input).

#include "fuzzcheck.h"
#include "fuzzgame.h"
#include "fuzzreports.h"
#include "nativepath.h"
#include "preload.h"
#include "samplegame.h"
#include "textfile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// Wildcard entries list a folder each; the first ones show every way of it.
constexpr int EXPANDED_ENTRIES = 16;

void WriteGame()
{
    static const bool once = [] {
        ContinueAfterFatalReports();
        WriteSampleEffects(FuzzGameRoot());
        for (const char* name : {"Textures/effects/fire_ani_0.tga", "Textures/effects/fire_ani_1.tga",
                                 "Textures/effects/SPARK.dds", "Textures/effects/spark.DDS", "Sounds/fireeffects/x.WAV",
                                 "Textures/scene/sky.dds"})
            WriteFuzzFile(name, nullptr, 0);
        return true;
    }();
    (void)once;
}

bool EndsWith(const String& s, std::string_view end) { return s.size() >= end.size() && s.ends_with(end); }

void CheckNames(const PRELOADEDFILE& entry)
{
    std::vector<String> names;
    try {
        names = PreloadEntryNames(entry);
    } catch (const FatalReportEnded&) {
        return;
    }
    const size_t slash = entry.Filename.find_last_of("/\\");
    const bool wildcard = entry.Filename[slash == String::npos ? 0 : slash + 1] == '*';
    if (!wildcard) {
        Check(names.size() == 1 && names[0] == NativeSeparators(entry.Filename));
        return;
    }
    const String folder = slash == String::npos ? String() : NativeSeparators(entry.Filename.substr(0, slash + 1));
    for (const String& name : names) {
        Check(name.size() > folder.size() && name.compare(0, folder.size(), folder) == 0);
        if (entry.Category != PRELOAD_TEXTURE)
            continue;
        // A .dds file goes by its .tga name; an animation goes by its base
        // name with the entry's own extension, which may be "dds".
        Check(!EndsWith(name, "dds") || EndsWith(entry.Filename, "dds"));
        Check(name.find("_ani_", folder.size()) == String::npos);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteGame();
    WriteFuzzFile("preloaddata.cfg", data, size);
    KeepWorkingFolder keep;
    ReadPreloadList();
    Check(FileName.empty());
    // A line longer than the reader's limit reads as more than one.
    const size_t lines = 1 + size / TEXT_MAXLINE + static_cast<size_t>(std::count_if(data, data + size, [](uint8_t c) {
                             return c == '\r' || c == '\n';
                         }));
    Check(NumFilesPreloaded >= 0 && static_cast<size_t>(NumFilesPreloaded) <= lines && Files != nullptr);
    for (int i = 0; i < NumFilesPreloaded; ++i) {
        const PRELOADEDFILE& entry = Files[i];
        Check(entry.Category == PRELOAD_TEXTURE || entry.Category == PRELOAD_SOUND);
        Check(!entry.Filename.empty() && entry.Filename != "TEXTURES" && entry.Filename != "SOUNDS");
        if (i < EXPANDED_ENTRIES)
            CheckNames(entry);
    }
    delete[] Files;
    Files = nullptr;
    NumFilesPreloaded = 0;
    return 0;
}
