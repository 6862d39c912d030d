// A font built from fuzzed metrics and widths measures, wraps and shortens
// fuzzed text; the wrapped text into the shared buffer stays within it.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < FONT_WIDTH_FILE_SIZE + 4)
        return 0;
    FONTINFO font;
    const float numbers[9] = {8.0f + static_cast<float>(data[0] % 16), 1, 0.1f, 0.05f, 0.25f, 0, 0, 16, 16};
    SetFontMetrics(font, numbers);
    SetFontWidths(font, data + 4);
    const std::string text(reinterpret_cast<const char*>(data + 4 + FONT_WIDTH_FILE_SIZE),
                           size - 4 - FONT_WIDTH_FILE_SIZE);
    const float width = 1.0f + static_cast<float>(data[1]) * 4;
    GetTextWidth(font, text, 0);
    FitTextToWidth(font, text, static_cast<float>(data[2] % 32), width);
    const char* fitted = FitTextToWidthBuffer(font, text.c_str(), 0, width);
    if (std::strlen(fitted) >= FIT_TEXT_BUFFER_SIZE)
        __builtin_trap();
    if (text.size() > 3)
        ShortenTextToWidth(font, text, 0, width + 1000);
    return 0;
}
