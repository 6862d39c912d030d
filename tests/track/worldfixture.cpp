/*
 * Starts the services with track.log, then a 400-unit engine world, seeding the random generator
 * with 1 so every test starts from one state; TearDown stops them in reverse order, and the
 * helpers read the call record and the log.
 */
#include "worldfixture.h"

#include "logfile.h"
#include "random.h"

#include <fstream>
#include <sstream>

void TrackWorldTest::SetUp()
{
    services.Start(dir.Path(), "track.log");
    StartEngineWorld("track test", 400, true);
    BKsrand(1);
}

void TrackWorldTest::TearDown()
{
    StopEngineWorld();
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
