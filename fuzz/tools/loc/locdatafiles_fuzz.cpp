// locdatafiles.lst and the localization kit's data files of any content, on
// the sample game's engine with one data file translated into German: the
// list names files within the name limit, each translated or not; every data
// file reader either ends in its report (which here goes on to the next
// input) or collects keywords named within their limit, no more than the file
// has lines for.

#include "fuzzcheck.h"
#include "fuzzlocalize.h"
#include "textfile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// The data file sits in a car's folder, so that a shop's "*currentcar*" has a name.
const char* const DATA_FILE = "TrkData/Cars/fuzzcar/shop.txt";

using Reader = void (LocalizationEngine::*)(const String&, TEXTFILE*);

void CheckList(LocalizationEngine& engine)
{
    try {
        engine.LoadDataFileList();
    } catch (const FatalReportEnded&) {
        CloseLeftOpenFile();
        return;
    }
    Check(engine.NumDataFiles == engine.DataFiles.size());
    for (const DATAFILE& file : engine.DataFiles) {
        const size_t length = strnlen(file.Name, sizeof file.Name);
        Check(length > 0 && length < sizeof file.Name);
        Check(file.Status == LOCSTATUS_LOCALIZED || file.Status == LOCSTATUS_FILEMISSING);
    }
}

void CheckReader(LocalizationEngine& engine, Reader read, size_t lines)
{
    TEXTFILE file;
    try {
        (engine.*read)(DATA_FILE, &file);
    } catch (const FatalReportEnded&) {
        CloseLeftOpenFile();
        return;
    }
    Check(std::strcmp(file.Name, DATA_FILE) == 0);
    // Two keywords a line at most (a shop article's name and description), and a career race's three.
    Check(file.Keywords.size() <= 2 * lines + 3);
    for (const TEXTENTRY& entry : file.Keywords)
        Check(strnlen(entry.Keyword, sizeof entry.Keyword) < sizeof entry.Keyword);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LocalizationEngine& engine = FuzzLocalization();
    static const bool translated = [] {
        WriteFuzzFile(std::string("Loc/GER/") + DATA_FILE, nullptr, 0);
        return true;
    }();
    (void)translated;
    WriteFuzzFile("Loc/locdatafiles.lst", data, size);
    WriteFuzzFile(DATA_FILE, data, size);
    KeepWorkingFolder keep;
    CheckList(engine);

    // A line longer than the reader's limit reads as more than one.
    const size_t lines = 1 + size / TEXT_MAXLINE + static_cast<size_t>(std::count(data, data + size, '\r')) +
                         static_cast<size_t>(std::count(data, data + size, '\n'));
    BKDir->ChangeDir("ROOT");
    for (Reader read : {&LocalizationEngine::ReadListDataFile, &LocalizationEngine::ReadShopDataFile,
                        &LocalizationEngine::ReadInterfaceDataFile, &LocalizationEngine::ReadCareerDataFile,
                        &LocalizationEngine::ReadTrackPieceDataFile})
        CheckReader(engine, read, lines);
    return 0;
}
