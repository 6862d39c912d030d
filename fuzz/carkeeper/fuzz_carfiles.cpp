// carinfo.bca and version.txt of any content: the name and version read
// within their limits, and the retargeting of carinfo.bca's lines.
#include "carfiles.h"
#include "fuzzscratch.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace fs = std::filesystem;
    static const fs::path folder = FuzzScratchFolder("car");
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* file : {"carinfo.bca", "version.txt"}) {
        FILE* f = std::fopen((folder / file).c_str(), "wb");
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    std::string name, version, comment;
    if (ReadCarName(folder.string() + "/", name) && name.size() > CAR_NAME_LIMIT)
        std::abort();
    ReadCarVersion(folder.string() + "/", version, comment);
    if (version.size() > CAR_VERSION_LIMIT || comment.size() > CAR_COMMENT_LIMIT)
        std::abort();
    (void)IsBuiltInCar(name);
    (void)RetargetCarInfoText(text, "fuzz_car_(1_0)");
    (void)TextModeLineEnds(text);
    return 0;
}
