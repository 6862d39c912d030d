// Track files are outside input: any bytes must either be refused with a
// FormatError or give a record that stays inside its tables and writes back
// to the same bytes.

#include "trackcodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TRACK* track = new TRACK();
    ByteReader in(data, size, "fuzz.trk");
    std::vector<float> heights;
    try {
        const int32_t stamp = ReadTrackMagicAndStamp(in);
        ReadTrackBody(in, *track);
        heights = ReadTrackHeights(in, track->NumFieldsX, track->NumFieldsY);
        const size_t end = in.Position();
        std::vector<uint32_t> picture;
        ReadTrackTrailer(in, picture);

        for (int n = 0; n < track->NumFields; ++n) {
            const int16_t id = track->Field[n].ObjID;
            if (!IsFieldPart(id) && (id < 0 || id >= track->NumFieldObjectFiles))
                std::abort();
        }
        for (int i = 0; i < track->NumDropObjects; ++i)
            if (track->DropObject[i].ObjID < 0 || track->DropObject[i].ObjID >= track->NumDynamicObjectFiles)
                std::abort();
        for (int i = 0; i < track->NumCheckpoints; ++i)
            if (track->Checkpoint[i] < 0 || track->Checkpoint[i] >= track->NumFields)
                std::abort();

        track->Terrain.MapSizeX = static_cast<int16_t>(MAP_STEPS_PER_FIELD * track->NumFieldsX + 1);
        track->Terrain.MapSizeZ = static_cast<int16_t>(MAP_STEPS_PER_FIELD * track->NumFieldsY + 1);
        auto map = std::make_unique<TERRAINVERTEX[]>(heights.size());
        for (size_t i = 0; i < heights.size(); ++i)
            map[i].Position.y = heights[i];
        ByteWriter out;
        WriteTrackFile(out, *track, stamp, map.get());
        if (out.Size() != end || std::memcmp(out.Data().data(), data, end) != 0)
            std::abort();
    } catch (const FormatError&) {}
    return 0;
}
