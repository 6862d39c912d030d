// The small settings texts of any content: settings.ini read through the
// user settings (every key of every section), and brknpath.ini's root line.
#include "fuzzscratch.h"
#include "path.h"
#include "usersettings.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace fs = std::filesystem;
    static const fs::path home = FuzzScratchFolder("settings");
    static const bool once = [] {
        fs::create_directories(home / "brakkon-modkit");
        setenv("XDG_CONFIG_HOME", home.c_str(), 1);
        return true;
    }();
    (void)once;
    FILE* f = std::fopen((home / "brakkon-modkit/settings.ini").c_str(), "wb");
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    std::string value;
    for (const char* key : {"zmodeler", "npclient", ""})
        if (ReadUserSetting("paths", key, value) &&
            (value.empty() ? false : (value.front() == ' ' || value.back() == ' ')))
            std::abort();  // the blanks around a value are cut

    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const String root = RootFromPathLine(text.substr(start, end - start));
        if (root.size() > end - start)
            std::abort();
        start = end + 1;
    }
    return 0;
}
