#pragma once
// The converter's output step: where the P3D file goes, the question before an
// existing file is replaced, and the shader test loop.

// Writes the model in the tables to OutputFileName (completed here); returns
// without writing when the user declines to overwrite.
void WriteP3DOutput();

// One model per texture image of the TEXTURES folder, every polygon textured by it.
void ShaderTestLoop();
