// The stunt file's reader and writer.
#include "stuntsets.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "textnumber.h"

STUNTSINFO StuntsInfo;

namespace {

constexpr const char* STUNT_FILE_HEADER = "Brakkon tile's stunt definitions";
constexpr const char* LINE_END = "\r\n";

// The C library's atoi, held to the range of a 32-bit int.
int32_t IntOfText(const char* text)
{
    errno = 0;
    long long v = std::strtoll(text, nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int32_t>(v);
}

// Whether the text reads as a finite number; text that is no number reads as
// 0, as with the C library's atof.
bool IsFiniteNumber(const String& text) { return std::isfinite(std::strtod(text.c_str(), nullptr)); }

String Format(const char* format, double value)
{
    char text[512];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

String Triple(const BK3DVECTOR& v)
{
    return Format("%2.1f", v.x) + " " + Format("%2.1f", v.y) + " " + Format("%2.1f", v.z);
}

class StuntText {
public:
    explicit StuntText(TextReader& in) : In(in) {}
    // The line reader's result ends at a NUL byte of the file; what stands
    // before it is trimmed like a whole line.
    String Line()
    {
        String line = In.Line();
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        return line;
    }
    String Word() { return In.Word(); }
    bool AtEnd() { return In.AtEnd(); }

private:
    TextReader& In;
};

// An optional sign and decimal digits, nothing else.
bool IsWholeNumber(const String& text)
{
    const size_t digits = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    return text.size() > digits && text.find_first_not_of("0123456789", digits) == String::npos;
}

}  // namespace

STUNTFILEREAD ReadStuntFile(TextReader& reader)
{
    STUNTFILEREAD r;
    StuntText in(reader);
    in.Line();  // header
    const String count = in.Line();
    if (!IsWholeNumber(count)) {
        r.Status = STUNTFILEREAD::NO_COUNT;
        return r;
    }
    r.CountText = count;
    r.Count = IntOfText(count.c_str());
    if (r.Count < 0 || r.Count >= MAX_EDITOR_STUNT_SETS) {
        r.Status = STUNTFILEREAD::BAD_COUNT;
        return r;
    }
    const auto refuse = [&r](STUNTFILEREAD::Result status, int set) {
        r.Status = status;
        r.SetIndex = set;
        r.Sets.clear();
        return r;
    };
    // A file cut short inside a set would give the missing values as 0 or
    // empty: it is refused as cut short, also where the cut falls into the
    // "Next:" word.
    for (int i = 0; i < r.Count; ++i) {
        SINGLESTUNT s;
        in.Line();  // the empty line before the set
        const String next = in.Word();
        if (next != "Next:")
            return refuse(in.AtEnd() ? STUNTFILEREAD::ENDS_EARLY : STUNTFILEREAD::NO_NEXT, i);
        in.Line();  // the set's number
        in.Word();  // "ID:"
        s.StuntIdentifier = in.Line();
        in.Word();  // "Prev:"
        s.PrevStuntIdentifier = in.Line();
        if (s.StuntIdentifier == "auto")
            s.StuntIdentifier.clear();
        if (s.PrevStuntIdentifier == "none")
            s.PrevStuntIdentifier.clear();
        if (s.StuntIdentifier.size() > MAX_STUNT_ID_LENGTH) {
            r.Identifier = s.StuntIdentifier;
            return refuse(STUNTFILEREAD::LONG_IDENTIFIER, i);
        }
        bool finite = true;
        const auto number = [&r, &finite](const String& text) {
            if (finite && !IsFiniteNumber(text)) {
                finite = false;
                r.Number = text;
            }
            return TextToBoundedFloat(text);
        };
        for (int box = 0; box < 2; ++box) {
            s.Center[box].x = number(in.Word());
            s.Center[box].y = number(in.Word());
            s.Center[box].z = number(in.Word());
            s.Extension[box].x = number(in.Word());
            s.Extension[box].y = number(in.Word());
            s.Extension[box].z = number(in.Word());
        }
        s.TimeToPass = number(in.Line());
        if (!finite)
            return refuse(STUNTFILEREAD::NOT_FINITE, i);
        s.Score = IntOfText(in.Line().c_str());
        s.ScreenText = in.Line();
        if (in.AtEnd())  // not even the obsolete line is left
            return refuse(STUNTFILEREAD::ENDS_EARLY, i);
        in.Line();  // obsolete
        r.Sets.push_back(s);
    }
    return r;
}

STUNTFILEREAD ParseStuntFile(const char* text, int length)
{
    TextReader in(text, length);
    return ReadStuntFile(in);
}

String StuntFileBytes(const SINGLESTUNT* sets, int count)
{
    String t = String(STUNT_FILE_HEADER) + LINE_END + IntToString(count) + LINE_END + LINE_END;
    for (int i = 0; i < count; ++i) {
        const SINGLESTUNT& s = sets[i];
        t += "Next: " + IntToString(i + 1) + LINE_END;
        t += "ID: " + (s.StuntIdentifier.empty() ? String("auto") : s.StuntIdentifier) +
             "              # stunt identifier string (or 'auto')" + LINE_END;
        t += "Prev: " + (s.PrevStuntIdentifier.empty() ? String("none") : s.PrevStuntIdentifier) +
             "            # previous stunt required to be completed (or 'none')" + LINE_END;
        t += Triple(s.Center[0]) + "                 # box 1 center position" + LINE_END;
        t += Triple(s.Extension[0]) + "              # box 1 extensions" + LINE_END;
        t += Triple(s.Center[1]) + "                 # box 2 center position" + LINE_END;
        t += Triple(s.Extension[1]) + "              # box 2 extensions" + LINE_END;
        t += Format("%1.1f", s.TimeToPass) + "                  # maximum time to pass both boxes" + LINE_END;
        t += IntToString(s.Score) + "                       # score" + LINE_END;
        t += s.ScreenText + "             # stunt name displayed on screen" + LINE_END;
        t += String("1            # obsolete, should be 1") + LINE_END;
        t += LINE_END;
    }
    return t;
}
