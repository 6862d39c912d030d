/*
 * Reads the command-line words into the global Options and the two file names, then asks at the
 * console for any name still missing. Flag options come from kSwitches and set a bool member
 * through a member pointer. Value options come from kValues and read the next word as a float.
 * DecimalValue and IsScaleFactor share the LeadingNumber scan, so both agree on where a number
 * ends. Each ParseOptions call starts again from the default options.
 */
#include "mcoptions.h"

#include "mcconsole.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

ConverterOptions Options;
String InputFileName;
String OutputFileName;

namespace {

// One flag option. word must match the whole command-line word exactly, flag is the member set to
// true, and echo is printed after "Passed options:".
struct Switch {
    const char* word;
    bool ConverterOptions::*flag;
    const char* echo;
};

// Searched in order with strcmp, and the first exact match wins. ParseOptions gives -swap and -max
// extra handling by comparing the member pointer, so moving their rows changes nothing.
const Switch kSwitches[] = {
    {"-ignoredupl", &ConverterOptions::ignoredupl, "ignoreduplicate, "},
    {"-sgs", &ConverterOptions::sgs, "smoothinggroups, "},
    {"-swap", &ConverterOptions::swap, "swappolyorder, "},
    {"-owrite", &ConverterOptions::owrite, "overwrite, "},
    {"-readable", &ConverterOptions::readable, "readable, "},
    {"-max", &ConverterOptions::max, "max, "},
    {"-mirrorx", &ConverterOptions::mirrorx, "mirrorx, "},
    {"-mirrory", &ConverterOptions::mirrory, "mirrory, "},
    {"-mirrorz", &ConverterOptions::mirrorz, "mirrorz, "},
    {"-notex", &ConverterOptions::notex, "notex, "},
    {"-flares", &ConverterOptions::flares, "flares, "},
    {"-shadertest", &ConverterOptions::shadertest, "shadertest, "},
};

// One option that takes the next command-line word as its float value. label is printed before
// that word.
struct Value {
    const char* word;
    float ConverterOptions::*value;
    const char* label;
};

const Value kValues[] = {
    {"-scale", &ConverterOptions::scale, "scaling = "},
    {"-lowertopbound", &ConverterOptions::lowertopbound, "lowertopbound = "},
    {"-liftbottombound", &ConverterOptions::liftbottombound, "liftbottombound = "},
};

// A half-open range [begin, end) of character positions in the scanned word.
struct NumberSpan {
    size_t begin = 0;
    size_t end = 0;  // begin == end: the word starts with no number
};

// The longest leading part of the word (after blanks) that forms a decimal number.
NumberSpan LeadingNumber(const String& word)
{
    // The scan is an optional sign, then digits, then an optional '.' and more digits. For example
    // "  -0.5abc" gives begin 2 and end 6.
    size_t i = 0;
    while (i < word.size() && std::isspace(static_cast<unsigned char>(word[i])))
        ++i;
    const size_t start = i;
    if (i < word.size() && (word[i] == '+' || word[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < word.size() && std::isdigit(static_cast<unsigned char>(word[i])))
        ++i, ++digits;
    if (i < word.size() && word[i] == '.') {
        ++i;
        while (i < word.size() && std::isdigit(static_cast<unsigned char>(word[i])))
            ++i, ++digits;
    }
    // At least one digit, before or after the point, is needed. "-", "." and "+." give an empty
    // span at the first non-blank.
    if (digits == 0)
        return {start, start};
    // The exponent counts only when a digit follows 'e' and its optional sign. "2e" keeps the span
    // "2", and "1.5e-3x" takes "1.5e-3".
    if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
        size_t j = i + 1;
        if (j < word.size() && (word[j] == '+' || word[j] == '-'))
            ++j;
        if (j < word.size() && std::isdigit(static_cast<unsigned char>(word[j]))) {
            while (j < word.size() && std::isdigit(static_cast<unsigned char>(word[j])))
                ++j;
            i = j;
        }
    }
    return {start, i};
}

}  // namespace

// strtod sees only the span's substring, so trailing text is ignored. "0,5" reads as 0 and "2x"
// reads as 2.
float DecimalValue(const String& word)
{
    const NumberSpan n = LeadingNumber(word);
    if (n.begin == n.end)
        return 0.0f;
    return static_cast<float>(std::strtod(word.substr(n.begin, n.end - n.begin).c_str(), nullptr));
}

bool IsScaleFactor(const String& word)
{
    const NumberSpan n = LeadingNumber(word);
    if (n.begin == n.end)
        return false;
    // Blanks may follow the number as they may lead it: the last word of a
    // script line with CR LF ends in a carriage return.
    for (size_t i = n.end; i < word.size(); ++i)
        if (!std::isspace(static_cast<unsigned char>(word[i])))
            return false;
    // Only blanks follow the span, so strtod reads exactly that span. "1e999" becomes infinite and
    // is refused, as are "0" and "-2".
    const float value = static_cast<float>(std::strtod(word.c_str() + n.begin, nullptr));
    return std::isfinite(value) && value > 0.0f;
}

void PauseReadable()
{
    if (Options.readable)
        PauseMilliseconds(1000);
}

// words[0] is skipped. Unknown words are ignored and not echoed. For swapWinding the order
// matters: "-swap -max" leaves it false, while "-max -swap" leaves it true.
void ParseOptions(int count, char** words)
{
    Options = ConverterOptions();
    std::ostream& out = Console();
    out << "\n\nPassed options: ";
    SetConsoleColour(4);
    for (int i = 1; i < count; ++i) {
        const char* word = words[i];
        // word[1] tells "-in" from "-out". As the last word, the option sets an empty name, which
        // is asked for later. The ++i then ends the loop.
        if (std::strcmp(word, "-in") == 0 || std::strcmp(word, "-out") == 0) {
            String& name = word[1] == 'i' ? InputFileName : OutputFileName;
            name = i + 1 < count ? words[i + 1] : "";
            ++i;
            continue;
        }
        bool done = false;
        for (const Switch& s : kSwitches)
            if (std::strcmp(word, s.word) == 0) {
                Options.*s.flag = true;
                if (s.flag == &ConverterOptions::swap)
                    Options.swapWinding = true;
                if (s.flag == &ConverterOptions::max)
                    Options.swapWinding = !Options.swapWinding;
                out << s.echo;
                done = true;
                break;
            }
        if (done)
            continue;
        for (const Value& v : kValues)
            if (std::strcmp(word, v.word) == 0) {
                // A script that lost the value would otherwise get a model at
                // the wrong size or with the wrong box.
                if (i + 1 >= count)
                    EndWithError(String("Value of option ") + word + " is missing!\n");
                // The value is stored and echoed before the scale check, so a bad -scale is
                // printed and then ends the run.
                Options.*v.value = DecimalValue(words[i + 1]);
                out << v.label << words[i + 1] << ", ";
                // A decimal comma or a word that is no number would make every vertex 0.
                if (v.value == &ConverterOptions::scale && !IsScaleFactor(words[i + 1]))
                    EndWithError(String(word) + " " + words[i + 1] +
                                 ": the scale must be a positive number, such as 0.5 or 2\n");
                // Skips the value word so it is not read as an option.
                ++i;
                break;
            }
    }
    // Either name may be empty, even after -in/-out as the last word. Then one notice is printed
    // and each empty name is read from the console.
    if (InputFileName.empty() || OutputFileName.empty())
        out << "\nFile arguments are missing!\n\n";
    if (InputFileName.empty()) {
        out << "\n-> input-3DS model : ";
        SetConsoleColour(5);
        InputFileName = ReadConsoleWord();
        SetConsoleColour(4);
    }
    if (OutputFileName.empty()) {
        out << "\n-> output-P3D model : ";
        SetConsoleColour(5);
        OutputFileName = ReadConsoleWord();
        SetConsoleColour(4);
    }
    out << "\n\n";
}
