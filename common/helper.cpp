/*
 * Gathers small helpers for game texts and numbers: numbers and race times as text, place ranks
 * with localized suffixes, money with thousands separators, championship race positions, race mode
 * names, and blank and line handling. Several results go through module-wide storage. The
 * number-to-text functions write FormatBuffer and the shared String, and MoneyToText returns
 * FormatBuffer itself, so the next such call overwrites its text. Place texts are cached by rank
 * in a fixed table, filled on a first-come basis. The race mode names and place suffixes come from
 * BKLocalize.
 */
#include "helper.h"

#include "fatalerror.h"
#include "locengine.h"

#include <cstdio>
#include <cstring>

namespace {

// The module's shared String and formatting buffer.
String& SharedString()
{
    // The capacity is reserved once, when the string is first used.
    static String shared = [] {
        String s;
        s.reserve(100);
        return s;
    }();
    return shared;
}

char FormatBuffer[HELPER_BUFFER_SIZE];

struct PlaceTextCacheEntry {
    char Text[PLACETEXT_SIZE];
    int8_t Rank;
};
PlaceTextCacheEntry PlaceTextCache[PLACETEXT_CACHE_ENTRIES];
int NumPlaceTexts = 0;

// Every number-to-text call overwrites the shared String before returning it.
String Shared(const char* text)
{
    SharedString() = text;
    return SharedString();
}

// 11, 12 and 13 take the nth suffix; otherwise the last digit decides. So 21 gives 1STPLACESUFFIX,
// 22 gives 2NDPLACESUFFIX, and 13 and 14 give NTHPLACESUFFIX.
const char* PlaceSuffixKey(int rank)
{
    if (rank % 10 == 1 && rank != 11)
        return "1STPLACESUFFIX";
    if (rank % 10 == 2 && rank != 12)
        return "2NDPLACESUFFIX";
    if (rank % 10 == 3 && rank != 13)
        return "3RDPLACESUFFIX";
    return "NTHPLACESUFFIX";
}

// The rank with its suffix; rank above 0.
String PlaceWithSuffix(int rank)
{
    return IntToString(rank) + BKLocalize->GetLocalizedString("gametext/cpmode.txt", PlaceSuffixKey(rank));
}

// Copies at most size-1 characters and always ends out with a null; size 0 writes nothing. For
// example, "12th" into 3 bytes gives "12".
void CopyInto(char* out, size_t size, const String& text)
{
    if (size == 0)
        return;
    const size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

bool ValidRace(int racenum)
{
    // The assertion reports a bad race number, and the same test then gives the callers their
    // out-of-range answer of 0.
    BKASSERT(racenum >= 0 && racenum < CHAMPIONSHIP_RACES);
    return racenum >= 0 && racenum < CHAMPIONSHIP_RACES;
}

struct RaceModeKeys {
    const char* Long;
    const char* Short;
};
// An entry's position is the mode number GetRaceModesName takes, and each entry holds the long and
// short localization keys.
constexpr RaceModeKeys RaceModes[] = {
    {"WRECKINGMODE", "WRECKINGMODESHORT"},       {"STUNTMODE", "STUNTMODESHORT"},
    {"SPEEDBOMBMODE", "SPEEDBOMBMODESHORT"},     {"RACINGMODE", "RACINGMODESHORT"},
    {"TESTDRIVEMODE", "TESTDRIVEMODESHORT"},     {"CTFMODE", "CTFMODESHORT"},
    {"PASSTHEBOMBMODE", "PASSTHEBOMBMODESHORT"}, {"MINIGAMEMODE", "MINIGAMEMODESHORT"},
};
constexpr int NUM_RACEMODES = static_cast<int>(sizeof RaceModes / sizeof RaceModes[0]);

}  // namespace

int StringHash(const char* text)
{
    uint32_t h = 0;
    // A polynomial over the bytes with base 131, wrapping modulo 2^32: "ab" gives 97*131+98 =
    // 12805.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        h = h * 131u + *p;
    return static_cast<int>(h);
}

String ConvertIntToString(int value)
{
    std::snprintf(FormatBuffer, sizeof FormatBuffer, "%d", value);
    return Shared(FormatBuffer);
}

String FloatToString(float value)
{
    // "%f" always prints six decimals: 1.5f becomes "1.500000".
    std::snprintf(FormatBuffer, sizeof FormatBuffer, "%f", static_cast<double>(value));
    return Shared(FormatBuffer);
}

String FloatToStringFormat(float value, const String& format)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // format goes straight to snprintf and must take exactly one double, such as "%.2f".
    std::snprintf(FormatBuffer, sizeof FormatBuffer, format.c_str(), static_cast<double>(value));
#pragma GCC diagnostic pop
    return Shared(FormatBuffer);
}

namespace {

struct RaceTime {
    long long Minutes;
    long long Seconds;
    long long Milliseconds;
};

RaceTime SplitRaceTime(float seconds, int nomsec)
{
    BKASSERT(nomsec == 0 || nomsec == 1);
    // Negative times count as 0. Times from 1e12 up are clamped to 1e12, and so is NaN, since it
    // fails the comparison, which keeps the cast to long long in range.
    float t = seconds < 0.0f ? 0.0f : seconds;
    if (!(t < 1.0e12f))
        t = 1.0e12f;  // keeps the parts in range (and NaN at 0 below)
    const long long whole = static_cast<long long>(t);
    const long long secs = whole % 60;
    const long long minutes = (whole - secs) / 60;
    // ms is the fraction left after whole minutes and seconds. For example, 83.25 gives whole 83,
    // 23 seconds, 1 minute and 250 ms. The clamps hold float rounding to the range 0 to 999.
    long long ms = static_cast<long long>((t - static_cast<float>(secs) - static_cast<float>(minutes * 60)) * 1000.0f);
    if (ms < 0)
        ms = 0;
    if (ms > 999)
        ms = 999;
    return {minutes, secs, ms};
}

}  // namespace

String RaceTimeToString(float seconds, int nomsec)
{
    const RaceTime t = SplitRaceTime(seconds, nomsec);
    char text[64];
    // nomsec 1 drops the milliseconds, so 83.25 gives "01'23" instead of "01'23.250"; minutes use
    // as many digits as they need.
    if (nomsec == 1)
        std::snprintf(text, sizeof text, "%02lld'%02lld", t.Minutes, t.Seconds);
    else
        std::snprintf(text, sizeof text, "%02lld'%02lld.%03lld", t.Minutes, t.Seconds, t.Milliseconds);
    return text;
}

// Writes the text without calling snprintf, so buffer needs room for 9 characters and a null. It
// returns a pointer to the closing null, so a caller can append from there.
char* RaceTimeToBuffer(float seconds, char* buffer, int nomsec)
{
    const RaceTime t = SplitRaceTime(seconds, nomsec);
    // Minutes wrap at 100: 125 minutes show as 25.
    const long long minutes = t.Minutes % 100;  // exactly two minute digits
    char* p = buffer;
    *p++ = static_cast<char>('0' + minutes / 10);
    *p++ = static_cast<char>('0' + minutes % 10);
    *p++ = '\'';
    *p++ = static_cast<char>('0' + t.Seconds / 10);
    *p++ = static_cast<char>('0' + t.Seconds % 10);
    if (nomsec != 1) {
        *p++ = '.';
        *p++ = static_cast<char>('0' + t.Milliseconds / 100);
        *p++ = static_cast<char>('0' + t.Milliseconds / 10 % 10);
        *p++ = static_cast<char>('0' + t.Milliseconds % 10);
    }
    *p = '\0';
    return p;
}

String GetPlaceText(int8_t rank)
{
    BKASSERT(rank >= 0);
    // Rank 0 means no place and shows as "-".
    if (rank <= 0)
        return "-";
    return PlaceWithSuffix(rank);
}

void GetPlaceTextCachedInto(int8_t rank, char* out, size_t size)
{
    BKASSERT(rank >= 0);
    if (rank <= 0) {
        // The cached form shows a single blank for rank 0, not "-".
        CopyInto(out, size, " ");
        return;
    }
    // A linear search over the filled entries, in the order they were added.
    for (int i = 0; i < NumPlaceTexts; ++i)
        if (PlaceTextCache[i].Rank == rank) {
            CopyInto(out, size, PlaceTextCache[i].Text);
            return;
        }
    const String text = PlaceWithSuffix(rank);
    // Only texts that fit an entry are kept, and only while entries are free.
    if (text.size() < PLACETEXT_SIZE && NumPlaceTexts < PLACETEXT_CACHE_ENTRIES) {
        PlaceTextCacheEntry& entry = PlaceTextCache[NumPlaceTexts++];
        CopyInto(entry.Text, sizeof entry.Text, text);
        entry.Rank = rank;
    }
    CopyInto(out, size, text);
}

// Races 0 to 11 are tier 1, 12 to 19 tier 2, and from 20 up tier 3; invalid races give 0.
int GetChampionshipTier(int racenum)
{
    if (!ValidRace(racenum))
        return 0;
    return racenum < 12 ? 1 : (racenum < 20 ? 2 : 3);
}

// Stages begin at races 4, 12, 20 and 28, and races 0 to 3 make up stage 0.
int GetChampionshipStage(int racenum)
{
    if (!ValidRace(racenum))
        return 0;
    if (racenum < 4)
        return 0;
    if (racenum < 12)
        return 1;
    if (racenum < 20)
        return 2;
    if (racenum < 28)
        return 3;
    return 4;
}

int GetStageRaceIndex(int racenum)
{
    if (!ValidRace(racenum))
        return 0;
    // The race's position within its stage: race 15 is in stage 2 and gets index 3. Stage 0 races
    // give 0 and stage 4 races give 1.
    switch (GetChampionshipStage(racenum)) {
    case 0: return 0;
    case 1: return racenum - 4;
    case 2: return racenum - 12;
    case 3: return racenum - 20;
    default: return 1;
    }
}

int CarClassToIndex(const String& carClass)
{
    static const char* const Classes[] = {"E", "e", "D", "d", "C", "c", "B", "b", "A", "a"};
    // Upper and lower case share an index, in steps of 2 from E: E 0, D 2, C 4, B 6, A 8. Anything
    // else reports an error and gives 0.
    for (int i = 0; i < 10; ++i)
        if (carClass == Classes[i])
            return (i / 2) * 2;
    BKERRORSTRING("The car quality class passed value must be one of A,B,C,D,E!", "tempstring", carClass);
    return 0;
}

char* MoneyToText(int amount)
{
    // Without a localizer the separator is a comma.
    const char separator = BKLocalize ? BKLocalize->GetThousandsSeparator() : ',';
    // Amounts above 99,999,999 show that capped value, with dots when the separator is '.' and
    // commas otherwise.
    if (amount > 99999999) {
        std::snprintf(FormatBuffer, sizeof FormatBuffer, "%s", separator == '.' ? "99.999.999" : "99,999,999");
        return FormatBuffer;
    }
    char* p = FormatBuffer;
    // Negative amounts give an empty text.
    if (amount >= 0) {
        const String digits = IntToString(amount);
        for (size_t i = 0; i < digits.size(); ++i) {
            *p++ = digits[i];
            const size_t left = digits.size() - 1 - i;
            // A separator follows each digit that has 6 or 3 digits after it, so 1234567 gives
            // "1,234,567"; the cap keeps amounts to at most 8 digits.
            if (left == 6 || left == 3)
                *p++ = separator;
        }
    }
    *p = '\0';
    // Returns the shared FormatBuffer, which the next call that writes it changes.
    return FormatBuffer;
}

String GetRaceModesName(int mode)
{
    BKASSERT(BKLocalize != NULL);
    // Modes outside the table report an error and give an empty name.
    if (mode < 0 || mode >= NUM_RACEMODES) {
        BKERRORINT("Unsupported race mode for conversion in GetRaceModesName()!", "mode", mode);
        return "";
    }
    return BKLocalize->GetLocalizedString("gametext/modes.txt", RaceModes[mode].Long);
}

String GetRaceModesNameShort(int mode)
{
    BKASSERT(BKLocalize != NULL);
    if (mode < 0 || mode >= NUM_RACEMODES) {
        BKERRORINT("Unsupported race mode for conversion in GetRaceModesNameShort()!", "mode", mode);
        return "";
    }
    return BKLocalize->GetLocalizedString("gametext/modes.txt", RaceModes[mode].Short);
}

int GetPackedVersion() { return 0x00010001; }

// The high half is the upper 16 bits: 0x00010001 unpacks to high 1 and low 1.
void UnpackVersion(int packed, uint16_t& high, uint16_t& low)
{
    high = static_cast<uint16_t>(static_cast<uint32_t>(packed) >> 16);
    low = static_cast<uint16_t>(static_cast<uint32_t>(packed) & 0xFFFF);
}

bool IsMiniGameTrack(const char* trackFile)
{
    // Names must match exactly, including case.
    static const char* const Tracks[] = {"mini_jump_1.trk", "mini_blast_1.trk", "mini_chase_1.trk",
                                         "mini_jump_2.trk", "mini_blast_2.trk", "mini_chase_2.trk"};
    for (const char* track : Tracks)
        if (std::strcmp(trackFile, track) == 0)
            return true;
    return false;
}

void TrimLeadingBlanks(String& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == String::npos)
        return;  // empty or blanks only: unchanged
    text.erase(0, first);
}

void TrimTrailingBlanks(String& text)
{
    const size_t last = text.find_last_not_of(' ');
    // Unlike TrimLeadingBlanks, an all-blank text becomes empty here.
    text.erase(last == String::npos ? 0 : last + 1);
}

// Counts each '|' as a line break except one in the last position: "a|b" is 2 lines, "a|" is 1,
// and an empty text is 1.
int CountTextLines(const String& text)
{
    int lines = 1;
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '|')
            ++lines;
    return lines;
}
