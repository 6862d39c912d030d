/*
 * Builds a track tile from its tile file, node file, stunt file and a cached P3D model. The tile
 * is turned, mirrored and placed on its field, then its textures, random meshes and light colours
 * are varied. Its vegetation copies live in Field.VegetationObj, each with a vertex cluster in the
 * world's pool. ApplyTransformation moves them and marks them for rebuilding, SelectLodMeshes
 * picks their state by camera distance, and Build, Hide and ShowPoolCopies fill and toggle their
 * clusters. CurrentTileGrid is shared by all tiles: while it is set, tiles are planted as on a
 * track and take their neighbours' lights.
 */
#include "fieldobject.h"

#include "colors.h"
#include "enginechecks.h"
#include "fatalerror.h"
#include "p3dcache.h"
#include "shadinginfo.h"
#include "platform/random.h"
#include "tileplace.h"
#include "vecops.h"
#include "vegobject.h"
#include "vegplant.h"
#include "vertexpool.h"
#include "world.h"

#include <algorithm>
#include <cstring>

// Null means no tile grid. Planting then treats the tile as off the track, and neighbour lights
// are skipped.
TILEGRID* CurrentTileGrid = nullptr;

namespace {

// Auto-height copies are found by a vertical line from y = 200 down to y = -200 through the tile.
constexpr float AUTO_Y_PROBE = 200.0f;
// Rotation (0 to 3) is multiplied by this for RotateY.
constexpr float QUARTER_TURN = 64.0f;
constexpr float HALF_SHIFT = 0.5f;
constexpr int COMM_CHOICES = 5;
constexpr int COMM08_CHOICES = 4;
constexpr int RANDOM_MESH_DRAW = 10;
constexpr float LIGHT_FACTOR_BASE = 0.3f;
constexpr float LIGHT_RANGE_BASE = 0.9f;
constexpr float LIGHT_RANGE_SPREAD = 0.2f;
constexpr uint32_t RGB_MASK = 0x00FFFFFF;

// 0.00 to 0.99 in steps of 0.01.
float Percent() { return static_cast<float>(BKrand() % 100) / 100.0f; }

String Lower(const char* s) { return StringToLower(s); }

void ShiftUV(BK3DPOLYGON& p, float du, float dv)
{
    p.U1 += du, p.U2 += du, p.U3 += du;
    p.V1 += dv, p.V2 += dv, p.V3 += dv;
}

// A nonzero flag mirrors that coordinate about 0.5 (u becomes 1 - u) for all three corners.
void FlipUV(BK3DPOLYGON& p, float fu, float fv)
{
    if (fu != 0)
        p.U1 = 1 - p.U1, p.U2 = 1 - p.U2, p.U3 = 1 - p.U3;
    if (fv != 0)
        p.V1 = 1 - p.V1, p.V2 = 1 - p.V2, p.V3 = 1 - p.V3;
}

bool IsOneOf(const String& name, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (name == n)
            return true;
    return false;
}

// Takes the 8-bit channel at shift, scales it, clamps it to 0..255 and puts it back in place. For
// example, red 0x80 at shift 16 with f = 1.2 gives 153.6, truncated to 153 (0x99).
uint32_t ScaleChannel(uint32_t colour, int shift, float f)
{
    const float c = static_cast<float>((colour >> shift) & 0xFF) * f;
    return static_cast<uint32_t>(std::clamp(c, 0.0f, 255.0f)) << shift;
}

}  // namespace

BK3DFIELDOBJECT::BK3DFIELDOBJECT(const char* name, const String& fieldFile, int16_t fieldX, int16_t fieldY,
                                 int8_t rotation, uint8_t mirrored, float baseHeight, float objHeight)
    : BK3DPOLYGONOBJECT(name, FIELDOBJECT_FLAGS)
{
    // 1. A bare polygon object drawn through the world's pools.
    RegisterClassName(CLASSNAME_BK3DFIELDOBJECT);
    AlwaysApplyTransforms = 1;
    VertexShadowTests = 1;
    LightBoxTests = 1;
    FieldX = fieldX;
    FieldY = fieldY;
    Rotation = rotation;
    Mirrored = mirrored;

    // 2. Header, shifting constraints and vegetation sets.
    TILEFILE file = ReadTileFile(fieldFile);
    Field = file.Field;
    Field.FieldFile = fieldFile;
    // If a fatal report is under way, construction stops before the node and stunt files are read.
    if (InFatalError)
        return;
    // 3. Node file, 4. stunt file.
    Field.Nodelist = ReadNodeFile(fieldFile, rotation, mirrored, Field.SizeX, Field.SizeY);
    StuntDefs = ReadStuntDefinitions(fieldFile);
    Field.NumStuntDefs = static_cast<int16_t>(StuntDefs.size());
    // StuntDef points into the StuntDefs vector's storage, so it stays valid only while that
    // vector is not resized.
    Field.StuntDef = StuntDefs.empty() ? nullptr : StuntDefs.data();

    // 5. The model from the world's cache.
    Field.NumVegetation = 0;
    BK3DPOLYGONOBJECT* cached = BKWorld->P3DCache->GetCachedModel(Field.ModelFile.c_str());
    if (InFatalError || !cached)
        return;
    CopyFromCachedModel(this, cached, P3DLOAD_ALL, "");
    // The model's height is kept before turning and placing, for TileCentre below.
    ModelHeight = Height;

    // 6.
    BKASSERT_TEXT(rotation >= 0 && rotation < 4, "rot >= 0 && rot < 4");
    BKASSERT_TEXT(objHeight >= 0, "objheight >= 0");
    // After the assertions, an out-of-range rotation falls back to 0.
    if (rotation < 0 || rotation > 3)
        Rotation = 0;

    // 7. Planting, 8. stunt boxes into model space.
    if (!file.VegetationSets.empty())
        PlantTileVegetation(file.VegetationSets);
    // The stunt boxes are laid into model space with the unturned model's dimensions. The rotation
    // and mirror that follow then carry them along.
    PlaceStuntBoxes(StuntDefs, Length, Height, Depth);

    // 9. Turn, 10. mirror, 11./12. place on the field.
    RotateY(BK3DVECTOR(0, 0, 0), static_cast<float>(Rotation) * QUARTER_TURN);
    if (Mirrored) {
        TimeStep(0.0f);
        MirrorTile();
    }
    // The centre depends on the field, the tile's size and rotation, the base height and the model
    // height.
    const BK3DVECTOR centre = TileCentre(FieldX, FieldY, Field.SizeX, Field.SizeY, Rotation, baseHeight, ModelHeight);
    SetPositionXYZ(centre.x, centre.y, centre.z);

    // 13. Static; the world collects its pool tiles anew.
    BKWorld->MakeObjectStatic(this);
    // This flag makes the world gather its pool tiles again.
    RecomputeVisibility = 1;

    // 14.
    VaryTileTextures();
    // The random variations run last, on the placed and mirrored data. RotateShiftConstraints
    // needs the final Rotation.
    DropRandomMeshes();
    VaryLightColours();
    RotateShiftConstraints();
}

BK3DFIELDOBJECT::~BK3DFIELDOBJECT()
{
    // Any stunt definitions must still have their pointer.
    if (Field.NumStuntDefs > 0)
        BKASSERT_TEXT(Field.StuntDef != nullptr, "Field.StuntDef != NULL");
    // Vegetation goes first, hiding and deleting each copy's cluster before the instance is
    // released.
    ReleaseVegetation();
    if (Field.Nodelist) {
        BKASSERT_TEXT(Field.Nodelist->GetNumOfLinks() > 0, "Field.Nodelist->GetNumOfLinks() > 0");
        delete Field.Nodelist;
        Field.Nodelist = nullptr;
    }
    ReleaseClusters();
    if (BKWorld) {
        auto& pool = BKWorld->PoolObjects;
        // Every entry of this tile is removed from the pool list, and visibility is recomputed.
        pool.erase(std::remove(pool.begin(), pool.end(), static_cast<BK3DPOLYGONOBJECT*>(this)), pool.end());
        RecomputeVisibility = 1;
    }
}

// Tiles are drawn through the world's pools, so a direct call is reported as an error.
void BK3DFIELDOBJECT::Render() { BKERROR("shouldnt call!"); }

// Each slot is nulled and the count is zeroed, so a second call does nothing.
void BK3DFIELDOBJECT::ReleaseVegetation()
{
    if (Field.NumVegetation <= 0)
        return;
    BKASSERT_TEXT(Field.VegetationObj != nullptr, "Field.VegetationObj != NULL");
    for (int i = 0; i < Field.NumVegetation; ++i) {
        VEGETATIONINSTANCE*& v = Field.VegetationObj[i];
        if (!v)
            continue;
        if (v->Cluster) {
            HideCluster(v->Cluster);
            delete v->Cluster;
            v->Cluster = nullptr;
        }
        ReleaseVegetationInstance(v);
        v = nullptr;
    }
    Field.NumVegetation = 0;
}

// Each texture's cluster of a mesh is hidden before the mesh's clusters are released.
void BK3DFIELDOBJECT::ReleaseClusters()
{
    for (int m = 0; m < NumMeshes; ++m) {
        BK3DMESH& mesh = Mesh[m];
        if (!mesh.Device.Clusters)
            continue;
        for (int t = 0; t < NumTextures; ++t)
            if (mesh.Device.Clusters[t])
                HideCluster(mesh.Device.Clusters[t]);
        ReleaseMeshClusters(mesh, *this);
    }
}

void BK3DFIELDOBJECT::PlantTileVegetation(std::vector<VEGETATIONINSTANCETEMP>& sets)
{
    std::vector<VEGETATIONOBJECT*> objects(sets.size(), nullptr);
    // Vegetation objects are looked up once per set, on first use. A set whose object is not found
    // gives default values, and its copies are skipped below.
    auto values = [&](int s) -> const VEGETATIONVALUES& {
        VEGETATIONOBJECT*& o = objects[static_cast<size_t>(s)];
        if (!o)
            o = FindOrCreateVegetationObject(sets[static_cast<size_t>(s)].VegFile);
        static const VEGETATIONVALUES none;
        return o ? o->GetValues() : none;
    };
    PLANTINGTILE tile;
    tile.ModelLength = Length;
    tile.ModelHeight = Height;
    tile.ModelDepth = Depth;
    tile.OnTrack = CurrentTileGrid != nullptr;
    tile.FieldX = FieldX;
    tile.FieldY = FieldY;
    tile.SurfaceY = [this](float x, float z) {
        LINEQUERY q;
        // A miss leaves the copy at the model's middle height.
        if (!BKWorld->FindLineHitOnObject(this, BK3DVECTOR(x, AUTO_Y_PROBE, z), BK3DVECTOR(x, -AUTO_Y_PROBE, z), 0, q))
            return 0.0f;
        return q.HitPoint.y;
    };
    // Without a renderer, the best 3D vegetation mode is used.
    const int option = BKRender ? BKRender->GetVegetationMode() : VEGETATION_3D_BEST;
    const std::vector<VEGETATIONINSTANCE> copies = PlantVegetation(tile, sets, values, option);
    VERTEXPOOL* pool = BKWorld->GetVertexPool(1);
    // Each planted copy becomes a heap instance with the object's meshes and its billboard pair,
    // mirrored or not. Its colour comes from the first polygon's Color1, and its cluster holds 3
    // vertices per polygon.
    for (const VEGETATIONINSTANCE& c : copies) {
        VEGETATIONOBJECT* o = objects[static_cast<size_t>(c.Set)];
        if (!o || o->NumMeshes < 1)
            continue;
        auto* v = new VEGETATIONINSTANCE(c);
        v->Vegetation = o;
        v->Meshes = o->Mesh;
        const BK3DPOLYGON* pair = c.MirroredBillboard ? o->GetBillboardPolysMirrored() : o->GetBillboardPolys();
        v->Billboard[0] = pair[0];
        v->Billboard[1] = pair[1];
        const BK3DMESH& mesh = o->Mesh[0];
        v->Color = mesh.NumPolys > 0 ? mesh.Poly[0].Color1 : 0;
        if (pool && mesh.NumPolys > 0)
            v->Cluster = AllocateVertexCluster(pool, o->ModelTexture ? o->ModelTexture[0].TextureId : TEX_NOT_IN_LIST,
                                               3 * mesh.NumPolys);
        Field.VegetationObj[Field.NumVegetation++] = v;
    }
}

VEGETATIONINSTANCE* BK3DFIELDOBJECT::GetVegetationCopy(int i) const
{
    // Indices outside the count give null.
    return i >= 0 && i < Field.NumVegetation ? Field.VegetationObj[i] : nullptr;
}

int BK3DFIELDOBJECT::GetRotatedSizeX() const { return RotatedSizeX(Field.SizeX, Field.SizeY, Rotation); }

int BK3DFIELDOBJECT::GetRotatedSizeY() const { return RotatedSizeY(Field.SizeX, Field.SizeY, Rotation); }

STUNTDEFINITION* BK3DFIELDOBJECT::GetStuntDefs() const
{
    // Precondition: the tile has stunt definitions.
    BKASSERT_TEXT(Field.NumStuntDefs > 0, "Field.NumStuntDefs > 0");
    return Field.StuntDef;
}

const BK3DVECTOR* BK3DFIELDOBJECT::GetCheckpointGate() const
{
    // Precondition: the tile is a checkpoint. The result is its two gate points.
    BKASSERT_TEXT(Field.FieldFlags & FIELDFLAG_IS_CHECKPOINT, "Field.FieldFlags & FIELDFLAG_IS_CHECKPOINT");
    return Field.CheckpointGate;
}

int BK3DFIELDOBJECT::ValidateNodeList()
{
    // The list is kept only with at least one node and one link, and its node count is returned.
    // Otherwise the list is deleted and -1 is returned.
    if (Field.Nodelist && Field.Nodelist->GetNumOfNodes() > 0 && Field.Nodelist->GetNumOfLinks() > 0)
        return Field.Nodelist->GetNumOfNodes();
    delete Field.Nodelist;
    Field.Nodelist = nullptr;
    return -1;
}

void BK3DFIELDOBJECT::ReshadeFieldObject()
{
    // Callable only while MustReshade is set. The tile is relit, then its tree polygons are
    // tinted, then every mesh's clusters are marked for rebuilding.
    BKASSERT_TEXT(MustReshade == 1, "MustReshade == 1");
    BK3DPOLYGONOBJECT::UpdateLighting(true);
    TintTreePolygons();
    MustReshade = 0;
    for (int m = 0; m < NumMeshes; ++m)
        Mesh[m].Device.ClustersDirty = 1;
}

// For textures with the tree material, each corner colour's RGB is blended with the vegetation
// shadow colour. The alpha byte is kept.
void BK3DFIELDOBJECT::TintTreePolygons()
{
    if (!BKRender)
        return;
    const uint32_t shadow = VegetationShadowColor();
    for (int t = 0; t < NumTextures; ++t) {
        if (ModelTexture[t].TextureId == TEX_NOT_IN_LIST ||
            BKRender->GetTextureMaterial(ModelTexture[t].TextureId) != MATERIAL_TREE)
            continue;
        for (int m = 0; m < NumMeshes; ++m) {
            const BK3DTEXGROUP& g = Mesh[m].TexGroup[t];
            for (int i = g.First; i < g.First + g.Count && i < Mesh[m].NumPolys; ++i) {
                BK3DPOLYGON& p = Mesh[m].Poly[i];
                for (uint32_t* c : {&p.Color1, &p.Color2, &p.Color3})
                    *c = (*c & ~RGB_MASK) | (BlendColors(shadow, *c & RGB_MASK, 1.0f) & RGB_MASK);
            }
        }
    }
}

// Only default-LOD meshes change. Crash-material meshes are shown again and destroyed twins are
// hidden, undoing a DamageMesh.
void BK3DFIELDOBJECT::SwitchDamageMeshes()
{
    for (int m = 0; m < NumMeshes; ++m) {
        uint32_t& f = Mesh[m].Flags;
        if (!(f & MESHFLAG_ISLODDEFAULT))
            continue;
        if (f & MESHFLAG_CRASHMATERIALS)
            f |= MESHFLAG_VISIBLE;
        else if (f & MESHFLAG_DESTROYED)
            // The hidden twin is left out of collisions again, as when loaded.
            f = (f & ~MESHFLAG_VISIBLE) | MESHFLAG_NOCOLLISION;
    }
}

// Reflecting x reverses polygon winding. Swapping P1 with P2 and their UVs restores it before the
// normals are recomputed. Lights, vegetation copies and stunt boxes are mirrored too.
void BK3DFIELDOBJECT::MirrorTile()
{
    for (int m = 0; m < NumMeshes; ++m) {
        BK3DMESH& mesh = Mesh[m];
        mesh.LocalPosition.x = -mesh.LocalPosition.x;
        for (int v = 0; v < mesh.NumVertices; ++v)
            mesh.Vertex[v].x = -mesh.Vertex[v].x;
        for (int i = 0; i < mesh.NumPolys; ++i) {
            BK3DPOLYGON& p = mesh.Poly[i];
            std::swap(p.P1, p.P2);
            std::swap(p.U1, p.U2);
            std::swap(p.V1, p.V2);
        }
        mesh.Device.ClustersDirty = 1;
    }
    for (int i = 0; i < NumLights; ++i)
        Light[i].Position.x = -Light[i].Position.x;
    for (int i = 0; i < Field.NumVegetation; ++i)
        Field.VegetationObj[i]->Position.x = -Field.VegetationObj[i]->Position.x;
    MirrorStuntBoxes(StuntDefs);
    CalcPolygonNormals();
    MarkMoved();
}

// Only the texture group's range within each mesh is touched, clipped to NumPolys. Every mesh is
// marked for rebuilding.
void BK3DFIELDOBJECT::ForEachPolygonOfTexture(int texture, void (*change)(BK3DPOLYGON&, float, float), float a, float b)
{
    for (int m = 0; m < NumMeshes; ++m) {
        const BK3DTEXGROUP& g = Mesh[m].TexGroup[texture];
        for (int i = g.First; i < g.First + g.Count && i < Mesh[m].NumPolys; ++i)
            change(Mesh[m].Poly[i], a, b);
        Mesh[m].Device.ClustersDirty = 1;
    }
}

void BK3DFIELDOBJECT::VaryTileTextures()
{
    for (int i = 0; i < NumTextures; ++i) {
        const String name = Lower(ModelTexture[i].Name);
        if (name == "comm01.tga" || name == "comm02.tga") {
            // A draw of 0 keeps the texture. Draws 1 to 4 give comm03 to comm06; for example, r =
            // 2 gives "comm04.tga".
            const int r = BKrand() % COMM_CHOICES;
            if (r == 0)
                continue;
            const String replacement = "comm0" + std::to_string(r + 2) + ".tga";
            // One reference for every texture slot that holds the name, so
            // that releasing the model releases each once.
            if (BKRender)
                BKRender->ReferenceTexture(replacement, 1.0f);
            ReplaceTexture(ModelTexture[i].Name, replacement);
        } else if (name == "comm08.tga") {
            const int r = BKrand() % COMM08_CHOICES;
            // A draw of 0 leaves the texture unshifted, 1 shifts u by half, 2 shifts v by half,
            // and 3 shifts both.
            const float du = (r == 1 || r == 3) ? HALF_SHIFT : 0.0f, dv = (r == 2 || r == 3) ? HALF_SHIFT : 0.0f;
            ForEachPolygonOfTexture(i, ShiftUV, du, dv);
            // On mirrored tiles, u is flipped as well.
            if (Mirrored)
                ForEachPolygonOfTexture(i, FlipUV, 1, 0);
        } else if (IsOneOf(name,
                           {"floor1.tga", "floor5.tga", "concflr.tga", "street3.tga", "crossing.tga", "street6.tga"})) {
            const int fu = BKrand() % 2;
            int fv = BKrand() % 2;
            // floor5 is never flipped vertically.
            if (name == "floor5.tga")
                fv = 0;
            ForEachPolygonOfTexture(i, FlipUV, static_cast<float>(fu), static_cast<float>(fv));
        } else if (name == "comm07.tga") {
            // FieldX and FieldY are taken mod 2 into 0..1, even when negative (-3 gives 1).
            const int fx = ((FieldX % 2) + 2) % 2, fy = ((FieldY % 2) + 2) % 2;
            // (1,1) gives 0, (1,0) gives 0.75, (0,1) gives 0.25 and (0,0) gives 0.5.
            const float shift = fx == 1 ? (fy == 1 ? 0.0f : 0.75f) : (fy == 1 ? 0.25f : 0.5f);
            ForEachPolygonOfTexture(i, ShiftUV, 0, shift);
            if (Mirrored)
                ForEachPolygonOfTexture(i, FlipUV, 1, 0);
        } else if (name == "decals1.tga" || name == "decals2.tga") {
            ForEachPolygonOfTexture(i, ShiftUV, HALF_SHIFT, HALF_SHIFT);
        }
    }
}

void BK3DFIELDOBJECT::DropRandomMeshes()
{
    for (int m = 0; m < NumMeshes; ++m) {
        const char* name = Mesh[m].Name.c_str();
        // Only meshes named "rnd" plus at least one more character are drawn for. A draw of 0 to 9
        // decides through RandomMeshHidden.
        if (std::strlen(name) < 4 || std::strncmp(name, "rnd", 3) != 0)
            continue;
        const int r = BKrand() % RANDOM_MESH_DRAW;
        if (RandomMeshHidden(name, r))
            ClearMeshFlags(m, MESHFLAG_VISIBLE);
    }
}

void BK3DFIELDOBJECT::VaryLightColours()
{
    for (int i = 0; i < NumLights; ++i) {
        BK3DLIGHT& l = Light[i];
        // The factor lies in 0.3..1.29, and each colour channel is scaled by it with the alpha
        // byte kept. The range is scaled by 0.9..1.098; for example, Percent 0.5 gives 1.0.
        const float f = Percent() + LIGHT_FACTOR_BASE;
        l.Color = (l.Color & ~RGB_MASK) | ScaleChannel(l.Color, 16, f) | ScaleChannel(l.Color, 8, f) |
                  ScaleChannel(l.Color, 0, f);
        l.Range *= Percent() * LIGHT_RANGE_SPREAD + LIGHT_RANGE_BASE;
    }
}

void BK3DFIELDOBJECT::RotateShiftConstraints()
{
    ::RotateShiftConstraints(Field.ShiftConstraint, Field.SizeX, Field.SizeY, Rotation);
}

void BK3DFIELDOBJECT::ApplyTransformation()
{
    if (Moved) {
        // Vegetation positions are multiplied by the pending matrix, with translation in m[12..14]
        // and w from m[3], m[7], m[11] and m[15]. A point giving w = 0 is left where it is.
        if (Field.NumVegetation > 0 && !IsIdentityMatrix(PendingMovement))
            for (int i = 0; i < Field.NumVegetation; ++i) {
                BK3DVECTOR& p = Field.VegetationObj[i]->Position;
                const float* m = PendingMovement;
                const float w = p.x * m[3] + p.y * m[7] + p.z * m[11] + m[15];
                if (w == 0)
                    continue;
                p = BK3DVECTOR((p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12]) / w,
                               (p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13]) / w,
                               (p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]) / w);
            }
        TransformStuntBoxes(StuntDefs, PendingMovement);
        for (int m = 0; m < NumMeshes; ++m)
            Mesh[m].Device.ClustersDirty = 1;
        // Clearing this makes the next BuildPoolCopies refill the moved copies' clusters.
        VegetationBuilt = 0;
    }
    BK3DPOLYGONOBJECT::ApplyTransformation();
}

void BK3DFIELDOBJECT::ApplyObjectLights()
{
    BK3DPOLYGONOBJECT::ApplyObjectLights();
    // Lights of the neighbouring tiles are added after the tile's own.
    ApplyNeighbourLights();
}

void BK3DFIELDOBJECT::ApplyNeighbourLights()
{
    if (!CurrentTileGrid)
        return;
    const TILEGRID& grid = *CurrentTileGrid;
    BK3DFIELDOBJECT* neighbours[MAX_TILE_NEIGHBOURS] = {};
    int count = 0;
    // The window reaches NEIGHBOUR_REACH fields each way, clipped to the grid.
    const int x0 = std::max(0, FieldX - NEIGHBOUR_REACH),
              x1 = std::min(grid.GetNumFieldsX() - 1, FieldX + NEIGHBOUR_REACH);
    const int y0 = std::max(0, FieldY - NEIGHBOUR_REACH),
              y1 = std::min(grid.GetNumFieldsY() - 1, FieldY + NEIGHBOUR_REACH);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            int bx = x, by = y;
            // A part field stands for its tile's main field: RightTop is left of it, LeftBottom
            // above it and RightBottom up-left of it.
            const int part = grid.GetFieldPart(x, y);
            if (part == FIELDPART_RIGHTTOP)
                bx = x - 1;
            else if (part == FIELDPART_LEFTBOTTOM)
                by = y - 1;
            else if (part == FIELDPART_RIGHTBOTTOM)
                bx = x - 1, by = y - 1;
            BK3DFIELDOBJECT* n = grid.GetFieldObject(bx, by);
            // A part field must always have an owning tile.
            if (part != 0)
                BKASSERT_TEXT(n != nullptr, "Neighbour != NULL");
            // The tile itself, a duplicate, or any tile beyond MAX_TILE_NEIGHBOURS is skipped.
            // Each other neighbour lights the current LOD of every mesh.
            if (!n || (n->FieldX == FieldX && n->FieldY == FieldY) || count >= MAX_TILE_NEIGHBOURS ||
                std::find(neighbours, neighbours + count, n) != neighbours + count)
                continue;
            neighbours[count++] = n;
            for (int m = 0; m < NumMeshes; ++m) {
                BK3DMESH& mesh = *Mesh[m].CurrentLod;
                ApplyPointLights(mesh.Vertex, mesh.NumPolys, mesh.Poly, n->NumLights, n->Light, nullptr);
            }
        }
}

void BK3DFIELDOBJECT::SelectLodMeshes()
{
    // The timer is read before the base call. Vegetation states are then chosen only when that
    // timer plus the frame time reaches LOD_SELECT_INTERVAL.
    const float timer = LodTimer;
    BK3DPOLYGONOBJECT::SelectLodMeshes();
    const float frame = BKRender ? BKRender->GetFrameTime() : 0.0f;
    if (Field.NumVegetation == 0 || frame + timer < LOD_SELECT_INTERVAL)
        return;
    const int option = BKRender ? BKRender->GetVegetationMode() : VEGETATION_3D_BEST;
    if (option == VEGETATION_NONE)
        return;
    const float d = CameraDistance;
    for (int i = 0; i < Field.NumVegetation; ++i) {
        VEGETATIONINSTANCE& v = *Field.VegetationObj[i];
        const bool force = v.Vegetation && v.Vegetation->GetForceToRender();
        // Beyond HideDistance a copy is hidden, unless its object forces a billboard. Modes from 2
        // up show the full model within ModelDistance. Every other case is a billboard.
        if (d > v.HideDistance)
            v.State = force ? VEGSTATE_BILLBOARD : VEGSTATE_HIDDEN;
        else if (option >= 2 && d <= v.ModelDistance)
            v.State = VEGSTATE_MODEL;
        else
            v.State = VEGSTATE_BILLBOARD;
    }
}

void BK3DFIELDOBJECT::BuildPoolCopies()
{
    // Runs once until ApplyTransformation clears VegetationBuilt.
    if (VegetationBuilt)
        return;
    for (int i = 0; i < Field.NumVegetation; ++i) {
        VEGETATIONINSTANCE& v = *Field.VegetationObj[i];
        if (!v.Cluster || !v.Vegetation || !v.Meshes)
            continue;
        const BK3DMESH& mesh = v.Meshes[0];
        std::vector<BATCHVERTEX> built(static_cast<size_t>(3 * mesh.NumPolys));
        BuildMeshVertices(mesh.NumPolys, mesh.Vertex, built.data(), mesh.Poly, false);
        const uint8_t mode = v.Vegetation->GetRenderingColor();
        // Ground-coloured copies take the ground's lit or shadow colour that
        // the track gave them; the others the lighting block's colours.
        const bool ground = mode == VEGCOLOR_GROUNDCOL && v.GroundColoured;
        uint32_t colour = v.Color & RGB_MASK;
        if (!ground && (mode == VEGCOLOR_DARK || v.InShadow))
            colour = VegetationShadowColor();
        else if (mode == VEGCOLOR_BRIGHT)
            colour = VegetationLitColor();
        for (BATCHVERTEX& b : built) {
            // The first mesh's vertices are turned by Placement, offset by the copy's position,
            // and coloured opaque.
            const BK3DVECTOR p = VTransform(v.Placement, BK3DVECTOR(b.x, b.y, b.z));
            b.x = p.x + v.Position.x, b.y = p.y + v.Position.y, b.z = p.z + v.Position.z;
            b.Color = 0xFF000000 | colour;
        }
        BATCHVERTEX* out = LockClusterVertices(v.Cluster);
        if (out)
            std::copy(built.begin(), built.end(), out);
        UnlockClusterVertices(v.Cluster);
        // The cluster ends up hidden. Hide and ShowPoolCopies choose its visibility.
        ShowCluster(v.Cluster);
        HideCluster(v.Cluster);
    }
    VegetationBuilt = 1;
}

void BK3DFIELDOBJECT::HidePoolCopies()
{
    for (int i = 0; i < Field.NumVegetation; ++i) {
        VEGETATIONINSTANCE& v = *Field.VegetationObj[i];
        // A cluster is hidden when the tile's pool is not visible or when the copy's state is past
        // VEGSTATE_BILLBOARD.
        if (v.Cluster && (PoolVisible == 0 || v.State > VEGSTATE_BILLBOARD))
            HideCluster(v.Cluster);
    }
}

void BK3DFIELDOBJECT::ShowPoolCopies(uint8_t recompute)
{
    for (int i = 0; i < Field.NumVegetation; ++i) {
        VEGETATIONINSTANCE& v = *Field.VegetationObj[i];
        // With recompute, every cluster is shown. Otherwise only copies at or below
        // VEGSTATE_BILLBOARD are shown.
        if (v.Cluster && (recompute || v.State <= VEGSTATE_BILLBOARD))
            ShowCluster(v.Cluster);
    }
}
