#pragma once
// VEGETATIONOBJECT: the shared template of one kind of plant, read from a .veg
// file in TRKDATA/VEGETAT: a one-mesh, one-texture model standing on its base,
// a billboard quad with its own texture, and the rules by which tiles plant
// copies of it. It joins the world under its file name (the tiles find it by
// that name, so a file is read once) and draws nothing itself: the tiles'
// planted copies are drawn from their own records.

#include "polyobj.h"
#include "vegfile.h"

constexpr const char* CLASSNAME_VEGETATIONOBJECT = "VEGETATIONOBJECT";
constexpr int BILLBOARD_VERTICES = 4;
constexpr int BILLBOARD_POLYS = 4;

class VEGETATIONOBJECT : public BK3DPOLYGONOBJECT {
public:
    // vegFile is relative to TRKDATA/VEGETAT; every fault ends the program.
    explicit VEGETATIONOBJECT(const String& vegFile);
    ~VEGETATIONOBJECT() override;
    void Render() override {}

    // Builds the billboard quad and its two triangle pairs (u plain, u mirrored).
    void SetBillboardUV(float u1, float v1, float u2, float v2);

    int16_t GetMinCopies() const { return Values.MinCopies; }
    int16_t GetMaxCopies() const { return Values.MaxCopies; }
    float GetMinScaling() const { return Values.MinScaling; }
    float GetMaxScaling() const { return Values.MaxScaling; }
    float GetSinkDepth() const { return Values.SinkDepth; }
    uint8_t GetRotationType() const { return Values.RotationType; }
    float GetRotationAngle() const;
    uint8_t GetRenderingColor() const { return Values.RenderingColor; }
    float GetWindBend() const { return Values.WindBend; }
    float GetWindBendSpeed() const { return Values.WindBendSpeed; }
    uint8_t GetForceToRender() const { return Values.ForceToRender; }
    uint8_t GetCastTrackShadows() const { return Values.CastTrackShadows; }
    uint8_t GetAlignToGround() const { return Values.AlignToGround; }
    String& GetBillboardTextureName(String& out) const
    {
        out = Values.BillboardTexture;
        return out;
    }
    float GetBillboardScale() const { return Values.BillboardScale; }
    uint16_t GetBillboardTextureId() const { return BillboardTextureId; }
    BK3DVERTEX* GetBillboardVertices() { return BillboardVertex; }
    BK3DPOLYGON* GetBillboardPolys() { return BillboardPoly; }
    BK3DPOLYGON* GetBillboardPolysMirrored() { return BillboardPoly + 2; }
    float GetModelDistance() const { return Values.ModelDistance; }
    float GetHideDistance() const { return Values.HideDistance; }
    // All values as read (copy counts already reduced by the vegetation option).
    const VEGETATIONVALUES& GetValues() const { return Values; }
    // The colour the model and billboard take: the lighting block's shadow
    // colour for dark, its lit colour otherwise.
    uint32_t GetModelColor() const;

private:
    VEGETATIONVALUES Values;
    uint16_t BillboardTextureId = TEX_NOT_IN_LIST;
    bool BillboardReferenced = false;
    BK3DVERTEX BillboardVertex[BILLBOARD_VERTICES] = {};
    BK3DPOLYGON BillboardPoly[BILLBOARD_POLYS];
};

// The lighting block's two colours (0x00RRGGBB): lit (bright and groundcol
// vegetation) and shadow (dark vegetation, tree polygons of tiles).
uint32_t VegetationLitColor();
uint32_t VegetationShadowColor();
// The vegetation object of a .veg file: the world's object of that name, made
// from the file when the world has none yet.
VEGETATIONOBJECT* FindOrCreateVegetationObject(const String& vegFile);
