// mksample <folder>: writes the sample game folder.
#include "samplegame.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mksample <folder>\n");
        return 2;
    }
    std::string program = WriteSampleGame(argv[1]);
    std::printf("%s\n", program.c_str());
    return 0;
}
