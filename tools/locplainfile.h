#pragma once
// The readers of the localized .plain text files, line by line and word by
// word from a TextReader: the engine's reads come from the file itself, so
// neither comments nor the number of keys bound the file's size.
//
// The master reader appends the sections of one file of LOC/ENG; the
// translation reader matches the sections and keywords of one file of
// LOC/<code> against them and fills their translations. Both add what they
// report to the file's log text. A broken file raises LocFileError with the
// message (and named value) that the engine then reports as fatal; the readers
// themselves never end the process, so they can be driven by any input.

#include "locengine.h"
#include "textreader.h"

#include <functional>
#include <vector>

struct LocFileError {
    String Message;
    String ValueName;  // empty: a plain error
    String Value;
    bool Assertion = false;
};

struct PlainFileStats {
    int Sections = 0;
    int Texts = 0;
    int Words = 0;
};

struct TranslationFileStats {
    int ObsoleteKeywords = 0;
    int ObsoleteSections = 0;
};

// Header values of the file last read.
struct PlainHeader {
    char Language[LOC_LANGUAGE_SIZE] = {};
    char LanguageName[LOC_LANGUAGENAME_SIZE] = {};
};

void ReadMasterPlain(TextReader& in, const String& file, std::vector<TEXTFILE>& sections, PlainHeader& header,
                     PlainFileStats& stats, String& log);

// check: the keyword check of a translation (fileid, keywordnum) → status bits.
void ReadTranslationPlain(TextReader& in, const String& file, const char* code, std::vector<TEXTFILE>& sections,
                          PlainHeader& header, TranslationFileStats& stats, String& log, uint8_t& loadState,
                          const std::function<int(uint16_t, uint16_t)>& check);

// The text summary written to "<code>_summary.log".
String TranslationSummary(const std::vector<TEXTFILE>& sections);
