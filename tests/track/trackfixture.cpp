/*
 * Sets up and tears down each track test. SetUp saves the working folder and writes a sample game,
 * without localization, engine, sound or cars, into the scratch root. It then opens the game
 * directory there, fixes the save clock and the random seed, and creates the track object.
 * TearDown frees the track object and the directory, then returns to the saved folder.
 */
#include "trackfixture.h"

#include "path.h"
#include "random.h"
#include "samplegame.h"
#include "trackfiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

int32_t FixedTime() { return FIXED_SAVE_TIME; }

}  // namespace

void TrackTest::SetUp()
{
    previousFolder_ = std::filesystem::current_path().string();
    SampleGameOptions options;
    options.withLocalization = false;
    options.withEngine = false;
    options.withSound = false;
    options.withCars = false;
    WriteSampleGame(root.Path(), options);
    BKDir = new BrakkonDirectory(root.Path());
    TrackCalendarTime = FixedTime;
    BKsrand(1);
    // Kept only through BKTrack, which TearDown deletes.
    new TRACKOBJECT();
}

void TrackTest::TearDown()
{
    delete BKTrack;
    delete BKDir;
    BKDir = nullptr;
    std::filesystem::current_path(previousFolder_);
}

std::vector<uint8_t> TrackTest::ReadTrackFile(const std::string& name) const
{
    // In one read: a full track is megabytes.
    std::ifstream in(root / ("TrkData/Tracks/" + name), std::ios::binary | std::ios::ate);
    // A file that fails to open yields an empty vector, so nothing is read.
    std::vector<uint8_t> bytes(in ? static_cast<size_t>(in.tellg()) : 0);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

void TrackTest::WriteTrackFile(const std::string& name, const std::vector<uint8_t>& bytes) const
{
    root.Write("TrkData/Tracks/" + name, bytes);
}

void TrackTest::LoadSample()
{
    String missing;
    ASSERT_EQ(BKTrack->LoadTrack("sample.trk", 0, missing), 0);
    ASSERT_EQ(missing, "");
}
