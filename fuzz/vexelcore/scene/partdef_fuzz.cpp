// Particle definition files of any content, read through the file layer from
// the PARTICLES folder: the reader either fills the definition or ends in one
// of its fatal reports (which here go on to the next input), never reading
// past the text, looping at its end or leaving the texture name unterminated.
#include "fuzzreports.h"
#include "fuzzgame.h"
#include "partobj.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ContinueAfterFatalReports();
    WriteFuzzFile("Particles/fuzz.sys", data, size);
    ClearParticleDefinitionCache();
    PARTICLESYSTEMDEF def;
    try {
        LoadParticleDefinition("fuzz.sys", def);
    } catch (const FatalReportEnded&) {
        CloseLeftOpenFile();
        return 0;
    }
    bool terminated = false;
    for (char c : def.TextureName)
        terminated = terminated || c == '\0';
    if (!terminated)
        __builtin_trap();
    return 0;
}
