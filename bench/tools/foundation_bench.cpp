/*
 * Times the foundation helpers on synthetic inputs. It covers line and word reading over an
 * in-memory configuration text and parsing a game database filled to its entry and name limits. It
 * also covers texture-name lookups where half the names miss, block allocation with a reset per
 * round, and appends to a cleared dynamic array. Each input is built before its timed loop; only
 * the database file lives on disk, in the program's bench folder.
 */
#include "array_tpl.h"
#include "benchfolder.h"
#include "ci_hashtable.h"
#include "gamedbs.h"
#include "memblock.h"
#include "textfile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A configuration text of 10,000 lines with comments, tabs and CR LF.
std::string ConfigText()
{
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += "  Physics.Value" + std::to_string(i) + "\t\t" + std::to_string(i * 0.5) + "   # tuning\r\n";
    return text;
}

void BM_ReadLineFromMemory(benchmark::State& state)
{
    const std::string text = ConfigText();
    const int length = static_cast<int>(text.size());
    for (auto _ : state) {
        int position = 0;
        // The reader advances position itself, and the round ends once position reaches the text's
        // length.
        while (position < length)
            benchmark::DoNotOptimize(ReadLineFromMemory(text.data(), position, length));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadLineFromMemory);

void BM_ReadWordFromMemory(benchmark::State& state)
{
    const std::string text = ConfigText();
    const int length = static_cast<int>(text.size());
    for (auto _ : state) {
        int position = 0;
        while (position < length)
            benchmark::DoNotOptimize(ReadWordFromMemory(text.data(), position, length));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadWordFromMemory);

// The fullest game.dbs, 32,767 values of 127-character names (4.5 MB), read
// from its file line by line in the database's two passes.
void BM_ReadFullestGameDatabase(benchmark::State& state)
{
    const std::string path = BenchFolder("foundation-bench") + "/game.dbs";
    {
        std::string text = "# game database\r\n# name value\r\n";
        for (int i = 0; i < GAMEDBS_MAXENTRIES; ++i) {
            const std::string number = "Value" + std::to_string(i) + ".";
            // Each name is padded with x to GAMEDBS_MAXNAME - 1 characters, so every entry is as
            // long as allowed; e.g. Value0. is followed by x's up to that length.
            text += number + std::string(GAMEDBS_MAXNAME - 1 - number.size(), 'x') + " 0.5\r\n";
        }
        // The file is written once inside its own block, so the text is freed before timing; a
        // final EOF line follows the entries.
        std::ofstream(path, std::ios::binary) << text << "EOF\r\n";
    }
    std::vector<GAMEDBSENTRY> entries;
    for (auto _ : state) {
        // The file is reopened every round so each read starts at its beginning; entries is reused
        // across rounds.
        std::FILE* f = std::fopen(path.c_str(), "rb");
        TextReader in(f);
        benchmark::DoNotOptimize(ReadGameDatabase(in, entries));
        std::fclose(f);
    }
}
BENCHMARK(BM_ReadFullestGameDatabase)->Unit(benchmark::kMillisecond);

// Texture-name lookups in a table of the texture manager's shape (313 x 10).
void BM_HashTableLookup(benchmark::State& state)
{
    CharIntHashTable table(313, 10);
    std::vector<std::string> names;
    for (int i = 0; i < 1000; ++i)
        names.push_back("textures\\car" + std::to_string(i) + ".tga");
    for (int i = 0; i < 1000; ++i)
        if (i % 2 == 0)
            table.AddEntry(names[i].c_str(), i);
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(table.GetEntry(names[i++ % names.size()].c_str()));
}
BENCHMARK(BM_HashTableLookup);

void BM_BlockMemAlloc(benchmark::State& state)
{
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i)
            benchmark::DoNotOptimize(BlockMemAlloc(40, "NODE"));
        // The reset after each round of 10,000 allocations lets the next round reuse the same
        // memory; the blocks are released only after the timed loop.
        BlockMemReset();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
    BlockMemRelease();
}
BENCHMARK(BM_BlockMemAlloc);

void BM_DynArrayAdd(benchmark::State& state)
{
    DynArray<void*> list;
    for (auto _ : state) {
        list.Clear(false);
        // Each round refills the cleared array with 10,000 entries, so the timed cost is the
        // appends.
        for (int i = 0; i < 10000; ++i)
            list.Add(&list);
        benchmark::DoNotOptimize(list.Begin());
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_DynArrayAdd);

}  // namespace

BENCHMARK_MAIN();
