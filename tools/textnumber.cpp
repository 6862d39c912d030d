/*
 * Converts decimal text to int, int16_t or float, clamping each result to the target's range
 * instead of casting: int16_t reuses the int conversion and clamps again ("70000" gives 32767),
 * and NaN reads as 0.
 */
#include "textnumber.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

int TextToBoundedInt(const char* text)
{
    const long long v = std::strtoll(text, nullptr, 10);  // saturates at the long long range
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

int16_t TextToBoundedInt16(const char* text)
{
    const int v = TextToBoundedInt(text);
    if (v > INT16_MAX)
        return INT16_MAX;
    if (v < INT16_MIN)
        return INT16_MIN;
    return static_cast<int16_t>(v);
}

float TextToBoundedFloat(const char* text)
{
    const double v = std::strtod(text, nullptr);
    if (std::isnan(v))
        return 0.0f;
    if (v > FLT_MAX)
        return FLT_MAX;
    if (v < -FLT_MAX)
        return -FLT_MAX;
    return static_cast<float>(v);
}
