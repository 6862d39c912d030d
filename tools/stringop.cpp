/*
 * Works on value strings: space-separated tokens that are either a bare name or name=value, plus
 * assorted text helpers. FindValueName finds a name as a whole token, and the add, set, remove and
 * get functions build on it. Set removes the old token and appends a new one, which changes token
 * order. After a report through ErrorMessageString, the functions return a fallback such as "" or
 * the input.
 */
#include "stringop.h"

#include "fatalerror.h"

#include <cstdio>
#include <cstdlib>

// m counts the name characters matched so far. A match must start a token and be followed by the
// string's end, a blank or '='. For example, in "a=1 b", name "b" is found at 4.
int FindValueName(const String& values, const String& name)
{
    const size_t len = values.size();
    const size_t nameLen = name.size();
    if (nameLen == 0)
        return -1;
    size_t m = 0;
    int start = -1;
    for (size_t j = 0; j < len; ++j) {
        if (values[j] == name[m]) {
            if (m == 0 && j > 0 && values[j - 1] != ' ')
                continue;  // a token starts at 0 or after a blank
            if (j > 0 && values[j - 1] == '=') {
                m = 0;
                continue;
            }  // a value is no name
            if (m == 0)
                start = static_cast<int>(j);
            // For values "x=2 ab=5" and name "ab", the match ends at index 5 and values[6] is '=',
            // so start 4 is returned; in "abc", name "ab" fails at 'c' and matching restarts.
            if (m + 1 == nameLen) {
                if (j + 1 == len || values[j + 1] == ' ' || values[j + 1] == '=')
                    return start;
                m = 0;
                continue;
            }
            ++m;
        } else {
            m = 0;
        }
    }
    return -1;
}

bool HasValue(const String& values, const String& name) { return FindValueName(values, name) != -1; }

static String AppendToken(const String& values, const String& token)
{
    return values.empty() ? token : values + " " + token;
}

// A duplicate name would leave the later token unreachable, because FindValueName returns the
// first match; a blank would split the name into two tokens.
static void RequireNameForAdd(const String& values, const String& name, const char* presentMessage)
{
    if (HasValue(values, name))
        ErrorMessageString(presentMessage, "valuename", name, BKSourceName(__FILE__), __LINE__);
    if (name.find(' ') != String::npos)
        ErrorMessageString("Cannot add value to string!\nThe value's name shouldn't have any spaces!\n", "valuename",
                           name, BKSourceName(__FILE__), __LINE__);
}

String AddValue(const String& values, const String& name)
{
    RequireNameForAdd(values, name, "Cannot add value to value string!\nString value already contained!\n");
    return AppendToken(values, name);
}

String AddFloatValue(const String& values, const String& name, float value)
{
    RequireNameForAdd(values, name, "Cannot add float value to value string!\nString value already contained!\n");
    char number[64];
    // %f gives six decimals, so 1.5f is stored as "1.500000".
    std::snprintf(number, sizeof number, "%f", static_cast<double>(value));
    return AppendToken(values, name + "=" + number);
}

String AddStringValue(const String& values, const String& name, const String& value)
{
    RequireNameForAdd(values, name, "Cannot add float value to value string!\nString value already contained!\n");
    if (value.find(' ') != String::npos)
        ErrorMessageString("Cannot add string-value to value string!\nString-value shouldn't have any spaces!\n",
                           "stringval", value, BKSourceName(__FILE__), __LINE__);
    return AppendToken(values, name + "=" + value);
}

String RemoveValue(const String& values, const String& name)
{
    const int start = FindValueName(values, name);
    if (start == -1) {
        ErrorMessageString("Cannot remove value from value string!\nString is not contained!\n", "valuename", name,
                           BKSourceName(__FILE__), __LINE__);
        return values;
    }
    // The token runs from start to the next blank, and that blank is dropped with it. A trailing
    // blank left by removing the last token is trimmed, so removing "b" from "a b" gives "a".
    size_t end = values.find(' ', static_cast<size_t>(start));
    String result = values.substr(0, static_cast<size_t>(start));
    if (end != String::npos)
        result += values.substr(end + 1);
    if (!result.empty() && result.back() == ' ')
        result.pop_back();
    return result;
}

String SetFloatValue(const String& values, const String& name, float value)
{
    if (!HasValue(values, name))
        ErrorMessageString("Cannot set float value for value string!\nString value not contained!\n", "valuename", name,
                           BKSourceName(__FILE__), __LINE__);
    // The token moves to the end: setting "a" to 2 in "a=1 b" gives "b a=2.000000".
    return AddFloatValue(RemoveValue(values, name), name, value);
}

String SetStringValue(const String& values, const String& name, const String& value)
{
    if (!HasValue(values, name))
        ErrorMessageString("Cannot set float value for value string!\nString value not contained!\n", "valuename", name,
                           BKSourceName(__FILE__), __LINE__);
    return AddStringValue(RemoveValue(values, name), name, value);
}

// The value text of a present name followed by "="; "" after a report.
static String ValueText(const String& values, const String& name, const char* absentMessage, const char* noValueMessage)
{
    const int start = FindValueName(values, name);
    if (start == -1) {
        ErrorMessageString(absentMessage, "valuename", name, BKSourceName(__FILE__), __LINE__);
        return "";
    }
    // eq is the index just past the name; a bare name has a blank or the end of the string there
    // instead of '='.
    const size_t eq = static_cast<size_t>(start) + name.size();
    if (eq >= values.size() || values[eq] != '=') {
        ErrorMessageString(noValueMessage, "valuename", name, BKSourceName(__FILE__), __LINE__);
        return "";
    }
    const size_t end = values.find(' ', eq + 1);
    return values.substr(eq + 1, end == String::npos ? String::npos : end - eq - 1);
}

float GetFloatValue(const String& values, const String& name)
{
    const String text =
        ValueText(values, name, "Cannot return float value from value string!\nString is not contained!\n",
                  "Cannot return float value from value string!\nString isn't associated with a "
                  "float value!\n");
    return static_cast<float>(std::atof(text.c_str()));
}

String GetStringValue(const String& values, const String& name)
{
    return ValueText(values, name, "Cannot return string value from value string!\nString is not contained!\n",
                     "Cannot return string value from value string!\nString isn't associated with a string "
                     "value!\n");
}

// Counts the first token plus each blank followed by a non-blank, so "a  b" counts 2, while a
// leading blank adds one and " a" also counts 2.
int GetNumValues(const String& values)
{
    if (values.empty())
        return 0;
    int count = 1;
    for (size_t i = 0; i + 1 < values.size(); ++i)
        if (values[i] == ' ' && values[i + 1] != ' ')
            ++count;
    return count;
}

String GetValueAtIndex(const String& values, int index)
{
    size_t pos = 0;
    // Counts blanks until index of them are passed, leaving pos just past the last one. For
    // example, index 1 in "a=1 b" starts at 'b', and only the name part up to '=' is returned.
    for (int blanks = 0; blanks < index; ++pos) {
        if (pos >= values.size()) {
            ErrorMessageString("GetValueAtIndex failed!\nNumber of value substrings in string exceeded!\n", "str",
                               values, BKSourceName(__FILE__), __LINE__);
            return "";
        }
        if (values[pos] == ' ')
            ++blanks;
    }
    String result;
    while (pos < values.size() && values[pos] != ' ' && values[pos] != '=')
        result += values[pos++];
    return result;
}

int HexColorToInt(const String& text)
{
    if (text.size() != 6) {
        ErrorMessageString("Hex-xolor string must have length of 6 characters ('AABBCC')!\n", "str", text,
                           BKSourceName(__FILE__), __LINE__);
        return 0;
    }
    int result = 0;
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        int digit = 0;
        // Bytes 0x2A to 0x3F use their low four bits, so '0' to '9' give 0 to 9, and a character
        // in no range counts as digit 0. For example, "FF8000" gives 0xFF8000.
        if (c >= 0x2A && c <= 0x3F)
            digit = c & 0x0F;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        result = result * 16 + digit;
    }
    return result;
}

String IntToHexString(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%06x", static_cast<unsigned>(value));
    return text;
}

String ReplaceChar(const String& text, char from, char to)
{
    String result = text;
    for (char& c : result)
        if (c == from)
            c = to;
    return result;
}

String RemoveSignCodes(const String& text)
{
    String result;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash followed by '+' or '-' drops both characters: "a\+b" gives "ab".
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-')) {
            ++i;
            continue;
        }
        result += text[i];
    }
    return result;
}

bool HasBracketSuffix(const String& text)
{
    // True only when the text ends in ']' and has a '[' before that last character; "[]" counts
    // and gives empty content.
    return !text.empty() && text.back() == ']' && text.find('[') < text.size() - 1;
}

// A text without '[' gives the empty text (callers test HasBracketSuffix first).
String GetBracketContent(const String& text)
{
    const size_t open = text.find('[');
    if (open == String::npos || open + 1 >= text.size())
        return "";
    // Takes everything between the first '[' and the last character, so "ab[cd]" gives "cd".
    return text.substr(open + 1, text.size() - 1 - (open + 1));
}

// A text without '[' is returned whole.
String GetTextBeforeBracket(const String& text) { return text.substr(0, text.find('[')); }

static char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

String CapitalizeFirst(const String& text)
{
    String result = text;
    if (!result.empty())
        result[0] = UpperAscii(result[0]);
    return result;
}

String CapitalizeWords(const String& text)
{
    String result = text;
    // A letter starts a word only at index 0 or after a blank, so "a-b c" gives "A-b C".
    for (size_t i = 0; i < result.size(); ++i)
        if (i == 0 || result[i - 1] == ' ')
            result[i] = UpperAscii(result[i]);
    return result;
}

static bool IsWrapBreak(char c)
{
    return c == ' ' || c == '|' || c == '-' || c == ',' || c == '.' || c == '!' || c == '?' || c == '\t';
}

// Fills each line with up to maxChars characters and breaks after the last break character seen,
// keeping that character at the line's end; with none, it cuts at maxChars. A '|' in the text ends
// the line there without a second '|' being added. For "aaa bbb" with maxChars 5, the result is
// "aaa |bbb".
String WrapTextToLength(const String& text, int maxChars)
{
    // A limit below 1 becomes 1, so each pass takes at least one character and the loop advances.
    if (maxChars < 1)
        maxChars = 1;
    String result;
    const size_t len = text.size();
    size_t lineStart = 0;
    while (lineStart < len) {
        size_t pos = lineStart;
        int taken = 0;
        long breakPos = -1;
        bool endedAtBar = false;
        while (pos < len && taken < maxChars) {
            const char c = text[pos];
            if (IsWrapBreak(c))
                breakPos = static_cast<long>(pos);
            ++pos;
            ++taken;
            if (c == '|') {
                endedAtBar = true;
                break;
            }
        }
        if (pos >= len)
            break;  // the rest is copied below
        size_t next;
        if (breakPos >= 0) {
            result.append(text, lineStart, static_cast<size_t>(breakPos) - lineStart + 1);
            next = static_cast<size_t>(breakPos) + 1;
        } else {
            result.append(text, lineStart, pos - lineStart);
            next = pos;
        }
        if (!endedAtBar)
            result += '|';
        lineStart = next;
    }
    if (lineStart < len)
        result.append(text, lineStart, String::npos);
    return result;
}
