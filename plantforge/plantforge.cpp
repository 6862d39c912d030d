/*
 * Builds the vegetation editor's program description and runs it through RunGUIProgram: the log,
 * title and page file, the vegetation page's init and process callbacks, the start tile and the
 * quit handling. Unsaved changes are read from PForgeInfo.Changed, so quitting asks first whenever
 * the sets were edited.
 */
#include "plantforge.h"

#include "guiprogram.h"
#include "vegeditor.h"
#include "vegsection.h"

int PlantForgeMain(int argc, char** argv, GUIDeviceFactories devices)
{
    GUIPROGRAM program;
    program.LogName = PLANTFORGE_LOG;
    program.LogHeader = "-- Plantforge Logfile --\n\n";
    program.Title = PLANTFORGE_TITLE;
    program.PageFile = PLANTFORGE_PAGE;
    program.Process = ProcessVegetationPage;
    program.Init = InitVegetationPage;
    program.StartTile = &StartTile;
    // The GUI program asks this predicate whether quitting would lose work; any nonzero Changed
    // counts as unsaved.
    program.HasUnsavedChanges = [] { return PForgeInfo.Changed != 0; };
    program.RequestQuit = RequestPlantForgeQuit;
    program.Devices = devices;
    return RunGUIProgram(argc, argv, program);
}

void RequestPlantForgeQuit()
{
    if (!PForgeInfo.Changed) {
        ProgramGUI->RequestShutDown();
        return;
    }
    ProgramGUI->Open2ButtonDialog("Warning!",
                                  "Current vegetation sets on BFL file have been changed! Any changes will get lost!",
                                  "Quit", "Abort", QuitPlantForge);
}

void QuitPlantForge(GUIBaseObject*, int8_t msg)
{
    // MSG_DLG_ELEMENT2 is the reply of the dialog's first button, "Quit"; any other reply leaves
    // the editor running with its changes.
    if (msg == MSG_DLG_ELEMENT2)
        ProgramGUI->RequestShutDown();
}
