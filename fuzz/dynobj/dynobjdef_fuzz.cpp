// The definition reader on any bytes: as a .bdo text and as a car's file. It
// must never read outside the input, and a definition it accepts has a
// material of the table, a finite mass (the object's SetMass refuses one not
// above 0) and the ground mark only with the fixed mass.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "dynfile.h"
#include "dynobj.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const char* text = reinterpret_cast<const char*>(data);
    for (const char* car : {"", "mycar"}) {
        DYNOBJDEFINITION def;
        const DefinitionStatus status = ParseDynamicObjectDefinition(text, static_cast<int>(size), car, def);
        if (status != DefinitionStatus::Ok)
            continue;
        if (def.Material < 0 || def.Material >= NUM_OBJMATERIALS || !std::isfinite(def.Mass) ||
            (def.AttachedToGround && def.Mass != ATTACHED_MASS))
            std::abort();
    }
    return 0;
}
