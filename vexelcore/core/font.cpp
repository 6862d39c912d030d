/*
 * Turns a font database entry and a width file into a FONTINFO's metrics, glyph advances and
 * texture coordinates, then measures, wraps and shortens text in that font. SetFontMetrics must
 * run before SetFontWidths, because SetFontWidths reads CellWidth and the glyph box kept in slot 0
 * of the U and V arrays. The text functions share one escape scheme: a backslash starts a two-byte
 * code, and only "\+" and "\-" change the running scale, by 1.3 and 0.7692.
 */
#include "font.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "enginechecks.h"
#include "textfile.h"

namespace {

// A size of 16 in a font whose Size is 12 gives 1.333; size 0 keeps the scale at 1.
float ScaleOf(const FONTINFO& font, float size) { return size == 0 ? 1.0f : size / font.Size; }

// These are the soft break points for FitTextToWidth; the break character stays at the end of its
// line.
bool IsBreakChar(char c) { return c == ' ' || c == '|' || c == '-' || c == '!' || c == '?' || c == '\t'; }

}  // namespace

FONTDBENTRY ParseFontDatabaseEntry(const String& line)
{
    FONTDBENTRY entry;
    int pos = 0;
    const int length = static_cast<int>(line.size());
    // Each read moves pos past one word, so the texture, the nine numbers and the outline keyword
    // are taken in line order.
    entry.Texture = ReadWordFromMemory(line.c_str(), pos, length);
    for (float& v : entry.Numbers)
        v = static_cast<float>(std::atof(ReadWordFromMemory(line.c_str(), pos, length)));
    entry.Outline = ReadLineFromMemory(line.c_str(), pos, length);
    return entry;
}

void SetFontMetrics(FONTINFO& font, const float n[FONT_DATABASE_NUMBERS])
{
    font.Size = n[0];
    font.CellWidth = n[1] * font.Size;
    font.Slant = n[2] * font.CellWidth;
    font.Spacing = n[3] * font.CellWidth;
    font.LineGap = n[4] * font.Size;
    // Slot 0 holds the glyph box as fractions of a cell until SetFontWidths uses it: a value of 2
    // gives 0.125.
    font.U1[0] = n[5] * 0.0625f;
    font.V1[0] = n[6] * 0.0625f;
    font.U2[0] = n[7] * 0.0625f;
    font.V2[0] = n[8] * 0.0625f;
}

bool SetFontOutline(FONTINFO& font, const String& keyword)
{
    if (keyword == "noframe")
        font.Outline = FONT_NOFRAME;
    else if (keyword == "frame")
        font.Outline = FONT_FRAME;
    else if (keyword == "drop")
        font.Outline = FONT_DROP;
    else
        return false;
    return true;
}

void SetFontWidths(FONTINFO& font, const uint8_t widths[FONT_WIDTH_FILE_SIZE])
{
    // The box is read once; the loop skips code 0, so that code's U and V stay the box itself.
    const float left = font.U1[0], top = font.V1[0], right = font.U2[0], bottom = font.V2[0];
    for (int k = 0; k < FONT_CODES; ++k) {
        // A byte of 14 in a font with CellWidth 12 gives an advance of 14 * 12 / 14 / 6 = 2.
        font.CharWidth[k] = static_cast<float>(widths[k]) * font.CellWidth / 14.0f / 6.0f;
        if (k == 0)
            continue;
        // Code 65 sits at column 1, row 4, so with left 0.125 its U1 is 1.125 / 16 = 0.0703.
        const float col = static_cast<float>(k % 16), row = static_cast<float>(k / 16);
        font.U1[k] = (col + left) / 16.0f;
        font.U2[k] = (col + right) / 16.0f;
        font.V1[k] = (row + top) / 16.0f;
        font.V2[k] = (row + bottom) / 16.0f;
    }
}

float GetCharWidth(const FONTINFO& font, unsigned char c, float size)
{
    return ScaleOf(font, size) * font.CharWidth[c];
}

float GetTextWidth(const FONTINFO& font, const String& text, float size)
{
    float f = ScaleOf(font, size);
    float sum = 0;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A trailing backslash counts as code 0's width; any other code byte is skipped and adds
        // no width.
        if (c == '\\') {
            if (i + 1 >= n) {
                sum += f * font.CharWidth[0];
                continue;
            }
            const char code = text[++i];
            if (code == '+')
                f *= 1.3f;
            else if (code == '-')
                f *= 0.7692f;
            continue;
        }
        sum += f * font.CharWidth[c];
    }
    if (n == 0)
        return 0;
    // Spacing is added n - 1 times at the scale in force at the end: "AB" with widths 5 and 5,
    // spacing 1 and size 0 measures 11.
    return sum + static_cast<float>(n - 1) * f * font.Spacing;
}

String FitTextToWidth(const FONTINFO& font, const String& text, float size, float maxWidth)
{
    // f is not reset between lines, so a size code keeps its effect on every later line.
    float f = ScaleOf(font, size);
    const size_t n = text.size();
    String out;
    size_t pos = 0;
    while (pos < n) {
        float w = 0;
        size_t i = pos;
        long brk = -1;
        bool endedAtBar = false;
        // The byte that brings w to maxWidth or past it is still taken into the line.
        while (i < n && w < maxWidth) {
            auto c = static_cast<unsigned char>(text[i]);
            if (c == '\\') {
                const char code = i + 1 < n ? text[i + 1] : '\0';
                if (code == '+' || code == '-') {
                    f *= code == '+' ? 1.3f : 0.7692f;
                    ++i;
                    // The code byte is then measured as '+' or '-', and '-' can become a break
                    // point.
                    c = static_cast<unsigned char>(code);
                } else {
                    i += 2;
                    continue;
                }
            }
            if (IsBreakChar(static_cast<char>(c)))
                brk = static_cast<long>(i);
            w += (font.CharWidth[c] + font.Spacing) * f;
            ++i;
            // When the latest break is a bar, the line ends there, and since the bar is already in
            // the text no extra one is appended.
            if (c == '|' && brk == static_cast<long>(i - 1)) {
                endedAtBar = true;
                break;
            }
        }
        if (i == pos)
            ++i;  // a width too small for one character: one character a line
        // With width 10 and every byte 3 wide including spacing, "ab cd" stops at i = 4, breaks
        // after the space at 2, and yields "ab |cd".
        if (i >= n) {
            out.append(text, pos, String::npos);
            break;
        }
        if (brk >= 0) {
            out.append(text, pos, static_cast<size_t>(brk) + 1 - pos);
            pos = static_cast<size_t>(brk) + 1;
        } else {
            // With no break character, the line is cut hard where measuring stopped.
            out.append(text, pos, i - pos);
            pos = i;
        }
        if (!endedAtBar)
            out += '|';
    }
    return out;
}

const char* FitTextToWidthBuffer(const FONTINFO& font, const char* text, float size, float maxWidth)
{
    // The buffer is static, so the returned pointer holds only until the next call.
    static char buffer[FIT_TEXT_BUFFER_SIZE];
    const String fitted = FitTextToWidth(font, text, size, maxWidth);
    const size_t len = std::min(fitted.size(), FIT_TEXT_BUFFER_SIZE - 1);
    std::memcpy(buffer, fitted.data(), len);
    buffer[len] = '\0';
    return buffer;
}

String ShortenTextToWidth(const FONTINFO& font, const String& text, float size, float maxWidth)
{
    float width = GetTextWidth(font, text, size);
    if (width <= maxWidth)
        return text;
    BKASSERT_TEXT(text.size() > 3, "str.length() > 3");
    const float f = ScaleOf(font, size);
    const float dots = 3 * (font.CharWidth[static_cast<unsigned char>('.')] + font.Spacing) * f;
    size_t keep = text.size();
    // Bytes are dropped from the end, each taking back its advance and spacing, until the text
    // plus three dots fits; keep can reach 0, which leaves "..." alone.
    while (keep > 0 && width + dots > maxWidth) {
        --keep;
        width -= (font.CharWidth[static_cast<unsigned char>(text[keep])] + font.Spacing) * f;
    }
    return text.substr(0, keep) + "...";
}
