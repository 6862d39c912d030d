// AI node files are outside input: any bytes must end in the reader's own
// reports or a node list whose links name nodes of the list, never in a read
// past the text, a write past a table or a loop without end. A report ends
// the input, as it ends the program.

#include "fuzzgame.h"
#include "nodelist.h"
#include "nodeslot.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte chooses size, rotation and mirroring.
    WriteFuzzFile("TrkData/Tiles/fuzz.bai", data + 1, size - 1);
    const int sizeX = 1 + (data[0] & 1), sizeY = 1 + ((data[0] >> 1) & 1);
    const int rotation = (data[0] >> 2) & 3, mirrored = (data[0] >> 4) & 1;
    NODELIST* list = nullptr;
    if (!ReadsWithoutReport([&] { list = ReadNodeFile("fuzz.bfl", rotation, mirrored, sizeX, sizeY); }))
        return 0;
    if (list) {
        for (int i = 0; i < list->GetNumOfLinks(); ++i) {
            const LINK* l = list->GetNodeListLink(i);
            if (l->From != NODESLOT_NONE && (!list->HasNode(l->From) || !list->HasNode(l->To)))
                __builtin_trap();
        }
        delete list;
    }
    return 0;
}
