// AI node files are outside input: any bytes must end in the reader's own
// reports or a node list whose links name nodes of the list, never in a read
// past the text, a write past a table or a loop without end. The reports are
// kept from ending the process the way the reporters themselves do while a
// report is under way.

#include "bkfileop.h"
#include "fatalerror.h"
#include "nodelist.h"
#include "nodeslot.h"
#include "path.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string& GameRoot()
{
    static const std::string* root = [] {
        auto* r = new std::string("/tmp/brakkon_nodefuzz_" + std::to_string(getpid()));
        mkdir(r->c_str(), 0700);
        mkdir((*r + "/TrkData").c_str(), 0700);
        mkdir((*r + "/TrkData/Tiles").c_str(), 0700);
        BKDir = new BrakkonDirectory(*r);
        std::atexit([] {
            std::remove((GameRoot() + "/TrkData/Tiles/fuzz.bai").c_str());
            rmdir((GameRoot() + "/TrkData/Tiles").c_str());
            rmdir((GameRoot() + "/TrkData").c_str());
            rmdir(GameRoot().c_str());
        });
        return r;
    }();
    return *root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    FILE* f = std::fopen((GameRoot() + "/TrkData/Tiles/fuzz.bai").c_str(), "wb");
    if (!f)
        __builtin_trap();
    // The first byte chooses size, rotation and mirroring.
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
    const int sizeX = 1 + (data[0] & 1), sizeY = 1 + ((data[0] >> 1) & 1);
    const int rotation = (data[0] >> 2) & 3, mirrored = (data[0] >> 4) & 1;
    InFatalError = 1;
    NODELIST* list = ReadNodeFile("fuzz.bfl", rotation, mirrored, sizeX, sizeY);
    if (!FileName.empty())
        BKfclose();
    InFatalError = 0;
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
