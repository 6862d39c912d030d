// A file dialog's filter lists files as Windows' dialogs do: whatever the case
// of the name, "*.*" every file, each of several ';'-separated patterns.
#include "filterglob.h"

#include <gtest/gtest.h>

#include <fnmatch.h>

#include <string>
#include <vector>

namespace {

// One filter string and the globs it must turn into, in order.
struct GLOBCASE {
    const char* Patterns;
    std::vector<std::string> Globs;
};

TEST(CaseInsensitiveGlobs, BracketsEachLetterInBothCases)
{
    const std::vector<GLOBCASE> cases = {
        {"*.bpk", {"*.[bB][pP][kK]"}},
        {"*.BPK", {"*.[bB][pP][kK]"}},
        {"*.*", {"*"}},
        {"*", {"*"}},
        {"*.tga;*.bmp", {"*.[tT][gG][aA]", "*.[bB][mM][pP]"}},
        {"*.tga; *.bmp ", {"*.[tT][gG][aA]", "*.[bB][mM][pP]"}},
        {"*.p3d;*.*", {"*.[pP]3[dD]", "*"}},
        {"car?_1.bca", {"[cC][aA][rR]?_1.[bB][cC][aA]"}},
        {"car[1].bca", {"[cC][aA][rR][[]1].[bB][cC][aA]"}},
        {"", {}},
        {";;", {}},
    };
    // Spaces around patterns are trimmed and empty patterns dropped, so ";;" gives no glob. "["
    // becomes "[[]" so that it matches itself, while a lone "]" already matches itself.
    for (const GLOBCASE& c : cases)
        EXPECT_EQ(CaseInsensitiveGlobs(c.Patterns), c.Globs) << c.Patterns;
}

struct MATCHCASE {
    const char* Patterns;
    const char* Name;
    bool Listed;
};

// Whether a name is listed, matched as the chooser's globs are matched.
bool Listed(const std::string& patterns, const std::string& name)
{
    // fnmatch gets no case-folding flag, so the match ignores case only through the bracketed
    // letters that CaseInsensitiveGlobs writes.
    for (const std::string& glob : CaseInsensitiveGlobs(patterns))
        if (fnmatch(glob.c_str(), name.c_str(), 0) == 0)
            return true;
    return false;
}

TEST(CaseInsensitiveGlobs, ListWhatWindowsListsWhateverTheCase)
{
    const std::vector<MATCHCASE> cases = {
        {"*.bpk", "bluestreak.bpk", true},
        {"*.bpk", "BLUESTREAK2.BPK", true},
        {"*.bpk", "Red_Wing.Bpk", true},
        {"*.bpk", "red_wing.bpk.txt", false},
        {"*.bpk", "red_wing.bmp", false},
        {"*.bpk", "bpk", false},
        {"*.*", "README", true},
        {"*.*", "PREVIEW.BMP", true},
        {"*.tga;*.bmp", "PREVIEW.BMP", true},
        {"*.tga;*.bmp", "sky.Tga", true},
        {"*.tga;*.bmp", "sky.png", false},
        {"car[1].bca", "CAR[1].BCA", true},
        {"car[1].bca", "car1.bca", false},
    };
    // "*.*" becomes "*", so README, which has no dot, is listed. "car1.bca" is not, because the
    // brackets in "car[1].bca" are matched literally.
    for (const MATCHCASE& c : cases)
        EXPECT_EQ(Listed(c.Patterns, c.Name), c.Listed) << c.Patterns << " " << c.Name;
}

}  // namespace
