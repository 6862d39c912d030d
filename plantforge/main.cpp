// plantforge: edits the vegetation sets of a tile. Usage: plantforge [tile.bfl] [-windowed]
#include "drawingprocess.h"
#include "plantforge.h"

int main(int argc, char** argv)
{
    PrepareDrawingProcess(argv);
    return PlantForgeMain(argc, argv);
}
