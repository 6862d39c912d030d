#pragma once
// The process set-up of the programs that draw, made first thing in main.

// Mesa's software renderer (llvmpipe: machines without a graphics driver, and
// virtual displays) compiles every new combination of program and draw state
// with LLVM on the drawing thread, so the first frame waits for a compile per
// combination; and at start-up the GL libraries, the compilers and the renderer
// fill some sixty megabytes of fresh memory, a page fault every 4 KB. Two
// settings take about a quarter off a viewer's time to its first frame:
// - GALLIVM_PERF=nopt: LLVM compiles without its optimisation passes (the
//   engine's programs are a few dozen instructions and draw as fast);
// - glibc.malloc.hugetlb=1 in GLIBC_TUNABLES: malloc asks the kernel for
//   transparent huge pages, 2 MB at a time.
// A setting the user made wins, and a hardware driver ignores the first. glibc
// reads its tunables only when a program starts, so the program starts over
// (the same file, arguments and environment plus the tunable) when the tunable
// is missing; it goes on as it is when that fails. Call it before any thread
// starts: it changes the environment.
void PrepareDrawingProcess(char** argv);
