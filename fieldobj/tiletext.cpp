#include "tiletext.h"

#include "bkfileop.h"
#include "path.h"
#include "platform/nativepath.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdlib>

String NextTextLine() { return String(ReadTextLine()); }

String NextTextWord() { return String(ReadTextWord()); }

int TextToInt(const String& text)
{
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

float TextToFloat(const String& text)
{
    const double v = std::strtod(text.c_str(), nullptr);
    if (v != v)
        return 0.0f;
    if (v > FLT_MAX)
        return FLT_MAX;
    if (v < -FLT_MAX)
        return -FLT_MAX;
    return static_cast<float>(v);
}

bool TileDataFileExists(const char* folderKey, const String& name)
{
    BKDir->ChangeDir(folderKey);
    return !name.empty() && PathExists(FullFileName(name));
}
