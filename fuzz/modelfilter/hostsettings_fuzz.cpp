// The kit's settings.ini of any content, as the modeller filter reads it for
// the host's folder: a value found is a line's text after its first "=" with
// no blank or line end around it, and a key that no line holds is not found.

#include "fuzzcheck.h"
#include "fuzzscratch.h"
#include "gamefolder.h"
#include "hostsettings.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace {

bool Trimmed(const String& value)
{
    return value.empty() || (value.find_first_of(" \t\r\n") != 0 && value.find_last_of(" \t\r\n") != value.size() - 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::filesystem::path config = FuzzScratchFolder("hostsettings");
    std::filesystem::create_directories(config / "brakkon-modkit");
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(SettingsFilePath().c_str(), "wb");
    if (!f)
        __builtin_trap();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    String value = "unchanged";
    String problem;
    if (ReadSetting(HOSTPATH_SECTION, HOSTPATH_KEY, value, problem)) {
        Check(Trimmed(value) && value.find('\n') == String::npos);
        Check(text.find(value) != std::string_view::npos);
    } else {
        Check(value == "unchanged");
    }
    // No line of a file without "=" holds a key.
    String any;
    Check(!ReadSetting("", "", any, problem) || text.find('=') != std::string_view::npos);
    return 0;
}
