// Value strings and the text utilities beside them.

#include "stringop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include <functional>

namespace {

// Pairs a label with an edit that runs only inside the loop and the text it must return.
struct EditCase {
    const char* What;
    std::function<String()> Edit;
    const char* Expected;
};

TEST(ValueString, EditingGivesTheExpectedText)
{
    // Float values are written with six decimals. SetFloatValue and SetStringValue remove the
    // token and append it, so "x=1 a" becomes "a x=2.000000". Removing a token drops its "=value"
    // and one separating space.
    const EditCase cases[] = {
        {"add to empty", [] { return AddValue("", "a"); }, "a"},
        {"add float to empty", [] { return AddFloatValue("", "x", 1.0f); }, "x=1.000000"},
        {"add after a token", [] { return AddValue("a", "b"); }, "a b"},
        {"add string value", [] { return AddStringValue("a", "tex", "car.tga"); }, "a tex=car.tga"},
        {"remove the only token", [] { return RemoveValue("a", "a"); }, ""},
        {"remove the last token", [] { return RemoveValue("a b c", "c"); }, "a b"},
        {"remove the first token", [] { return RemoveValue("a b c", "a"); }, "b c"},
        {"remove a middle token with value", [] { return RemoveValue("a x=2.5 c", "x"); }, "a c"},
        {"set moves the token to the end", [] { return SetFloatValue("x=1 a", "x", 2.0f); }, "a x=2.000000"},
        {"set string value", [] { return SetStringValue("n=old a", "n", "new"); }, "a n=new"},
        {"string value", [] { return GetStringValue("a tex=car.tga b", "tex"); }, "car.tga"},
        {"value at index 1", [] { return GetValueAtIndex("a=1 b", 1); }, "b"},
        {"value at index 0", [] { return GetValueAtIndex("a=1 b", 0); }, "a"},
    };
    for (const EditCase& c : cases)
        EXPECT_EQ(c.Edit(), c.Expected) << c.What;
}

TEST(ValueString, FindingAndCounting)
{
    // Only a whole token name counts as a match. "b" after '=' is not found, "abc" does not match
    // "ab", so "ab" is found at 4, and "xa" does not match "a", so it is found at 3. An empty name
    // gives -1.
    EXPECT_EQ(FindValueName("a=b c", "b"), -1);  // a value is no name
    EXPECT_EQ(FindValueName("abc ab", "ab"), 4);
    EXPECT_EQ(FindValueName("a=1", "a"), 0);
    EXPECT_EQ(FindValueName("a", ""), -1);
    EXPECT_EQ(FindValueName("xa a", "a"), 3);
    EXPECT_TRUE(HasValue("lod1 lod2=3", "lod2"));
    EXPECT_FALSE(HasValue("lod1 lod2=3", "lod"));
    EXPECT_EQ(GetNumValues(""), 0);
    // Runs of spaces and a trailing space add no empty tokens.
    EXPECT_EQ(GetNumValues("a  b"), 2);
    EXPECT_EQ(GetNumValues("a "), 1);
    EXPECT_FLOAT_EQ(GetFloatValue("a x=2.5", "x"), 2.5f);
    // A value that is not a number reads as 0, while a token with no '=' at all ends the program,
    // as the next case list shows.
    EXPECT_FLOAT_EQ(GetFloatValue("x=abc", "x"), 0.0f);
}

TEST(ValueString, MisuseEndsTheProgramWithItsMessage)
{
    struct Case {
        std::function<void()> Call;
        const char* Message;
    };
    // Each misuse exits with code 255 and a message naming the offending input, such as the
    // valuename or str.
    const Case cases[] = {
        {[] { RemoveValue("a", "b"); },
         "Cannot remove value from value string!\nString is not contained!\n\nvaluename = b"},
        {[] { AddValue("a", "a"); },
         "Cannot add value to value string!\nString value already contained!\n\nvaluename = a"},
        {[] { AddFloatValue("a", "a", 1.0f); },
         "Cannot add float value to value string!\nString value already contained!"},
        {[] { AddValue("", "a b"); }, "The value's name shouldn't have any spaces!\n\nvaluename = a b"},
        {[] { AddStringValue("", "a", "x y"); }, "String-value shouldn't have any spaces!\n\nstringval = x y"},
        {[] { GetFloatValue("a", "a"); }, "String isn't associated with a float value!\n\nvaluename = a"},
        {[] { GetStringValue("b=1", "a"); }, "Cannot return string value from value string!\nString is not contained!"},
        {[] { GetValueAtIndex("a b", 2); }, "Number of value substrings in string exceeded!\n\nstr = a b"},
        {[] { HexColorToInt("12345"); }, "must have length of 6 characters ('AABBCC')!\n\nstr = 12345"},
    };
    for (const Case& c : cases)
        EXPECT_EXIT(c.Call(), testing::ExitedWithCode(255), testing::HasSubstr(c.Message));
}

TEST(TextUtilities, Table)
{
    EXPECT_EQ(HexColorToInt("ff8000"), 0xFF8000);
    EXPECT_EQ(HexColorToInt("FF8000"), 0xFF8000);
    // Hex digits are read in either case. Bad digits give 0, but a length other than six ends the
    // program.
    EXPECT_EQ(HexColorToInt("zz0000"), 0);
    EXPECT_EQ(IntToHexString(255), "0000ff");
    // Values are zero-padded to six lower-case digits, and longer values are not cut.
    EXPECT_EQ(IntToHexString(0x1234567), "1234567");
    EXPECT_EQ(ReplaceChar("a_b_c", '_', ' '), "a b c");
    // Only the \+ and \- codes are removed. Other backslash codes and a trailing lone backslash
    // stay.
    EXPECT_EQ(RemoveSignCodes("\\+big\\- \\7red\\"), "big \\7red\\");
    EXPECT_TRUE(HasBracketSuffix("wheel[2]"));
    EXPECT_FALSE(HasBracketSuffix("wheel]"));
    EXPECT_FALSE(HasBracketSuffix("[wheel"));
    EXPECT_EQ(GetBracketContent("wheel[front]"), "front");
    EXPECT_EQ(GetTextBeforeBracket("wheel[front]"), "wheel");
    EXPECT_EQ(CapitalizeFirst("big red car"), "Big red car");
    EXPECT_EQ(CapitalizeWords("big red car"), "Big Red Car");
    EXPECT_EQ(CapitalizeFirst(""), "");
}

TEST(TextUtilities, WrapTextToLength)
{
    struct Case {
        const char* Text;
        int Max;
        const char* Expected;
    };
    // A break goes after a space, which stays at the end of the line. A word longer than the limit
    // is cut every Max characters ("abcd|efgh|ij"). An existing '|' restarts the count, so "cdef"
    // fits in 4.
    const Case cases[] = {
        {"short", 10, "short"},    {"one two three", 8, "one two |three"}, {"abcdefghij", 4, "abcd|efgh|ij"},
        {"ab|cdef", 4, "ab|cdef"}, {"abc, def", 5, "abc, |def"},           {"", 5, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapTextToLength(c.Text, c.Max), c.Expected) << c.Text;
}

}  // namespace
