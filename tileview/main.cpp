// tileview: shows a tile of the game folder. Usage: tileview <tile.bfl> [-windowed]
#include "tileview.h"

int main(int argc, char** argv) { return TileViewerMain(argc, argv); }
