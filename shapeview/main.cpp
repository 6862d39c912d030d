// shapeview: shows a P3D model of the game folder. Usage: shapeview <model.p3d> [-windowed]
#include "drawingprocess.h"
#include "shapeview.h"

int main(int argc, char** argv)
{
    PrepareDrawingProcess(argv);
    return ShapeViewMain(argc, argv);
}
