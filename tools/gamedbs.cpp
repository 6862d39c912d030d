/*
 * Loads the game's named float values. ReadGameDatabase reads a TextReader in two passes: the
 * first counts value lines up to "EOF" and the second reads each name and value into a vector.
 * ParseGameDatabase wraps a memory text in a reader for the same code. The GameDatabase
 * constructor opens "game.dbs" from the root folder, runs the reader and turns each failure status
 * into a fatal report. GetValue then searches the stored entries by exact name.
 */
#include "gamedbs.h"

#include "fatalerror.h"
#include "logfile.h"
#include "nativepath.h"
#include "path.h"

#include <cstdlib>
#include <cstring>

GameDatabase* BKValue = nullptr;

namespace {

// Both passes skip these two header lines after rewinding.
constexpr int GAMEDBS_HEADERLINES = 2;

}  // namespace

GameDatabaseStatus ReadGameDatabase(TextReader& in, std::vector<GAMEDBSENTRY>& entries)
{
    entries.clear();
    // Counting pass: the non-empty lines up to and including "EOF".
    in.Rewind();
    in.SkipLines(GAMEDBS_HEADERLINES);
    int count = 0;
    for (;;) {
        if (in.AtEnd())
            return GameDatabaseStatus::NoEndLine;
        const String line = in.Line();
        // Empty lines neither count nor end the list.
        if (line.empty())
            continue;
        if (line == "EOF")
            break;
        // Stops as soon as the count passes the limit, without reading the rest of the file.
        if (++count > GAMEDBS_MAXENTRIES)
            return GameDatabaseStatus::TooManyValues;
    }
    // Value pass: a name (the first non-empty word), then the rest of its line.
    in.Rewind();
    in.SkipLines(GAMEDBS_HEADERLINES);
    // The count from the first pass sizes the vector, so push_back does not reallocate.
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        String name;
        // Empty words are skipped until a name appears; the text ending first gives NoEndLine.
        while (name.empty()) {
            if (in.AtEnd())
                return GameDatabaseStatus::NoEndLine;
            name = in.Word();
        }
        // A name of 128 or more characters is rejected; 127 characters and the NUL fill the field
        // exactly.
        if (name.length() >= GAMEDBS_MAXNAME)
            return GameDatabaseStatus::NameTooLong;
        GAMEDBSENTRY entry{};
        // Copies the NUL too; the zero-initialised entry keeps the rest of Name zero.
        std::memcpy(entry.Name, name.c_str(), name.length() + 1);
        entry.Length = static_cast<int32_t>(name.length());
        // The rest of the line is read as a number; text with no leading number gives 0.
        // "Physics.TOIModifier 0.5" stores the name with Length 19 and Value 0.5.
        entry.Value = static_cast<float>(std::strtod(in.Line().c_str(), nullptr));
        entries.push_back(entry);
    }
    return GameDatabaseStatus::Ok;
}

GameDatabaseStatus ParseGameDatabase(const char* text, int length, std::vector<GAMEDBSENTRY>& entries)
{
    TextReader in(text, length);
    return ReadGameDatabase(in, entries);
}

GameDatabase::GameDatabase()
{
    // Without the directory object there is no root to change to, so the constructor stops with no
    // entries.
    BKASSERT(BKDir != NULL);
    if (!BKDir)
        return;
    WriteLog("Create and read out game database...\n");
    BKDir->ChangeDir("ROOT");
    if (!PathExists("game.dbs")) {
        BKERROR("Error!\nThe game database 'game.dbs' could not be found!");
        return;
    }
    GameDatabaseStatus status = GameDatabaseStatus::Ok;
    String name;
    {
        // The inner scope closes the file before any report below runs.
        OpenedTextFile file("game.dbs");
        name = file.FullName();
        status = ReadGameDatabase(file.In(), Entries);
    }
    // The reporters return only while another report is in progress, which is why each failing
    // case returns after its report.
    switch (status) {
    case GameDatabaseStatus::Ok: break;
    case GameDatabaseStatus::NoEndLine:
        BKERRORSTRING("Error in game database!\nThe file ends before its line EOF!", "FileName", name);
        return;
    case GameDatabaseStatus::TooManyValues:
        BKERRORSTRING("Error in game database!\nToo many values! A game database holds at most " +
                          IntToString(GAMEDBS_MAXENTRIES) + " values.",
                      "FileName", name);
        return;
    // Reported as a failed assertion with its expression text, not as a game-database message.
    case GameDatabaseStatus::NameTooLong: AssertFailed("Temp.length()<128", BKSourceName(__FILE__), __LINE__); return;
    }
    WriteLogNumber(static_cast<double>(Entries.size()));
    WriteLog(" values read out of database\n");
    WriteLog("Game database created\n\n");
}

GameDatabase::~GameDatabase() { WriteLog("Game database shut down\n"); }

// Scans the entries in file order, comparing the stored length before the bytes, so the first
// entry with the name wins.
float GameDatabase::GetValue(const char* name) const
{
    size_t length = std::strlen(name);
    for (const GAMEDBSENTRY& entry : Entries)
        if (static_cast<size_t>(entry.Length) == length && std::memcmp(entry.Name, name, length) == 0)
            return entry.Value;
    BKERRORSTRING("Error in game database!\nValue couldn't be found!", "name", name);
    // Reached only when the report returns; callers then get 0.
    return 0.0f;
}
