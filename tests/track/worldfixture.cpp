#include "worldfixture.h"

#include "logfile.h"

#include <fstream>
#include <sstream>

void TrackWorldTest::SetUp()
{
    services.Start(dir.Path(), "track.log");
    StartRenderEngine(nullptr, 0, "track test", STARTUP_NORMAL);
    BKWorld = new BK3DWORLD(400, 400);
}

void TrackWorldTest::TearDown()
{
    delete BKWorld;
    BKWorld = nullptr;
    delete BKRender;
    BKRender = nullptr;
    services.Stop();
}

std::vector<const RecordedCall*> TrackWorldTest::Calls(const std::string& prefix, size_t from) const
{
    return RecordedCallsStartingWith(prefix, from);
}

std::string TrackWorldTest::LogText() const
{
    std::ifstream in(services.program + "/track.log");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
