// A package name typed without its extension: saved with ".bpk", and a package
// that already has that name is replaced only when the user says so.
#include "savename.h"
#include "scratchdir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

struct SAVENAMECASE {
    const char* Typed;       // below the scratch folder
    bool Exists;             // "mycar.bpk" is there
    bool Replace;            // the answer to the question
    const char* Saved;       // below the scratch folder; "" for none
    bool Asked;
};

TEST(SaveNameWithExtension, AddsTheExtensionAndAsksBeforeReplacingWhatItNames)
{
    const std::vector<SAVENAMECASE> cases = {
        {"mycar", false, false, "mycar.bpk", false},
        {"mycar", true, true, "mycar.bpk", true},
        {"mycar", true, false, "", true},
        {"mycar.bpk", true, false, "mycar.bpk", false},  // the chooser asked about this name itself
        {"my.car", true, false, "my.car", false},
        {"MYCAR.BPK", true, false, "MYCAR.BPK", false},  // an extension in upper case is one too
    };
    for (const SAVENAMECASE& c : cases) {
        ScratchDir dir;
        if (c.Exists)
            std::ofstream(dir / "mycar.bpk") << "old";
        std::vector<std::string> questions;
        const std::string saved =
            SaveNameWithExtension(dir / c.Typed, "bpk", [&](const std::string& text, const std::string& caption) {
                questions.push_back(caption + ": " + text);
                return c.Replace;
            });
        EXPECT_EQ(saved, *c.Saved ? dir / c.Saved : std::string()) << c.Typed;
        ASSERT_EQ(questions.size(), c.Asked ? 1u : 0u) << c.Typed;
        if (c.Asked) {
            EXPECT_EQ(questions[0], "Confirm Save As: mycar.bpk already exists.\nDo you want to replace it?");
        }
    }
}

}  // namespace
