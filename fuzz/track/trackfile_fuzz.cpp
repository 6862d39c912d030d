// Track files are outside input: any bytes must either be refused with a
// FormatError or give a record that stays inside its tables and writes back
// to the same bytes. An accepted grid, with the headers a load makes up when
// every tile file is missing, must also be one the editing operations can
// work on: every tile covers exactly its own fields.

#include "fuzzcheck.h"
#include "tileplace.h"
#include "trackcodec.h"
#include "trackgrid.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Each tile claims the fields of its rotated size from its base field; the
// claimed fields beside the base field must hold the part marker of their
// place, every field must be claimed exactly once, and checkpoints must stand
// on distinct base fields of checkpoint tiles.
void CheckGridIsWhole(const TRACK& t)
{
    const int X = t.NumFieldsX, Y = t.NumFieldsY;
    const int16_t markers[2][2] = {{0, FIELDPART_LEFTBOTTOM}, {FIELDPART_RIGHTTOP, FIELDPART_RIGHTBOTTOM}};
    std::vector<int> owner(static_cast<size_t>(t.NumFields), -1);
    for (int n = 0; n < t.NumFields; ++n) {
        const TRACKFIELD& f = t.Field[n];
        if (IsFieldPart(f.ObjID))
            continue;
        Check(f.ObjID >= 0 && f.ObjID < t.NumFieldObjectFiles);
        const FIELDINFO& info = t.FieldInfo[f.ObjID];
        const int w = RotatedSizeX(info.SizeX, info.SizeY, f.Rot), d = RotatedSizeY(info.SizeX, info.SizeY, f.Rot);
        for (int dy = 0; dy < d; ++dy)
            for (int dx = 0; dx < w; ++dx) {
                const int x = n % X + dx, y = n / X + dy;
                Check(x < X && y < Y);
                const int cell = y * X + x;
                Check(owner[static_cast<size_t>(cell)] == -1);
                owner[static_cast<size_t>(cell)] = n;
                if (dx > 0 || dy > 0)
                    Check(t.Field[cell].ObjID == markers[dx][dy]);
            }
    }
    for (int n = 0; n < t.NumFields; ++n)
        Check(owner[static_cast<size_t>(n)] != -1);
    for (int c = 0; c < t.NumCheckpoints; ++c) {
        const int n = t.Checkpoint[c];
        Check(n >= 0 && n < t.NumFields && owner[static_cast<size_t>(n)] == n);
        Check(t.FieldInfo[t.Field[n].ObjID].FieldFlags & FIELDFLAG_IS_CHECKPOINT);
        for (int k = 0; k < c; ++k)
            Check(t.Checkpoint[k] != n);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TRACK* track = new TRACK();
    ByteReader in(data, size, "fuzz.trk");
    std::vector<float> heights;
    try {
        const int32_t stamp = ReadTrackMagicAndStamp(in);
        TRACKOFFSETS offsets;
        ReadTrackBody(in, *track, &offsets);
        heights = ReadTrackHeights(in, track->NumFieldsX, track->NumFieldsY);
        const size_t end = in.Position();
        std::vector<uint32_t> picture;
        ReadTrackTrailer(in, picture);

        for (int n = 0; n < track->NumFields; ++n) {
            const int16_t id = track->Field[n].ObjID;
            Check(IsFieldPart(id) || (id >= 0 && id < track->NumFieldObjectFiles));
        }
        for (int i = 0; i < track->NumDropObjects; ++i)
            Check(track->DropObject[i].ObjID >= 0 && track->DropObject[i].ObjID < track->NumDynamicObjectFiles);
        for (int i = 0; i < track->NumCheckpoints; ++i)
            Check(track->Checkpoint[i] >= 0 && track->Checkpoint[i] < track->NumFields);

        track->Terrain.MapSizeX = static_cast<int16_t>(MAP_STEPS_PER_FIELD * track->NumFieldsX + 1);
        track->Terrain.MapSizeZ = static_cast<int16_t>(MAP_STEPS_PER_FIELD * track->NumFieldsY + 1);
        auto map = std::make_unique<TERRAINVERTEX[]>(heights.size());
        for (size_t i = 0; i < heights.size(); ++i)
            map[i].Position.y = heights[i];
        ByteWriter out;
        WriteTrackFile(out, *track, stamp, map.get());
        Check(out.Size() == end && std::memcmp(out.Data().data(), data, end) == 0);

        for (int16_t i = 0; i < track->NumFieldObjectFiles; ++i)
            track->FieldInfo[i] = GuessMissingTileInfo(*track, i);
        CheckTrackTiles(*track, "fuzz.trk", offsets);
        CheckGridIsWhole(*track);
    } catch (const FormatError&) {}
    return 0;
}
