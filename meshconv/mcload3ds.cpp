/*
 * Reads a 3DS file's main chunk into memory, walks it with the bounded ByteReader and writes a new
 * image that holds only the checked chunks the conversion keeps, then lets lib3ds parse that image
 * from memory. Children lists the sibling chunks of a byte range. The Image class descends MDATA,
 * materials, objects, meshes, faces and lights, failing on any count or index that does not fit,
 * and copies the kept chunks into its ByteWriter while Begin and End frame the new parent chunks.
 * MemoryFile and the Mem callbacks give lib3ds read-only access to the image. Load3DSFile runs
 * ReadMainChunk, Checked3DSImage and lib3ds in that order.
 */
#include "mcload3ds.h"

#include "bytereader.h"
#include "bytewriter.h"
#include "fileopen.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <lib3ds/io.h>
#include <memory>

namespace {

// Chunk ids of the 3DS format that the conversion keeps.
enum : uint16_t {
    M3DMAGIC = 0x4D4D,
    M3D_VERSION = 0x0002,
    MDATA = 0x3D3D,
    MESH_VERSION = 0x3D3E,
    MASTER_SCALE = 0x0100,
    MAT_ENTRY = 0xAFFF,
    NAMED_OBJECT = 0x4000,
    N_TRI_OBJECT = 0x4100,
    POINT_ARRAY = 0x4110,
    FACE_ARRAY = 0x4120,
    MSH_MAT_GROUP = 0x4130,
    TEX_VERTS = 0x4140,
    SMOOTH_GROUP = 0x4150,
    MESH_MATRIX = 0x4160,
    N_DIRECT_LIGHT = 0x4600,
    COLOR_F = 0x0010,
    COLOR_24 = 0x0011,
    LIN_COLOR_24 = 0x0012,
    LIN_COLOR_F = 0x0013,
    MAT_NAME = 0xA000,
    MAT_AMBIENT = 0xA010,
    MAT_SELF_ILLUM = 0xA080,
    MAT_TEXMAP = 0xA200,
    MAT_REFLMAP = 0xA220,
    MAT_MAPNAME = 0xA300,
    DL_INNER_RANGE = 0x4659,
    DL_OUTER_RANGE = 0x465A,
};

constexpr size_t kNameRoom = 64;  // lib3ds's name fields, terminator included

struct Chunk {
    uint16_t id;
    size_t body;  // first byte after the 6-byte header
    size_t end;
};

// The chunks between from and end; each must lie inside.
std::vector<Chunk> Children(ByteReader& r, size_t from, size_t end)
{
    // Each header is a 16-bit id and a 32-bit length that counts the header too. A length under 6
    // or past the range end fails: with 20 bytes left in the range, a length of 30 is refused.
    std::vector<Chunk> list;
    r.Seek(from);
    while (r.Position() < end) {
        // Fewer than 6 bytes left cannot hold a header, so trailing scraps fail rather than being
        // skipped.
        if (end - r.Position() < 6)
            r.Fail("chunk header cut short");
        Chunk c;
        size_t start = r.Position();
        c.id = r.U16();
        uint32_t length = r.U32();
        if (length < 6 || length > end - start)
            r.Fail("chunk longer than its parent");
        c.body = start + 6;
        c.end = start + length;
        list.push_back(c);
        // The reader is left at the end of the range, so callers that read a body must Seek to it
        // first.
        r.Seek(c.end);
    }
    return list;
}

String Name(ByteReader& r) { return r.CString(kNameRoom - 1); }

// Builds the new 3DS image in w from chunks read through r_. open_ is a stack of the length-field
// offsets of chunks begun and not yet ended, so every Begin needs a matching End, in nested order.
class Image {
public:
    explicit Image(ByteReader& r) : r_(r) {}
    ByteWriter w;

    void Begin(uint16_t id)
    {
        w.U16(id);
        // The offset just after the id is where the length goes; End fills it in once the chunk's
        // contents are written.
        open_.push_back(w.Size());
        w.U32(0);
    }
    void End()
    {
        size_t at = open_.back();
        open_.pop_back();
        // The chunk starts 2 bytes before its length field, so its length is Size - at + 2: a
        // chunk begun at 0 with nothing inside has at 2 and Size 6, which gives 6.
        w.PatchU32(at, static_cast<uint32_t>(w.Size() - at + 2));
    }
    // The chunk as it is.
    void Copy(const Chunk& c) { w.Bytes(r_.Data() + c.body - 6, c.end - c.body + 6); }

    // A colour of the material: the colour chunks with their full size.
    void Colour(const Chunk& colour)
    {
        Begin(colour.id);
        for (const Chunk& c : Children(r_, colour.body, colour.end)) {
            // Float colours need 12 bytes and 24-bit colours 3; any other sub-chunk gets 0 and is
            // left out of the image.
            size_t need = c.id == COLOR_F || c.id == LIN_COLOR_F     ? 12
                          : c.id == COLOR_24 || c.id == LIN_COLOR_24 ? 3
                                                                     : 0;
            if (need == 0)
                continue;
            if (c.end - c.body < need)
                r_.Fail("colour cut short");
            Copy(c);
        }
        End();
    }

    // A texture map: only its file name.
    void Map(const Chunk& map)
    {
        Begin(map.id);
        for (const Chunk& c : Children(r_, map.body, map.end)) {
            if (c.id != MAT_MAPNAME)
                continue;
            r_.Seek(c.body);
            // The name is read only to see where it ends; a name that runs past the chunk end
            // fails.
            Name(r_);
            if (r_.Position() > c.end)
                r_.Fail("map name outside its chunk");
            Copy(c);
        }
        End();
    }

    void Material(const Chunk& entry)
    {
        Begin(MAT_ENTRY);
        for (const Chunk& c : Children(r_, entry.body, entry.end)) {
            if (c.id == MAT_NAME) {
                r_.Seek(c.body);
                Name(r_);
                if (r_.Position() > c.end)
                    r_.Fail("material name outside its chunk");
                Copy(c);
            } else if (c.id == MAT_AMBIENT) {
                Colour(c);
            } else if (c.id == MAT_SELF_ILLUM) {
                // Self-illumination is copied with its contents unread.
                Copy(c);
            } else if (c.id == MAT_TEXMAP || c.id == MAT_REFLMAP) {
                Map(c);
            }
        }
        End();
    }

    void Light(const Chunk& light)
    {
        r_.Seek(light.body);
        if (light.end - light.body < 12)
            r_.Fail("light cut short");
        // The first 12 bytes come before the light's sub-chunks and are copied whole; the
        // sub-chunks start after them.
        Begin(N_DIRECT_LIGHT);
        w.Bytes(r_.Data() + light.body, 12);
        // Only float colours (12 bytes) and the two ranges (4 bytes each) are kept; other
        // sub-chunks are dropped.
        for (const Chunk& c : Children(r_, light.body + 12, light.end)) {
            if (c.id == COLOR_F || c.id == LIN_COLOR_F) {
                if (c.end - c.body < 12)
                    r_.Fail("colour cut short");
                Copy(c);
            } else if (c.id == DL_INNER_RANGE || c.id == DL_OUTER_RANGE) {
                if (c.end - c.body < 4)
                    r_.Fail("light range cut short");
                Copy(c);
            }
        }
        End();
    }

    void Mesh(const Chunk& mesh)
    {
        // points stays 0 without a point list and maxCorner stays -1 without faces, so a mesh with
        // neither passes the corner check.
        long points = 0;
        long maxCorner = -1;
        Begin(N_TRI_OBJECT);
        for (const Chunk& c : Children(r_, mesh.body, mesh.end)) {
            r_.Seek(c.body);
            const size_t room = c.end - c.body;
            if (c.id == POINT_ARRAY) {
                if (room < 2)
                    r_.Fail("point list cut short");
                // Each point takes 12 bytes after the 2-byte count: 4 points need a room of at
                // least 50.
                points = r_.U16();
                if (room < 2 + 12 * static_cast<size_t>(points))
                    r_.Fail("point list cut short");
                Copy(c);
            } else if (c.id == TEX_VERTS) {
                // The count is read only when its 2 bytes are there; each texel then takes 8
                // bytes.
                if (room < 2 || room < 2 + 8 * static_cast<size_t>(r_.U16()))
                    r_.Fail("texel list cut short");
                Copy(c);
            } else if (c.id == MESH_MATRIX) {
                if (room < 48)
                    r_.Fail("mesh matrix cut short");
                Copy(c);
            } else if (c.id == FACE_ARRAY) {
                Faces(c, maxCorner);
            }
        }
        // Checked after all sub-chunks, so a face list that comes before the point list is still
        // compared: with 4 points, a corner of 4 fails and a corner of 3 passes.
        if (maxCorner >= points)
            r_.Fail("face corner outside the point list");
        End();
    }

    void Faces(const Chunk& c, long& maxCorner)
    {
        const size_t room = c.end - c.body;
        if (room < 2)
            r_.Fail("face list cut short");
        const size_t faces = r_.U16();
        if (room < 2 + 8 * faces)
            r_.Fail("face list cut short");
        // Each face is three 16-bit corners and 2 more bytes that are skipped. The largest corner
        // goes back to Mesh, which knows the point count.
        for (size_t i = 0; i < faces; ++i) {
            for (int k = 0; k < 3; ++k)
                maxCorner = std::max<long>(maxCorner, r_.U16());
            r_.Skip(2);
        }
        Begin(FACE_ARRAY);
        // The count and all faces are copied as they are. Sub-chunks are looked for only after
        // them; those other than smoothing and material groups are dropped.
        w.Bytes(r_.Data() + c.body, 2 + 8 * faces);
        for (const Chunk& s : Children(r_, c.body + 2 + 8 * faces, c.end)) {
            r_.Seek(s.body);
            if (s.id == SMOOTH_GROUP) {
                // Smoothing needs 4 bytes per face.
                if (s.end - s.body < 4 * faces)
                    r_.Fail("smoothing list cut short");
                Copy(s);
            } else if (s.id == MSH_MAT_GROUP) {
                Name(r_);
                // Position is compared with the end before subtracting, so the unsigned difference
                // cannot wrap; then 2 bytes must remain for the count.
                if (r_.Position() > s.end || s.end - r_.Position() < 2)
                    r_.Fail("material group cut short");
                const size_t n = r_.U16();
                if (s.end - r_.Position() < 2 * n)
                    r_.Fail("material group cut short");
                // Each entry must be below the face count: with 5 faces, an entry of 5 fails.
                for (size_t i = 0; i < n; ++i)
                    if (r_.U16() >= faces)
                        r_.Fail("material group names a face that does not exist");
                Copy(s);
            }
        }
        End();
    }

    void Object(const Chunk& object)
    {
        r_.Seek(object.body);
        String name = Name(r_);
        // Sub-chunks start right after the name's terminator.
        const size_t contents = r_.Position();
        if (contents > object.end)
            r_.Fail("object name outside its chunk");
        for (const Chunk& c : Children(r_, contents, object.end)) {
            // Each mesh or light child becomes its own NAMED_OBJECT carrying the object's name; an
            // object with neither writes nothing.
            if (c.id != N_TRI_OBJECT && c.id != N_DIRECT_LIGHT)
                continue;
            Begin(NAMED_OBJECT);
            w.CString(name);
            if (c.id == N_TRI_OBJECT)
                Mesh(c);
            else
                Light(c);
            End();
        }
    }

    void Data(const Chunk& mdata)
    {
        Begin(MDATA);
        // Only the mesh version, master scale, materials and named objects are kept; other chunks
        // of MDATA are dropped.
        for (const Chunk& c : Children(r_, mdata.body, mdata.end)) {
            r_.Seek(c.body);
            // The version and the scale need 4 bytes each.
            if (c.id == MESH_VERSION) {
                if (c.end - c.body < 4)
                    r_.Fail("mesh version cut short");
                Copy(c);
            } else if (c.id == MASTER_SCALE) {
                if (c.end - c.body < 4)
                    r_.Fail("master scale cut short");
                Copy(c);
            } else if (c.id == MAT_ENTRY) {
                Material(c);
            } else if (c.id == NAMED_OBJECT) {
                Object(c);
            }
        }
        End();
    }

private:
    // The reader must outlive the Image, because Copy takes bytes straight from its data.
    ByteReader& r_;
    std::vector<size_t> open_;
};

// lib3ds reads the image through these.
struct MemoryFile {
    // pos is the read offset into bytes, moved only by MemSeek and MemRead.
    const std::vector<uint8_t>* bytes;
    long pos;
};

// Reports no error for the stream.
Lib3dsBool MemError(void*) { return 0; }

long MemSeek(void* self, long offset, Lib3dsIoSeek origin)
{
    MemoryFile* f = static_cast<MemoryFile*>(self);
    long size = static_cast<long>(f->bytes->size());
    // SEEK_END counts from the image size. A target outside 0 to size returns -1 and leaves pos as
    // it was: with a size of 100, SEEK_CUR from 90 by 20 is refused.
    long base = origin == LIB3DS_SEEK_SET ? 0 : origin == LIB3DS_SEEK_CUR ? f->pos : size;
    long to = base + offset;
    if (to < 0 || to > size)
        return -1;
    f->pos = to;
    return 0;
}

long MemTell(void* self) { return static_cast<MemoryFile*>(self)->pos; }

size_t MemRead(void* self, void* buffer, size_t size)
{
    MemoryFile* f = static_cast<MemoryFile*>(self);
    // MemSeek and MemRead keep pos within the size, so left cannot wrap.
    size_t left = f->bytes->size() - static_cast<size_t>(f->pos);
    size_t n = size < left ? size : left;
    std::memcpy(buffer, f->bytes->data() + f->pos, n);
    // A short read leaves nothing undefined behind.
    if (n < size)
        std::memset(static_cast<uint8_t*>(buffer) + n, 0, size - n);
    f->pos += static_cast<long>(n);
    // Returns the count actually copied, which is less than size at the end of the image.
    return n;
}

// Nothing is ever written: no bytes are stored and 0 is returned.
size_t MemWrite(void*, const void*, size_t) { return 0; }

constexpr size_t kChunkHeaderBytes = 6;

// The file's 3DS main chunk: its first 6 bytes must begin one before anything
// more is read; then the chunk as long as it says it is, or to the end of a
// file that is shorter. Bytes after the chunk, which lib3ds never reads, are
// not read either.
bool ReadMainChunk(const String& path, std::vector<uint8_t>& bytes, String& error, struct stat& st)
{
    // The pointer closes the stream on every return.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(OpenFileStream(path, "rb", error), std::fclose);
    if (!f)
        return false;
    // fstat is taken on the open stream, so st describes the file actually read.
    if (fstat(fileno(f.get()), &st) != 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    uint8_t head[kChunkHeaderBytes];
    ByteReader r(head, std::fread(head, 1, sizeof head, f.get()));
    // Fewer than 6 bytes or a wrong first id stops the read before anything more is read.
    if (r.Size() < sizeof head || r.U16() != M3DMAGIC) {
        error = path + " is not a 3DS file: its first chunk is not a 3DS main chunk";
        return false;
    }
    // The size check comes after the header check, so a file that is not 3DS gets the first
    // message.
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    if (size > MAX_3DS_FILE_BYTES) {
        error = TooLargeText(path, size, MAX_3DS_FILE_BYTES);
        return false;
    }
    // The length field is capped at the file size: a length of 1000 in a 600-byte file reads 600
    // bytes, and a length under 6 still keeps the 6-byte header.
    const uint64_t chunk = std::min<uint64_t>(r.U32(), size);
    bytes.assign(head, head + sizeof head);
    bytes.resize(std::max<size_t>(sizeof head, static_cast<size_t>(chunk)));
    const size_t rest = bytes.size() - sizeof head;
    // The vector is cut to what fread gave, so a short file leaves no unread bytes in it.
    bytes.resize(sizeof head + std::fread(bytes.data() + sizeof head, 1, rest, f.get()));
    // A read error, unlike a short file, fails with errno's text.
    if (std::ferror(f.get())) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

bool Checked3DSImage(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& image, String& error,
                     const String& source)
{
    ByteReader r(bytes, source);
    try {
        // A FormatError from any check below is caught at the end, and its text becomes error.
        if (bytes.size() < 6)
            r.Fail("no 3DS chunk");
        r.Seek(0);
        if (r.U16() != M3DMAGIC)
            r.Fail("not a 3DS file");
        uint32_t length = r.U32();
        // The main chunk's length must fit the bytes given; bytes past it are not walked.
        if (length < 6 || length > bytes.size())
            r.Fail("3DS chunk longer than the file");
        Image out(r);
        out.w.Data().reserve(bytes.size());
        out.Begin(M3DMAGIC);
        for (const Chunk& c : Children(r, 6, length)) {
            // Only the version, when it holds 4 bytes, and MDATA are carried over; all other
            // top-level chunks are dropped.
            if (c.id == M3D_VERSION && c.end - c.body >= 4)
                out.Copy(c);
            if (c.id == MDATA)
                out.Data(c);
        }
        out.End();
        // The writer's buffer is moved out, so out is not used after this.
        image = std::move(out.w.Data());
        return true;
    } catch (const FormatError& e) {
        error = e.what();
        return false;
    }
}

Lib3dsFile* Load3DSFile(const String& path, String* error, struct stat* read)
{
    String why;
    // reason is the caller's string when one is given, else a local one, so the code below writes
    // through one name either way.
    String& reason = error ? *error : why;
    reason.clear();
    std::vector<uint8_t> image;
    {
        std::vector<uint8_t> bytes;
        struct stat st;
        if (!ReadMainChunk(path, bytes, reason, st) || !Checked3DSImage(bytes, image, reason, path))
            return nullptr;
        // read is filled only when the file was both read and checked.
        if (read)
            *read = st;
    }
    MemoryFile memory = {&image, 0};
    Lib3dsIo* io = lib3ds_io_new(&memory, MemError, MemSeek, MemTell, MemRead, MemWrite);
    // When lib3ds cannot make its stream or read the file, null is returned and no reason is set
    // here.
    if (!io)
        return nullptr;
    Lib3dsFile* file = lib3ds_file_new();
    bool ok = file && lib3ds_file_read(file, io);
    lib3ds_io_free(io);
    // A file that lib3ds could not read is freed, so the caller gets either the scene or null.
    if (!ok && file) {
        lib3ds_file_free(file);
        file = nullptr;
    }
    return file;
}
