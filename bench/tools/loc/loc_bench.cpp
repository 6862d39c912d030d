// Loading the sample game's English master and German translation, and the
// lookups every visible text goes through.

#include "benchfolder.h"
#include "helper.h"
#include "locengine.h"
#include "path.h"
#include "samplegame.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A sample game folder for the whole run, removed at exit.
const std::string& SampleRoot()
{
    static const std::string root = [] {
        const std::string dir = BenchFolder("loc-bench");
        WriteSampleGame(dir);
        WriteSampleLanguage(dir, "ger");
        return dir;
    }();
    return root;
}

void OpenServices()
{
    BKDir = new BrakkonDirectory(SampleRoot());
    BKLocalize = new LocalizationEngine();
}

void CloseServices()
{
    delete BKLocalize;
    BKLocalize = nullptr;
    delete BKDir;
    BKDir = nullptr;
}

void BM_LoadLanguage(benchmark::State& state)
{
    for (auto _ : state) {
        OpenServices();
        CloseServices();
    }
}
BENCHMARK(BM_LoadLanguage)->Unit(benchmark::kMillisecond);

void BM_GetLocalizedString(benchmark::State& state)
{
    OpenServices();
    for (auto _ : state)
        benchmark::DoNotOptimize(BKLocalize->GetLocalizedString("gametext/modes.txt", "MINIGAMEMODESHORT"));
    CloseServices();
}
BENCHMARK(BM_GetLocalizedString);

void BM_FormattedLookup(benchmark::State& state)
{
    OpenServices();
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetPlaceText(static_cast<int8_t>(3)));
        benchmark::DoNotOptimize(MoneyToText(1234567));
    }
    CloseServices();
}
BENCHMARK(BM_FormattedLookup);

}  // namespace

BENCHMARK_MAIN();
