#include "gamedbs.h"

#include "bkfileop.h"
#include "bytereader.h"
#include "fatalerror.h"
#include "logfile.h"
#include "nativepath.h"
#include "path.h"
#include "textfile.h"

#include <cstdlib>
#include <cstring>

GameDatabase* BKValue = nullptr;

namespace {

constexpr int GAMEDBS_HEADERLINES = 2;

}  // namespace

GameDatabaseStatus ParseGameDatabase(const char* text, int length, std::vector<GAMEDBSENTRY>& entries)
{
    entries.clear();
    // Counting pass: the non-empty lines up to and including "EOF".
    int position = 0;
    for (int i = 0; i < GAMEDBS_HEADERLINES; ++i)
        ReadLineFromMemory(text, position, length);
    int count = 0;
    for (;;) {
        if (position >= length)
            return GameDatabaseStatus::NoEndLine;
        const char* line = ReadLineFromMemory(text, position, length);
        if (line[0] == 0)
            continue;
        if (std::strcmp(line, "EOF") == 0)
            break;
        if (++count > GAMEDBS_MAXENTRIES)
            return GameDatabaseStatus::TooManyValues;
    }
    // Value pass: a name (the first non-empty word), then the rest of its line.
    position = 0;
    for (int i = 0; i < GAMEDBS_HEADERLINES; ++i)
        ReadLineFromMemory(text, position, length);
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        String name;
        while (name.empty()) {
            if (position >= length)
                return GameDatabaseStatus::NoEndLine;
            name = ReadWordFromMemory(text, position, length);
        }
        if (name.length() >= GAMEDBS_MAXNAME)
            return GameDatabaseStatus::NameTooLong;
        GAMEDBSENTRY entry{};
        std::memcpy(entry.Name, name.c_str(), name.length() + 1);
        entry.Length = static_cast<int32_t>(name.length());
        entry.Value = static_cast<float>(std::strtod(ReadLineFromMemory(text, position, length), nullptr));
        entries.push_back(entry);
    }
    return GameDatabaseStatus::Ok;
}

GameDatabase::GameDatabase()
{
    BKASSERT(BKDir != NULL);
    if (!BKDir)
        return;
    WriteLog("Create and read out game database...\n");
    BKDir->ChangeDir("ROOT");
    if (!PathExists("game.dbs")) {
        BKERROR("Error!\nThe game database 'game.dbs' could not be found!");
        return;
    }
    String name = "game.dbs";
    BKfopen(name, "r");
    char* text = nullptr;
    int size = 0;
    BKfreadwholefile(MAX_TEXT_FILE_BYTES, text, size);
    BKfclose();
    GameDatabaseStatus status = ParseGameDatabase(text, size, Entries);
    delete[] text;
    switch (status) {
    case GameDatabaseStatus::Ok: break;
    case GameDatabaseStatus::NoEndLine:
        BKERRORSTRING("Error in game database!\nThe file ends before its line EOF!", "FileName", name);
        return;
    case GameDatabaseStatus::TooManyValues:
        BKERRORINT("Error in game database!\nToo many values!", "maximum", GAMEDBS_MAXENTRIES);
        return;
    case GameDatabaseStatus::NameTooLong: AssertFailed("Temp.length()<128", BKSourceName(__FILE__), __LINE__); return;
    }
    WriteLogNumber(static_cast<double>(Entries.size()));
    WriteLog(" values read out of database\n");
    WriteLog("Game database created\n\n");
}

GameDatabase::~GameDatabase() { WriteLog("Game database shut down\n"); }

float GameDatabase::GetValue(const char* name) const
{
    size_t length = std::strlen(name);
    for (const GAMEDBSENTRY& entry : Entries)
        if (static_cast<size_t>(entry.Length) == length && std::memcmp(entry.Name, name, length) == 0)
            return entry.Value;
    BKERRORSTRING("Error in game database!\nValue couldn't be found!", "name", name);
    return 0.0f;
}
