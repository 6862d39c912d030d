#pragma once
// Where a file dialog opens. A dialog's initial name may carry a folder of its
// own ("/games/cars/*.bpk", "packages/"): the dialog opens there, relative to
// the program's current folder, and proposes the rest of the name. A bare name
// ("*.bpk") or none opens in the current folder, where the modder started the
// program.

#include <string>

struct DialogStart {
    std::string folder;
    std::string name;  // without its folder
};

DialogStart FileDialogStart(const std::string& initialName, const std::string& currentFolder);
