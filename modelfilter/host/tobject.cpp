// The host's mesh objects and scene (the stand-in for the host's object library).
#include "zmodeler.h"

#include <cmath>

// The vectors are sized from the int counts, with negatives taken as zero, while the reported
// counts are narrowed to int16_t.
tObject::tObject(const char* name, int vertexCount, int faceCount)
    : name_(name ? name : ""), numVertices_(static_cast<int16_t>(vertexCount)),
      numFaces_(static_cast<int16_t>(faceCount)), vertices_(static_cast<size_t>(vertexCount > 0 ? vertexCount : 0)),
      faces_(static_cast<size_t>(faceCount > 0 ? faceCount : 0))
{}

tObject::tObject(const tObject& other) = default;
tObject::~tObject() = default;

const char* tObject::Name() const { return name_.c_str(); }
int16_t tObject::VertexCount() const { return numVertices_; }
int16_t tObject::FaceCount() const { return numFaces_; }
tVertex* tObject::Vertices() { return vertices_.data(); }
tFace* tObject::Faces() { return faces_.data(); }

void tObject::MarkUpAllVertices(int mark, int)
{
    // Any nonzero mark marks every vertex; zero clears them all.
    for (tVertex& v : vertices_)
        v.marked = mark != 0;
}

void tObject::UnMarkUpAllVertices(int, int)
{
    for (tVertex& v : vertices_)
        v.marked = false;
}

// Recomputes the normal of every face with valid corners and sums those into marked vertices only,
// then normalises; unmarked vertices end with a zero normal.
void tObject::UpdateNormals(int, int)
{
    for (tVertex& v : vertices_)
        v.nx = v.ny = v.nz = 0;
    const size_t n = vertices_.size();
    for (tFace& f : faces_) {
        // A face with any corner outside the vertex list is skipped and keeps its old normal.
        if (f.P1 < 0 || f.P2 < 0 || f.P3 < 0 || size_t(f.P1) >= n || size_t(f.P2) >= n || size_t(f.P3) >= n)
            continue;
        const tVertex& a = vertices_[size_t(f.P1)];
        const tVertex& b = vertices_[size_t(f.P2)];
        const tVertex& c = vertices_[size_t(f.P3)];
        float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
        float vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
        // The unnormalised cross product (b-a)×(c-a) weights each face by its area in the vertex
        // sums; a=(0,0,0), b=(1,0,0), c=(0,1,0) gives (0,0,1).
        f.nx = uy * vz - uz * vy;
        f.ny = uz * vx - ux * vz;
        f.nz = ux * vy - uy * vx;
        for (int32_t i : {f.P1, f.P2, f.P3}) {
            tVertex& v = vertices_[size_t(i)];
            if (!v.marked)
                continue;
            v.nx += f.nx;
            v.ny += f.ny;
            v.nz += f.nz;
        }
    }
    for (tVertex& v : vertices_) {
        float l = std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz);
        // Zero-length sums, from unmarked or degenerate vertices, stay at zero rather than being
        // divided.
        if (l > 0) {
            v.nx /= l;
            v.ny /= l;
            v.nz /= l;
        }
    }
}

tObjectSet::tObjectSet() = default;

tObjectSet::~tObjectSet()
{
    for (tObject* o : objects_)
        delete o;
}

int16_t tObjectSet::ObjectCount() const { return static_cast<int16_t>(objects_.size()); }

tObject* tObjectSet::Object(int index)
{
    if (index < 0 || size_t(index) >= objects_.size())
        return nullptr;
    return objects_[size_t(index)];
}

// Stores a heap copy, deleted by the set's destructor, so the caller may pass a stack object that
// dies right after.
void tObjectSet::AddObject(tObject* object) { objects_.push_back(new tObject(*object)); }
