// Loading the sample game's English master and German translation, and the
// lookups every visible text goes through.

#include "benchfolder.h"
#include "helper.h"
#include "locengine.h"
#include "nativepath.h"
#include "path.h"
#include "samplegame.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// The sample game with one more text file in both languages: the fullest
// section, 65,535 keys of 127 characters.
const std::string& FullestSectionRoot()
{
    static const std::string root = [] {
        const std::string dir = BenchFolder("loc-bench-fullest");
        WriteSampleGame(dir);
        WriteSampleLanguage(dir, "ger");
        for (const char* language : {"eng", "ger"}) {
            std::string file = std::string("Language: ") + language +
                               "\r\nLanguageName: Big\r\nSections: 1\r\n\r\nSECTION: gametext/big.txt\r\n"
                               "Keys: 65535\r\n\r\n";
            for (int k = 0; k < 65535; ++k) {
                const std::string number = "K" + std::to_string(k);
                file += "ID " + number + std::string(127 - number.size(), '_') + "\r\n\r\nTEXT Text " +
                        std::to_string(k) + "\r\n\r\n";
            }
            // The language folders as the sample names them (in any case).
            const std::string folder = ResolvePath(dir + "/Loc/" + language);
            std::ofstream(folder + "/big.plain", std::ios::binary) << file;
        }
        return dir;
    }();
    return root;
}

void OpenServices(const std::string& root = SampleRoot())
{
    BKDir = new BrakkonDirectory(root);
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

// The texts read line by line, each translated keyword found in its section.
void BM_LoadFullestSection(benchmark::State& state)
{
    const std::string& root = FullestSectionRoot();
    for (auto _ : state) {
        OpenServices(root);
        CloseServices();
    }
}
BENCHMARK(BM_LoadFullestSection)->Unit(benchmark::kMillisecond);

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
