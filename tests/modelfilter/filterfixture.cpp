/*
 * Gives each test its own scratch world. It points XDG_CONFIG_HOME at a scratch config folder,
 * makes a host folder with "filters" and a sample game tree, and swaps the folder browser for a
 * stub whose answer and call count live in statics that tests set before calling. The destructor
 * puts the earlier browser back. Free helpers write settings.ini and p3d.cfg, drive the plug-in's
 * Import and Export with the fixture's window, object set and device, and build P3D models in the
 * library's global tables.
 */
#include "filterfixture.h"

#include "samplegame.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

// Static so PickStub, handed over as a plain function with no fixture instance, can reach them;
// the constructor clears all three for every test.
std::string FilterTest::picked;
int FilterTest::pickCount = 0;
std::string FilterTest::pickTitle;

// Counts each showing and keeps its title, then answers with whatever the test put in picked.
std::string FilterTest::PickStub(HWND, const std::string& title)
{
    ++pickCount;
    pickTitle = title;
    return picked;
}

FilterTest::FilterTest()
{
    // The overwrite flag 1 replaces any inherited value, so settings.ini is looked for only under
    // dir/config and never in the real user's settings.
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    hostFolder = dir / "ZModeler";
    std::filesystem::create_directories(hostFolder + "/filters");
    gameFolder = dir / "Brakkon";
    WriteSampleTree(gameFolder);
    picked.clear();
    pickCount = 0;
    pickTitle.clear();
    // The stub goes in only after the statics are cleared, and the browser it replaces is kept for
    // the destructor.
    previousBrowser_ = SetFolderBrowser(PickStub);
    // ADD_FAILURE reports a failed load without stopping the test, so the plug-in's error text
    // shows up in the result.
    if (!plugin.Loaded())
        ADD_FAILURE() << plugin.Error();
}

FilterTest::~FilterTest() { SetFolderBrowser(previousBrowser_); }

void FilterTest::WriteSettings(const std::string& text) { dir.Write("config/brakkon-modkit/settings.ini", text); }

void FilterTest::UseHost() { WriteSettings("[paths]\r\nzmodeler = " + hostFolder + "\r\n"); }

void FilterTest::StoreGameFolder()
{
    // The record is always 260 bytes: the folder at the start and NULs after it, so the folder
    // must be shorter than 260 characters to keep a terminating NUL.
    std::string record(260, '\0');
    record.replace(0, gameFolder.size(), gameFolder);
    dir.Write("ZModeler/filters/p3d.cfg", record);
}

int32_t FilterTest::DoImport(const std::string& file)
{
    // The fixture's window, object set and device go to the plug-in; every other argument is 0.
    return plugin.Import(file.c_str(), &window, &objects, 0, &direct3d, 0, 0, 0);
}

int32_t FilterTest::DoExport(const std::string& file, uint32_t check)
{
    // check is the only argument that differs from DoImport, and it defaults to 1.
    return plugin.Export(file.c_str(), &window, &objects, 0, &direct3d, check, 0, 0);
}

std::vector<std::string> FilterTest::BoxTexts() const
{
    std::vector<std::string> texts;
    for (const RecordedBox& b : window.boxes)
        texts.push_back(b.text);
    return texts;
}

void ResetModel()
{
    // Allocating zero meshes drops every mesh; the remaining counts and sizes are zeroed by hand.
    P3DAllocMeshes(0);
    P3DNumLights = 0;
    P3DNumTextures = 0;
    P3DModelSize = {0, 0, 0};
    P3DUserData = {};
}

void AddBoxMesh(const char* name, int32_t flags, P3DPOSITION pos, float hx, float hy, float hz,
                std::initializer_list<TestFace> faces)
{
    // Grow the mesh table by one, keeping the meshes made so far.
    std::vector<P3DMESH> kept(P3DMesh.begin(), P3DMesh.begin() + P3DNumMeshes);
    int16_t m = P3DNumMeshes;
    P3DAllocMeshes(static_cast<int16_t>(m + 1));
    for (int16_t i = 0; i < m; ++i)
        P3DMesh[static_cast<size_t>(i)] = kept[static_cast<size_t>(i)];
    P3DNumMeshes = static_cast<int16_t>(m + 1);

    // The vertices and polygons belong to the new mesh at index m, the old count.
    P3DAllocVertices(m, 8);
    P3DAllocPolys(m, static_cast<int>(faces.size()));
    P3DMESH& mesh = P3DMesh[static_cast<size_t>(m)];
    mesh.Name = name;
    mesh.Flags = flags;
    mesh.Pos = pos;
    mesh.Length = 2 * hx;
    mesh.Height = 2 * hy;
    mesh.Depth = 2 * hz;
    mesh.NumVertices = 8;
    for (int i = 0; i < 8; ++i)
        mesh.Vertex[static_cast<size_t>(i)] = {i & 1 ? hx : -hx, i & 2 ? hy : -hy, i & 4 ? hz : -hz};
    int j = 0;
    for (const TestFace& f : faces) {
        P3DTEXPOLYGON& p = mesh.Poly[static_cast<size_t>(j)];
        p.Texture = f.texture;
        p.Kind = f.kind;
        // Corners repeat every six faces, so face 5 uses 5, 6, 7 and face 6 again uses 0, 1, 2;
        // the highest index is 7, within the 8 vertices.
        p.P1 = static_cast<int16_t>(j % 6);
        p.P2 = static_cast<int16_t>(j % 6 + 1);
        p.P3 = static_cast<int16_t>(j % 6 + 2);
        // UVs depend on j so that faces differ: face 2 gets U1 = 0.25 and V2 = -0.5.
        p.U1 = 0.125f * j;
        p.V1 = 0.5f;
        p.U2 = 1;
        p.V2 = -0.25f * j;
        p.U3 = 0.75f;
        p.V3 = 1;
        ++j;
    }
    mesh.NumPolys = static_cast<int16_t>(faces.size());
}

std::vector<uint8_t> ModelBytes() { return P3DBuildFile(); }

std::vector<uint8_t> WriteModel(const std::string& path)
{
    std::vector<uint8_t> bytes = ModelBytes();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The stream is a temporary, so it is closed at the end of this statement and the file is
    // complete before the bytes are returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file; a missing file gives an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void AddHostObject(tObjectSet& objects, const char* name, std::initializer_list<tVertex> vertices,
                   std::initializer_list<tFace> faces)
{
    tObject o(name, static_cast<int>(vertices.size()), static_cast<int>(faces.size()));
    int i = 0;
    // Vertices and faces are copied in list order into an object sized for them up front.
    for (const tVertex& v : vertices)
        o.Vertices()[i++] = v;
    i = 0;
    for (const tFace& f : faces)
        o.Faces()[i++] = f;
    objects.AddObject(&o);
}
