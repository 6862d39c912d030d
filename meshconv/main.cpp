// meshconv: converts a 3DS model into a P3D model in the game's folders.
#include "converter.h"

int main(int argc, char** argv) { return ConverterMain(argc, argv); }
