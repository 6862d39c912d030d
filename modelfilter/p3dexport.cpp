#include "p3dexport.h"

#include "filtermessage.h"
#include "p3dfailuretrap.h"
#include "p3dmanag2.h"

#include <cstring>
#include <vector>

namespace {

const char* const kNoTexture = "colwhite.tga";

// Mesh flags as the game reads them.
constexpr int32_t MESHFLAG_MAIN = 0x1;
constexpr int32_t MESHFLAG_VISIBLE = 0x2;
constexpr int32_t MESHFLAG_SHADOW = 0x4;
constexpr int32_t MESHFLAG_COLLISION = 0x8;

struct Extents {
    P3DVERTEX min{0, 0, 0}, max{0, 0, 0};
    P3DVERTEX Centre() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f}; }
};

// A model length or depth within 0.05 of 20 or 40 is taken as exactly that.
float SnapModelSize(float v)
{
    if (v >= 19.95 && v <= 20.05)
        return 20.0f;
    if (v >= 39.95 && v <= 40.05)
        return 40.0f;
    return v;
}

int FindObject(tObjectSet* objects, int count, const char* name, int otherwise)
{
    for (int i = 0; i < count; ++i) {
        tObject* o = objects->Object(i);
        if (o && std::strcmp(o->Name(), name) == 0)
            return i;
    }
    return otherwise;
}

// A corner index as the P3D file's 16-bit one. An index beyond 16 bits would
// wrap onto some other vertex; it becomes -1, which the writer refuses.
int16_t CornerIndex(int32_t index) { return index >= 0 && index <= P3D_MAXCOUNT ? static_cast<int16_t>(index) : -1; }

// The texture and shader kind of a face from its host material.
void FaceMaterial(const tFace& f, CDirect3D* direct3d, P3DTEXPOLYGON& p)
{
    p.Texture = kNoTexture;
    p.Kind = Gouraud;
    if (f.Material < 0 || f.Material >= direct3d->MaterialCount())
        return;
    const tMaterial& m = direct3d->Materials()[f.Material];
    if (m.FirstTexture >= 0) {
        const char* name = direct3d->TextureSet()->GetName(m.FirstTexture);
        if (name) {
            String texture = name;
            p.Texture = texture.substr(0, texture.find('.')) + ".tga";
        }
    }
    if (m.Shining == 1)
        p.Kind = Shining;
    else if (m.SecondTexture >= 0)
        p.Kind = GouraudMetalEnv;
}

// Fills mesh d from object o; false (the user told) when the object is too big.
bool FillMesh(int16_t d, tObject* o, CWnd* parent, CDirect3D* direct3d)
{
    const int16_t numVertices = o->VertexCount();
    const int16_t numFaces = o->FaceCount();
    if (numVertices < 0) {
        FilterMessage(parent, "Zuviele Vertices");
        return false;
    }
    if (numFaces < 0) {
        FilterMessage(parent, "Zuviele Faces");
        return false;
    }
    P3DAllocVertices(d, numVertices);
    P3DAllocPolys(d, numFaces);
    P3DMESH& mesh = P3DMesh[static_cast<size_t>(d)];
    mesh.NumVertices = numVertices;
    mesh.NumPolys = numFaces;
    mesh.Name = o->Name();
    for (char& c : mesh.Name)
        if (c == ' ')
            c = '_';
    const tVertex* vertices = o->Vertices();
    for (int i = 0; i < numVertices; ++i)
        mesh.Vertex[static_cast<size_t>(i)] = {-vertices[i].x, vertices[i].y, vertices[i].z};
    const tFace* faces = o->Faces();
    for (int j = 0; j < numFaces; ++j) {
        const tFace& f = faces[j];
        P3DTEXPOLYGON& p = mesh.Poly[static_cast<size_t>(j)];
        p.P1 = CornerIndex(f.P1);
        p.P2 = CornerIndex(f.P2);
        p.P3 = CornerIndex(f.P3);
        p.U1 = f.U1;
        p.U2 = f.U2;
        p.U3 = f.U3;
        p.V1 = f.V1;
        p.V2 = f.V2;
        p.V3 = f.V3;
        FaceMaterial(f, direct3d, p);
    }
    return true;
}

Extents Measure(const P3DMESH& mesh)
{
    Extents e;
    if (mesh.NumVertices <= 0)
        return e;  // nothing to measure; the writer refuses such a mesh
    e.min = e.max = mesh.Vertex[0];
    for (int i = 1; i < mesh.NumVertices; ++i) {
        const P3DVERTEX& v = mesh.Vertex[static_cast<size_t>(i)];
        if (v.x < e.min.x)
            e.min.x = v.x;
        if (v.y < e.min.y)
            e.min.y = v.y;
        if (v.z < e.min.z)
            e.min.z = v.z;
        if (v.x > e.max.x)
            e.max.x = v.x;
        if (v.y > e.max.y)
            e.max.y = v.y;
        if (v.z > e.max.z)
            e.max.z = v.z;
    }
    return e;
}

int32_t BuildAndSave(const String& fileName, CWnd* parent, tObjectSet* objects, CDirect3D* direct3d)
{
    P3DNumLights = 0;
    const int16_t n = objects->ObjectCount();
    P3DAllocMeshes(n);
    P3DNumMeshes = n;
    if (n <= 0) {
        P3DSave(fileName);  // the library refuses a model without meshes
        return EXPORT_RESULT_WRITTEN;
    }

    const int main = FindObject(objects, n, "main", 0);
    const int shadow = FindObject(objects, n, "mainshad", main);
    const int collision = FindObject(objects, n, "maincoll", main);

    // Mesh 0 is the main object, then the others in the host's order.
    std::vector<int> order{main};
    for (int i = 0; i < n; ++i)
        if (i != main)
            order.push_back(i);

    P3DVERTEX mainCentre{0, 0, 0};
    for (int16_t d = 0; d < n; ++d) {
        const int index = order[static_cast<size_t>(d)];
        tObject* o = objects->Object(index);
        if (!o)
            return FilterErrorBox(parent, "Invalid parameters passed to plugin.", "Versions mismatch.", MB_ICONERROR);
        if (!FillMesh(d, o, parent, direct3d))
            return 0;
        P3DMESH& mesh = P3DMesh[static_cast<size_t>(d)];

        // Shadow and collision meshes are not drawn, unless they are the main mesh too.
        mesh.Flags = MESHFLAG_VISIBLE;
        if (index == main) {
            mesh.Name = "main";
            mesh.Flags |= MESHFLAG_MAIN;
        }
        if (index == shadow)
            mesh.Flags |= MESHFLAG_SHADOW;
        if (index == collision)
            mesh.Flags |= MESHFLAG_COLLISION;
        if (index != main && (index == shadow || index == collision))
            mesh.Flags &= ~MESHFLAG_VISIBLE;

        const Extents e = Measure(mesh);
        mesh.Length = e.max.x - e.min.x;
        mesh.Height = e.max.y - e.min.y;
        mesh.Depth = e.max.z - e.min.z;
        const P3DVERTEX centre = e.Centre();
        if (d == 0) {
            mesh.Pos = {0, 0, 0};
            P3DModelSize = {SnapModelSize(mesh.Length), mesh.Height, SnapModelSize(mesh.Depth)};
            mainCentre = centre;
        } else {
            mesh.Pos = {centre.x - mainCentre.x, centre.y - mainCentre.y, centre.z - mainCentre.z};
        }
        for (int i = 0; i < mesh.NumVertices; ++i) {
            P3DVERTEX& v = mesh.Vertex[static_cast<size_t>(i)];
            v.x -= centre.x;
            v.y -= centre.y;
            v.z -= centre.z;
        }
    }
    P3DSave(fileName);
    return EXPORT_RESULT_WRITTEN;
}

}  // namespace

int32_t ExportP3D(const String& fileName, CWnd* parent, tObjectSet* objects, CDirect3D* direct3d, uint32_t check)
{
    if (check == 0 || !objects || !direct3d)
        return FilterErrorBox(parent, "Invalid parameters passed to plugin.", "Versions mismatch.", MB_ICONERROR);
    P3DFailureTrap trap;
    try {
        return BuildAndSave(fileName, parent, objects, direct3d);
    } catch (const P3DFailure& failure) {
        // A model the P3D format cannot hold, or a file that cannot be written:
        // the host and the user's scene stay, the file is not written.
        return FilterErrorBox(parent, "P3D file not written.", failure.report, MB_ICONERROR);
    }
}
