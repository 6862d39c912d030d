// The model line of a tile file of any content: the reader gives the third
// line as the text reader reads lines (no line end, tab or comment in it, no
// blank around it unless a NUL ended it, within the line limit) and closes the
// file. A file cut before that line, or with a line beyond the limit, is
// reported; a report ends the input, as it ends the program.

#include "fieldinfo.h"
#include "fuzzcheck.h"
#include "fuzzgame.h"
#include "textfile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteFuzzFile("TrkData/Tiles/fuzz.bfl", data, size);
    KeepWorkingFolder keep;
    String model;
    if (!ReadsWithoutReport([&] { model = GetTileModelFile("fuzz.bfl"); }))
        return 0;
    Check(FileName.empty());
    Check(model.size() <= static_cast<size_t>(TEXT_MAXLINE) && model.size() <= size);
    Check(model.find_first_of("\r\n\t#") == String::npos);
    // A NUL ends the text where it stands, after any blank before it.
    const bool nul = std::find(data, data + size, 0) != data + size;
    Check(model.empty() || (model.front() != ' ' && (nul || model.back() != ' ')));
    return 0;
}
