// The 3DS conversion on any bytes that lib3ds loads: the conversion and the
// writer either refuse the model or build a sound P3D file. The last byte
// chooses the options.
#include "fuzzconverter.h"
#include "fuzzscratch.h"
#include "fuzztempfile.h"

#include "mcconsole.h"
#include "mcconvert.h"
#include "mcdir.h"
#include "mcload3ds.h"
#include "mcoptions.h"
#include "p3dmanag2.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <lib3ds/file.h>

namespace {

void IgnoreReport(const String&) {}

}  // namespace

// Runs once per process. It builds a scratch game folder with Editor and Textures subfolders and a
// brknpath.ini whose Path line names that folder. That folder is made the working folder before
// BrakkonDirectory is created.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietConverter();
    namespace fs = std::filesystem;
    const fs::path root = FuzzScratchFolder("game");
    fs::create_directories(root / "Editor");
    fs::create_directories(root / "Textures");
    std::ofstream(root / "brknpath.ini") << "[Brakkon]\r\nPath=" << root.string() << "\r\n";
    fs::current_path(root);
    new BrakkonDirectory();
    P3DSetFailureHandler(IgnoreReport);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The option byte is the input's last byte, so an empty input has nothing to choose from and
    // is skipped.
    if (size < 1)
        return 0;
    const std::string& path = FuzzInputPath(".3ds");
    WriteFuzzInput(path, data, size);
    Lib3dsFile* file = Load3DSFile(path);
    if (!file)
        return 0;
    // This byte is also part of the 3DS file written above. Each of its low six bits sets one
    // option; for example, 41 (binary 101001) sets sgs, mirrorx and a scale of 2.5.
    const uint8_t choice = data[size - 1];
    // Options start from their defaults on every input, so no bit set by an earlier input carries
    // over.
    Options = ConverterOptions();
    Options.sgs = choice & 1;
    Options.ignoredupl = choice & 2;
    Options.max = choice & 4;
    Options.mirrorx = choice & 8;
    Options.notex = choice & 16;
    if (choice & 32)
        Options.scale = 2.5f;
    ResetTextureChecks();
    // A ConverterExit (the converter's process end, thrown through QuietConverter's hook) or a
    // P3DFailure refuses the model; any other exception ends the run.
    try {
        ConvertScene(file, "car.3ds");
        P3DBuildFile();
    } catch (const ConverterExit&) {
    } catch (const P3DFailure&) {}
    // The lib3ds file is freed whether the model was built or refused.
    lib3ds_file_free(file);
    return 0;
}
