// The .bgf page file reader: header, element count and the element blocks.

#include "guipagefile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "guidefs.h"
#include "stringop.h"
#include "textfile.h"

namespace {

// Every read error message in this reader starts with this line; ExpectMessage and the class-key
// messages append the key and the file name to it.
constexpr const char* READ_ERROR = "Error while reading a BrakkonGUI file\n";

// One style word of a "Style:" value: the bit it sets through StyleBit and up to three element
// types that may carry it. Types is filled from the front, so a null entry ends the list and a
// null first entry allows every type.
struct StyleWord {
    const char* Word;
    int Bit;
    const char* Types[3];  // allowed "Type:" values; none listed: any
};

// Looked up by exact, case-sensitive word. Each bit number appears once here; bit 29
// (align_parentbottom) also sets STYLE_HALIGN_TOPARENT in ReadStyle.
constexpr StyleWord STYLE_WORDS[] = {
    {"button_mainselection", 0, {"GUIButton"}},
    {"button_back", 1, {"GUIButton"}},
    {"button_accept", 2, {"GUIButton"}},
    {"button_bottomspecial1", 3, {"GUIButton"}},
    {"button_bottomspecial2", 4, {"GUIButton"}},
    {"frame_invisible", 5, {"GUIFrame", "GUIRegisterCards", "GUIListBox"}},
    {"frame_borderonly", 6, {"GUIFrame", "GUIRegisterCards", "GUIListBox"}},
    {"frame_solidonly", 7, {"GUIFrame", "GUIRegisterCards", "GUIListBox"}},
    {"halign_toparent", 8, {}},
    {"valign_toparent", 9, {}},
    {"halign_righttolast", 10, {}},
    {"halign_righttolast_fix", 11, {}},
    {"valign_belowlast", 12, {}},
    {"valign_belowlast_fix", 13, {}},
    {"valign_abovelast", 14, {}},
    {"valign_abovelast_fix", 15, {}},
    {"picture_pulsate", 16, {"GUIPicture"}},
    {"picture_frameonselect", 17, {"GUIPicture"}},
    {"picture_frame", 18, {"GUIPicture"}},
    {"picture_alphadisabled", 19, {"GUIPicture"}},
    {"button_left", 20, {"GUIButton", "GUIPicture"}},
    {"button_right", 21, {"GUIButton"}},
    {"button_up", 22, {"GUIButton"}},
    {"button_down", 23, {"GUIButton"}},
    {"frame_fadeoutleft", 24, {"GUIFrame", "GUIRegisterCards", "GUIListBox"}},
    {"frame_fadeoutright", 25, {"GUIFrame", "GUIRegisterCards", "GUIListBox"}},
    {"frame_fadeouttop", 26, {"GUIFrame", "GUIRegisterCards", "GUIListBox"}},
    {"frame_fadeoutbottom", 27, {"GUIFrame", "GUIRegisterCards", "GUIListBox"}},
    {"frame_aligntopright", 28, {"GUIFrame", "GUIRegisterCards", "GUIListBox"}},
    {"align_parentbottom", 29, {}},
    {"halign_centerselected", 30, {}},
    {"valign_centerselected", 31, {}},
    {"noparenthide", 32, {}},
    {"button_bottomspecial3", 33, {"GUIButton"}},
    {"listbox_loose", 34, {"GUIListBox"}},
    {"hidedefaultgroup", 35, {}},
    {"label_subcaption", 36, {}},
    {"label_wordwrap", 37, {}},
    {"frame_hud", 38, {"GUIFrame", "GUIRegisterCards", "GUIListBox"}},
    {"frame_latefadein", 39, {"GUIFrame", "GUIRegisterCards", "GUIListBox"}},
    {"label_coloredcaption", 40, {}},
    {"button_smallselection", 41, {"GUIButton"}},
    {"widescreen_alignleft", 42, {}},
    {"widescreen_alignright", 43, {}},
    {"widescreen_aligncenter", 44, {}},
};

// The ten "Type:" values ReadElement accepts; six of them (GUIInputBox, GUISlider, GUIListBox,
// GUIPicture, GUIRegisterCards, GUISwitch) read further keys in ReadClassKeys, the others read
// none.
constexpr const char* ELEMENT_TYPES[] = {"GUILabel",    "GUIButton", "GUIFrame",   "GUIPicture",       "GUIChecker",
                                         "GUIInputBox", "GUISlider", "GUIListBox", "GUIRegisterCards", "GUISwitch"};

// Each Fail function builds a GUIPageError of one kind and throws it, so none returns. FailInt
// names the value "i" and carries the element index in IntValue.
[[noreturn]] void FailInt(const String& message, int i)
{
    GUIPageError e{GUIPageError::INT, message, "i", "", i};
    throw e;
}

// Carries the offending text in Value under the given name; IntValue stays 0.
[[noreturn]] void FailString(const String& message, const String& name, const String& value)
{
    GUIPageError e{GUIPageError::STRING, message, name, value, 0};
    throw e;
}

// The message holds the failed condition as expression text, with no name or value.
[[noreturn]] void FailAssert(const String& expression)
{
    GUIPageError e{GUIPageError::ASSERT, expression, "", "", 0};
    throw e;
}

// Only these two spellings count as default; "DEFAULT" does not.
bool IsDefault(const String& value) { return value == "default" || value == "Default"; }

// "true", "false" or default; anything else ends the read with the key's message.
int8_t ReadBoolean(const String& value, const char* key, const String& file)
{
    if (value == "true")
        return 1;
    if (value == "false")
        return 0;
    // GUIPAGE_KEEP (-1) tells the consumer to keep the element's own value, so the result has
    // three states: 1, 0 and -1.
    if (IsDefault(value))
        return GUIPAGE_KEEP;
    FailString(String(READ_ERROR) + "No boolean value at '" + key + "'!\nMust be 'true', 'false' or 'default'.\n" +
                   file,
               "TempString", value);
}

// Maps the render mode word to a shader constant; default gives 0, which the description treats as
// no render mode set.
int32_t ReadRenderMode(const String& value, const String& file)
{
    if (value == "solid")
        return SHADER_DIFFUSE;
    if (value == "add")
        return SHADER_ADDITIVEBLEND;
    if (IsDefault(value))
        return 0;
    FailString(String(READ_ERROR) + "Unknown value at 'Rendermode'!\nMust be 'solid', 'add' or 'default'.\n" + file,
               "TempString", value);
}

// The common start of a missing-key message; callers append the file name, e.g.
// ExpectMessage("Name:") + file.
String ExpectMessage(const char* key)
{
    return String(READ_ERROR) + "File interpreter expects '" + key + "', but string couldn't\nbe found.\nGUI file: ";
}

// Reads one key word and its value; a different word ends the read.
String ReadKey(TextReader& in, const char* key, const String& message, const String& file, int i)
{
    // The key word must match exactly, colon included; the value is whatever the reader's Line
    // returns after the word. The element index i goes into the error.
    if (in.Word() != key)
        FailInt(message + file, i);
    return in.Line();
}

// For the keys every element carries; the message is built from the key itself.
String ReadBaseKey(TextReader& in, const char* key, const String& file, int i)
{
    return ReadKey(in, key, ExpectMessage(key), file, i);
}

// The words of a "Style:" value, split at single blanks as the value reader
// does: the number of words counts runs of blanks once, the word at an index
// counts every blank.
uint64_t ReadStyle(const String& value, const String& type, const String& file)
{
    uint64_t flags = 0;
    // Only lower-case "default" means no style here, unlike IsDefault; "Default" is read as a
    // style word and matches no table entry.
    if (value == "default")
        return flags;
    const int count = GetNumValues(value);
    for (int index = 0; index < count; ++index) {
        size_t pos = 0;
        // Finds the start of word number index by skipping index blanks; running past the end with
        // blanks still to skip ends the read with the value reader's own message.
        for (int blanks = 0; blanks < index; ++pos) {
            if (pos >= value.size())
                FailString("GetValueAtIndex failed!\nNumber of value substrings in string exceeded!\n", "str", value);
            if (value[pos] == ' ')
                ++blanks;
        }
        String word;
        // A word ends at a blank, an '=' or the end of the value.
        while (pos < value.size() && value[pos] != ' ' && value[pos] != '=')
            word += value[pos++];

        const StyleWord* found = nullptr;
        // Linear search over the table; the words are unique, so at most one entry matches.
        for (const StyleWord& s : STYLE_WORDS)
            if (word == s.Word)
                found = &s;
        if (!found)
            FailString("Unknown style flag!\nSourceFile: " + file, "FlagString", word);
        // A restricted word needs the element's type among those listed; the assertion text names
        // them all, e.g. for frame_hud: TempString == "GUIFrame" || TempString ==
        // "GUIRegisterCards" || TempString == "GUIListBox".
        if (found->Types[0]) {
            bool allowed = false;
            String condition;
            for (const char* t : found->Types) {
                if (!t)
                    break;
                if (type == t)
                    allowed = true;
                if (!condition.empty())
                    condition += " || ";
                condition += String("TempString == \"") + t + "\"";
            }
            if (!allowed)
                FailAssert(condition);
        }
        // Flags accumulate with OR, so a repeated word sets nothing new. Worked: "halign_toparent
        // valign_belowlast" sets bits 8 and 12.
        flags |= StyleBit(found->Bit);
        // align_parentbottom implies halign_toparent: its value always carries both bits.
        if (found->Bit == 29)
            flags |= STYLE_HALIGN_TOPARENT;
    }
    return flags;
}

// A default size leaves size untouched, so the description keeps its zero and the flag tells the
// builder to keep its own size.
void ReadSize(const String& value, bool& isDefault, int& size)
{
    isDefault = IsDefault(value);
    if (!isDefault)
        size = ReadIntValue(value);
}

// Reads the keys that follow "TextColor:" for the element's class, in a fixed order per class; for
// a type with no branch nothing more is read, so its next block starts right after "TextColor:".
void ReadClassKeys(TextReader& in, GUIELEMENTDESC& e, const String& file, int i)
{
    auto objectKey = [&](const char* object, const char* key) {
        return String(READ_ERROR) + "File interpreter expects beim " + object + "-Objekt die Eigenschaft '" + key +
               "\n', but string couldn't be found.\nGUI file: ";
    };
    if (e.Type == "GUIInputBox") {
        const String type = ReadKey(in, "InputType:", objectKey("InputBox", "InputType:"), file, i);
        static const char* const types[] = {"numbers",   "filename", "posnumbers", "floats",
                                            "ipaddress", "password", "everything"};
        // Starts at GUIPAGE_KEEP so default keeps the box's own type; a listed word stores its
        // index, 0 for numbers up to 6 for everything.
        e.InputType = GUIPAGE_KEEP;
        bool known = IsDefault(type);
        for (int8_t t = 0; t < 7; ++t)
            if (type == types[t])
                e.InputType = t, known = true;
        if (!known)
            FailString(String(READ_ERROR) + "Unknown input type at 'InputType'!\n" + file, "TempString", type);
        // The value is read as int and narrowed to int16_t; a non-numeric value reads as 0.
        e.MaxChars = static_cast<int16_t>(
            ReadIntValue(ReadKey(in, "MaxChars:",
                                 String(READ_ERROR) + "File interpreter expects 'MaxChars:' beim InputBox-Objekt\n, "
                                                      "but string couldn't be found.\nGUI file: ",
                                 file, i)));
    } else if (e.Type == "GUISlider") {
        // The four slider values go through strtof, so a value with no number gives 0 rather than
        // an error.
        e.MinValue = ReadFloatValue(ReadKey(in, "MinValue:", objectKey("Slider", "MinValue:"), file, i));
        e.MaxValue = ReadFloatValue(ReadKey(in, "MaxValue:", objectKey("Slider", "MaxValue:"), file, i));
        e.StepSize = ReadFloatValue(ReadKey(in, "StepSize:", objectKey("Slider", "StepSize:"), file, i));
        e.StartValue = ReadFloatValue(ReadKey(in, "StartValue:", objectKey("Slider", "StartValue:"), file, i));
        e.ShowValues =
            ReadBoolean(ReadKey(in, "ShowValues:", objectKey("Slider", "ShowValues:"), file, i), "ShowValues", file);
    } else if (e.Type == "GUIListBox") {
        e.MaxEntries = static_cast<int16_t>(
            ReadIntValue(ReadKey(in, "MaxEntries:", objectKey("ListBox", "MaxEntries:"), file, i)));
        e.Sort = ReadBoolean(ReadKey(in, "Sort:", objectKey("ListBox", "Sort:"), file, i), "Sort", file);
    } else if (e.Type == "GUIPicture") {
        const String picture =
            ReadKey(in, "Picture:",
                    String(READ_ERROR) + "File interpreter expects beim Bild-Objekt den Dateinamen bei 'Picture:'\n, "
                                         "but string couldn't be found.\nGUI file: ",
                    file, i);
        // A default picture leaves Picture empty and sets PictureDefault.
        e.PictureDefault = IsDefault(picture);
        if (!e.PictureDefault)
            e.Picture = picture;
        e.RenderMode =
            ReadRenderMode(ReadKey(in, "Rendermode:",
                                   String(READ_ERROR) + "File interpreter expects beim Bild-Objekt den Rendermodus bei "
                                                        "'Rendermode:'\n, but string couldn't be found.\nGUI file: ",
                                   file, i),
                           file);
        e.Alpha = ReadFloatValue(ReadKey(in, "Alpha:", objectKey("Bild", "Alpha:"), file, i));
    } else if (e.Type == "GUIRegisterCards") {
        e.ShowFrame = ReadBoolean(ReadKey(in, "ShowFrame:",
                                          String(READ_ERROR) + "File interpreter expects 'ShowFrame:' at register card "
                                                               "object\n, but string couldn't be found.\nGUI file: ",
                                          file, i),
                                  "ShowFrame", file);
    } else if (e.Type == "GUISwitch") {
        auto switchKey = [&](const char* key) {
            return String(READ_ERROR) + "File interpreter expects '" + key +
                   "' at switch object\n, but string couldn't be found.\nGUI file: ";
        };
        e.ShowTextNames =
            ReadBoolean(ReadKey(in, "ShowTextNames:", switchKey("ShowTextNames:"), file, i), "ShowTextNames", file);
        e.ShowPictures =
            ReadBoolean(ReadKey(in, "ShowPictures:", switchKey("ShowPictures:"), file, i), "ShowPictures", file);
        e.RenderMode = ReadRenderMode(ReadKey(in, "Rendermode:", switchKey("Rendermode:"), file, i), file);
    }
}

// Reads one element block; the key order here is the file format, and a key out of order ends the
// read with the element index.
GUIELEMENTDESC ReadElement(TextReader& in, const String& file, int i)
{
    GUIELEMENTDESC e;
    // The line before "Next:" is skipped unread, so each block takes one line ahead of its Next:
    // marker.
    in.Line();
    if (in.Line() != "Next:")
        FailInt(ExpectMessage("Next:") + file, i);
    e.Type = ReadBaseKey(in, "Type:", file, i);
    e.Name = ReadBaseKey(in, "Name:", file, i);
    e.Group = ReadBaseKey(in, "Group:", file, i);
    e.Parent = ReadBaseKey(in, "Parent:", file, i);
    const String style = ReadBaseKey(in, "Style:", file, i);
    e.Text = ReadBaseKey(in, "Text:", file, i);
    // A default text becomes empty, so the element carries no caption.
    if (IsDefault(e.Text))
        e.Text.clear();
    // Style words are checked against the type before the type itself is checked, so an unknown
    // type with a type-restricted style word ends in the style assertion rather than the
    // unknown-type message.
    e.Style = ReadStyle(style, e.Type, file);

    bool known = false;
    for (const char* t : ELEMENT_TYPES)
        if (e.Type == t)
            known = true;
    if (!known)
        FailString(String(READ_ERROR) + "The object type in 'Name:' isn't known!\n" + file, "TempString", e.Type);

    // ReadIntValue turns a non-numeric value into 0, so only numbers other than 0 and 1 fail here.
    e.Enabled = ReadIntValue(ReadBaseKey(in, "Enabled:", file, i));
    if (e.Enabled != 0 && e.Enabled != 1)
        FailInt(String(READ_ERROR) + "'Enabled' must be 0 or 1.\nGUI file: " + file, i);
    e.X = ReadIntValue(ReadBaseKey(in, "X:", file, i));
    e.Y = ReadIntValue(ReadBaseKey(in, "Y:", file, i));
    ReadSize(ReadBaseKey(in, "Width:", file, i), e.WidthDefault, e.Width);
    ReadSize(ReadBaseKey(in, "Height:", file, i), e.HeightDefault, e.Height);

    const String align = ReadBaseKey(in, "TextAlign:", file, i);
    // A default alignment leaves TextAlign at GUIPAGE_KEEP.
    if (align == "left")
        e.TextAlign = ALIGN_LEFT;
    else if (align == "center")
        e.TextAlign = ALIGN_CENTER;
    else if (align == "right")
        e.TextAlign = ALIGN_RIGHT;
    else if (!IsDefault(align))
        FailString(String(READ_ERROR) + "Unknown text alignment in 'TextAlign'!\n" + file, "TempString", align);

    const String textStyle = ReadBaseKey(in, "TextStyle:", file, i);
    static const char* const styles[] = {"normal", "fat", "verybig", "tiny", "normaldrop", "normalframed"};
    // The index of the matching word becomes the text style, 0 for normal up to 5 for
    // normalframed; an unmatched word leaves GUIPAGE_KEEP, which is an error unless the word was
    // default.
    for (int8_t s = 0; s < 6; ++s)
        if (textStyle == styles[s])
            e.TextStyle = s;
    if (e.TextStyle == GUIPAGE_KEEP && !IsDefault(textStyle))
        FailString(String(READ_ERROR) + "Unknown text style in 'TextStyle'!\n" + file, "TempString", textStyle);

    const String color = ReadBaseKey(in, "TextColor:", file, i);
    e.ColorDefault = IsDefault(color);
    if (!e.ColorDefault) {
        // Only the length is checked here; the six characters are stored as text.
        if (color.size() != 6)
            FailString("Hex-xolor string must have length of 6 characters ('AABBCC')!\n", "str", color);
        e.Color = color;
    }
    ReadClassKeys(in, e, file, i);
    return e;
}

}  // namespace

// strtol reads leading digits and returns 0 when there are none; results beyond the int range,
// possible where long is wider than int, are clamped to INT_MAX or INT_MIN. Worked: "12px" gives
// 12, "abc" gives 0.
int ReadIntValue(const String& value)
{
    errno = 0;
    const long v = std::strtol(value.c_str(), nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

// strtof likewise: "0.5" gives 0.5, an empty or non-numeric value gives 0.
float ReadFloatValue(const String& value) { return std::strtof(value.c_str(), nullptr); }

int8_t BlindsTypeOfWord(const String& word)
{
    // Only ASCII letters are lowered, so "Full" and "FULL" both give 1.
    String lower = word;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (lower == "none")
        return 0;
    if (lower == "full")
        return 1;
    if (lower == "open")
        return 2;
    if (lower == "tiny")
        return 3;
    return -1;
}

float MarginOfLine(const String& line, float defaultValue)
{
    // Only the exact lower-case word selects the default; "Default" goes to strtof and gives 0.
    return line == "default" ? defaultValue : ReadFloatValue(line);
}

GUIPAGEDESC ParseGUIPage(TextReader& in, const String& fileName)
{
    GUIPAGEDESC page;
    // The seven header lines are kept as read and not checked here.
    for (String& line : page.Header)
        line = in.Line();

    int count = 0;
    // First pass: counts the lines equal to "Next:" up to the end of the text; the count is
    // checked before any element is read.
    while (!in.AtEnd())
        if (in.Line() == "Next:")
            ++count;
    if (count <= 0)
        FailAssert("NumObjects > 0");
    // This error carries the count under the name NumObjects.
    if (count > MAX_GUI_OBJECTS)
        throw GUIPageError{GUIPageError::INT,
                           String(READ_ERROR) + "A page holds at most 128 objects!\nGUI file: " + fileName,
                           "NumObjects", "", count};

    // Second pass: back to the start, skip the seven header lines again, then read exactly count
    // blocks; lines after the last block are not read.
    in.Rewind();
    for (int i = 0; i < 7; ++i)
        in.Line();
    for (int i = 0; i < count; ++i)
        page.Elements.push_back(ReadElement(in, fileName, i));
    return page;
}

// Wraps the in-memory text in a reader and parses it from its start.
GUIPAGEDESC ParseGUIPage(const char* text, int length, const String& fileName)
{
    TextReader in(text, length);
    return ParseGUIPage(in, fileName);
}
