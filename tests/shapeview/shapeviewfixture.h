#pragma once
// A sample game folder and a run of shapeview in this process with a scripted
// keyboard (viewerscript.h).

#include <gtest/gtest.h>

#include <string>

#include "scratchdir.h"
#include "viewerscript.h"

class ShapeViewFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs shapeview on the model (path as given on the command line) with the second argument.
    int Run(const std::string& model, ViewerScriptInput* input, const std::string& second = "-windowed");
    std::string LogText() const;

    ScratchDir dir;
    std::string root;
    std::string program;
    std::string previousFolder;
};
