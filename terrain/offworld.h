#pragma once
// The landscape around a track shown in 3D: prebuilt P3D pieces laid along
// the four edges of the field grid and on its corners, the horizon and, for
// sceneries 0 and 1, the sun flare. The pieces are chosen by scenery and by
// the process-wide random generator seeded with the track's size, so a track
// always gets the same landscape.

#include "bkstring.h"
#include "polyobj.h"

#include <cstdint>

constexpr int MAX_TERRAIN_OBJECTS = 512;
constexpr const char* CLASSNAME_BK3DTERRAINOBJECT = "BK3DTERRAINOBJECT";
constexpr const char* HORIZON_OBJECT_NAME = "offworld_scenehorizon";
constexpr const char* SUNFLARE_OBJECT_NAME = "offworld_sunlensflare";
constexpr float TERRAIN_UNIT = 160.0f;  // one full piece along an edge

// One landscape piece: a static off-world polygon object of a model.
class BK3DTERRAINOBJECT : public BK3DPOLYGONOBJECT {
public:
    BK3DTERRAINOBJECT(const char* name, const char* model);
    void Render() override { BK3DPOLYGONOBJECT::Render(); }
};

class OffworldTerrain {
public:
    OffworldTerrain(int16_t sizex, int16_t sizey, uint8_t scenery, const String& ambience);
    ~OffworldTerrain();
    OffworldTerrain(const OffworldTerrain&) = delete;
    OffworldTerrain& operator=(const OffworldTerrain&) = delete;

    int16_t GetNumTerrainObjects() const { return NumTerrainObjects; }
    BK3DTERRAINOBJECT* GetTerrainObject(int16_t id) const;

    int16_t NumTerrainObjects = 0;
    BK3DTERRAINOBJECT* TerrainObjPtr[MAX_TERRAIN_OBJECTS] = {};

private:
    void BuildOffworldTerrain(int16_t sizex, int16_t sizey, uint8_t scenery, const String& ambience);
    void BuildLandscape(int16_t sizex, int16_t sizey, uint8_t scenery);
    BK3DTERRAINOBJECT* AddPiece(const char* model, float turn, float x, float z);
    void TintShadingType2Meshes(BK3DTERRAINOBJECT* piece);
};
