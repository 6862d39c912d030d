#pragma once
// What the editing operations rely on in a track's grid, checked once the
// tile headers are known: every tile fills exactly the fields its size and
// rotation cover (its base field, the part marker right of it, below it and
// diagonally below it), and every checkpoint stands on a checkpoint tile.
// Also the header a missing tile file is given instead of its own.

#include "bytereader.h"
#include "trackcodec.h"
#include "trackdefs.h"

#include <string>

// A missing tile's header: 1 x 1, 2 fields long on the side where part
// markers stand beside one of its fields (a marker's rotation tells which side
// of the tile that is), a checkpoint tile when a checkpoint stands on one of
// its fields.
FIELDINFO GuessMissingTileInfo(const TRACK& track, int16_t id);

// Throws a FormatError naming source at the field record or checkpoint entry
// (offsets of the file the record was read from) that breaks the rule above;
// the tile sizes and flags come from track.FieldInfo.
void CheckTrackTiles(const TRACK& track, const std::string& source, const TRACKOFFSETS& at);
