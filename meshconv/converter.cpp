/*
 * Runs the whole conversion in order: banner, log, a move two folders up to find the game root,
 * the options, completed file names, the 3DS load into LoadedScene, the conversion and the closing
 * output. Each refusal goes through EndWithError, which ends the process or, with a hook set,
 * throws, so the code after a check runs only when that check passed.
 */
#include "converter.h"

#include "mcconsole.h"
#include "mcconvert.h"
#include "mcdir.h"
#include "mcinputfile.h"
#include "mcload3ds.h"
#include "mclog.h"
#include "mcoptions.h"
#include "nativepath.h"

#include <lib3ds/file.h>
#include <unistd.h>

namespace {

// The scene stays loaded until the program ends.
Lib3dsFile* LoadedScene = nullptr;

}  // namespace

int ConverterMain(int argc, char** argv)
{
    std::ostream& out = Console();
    SetConsoleColour(4);
    out << "\n\n\n-------------------------\n   3DS to P3D converter\n-------------------------\n";
    new LogFile("meshconv.log");
    if (chdir("../..") != 0) {
        // BrakkonDirectory reports the missing brknpath.ini below.
    }
    new BrakkonDirectory();
    BKDir->ChangeDir("EDITOR");
    SetConsoleColour(7);
    ParseOptions(argc, argv);
    // The prompt reads an empty name only when standard input has ended: the
    // model would be written as a bare ".p3d".
    if (OutputFileName.empty())
        EndWithError("No output-P3D model was named: the input ended\n");
    InputFileName = AddDefaultExtension(InputFileName, "3ds");
    OutputFileName = AddDefaultExtension(OutputFileName, "p3d");
    BKDir->ChangeDir("EDITOR");
    // Only a name with a folder part is prefixed with ../trkdata/cars/, relative to the EDITOR
    // folder just entered; a bare name is looked for in EDITOR itself.
    if (!GetPathFromFileName(InputFileName).empty())
        InputFileName = "../trkdata/cars/" + InputFileName;
    SetConsoleColour(7);
    out << "\nScanning input file " << InputFileName << "..." << std::endl;

    // A hooked end throws before the scene is freed at the end of this function, so a later call
    // frees the scene left over from the earlier run here.
    if (LoadedScene)
        lib3ds_file_free(LoadedScene);
    String why;
    struct stat read;
    // On success, read receives the file's stat data, which RememberInputFile keeps.
    LoadedScene = Load3DSFile(ResolvePath(InputFileName), &why, &read);
    if (!LoadedScene)
        EndWithError("Loading file " + InputFileName + " failed\n" + (why.empty() ? "" : why + "\n"));
    RememberInputFile(read);
    SetConsoleColour(7);
    out << "Writing p3d file " << OutputFileName << "..." << std::endl;
    ConvertModel(LoadedScene, String(InputFileName));
    out << "program terminated\n";
    WaitForKey();
    CloseLog();
    SetConsoleColour(7);
    out.flush();
    lib3ds_file_free(LoadedScene);
    LoadedScene = nullptr;
    return 0;
}
