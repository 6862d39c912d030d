// units.ini of any content: the unit names stay within their buffers, and the
// values converted and shown with the units read (both unit systems, the
// String and C forms) stay defined and within their buffers. Each input
// replaces the units of the sample game's engine.
#include "fuzzcheck.h"
#include "fuzzlocalize.h"
#include "loclanguagefiles.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const int VALUES[] = {0, 1, -1, 7, -1500, 65535, 999999999, -999999999, 1000000000, -1000000000, INT_MAX, INT_MIN};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LocalizationEngine& engine = FuzzLocalization();
    TextReader in(reinterpret_cast<const char*>(data), static_cast<int>(size));
    UNITINFO units[NUM_UNITS];
    ReadUnits(in, units);
    for (int unit = UNIT_MASS; unit < NUM_UNITS; ++unit) {
        Check(std::strlen(units[unit].Name1) < LOC_UNIT_NAME_SIZE);
        Check(std::strlen(units[unit].Name0) < LOC_UNIT_NAME_SIZE);
        engine.Units[unit] = units[unit];
    }
    for (uint8_t system = 0; system <= 1; ++system) {
        engine.SetUnitSystem(system);
        for (int8_t unit = UNIT_MASS; unit <= UNIT_TIME; ++unit) {
            const String name = engine.GetUnitName(unit);
            for (int value : VALUES) {
                const int converted = engine.ConvertUnitValue(unit, value);
                Check(system == 0 || converted == value);
                const String shown = engine.FormatUnitValue(unit, value);
                Check(shown == "inf" || shown == "-inf" || shown.find(name) != String::npos);
                Check(std::strlen(engine.FormatUnitValueCStr(unit, value)) < LOC_UNIT_TEXT_SIZE);
                char small[8];
                char* end = engine.FormatUnitValue(unit, value, small);
                Check(end >= small && end < small + sizeof small && *end == '\0');
            }
        }
    }
    engine.SetUnitSystem(1);
    return 0;
}
