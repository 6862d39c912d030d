// Numbers of the data files' text read bounded.
#include "textnumber.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>

// Each case pairs a text with the value expected as int and as int16_t. Overflow saturates at the
// type's limit, so 40000 fits int but clamps to INT16_MAX. Text after the number is ignored, and
// text with no leading number gives 0.
TEST(TextNumbers, ReadBoundedToTheirType)
{
    struct IntCase {
        const char* text;
        int value;
        int16_t value16;
    } ints[] = {
        {"42", 42, 42},
        {"-7 rest", -7, -7},
        {"99999999999999999999999", INT_MAX, INT16_MAX},
        {"-99999999999999999999999", INT_MIN, INT16_MIN},
        {"40000", 40000, INT16_MAX},
        {"word", 0, 0},
        {"", 0, 0},
    };
    for (const IntCase& c : ints) {
        EXPECT_EQ(TextToBoundedInt(c.text), c.value) << c.text;
        EXPECT_EQ(TextToBoundedInt16(c.text), c.value16) << c.text;
    }
    struct FloatCase {
        const char* text;
        float value;
    } floats[] = {
        {"1.5", 1.5f}, {"-2e3", -2000.0f}, {"1e300", FLT_MAX}, {"-1e300", -FLT_MAX}, {"nan", 0.0f}, {"x", 0.0f},
    };
    // Floats beyond range clamp to plus or minus FLT_MAX, and both "nan" and non-numeric text give
    // 0.
    for (const FloatCase& c : floats)
        EXPECT_EQ(TextToBoundedFloat(c.text), c.value) << c.text;
}
