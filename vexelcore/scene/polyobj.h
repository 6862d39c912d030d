#pragma once
// BK3DPOLYGONOBJECT: the scene object made of a P3D model. It owns the model's
// texture table, lights, meshes and user data, keeps its world transformation
// and bounding volume, chooses levels of detail and draws its meshes through
// the renderer. Loading: polyobj.cpp (with p3dparse.cpp); mesh classes and
// levels of detail: pobjmesh.cpp; transforms: pobjtrans.cpp; lighting:
// pobjlight.cpp. Track tiles, terrain, vegetation, debris and dynamic objects
// derive from it.

#include <cstdint>
#include <new>
#include <vector>

#include "bk3dmesh.h"
#include "bkstring.h"
#include "engine.h"
#include "light.h"
#include "memblock.h"
#include "matrix.h"
#include "object.h"
#include "p3dparse.h"
#include "polygon.h"

constexpr const char* CLASSNAME_BK3DPOLYGONOBJECT = "BK3DPOLYGONOBJECT";
constexpr int MODELTEXTURE_NAME_SIZE = 256;
constexpr int NUM_LOD_LEVELS = 5;
constexpr int BOX_POINTS = 18;
constexpr int BOX_CORNERS = 8;
constexpr int BOX_PLANES = 6;
constexpr float MAX_RENDER_RADII = 150.0f;
constexpr float LOD_CHOICE_INTERVAL = 0.5f;
constexpr float SHADOW_FADE_SPEED = 3.0f;
constexpr float CORONA_FADE_SPEED = 6.0f;
constexpr uint32_t LOADED_SHADE = 127;
constexpr uint32_t SHADE_SHADOW_BIT = 0x80;
constexpr uint32_t SHADE_LEVEL_BITS = 0x7F;

// P3D load modes.
constexpr uint8_t P3DLOAD_ALL = 0;
constexpr uint8_t P3DLOAD_ONEMESH = 1;
constexpr uint8_t P3DLOAD_SELECTION = 2;

// Mesh flags.
constexpr uint32_t MESHFLAG_MAIN = 0x1;
constexpr uint32_t MESHFLAG_VISIBLE = 0x2;
constexpr uint32_t MESHFLAG_TRACING = 0x4;
constexpr uint32_t MESHFLAG_COLLISION = 0x8;
constexpr uint32_t MESHFLAG_ISLODDEFAULT = 0x10;
constexpr uint32_t MESHFLAG_ISLOD0 = 0x20;
constexpr uint32_t MESHFLAG_ISLOD2 = 0x40;
constexpr uint32_t MESHFLAG_ISLOD3 = 0x80;
constexpr uint32_t MESHFLAG_ISLOD4 = 0x100;
constexpr uint32_t MESHFLAG_HASLOD0 = 0x200;
constexpr uint32_t MESHFLAG_HASLOD2 = 0x400;
constexpr uint32_t MESHFLAG_HASLOD3 = 0x800;
constexpr uint32_t MESHFLAG_HASLOD4 = 0x1000;
constexpr uint32_t MESHFLAG_DETAIL = 0x2000;
constexpr uint32_t MESHFLAG_GLASS = 0x4000;
constexpr uint32_t MESHFLAG_PLASTIC = 0x8000;
constexpr uint32_t MESHFLAG_WOOD = 0x10000;
constexpr uint32_t MESHFLAG_METAL = 0x20000;
constexpr uint32_t MESHFLAG_EXPLOSIVE = 0x40000;
constexpr uint32_t MESHFLAG_NUMBER = 0x80000;
constexpr uint32_t MESHFLAG_HEADLIGHT = 0x100000;
constexpr uint32_t MESHFLAG_BRAKELIGHT = 0x200000;
constexpr uint32_t MESHFLAG_DESTROYED = 0x400000;
constexpr uint32_t MESHFLAG_NOCOLLISION = 0x800000;
constexpr uint32_t MESHFLAG_ISANYSUBLOD = 0x1E0;
constexpr uint32_t MESHFLAG_HASANYSUBLODS = 0x1E00;

// Engine switch: model arrays come from block memory while it is 1.
extern uint8_t UseBlockMem;
// Sets UseBlockMem: while it is 1, new polygon objects take their mesh and
// polygon arrays from block memory.
void UseBlockMemory(uint8_t state);

struct MODELTEXTURE {
    char Name[MODELTEXTURE_NAME_SIZE] = {};
    uint16_t TextureId = TEX_NOT_IN_LIST;
};

// 8 corners (bottom face (-x,+z) (+x,+z) (+x,-z) (-x,-z), then the top face)
// in room for 18 points, and the 6 face planes.
struct BOXRECORD {
    BK3DVECTOR Point[BOX_POINTS];
    BK3DPLANE Plane[BOX_PLANES];
    BOXRECORD();
};

struct BK3DMESH {
    String Name;
    uint32_t Flags = 0;
    uint8_t DeviceBytes[2] = {0, 0};
    BK3DTEXGROUP* TexGroup = nullptr;
    int16_t NumVertices = 0;
    int16_t NumPolys = 0;
    BK3DVERTEX* Vertex = nullptr;
    BK3DPOLYGON* Poly = nullptr;
    float Length = 0, Height = 0, Depth = 0;
    BK3DVECTOR LocalPosition{0, 0, 0};
    BK3DMATRIX LocalOrientation, MeshWorld, MeshRotation, MeshInverse, MeshInverseRotation;
    BK3DMATRIX PrevMeshWorld, PrevMeshRotation, PrevMeshInverse, PrevMeshInverseRotation;
    BK3DMATRIX RenderMatrix;
    BK3DMESH* LodMesh[NUM_LOD_LEVELS] = {};
    int32_t LodLevel = 1;
    BK3DMESH* CurrentLod = nullptr;
    MESHDEVICEDATA Device;
};

class BK3DPOLYGONOBJECT : public BK3DOBJECT {
public:
    BK3DPOLYGONOBJECT(const char* name, uint8_t loadMode, const char* p3dFile, const char* meshSelection,
                      uint16_t flags);
    BK3DPOLYGONOBJECT(const char* name, uint16_t flags);
    ~BK3DPOLYGONOBJECT() override;

    // Slots 1 to 9 (transforms: pobjtrans.cpp).
    void TimeStep(float dt) override;
    void Render() override;
    void SetPosition(const BK3DVECTOR& p) override;
    void SetPositionXYZ(float x, float y, float z) override;
    void Move(float dx, float dy, float dz) override;
    void RotateX(const BK3DVECTOR& pivot, float angle) override;
    void RotateY(const BK3DVECTOR& pivot, float angle) override;
    void RotateZ(const BK3DVECTOR& pivot, float angle) override;
    void UpdateBoundingBox() override;
    // Slots 10 to 19.
    virtual void SetTransformation(const float* matrix);
    virtual void ApplyTransformation();
    virtual void CalcPolygonNormals();
    virtual void CalcVertexNormals();
    virtual void ApplyObjectLights();
    virtual void RenderDone() {}
    virtual void SelectLodMeshes();
    virtual void CalcVertexShadows();
    virtual bool UpdateLighting(bool all);
    virtual void UpdateShadowState();

    // Model.
    void InitModelFields();
    void FreeModel();
    void LoadP3D(const char* file, uint8_t loadMode, const String& meshoptstring);
    void BuildBoundingVolume();
    void ReplaceTexture(const String& oldName, const String& newName);
    void AddTexture(const String& name);
    String GetP3DFileName() const { return P3DFile; }
    uint16_t GetTextureCount() const { return NumTextures; }
    int16_t GetNumMeshes() const { return NumMeshes; }
    int16_t GetNumLights() const { return NumLights; }
    MODELTEXTURE* GetTextures() const { return ModelTexture; }
    BK3DMESH* GetMeshes() const { return Mesh; }
    BK3DLIGHT* GetLights() const { return Light; }
    uint32_t GetUserDataSize() const { return UserDataSize; }
    uint8_t* GetUserData() const { return UserData; }
    uint8_t GetVertexShadowTests() const { return VertexShadowTests; }

    // Mesh classes and levels of detail (pobjmesh.cpp).
    void ClassifyMeshes();
    void LinkLodMeshes();
    void ResetLodTimer() { LodTimer = 0; }
    void SetMeshFlags(int num, uint32_t bits);
    void ClearMeshFlags(int num, uint32_t bits);
    uint32_t GetMeshFlags(int num) const;
    void SetMeshLocalPosition(int num, const BK3DVECTOR& v);
    BK3DVECTOR GetMeshLocalPosition(int num) const;
    void SetMeshOrientation(int num, const float* matrix);
    const BK3DMATRIX& GetMeshOrientation(int num) const;
    BK3DVECTOR WorldToMesh(int num, const BK3DVECTOR& p) const;
    BK3DVECTOR MeshToWorld(int num, const BK3DVECTOR& p) const;
    BK3DVECTOR MeshDirToWorld(int num, const BK3DVECTOR& d) const;
    BK3DVECTOR WorldDirToMesh(int num, const BK3DVECTOR& d) const;
    const BK3DMATRIX& GetMeshWorldMatrix(int num) const;
    const BK3DMATRIX& GetMeshInverseMatrix(int num) const;
    BK3DMESH* GetMainMesh() const;
    BK3DMESH* GetTracingMesh() const;
    BK3DMESH* GetCollisionMesh() const;

    // Transforms (pobjtrans.cpp).
    void UpdateMeshTransforms();
    BK3DVECTOR ObjectToWorld(const BK3DVECTOR& p) const;
    BK3DVECTOR WorldToObject(const BK3DVECTOR& p) const;
    BK3DVECTOR TransformByTransformation(const BK3DVECTOR& v) const;
    // A direction turned by the 3x3 part of the transformation.
    BK3DVECTOR RotateByTransformation(const BK3DVECTOR& v) const;
    BK3DVECTOR WorldDirToObject(const BK3DVECTOR& d) const;
    const BK3DMATRIX& GetTransformation() const { return Transformation; }
    const BK3DMATRIX& GetWorldMatrix() const { return WorldMatrix; }
    const BK3DMATRIX& GetInverseWorldMatrix() const { return InverseWorldMatrix; }
    BK3DVECTOR GetFrontVector() const { return FrontVector; }
    BK3DVECTOR GetUpVector() const { return UpVector; }
    BK3DVECTOR GetSideVector() const { return SideVector; }
    // The model axes in world space under the names the dynamic objects use:
    // x is the side vector, y the up vector, z the front vector.
    const BK3DVECTOR& AxisX() const { return SideVector; }
    const BK3DVECTOR& AxisY() const { return UpVector; }
    const BK3DVECTOR& AxisZ() const { return FrontVector; }
    uint8_t GetAlwaysApplyTransforms() const { return AlwaysApplyTransforms; }
    void SetEnableDisplayPosition(uint8_t use);
    void SetDisplayPosition(const BK3DVECTOR& v) { DisplayPosition = v; }
    void SetDisplayOrientation(const float* m) { MatrixCopy(DisplayOrientation, m); }
    BK3DVECTOR GetDisplayPosition() const { return EnableDisplayPosition ? DisplayPosition : Position; }
    const BK3DMATRIX& GetDisplayOrientation() const
    {
        return EnableDisplayPosition ? DisplayOrientation : Transformation;
    }
    const BK3DMATRIX& GetDisplayMatrix() const { return EnableDisplayPosition ? DisplayMatrix : WorldMatrix; }
    void UpdateDisplayMatrix();

    // Lighting (pobjlight.cpp).
    void CalcLightBoxes();
    void ApplyTextureShadeLevels();
    void SetDoInShadowTests(uint8_t state);
    uint8_t GetDoInShadowTests() const { return DoInShadowTests; }
    void SetVertexShadowTests(uint8_t state);
    void SetLightBoxTests(uint8_t state);
    uint8_t GetLightBoxTests() const { return LightBoxTests; }
    void SetShadowState(uint8_t state, float faderval);
    void MoveShadowFader(float seconds);

    uint32_t SubclassWord = 0;
    String P3DFile;
    uint8_t LoadMode = 0;
    String MeshSelection;
    uint16_t NumTextures = 0;
    MODELTEXTURE* ModelTexture = nullptr;
    int16_t NumMeshes = 0;
    BK3DMESH* Mesh = nullptr;
    int16_t NumLights = 0;
    BK3DLIGHT* Light = nullptr;
    float Length = 0, Depth = 0, Height = 0;
    int16_t MainMeshIndex = -1, TracingMeshIndex = -1, CollisionMeshIndex = -1, LodMeshIndex = -1;
    uint32_t UserDataSize = 0;
    uint8_t* UserData = nullptr;
    uint8_t AlwaysApplyTransforms = 0;
    BK3DMATRIX WorldMatrix, WorldRotation, InverseWorldMatrix, InverseWorldRotation, Transformation;
    BK3DVECTOR FrontVector{0, 0, 1}, UpVector{0, 1, 0}, SideVector{1, 0, 0};
    BOXRECORD WorldBox;
    BOXRECORD LocalBox;
    BK3DVECTOR LocalBoxMin{0, 0, 0}, LocalBoxMax{0, 0, 0};
    float ModelRadius = 0;
    BK3DMATRIX PendingMovement;
    uint8_t EnableDisplayPosition = 0;
    BK3DVECTOR DisplayPosition{0, 0, 0};
    BK3DMATRIX DisplayOrientation, DisplayMatrix;
    uint8_t IsBigObject = 0;
    float LodTimer = 0;
    uint8_t LightingDirty = 1, VertexShadowTests = 0, DoInShadowTests = 1, LightBoxTests = 0;
    float ShadowCountdown = 0;
    uint8_t InShadow = 0;
    float ShadowFader = 0;
    float SubclassTimer = 0;
    float MaxRenderDistance = 0;

protected:
    void FinishModel();
    void SetupMeshAfterLoad(BK3DMESH& mesh, int m);
    void RenderMeshLod(BK3DMESH& mesh);
    void UpdateCoronas();
};

// The load-mode-2 selection with the level-of-detail variants the file has,
// by the best-LOD-level option (variantL4 says whether ".l4" is looked for).
String ExpandMeshSelection(const String& selection, const std::vector<String>& available, int bestLodLevel,
                           bool variantL4);
// The level of detail (0 to 4) for a mesh with these flags at squared distance
// d, with the four squared switch distances.
int ChooseLodLevel(uint32_t flags, float d, const float* distances);
// Whether the point lies over the triangle A, B, C of the polygon (on the inner
// side of the three planes through its edges along its normal).
bool IsPointOverPolygon(const BK3DPOLYGON& polygon, const BK3DVECTOR& a, const BK3DVECTOR& b, const BK3DVECTOR& c,
                        const BK3DVECTOR& point);
// Indices and texture coordinates, and the corner colours, of a polygon.
void SetPolygon(BK3DPOLYGON& p, int16_t p1, float u1, float v1, int16_t p2, float u2, float v2, int16_t p3, float u3,
                float v3);
void SetPolygonColors(BK3DPOLYGON& p, uint32_t c1, uint32_t c2, uint32_t c3);
// The mesh names of a P3D file in the model folder.
String GetMeshListFromP3D(const char* file);

// Model arrays: from block memory while UseBlockMem is 1, else from the heap;
// release leaves block memory alone.
template <typename T>
T* AllocModelArray(size_t n);
template <typename T>
void FreeModelArray(T* p);

template <typename T>
T* AllocModelArray(size_t n)
{
    if (n == 0)
        return nullptr;
    if (UseBlockMem) {
        void* block = BlockMemAlloc(sizeof(T) * n, "MODELARRAY");
        T* p = static_cast<T*>(block);
        for (size_t i = 0; i < n; ++i)
            new (p + i) T();
        return p;
    }
    return new T[n]();
}

template <typename T>
void FreeModelArray(T* p)
{
    if (!p || IsInBlockMem(p))
        return;
    delete[] p;
}
