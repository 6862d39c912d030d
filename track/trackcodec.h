#pragma once
// The .trk format, read and written in one place. Little-endian, no padding;
// a text is its characters and one zero byte:
//   "BKTRK", int32 time stamp, Author, Comment, 5 x 4 high-score entries
//   (int32 Result, Name), int8 Style, Ambience, int16 n + n tile file names,
//   int16 NumFieldsX, NumFieldsY, the field records (int16 ObjID, uint8 Rot,
//   Mirror, Height), int16 n + n drop-object file names, int16 n + n drop
//   objects (int16 ObjID, 3 floats Pos, float Rot), int16 n + n checkpoint
//   field numbers, uint8 SpareByte, float Bump, uint8 Scenery, then one float
//   per height-map vertex and an optional trailer "PIC" + 512 x 512 pixels or
//   "END".
// The reader refuses (FormatError) a file that ends early, whose counts or
// indices leave the record's capacities, or whose grid the editing operations
// could not work on: a part marker without its base field (left of, above or
// diagonally above it, holding no marker itself), a checkpoint on a part
// marker or twice in the list. It refuses file names that lead out of their
// table's folder, a scenery or bump out of range, and floats that are not
// finite: drop objects stand on the track, heights stay within
// MAX_TRACK_HEIGHT. What needs the tile headers is checked once they are read
// (trackgrid.h). The same reading decides what SaveTrack may write.

#include "bytereader.h"
#include "bytewriter.h"
#include "trackdefs.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr const char* TRACK_MAGIC = "BKTRK";
constexpr size_t TRACK_MAGIC_SIZE = 5;
constexpr size_t TRACK_TEXT_MAX = 16383;  // the file layer's string limit
constexpr size_t TRACK_TRAILER_SIZE = 3;
// A text at its longest: its characters and the zero byte.
constexpr uint64_t TRACK_TEXT_BYTES = TRACK_TEXT_MAX + 1;
// The most height-map vertices a grid of at most MAX_FIELDS fields has: the
// narrowest grid (MIN_FIELDS_A_SIDE wide) has the most.
constexpr uint64_t MAX_TRACK_MAP_VERTICES = uint64_t{MAP_STEPS_PER_FIELD * MIN_FIELDS_A_SIDE + 1} *
                                            (MAP_STEPS_PER_FIELD * (MAX_FIELDS / MIN_FIELDS_A_SIDE) + 1);
// The largest track file the writer makes and the reader takes: every text
// and file name at its longest, every table full, the largest height map and
// the picture; a real track is far smaller.
constexpr uint64_t MAX_TRACK_FILE_BYTES =
    TRACK_MAGIC_SIZE + 4                                                    // magic, time stamp
    + 2 * TRACK_TEXT_BYTES                                                  // author, comment
    + NUM_HIGHSCORE_LISTS * NUM_HIGHSCORE_ENTRIES * (4 + TRACK_TEXT_BYTES)  // high scores
    + 1 + TRACK_TEXT_BYTES                                                  // style, ambience
    + 2 + MAX_TRACKFILES * TRACK_TEXT_BYTES                                 // tile files
    + 4 + uint64_t{MAX_FIELDS} * 5                                          // grid size, fields
    + 2 + MAX_TRACKFILES * TRACK_TEXT_BYTES                                 // drop-object files
    + 2 + MAX_DROPOBJECTS * 18                                              // drop objects
    + 2 + MAX_CHECKPOINTS * 2                                               // checkpoints
    + 1 + 4 + 1                                                             // spare byte, bump, scenery
    + MAX_TRACK_MAP_VERTICES * 4                                            // heights
    + TRACK_TRAILER_SIZE + TRACKPICTURE_BYTES;                              // picture
constexpr size_t TRACK_HIGHSCORES_OFFSET = TRACK_MAGIC_SIZE + 4;  // high scores follow the texts

// Where the field records and the checkpoint list start in the file, for the
// refusals made after the tile headers are read.
struct TRACKOFFSETS {
    size_t Fields = 0;
    size_t Checkpoints = 0;
};

// True for a name that is absolute (or has a drive letter) or climbs above
// the folder it is taken from with "..".
bool FileNameLeavesFolder(const String& name);

// Checks the magic (refused otherwise) and returns the time stamp.
int32_t ReadTrackMagicAndStamp(ByteReader& in);
void ReadTrackHighScoreLists(ByteReader& in, TRACKHIGHSCORES out[NUM_HIGHSCORE_LISTS]);
// Items after the time stamp up to Scenery (Author ... Terrain.Scenery) into
// the record; FieldInfo is not touched. NumFields is set.
void ReadTrackBody(ByteReader& in, TRACK& out, TRACKOFFSETS* offsets = nullptr);
// The heights of a map of (4X+1) x (4Z+1) vertices.
std::vector<float> ReadTrackHeights(ByteReader& in, int numFieldsX, int numFieldsY);
// The optional trailer: true with the pixels for "PIC"; false for "END" or
// no trailer. A "PIC" without its whole picture is refused.
bool ReadTrackTrailer(ByteReader& in, std::vector<uint32_t>& picture);

// The picture embedded in a whole track file: only a file that starts with the
// magic and ends in "PIC" followed by the picture's bytes has one; out gets
// 512 x 512 pixels. A file ending in "END", a shorter file or one without the
// trailer has none.
bool ReadEmbeddedPicture(const std::vector<uint8_t>& file, uint32_t* out);

// The first text of the record that the reader would refuse (longer than
// TRACK_TEXT_MAX characters, or holding a zero byte, which would end it
// early), named as in the record ("Comment", "FieldObjectFile[3]"); empty when
// every text can be stored.
std::string UnstorableTrackText(const TRACK& track);
// The same for the texts of the high-score lists alone.
std::string UnstorableHighScoreText(const TRACKHIGHSCORES lists[NUM_HIGHSCORE_LISTS]);

void WriteTrackHighScoreLists(ByteWriter& out, const TRACKHIGHSCORES lists[NUM_HIGHSCORE_LISTS]);
// Items 1 to 16 and the heights (from map, MapSizeX x MapSizeZ vertices).
void WriteTrackFile(ByteWriter& out, const TRACK& track, int32_t timeStamp, const TERRAINVERTEX* map);
