/*
 * Reads the next line or the next word from a file stream or from a text in memory, through one
 * template reader that works over either source with only Get and PutBack. ReadToken fills the
 * single static buffer, turns tabs into blanks, and stops at a line end, a '#', or TEXT_MAXLINE
 * characters. It swallows the rest of a line-end pair or comment and trims trailing blanks. The
 * four public readers only wrap a source around ReadToken, and LastReadCut records whether the
 * latest read of any of them stopped at the length limit before its input ended.
 */
#include "textfile.h"

namespace {

constexpr int CH_TAB = 9;
constexpr int CH_LF = 10;
constexpr int CH_CR = 13;
constexpr int CH_BLANK = 32;
constexpr int CH_COMMENT = '#';
constexpr int END_OF_INPUT = -1;

// One more than TEXT_MAXLINE so the terminating zero still fits after a full-length result.
char ResultBuffer[TEXT_MAXLINE + 1];
bool LastReadCut = false;

class StreamSource {
public:
    explicit StreamSource(std::FILE* stream) : f(stream) {}
    int Get() { return f ? std::fgetc(f) : END_OF_INPUT; }
    void PutBack(int c)
    {
        if (c != END_OF_INPUT)
            std::ungetc(c, f);
    }

private:
    std::FILE* f;
};

class MemorySource {
public:
    // Clamps the caller's position into 0..len (0 when len is negative) and writes it back,
    // because pos refers to the caller's variable; position 12 with length 10 becomes 10, so the
    // first Get returns END_OF_INPUT.
    MemorySource(const char* text, int& position, int length) : t(text), pos(position), len(length)
    {
        if (pos < 0)
            pos = 0;
        if (!t || pos > len)
            pos = len < 0 ? 0 : len;
    }
    int Get()
    {
        if (!t || pos >= len)
            return END_OF_INPUT;
        return static_cast<unsigned char>(t[pos++]);
    }
    // Steps back instead of storing c: callers only put back the byte they just read, which is the
    // byte at pos - 1.
    void PutBack(int c)
    {
        if (c != END_OF_INPUT && pos > 0)
            --pos;
    }

private:
    const char* t;
    int& pos;
    int len;
};

// After the first character of a line end: takes the second one only when it
// completes a CR LF or LF CR pair.
template <class Source>
void SkipLineEndPair(Source& in, int first)
{
    // For CR LF the LF is consumed; for CR CR the second CR goes back and ends the next line, so
    // an empty line is not lost.
    int c = in.Get();
    bool pair = (first == CH_CR && c == CH_LF) || (first == CH_LF && c == CH_CR);
    if (!pair)
        in.PutBack(c);
}

// Skips a comment up to its line end (CR or LF) and that line end.
template <class Source>
void SkipComment(Source& in)
{
    for (;;) {
        int c = in.Get();
        if (c == END_OF_INPUT)
            return;
        if (c == CH_CR || c == CH_LF) {
            SkipLineEndPair(in, c);
            return;
        }
    }
}

template <class Source>
const char* ReadToken(Source& in, bool word)
{
    int appended = 0;
    int significant = 0;
    LastReadCut = false;
    for (;;) {
        int c = in.Get();
        if (c == END_OF_INPUT)
            break;
        if (c == CH_TAB)
            c = CH_BLANK;
        if (c == CH_BLANK && appended == 0)
            continue;
        // In word mode a blank after content ends the word; blanks followed by a line end or a
        // comment are swallowed too, so the next word comes from the next line instead of an empty
        // result.
        if (word && c == CH_BLANK) {
            // The blank ends the word; look past the following blanks.
            int next;
            do
                next = in.Get();
            while (next == CH_BLANK || next == CH_TAB);
            if (next == CH_COMMENT)
                SkipComment(in);
            else if (next == CH_CR || next == CH_LF)
                SkipLineEndPair(in, next);
            else
                in.PutBack(next);
            break;
        }
        // Line ends and '#' are stored but never counted as significant, so the final terminator
        // drops them: "ab #x" stores "ab #", significant stops at 3 and the trim below leaves
        // "ab".
        ResultBuffer[appended++] = static_cast<char>(c);
        bool ends = c == 0 || c == CH_CR || c == CH_LF || c == CH_COMMENT;
        if (!ends)
            significant = appended;
        if (c == CH_COMMENT) {
            SkipComment(in);
            break;
        }
        if (c == CH_CR || c == CH_LF) {
            SkipLineEndPair(in, c);
            break;
        }
        // Peeks one more character to tell a cut line from input that simply ends here; a line end
        // just after the limit also counts as a cut, and the next read then returns empty.
        if (appended == TEXT_MAXLINE) {
            const int next = in.Get();
            in.PutBack(next);
            LastReadCut = next != END_OF_INPUT;
            break;
        }
    }
    while (significant > 0 && ResultBuffer[significant - 1] == CH_BLANK)
        --significant;
    ResultBuffer[significant] = 0;
    return ResultBuffer;
}

}  // namespace

const char* ReadLine(std::FILE* stream)
{
    StreamSource in(stream);
    return ReadToken(in, false);
}

const char* ReadWord(std::FILE* stream)
{
    StreamSource in(stream);
    return ReadToken(in, true);
}

const char* ReadLineFromMemory(const char* text, int& position, int length)
{
    MemorySource in(text, position, length);
    return ReadToken(in, false);
}

const char* ReadWordFromMemory(const char* text, int& position, int length)
{
    MemorySource in(text, position, length);
    return ReadToken(in, true);
}

bool LastTextReadWasCut() { return LastReadCut; }
