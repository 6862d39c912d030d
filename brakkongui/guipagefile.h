#pragma once
// The .bgf page file: seven header lines, then one block of key lines per
// element in a fixed order. ParseGUIPage reads the text into a page
// description and checks every key and word; the manager's page reader then
// builds the elements from it. A broken file ends in GUIPageError, which
// carries the reporter, the message and the named value the reader reports.

#include <cstdint>
#include <vector>

#include "bkstring.h"
#include "textreader.h"

// "default" in a numeric or word key: keep the constructor's value.
constexpr int8_t GUIPAGE_KEEP = -1;

struct GUIELEMENTDESC {
    String Type, Name, Group, Parent, Text;
    uint64_t Style = 0;
    int Enabled = 1;
    int X = 0, Y = 0;
    bool WidthDefault = true, HeightDefault = true;
    int Width = 0, Height = 0;
    int8_t TextAlign = GUIPAGE_KEEP;
    int8_t TextStyle = GUIPAGE_KEEP;
    bool ColorDefault = true;
    String Color;  // six hexadecimal digits
    // Keys of the element's own class.
    int8_t InputType = GUIPAGE_KEEP;
    int16_t MaxChars = 0;
    float MinValue = 0, MaxValue = 0, StepSize = 0, StartValue = 0;
    int8_t ShowValues = GUIPAGE_KEEP;
    int16_t MaxEntries = 0;
    int8_t Sort = GUIPAGE_KEEP;
    bool PictureDefault = true;
    String Picture;
    int32_t RenderMode = 0;  // 0: default
    float Alpha = 1.0f;
    int8_t ShowFrame = GUIPAGE_KEEP;
    int8_t ShowTextNames = GUIPAGE_KEEP;
    int8_t ShowPictures = GUIPAGE_KEEP;
};

struct GUIPAGEDESC {
    String Header[7];  // the seven header lines, as read
    std::vector<GUIELEMENTDESC> Elements;
};

struct GUIPageError {
    enum Kind { INT, STRING, ASSERT } Reporter;
    String Message;  // message, or the assertion's expression
    String Name;     // the named value's name
    String Value;    // the named value (STRING)
    int IntValue = 0;
};

// Reads the page from the reader's start; fileName goes into the messages.
GUIPAGEDESC ParseGUIPage(TextReader& in, const String& fileName);
// The same for a text held in memory.
GUIPAGEDESC ParseGUIPage(const char* text, int length, const String& fileName);

// The blinds word of header line 4 ("none", "full", "open", "tiny" in any case)
// as its blinds type; -1 for any other word.
int8_t BlindsTypeOfWord(const String& word);
// A header margin line: the lower-case word "default" gives the default,
// anything else reads as a number.
float MarginOfLine(const String& line, float defaultValue);
// The C library's reading of a decimal integer and a float from a value.
int ReadIntValue(const String& value);
float ReadFloatValue(const String& value);
