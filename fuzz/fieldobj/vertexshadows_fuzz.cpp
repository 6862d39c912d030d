// Vertex shadow files of any content, read with the key they start with and
// with another: a file either ends in the reader's reports (which here go on to
// the next input), or is refused for its key and leaves the set as it was, or
// gives a set whose bits are as many as its vertices, each of which can be read.

#include "fuzzcheck.h"
#include "fuzzgame.h"
#include "fuzzreports.h"
#include "vertexshadows.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

const char* const FOLDER = "TrkData/Tracks/shadowdata";

void Load(uint32_t key, bool fileKey, size_t size)
{
    VertexShadowSet set(3, "kept.vsh");
    set.SetKey(0x5EED);
    bool read = false;
    try {
        read = set.LoadVertexShadows("fuzz.vsh", key);
    } catch (const FatalReportEnded&) {
        CloseLeftOpenFile();
        return;
    }
    Check(FileName.empty());  // closed in every case
    if (!read) {
        Check(!fileKey);
        Check(set.GetKey() == 0x5EED && set.GetNumObjects() == 3 && set.GetMaxShadowFlags() == 0);
        return;
    }
    Check(set.GetKey() == key);
    const int32_t bits = set.GetMaxShadowFlags();
    Check(bits >= 0 && static_cast<size_t>(bits) <= size * 8);
    Check(set.GetFlags().size() == (static_cast<size_t>(bits) + 31) / 32);
    // Bit k is bit k % 32 of word k / 32.
    for (int32_t k = 0; k < bits; ++k)
        Check(set.GetNextShadowFlag() == ((set.GetFlags()[static_cast<size_t>(k / 32)] >> (k % 32) & 1) != 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ContinueAfterFatalReports();
    WriteFuzzFile(std::string(FOLDER) + "/fuzz.vsh", data, size);
    KeepWorkingFolder keep;
    BKDir->ChangeDir(FOLDER);
    uint32_t key = 0;
    if (size >= sizeof key)
        std::memcpy(&key, data, sizeof key);
    Load(key, size >= sizeof key, size);
    Load(key ^ 1, false, size);
    return 0;
}
