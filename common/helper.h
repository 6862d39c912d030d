#pragma once
// Small game utilities shared by every engine-based program: the string hash of
// the engine's name tables, number texts through one shared String, race-time
// and place texts, the championship arithmetic, car classes, money texts with
// the language's digit grouping, localized race-mode names, the mini-game track
// test, blank trimming and line counting.

#include "bkstring.h"

#include <cstddef>
#include <cstdint>

constexpr int CHAMPIONSHIP_RACES = 29;       // races 0 to 28
constexpr int PLACETEXT_CACHE_ENTRIES = 30;  // ranks kept by GetPlaceTextCached
constexpr size_t PLACETEXT_SIZE = 10;        // one cached place text: 9 characters
constexpr size_t HELPER_BUFFER_SIZE = 256;   // the shared formatting buffer

// h = h * 131 + byte over the unsigned bytes, 32-bit wrap-around.
int StringHash(const char* text);

String ConvertIntToString(int value);
String FloatToString(float value);
// The float formatted by the caller's printf format (one float conversion).
String FloatToStringFormat(float value, const String& format);

// Minutes "'" seconds "." milliseconds ("01'05.500"); without ".mmm" when nomsec is 1.
String RaceTimeToString(float seconds, int nomsec);
// The same text into buffer (at least 10 bytes; minutes cut to two digits);
// returns its terminating zero.
char* RaceTimeToBuffer(float seconds, char* buffer, int nomsec);

// The rank with its localized ordinal suffix; "-" for rank 0.
String GetPlaceText(int8_t rank);
// As GetPlaceText through a cache of the texts built so far; one blank for rank 0.
void GetPlaceTextCachedInto(int8_t rank, char* out, size_t size);
template <size_t N>
void GetPlaceTextCached(int8_t rank, char (&out)[N])
{
    GetPlaceTextCachedInto(rank, out, N);
}

int GetChampionshipTier(int racenum);
int GetChampionshipStage(int racenum);
int GetStageRaceIndex(int racenum);

// "E" 0, "D" 2, "C" 4, "B" 6, "A" 8 (either case).
int CarClassToIndex(const String& carClass);

// Digits grouped by the language's thousands separator, in the shared buffer.
char* MoneyToText(int amount);

String GetRaceModesName(int mode);
String GetRaceModesNameShort(int mode);

int GetPackedVersion();
void UnpackVersion(int packed, uint16_t& high, uint16_t& low);

bool IsMiniGameTrack(const char* trackFile);

void TrimLeadingBlanks(String& text);
void TrimTrailingBlanks(String& text);
// 1 + the '|' before the last character.
int CountTextLines(const String& text);
