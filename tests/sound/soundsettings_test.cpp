// sounddx.cfg: the start values, older versions, damaged files and folders.
#include "soundfixture.h"

#include "bytesread.h"
#include "bytewriter.h"
#include "soundsettings.h"

#include <filesystem>

namespace {

// Builds a sounddx.cfg image as eight single bytes followed by each folder written as a C string.
// The bytes are: the version, the sound switch, general volume 90, the effect volume, engine
// volume 60, voice volume 70, the music switch and music volume 120. This is why Changed uses
// index 1 for the sound switch, 2 for the general volume and 5 for the voice volume.
std::vector<uint8_t> Settings(uint8_t version, uint8_t musicOn, std::vector<std::string> folders, uint8_t effect = 80)
{
    ByteWriter w;
    for (uint8_t b : {version, uint8_t(1), uint8_t(90), effect, uint8_t(60), uint8_t(70), musicOn, uint8_t(120)})
        w.U8(b);
    for (const std::string& f : folders)
        w.CString(f);
    return w.Data();
}

// Bytes after the third folder, which are never read: megabytes of them.
std::vector<uint8_t> WithTail(std::vector<uint8_t> bytes)
{
    // Adds 5 MiB of 'x', so a reader that went past the folders would show up in the byte count.
    bytes.resize(bytes.size() + (size_t{5} << 20), 'x');
    return bytes;
}

// A hole after a file's bytes that makes it hundreds of megabytes long
// without taking room, of which a reader of the settings reads nothing.
constexpr uint64_t HOLE_AFTER = uint64_t{512} << 20;

// Works on a copy, so each case can start from a fresh Settings image; at() throws if the index is
// past the end.
std::vector<uint8_t> Changed(std::vector<uint8_t> bytes, size_t at, uint8_t value)
{
    bytes.at(at) = value;
    return bytes;
}

// The log line expected for each file that has full length but is refused.
constexpr const char* DAMAGED = "-> sounddx.cfg is damaged. Being ignored!\n";

// One settings file, together with the volumes, the four environment folders and the log text the
// engine is expected to end up with.
struct Case {
    const char* what;
    std::vector<uint8_t> bytes;  // empty: no file
    int general, effect, voice, music;
    const char* folders[4];
    const char* log;
    // Bytes of sparse extension added after the file is written, so the file grows without using
    // disk space.
    uint64_t hole = 0;  // after the bytes
};

// A file after which the sound engine keeps its start values.
Case StartValues(const char* what, std::vector<uint8_t> bytes, const char* log)
{
    // The engine's start values: general 100, effect 80, voice 80, music 50, with folders ALL,
    // ALL, NONE, career. The engine volume is checked separately because it is 60 in every case.
    return {what, std::move(bytes), 100, 80, 80, 50, {"ALL", "ALL", "NONE", "career"}, log};
}

}  // namespace

class SoundSettings : public SoundTest {};

TEST_F(SoundSettings, FilesAndTheValuesTheyLeave)
{
    // In "folders that are gone", jazz is not in the sample game and becomes NONE, while rock is
    // kept. Effect volume 150 is still accepted. Folders that climb out of the music folder give
    // way to the start folders, while the file's volumes stay.
    const Case cases[] = {
        StartValues("no file", {}, "Load sound settings... -> sounddx.cfg couldn't be found!\n"),
        StartValues("the sample's file", SampleSoundSettings(), "ok\n"),
        StartValues("older version", Settings(54, 1, {"rock", "rock", "rock"}),
                    "-> sounddx.cfg is an older version. Being ignored!\n"),
        {"folders that are gone",
         Settings(55, 1, {"rock", "NONE", "jazz"}, 150),
         90,
         150,
         70,
         120,
         {"rock", "NONE", "NONE", "career"},
         "general volume set to 90\nvoice volume set to 70\nmusic volume set to 120\n"},
        {"megabytes after the folders",
         WithTail(Settings(55, 1, {"rock", "NONE", "jazz"}, 150)),
         90,
         150,
         70,
         120,
         {"rock", "NONE", "NONE", "career"},
         "general volume set to 90\n",
         HOLE_AFTER},
        {"folders outside the music folder",
         Settings(55, 1, {"../..", "rock/../../..", "/tmp"}),
         90,
         80,
         70,
         120,
         {"ALL", "ALL", "NONE", "career"},
         "ok\n"},
        StartValues(
            "cut in a folder name",
            [] {
                // Dropping the last byte cuts the end of the third folder name, so the file counts
                // as damaged.
                auto b = Settings(55, 1, {"rock", "rock", "rock"});
                b.pop_back();
                return b;
            }(),
            DAMAGED),
        // Full length, but values the engine cannot take: the defaults stay.
        StartValues("music switch byte 2", Settings(55, 2, {"rock", "rock", "rock"}), DAMAGED),
        StartValues("sound switch byte 7", Changed(Settings(55, 1, {"rock", "rock", "rock"}), 1, 7), DAMAGED),
        StartValues("general volume 101", Changed(Settings(55, 1, {"rock", "rock", "rock"}), 2, 101), DAMAGED),
        StartValues("voice volume 255", Changed(Settings(55, 1, {"rock", "rock", "rock"}), 5, 255), DAMAGED),
    };
    // Each case removes or rewrites the file, starts a new engine, checks what it kept and stops
    // it, so no state carries over between cases.
    for (const Case& c : cases) {
        if (c.bytes.empty())
            std::filesystem::remove(game.Root() + "/sounddx.cfg");
        else
            game.Write("sounddx.cfg", c.bytes);
        if (c.hole)
            std::filesystem::resize_file(game.Root() + "/sounddx.cfg", c.bytes.size() + c.hole);
        // If the platform has no counter of bytes read, counted is false and the size check is
        // skipped.
        uint64_t before = 0, after = 0;
        const bool counted = BytesReadSoFar(before);
        SoundEngine& sound = Start();
        // The settings and no more (the kernel counts the bytes read).
        if (counted && BytesReadSoFar(after)) {
            // Even with the 5 MiB tail and the 512 MiB hole, less than 1 MiB may be read, so
            // reading must stop after the third folder.
            EXPECT_LT(after - before, uint64_t{1} << 20) << c.what;
        }
        EXPECT_EQ(sound.GetGeneralVolume(), c.general) << c.what;
        EXPECT_EQ(sound.GetEffectVolume(), c.effect) << c.what;
        EXPECT_EQ(sound.GetEngineVolume(), 60) << c.what;
        EXPECT_EQ(sound.GetVoiceVolume(), c.voice) << c.what;
        EXPECT_EQ(sound.GetMusicVolume(), c.music) << c.what;
        // The music player's stream volume has to follow the music volume taken from the file.
        EXPECT_EQ(sound.GetMusicPlayer()->MusicStreamVolume, c.music) << c.what;
        for (int8_t e = 0; e < 4; ++e)
            EXPECT_EQ(sound.GetEnvironmentFolder(e), c.folders[e]) << c.what;
        // This is a substring search, so a case only needs its own line to be somewhere in the
        // log.
        EXPECT_NE(game.Log().find(c.log), std::string::npos) << c.what;
        Stop();
    }
}

TEST(SoundSettingsFile, ParsesTheSampleAndRefusesCutFiles)
{
    SoundSettingsFile file;
    const std::vector<uint8_t> sample = SampleSoundSettings();
    ASSERT_EQ(ParseSoundSettings(sample.data(), sample.size(), file), SoundSettingsResult::Ok);
    EXPECT_EQ(file.MusicFolder[2], "NONE");
    // Every prefix of the sample, from 1 byte to one byte short, must be refused; the empty length
    // is not checked here.
    for (size_t n = 1; n < sample.size(); ++n)
        EXPECT_EQ(ParseSoundSettings(sample.data(), n, file), SoundSettingsResult::Damaged) << n;
    // A 300-character folder name is refused even though its bytes are complete.
    std::vector<uint8_t> longName = Settings(55, 1, {std::string(300, 'x'), "ALL", "ALL"});
    EXPECT_EQ(ParseSoundSettings(longName.data(), longName.size(), file), SoundSettingsResult::Damaged);
}
