#include "converter.h"

#include "mcconsole.h"
#include "mcconvert.h"
#include "mcdir.h"
#include "mcload3ds.h"
#include "mclog.h"
#include "mcoptions.h"
#include "nativepath.h"

#include <iostream>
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
    if (OutputFileName.empty()) {
        SetConsoleColour(1);
        out.flush();
        std::cerr << "Error!\nNo output-P3D model was named: the input ended\n" << std::flush;
        WaitForKey();
        EndProcess(1);
    }
    InputFileName = AddDefaultExtension(InputFileName, "3ds");
    OutputFileName = AddDefaultExtension(OutputFileName, "p3d");
    BKDir->ChangeDir("EDITOR");
    if (!GetPathFromFileName(InputFileName).empty())
        InputFileName = "../trkdata/cars/" + InputFileName;
    SetConsoleColour(7);
    out << "\nScanning input file " << InputFileName << "..." << std::endl;

    if (LoadedScene)
        lib3ds_file_free(LoadedScene);
    LoadedScene = Load3DSFile(ResolvePath(InputFileName));
    if (!LoadedScene) {
        SetConsoleColour(1);
        out.flush();
        std::cerr << "Error!\nLoading file " << InputFileName << " failed\n" << std::flush;
        WaitForKey();
        EndProcess(1);
    }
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
