// A shading file's text, split into lines as the text reader gives them, read
// under every combination of alpha and quality options.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shadinginfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<String> lines;
    String current;
    for (size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\n') {
            lines.push_back(CleanShadingLine(current));
            current.clear();
        } else {
            current += c;
        }
    }
    lines.push_back(CleanShadingLine(current));
    for (int alpha = 0; alpha < 2; ++alpha)
        for (uint8_t quality = 0; quality <= 4; quality += 2) {
            SHADINGFILEINFO info;
            ParseShadingLines(lines, alpha != 0, quality, static_cast<uint8_t>(quality / 2), info);
        }
    return 0;
}
