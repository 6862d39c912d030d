// stuntforge: edits the stunt sets of a tile. Usage: stuntforge [tile.bfl] [-windowed]
#include "drawingprocess.h"
#include "stunt.h"

int main(int argc, char** argv)
{
    PrepareDrawingProcess(argv);
    return StuntForgeMain(argc, argv);
}
