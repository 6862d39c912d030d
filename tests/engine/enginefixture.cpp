/*
 * Sets up each engine test inside a temporary folder, holding global engine objects and the
 * recorded driver calls. SetUp writes the sample game, opens the log from the program folder and
 * then moves to the game root before it creates the directory and localization objects and fixes
 * the desktop mode. Start brings up the renderer, Calls and CallCount read the recorded calls, and
 * ClearCalls empties them. TearDown stops the renderer before it deletes the other globals, then
 * restores the starting folder.
 */
#include "enginefixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "locengine.h"
#include "logfile.h"
#include "path.h"
#include "recordlog.h"
#include "samplegame.h"
#include "timer.h"

void EngineFixture::SetUp()
{
    previousFolder = std::filesystem::current_path().string();
    root = dir.Path() + "/Game";
    program = WriteSampleGame(root);
    // With the program folder as the working folder, the relative name engine.log lands there,
    // which is where LogText reads it back.
    std::filesystem::current_path(program);
    BKLog = new LogFile("engine.log");
    // Every relative path used after this point resolves from the game root.
    std::filesystem::current_path(root);
    BKDir = new BrakkonDirectory();
    BKLocalize = new LocalizationEngine();
    DesktopWidth = 1024;
    DesktopHeight = 768;
    DesktopDepth = 32;
    DesktopRefreshRate = 60;
    // Calls left over from an earlier test would otherwise shift the indices that callers pass to
    // Calls.
    rendrv_record_clear();
}

void EngineFixture::TearDown()
{
    Stop();
    delete BKLocalize;
    BKLocalize = nullptr;
    delete BKDir;
    BKDir = nullptr;
    delete BKLog;
    BKLog = nullptr;
    // This is restored last, so the next test starts from the folder it was launched in.
    std::filesystem::current_path(previousFolder);
}

RenderEngine* EngineFixture::Start(uint8_t mode) { return StartRenderEngine(nullptr, 0, "engine test", mode); }

void EngineFixture::Stop()
{
    delete BKRender;
    BKRender = nullptr;
}

std::string EngineFixture::LogText() const
{
    std::ifstream in(program + "/engine.log", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<const RecordedCall*> EngineFixture::Calls(const std::string& prefix, size_t from) const
{
    std::vector<const RecordedCall*> out;
    // from skips older calls; for example, passing a CallCount() taken before an action returns
    // only the calls that action made.
    for (size_t i = from; i < rendrv_record_count(); ++i) {
        const RecordedCall* c = rendrv_record_call(i);
        // rfind with position 0 only matches at the start, so this is a prefix test, and an empty
        // prefix keeps every call.
        if (std::string(c->Text).rfind(prefix, 0) == 0) out.push_back(c);
    }
    return out;
}

size_t EngineFixture::CallCount() const { return rendrv_record_count(); }
void EngineFixture::ClearCalls() const { rendrv_record_clear(); }
