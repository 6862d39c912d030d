// stuntforge's entry: the editors' shared GUI program entry with the stunt
// editor's log, title, page and start tile.
#include "guiprogram.h"
#include "stunt.h"
#include "stuntsets.h"

String StartTile = "minijump.bfl";

namespace {

bool HasUnsavedStunts() { return StuntsInfo.Modified != 0; }

}  // namespace

int StuntForgeMain(int argc, char** argv, GUIDeviceFactories devices)
{
    GUIPROGRAM program;
    program.LogName = STUNTFORGE_LOG;
    program.LogHeader = "-- Stuntforge Logfile --\n\n";
    program.Title = STUNTFORGE_TITLE;
    program.PageFile = STUNTFORGE_PAGE;
    program.Process = ProcessStuntPage;
    program.Init = InitStuntPage;
    program.StartTile = &StartTile;
    program.HasUnsavedChanges = HasUnsavedStunts;
    program.RequestQuit = RequestStuntForgeQuit;
    program.Devices = devices;
    const int result = RunGUIProgram(argc, argv, program);
    StuntGUI = nullptr;
    return result;
}
