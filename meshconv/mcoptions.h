#pragma once
// The converter's command-line options and file names.

#include <string>

using String = std::string;

struct ConverterOptions {
    bool ignoredupl = false;
    bool sgs = false;
    bool swap = false;
    bool owrite = false;
    bool readable = false;
    bool max = false;
    bool mirrorx = false;
    bool mirrory = false;
    bool mirrorz = false;
    float scale = 1.0f;
    float lowertopbound = 0.0f;
    float liftbottombound = 0.0f;
    bool notex = false;
    bool flares = false;
    bool shadertest = false;
    // The winding swap switch: -swap sets it, -max flips it, an odd number of
    // mirror options flips it once more.
    bool swapWinding = false;
};

extern ConverterOptions Options;
extern String InputFileName;
extern String OutputFileName;

// Resets and fills the options and the file names; asks for missing names. A
// value option as the last word (no value follows) or a -scale that is no
// positive number ends the run with its error.
void ParseOptions(int count, char** words);

// The longest leading part of the word that forms a decimal number; 0.0 when
// the word starts with no number.
float DecimalValue(const String& word);

// True when the word is a decimal number with nothing but blanks (tab, carriage
// return and line feed among them) before or after it, whose float value is
// above 0 and finite: the only words that -scale takes.
bool IsScaleFactor(const String& word);

// Sleeps 1000 ms after a progress message when -readable is given.
void PauseReadable();
