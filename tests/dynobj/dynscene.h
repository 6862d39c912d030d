#pragma once
// Scenes for dynamic-object tests and benchmarks, without engine or files:
// box-shaped dynamic objects, static ground meshes in world coordinates, and
// the broad phase a host runs before each physics step.

#include <string>
#include <vector>

#include "dynobj.h"

// Gives the object one main mesh: a box of the half sizes around its origin
// (12 triangles), the model size and the bounding volume. A collision mesh of
// the same box is added when withCollisionMesh is set.
void BuildBoxModel(BK3DPOLYGONOBJECT& o, float hx, float hy, float hz, bool withCollisionMesh = false);

// A world member with a box model, the material and mass, at pos, with
// physics, gravity and collision on and awake.
BK3DDYNAMICOBJECT* MakeBox(const std::string& name, int8_t material, float mass, float hx, float hy, float hz,
                           const BK3DVECTOR& pos, bool withCollisionMesh = false);

// A static object (outside the world) whose one mesh holds the triangles,
// corners in world coordinates, wound so that the engine's polygon normal
// (A - B) x (C - B) points into the solid side (down for a floor).
BK3DPOLYGONOBJECT* MakeGround(const std::string& name, const std::vector<BK3DVECTOR>& corners,
                              uint32_t meshFlags = MESHFLAG_MAIN | MESHFLAG_VISIBLE);
// A static object of several meshes, each made of its triangles as above.
BK3DPOLYGONOBJECT* MakeGroundOfMeshes(const std::string& name, const std::vector<std::vector<BK3DVECTOR>>& meshes,
                                      uint32_t meshFlags = MESHFLAG_MAIN | MESHFLAG_VISIBLE);
// The two triangles of the floor rectangle from (x0, z0) to (x1, z1) at height y.
std::vector<BK3DVECTOR> FloorRectangle(float x0, float x1, float z0, float z1, float y);
// A square floor of half size h at height y: two triangles.
BK3DPOLYGONOBJECT* MakeFloor(const std::string& name, float h, float y);
// A floor of n x n square tiles of size s around the origin at y = 0.
BK3DPOLYGONOBJECT* MakeTiledFloor(const std::string& name, int n, float s);

// The broad phase: every object gets the static candidates; each pair whose
// bounds (widened by margin) overlap becomes a dynamic candidate of the first.
void FillCandidates(const std::vector<BK3DDYNAMICOBJECT*>& objects, const std::vector<BK3DOBJECT*>& statics,
                    float margin = 0.5f);
// Fills the candidates and runs the world's dynamic-object update once.
void StepScene(const std::vector<BK3DDYNAMICOBJECT*>& objects, const std::vector<BK3DOBJECT*>& statics);
