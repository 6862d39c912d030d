/*
 * Starts the test services with engine.log and keeps their root and program folders; Start
 * launches a render engine, Stop deletes whatever BKRender holds and clears it, and TearDown stops
 * the engine before the services. CallCount marks a point in the recorded calls for Calls to
 * search from.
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
    services.Start(dir.Path(), "engine.log");
    root = services.root;
    program = services.program;
}

void EngineFixture::TearDown()
{
    Stop();
    services.Stop();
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
    return RecordedCallsStartingWith(prefix, from);
}

size_t EngineFixture::CallCount() const { return rendrv_record_count(); }
void EngineFixture::ClearCalls() const { rendrv_record_clear(); }
