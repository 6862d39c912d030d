/*
 * Builds the shared plant template. The constructor reads the .veg values, loads the P3D model,
 * and refuses models without exactly one mesh or with more than one texture. It then references
 * the billboard texture, builds the billboard, lifts the mesh onto its base, and colours every
 * polygon with the model colour. The destructor releases the texture only if it was referenced.
 * FindOrCreateVegetationObject makes the object only when the world has no object of that name,
 * then looks it up by name.
 */
#include "vegobject.h"

#include "engine.h"
#include "fatalerror.h"
#include "world.h"

#include <algorithm>

namespace {

constexpr uint16_t VEGETATION_BUILD_FLAGS = 0x1A;
constexpr float BILLBOARD_DESATURATION = 1.0f;
constexpr uint32_t RGB_MASK = 0x00FFFFFF;

// With no renderer, the best option is assumed, so no copy counts are reduced.
int VegetationOption() { return BKRender ? BKRender->GetVegetationMode() : VEGETATION_3D_BEST; }

}  // namespace

// Without a renderer both colours fall back to 0x808080; otherwise the top byte is masked off.
uint32_t VegetationLitColor() { return BKRender ? BKRender->Sun.VegetationVertexColor & RGB_MASK : 0x808080; }

uint32_t VegetationShadowColor() { return BKRender ? BKRender->Sun.TileVertexColor & RGB_MASK : 0x808080; }

VEGETATIONOBJECT::VEGETATIONOBJECT(const String& vegFile) : BK3DPOLYGONOBJECT(vegFile.c_str(), VEGETATION_BUILD_FLAGS)
{
    RegisterClassName(CLASSNAME_VEGETATIONOBJECT);
    ObjectFlags = OBJFLAG_POLYGONDATA;
    Moved = 0;
    AlwaysApplyTransforms = 0;
    LightingDirty = 0;
    DoInShadowTests = 0;

    Values = ReadVegetationFile(vegFile, VegetationOption());
    LoadP3D(Values.P3DFile.c_str(), P3DLOAD_ALL, "");
    // A model without a mesh has nothing to stand and colour: refused like
    // one with two.
    if (NumMeshes != 1 || NumTextures > 1) {
        BKERRORSTRING("P3D models used as vegetation must consist of only one single mesh and one single texture!",
                      "P3DFile", Values.P3DFile);
        return;
    }
    if (BKRender) {
        const int id = BKRender->ReferenceTexture(Values.BillboardTexture, BILLBOARD_DESATURATION);
        BillboardTextureId = static_cast<uint16_t>(id);
        // Recorded only when the texture was found, so the destructor releases only what was
        // referenced.
        BillboardReferenced = id != TEX_NOT_IN_LIST;
    }
    SetBillboardUV(Values.BillboardU1, Values.BillboardV1, Values.BillboardU2, Values.BillboardV2);

    BK3DMESH& mesh = Mesh[0];
    // E.g. Height 4 and SinkDepth 0.5 raise every vertex by 1.5.
    const float lift = Height * 0.5f - Values.SinkDepth;
    for (int i = 0; i < mesh.NumVertices; ++i)
        mesh.Vertex[i].y += lift;
    const uint32_t colour = GetModelColor();
    for (int i = 0; i < mesh.NumPolys; ++i)
        SetPolygonColors(mesh.Poly[i], colour, colour, colour);
}

VEGETATIONOBJECT::~VEGETATIONOBJECT()
{
    if (BKRender && BillboardReferenced)
        BKRender->DereferenceTexture(Values.BillboardTexture);
}

uint32_t VEGETATIONOBJECT::GetModelColor() const
{
    return Values.RenderingColor == VEGCOLOR_DARK ? VegetationShadowColor() : VegetationLitColor();
}

float VEGETATIONOBJECT::GetRotationAngle() const
{
    BKASSERT_TEXT(Values.RotationType == VEGROT_FIXEDANGLE, "RotationType == VEGROT_FIXEDANGLE");
    return Values.RotationAngle;
}

void VEGETATIONOBJECT::SetBillboardUV(float u1, float v1, float u2, float v2)
{
    BKASSERT_TEXT(u1 != u2, "u1 != u2");
    BKASSERT_TEXT(v1 != v2, "v1 != v2");
    const float scale = Values.BillboardScale;
    // Width uses the larger of Length and Depth. E.g. Length 2, Depth 3, Height 4, scale 1.5 and
    // sink 0.5 give x ±2.25 and y from -0.75 to 5.25.
    const float w = std::max(Length, Depth) * scale, h = Height * scale, s = Values.SinkDepth * scale;
    const float corners[BILLBOARD_VERTICES][2] = {{-w / 2, h - s}, {w / 2, h - s}, {w / 2, -s}, {-w / 2, -s}};
    for (int i = 0; i < BILLBOARD_VERTICES; ++i) {
        BillboardVertex[i] = BK3DVERTEX{};
        BillboardVertex[i].x = corners[i][0];
        BillboardVertex[i].y = corners[i][1];
    }
    // Polygons 0 and 1 map u1 to u2 left to right; 2 and 3 are the same triangles with u swapped,
    // the mirrored pair GetBillboardPolysMirrored returns.
    SetPolygon(BillboardPoly[0], 0, u1, v1, 1, u2, v1, 2, u2, v2);
    SetPolygon(BillboardPoly[1], 0, u1, v1, 2, u2, v2, 3, u1, v2);
    SetPolygon(BillboardPoly[2], 0, u2, v1, 1, u1, v1, 2, u1, v2);
    SetPolygon(BillboardPoly[3], 0, u2, v1, 2, u1, v2, 3, u2, v2);
    const uint32_t colour = GetModelColor();
    for (BK3DPOLYGON& p : BillboardPoly)
        SetPolygonColors(p, colour, colour, colour);
}

VEGETATIONOBJECT* FindOrCreateVegetationObject(const String& vegFile)
{
    if (!BKWorld)
        return nullptr;
    // The new object is not kept here; it is found again through the world by its file name.
    if (!BKWorld->ObjectExists(vegFile.c_str()))
        new VEGETATIONOBJECT(vegFile);
    // Gives null if the name belongs to an object of another class.
    return dynamic_cast<VEGETATIONOBJECT*>(BKWorld->FindObject(vegFile.c_str()));
}
