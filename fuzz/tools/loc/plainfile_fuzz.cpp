// The .plain readers on any input: as an English master, then as a German
// translation of a small fixed master. Broken input must end in LocFileError,
// never in a read past the data or a loop without end.

#include "locplainfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    const int length = static_cast<int>(size);

    std::vector<TEXTFILE> sections;
    PlainHeader header;
    PlainFileStats stats;
    String log;
    try {
        TextReader in(text, length);
        ReadMasterPlain(in, "eng.plain", sections, header, stats, log);
    } catch (const LocFileError&) {}

    std::vector<TEXTFILE> master(2);
    CopyBounded(master[0].Name, "gametext/general.txt");
    master[0].Keywords.resize(2);
    CopyBounded(master[0].Keywords[0].Keyword, "ERROR");
    CopyBounded(master[0].Keywords[1].Keyword, "GREETING");
    CopyBounded(master[1].Name, "gametext/menu.txt");
    TranslationFileStats translationStats;
    uint8_t loadState = 1;
    try {
        TextReader in(text, length);
        ReadTranslationPlain(in, "ger.plain", "ger", master, header, translationStats, log, loadState,
                             [](uint16_t, uint16_t) { return 0; });
        TranslationSummary(master);
    } catch (const LocFileError&) {}
    return 0;
}
