#pragma once
// A sample game folder and a run of shapeview in this process with a scripted
// keyboard (viewerscript.h).

#include "viewerfixture.h"

class ShapeViewFixture : public ViewerFixture {
protected:
    ShapeViewFixture() : ViewerFixture("shapeview") {}

    // Runs shapeview on the model (path as given on the command line) with the second argument.
    int Run(const std::string& model, ViewerScriptInput* input, const std::string& second = "-windowed");
};
