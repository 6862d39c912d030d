// mksample <folder>: writes the sample game folder.
#include "samplegame.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mksample <folder>\n");
        return 2;
    }
    // A file that cannot be written (a pipe or a folder in its place, a full
    // disk) ends the run with its message.
    try {
        std::string program = WriteSampleGame(argv[1]);
        std::printf("%s\n", program.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mksample: %s\n", e.what());
        return 1;
    }
    return 0;
}
