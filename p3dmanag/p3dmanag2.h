#pragma once
// The P3D library: holds exactly one P3D model at a time in process-global
// tables. The readers fill them from a file (version 2, or the older version 1),
// the converter or the modeler filter fill them themselves, and the writer
// turns them into a P3D file of version 2.
//
// Every failure of the library ends the process: a report goes to standard
// output and the process exits with -1 (see P3DSetFailureHandler).

#include "p3drecords.h"  // P3D_MAX_FILE_BYTES, the largest P3D file

#include <cstdint>
#include <string>
#include <vector>

using String = std::string;

constexpr int P3DMANAG_MAXVERTICES = 32768;  // largest vertex room a mesh may ask for
constexpr int P3DMANAG_MAXPOLYS = 32768;     // largest polygon room a mesh may ask for
constexpr int P3D_MAXCOUNT = 32767;          // 16-bit vertex and polygon counts of a mesh
constexpr int P3D_MAXLIGHTS = 256;           // entries of the light table
constexpr int P3D_MAXFILELIGHTS = 255;       // lights in a file the writer makes
constexpr int P3D_MAXTEXTURES = 255;         // textures of a model (uint8 count)
constexpr int P3D_MAXNAMELENGTH = 255;       // characters of a name in a P3D file
constexpr int P3D_NUMSHADERKINDS = 6;

// ShaderKind: the value of Kind and the index of KindCount, in file order.
enum ShaderKind : uint8_t { Flat = 0, FlatMetal = 1, Gouraud = 2, GouraudMetal = 3, GouraudMetalEnv = 4, Shining = 5 };

struct P3DTEXINFO {
    int16_t FirstPoly;
    int16_t KindCount[P3D_NUMSHADERKINDS];
};

struct P3DVERTEX {
    float x, y, z;
};

struct P3DTEXPOLYGON {
    String Texture;
    uint8_t Kind = 0;
    int16_t P1 = 0, P2 = 0, P3 = 0;
    float U1 = 0, V1 = 0, U2 = 0, V2 = 0, U3 = 0, V3 = 0;
};

struct P3DPOLYGON {
    int16_t P1 = 0, P2 = 0, P3 = 0;
    float U1 = 0, V1 = 0, U2 = 0, V2 = 0, U3 = 0, V3 = 0;
};

struct P3DPOSITION {
    float x, y, z;
};

struct P3DMESH {
    String Name;
    int32_t Flags = 0;
    int16_t NumVertices = 0;
    int16_t MaxVertices = 0;
    int16_t NumPolys = 0;
    int16_t MaxPolys = 0;
    P3DTEXINFO TexInfo[256] = {};
    std::vector<P3DVERTEX> Vertex;    // MaxVertices entries
    std::vector<P3DTEXPOLYGON> Poly;  // MaxPolys entries
    P3DPOSITION Pos = {0, 0, 0};
    float Length = 0, Height = 0, Depth = 0;
    std::vector<P3DPOLYGON> SortedPoly;  // MaxPolys entries; filled by the writer
};

struct P3DLIGHT {
    String Name;
    float X = 0, Y = 0, Z = 0;
    float Range = 0;
    uint32_t Color = 0;
    uint8_t coronas = 0, lensflares = 0, lightup = 0;
};

struct RENDERINFO {
    String TextureName;
};

struct P3DMODELSIZE {
    float Length, Height, Depth;
};

struct P3DUSERDATA {
    uint32_t Size = 0;  // 0 whenever Data is empty
    std::vector<uint8_t> Data;
};

extern int16_t P3DNumMeshes;
extern int16_t P3DNumMeshesAllocated;
extern std::vector<P3DMESH> P3DMesh;
extern int16_t P3DNumLights;
extern P3DLIGHT P3DLight[P3D_MAXLIGHTS];
extern uint8_t P3DNumTextures;
extern RENDERINFO P3DRenderInfo[256];
extern P3DMODELSIZE P3DModelSize;
extern P3DUSERDATA P3DUserData;

// Tables (p3dtables.cpp).
void P3DAllocMeshes(int16_t maxmeshes);
void P3DAllocVertices(int16_t mesh, int maxverts);
void P3DAllocPolys(int16_t mesh, int maxpolys);
bool P3DHasTexture(const String& name);
uint8_t P3DGetTextureID(const String& filename);
uint8_t P3DAddTexture(const String& name);
void P3DPlacePoly(int16_t mesh, int16_t from, int16_t to);

// Readers (p3dload.cpp, p3dloadv1.cpp): 0 when the model is in the tables, -1
// when the file is missing, cannot be read, is not a P3D file of version 1 or 2,
// carries a wrong chunk tag, ends early or holds counts the tables cannot take.
int P3DLoad(const String& filename);

// Writer (p3dsave.cpp): returns only when the whole file has been written.
void P3DSave(const String& filename);

// The P3D bytes the writer would save, after the same checks and the same
// changes to the tables; used by P3DSave and by tests.
std::vector<uint8_t> P3DBuildFile();

// What the library does with a failure report. The default writes the report
// to standard output and ends the process with -1. A handler that returns makes
// the library throw P3DFailure instead (the fuzz targets use this).
using P3DFailureHandler = void (*)(const String& report);
void P3DSetFailureHandler(P3DFailureHandler handler);
struct P3DFailure {
    String report;
};
