// The 3D view: camera, boxes and the mouse drag.
#include "stuntfixture.h"

#include <cstring>

#include "engine.h"
#include "recordlog.h"
#include "stunt.h"
#include "stuntsets.h"

TEST_F(StuntFixture, DebugFrame)
{
    Start();
    rendrv_record_clear();
    Frame();
    for (size_t i = 0; i < rendrv_record_count(); ++i) {
        const RecordedCall* c = rendrv_record_call(i);
        std::printf("%s %s", c->Object, c->Text);
        if (std::strncmp(c->Text, "Set", 3) == 0 && c->Data && std::strcmp(c->Object, "effect") == 0)
            for (size_t k = 0; k < c->Size / 4 && k < 16; ++k)
                std::printf(" %g", static_cast<const float*>(c->Data)[k]);
        std::printf("\n");
    }
}
