/*
 * VertexShadowSet keeps one shadow bit per vertex, packed into 32-bit words from bit 0 up,
 * together with mesh counts per object and vertex counts per mesh. A set is filled with
 * SetMaxShadowFlags, AddShadowFlag per vertex, and SaveVertexShadows; it is read back with
 * LoadVertexShadows and GetNextShadowFlag in the same vertex order. Writing and reading share one
 * cursor (WordIndex and BitMask). CurrentShadowSet is the set the tile shadow code reads from
 * instead of casting rays.
 */
#include "vertexshadows.h"

#include "bkfileop.h"
#include "fatalerror.h"
#include "platform/bytereader.h"
#include "platform/bytewriter.h"
#include "platform/filesave.h"
#include "platform/nativepath.h"

#include <cstdio>
#include <unistd.h>

VertexShadowSet* CurrentShadowSet = nullptr;

namespace {

// Rounds up to whole words in 64 bits; e.g. 33 bits need 2 words and 0 bits need none.
int32_t WordsFor(int32_t bits) { return static_cast<int32_t>((static_cast<int64_t>(bits) + 31) / 32); }

}  // namespace

VertexShadowSet::VertexShadowSet(int32_t numObjects, const String& fileName)
    : FileName(fileName), NumObjects(numObjects > 0 ? numObjects : 0)
{
    NumMeshes.assign(static_cast<size_t>(NumObjects), 0);
    NumVertices.resize(static_cast<size_t>(NumObjects));
}

void VertexShadowSet::SetMaxShadowFlags(int32_t n)
{
    // A set can be sized only once.
    BKASSERT_TEXT(MaxShadowFlags == 0, "MaxShadowFlags==0");
    if (n < 0)
        n = 0;
    WordCount = WordsFor(n);
    Flags.assign(static_cast<size_t>(WordCount), 0);
    MaxShadowFlags = n;
    WordIndex = 0;
    BitMask = 1;
}

void VertexShadowSet::SetNumMeshes(int32_t object, int32_t n)
{
    BKASSERT(object >= 0 && object < NumObjects);
    BKASSERT_TEXT(NumMeshes[static_cast<size_t>(object)] == 0, "NumMeshes[i]==0");
    if (n > 0)
        NumVertices[static_cast<size_t>(object)].assign(static_cast<size_t>(n), 0);
    NumMeshes[static_cast<size_t>(object)] = n;
}

void VertexShadowSet::SetNumVertices(int32_t object, int32_t mesh, int32_t n)
{
    BKASSERT(object >= 0 && object < NumObjects && mesh >= 0 && mesh < NumMeshes[static_cast<size_t>(object)]);
    int32_t& count = NumVertices[static_cast<size_t>(object)][static_cast<size_t>(mesh)];
    BKASSERT_TEXT(count == 0, "NumVertices[i][j]==0");
    count = n;
}

// After 32 steps the mask shifts out to 0, and the cursor moves to bit 0 of the next word.
void VertexShadowSet::Advance()
{
    BitMask <<= 1;
    if (BitMask == 0) {
        ++WordIndex;
        BitMask = 1;
    }
}

void VertexShadowSet::AddShadowFlag(bool flag)
{
    BKASSERT_TEXT(NumShadowFlags < MaxShadowFlags, "NumShadowFlags<MaxShadowFlags");
    // With assertions off, extra flags are dropped.
    if (NumShadowFlags >= MaxShadowFlags)
        return;
    // Words start at zero, so a false flag only advances the cursor.
    if (flag)
        Flags[static_cast<size_t>(WordIndex)] |= BitMask;
    Advance();
    ++NumShadowFlags;
}

bool VertexShadowSet::GetNextShadowFlag()
{
    BKASSERT_TEXT(CurrentShadowFlag < MaxShadowFlags, "CurrentShadowFlag<MaxShadowFlags");
    // Reading past the end gives false.
    if (CurrentShadowFlag >= MaxShadowFlags)
        return false;
    const bool set = (Flags[static_cast<size_t>(WordIndex)] & BitMask) != 0;
    Advance();
    ++CurrentShadowFlag;
    return set;
}

bool VertexShadowSet::LoadVertexShadows(const String& name, uint32_t key)
{
    NumShadowFlags = 0;
    FileName = name;
    String open = name;
    if (name.empty() || !PathExists(FullFileName(name))) {
        BKERRORSTRING("Could not open Vertex Shadow file: ", "filename", name);
        return false;
    }
    if (BKfopen(open, "r") != 0)
        return false;
    // The descriptor is used only in the read error message.
    const int handle = fileno(BKGetFilePointer());
    std::vector<char> bytes;
    BKfreadwholefile(VERTEX_SHADOW_MAX_FILE_BYTES, bytes);
    BKfclose();

    try {
        ByteReader in(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), name);
        const uint32_t fileKey = in.U32();
        // A file with a different key is refused without any message.
        if (fileKey != key)
            return false;
        Key = fileKey;
        const int32_t bits = in.I32();
        const int32_t objects = in.I32();
        // Every count must fit in the bytes that follow; a count the file
        // cannot hold is a short read.
        if (bits < 0 || objects < 0 ||
            (static_cast<uint64_t>(objects) + static_cast<uint64_t>(WordsFor(bits))) * 4 > in.Remaining())
            in.Fail("count");
        // Cleared so that SetMaxShadowFlags, which refuses a set that is already sized, can size
        // it again.
        MaxShadowFlags = 0;
        SetMaxShadowFlags(bits);
        NumObjects = objects;
        NumMeshes.assign(static_cast<size_t>(objects), 0);
        NumVertices.assign(static_cast<size_t>(objects), {});
        for (int32_t& n : NumMeshes) {
            n = in.I32();
            if (n < 0)
                in.Fail("mesh count");
        }
        int64_t sum = 0;
        for (size_t i = 0; i < NumMeshes.size(); ++i) {
            // The bytes left are checked before the resize, so a huge mesh count cannot force a
            // large allocation.
            if (static_cast<uint64_t>(NumMeshes[i]) * 4 > in.Remaining())
                in.Fail("vertex counts");
            NumVertices[i].resize(static_cast<size_t>(NumMeshes[i]));
            for (int32_t& v : NumVertices[i]) {
                v = in.I32();
                sum += v;
            }
        }
        if (sum != MaxShadowFlags) {
            BKERROR("Sum of Vertices in Shadow file does not match that in its header!");
            return false;
        }
        WordCount = WordsFor(static_cast<int32_t>(sum));
        WordIndex = 0;
        BitMask = 1;
        CurrentShadowFlag = 0;
        // If the reader throws FormatError, the set may already be partly overwritten when false
        // is returned.
        for (uint32_t& w : Flags)
            w = in.U32();
    } catch (const FormatError&) {
        BKERRORINT("Error reading Vertex Shadow File!", "(int)f", handle);
        return false;
    }
    return true;
}

void VertexShadowSet::SaveVertexShadows()
{
    // A set with bits missing is not written at all.
    BKASSERT_TEXT(NumShadowFlags == MaxShadowFlags, "NumShadowFlags==MaxShadowFlags");
    if (NumShadowFlags != MaxShadowFlags)
        return;
    const std::string path = FileName.empty() ? std::string() : std::string(FullFileName(FileName));
    const size_t slash = path.find_last_of('/');
    // The file's folder is taken from the full path, or "." when there is no slash, and must be
    // writable.
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    if (path.empty() || access(folder.c_str(), W_OK) != 0) {
        BKERRORSTRING("Could create Vertex Shadow file: ", "filename", FileName);
        return;
    }
    ByteWriter out;
    // Writes, in the order LoadVertexShadows reads them: the key, bit count, object count, mesh
    // counts, vertex counts, then the flag words.
    out.U32(Key);
    out.I32(MaxShadowFlags);
    out.I32(NumObjects);
    for (int32_t n : NumMeshes)
        out.I32(n);
    for (const std::vector<int32_t>& counts : NumVertices)
        for (int32_t v : counts)
            out.I32(v);
    for (uint32_t w : Flags)
        out.U32(w);
    std::string error;
    if (!SaveFileWhole(path, out.Data(), error))
        BKERROR("Error writing to Vertex Shadow File!");
}
