#pragma once
// The game database, behind the global pointer BKValue: the game's named
// tuning values (float) from "game.dbs" in the game's root folder, looked up
// by dotted keys such as "Physics.TOIModifier".
//
// "game.dbs" is a text file (textfile.h rules): two header lines, then value
// lines (a name, then the value as a decimal number; the rest of the line), and
// the line "EOF" that ends the list. Empty and comment lines are allowed
// anywhere after the header, and anything may follow "EOF": the file is read
// line by line up to there, so neither the comments nor what follows "EOF"
// bound its size.

#include "bkstring.h"
#include "textreader.h"

#include <cstdint>
#include <vector>

constexpr int GAMEDBS_MAXNAME = 128;       // name field: 127 characters and the NUL
constexpr int GAMEDBS_MAXENTRIES = 32767;  // the entry count is 16-bit signed

struct GAMEDBSENTRY {
    char Name[GAMEDBS_MAXNAME];
    float Value;
    int32_t Length;
};

// Why ParseGameDatabase stopped.
enum class GameDatabaseStatus {
    Ok,
    NoEndLine,      // the text ends before the line "EOF"
    TooManyValues,  // more than GAMEDBS_MAXENTRIES value lines
    NameTooLong,    // a name of GAMEDBS_MAXNAME characters or more
};

// Reads the entries of a game.dbs text from its start, in two passes (the
// entries are counted first). Never ends the process: the fuzz target and the
// GameDatabase constructor share it.
GameDatabaseStatus ReadGameDatabase(TextReader& in, std::vector<GAMEDBSENTRY>& entries);
// The same for a text held in memory.
GameDatabaseStatus ParseGameDatabase(const char* text, int length, std::vector<GAMEDBSENTRY>& entries);

class GameDatabase {
public:
    // Changes to the root and reads "game.dbs"; a missing or broken file ends
    // the program.
    GameDatabase();
    ~GameDatabase();
    GameDatabase(const GameDatabase&) = delete;
    GameDatabase& operator=(const GameDatabase&) = delete;

    // The value of the first entry of that name (case matters); a name that is
    // not there ends the program.
    float GetValue(const char* name) const;
    int16_t GetNumValues() const { return static_cast<int16_t>(Entries.size()); }

private:
    std::vector<GAMEDBSENTRY> Entries;
};

extern GameDatabase* BKValue;
