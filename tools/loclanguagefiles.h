#pragma once
// The small files of a language: language.ini (the user's language code),
// lowerupper.txt (the case tables) and units.ini (the seven units). The engine
// opens each file through the file layer and fills itself from these readers,
// which read only as far as they need; they never end the process, whatever
// the text.

#include "locengine.h"
#include "textreader.h"

#include <cstdint>

struct LocCaseTables {
    uint8_t Lower2Upper[256] = {};
    uint8_t Upper2Lower[256] = {};
    int Pairs = 0;  // pairs read, at most LOC_MAX_CASE_PAIRS
};

// The first text line (comments and surrounding blanks removed), cut to
// LOC_LANGUAGECODE_SIZE - 1 characters.
void ReadLanguageCode(TextReader& in, char (&code)[LOC_LANGUAGECODE_SIZE]);

// Both tables start as the identity. Then words are taken in pairs until the
// end, an empty word or LOC_MAX_CASE_PAIRS pairs: the first character of the
// first word is the lower-case letter, that of the second the upper-case one.
// A later pair overrides an earlier one for the same character.
void ReadCaseTable(TextReader& in, LocCaseTables& tables);

// One line skipped, then per unit two skipped lines, Name1, Name0 and the
// factor (as atof reads it). Past the end the names are empty and the factor 0.
void ReadUnits(TextReader& in, UNITINFO (&units)[NUM_UNITS]);
