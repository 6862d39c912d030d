#pragma once
// A sample game folder in a scratch folder, entered as a program finds it: the
// current directory is the game root (two folders above the program's folder)
// while the test runs, and the services it created are deleted at the end.

#include "gamedbs.h"
#include "path.h"
#include "samplegame.h"
#include "scratchdir.h"

#include <filesystem>

class GameFolder {
public:
    GameFolder() : old_(std::filesystem::current_path())
    {
        SampleGameOptions options;
        options.withLocalization = false;
        options.withModels = false;
        program_ = WriteSampleGame(dir_ / "Game", options);
        std::filesystem::current_path(dir_ / "Game");
    }
    ~GameFolder()
    {
        delete BKValue;
        BKValue = nullptr;
        delete BKDir;
        BKDir = nullptr;
        std::filesystem::current_path(old_);
    }
    const ScratchDir& Dir() const { return dir_; }
    std::string Root() const { return std::filesystem::canonical(dir_ / "Game").string(); }
    std::string Program() const { return program_; }

private:
    ScratchDir dir_;
    std::filesystem::path old_;
    std::string program_;
};
