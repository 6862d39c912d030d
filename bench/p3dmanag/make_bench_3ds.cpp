// make_bench_3ds <file> [textured]: writes the large 3DS scene of the
// benchmarks, or the 2,000-triangle textured model.
#include "benchmodels.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    const bool textured = argc == 3 && std::string(argv[2]) == "textured";
    if ((argc != 2 && !textured) || !Write3DS(argv[1], textured ? TexturedModel() : LargeScene())) {
        std::fprintf(stderr, "usage: make_bench_3ds <file.3ds> [textured]\n");
        return 2;
    }
    return 0;
}
