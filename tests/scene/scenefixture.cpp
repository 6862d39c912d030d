/*
 * Sets up the global game state that the scene tests share. SetUp writes a sample game into a
 * scratch folder, opens the log from the program folder and then, from the game root, builds the
 * directory, the localisation, the render engine and a 120 by 120 world. TearDown deletes them in
 * roughly the reverse order and restores the old working folder. Calls and CallCount read the
 * recording driver's log, so a test can look at only the calls made after a count it took earlier.
 * WriteModel drops model bytes into the game's Editor folder.
 */
#include "scenefixture.h"

#include <filesystem>
#include <fstream>

#include "locengine.h"
#include "logfile.h"
#include "path.h"
#include "recordlog.h"
#include "samplegame.h"

void SceneFixture::SetUp()
{
    previousFolder = std::filesystem::current_path().string();
    root = dir.Path() + "/Game";
    program = WriteSampleGame(root);
    // The log is opened with a relative name, so the working folder must be the program folder
    // when it is created; everything after that runs from the game root.
    std::filesystem::current_path(program);
    BKLog = new LogFile("scene.log");
    std::filesystem::current_path(root);
    BKDir = new BrakkonDirectory();
    BKLocalize = new LocalizationEngine();
    DesktopWidth = 1024;
    DesktopHeight = 768;
    DesktopDepth = 32;
    DesktopRefreshRate = 60;
    // The recording is emptied before the engine starts, so each test's call indices begin at
    // zero.
    rendrv_record_clear();
    StartRenderEngine(nullptr, 0, "scene test", STARTUP_NORMAL);
    BKWorld = new BK3DWORLD(120, 120);
}

void SceneFixture::TearDown()
{
    delete BKWorld;
    BKWorld = nullptr;
    // BKRender is not created here by name; it is set during StartRenderEngine and is deleted
    // after the world but before the services the start relied on.
    delete BKRender;
    BKRender = nullptr;
    delete BKLocalize;
    BKLocalize = nullptr;
    delete BKDir;
    BKDir = nullptr;
    delete BKLog;
    BKLog = nullptr;
    // The working folder is restored last, after the log has been closed.
    std::filesystem::current_path(previousFolder);
}

std::vector<const RecordedCall*> SceneFixture::Calls(const std::string& prefix, size_t from) const
{
    std::vector<const RecordedCall*> out;
    // from skips the calls recorded before a snapshot; rfind(prefix, 0) == 0 is a prefix test, so
    // "DrawBuffer" matches a record such as "DrawBuffer 3 0 36".
    for (size_t i = from; i < rendrv_record_count(); ++i) {
        const RecordedCall* c = rendrv_record_call(i);
        if (std::string(c->Text).rfind(prefix, 0) == 0) out.push_back(c);
    }
    return out;
}

size_t SceneFixture::CallCount() const { return rendrv_record_count(); }

void SceneFixture::WriteModel(const std::string& name, const std::vector<uint8_t>& bytes) const
{
    // The model is opened in binary mode, so any existing file of that name is replaced byte for
    // byte.
    std::ofstream out(root + "/Editor/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
