// make_bench_3ds <file>: writes the large 3DS scene of the benchmarks.
#include "benchmodels.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2 || !Write3DS(argv[1], LargeScene())) {
        std::fprintf(stderr, "usage: make_bench_3ds <file.3ds>\n");
        return 2;
    }
    return 0;
}
