// Stunt files are outside input: any bytes must end in sets the editor's table
// holds or in one of the reader's refusals, never in a read past the text. What
// the writer makes of read sets reads back as the same sets and is written
// again byte for byte (texts of the lengths a line holds).

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzzcheck.h"
#include "stuntsets.h"

namespace {

constexpr size_t LONGEST_CHECKED_TEXT = 1000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const STUNTFILEREAD read = ParseStuntFile(reinterpret_cast<const char*>(data), static_cast<int>(size));
    if (read.Status != STUNTFILEREAD::OK) {
        Check(read.Sets.empty());
        return 0;
    }
    Check(read.Count >= 0 && read.Count < MAX_EDITOR_STUNT_SETS);
    Check(read.Sets.size() == static_cast<size_t>(read.Count));
    for (const SINGLESTUNT& s : read.Sets) {
        Check(s.StuntIdentifier.size() <= MAX_STUNT_ID_LENGTH);
        if (s.PrevStuntIdentifier.size() > LONGEST_CHECKED_TEXT || s.ScreenText.size() > LONGEST_CHECKED_TEXT)
            return 0;
    }
    const String written = StuntFileBytes(read.Sets.data(), read.Count);
    const STUNTFILEREAD again = ParseStuntFile(written.data(), static_cast<int>(written.size()));
    Check(again.Status == STUNTFILEREAD::OK && again.Count == read.Count);
    for (size_t i = 0; i < read.Sets.size(); ++i) {
        Check(again.Sets[i].StuntIdentifier == read.Sets[i].StuntIdentifier);
        Check(again.Sets[i].PrevStuntIdentifier == read.Sets[i].PrevStuntIdentifier);
        Check(again.Sets[i].ScreenText == read.Sets[i].ScreenText);
        Check(again.Sets[i].Score == read.Sets[i].Score);
    }
    Check(StuntFileBytes(again.Sets.data(), again.Count) == written);
    return 0;
}
