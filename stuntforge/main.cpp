// stuntforge: edits the stunt sets of a tile. Usage: stuntforge [tile.bfl] [-windowed]
#include "stunt.h"

int main(int argc, char** argv) { return StuntForgeMain(argc, argv); }
