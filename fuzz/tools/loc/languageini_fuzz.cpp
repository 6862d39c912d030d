// language.ini of any content: the language code is the first text line within
// its limit, and what the code decides (the separators, the language's own
// version of a file) works for any code: a file found is there, a file missing
// in both places ends in the fatal report (which here goes on to the next input).
#include "fuzzcheck.h"
#include "fuzzlocalize.h"
#include "loclanguagefiles.h"
#include "nativepath.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LocalizationEngine& engine = FuzzLocalization();
    TextReader in(reinterpret_cast<const char*>(data), static_cast<int>(size));
    char code[LOC_LANGUAGECODE_SIZE];
    std::memset(code, 'x', sizeof code);
    ReadLanguageCode(in, code);
    const size_t length = strnlen(code, sizeof code);
    Check(length < sizeof code);
    Check(!std::strpbrk(code, "\r\n#"));
    Check(length == 0 || !IsBlank(code[0]));

    KeepWorkingFolder keep;
    CopyBounded(LanguageCode, code);
    const bool english = std::strcmp(code, "eng") == 0;
    Check(engine.GetThousandsSeparator() == (english ? ',' : '.'));
    Check(engine.GetDecimalSeparator() == (english ? '.' : ','));
    for (const char* name : {"units.ini", "lowerupper.txt"}) {
        const bool available = engine.IsLocalizedFileAvailable(name);
        try {
            const String path = engine.GetLocalizedFilePath(String(name));
            Check(available && PathExists(path));
        } catch (const FatalReportEnded&) {
            Check(!available);
        }
    }
    std::strcpy(LanguageCode, "ger");
    return 0;
}
