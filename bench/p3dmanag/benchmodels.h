#pragma once
// Meshes and models for the P3D and converter benchmarks.

#include "fixture3ds.h"
#include "p3dmanag2.h"

#include <cstdint>
#include <string>
#include <vector>

// Mesh 0 of the tables: a grid of quads with four vertices each (so welding
// joins the corners again), two triangles per quad, about nv vertices; the
// quads of each of eight bands share a smoothing value.
void MakeGridMesh(int nv, std::vector<uint32_t>& smoothing);

// A large 3DS scene: a wavy grid of about 10,900 points and 21,000 faces in
// eight smoothing bands, a second mesh and a light.
FixtureScene LargeScene();

// A textured model of 2,000 triangles (one mesh, texture carpaint.tga of the
// sample game), for the viewer's start-up comparison.
FixtureScene TexturedModel();
