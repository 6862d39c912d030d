/*
 * Turns a TextReader's lines and words into the language code, the two case mapping tables and the
 * unit names and factors.
 */
#include "loclanguagefiles.h"

#include <cstdlib>

void ReadLanguageCode(TextReader& in, char (&code)[LOC_LANGUAGECODE_SIZE]) { CopyBounded(code, in.Line()); }

void ReadCaseTable(TextReader& in, LocCaseTables& tables)
{
    for (int c = 0; c < 256; ++c) {
        tables.Lower2Upper[c] = static_cast<uint8_t>(c);
        tables.Upper2Lower[c] = static_cast<uint8_t>(c);
    }
    tables.Pairs = 0;
    while (tables.Pairs < LOC_MAX_CASE_PAIRS && !in.AtEnd()) {
        const String lower = in.Word();
        const String upper = in.Word();
        if (lower.empty() || upper.empty())
            break;
        // Each character is taken as uint8_t, so bytes above 127 index the upper half of the
        // tables instead of a negative slot.
        const uint8_t l = static_cast<uint8_t>(lower[0]);
        const uint8_t u = static_cast<uint8_t>(upper[0]);
        tables.Lower2Upper[l] = u;
        tables.Upper2Lower[u] = l;
        ++tables.Pairs;
    }
}

void ReadUnits(TextReader& in, UNITINFO (&units)[NUM_UNITS])
{
    in.Line();
    for (UNITINFO& unit : units) {
        in.Line();
        in.Line();
        CopyBounded(unit.Name1, in.Line());
        CopyBounded(unit.Name0, in.Line());
        // Text that atof cannot read gives a factor of 0.
        unit.Factor = static_cast<float>(std::atof(in.Line().c_str()));
    }
}
