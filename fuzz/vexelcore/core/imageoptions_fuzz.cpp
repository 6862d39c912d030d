// The image's words of a shading file (.tex) of any content, read through the
// file layer: the reader ends and closes the file, sets an option only for a
// file that holds its word and never clears one.

#include "bbm.h"
#include "fuzzcheck.h"
#include "fuzzgame.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteFuzzFile("Textures/fuzz.tex", data, size);
    static const String path = FuzzGameRoot() + "/Textures/fuzz.tex";
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    int32_t hasAlpha = 0;
    bool noMip = false;
    ReadImageOptions(path, hasAlpha, noMip);
    Check(FileName.empty());
    Check(hasAlpha == 0 || (hasAlpha == 1 && text.find("has_alpha") != std::string_view::npos));
    Check(!noMip || text.find("disable_mipmapping") != std::string_view::npos);

    hasAlpha = 1;
    noMip = true;
    ReadImageOptions(path, hasAlpha, noMip);
    Check(hasAlpha == 1 && noMip);
    return 0;
}
