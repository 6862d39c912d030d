// The .bgf page reader on any input: a broken page must end in GUIPageError,
// never in a read past the text or a loop without end.

#include <cstddef>
#include <cstdint>

#include "guipagefile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const GUIPAGEDESC page = ParseGUIPage(reinterpret_cast<const char*>(data), static_cast<int>(size), "fuzz.bgf");
        for (const String& line : page.Header)
            (void)BlindsTypeOfWord(line);
    } catch (const GUIPageError&) {}
    return 0;
}
