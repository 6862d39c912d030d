// Filling "%d", "%f" and "%s" templates, and the C-string assembly helpers.

#include "locengine.h"

#include "fatalerror.h"
#include "logfile.h"

#include <cstdio>
#include <cstring>

namespace {

// True when every marker of the template is "%d", "%f" or "%s" and the markers
// take the values in order without running past them.
bool MarkersFit(const char* templ, const LocArg* values, size_t count)
{
    // Only as many values as markers are required, and extra values are ignored. "%%", a lone '%'
    // at the end and a kind mismatch all fail: "%d laps in %s" fits (int, text) but not (text,
    // int).
    size_t k = 0;
    for (const char* p = templ; *p; ++p) {
        if (*p != '%')
            continue;
        const char kind = p[1];
        if (kind != 'd' && kind != 'f' && kind != 's')
            return false;
        if (k >= count || values[k].Kind != kind)
            return false;
        ++k;
        // Steps over the marker letter.
        ++p;
    }
    return true;
}

// Writes the filled template into dest (size bytes, cut at the end); returns
// its terminating zero. The markers must fit (MarkersFit).
char* Fill(const char* templ, char* dest, size_t size, const LocArg* values, char* number, size_t numberSize)
{
    size_t out = 0;
    size_t k = 0;
    auto append = [&](const char* text) {
        // size must be at least 1. Text past size - 1 is dropped, while the markers still consume
        // their values.
        for (; *text && out < size - 1; ++text)
            dest[out++] = *text;
    };
    for (const char* p = templ; *p; ++p) {
        if (*p != '%') {
            if (out < size - 1)
                dest[out++] = *p;
            continue;
        }
        // There is no bound check here, so MarkersFit must already have passed for the same
        // values.
        const LocArg& value = values[k++];
        ++p;
        if (*p == 'd') {
            std::snprintf(number, numberSize, "%lld", value.Int);
            append(number);
        } else if (*p == 'f') {
            // "%f" prints six decimals, so 2.5 becomes "2.500000".
            std::snprintf(number, numberSize, "%f", value.Float);
            append(number);
        } else {
            append(value.Text);
        }
    }
    dest[out] = '\0';
    return dest + out;
}

}  // namespace

const char* LocalizationEngine::FormatLookup(const char* section, const char* keyword, const LocArg* values,
                                             size_t count)
{
    // FindEntry is used rather than FindEntryOrFail, so a miss gives this message and an empty
    // result.
    TEXTENTRY* entry = FindEntry(section, keyword);
    if (!entry) {
        BKERROR("Error in localization engine!\nCan't find localized string id '" + String(keyword) + "'!");
        return "";
    }
    const char* templ = entry->Status == LOCSTATUS_LOCALIZED ? entry->Translation.c_str() : entry->Text.c_str();
    if (entry->Status != LOCSTATUS_LOCALIZED && entry->Text.empty())
        BKERROR("Error in localization engine!\nOriginal english string for id '" + String(keyword) + "' is empty!");
    if (entry->Status == LOCSTATUS_LOCALIZED && entry->Translation.empty())
        BKERROR("Error in localization engine!\nLocalized string for id '" + String(keyword) +
                "' is empty! English text: '" + entry->Text + "'.");
    // Only a translation falls back to the English text.
    if (entry->Status == LOCSTATUS_LOCALIZED && !MarkersFit(templ, values, count)) {
        // A translated template whose markers don't fit would read past the values.
        WriteLog("Localized string for id '" + String(keyword) + "' in file/section '" + section +
                 "' has markers that don't fit its values, the English text is used: '" + entry->Translation + "'\n");
        templ = entry->Text.c_str();
    }
    // The English template must fit as well; otherwise nothing is formatted.
    if (!MarkersFit(templ, values, count)) {
        BKERRORSTRING("Unsupported type in variable argument list\nfor localization string!", "LOCChars", templ);
        return "";
    }
    // output_ is overwritten by the next call, and the result is cut at 9999 characters.
    Fill(templ, output_, sizeof output_, values, NumberBuffer, sizeof NumberBuffer);
    return output_;
}

char* FormatLocalizedStringInto(const char* templ, char* dest, size_t size, const LocArg* values, size_t count)
{
    if (!MarkersFit(templ, values, count)) {
        BKERRORSTRING("Unsupported type in variable argument list\nfor localization string!", "String(org)", templ);
        dest[0] = '\0';
        return dest;
    }
    // A local number buffer leaves the engine's NumberBuffer alone, so no engine is needed.
    char number[LOC_NUMBER_SIZE];
    return Fill(templ, dest, size, values, number, sizeof number);
}

void StrCpyCatNInto(char* dest, size_t size, int n, const char* const* strings, size_t count, bool copyFirst)
{
    if (copyFirst)
        BKASSERT(n);
    BKASSERT(n >= 0 && static_cast<size_t>(n) == count);
    // Appending starts after the text already in dest, found within size - 1 bytes, and null
    // strings are skipped. For example, an 8-byte dest holding "abc" plus "defgh" gives "abcdefg".
    size_t out = copyFirst ? 0 : strnlen(dest, size - 1);
    for (size_t i = 0; i < count; ++i)
        for (const char* p = strings[i]; p && *p && out < size - 1; ++p)
            dest[out++] = *p;
    dest[out] = '\0';
}
