/*
 * Places the converted model's file and writes it with P3DSave. The name is first completed to a
 * path, refused when it names the input file, and the user is asked before an existing file is
 * replaced. ShaderTestLoop repeats this output once per TGA image, with every polygon textured by
 * that image. Both functions rewrite the global OutputFileName, so each WriteP3DOutput call must
 * start from a name that is not yet completed.
 */
#include "mcoutput.h"

#include "mcconsole.h"
#include "mcdir.h"
#include "mcinputfile.h"
#include "mclog.h"
#include "mcoptions.h"
#include "nativepath.h"
#include "p3dmanag2.h"

#include <sys/stat.h>

void WriteP3DOutput()
{
    std::ostream& out = Console();
    // Too many lights ends the process after a key press, before any path work.
    if (P3DNumLights >= P3D_MAXLIGHTS) {
        SetConsoleColour(1);
        out << "\nP3D files cannot have more than 255 lights!";
        WaitForKey();
        EndProcess(1);
    }
    // A name with a directory part goes under ../trkdata/cars/. A bare name goes into the editor
    // folder of the root directory.
    if (!GetPathFromFileName(OutputFileName).empty())
        OutputFileName = "../trkdata/cars/" + OutputFileName;
    else
        OutputFileName = BKDir->GetRootDirectory() + "/editor/" + OutputFileName;
    OutputFileName = ResolvePath(OutputFileName);
    // The modder's source would be lost, whatever the answer to the question.
    if (IsInputFile(OutputFileName))
        EndWithError("Output file '" + OutputFileName + "' is the input file " + InputFileName +
                     ": not overwritten!\n");

    // -owrite and -shadertest replace an existing file without asking. Only 'Y' or 'y' allows it.
    if (PathExists(OutputFileName) && !Options.owrite && !Options.shadertest) {
        SetConsoleColour(2);
        out << "\n\nOutput file exists. Overwrite? (Y/N)";
        int key = WaitForKey();
        if (key == 'Y' || key == 'y') {
            SetConsoleColour(2);
            out << "\nOK to overwrite!\n\n";
        } else {
            SetConsoleColour(1);
            out << "\nNot overwritten!";
            // Declining deletes the log and sets BKLog null, so later log writes must check BKLog.
            CloseLog();
            return;
        }
    }
    out.flush();
    P3DSave(String(OutputFileName));
}

void ShaderTestLoop()
{
    // The listing is taken inside TEXTURES. Entries shorter than 4 characters, entries stat cannot
    // read and directories are skipped. The suffix compare ignores case.
    BKDir->ChangeDir("TEXTURES");
    std::vector<String> images;
    for (const String& name : ListDirectory(".")) {
        struct stat st;
        if (name.size() < 4 || stat(name.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
            continue;
        if (SameNameIgnoringCase(name.substr(name.size() - 4), ".tga"))
            images.push_back(name);
    }
    // Each name is built from the original base and not from the last completed path, because
    // WriteP3DOutput rewrites OutputFileName.
    const String base = OutputFileName;
    for (const String& image : images) {
        OutputFileName = "shadertest_" + image + "_" + base;
        Console() << "Writing shader test P3D '" << OutputFileName << "'\n";
        // The texture of every polygon in every mesh is overwritten. After the loop the tables
        // keep the last image's name.
        for (int m = 0; m < P3DNumMeshes; ++m) {
            P3DMESH& mesh = P3DMesh[static_cast<size_t>(m)];
            for (int i = 0; i < mesh.NumPolys; ++i)
                mesh.Poly[static_cast<size_t>(i)].Texture = image;
        }
        WriteP3DOutput();
    }
}
