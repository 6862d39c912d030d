/*
 * Runs the shapeview program in this process through the shared viewer runner.
 */
#include "shapeviewfixture.h"

#include "shapeview.h"

int ShapeViewFixture::Run(const std::string& model, ViewerScriptInput* input, const std::string& second)
{
    return RunViewer(ShapeViewMain, model, input, second);
}
