// The language's case tables (lowerupper.txt) and units (units.ini).

#include "locengine.h"

#include "fatalerror.h"
#include "loclanguagefiles.h"
#include "logfile.h"
#include "nativepath.h"
#include "path.h"
#include "textreader.h"

#include <cmath>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

void LocalizationEngine::LoadCaseTable()
{
    // LanguageCode "ger" gives "ger/lowerupper.txt", relative to the LOC folder chosen next.
    const String path = String(LanguageCode) + "/lowerupper.txt";
    WriteLog("Opening lower-upper case conversion table '" + path + "'.\n");
    BKDir->ChangeDir("LOC");
    // The file is still opened afterwards, which happens only when the report returns.
    if (!PathExists(path))
        BKERRORSTRING("Lower-upper case conversion table not found!", "Lower2UpperConvFileName", path);
    OpenedTextFile file(path);
    LocCaseTables tables;
    // The tables are read into a local first and copied into the members in one step once reading
    // has finished.
    ReadCaseTable(file.In(), tables);
    std::memcpy(Lower2Upper, tables.Lower2Upper, sizeof Lower2Upper);
    std::memcpy(Upper2Lower, tables.Upper2Lower, sizeof Upper2Lower);
    WriteLog("Found " + IntToString(tables.Pairs) + " lower-upper case character entries.\n");
}

String LocalizationEngine::ToUpperLocalized(const String& text)
{
    // German maps the byte 0xDF to the two letters "SS", so the result can be longer than the
    // input; every other byte maps one-to-one through Lower2Upper.
    const bool german = std::strcmp(LanguageCode, "ger") == 0;
    String result;
    result.reserve(text.size());
    for (char ch : text) {
        const uint8_t c = static_cast<uint8_t>(ch);
        if (german && c == 0xDF)
            result += "SS";
        else
            result += static_cast<char>(Lower2Upper[c]);
    }
    return result;
}

String LocalizationEngine::ToLowerLocalized(const String& text)
{
    String result = text;
    for (char& ch : result)
        ch = static_cast<char>(Upper2Lower[static_cast<uint8_t>(ch)]);
    return result;
}

// The C forms write into the shared output buffer, cut at its size.
const char* LocalizationEngine::ToUpperLocalized(const char* text)
{
    // Text is cut after LOC_OUTPUT_SIZE - 1 characters, and a pointer from an earlier C-form call
    // shows the new text. This form has no 0xDF case.
    size_t i = 0;
    for (; text[i] && i < LOC_OUTPUT_SIZE - 1; ++i)
        output_[i] = static_cast<char>(Lower2Upper[static_cast<uint8_t>(text[i])]);
    output_[i] = '\0';
    return output_;
}

const char* LocalizationEngine::ToLowerLocalized(const char* text)
{
    size_t i = 0;
    for (; text[i] && i < LOC_OUTPUT_SIZE - 1; ++i)
        output_[i] = static_cast<char>(Upper2Lower[static_cast<uint8_t>(text[i])]);
    output_[i] = '\0';
    return output_;
}

// Folds the name in place through the same table as ToLowerLocalized.
void LocalizationEngine::FoldName(char* name) const
{
    for (; *name; ++name)
        *name = static_cast<char>(Upper2Lower[static_cast<uint8_t>(*name)]);
}

void LocalizationEngine::LoadUnits()
{
    BKASSERT(!LocalKitMode);
    const String name = GetLocalizedFilePath(String("units.ini"));
    OpenedTextFile file(name);
    ReadUnits(file.In(), Units);
}

void LocalizationEngine::SetUnitSystem(uint8_t state)
{
    BKASSERT(!LocalKitMode);
    // Only 0 and 1 are meaningful: 1 leaves values unconverted and picks Name1, 0 converts and
    // picks Name0.
    BKASSERT(state == 0 || state == 1);
    UnitSystem = state;
}

uint8_t LocalizationEngine::GetUnitSystem() const
{
    BKASSERT(!LocalKitMode);
    return UnitSystem;
}

int LocalizationEngine::ConvertUnitValue(int8_t unit, int value) const
{
    BKASSERT(unit >= UNIT_MASS && unit <= UNIT_TIME);
    // System 1 and out-of-range units return the value as it is.
    if (UnitSystem == 1 || unit < UNIT_MASS || unit > UNIT_TIME)
        return value;
    // For example, Factor 2.5 and value 4 give 10.0.
    const float converted = static_cast<float>(value) * Units[unit].Factor;
    // Values beyond the int range stay at its ends.
    if (!(converted > static_cast<float>(INT_MIN)))
        return std::isnan(converted) ? 0 : INT_MIN;
    // The float of INT_MAX rounds up to 2147483648, so any value at or above it is clamped.
    if (!(converted < static_cast<float>(INT_MAX)))
        return INT_MAX;
    // The cast truncates toward zero: 3.9 gives 3 and -3.9 gives -3.
    return static_cast<int>(converted);
}

const char* LocalizationEngine::GetUnitNameCStr(int8_t unit) const
{
    BKASSERT(unit >= UNIT_MASS && unit <= UNIT_TIME);
    if (unit < UNIT_MASS || unit > UNIT_TIME)
        return "";
    return UnitSystem == 1 ? Units[unit].Name1 : Units[unit].Name0;
}

String LocalizationEngine::GetUnitName(int8_t unit) const { return GetUnitNameCStr(unit); }

// The value's digits, or "inf"/"-inf" for values out of the range shown;
// false for those two.
static bool UnitDigits(const LocalizationEngine& engine, int8_t unit, int value, String& text)
{
    // The range check is on the raw value, before any conversion; 1000000000 shows as "inf".
    if (value >= 1000000000) {
        text = "inf";
        return false;
    }
    if (value < -999999999) {
        text = "-inf";
        return false;
    }
    BKASSERT(unit >= UNIT_MASS && unit <= UNIT_TIME);
    // Only system 0 converts here, matching ConvertUnitValue, which leaves system 1 values
    // unchanged.
    const long long shown = engine.UnitSystem == 0 ? engine.ConvertUnitValue(unit, value) : value;
    text = IntToString(shown);
    return true;
}

String LocalizationEngine::FormatUnitValue(int8_t unit, int value)
{
    String text;
    if (!UnitDigits(*this, unit, value, text))
        return text;
    // Value 5 with the unit "kg" gives "5\- kg\+"; this form has a space after "\-", while
    // FormatUnitValueInto has none.
    return text + "\\- " + GetUnitNameCStr(unit) + "\\+";
}

char* LocalizationEngine::FormatUnitValueInto(int8_t unit, int value, char* buffer, size_t size)
{
    String text;
    if (UnitDigits(*this, unit, value, text))
        text += "\\-" + String(GetUnitNameCStr(unit)) + "\\+";
    // At most size - 1 characters are copied, leaving room for the NUL, so size must be at least
    // 1.
    const size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    // Returns the position of the NUL, so a caller can append directly after the text.
    return buffer + n;
}

const char* LocalizationEngine::FormatUnitValueCStr(int8_t unit, int value)
{
    // unitText_ is shared, so the next call overwrites the text this one returned.
    FormatUnitValueInto(unit, value, unitText_, sizeof unitText_);
    return unitText_;
}
