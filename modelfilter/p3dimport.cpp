/*
 * Reads a P3D file into the host. The game folder is looked up first, and the P3D library then
 * loads the file while a failure trap is alive. One textured material is made for each texture the
 * file lists, and each mesh becomes a host object whose faces point at the material of their
 * texture. Every path returns 1, failures included, and those are reported in a box instead.
 */
#include "p3dimport.h"

#include "filtermessage.h"
#include "gamefolder.h"
#include "nativepath.h"
#include "p3dfailuretrap.h"
#include "p3dmanag2.h"

#include <array>
#include <unordered_map>

namespace {

// The folder part of a name with its separator, "/" when it has none.
String FolderOf(const String& fileName)
{
    size_t sep = fileName.find_last_of("/\\");
    // For "cars/red.p3d" this gives "cars/"; the trailing "/" lets callers append a file name
    // directly.
    return (sep == String::npos ? String() : fileName.substr(0, sep)) + "/";
}

// Beside the P3D file, else in the game's textures; else the game's name with a note.
String FindTexture(const String& p3ddir, const String& texdir, const String& texture)
{
    if (PathExists(p3ddir + texture))
        return ResolvePath(p3ddir + texture);
    if (PathExists(texdir + texture))
        return ResolvePath(texdir + texture);
    // When neither place has the file, the unresolved game path carries a note after a newline, so
    // the material's texture path itself shows the miss.
    return texdir + texture + "\nTexture not Found!";
}

// The file name part of the path cut before its first "."; empty without a ".".
String MaterialName(const String& path)
{
    size_t sep = path.find_last_of("/\\");
    String name = sep == String::npos ? path : path.substr(sep + 1);
    size_t dot = name.find('.');
    // "tex/red.car.tga" gives "red"; the first dot, not the last, ends the name.
    return dot == String::npos ? String() : name.substr(0, dot);
}

int CreateTextureMaterial(CDirect3D* direct3d, const String& path, const String& name)
{
    // Every texture gets the same material (full colours, power 80, stage count 3, modulate then
    // add colour ops, source-alpha blending); only the path and name differ.
    return direct3d->CreateMaterial(1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 80.0f, path.c_str(), nullptr, nullptr, nullptr,
                                    name.c_str(), 3, D3DTOP_MODULATE, D3DTOP_DISABLE, D3DTOP_ADD, D3DTOP_DISABLE,
                                    D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0, 128, 1, 0, 0, 1);
}

void AddMeshObject(const P3DMESH& mesh, const std::unordered_map<String, int>& materialOf, tObjectSet* objects,
                   CDirect3D* direct3d)
{
    tObject object(mesh.Name.c_str(), mesh.NumVertices, mesh.NumPolys);
    tVertex* vertices = object.Vertices();
    for (int i = 0; i < mesh.NumVertices; ++i) {
        const P3DVERTEX& v = mesh.Vertex[static_cast<size_t>(i)];
        // X is negated as on export, and the mesh's Pos is added back, so the objects sit at their
        // scene positions rather than centred.
        vertices[i].x = -(v.x + mesh.Pos.x);
        vertices[i].y = v.y + mesh.Pos.y;
        vertices[i].z = v.z + mesh.Pos.z;
    }
    tFace* faces = object.Faces();
    for (int j = 0; j < mesh.NumPolys; ++j) {
        const P3DTEXPOLYGON& p = mesh.Poly[static_cast<size_t>(j)];
        tFace& f = faces[j];
        f.P1 = p.P1;
        f.P2 = p.P2;
        f.P3 = p.P3;
        f.U1 = p.U1;
        f.U2 = p.U2;
        f.U3 = p.U3;
        f.V1 = p.V1;
        f.V2 = p.V2;
        f.V3 = p.V3;
        // A polygon whose texture got no material keeps Material -1.
        auto found = materialOf.find(p.Texture);
        if (found == materialOf.end())
            continue;
        f.Material = found->second;
        // The Shining flag goes on the shared material, so every face using that texture carries
        // it.
        if (p.Kind == Shining && found->second < direct3d->MaterialCount())
            direct3d->Materials()[found->second].Shining = 1;
    }
    // Marking every vertex first makes UpdateNormals add each face's normal to all its corners;
    // unmarking afterwards leaves the marks cleared.
    object.MarkUpAllVertices(1, 0);
    object.UpdateNormals(1, 0);
    object.UnMarkUpAllVertices(1, 0);
    // The object lives on the stack; AddObject keeps its own copy.
    objects->AddObject(&object);
}

}  // namespace

int32_t ImportP3D(const String& fileName, CWnd* parent, tObjectSet* objects, CDirect3D* direct3d)
{
    if (!objects || !direct3d) {
        FilterErrorBox(parent, "Invalid parameters passed to plugin.", "Versions mismatch.", MB_ICONERROR);
        return 1;
    }
    // An unknown game folder gives "", so texdir becomes "/textures/".
    const String game = GetGameFolder(parent);
    const String texdir = game + "/textures/";
    const String p3ddir = FolderOf(fileName);

    P3DFailureTrap trap;
    try {
        // A nonzero result is a plain read failure; library failures that would end the process
        // are thrown as P3DFailure while the trap is alive.
        if (P3DLoad(fileName) != 0) {
            FilterErrorBox(parent, "Can't read the P3D file.", "File missing, damaged or of an unknown version.",
                           MB_ICONERROR);
            return 1;
        }
    } catch (const P3DFailure& failure) {
        FilterErrorBox(parent, "Can't read the P3D file.", failure.report, MB_ICONERROR);
        return 1;
    }

    // The texture each material index shows; only materials made here have one.
    std::array<String, IMPORT_MAXMATERIALS> names;
    std::array<bool, IMPORT_MAXMATERIALS> named = {};
    for (int t = 0; t < P3DNumTextures; ++t) {
        const String& texture = P3DRenderInfo[t].TextureName;
        String path = FindTexture(p3ddir, texdir, texture);
        int m = CreateTextureMaterial(direct3d, path, MaterialName(path));
        // Materials whose index falls outside the table are still created but get no entry, so no
        // polygon refers to them.
        if (m >= 0 && m < IMPORT_MAXMATERIALS) {
            names[static_cast<size_t>(m)] = texture;
            named[static_cast<size_t>(m)] = true;
        }
    }
    // A polygon gets the highest material index that shows its texture.
    std::unordered_map<String, int> materialOf;
    for (int m = 0; m < IMPORT_MAXMATERIALS; ++m)
        if (named[static_cast<size_t>(m)])
            materialOf[names[static_cast<size_t>(m)]] = m;

    for (int m = 0; m < P3DNumMeshes; ++m)
        AddMeshObject(P3DMesh[static_cast<size_t>(m)], materialOf, objects, direct3d);
    return 1;
}
