#pragma once
// The modeller host as the filter plug-in sees it: the objects and calls of the
// host's libraries (the object library and the 3D engine library) and of its
// windows that the plug-in uses, and nothing else. The host implements them; the
// plug-in links against the host's library (libmodelhost.so here) and talks only
// to these declarations, never to the host's memory layout.

#include <cstdint>
#include <string>
#include <vector>

using HWND = void*;  // the host's native window (a GtkWindow for a GTK host), or null

// Message box styles the plug-in passes.
constexpr unsigned MB_OK = 0x00000000u;
constexpr unsigned MB_ICONERROR = 0x00000010u;

// Texture operations and blend factors of CDirect3D::CreateMaterial.
constexpr unsigned D3DTOP_DISABLE = 1;
constexpr unsigned D3DTOP_MODULATE = 4;
constexpr unsigned D3DTOP_ADD = 7;
constexpr unsigned D3DBLEND_SRCALPHA = 5;
constexpr unsigned D3DBLEND_INVSRCALPHA = 6;

// A window of the host: owner of the plug-in's message boxes and dialogs.
class CWnd {
public:
    virtual ~CWnd() = default;
    virtual HWND GetSafeHwnd() const = 0;
    // A modal message box owned by the window. caption null: the host's own caption.
    virtual int MessageBox(const char* text, const char* caption = nullptr, unsigned style = MB_OK) = 0;
};

// One vertex of a host object.
struct tVertex {
    float x = 0, y = 0, z = 0;
    float nx = 0, ny = 0, nz = 0;  // normal, computed by the host
    bool marked = false;
};

// One triangle of a host object.
struct tFace {
    int32_t P1 = 0, P2 = 0, P3 = 0;  // corner vertex indices
    float U1 = 0, U2 = 0, U3 = 0;
    float V1 = 0, V2 = 0, V3 = 0;
    int32_t Material = -1;  // index into the host's materials
    float nx = 0, ny = 0, nz = 0;
};

// A mesh object of the host's scene. Counts are 16-bit in the host: an object
// of more than 32767 vertices or faces reports a negative count.
class tObject {
public:
    tObject(const char* name, int vertexCount, int faceCount);
    tObject(const tObject& other);
    tObject& operator=(const tObject&) = delete;
    ~tObject();

    const char* Name() const;
    int16_t VertexCount() const;
    int16_t FaceCount() const;
    tVertex* Vertices();
    tFace* Faces();

    void MarkUpAllVertices(int mark, int flags);
    void UpdateNormals(int all, int flags);
    void UnMarkUpAllVertices(int mark, int flags);

private:
    std::string name_;
    int16_t numVertices_;
    int16_t numFaces_;
    std::vector<tVertex> vertices_;
    std::vector<tFace> faces_;
};

// The host's scene: its objects in order.
class tObjectSet {
public:
    tObjectSet();
    tObjectSet(const tObjectSet&) = delete;
    tObjectSet& operator=(const tObjectSet&) = delete;
    ~tObjectSet();

    int16_t ObjectCount() const;
    tObject* Object(int index);
    // The set keeps its own copy; the caller still owns object.
    void AddObject(tObject* object);

private:
    std::vector<tObject*> objects_;
};

// The textures the host's materials use.
class tTextureSet {
public:
    // The texture's file name, or null for an index that names no texture.
    const char* GetName(long index);
    long Add(const char* path);
    long Count() const;

private:
    std::vector<std::string> names_;
};

// A material of the host.
struct tMaterial {
    int32_t FirstTexture = -1;   // index in the texture set, -1 for none
    int32_t SecondTexture = -1;  // index in the texture set, -1 for none
    uint8_t Shining = 0;         // 1: the material came from Shining polygons
    // What CreateMaterial was given.
    std::string Name;
    std::string TexturePath;
    float Colour[5] = {};
    float Power = 0;
    unsigned Stages = 0;
    unsigned ColourOp1 = 0, AlphaOp1 = 0, ColourOp2 = 0, AlphaOp2 = 0;
    unsigned SourceBlend = 0, DestBlend = 0;
    uint8_t Flags[3] = {};
    unsigned Reserved[2] = {};
    int Lit = 0;
};

// The host's 3D engine manager with its materials and texture set.
class CDirect3D {
public:
    CDirect3D();
    CDirect3D(const CDirect3D&) = delete;
    CDirect3D& operator=(const CDirect3D&) = delete;
    ~CDirect3D();

    // Makes a material and returns its index.
    int CreateMaterial(float diffuse, float ambient, float specular, float emissive, float alpha, float power,
                       const char* texture, const char* texture2, const char* texture3, const char* texture4,
                       const char* name, unsigned stages, unsigned colourOp1, unsigned alphaOp1, unsigned colourOp2,
                       unsigned alphaOp2, unsigned sourceBlend, unsigned destBlend, uint8_t flag1, uint8_t flag2,
                       uint8_t flag3, unsigned reserved1, unsigned reserved2, int lit);

    tMaterial* Materials();
    int32_t MaterialCount() const;
    tTextureSet* TextureSet();

private:
    std::vector<tMaterial> materials_;
    tTextureSet* textures_;
};
