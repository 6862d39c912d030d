/*
 * Loads a P3D model into a polygon scene object, then keeps, transforms and draws it. LoadP3D
 * frees any earlier model and changes into the model folder. In selection mode it first checks the
 * file's head and scans its mesh names. It then parses the file through ReadModelFile into a
 * P3DFILEMODEL and copies the textures, lights, meshes and user data into arrays from
 * AllocModelArray. FinishModel then links levels of detail, references textures and derives the
 * bounding volume and normals. Render picks levels of detail, updates shadows, draws meshes and
 * coronas. FreeModel undoes the texture references and arrays and ends in InitModelFields.
 */
#include "polyobj.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "bkfileop.h"
#include "bytereader.h"
#include "enginechecks.h"
#include "locengine.h"
#include "nativepath.h"
#include "path.h"
#include "sceneservices.h"
#include "stringop.h"
#include "vecops.h"
#include "world.h"

// AllocModelArray tests this for nonzero, not for exactly 1, when it chooses between block memory
// and the heap.
uint8_t UseBlockMem = 0;

void UseBlockMemory(uint8_t state) { UseBlockMem = state; }

// Only the 18 points are zeroed here; the planes are left to their own type's construction.
BOXRECORD::BOXRECORD()
{
    for (BK3DVECTOR& p : Point)
        p = BK3DVECTOR(0, 0, 0);
}

namespace {

// Folds the name in place through the localisation layer; without BKLocalize it reports the
// assertion and leaves the name unchanged.
void FoldName(char* name)
{
    BKASSERT_TEXT(BKLocalize != nullptr, "BKLocalize");
    if (BKLocalize)
        BKLocalize->FoldName(name);
}

// Lowercases ASCII letters only; every other byte stays as it is, so "Cars/Body.P3D" becomes
// "cars/body.p3d".
String LowerAscii(String s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Copies at most MODELTEXTURE_NAME_SIZE - 1 (255) bytes and always terminates, so dst must hold
// 256 bytes; a 300-character name silently keeps its first 255.
void CopyName(char* dst, const String& src)
{
    const size_t n = std::min(src.size(), static_cast<size_t>(MODELTEXTURE_NAME_SIZE - 1));
    std::memcpy(dst, src.data(), n);
    dst[n] = 0;
}

// Changes into the model folder; false (after the report) when its key is empty.
bool ChangeToModelFolder(bool checkKey)
{
    // Without a renderer the key is empty: with checkKey that is reported, and without it the
    // directory is changed to the empty key.
    const String key = BKRender ? BKRender->GetModelFolderKey() : String();
    if (checkKey && key.empty()) {
        BKERROR("ops");
        return false;
    }
    if (BKDir)
        BKDir->ChangeDir(key);
    return true;
}

// Opens a model file through the file layer and hands the open stream to use;
// the file is closed again also when use throws. False when the file could not
// be opened (after the report).
bool WithModelFile(const String& name, const std::function<void(std::FILE*)>& use)
{
    // BKfopen takes a modifiable String, hence the copy; a nonzero result means the open failed,
    // and the file layer has already reported it.
    String n = name;
    if (BKfopen(n, "r") != 0)
        return false;
    // Guard whose destructor closes the file layer's current file, so an exception thrown by use
    // still closes it.
    struct CloseFile {
        ~CloseFile() { BKfclose(); }
    } closeFile;
    use(BKGetFilePointer());
    return true;
}

// The same with a reader that takes the file's bytes only as far as it reads:
// a file is read no further than its records go (nor than the largest P3D
// file), whatever its size.
bool ReadModelFile(const String& name, const std::function<void(ByteReader&)>& read)
{
    return WithModelFile(name, [&](std::FILE* f) {
        struct stat st;
        // If fstat fails the size counts as 0, so the reader sees an empty file and the parser
        // raises its own failure.
        const uint64_t size = fstat(fileno(f), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
        ByteSource source(std::min(size, P3D_MAX_FILE_BYTES),
                          [f](uint8_t* into, size_t count) { return std::fread(into, 1, count, f); });
        ByteReader r(source, name);
        read(r);
    });
}

// The bytes of an open model file for the mesh-name scan, a window at a time:
// the scan goes through a file of any size in the room of one window.
class ModelFileWindow {
public:
    explicit ModelFileWindow(std::FILE* f) : file_(f) {}
    // Returns the byte at an absolute file offset, or -1 past the end or when the seek fails. A
    // hit inside the held window costs no read; a miss refills the window starting at that offset.
    // For example, with 65536 bytes held from 0, offset 70000 reloads from 70000.
    int operator()(uint64_t offset)
    {
        if (offset >= start_ && offset - start_ < bytes_.size())
            return bytes_[static_cast<size_t>(offset - start_)];
        bytes_.resize(MESH_SCAN_WINDOW);
        const bool placed = fseeko(file_, static_cast<off_t>(offset), SEEK_SET) == 0;
        // A short read at the end of the file shrinks the window, so a later offset past the end
        // misses and refills to an empty window, which gives -1.
        bytes_.resize(placed ? std::fread(bytes_.data(), 1, bytes_.size(), file_) : 0);
        start_ = offset;
        return bytes_.empty() ? -1 : bytes_[0];
    }

private:
    static constexpr size_t MESH_SCAN_WINDOW = 65536;
    std::FILE* file_;
    uint64_t start_ = 0;
    std::vector<uint8_t> bytes_;
};

// Reports a failed read of a model file as the loader does.
void ReportReadFailure(const P3DReadFailure& f, const String& p3dFile)
{
    // Assertion failures go to AssertFailed; other failures are reported with their value name and
    // value, or with the file name under "P3DFile" when the failure names no value.
    if (f.Assertion)
        AssertFailed(f.Message, "polyobj.cpp", __LINE__);
    else
        ErrorMessageString(f.Message, f.ValueName.empty() ? "P3DFile" : f.ValueName,
                           f.ValueName.empty() ? p3dFile : f.Value, "polyobj.cpp", __LINE__);
}

}  // namespace

// Delegates first so every field is initialised before the load. Read failures are reported inside
// LoadP3D, so the object still exists after a failed load, possibly with no meshes.
BK3DPOLYGONOBJECT::BK3DPOLYGONOBJECT(const char* name, uint8_t loadMode, const char* p3dFile, const char* meshSelection,
                                     uint16_t flags)
    : BK3DPOLYGONOBJECT(name, flags)
{
    LoadP3D(p3dFile, loadMode, meshSelection);
}

BK3DPOLYGONOBJECT::BK3DPOLYGONOBJECT(const char* name, uint16_t flags) : BK3DOBJECT(name, flags)
{
    RegisterClassName(CLASSNAME_BK3DPOLYGONOBJECT);
    BKASSERT_TEXT(BKWorld != nullptr, "BKWorld != NULL");
    ObjectType = OBJTYPE_POLYGON;
    InitModelFields();
}

BK3DPOLYGONOBJECT::~BK3DPOLYGONOBJECT() { FreeModel(); }

// Only assigns; it releases nothing, so FreeModel frees the arrays before calling it.
void BK3DPOLYGONOBJECT::InitModelFields()
{
    P3DFile.clear();
    MeshSelection.clear();
    LoadMode = 0;
    NumTextures = 0;
    ModelTexture = nullptr;
    NumMeshes = 0;
    Mesh = nullptr;
    NumLights = 0;
    Light = nullptr;
    Length = Depth = Height = 0;
    MainMeshIndex = TracingMeshIndex = CollisionMeshIndex = LodMeshIndex = -1;
    UserDataSize = 0;
    UserData = nullptr;
    AlwaysApplyTransforms = 0;
    for (BK3DMATRIX* m : {&WorldMatrix, &WorldRotation, &InverseWorldMatrix, &InverseWorldRotation, &Transformation,
                          &PendingMovement, &DisplayOrientation, &DisplayMatrix})
        MatrixIdentity(*m);
    FrontVector = BK3DVECTOR(0, 0, 1);
    UpVector = BK3DVECTOR(0, 1, 0);
    SideVector = BK3DVECTOR(0, 0, 1);
    DisplayPosition = BK3DVECTOR(0, 0, 0);
    EnableDisplayPosition = 0;
    IsBigObject = 0;
    LodTimer = 0;
    Position = BK3DVECTOR(0, 0, 0);
    LightingDirty = 1;
    DoInShadowTests = 1;
    VertexShadowTests = LightBoxTests = 0;
    ShadowCountdown = 0;
    InShadow = 0;
    ShadowFader = 0;
    SubclassTimer = 0;
}

// Textures are dereferenced while their names are still present; slots holding TEX_NOT_IN_LIST
// were never referenced. Each mesh's device data is released with the texture count before
// TexGroup is freed. InitModelFields at the end zeroes the counts, so a second call does nothing.
void BK3DPOLYGONOBJECT::FreeModel()
{
    if (BKRender)
        for (int i = 0; i < NumTextures; ++i)
            if (ModelTexture[i].TextureId != TEX_NOT_IN_LIST)
                BKRender->DereferenceTexture(ModelTexture[i].Name);
    for (int i = 0; i < NumMeshes; ++i) {
        BK3DMESH& m = Mesh[i];
        ReleaseMeshDeviceData(m.Device, NumTextures);
        FreeModelArray(m.TexGroup);
        FreeModelArray(m.Vertex);
        FreeModelArray(m.Poly);
    }
    FreeModelArray(Mesh);
    FreeModelArray(ModelTexture);
    FreeModelArray(Light);
    FreeModelArray(UserData);
    InitModelFields();
}

// result starts as the whole selection, and variants are appended to it. A requested name the file
// lacks is reported and gets no variants, but it stays in result. Example: "body" with body.l0,
// body.l2 and body.l3 present and bestLodLevel 1 adds body.l2 and body.l3; .l0 needs level 3 or
// more.
String ExpandMeshSelection(const String& selection, const std::vector<String>& available, int bestLodLevel,
                           bool variantL4)
{
    String result = selection;
    const String copy = selection;
    auto has = [&](const String& n) { return std::find(available.begin(), available.end(), n) != available.end(); };
    for (int i = 0; i < GetNumValues(copy); ++i) {
        const String name = GetValueAtIndex(copy, i);
        if (!has(name)) {
            BKERRORSTRING(
                "Error during loading of P3D! A certain mesh was requested but it is not contained in the P3D at all!",
                "GetValueAtIndex(MeshesStringCopy, i)", name);
            continue;
        }
        if (has(name + ".l0") && bestLodLevel >= 3)
            result = AddValue(result, name + ".l0");
        if (has(name + ".l2") && bestLodLevel >= 1)
            result = AddValue(result, name + ".l2");
        // ".l3" is added whenever the file has it, whatever the LOD option.
        if (has(name + ".l3"))
            result = AddValue(result, name + ".l3");
        if (variantL4 && has(name + ".l4"))
            result = AddValue(result, name + ".l4");
    }
    return result;
}

// Changes into the model folder without the key check. A missing file is reported; it and a file
// that fails to open both give an empty list.
String GetMeshListFromP3D(const char* file)
{
    ChangeToModelFolder(false);
    if (!PathExists(file)) {
        BKERRORSTRING("Error while getting mesh list from model!\nThe model file couldn't be found:\n", "file", file);
        return String();
    }
    std::vector<String> names;
    if (!WithModelFile(file, [&](std::FILE* f) { names = ScanP3DMeshNamesAt(ModelFileWindow(f)); }))
        return String();
    String list;
    for (const String& name : names)
        list = AddValue(list, name);
    return list;
}

// MeshWorld starts as a translation to LocalPosition, held in elements 12 to 14, and MeshInverse
// is its inverse. Slot 1 points at the mesh itself, so until LinkLodMeshes runs the mesh is its
// own current level. When several meshes carry the same role flag, the last one sets the index.
void BK3DPOLYGONOBJECT::SetupMeshAfterLoad(BK3DMESH& mesh, int m)
{
    for (BK3DMATRIX* x :
         {&mesh.LocalOrientation, &mesh.MeshRotation, &mesh.MeshInverseRotation, &mesh.MeshWorld, &mesh.PrevMeshWorld,
          &mesh.PrevMeshRotation, &mesh.PrevMeshInverse, &mesh.PrevMeshInverseRotation, &mesh.RenderMatrix})
        MatrixIdentity(*x);
    mesh.MeshWorld[12] = mesh.LocalPosition.x;
    mesh.MeshWorld[13] = mesh.LocalPosition.y;
    mesh.MeshWorld[14] = mesh.LocalPosition.z;
    MatrixInverse(mesh.MeshInverse, mesh.MeshWorld);
    for (BK3DMESH*& l : mesh.LodMesh)
        l = nullptr;
    mesh.LodMesh[1] = &mesh;
    mesh.LodLevel = 1;
    mesh.CurrentLod = &mesh;
    if (mesh.Flags & MESHFLAG_MAIN)
        MainMeshIndex = static_cast<int16_t>(m);
    if (mesh.Flags & MESHFLAG_TRACING)
        TracingMeshIndex = static_cast<int16_t>(m);
    if (mesh.Flags & MESHFLAG_COLLISION)
        CollisionMeshIndex = static_cast<int16_t>(m);
}

void BK3DPOLYGONOBJECT::LoadP3D(const char* file, uint8_t loadMode, const String& meshoptstring)
{
    if (NumMeshes != 0)
        FreeModel();
    String selection = meshoptstring;
    std::vector<String> fileMeshes;
    // Selection mode needs the names of every mesh in the file before parsing, so that
    // ExpandMeshSelection can add the level-of-detail variants.
    if (loadMode == P3DLOAD_SELECTION) {
        // The head first: a file that is no model is refused by it before the
        // scan for mesh names reads the file to its end.
        ChangeToModelFolder(false);
        // A missing file skips the head check here; the existence check further down reports it.
        if (PathExists(file)) {
            try {
                ReadModelFile(file, ReadP3DHead);
            } catch (const P3DReadFailure& f) {
                ReportReadFailure(f, LowerAscii(file));
                return;
            }
        }
        const String list = GetMeshListFromP3D(file);
        for (int i = 0; i < GetNumValues(list); ++i)
            fileMeshes.push_back(GetValueAtIndex(list, i));
    }
    const String fileName = file;
    // textureDir keeps the part up to and including the last slash or backslash, so "cars/a.p3d"
    // gives "cars/" and a bare name gives an empty string.
    const size_t slash = fileName.find_last_of("/\\");
    const String textureDir = slash == String::npos ? String() : fileName.substr(0, slash + 1);
    // The name, mode and selection are stored before the checks, so a failed load still records
    // what was asked for.
    P3DFile = LowerAscii(fileName);
    LoadMode = loadMode;
    MeshSelection = meshoptstring;
    if (!ChangeToModelFolder(true))
        return;
    if (!PathExists(fileName)) {
        BKERRORSTRING("Error while loading a 3D model!\nThe model file couldn't be found:\n", "P3DFile", P3DFile);
        return;
    }
    // Without a renderer the best level counts as 0, so only the ".l3" and ".l4" variants are
    // added.
    if (loadMode == P3DLOAD_SELECTION)
        selection = ExpandMeshSelection(meshoptstring, fileMeshes, BKRender ? BKRender->GetBestLodLevel() : 0, true);

    P3DFILEMODEL model;
    bool oneMeshTaken = false;
    // Called by the parser with each mesh name to decide whether that mesh is kept. One-mesh mode
    // keeps only the first mesh named exactly as the selection, selection mode keeps listed names,
    // and the other modes keep every mesh.
    const auto load = [&](const String& name) {
        if (loadMode == P3DLOAD_ONEMESH) {
            // Only the first mesh of the name becomes "main".
            if (oneMeshTaken || name != selection)
                return false;
            oneMeshTaken = true;
            return true;
        }
        if (loadMode == P3DLOAD_SELECTION)
            return HasValue(selection, name);
        return true;
    };
    try {
        // False means the open failed and was already reported; the stored name stays, but no
        // arrays are made.
        if (!ReadModelFile(fileName, [&](ByteReader& r) { model = ParseP3D(r, load, loadMode == P3DLOAD_ONEMESH); }))
            return;
    } catch (const P3DReadFailure& f) {
        ReportReadFailure(f, P3DFile);
        return;
    }

    Length = model.Length;
    Height = model.Height;
    Depth = model.Depth;

    // The texture count is narrowed to 16 bits, as NumTextures holds it.
    NumTextures = static_cast<uint16_t>(model.Textures.size());
    ModelTexture = AllocModelArray<MODELTEXTURE>(NumTextures);
    for (int i = 0; i < NumTextures; ++i) {
        MODELTEXTURE& t = ModelTexture[i];
        CopyName(t.Name, model.Textures[static_cast<size_t>(i)]);
        FoldName(t.Name);
        // A texture beside a model in a sub-folder is taken from there; a
        // combined name that does not fit the name slot keeps the bare name.
        const String combined = textureDir + t.Name;
        // The combined name must stay below MODELTEXTURE_NAME_SIZE so it fits with its terminator,
        // e.g. "cars/" plus "paint.tga", and the file must exist there.
        if (!textureDir.empty() && combined.size() < static_cast<size_t>(MODELTEXTURE_NAME_SIZE) &&
            PathExists(combined)) {
            CopyName(t.Name, combined);
            FoldName(t.Name);
        }
    }

    // One-mesh mode takes no lights, so Light stays null and NumLights zero.
    if (loadMode == P3DLOAD_ONEMESH) {
        NumLights = 0;
    } else {
        NumLights = static_cast<int16_t>(model.Lights.size());
        Light = AllocModelArray<BK3DLIGHT>(static_cast<size_t>(NumLights));
        for (int i = 0; i < NumLights; ++i) {
            const P3DFILELIGHT& s = model.Lights[static_cast<size_t>(i)];
            BK3DLIGHT& l = Light[i];
            l.Name = s.Name;
            l.Position = BK3DVECTOR(s.x, s.y, s.z);
            l.Range = s.Range;
            l.Color = s.Color;
            l.Coronas = s.Coronas;
            l.LensFlares = s.LensFlares;
            l.LightUp = s.LightUp;
            // Each light starts with a box of plus or minus LIGHT_BOX_LIMIT on every axis and a +z
            // direction; the file gives neither.
            l.BoxMin = BK3DVECTOR(-LIGHT_BOX_LIMIT, -LIGHT_BOX_LIMIT, -LIGHT_BOX_LIMIT);
            l.BoxMax = BK3DVECTOR(LIGHT_BOX_LIMIT, LIGHT_BOX_LIMIT, LIGHT_BOX_LIMIT);
            l.Direction = BK3DVECTOR(0, 0, 1);
        }
    }

    // Wanted counts: every mesh the file has, one in one-mesh mode, or the number of names in the
    // expanded selection.
    int wanted = model.FileMeshCount;
    if (loadMode == P3DLOAD_ONEMESH)
        wanted = 1;
    if (loadMode == P3DLOAD_SELECTION) {
        wanted = GetNumValues(selection);
        BKASSERT_TEXT(wanted >= 1, "NumMeshes >= 1");
    }
    BKASSERT_TEXT(wanted > 0, "NumMeshes > 0");
    // One-mesh mode with no mesh matching the name is reported, and the object is left without
    // meshes.
    if (loadMode == P3DLOAD_ONEMESH && model.Meshes.empty()) {
        BKERRORSTRING("Forced to select mesh that doesn't exist in P3D file!", "meshoptstring", meshoptstring);
        return;
    }
    // Meshes beyond the records (names that several meshes of the file carry)
    // are left out.
    const int loaded = std::min(wanted, static_cast<int>(model.Meshes.size()));
    NumMeshes = static_cast<int16_t>(loaded);
    Mesh = AllocModelArray<BK3DMESH>(static_cast<size_t>(std::max(loaded, 0)));
    for (int m = 0; m < loaded; ++m) {
        const P3DFILEMESH& s = model.Meshes[static_cast<size_t>(m)];
        BK3DMESH& d = Mesh[m];
        d.Name = s.Name;
        // Only the file bits in P3D_FILE_MESHFLAGS survive, and every loaded mesh starts visible.
        d.Flags = (s.Flags & P3D_FILE_MESHFLAGS) | MESHFLAG_VISIBLE;
        d.LocalPosition = BK3DVECTOR(s.x, s.y, s.z);
        d.Length = s.Length, d.Height = s.Height, d.Depth = s.Depth;
        // The single mesh becomes "main" with every role, gives the object its size, and sits at
        // the object origin.
        if (loadMode == P3DLOAD_ONEMESH) {
            d.Flags |= MESHFLAG_MAIN | MESHFLAG_VISIBLE | MESHFLAG_TRACING | MESHFLAG_COLLISION;
            d.Name = "main";
            Length = d.Length, Height = d.Height, Depth = d.Depth;
            d.LocalPosition = BK3DVECTOR(0, 0, 0);
        }
        // Runs after the one-mesh override, so MeshWorld uses the zeroed position and the role
        // indices see the added flags.
        SetupMeshAfterLoad(d, m);
        d.TexGroup = AllocModelArray<BK3DTEXGROUP>(NumTextures);
        std::copy(s.TexGroup.begin(), s.TexGroup.end(), d.TexGroup);
        // Vertices come as float triples: 30 floats give 10 vertices, and any trailing floats are
        // ignored.
        d.NumVertices = static_cast<int16_t>(s.Vertex.size() / 3);
        d.Vertex = AllocModelArray<BK3DVERTEX>(static_cast<size_t>(d.NumVertices));
        // When AlwaysApplyTransforms is set at load time, every mesh except the main one has its
        // local offset added into its vertex coordinates.
        const bool bake = AlwaysApplyTransforms && !(d.Flags & MESHFLAG_MAIN);
        for (int v = 0; v < d.NumVertices; ++v) {
            BK3DVERTEX& x = d.Vertex[v];
            x = BK3DVERTEX{s.Vertex[3 * v], s.Vertex[3 * v + 1], s.Vertex[3 * v + 2], 0, 0, 0, LOADED_SHADE, 0};
            if (bake)
                x.x += d.LocalPosition.x, x.y += d.LocalPosition.y, x.z += d.LocalPosition.z;
        }
        d.NumPolys = static_cast<int16_t>(s.Poly.size());
        d.Poly = AllocModelArray<BK3DPOLYGON>(static_cast<size_t>(d.NumPolys));
        for (int p = 0; p < d.NumPolys; ++p) {
            const P3DFILETRIANGLE& t = s.Poly[static_cast<size_t>(p)];
            BK3DPOLYGON& q = d.Poly[p];
            q.P1 = t.P1, q.P2 = t.P2, q.P3 = t.P3;
            q.U1 = t.U1, q.V1 = t.V1, q.U2 = t.U2, q.V2 = t.V2, q.U3 = t.U3, q.V3 = t.V3;
            // 0xFFFFFF is white RGB with a zero alpha byte in the 0xAARRGGBB layout; LOADED_SHADE
            // 127 is the full level with the shadow bit clear.
            q.Color1 = q.Color2 = q.Color3 = 0xFFFFFF;
            q.Shade1 = q.Shade2 = q.Shade3 = LOADED_SHADE;
            q.Normal = BK3DVECTOR(0, 0, 0);
            q.Type = t.Type;
        }
    }

    UserDataSize = static_cast<uint32_t>(model.UserData.size());
    UserData = AllocModelArray<uint8_t>(UserDataSize);
    if (UserDataSize)
        std::memcpy(UserData, model.UserData.data(), UserDataSize);

    // Each expanded name that no loaded mesh carries is reported, including names already reported
    // by ExpandMeshSelection.
    if (loadMode == P3DLOAD_SELECTION)
        for (int i = 0; i < GetNumValues(selection); ++i) {
            const String name = GetValueAtIndex(selection, i);
            bool found = false;
            for (int m = 0; m < NumMeshes; ++m)
                found = found || Mesh[m].Name == name;
            if (!found)
                BKERRORSTRING("Forced to select mesh that doesn't exist in P3D file!",
                              "GetValueAtIndex(meshoptstring, i)", name);
        }
    // Reached only when the whole load succeeded.
    FinishModel();
}

// Levels of detail are linked before drawing data is set up. UpdateBoundingBox needs the corners
// that BuildBoundingVolume writes. Vertex normals sum the polygon normals, so polygon normals come
// first.
void BK3DPOLYGONOBJECT::FinishModel()
{
    ClassifyMeshes();
    LinkLodMeshes();
    for (int i = 0; i < NumTextures; ++i)
        if (BKRender)
            ModelTexture[i].TextureId = static_cast<uint16_t>(BKRender->ReferenceTexture(ModelTexture[i].Name, 1.0f));
    BuildBoundingVolume();
    UpdateBoundingBox();
    ApplyTextureShadeLevels();
    CalcPolygonNormals();
    CalcVertexNormals();
    Moved = 1;
    LightingDirty = 1;
}

void BK3DPOLYGONOBJECT::BuildBoundingVolume()
{
    // Half the box diagonal: a model 4 long, 2 high and 4 deep gives sqrt(4 + 1 + 4) = 3.
    ModelRadius = std::sqrt(Length * Length / 4 + Height * Height / 4 + Depth * Depth / 4);
    BoundingRadius = ModelRadius;
    LocalBoxMin = BK3DVECTOR(-Length / 2, -Height / 2, -Depth / 2);
    LocalBoxMax = BK3DVECTOR(Length / 2, Height / 2, Depth / 2);
    BoundsMin = LocalBoxMin;
    BoundsMax = LocalBoxMax;
    const float x = Length / 2, y = Height / 2, z = Depth / 2;
    // Corners in the BOXRECORD order: the bottom face, then the top face above it.
    const BK3DVECTOR c[BOX_CORNERS] = {{-x, -y, z}, {x, -y, z}, {x, -y, -z}, {-x, -y, -z},
                                       {-x, y, z},  {x, y, z},  {x, y, -z},  {-x, y, -z}};
    for (int i = 0; i < BOX_CORNERS; ++i)
        WorldBox.Point[i] = LocalBox.Point[i] = c[i];
    // Faces: bottom, top, front (+z), back (-z), left (-x), right (+x).
    const int face[BOX_PLANES][3] = {{0, 1, 2}, {4, 7, 6}, {0, 4, 5}, {2, 6, 7}, {3, 7, 4}, {1, 5, 6}};
    for (int f = 0; f < BOX_PLANES; ++f) {
        LocalBox.Plane[f].PlaneFromPoints(c[face[f][0]], c[face[f][1]], c[face[f][2]]);
        WorldBox.Plane[f] = LocalBox.Plane[f];
    }
    // Stored squared: a radius of 3 gives 150 * 3 = 450, stored as 202500.
    const float r = MAX_RENDER_RADII * ModelRadius;
    MaxRenderDistance = r * r;
}

// Axis-aligned extents over the eight world corners only; the points after BOX_CORNERS are not
// looked at.
void BK3DPOLYGONOBJECT::UpdateBoundingBox()
{
    BK3DVECTOR lo = WorldBox.Point[0], hi = WorldBox.Point[0];
    for (int i = 1; i < BOX_CORNERS; ++i) {
        const BK3DVECTOR& p = WorldBox.Point[i];
        lo = BK3DVECTOR(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = BK3DVECTOR(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
    BoundsMin = lo;
    BoundsMax = hi;
}

// The pending transformation is applied only when the object has moved, and before the base class
// steps.
void BK3DPOLYGONOBJECT::TimeStep(float dt)
{
    if (Moved)
        ApplyTransformation();
    BK3DOBJECT::TimeStep(dt);
}

// The normal is the cross product of (A - B) and (C - B), made unit length; a degenerate triangle
// of length 0 gets (1, 0, 0) instead of a division by zero.
void BK3DPOLYGONOBJECT::CalcPolygonNormals()
{
    for (int m = 0; m < NumMeshes; ++m) {
        BK3DMESH& mesh = Mesh[m];
        for (int i = 0; i < mesh.NumPolys; ++i) {
            BK3DPOLYGON& p = mesh.Poly[i];
            const BK3DVERTEX &a = mesh.Vertex[p.P1], &b = mesh.Vertex[p.P2], &c = mesh.Vertex[p.P3];
            const BK3DVECTOR n =
                VCross(BK3DVECTOR(a.x - b.x, a.y - b.y, a.z - b.z), BK3DVECTOR(c.x - b.x, c.y - b.y, c.z - b.z));
            const float l = VLength(n);
            p.Normal = l > 0 ? VScale(n, 1.0f / l) : BK3DVECTOR(1, 0, 0);
        }
    }
}

// Only gouraud and environment-mapped polygons count; in each texture group they follow the flat
// ones. With First 10, FlatCount 4, GouraudCount 6 and EnvCount 2 that is polygons 14 to 21,
// capped at NumPolys. Unit normals are summed, so each adjacent polygon weighs the same.
void BK3DPOLYGONOBJECT::CalcVertexNormals()
{
    for (int m = 0; m < NumMeshes; ++m) {
        BK3DMESH& mesh = Mesh[m];
        for (int v = 0; v < mesh.NumVertices; ++v)
            mesh.Vertex[v].nx = mesh.Vertex[v].ny = mesh.Vertex[v].nz = 0;
        for (int t = 0; t < NumTextures; ++t) {
            const BK3DTEXGROUP& g = mesh.TexGroup[t];
            const int first = g.First + g.FlatCount, count = g.GouraudCount + g.EnvCount;
            for (int i = first; i < first + count && i < mesh.NumPolys; ++i) {
                const BK3DPOLYGON& p = mesh.Poly[i];
                for (int16_t k : {p.P1, p.P2, p.P3}) {
                    mesh.Vertex[k].nx += p.Normal.x;
                    mesh.Vertex[k].ny += p.Normal.y;
                    mesh.Vertex[k].nz += p.Normal.z;
                }
            }
        }
        // A vertex that no gouraud or environment polygon uses keeps a zero normal.
        for (int v = 0; v < mesh.NumVertices; ++v) {
            BK3DVERTEX& x = mesh.Vertex[v];
            const BK3DVECTOR n = VNormalize(BK3DVECTOR(x.nx, x.ny, x.nz));
            x.nx = n.x, x.ny = n.y, x.nz = n.z;
        }
    }
}

// Works on each mesh's current level of detail. With AlwaysApplyTransforms the vertices already
// hold mesh offsets, so no matrix is passed; otherwise the world matrix times the mesh inverse is
// passed.
void BK3DPOLYGONOBJECT::ApplyObjectLights()
{
    if (NumLights == 0)
        return;
    for (int m = 0; m < NumMeshes; ++m) {
        BK3DMESH& mesh = *Mesh[m].CurrentLod;
        if (AlwaysApplyTransforms) {
            ApplyPointLights(mesh.Vertex, mesh.NumPolys, mesh.Poly, NumLights, Light, nullptr);
        } else {
            BK3DMATRIX matrix = WorldMatrix;
            MatrixMultiply(matrix, mesh.MeshInverse);
            ApplyPointLights(mesh.Vertex, mesh.NumPolys, mesh.Poly, NumLights, Light, matrix);
        }
    }
}

// owner points into ids, which lives only until this call returns.
void BK3DPOLYGONOBJECT::RenderMeshLod(BK3DMESH& mesh)
{
    std::vector<uint16_t> ids(NumTextures);
    for (int i = 0; i < NumTextures; ++i)
        ids[static_cast<size_t>(i)] = ModelTexture[i].TextureId;
    MESHOWNER owner;
    owner.TextureCount = NumTextures;
    owner.TextureIds = ids.data();
    owner.AlwaysApplyTransforms = AlwaysApplyTransforms != 0;
    owner.ShadowFader = ShadowFader;
    MESHDRAWDATA d;
    d.Device = &mesh.Device;
    d.TexGroup = mesh.TexGroup;
    d.Vertex = mesh.Vertex;
    d.Poly = mesh.Poly;
    d.MeshWorld = &mesh.MeshWorld;
    d.PreviousMeshWorld = &mesh.PrevMeshWorld;
    d.RenderMatrix = &mesh.RenderMatrix;
    RenderMesh(d, &owner);
}

// Order: distance cull, level choice, shadow update only when DoInShadowTests is exactly 1, depth
// writes on, meshes, then coronas and the RenderDone hook.
void BK3DPOLYGONOBJECT::Render()
{
    if (CameraDistance > MaxRenderDistance)
        return;
    SelectLodMeshes();
    if (DoInShadowTests == 1) {
        UpdateShadowState();
        MoveShadowFader(BKRender ? BKRender->GetFrameTime() : 0.0f);
    }
    if (BKRender)
        BKRender->SetZWriteEnable(1);
    // From the sixth camera LOD distance on, an object with a LOD mesh draws only that mesh
    // instead of every visible one.
    if (LodMeshIndex != -1 && BKRender && CameraDistance >= BKRender->Camera.GetLodDistances()[5]) {
        RenderMeshLod(*Mesh[LodMeshIndex].CurrentLod);
    } else {
        for (int m = 0; m < NumMeshes; ++m)
            if (Mesh[m].Flags & MESHFLAG_VISIBLE)
                RenderMeshLod(*Mesh[m].CurrentLod);
    }
    UpdateCoronas();
    RenderDone();
}

// Only lights with a corona or lens flare and a nonzero colour take part. A light is seen when the
// camera is within reach, lies in front of the light's direction and the world line between them
// is clear, ignoring this object.
void BK3DPOLYGONOBJECT::UpdateCoronas()
{
    if (!BKRender || !BKRender->GetCoronaOption())
        return;
    const float dt = BKRender->GetFrameTime();
    for (int i = 0; i < NumLights; ++i) {
        BK3DLIGHT& l = Light[i];
        if (!(l.Coronas || l.LensFlares) || l.Color == 0)
            continue;
        const BK3DVECTOR p = ObjectToWorld(l.Position);
        const BK3DVECTOR d = TransformByTransformation(l.Direction);
        const BK3DVECTOR c = *BKRender->Camera.GetCameraPosition();
        const BK3DVECTOR v = VSub(c, p);
        const float fov = BKRender->Camera.GetCameraFov();
        // Range 10 at fov 60 gives a reach of 10 * 60 * 44 / 60 = 440; a zero fov gives reach 0.
        const float reach = fov != 0 ? (l.Range * 60 * 44) / fov : 0;
        bool seen = VDot(v, v) <= reach * reach && VDot(v, d) > 0;
        if (seen && BKWorld)
            seen = !BKWorld->TestLineAgainstWorldIgnoring(c, p, true, 0, this);
        // The fader moves 6 per second within 0 and 1: at dt 0.05 it moves 0.3 a frame. A corona
        // is drawn while its fader is above 0, so it fades out.
        l.CoronaFader = seen ? std::min(1.0f, l.CoronaFader + CORONA_FADE_SPEED * dt)
                             : std::max(0.0f, l.CoronaFader - CORONA_FADE_SPEED * dt);
        if (l.CoronaFader > 0)
            RenderLightCorona(l, AlwaysApplyTransforms ? nullptr : GetDisplayMatrix().m);
    }
}

// Both names are truncated and folded first. Every slot matching the old name is switched, and the
// new texture must already be loaded; this is checked once, at the first match. No match does
// nothing. The old name is dereferenced, and the new id comes from GetTextureID, not
// ReferenceTexture.
void BK3DPOLYGONOBJECT::ReplaceTexture(const String& oldName, const String& newName)
{
    char from[MODELTEXTURE_NAME_SIZE], to[MODELTEXTURE_NAME_SIZE];
    CopyName(from, oldName);
    CopyName(to, newName);
    FoldName(from);
    FoldName(to);
    bool checked = false;
    for (int i = 0; i < NumTextures; ++i) {
        if (std::strcmp(ModelTexture[i].Name, from) != 0)
            continue;
        if (!checked && (!BKRender || !BKRender->IsTextureLoaded(to))) {
            BKERRORSTRING("Error in texture replace!\nThe new texture must be loaded already!", "to", to);
            return;
        }
        checked = true;
        BKRender->DereferenceTexture(ModelTexture[i].Name);
        CopyName(ModelTexture[i].Name, to);
        ModelTexture[i].TextureId = BKRender->GetTextureID(to);
    }
}

// Old entries are copied and folded again; the new name is lowercased, folded and referenced. Each
// mesh's TexGroup grows by one default group for the new texture. NumTextures rises only at the
// end, because the loops above need the old count.
void BK3DPOLYGONOBJECT::AddTexture(const String& name)
{
    MODELTEXTURE* table = AllocModelArray<MODELTEXTURE>(static_cast<size_t>(NumTextures) + 1);
    for (int i = 0; i < NumTextures; ++i) {
        table[i] = ModelTexture[i];
        FoldName(table[i].Name);
    }
    MODELTEXTURE& t = table[NumTextures];
    CopyName(t.Name, LowerAscii(name));
    FoldName(t.Name);
    if (BKRender)
        t.TextureId = static_cast<uint16_t>(BKRender->ReferenceTexture(t.Name, 1.0f));
    for (int m = 0; m < NumMeshes; ++m) {
        BK3DTEXGROUP* groups = AllocModelArray<BK3DTEXGROUP>(static_cast<size_t>(NumTextures) + 1);
        std::copy(Mesh[m].TexGroup, Mesh[m].TexGroup + NumTextures, groups);
        // The device buffers are per texture: they are made again.
        ReleaseMeshDeviceData(Mesh[m].Device, NumTextures);
        FreeModelArray(Mesh[m].TexGroup);
        Mesh[m].TexGroup = groups;
    }
    FreeModelArray(ModelTexture);
    ModelTexture = table;
    ++NumTextures;
}
