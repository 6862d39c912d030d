#pragma once
// BK3DFIELDOBJECT: one tile standing on the track grid, made from a .bfl tile
// file and its companions (.bai node file, .bst stunt file, the .veg files of
// its vegetation sets) and the model the file names.
//
// Using a tile (what the tile viewer and the editors do):
//
//   auto* tile = new BK3DFIELDOBJECT("testfield", "street.bfl", 0, 0, 0, 0, 0.0f, 0.0f);
//       The constructor does everything: reads the files, loads the model
//       through the world's model cache, plants the vegetation, turns
//       (rotation 0..3 quarter turns, u towards r), mirrors (in X), places the
//       tile on its field (field (x, y) covers X x*20..x*20+20, Z -y*20-20..-y*20),
//       makes it a static object of BKWorld and varies its textures, random
//       meshes and light colours with the process-wide random generator. The
//       tile then stands in the world under its name and is drawn by the
//       world's render pass (BKWorld->RenderWorld()) through the vertex pools;
//       never call Render. Fatal reports end the program on broken files.
//   tile->ReshadeFieldObject();
//       Once after the lighting set-up (time of day) is applied: lights the
//       tile from the sun, its own and its neighbours' lights, computes its
//       vertex shadows and tints tree-material polygons. To show the tile with
//       another time of day or specular quality, delete it
//       (BKWorld->DeleteObject("testfield", true)), apply the new set-up and
//       construct and reshade it again. The vegetation objects (world objects
//       named after their .veg files, shared by all tiles) keep the colours of
//       the lighting they were made under: delete them as well to recolour.
//   tile->GetNumVegetation(), GetVegetationCopy(i)
//                            the planted copies (positions in world space).
//   tile->GetNodeList()      the AI node list (null when the tile has none);
//                            its slots are already turned and mirrored as the tile lies;
//                            GetNodeSlotOffset(node, GetRotatedSizeX(), GetRotatedSizeY())
//                            gives a node's place from GetObjectPosition().
//   tile->GetCheckpointGate()  the two gate corners (only for checkpoint tiles,
//                            GetFieldFlags() & FIELDFLAG_IS_CHECKPOINT).
//   tile->GetStuntDefs()     the stunt sets with their boxes in world space.
//
// While a track exists it sets CurrentTileGrid, through which tiles find
// their neighbours' lights and seed the planting with FieldX * FieldY.

#include "fieldinfo.h"
#include "nodelist.h"
#include "polyobj.h"
#include "pooltile.h"
#include "stuntdef.h"
#include "vegcopy.h"

#include <vector>

constexpr const char* CLASSNAME_BK3DFIELDOBJECT = "BK3DFIELDOBJECT";
constexpr uint16_t FIELDOBJECT_FLAGS = 0x1A;
constexpr int MAX_TILE_NEIGHBOURS = 24;
constexpr int NEIGHBOUR_REACH = 2;
constexpr float LOD_SELECT_INTERVAL = 0.1f;
// Part markers of the fields a larger tile covers beside its base field.
constexpr int FIELDPART_RIGHTTOP = -64;
constexpr int FIELDPART_LEFTBOTTOM = -65;
constexpr int FIELDPART_RIGHTBOTTOM = -66;
constexpr uint32_t MESHFLAG_CRASHMATERIALS = 0x7C000;

class BK3DFIELDOBJECT;

// What a tile asks of the track it stands on.
class TILEGRID {
public:
    virtual ~TILEGRID() = default;
    virtual int GetNumFieldsX() const = 0;
    virtual int GetNumFieldsY() const = 0;
    // 0 for a base field or an empty one, else its part marker.
    virtual int GetFieldPart(int x, int y) const = 0;
    // The tile object whose base field is (x, y), or null.
    virtual BK3DFIELDOBJECT* GetFieldObject(int x, int y) const = 0;
};
// Set by the track while it exists; null otherwise.
extern TILEGRID* CurrentTileGrid;

class BK3DFIELDOBJECT : public BK3DPOLYGONOBJECT, public POOLTILE {
public:
    BK3DFIELDOBJECT(const char* name, const String& fieldFile, int16_t fieldX, int16_t fieldY, int8_t rotation,
                    uint8_t mirrored, float baseHeight, float objHeight);
    ~BK3DFIELDOBJECT() override;

    void Render() override;
    void ApplyTransformation() override;
    void ApplyObjectLights() override;
    void SelectLodMeshes() override;
    void CalcVertexShadows() override;

    void BuildPoolCopies() override;
    void HidePoolCopies() override;
    void ShowPoolCopies(uint8_t recompute) override;

    int16_t GetFieldX() const { return FieldX; }
    int16_t GetFieldY() const { return FieldY; }
    int8_t GetRotation() const { return Rotation; }
    uint8_t GetMirrored() const { return Mirrored; }
    String GetFieldFile() const { return Field.FieldFile; }
    String GetFieldName() const { return Field.FieldName; }
    String GetModelFile() const { return Field.ModelFile; }
    String GetHillReplacement() const { return Field.HillReplacement; }
    uint16_t GetFieldFlags() const { return Field.FieldFlags; }
    int16_t GetFieldSizeX() const { return Field.SizeX; }
    int16_t GetFieldSizeY() const { return Field.SizeY; }
    int GetRotatedSizeX() const;
    int GetRotatedSizeY() const;
    int16_t GetNumStuntDefs() const { return Field.NumStuntDefs; }
    STUNTDEFINITION* GetStuntDefs() const;
    NODELIST* GetNodeList() const { return Field.Nodelist; }
    const BK3DVECTOR* GetCheckpointGate() const;
    float GetModelHeight() const { return ModelHeight; }
    uint8_t GetShiftConstraintH1() const { return Field.ShiftConstraint[0]; }
    uint8_t GetShiftConstraintH2() const { return Field.ShiftConstraint[1]; }
    uint8_t GetShiftConstraintV1() const { return Field.ShiftConstraint[2]; }
    uint8_t GetShiftConstraintV2() const { return Field.ShiftConstraint[3]; }
    int16_t GetNumVegetation() const { return Field.NumVegetation; }
    VEGETATIONINSTANCE* GetVegetationCopy(int i) const;
    const FIELDINFO& GetFieldInfo() const { return Field; }
    // The AI net clears FIELDFLAG_HEADER3 on tiles whose links it cut.
    void ClearFieldFlags(uint16_t bits) { Field.FieldFlags = static_cast<uint16_t>(Field.FieldFlags & ~bits); }

    // The node count, or -1 after freeing a list without nodes or links.
    int ValidateNodeList();
    void ReshadeFieldObject();
    void SwitchDamageMeshes();

    // Construction steps.
    void MirrorTile();
    void VaryTileTextures();
    void DropRandomMeshes();
    void VaryLightColours();
    void RotateShiftConstraints();

    uint8_t MustReshade = 1;

private:
    void PlantTileVegetation(std::vector<VEGETATIONINSTANCETEMP>& sets);
    void ReleaseVegetation();
    void ReleaseClusters();
    void TintTreePolygons();
    void ApplyNeighbourLights();
    void ForEachPolygonOfTexture(int texture, void (*change)(BK3DPOLYGON&, float, float), float a, float b);

    FIELDINFO Field;
    int16_t FieldX = 0;
    int16_t FieldY = 0;
    int8_t Rotation = 0;
    uint8_t Mirrored = 0;
    float ModelHeight = 0;
    std::vector<STUNTDEFINITION> StuntDefs;
    uint8_t VegetationBuilt = 0;  // copies' clusters filled
};

// Sets or clears the in-shadow bit of every vertex of the tile from the set's
// next flags, mesh by mesh, and copies it into the polygon corners.
class VertexShadowSet;
void ApplyShadowFlagsToTile(BK3DFIELDOBJECT* tile, VertexShadowSet* set);
