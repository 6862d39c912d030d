/*
 * Brings up the scene test environment and takes it down again: test services in a scratch folder
 * with their log, then the engine world on top of them; TearDown stops the two in reverse order.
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
    services.Start(dir.Path(), "scene.log");
    // root and program are copied from the services only after Start has set them.
    root = services.root;
    program = services.program;
    StartEngineWorld("scene test", 120, false);
}

void SceneFixture::TearDown()
{
    // The world stops before the services it was started on.
    StopEngineWorld();
    services.Stop();
}

std::vector<const RecordedCall*> SceneFixture::Calls(const std::string& prefix, size_t from) const
{
    return RecordedCallsStartingWith(prefix, from);
}

// Tests read this count just before rendering and pass it to Calls, so only that frame's driver
// calls are checked.
size_t SceneFixture::CallCount() const { return rendrv_record_count(); }

void SceneFixture::WriteModel(const std::string& name, const std::vector<uint8_t>& bytes) const
{
    // Bytes go to the Editor folder in binary, exactly as given.
    std::ofstream out(root + "/Editor/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
