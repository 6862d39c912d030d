/*
 * Checks the text readers, which work either from memory with a position and a length or from a
 * FILE stream. Lines lose any comment after '#', tabs become blanks and outer blanks go, and CR
 * LF, bare LF, bare CR and LF CR each end a line. The same case table runs through both kinds of
 * reader, which must agree. Reads stop at TEXT_MAXLINE characters, and LastTextReadWasCut tells
 * whether the last read stopped there.
 */
#include "textfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum class Mode { Line, Word };

// Every result until the position reaches the end of the text.
std::vector<std::string> ReadAll(const std::string& text, Mode mode)
{
    std::vector<std::string> out;
    // Each read advances pos. The loop relies on every read consuming at least one character while
    // text remains, or it would never end.
    int pos = 0;
    int len = static_cast<int>(text.size());
    while (pos < len) {
        out.push_back(mode == Mode::Line ? ReadLineFromMemory(text.data(), pos, len)
                                         : ReadWordFromMemory(text.data(), pos, len));
    }
    return out;
}

// The same through a stream, until the end-of-file indicator is set.
std::vector<std::string> ReadAllFromStream(const std::string& text, Mode mode)
{
    std::vector<std::string> out;
    std::FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    for (;;) {
        // One character is peeked and pushed back, so the loop ends exactly when the stream is
        // empty instead of making one more read at the end.
        int c = std::fgetc(f);
        if (c == EOF)
            break;
        std::ungetc(c, f);
        out.push_back(mode == Mode::Line ? ReadLine(f) : ReadWord(f));
    }
    std::fclose(f);
    return out;
}

struct Case {
    const char* what;
    std::string text;
    Mode mode;
    std::vector<std::string> expected;
};

const std::vector<Case>& Cases()
{
    // In the NUL case the text is 10 bytes with a NUL after "ab". The read gives "ab", skips the
    // rest of that line through its CR LF, and the next read gives "ef".
    static const std::vector<Case> cases = {
        {"comment and blanks cut", "  key = value  # note\r\nnext\r\n", Mode::Line, {"key = value", "next"}},
        {"tab becomes blank", "a\tb\r\n", Mode::Line, {"a b"}},
        {"blanks and tabs only", " \t \t\r\nx\r\n", Mode::Line, {"", "x"}},
        {"bare LF keeps first character", "first\nsecond\nthird\n", Mode::Line, {"first", "second", "third"}},
        {"bare CR keeps first character", "first\rsecond\r", Mode::Line, {"first", "second"}},
        {"LF CR pair", "a\n\rb\n\r", Mode::Line, {"a", "b"}},
        {"empty lines", "\r\n\r\nz\r\n", Mode::Line, {"", "", "z"}},
        {"comment line under LF", "# c\nvalue\n", Mode::Line, {"", "value"}},
        {"NUL ends the text, rest of line consumed", std::string("ab\0cd\r\nef\r\n", 10), Mode::Line, {"ab", "ef"}},
        {"no final line end", "last", Mode::Line, {"last"}},
        {"words over lines", "alpha  beta\r\ngamma\r\n", Mode::Word, {"alpha", "beta", "gamma"}},
        {"word then comment", "alpha # remark\r\nbeta\r\n", Mode::Word, {"alpha", "beta"}},
        {"empty line gives empty word", "\r\nx\r\n", Mode::Word, {"", "x"}},
        {"comment-only line gives empty word", "# only\r\nx\r\n", Mode::Word, {"", "x"}},
        {"words with tabs", "\tName\t1.5\r\n", Mode::Word, {"Name", "1.5"}},
        {"words under bare LF", "alpha beta\ngamma \ndelta\n", Mode::Word, {"alpha", "beta", "gamma", "delta"}},
    };
    return cases;
}

}  // namespace

TEST(TextFile, MemoryReadersFollowTheTextConventions)
{
    for (const Case& c : Cases())
        EXPECT_EQ(ReadAll(c.text, c.mode), c.expected) << c.what;
}

TEST(TextFile, StreamReadersMatchTheMemoryReaders)
{
    for (const Case& c : Cases())
        EXPECT_EQ(ReadAllFromStream(c.text, c.mode), c.expected) << c.what;
}

TEST(TextFile, LongLineComesBackInTwoParts)
{
    // 5000 characters come back as TEXT_MAXLINE and then 905, so here TEXT_MAXLINE is 5000 minus
    // 905.
    std::string text = std::string(5000, 'x') + "\r\n";
    std::vector<std::string> got = ReadAll(text, Mode::Line);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], std::string(TEXT_MAXLINE, 'x'));
    EXPECT_EQ(got[1], std::string(905, 'x'));
}

// A read that stops at the limit before its line ends says so: what is left
// of the line, if only its line end, comes back as the next line.
TEST(TextFile, AReadStoppedAtTheLimitIsTold)
{
    // Exactly TEXT_MAXLINE characters followed by anything, even only a line end or a comment,
    // count as cut. Input that ends at the limit, or a line one short of it, does not.
    const std::string full(TEXT_MAXLINE, 'x');
    const struct {
        std::string text;
        Mode mode;
        bool cut;
    } cases[] = {
        {full + "x\r\nnext\r\n", Mode::Line, true},
        {full + "\r\nnext\r\n", Mode::Line, true},
        {full + "# note\r\n", Mode::Line, true},
        {full + "yy next\r\n", Mode::Word, true},
        {full, Mode::Line, false},  // the input ends with the limit: nothing is left
        {full.substr(1) + "\r\nnext\r\n", Mode::Line, false},
        {"short\r\n", Mode::Word, false},
    };
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.text.size()) + (c.mode == Mode::Line ? " line" : " word");
        int pos = 0;
        const int len = static_cast<int>(c.text.size());
        c.mode == Mode::Line ? ReadLineFromMemory(c.text.data(), pos, len)
                             : ReadWordFromMemory(c.text.data(), pos, len);
        EXPECT_EQ(LastTextReadWasCut(), c.cut) << what;
        std::FILE* f = std::tmpfile();
        std::fwrite(c.text.data(), 1, c.text.size(), f);
        std::rewind(f);
        c.mode == Mode::Line ? ReadLine(f) : ReadWord(f);
        EXPECT_EQ(LastTextReadWasCut(), c.cut) << what << " (stream)";
        std::fclose(f);
    }
    // The read of the rest is whole again.
    const std::string text = full + "x\r\nnext\r\n";
    int pos = 0;
    const int len = static_cast<int>(text.size());
    // After the cut read, pos sits at the extra x, so the next read gives "x" alone and clears the
    // flag.
    ReadLineFromMemory(text.data(), pos, len);
    EXPECT_TRUE(LastTextReadWasCut());
    EXPECT_STREQ(ReadLineFromMemory(text.data(), pos, len), "x");
    EXPECT_FALSE(LastTextReadWasCut());
}

TEST(TextFile, EndOfInputConsumesNothing)
{
    const char text[] = "ab";
    // With pos already at len, each read gives an empty result and leaves pos alone. A read from
    // the empty stream sets its end-of-file indicator.
    int pos = 2;
    EXPECT_STREQ(ReadLineFromMemory(text, pos, 2), "");
    EXPECT_EQ(pos, 2);
    EXPECT_STREQ(ReadWordFromMemory(text, pos, 2), "");
    EXPECT_EQ(pos, 2);
    std::FILE* f = std::tmpfile();
    EXPECT_STREQ(ReadLine(f), "");
    EXPECT_STREQ(ReadWord(f), "");
    EXPECT_TRUE(std::feof(f));
    std::fclose(f);
}

TEST(TextFile, WordLeavesTheNextWordUnread)
{
    const std::string text = "alpha   beta\r\n";
    int pos = 0;
    EXPECT_STREQ(ReadWordFromMemory(text.data(), pos, static_cast<int>(text.size())), "alpha");
    // The word read also skips the blanks after the word, so pos is 8: five letters plus three
    // blanks.
    EXPECT_EQ(pos, 8);  // after the blanks, at "beta"
    EXPECT_STREQ(ReadLineFromMemory(text.data(), pos, static_cast<int>(text.size())), "beta");
}
