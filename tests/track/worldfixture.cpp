#include "worldfixture.h"

#include "gamedbs.h"
#include "logfile.h"
#include "random.h"

#include <fstream>
#include <sstream>

void TrackWorldTest::SetUp()
{
    services.Start(dir.Path(), "track.log");
    BKValue = new GameDatabase();
    StartRenderEngine(nullptr, 0, "track test", STARTUP_NORMAL);
    BKWorld = new BK3DWORLD(400, 400);
    BKsrand(1);
}

void TrackWorldTest::TearDown()
{
    delete BKWorld;
    BKWorld = nullptr;
    delete BKRender;
    BKRender = nullptr;
    delete BKValue;
    BKValue = nullptr;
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
