// carinfo.bca and version.txt of any content: the name and version read
// within their limits, and the retargeting of carinfo.bca's lines, which
// streams through the file to what the rewrite of the text in memory gives,
// with CR LF line ends.
#include "carfiles.h"
#include "fuzzcheck.h"
#include "fuzzscratch.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The text as text mode reads it: the CR of a CR LF is not read.
std::string TextMode(const std::string& bytes)
{
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            text.push_back(bytes[i]);
    return text;
}

// '\n' written as CR LF, as text mode writes it.
std::string WithCrLf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

}  // namespace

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
    std::string error;
    Check(RetargetCarInfo(folder.string() + "/", "fuzz_car_(1_0)", error));
    std::ifstream in(folder / "carinfo.bca", std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Check(written == WithCrLf(RetargetCarInfoText(TextMode(text), "fuzz_car_(1_0)")));
    return 0;
}
