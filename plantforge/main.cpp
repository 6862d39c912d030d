// plantforge: edits the vegetation sets of a tile. Usage: plantforge [tile.bfl] [-windowed]
#include "plantforge.h"

int main(int argc, char** argv) { return PlantForgeMain(argc, argv); }
