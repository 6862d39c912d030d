#pragma once
// Writes a small game folder as a Windows copy would look: folder names in mixed
// case, CR LF line ends, the program folder two levels below the root.

#include <string>

struct SampleGameOptions {
    // Everything the generator can write; tests switch parts off to stay small.
    bool withLocalization = true;
};

// Writes the sample game into root (created if needed). Returns the program
// folder (two levels below root) where the engine-based tools live.
std::string WriteSampleGame(const std::string& root, const SampleGameOptions& options = {});
