#pragma once
// A sample game folder entered as a program finds it, with the services the
// controller and the sound engine need: the log (in the program folder),
// the game directory and the localization. Everything is deleted again at the
// end, and the log's text can be read meanwhile.

#include "locengine.h"
#include "logfile.h"
#include "path.h"
#include "samplegame.h"
#include "scratchdir.h"

#include <filesystem>
#include <fstream>
#include <sstream>

class GameServices {
public:
    explicit GameServices(bool withSound = true) : old_(std::filesystem::current_path())
    {
        SampleGameOptions options;
        options.withModels = false;
        options.withEngine = false;
        options.withSound = withSound;
        program_ = WriteSampleGame(dir_ / "Game", options);
        root_ = std::filesystem::canonical(dir_ / "Game").string();
        BKLog = new LogFile(program_ + "/test.log");
        std::filesystem::current_path(root_);
        BKDir = new BrakkonDirectory();
        BKLocalize = new LocalizationEngine();
    }
    ~GameServices()
    {
        delete BKLocalize;
        BKLocalize = nullptr;
        delete BKDir;
        BKDir = nullptr;
        delete BKLog;
        BKLog = nullptr;
        std::filesystem::current_path(old_);
    }
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    const std::string& Root() const { return root_; }
    std::string Log() const
    {
        std::ifstream in(program_ + "/test.log", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Write(const std::string& relative, const std::string& content) const
    {
        std::filesystem::create_directories(std::filesystem::path(root_ + "/" + relative).parent_path());
        std::ofstream(root_ + "/" + relative, std::ios::binary) << content;
    }
    void Write(const std::string& relative, const std::vector<uint8_t>& bytes) const
    {
        Write(relative, std::string(bytes.begin(), bytes.end()));
    }
    std::string Read(const std::string& relative) const
    {
        std::ifstream in(root_ + "/" + relative, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    ScratchDir dir_;
    std::filesystem::path old_;
    std::string program_;
    std::string root_;
};
