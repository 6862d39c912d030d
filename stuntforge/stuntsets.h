#pragma once
// The stunt sets of the tile being edited (StuntsInfo) and the stunt file
// (.bst beside the tile file in TRKDATA/TILES) as this editor reads and writes
// it. The editor keeps what it reads: "auto" and "none" become empty texts and
// are written back as such, every other identifier and screen text (also a
// "$ID " text or a previous stunt with a leading "!") stays as it was typed.

#include <cstdint>
#include <vector>

#include "bkstring.h"
#include "stuntdef.h"
#include "textreader.h"
#include "vector.h"

class BK3DPOLYGONOBJECT;

constexpr int MAX_EDITOR_STUNT_SETS = 64;            // the editor's table; a file holds at most 63
constexpr int MAX_GAME_STUNT_SETS = MAX_STUNT_DEFS;  // what the game's tile loader reads
constexpr size_t MAX_STUNT_ID_LENGTH = MAX_STUNT_IDENTIFIER;

struct SINGLESTUNT {
    String StuntIdentifier;      // empty: "auto"
    String PrevStuntIdentifier;  // empty: "none"
    BK3DVECTOR Center[2] = {{0, 0, 0}, {0, 0, 0}};
    BK3DVECTOR Extension[2] = {{0, 0, 0}, {0, 0, 0}};
    float TimeToPass = 0;
    int32_t Score = 0;
    String ScreenText;
};

struct STUNTSINFO {
    String CurrBFLFile;
    String CurrBSTFile;
    int16_t CurrSet = 0;
    uint8_t Modified = 0;
    BK3DPOLYGONOBJECT* Model = nullptr;
    int16_t NumSets = 0;
    SINGLESTUNT Set[MAX_EDITOR_STUNT_SETS];
    int32_t CurrBox = 0;
};

extern STUNTSINFO StuntsInfo;

// What reading a stunt file gave: the sets, or why the file cannot be taken.
// BAD_COUNT: a count out of 0 to 63; NO_COUNT: a count line that is no whole
// number; ENDS_EARLY: the file ends before the obsolete line of a counted set;
// NOT_FINITE: a box value or time that is no finite number (nan, inf, or
// beyond what a double holds), which the editor could neither show nor clamp.
struct STUNTFILEREAD {
    enum Result { OK, BAD_COUNT, NO_COUNT, ENDS_EARLY, NO_NEXT, LONG_IDENTIFIER, NOT_FINITE } Status = OK;
    int Count = 0;      // the count line's value, held to the range of an int
    String CountText;   // the count line as it stands in the file
    String Identifier;  // LONG_IDENTIFIER: the identifier
    String Number;      // NOT_FINITE: the number's text
    int SetIndex = 0;   // ENDS_EARLY, NO_NEXT, LONG_IDENTIFIER, NOT_FINITE: the set
    std::vector<SINGLESTUNT> Sets;
};

// Reads a stunt file from the reader's start: the count (0 to 63), then per
// set the "Next:" word, the identifiers and twelve box numbers as
// blank-separated words, time, score, screen text and the obsolete line.
// Nothing after the last set's obsolete line is read. Numbers beyond a float's
// range read as its nearest end.
STUNTFILEREAD ReadStuntFile(TextReader& in);
// The same for the bytes of a stunt file held in memory.
STUNTFILEREAD ParseStuntFile(const char* text, int length);

// The bytes of a stunt file with these sets, as the editor writes it.
String StuntFileBytes(const SINGLESTUNT* sets, int count);
