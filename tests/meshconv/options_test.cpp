// The option words, the value words and the file-name operations.
#include "mcdir.h"
#include "mcoptions.h"

#include <gtest/gtest.h>

namespace {

// The program name is put in front and the required -in and -out words at the end, so only the
// words under test vary. The result is the global Options that ParseOptions fills.
ConverterOptions Parse(std::vector<std::string> words)
{
    words.insert(words.begin(), "meshconv");
    words.insert(words.end(), {"-in", "car", "-out", "car"});
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    ParseOptions(static_cast<int>(argv.size()), argv.data());
    return Options;
}

TEST(OptionsTest, WindingSwitchAndValueWords)
{
    struct Case {
        std::vector<std::string> words;
        bool swapWinding, max;
        float scale;
    };
    // The rows expect -swap to count only after -max. They expect a repeated -max to leave
    // swapWinding false. They expect -lowertopbound to take "-max" as its value, so max stays
    // false. They expect a mixed-case "-Max" to set nothing.
    const Case cases[] = {
        {{"-swap", "-max"}, false, true, 1},     {{"-max", "-swap"}, true, true, 1},
        {{"-max", "-max"}, false, true, 1},      {{"-lowertopbound", "-max"}, false, false, 1},
        {{"-scale", "2.5"}, false, false, 2.5f}, {{"-scale", "1e1"}, false, false, 10},
        {{"-IN", "-Max"}, false, false, 1},
    };
    for (const Case& c : cases) {
        ConverterOptions o = Parse(c.words);
        EXPECT_EQ(o.swapWinding, c.swapWinding) << c.words[0];
        EXPECT_EQ(o.max, c.max) << c.words[0];
        EXPECT_EQ(o.scale, c.scale) << c.words[0];
    }
    // InputFileName is a global left by the last Parse, each of which passed "-in car".
    EXPECT_EQ(InputFileName, "car");
}

TEST(OptionsTest, FileNameOperations)
{
    struct Case {
        const char* name;
        const char* path;
        const char* with3ds;
    };
    // Only "/" counts as a folder separator: a name with "\\" has no path and "/car" gives an
    // empty one. "car.tga" keeps its name, while "a.b" and "car" get ".3ds" added.
    const Case cases[] = {
        {"car", "", "car.3ds"},
        {"car.tga", "", "car.tga"},
        {"a.b", "", "a.b.3ds"},
        {"mycar/body", "mycar/", "mycar/body.3ds"},
        {"mycar\\body", "", "mycar\\body.3ds"},
        {"/car", "", "/car.3ds"},
        {"a/b/c.3ds", "a/b/", "a/b/c.3ds"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetPathFromFileName(c.name), c.path) << c.name;
        EXPECT_EQ(AddDefaultExtension(c.name, "3ds"), c.with3ds) << c.name;
    }
}

}  // namespace
