// lowerupper.txt of any content: the pairs read stay within their limit, and
// the case conversions built on the tables (String and C forms, name folding)
// map every character through the tables and keep to their buffers. Each input
// replaces the tables of the sample game's engine (language "ger").
#include "fuzzcheck.h"
#include "fuzzlocalize.h"
#include "loclanguagefiles.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LocalizationEngine& engine = FuzzLocalization();
    TextReader in(reinterpret_cast<const char*>(data), static_cast<int>(size));
    LocCaseTables tables;
    ReadCaseTable(in, tables);
    Check(tables.Pairs >= 0 && tables.Pairs <= LOC_MAX_CASE_PAIRS);
    std::memcpy(engine.Lower2Upper, tables.Lower2Upper, sizeof engine.Lower2Upper);
    std::memcpy(engine.Upper2Lower, tables.Upper2Lower, sizeof engine.Upper2Lower);

    // The input itself is the text converted.
    const String text(reinterpret_cast<const char*>(data), size);
    const String upper = engine.ToUpperLocalized(text);
    Check(upper.size() == text.size() + static_cast<size_t>(std::count(text.begin(), text.end(), '\xDF')));
    const String lower = engine.ToLowerLocalized(text);
    Check(lower.size() == text.size());
    for (size_t i = 0; i < text.size(); ++i)
        Check(static_cast<uint8_t>(lower[i]) == tables.Upper2Lower[static_cast<uint8_t>(text[i])]);

    const String cText = text.c_str();  // up to the first NUL byte
    const size_t shown = std::min(cText.size(), LOC_OUTPUT_SIZE - 1);
    const char* upperC = engine.ToUpperLocalized(cText.c_str());
    Check(std::strlen(upperC) <= shown);
    for (size_t i = 0; upperC[i]; ++i)
        Check(static_cast<uint8_t>(upperC[i]) == tables.Lower2Upper[static_cast<uint8_t>(cText[i])]);
    std::vector<char> folded(cText.c_str(), cText.c_str() + cText.size() + 1);
    engine.FoldName(folded.data());
    const char* lowerC = engine.ToLowerLocalized(cText.c_str());
    Check(std::strlen(lowerC) <= shown && std::strncmp(lowerC, folded.data(), shown) == 0);
    return 0;
}
