// The game database reader on any text: it ends (no endless read on a file
// without "EOF"), and every entry it gives has a bounded, terminated name.
#include "gamedbs.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<GAMEDBSENTRY> entries;
    GameDatabaseStatus status = ParseGameDatabase(reinterpret_cast<const char*>(data), static_cast<int>(size), entries);
    if (status == GameDatabaseStatus::Ok) {
        if (entries.size() > static_cast<size_t>(GAMEDBS_MAXENTRIES))
            std::abort();
        for (const GAMEDBSENTRY& e : entries) {
            size_t length = strnlen(e.Name, GAMEDBS_MAXNAME);
            if (length >= static_cast<size_t>(GAMEDBS_MAXNAME) || length != static_cast<size_t>(e.Length) ||
                length == 0)
                std::abort();
        }
    }
    return 0;
}
