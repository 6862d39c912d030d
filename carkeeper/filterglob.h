#pragma once
// The patterns of a file dialog's filter as the chooser matches them. Windows'
// file dialogs match a filter's pattern whatever the case of the file name
// ("*.bpk" lists BLUESTREAK2.BPK), and "*.*" stands for every file, with or
// without a dot; a filter may hold several patterns separated by ';'
// ("*.tga;*.bmp"). The chooser's globs compare case by case, so each letter
// becomes a bracket of its two cases.

#include <string>
#include <vector>

// The globs that list what pattern lists on Windows: one for each pattern of
// the ';'-separated list, without the blanks around it (empty ones are
// dropped); "*.*" becomes "*"; each ASCII letter c becomes "[cC]" (lower case
// first); '*' and '?' are wildcards as on Windows, and a '[' is the character
// itself there, so it becomes "[[]".
std::vector<std::string> CaseInsensitiveGlobs(const std::string& patterns);
