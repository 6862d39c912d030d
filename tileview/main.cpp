// tileview: shows a tile of the game folder. Usage: tileview <tile.bfl> [-windowed]
#include "drawingprocess.h"
#include "tileview.h"

int main(int argc, char** argv)
{
    PrepareDrawingProcess(argv);
    return TileViewerMain(argc, argv);
}
