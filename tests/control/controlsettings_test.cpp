// contrldx.cfg, the configurations' defaults and the binding of events.
#include "inputfixture.h"

#include "bytesread.h"
#include "bytewriter.h"
#include "unprivileged.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

// Adds byte-level helpers to the input fixture, so each case can start from the sample settings
// and change only the bytes it tests.
class ControlSettings : public InputTest {
protected:
    // The sample's settings with some bytes changed.
    std::vector<uint8_t> Settings(std::initializer_list<std::pair<size_t, uint8_t>> changes)
    {
        // Uses at(), so an offset past the sample's end throws std::out_of_range and fails the
        // test instead of writing out of bounds.
        std::vector<uint8_t> bytes = SampleControlSettings();
        for (auto [at, value] : changes)
            bytes.at(at) = value;
        return bytes;
    }
    // Gives the offset of a field in configuration conf: 13 bytes come before the first block,
    // then each configuration takes CONTROL_CONFIG_BLOCK bytes. So Block(2, 14) is 13 + 2 ×
    // CONTROL_CONFIG_BLOCK + 14.
    static size_t Block(int conf, size_t offset) { return 13 + CONTROL_CONFIG_BLOCK * conf + offset; }
    // Bytes after the settings, which are never read: megabytes of them.
    static std::vector<uint8_t> WithTail(std::vector<uint8_t> bytes)
    {
        // 5 << 20 is 5,242,880 bytes of 0xEE, far above the 1 MiB the read-count check allows, so
        // a reader that ran past the settings would be caught.
        bytes.resize(bytes.size() + (size_t{5} << 20), 0xEE);
        return bytes;
    }
};

namespace {

// A hole after a file's bytes that makes it hundreds of megabytes long
// without taking room, of which a reader of the settings reads nothing.
constexpr uint64_t HOLE_AFTER = uint64_t{512} << 20;

}  // namespace

TEST_F(ControlSettings, TheSampleFileRoundTripsByteForByte)
{
    // The sample must be exactly the settings' size, or the byte-for-byte comparisons below would
    // compare different layouts.
    ASSERT_EQ(SampleControlSettings().size(), CONTROL_SETTINGS_SIZE);
    const std::string before = game.Read(CONTROL_SETTINGS_FILE);
    ControllerInterface& control = Start();
    // Saving settings that were never touched must rewrite the very bytes that were read.
    EXPECT_EQ(control.SaveControlSettings(), 1);
    EXPECT_EQ(game.Read(CONTROL_SETTINGS_FILE), before);
    // Changed settings come back from the file as they were saved.
    control.SetMouseSensitivity(2.0f);
    control.SetMouseBounds(-10, -20, 800, 600);
    // The key held when BindEventToNextInput is called becomes event 9's binding; K shows up as
    // code 37 below.
    input->PressKey("K");
    EXPECT_EQ(control.BindEventToNextInput(9), 1);
    EXPECT_EQ(control.SaveControlSettings(), 1);
    const std::string saved = game.Read(CONTROL_SETTINGS_FILE);
    EXPECT_EQ(saved.size(), CONTROL_SETTINGS_SIZE);
    // Deleting the controller and starting a new one makes the second controller load everything
    // from the saved file rather than from memory.
    delete BKControl;
    BKControl = nullptr;
    ControllerInterface& again = Start();
    EXPECT_EQ(again.GetEventInput(9), 37);
    EXPECT_EQ(again.GetMouseSensitivity(), 2.0f);
    // A second save of what was loaded must equal the first save, so a load followed by a save
    // loses nothing.
    EXPECT_EQ(again.SaveControlSettings(), 1);
    EXPECT_EQ(game.Read(CONTROL_SETTINGS_FILE), saved);
}

// A settings file the user cannot make writable (another user's) is not
// written, and the log says why. Root may change any file's mode, so the
// save runs as nobody in a child process.
TEST_F(ControlSettings, AFileThatStaysWriteProtectedIsKeptAndTheLogSaysWhy)
{
    ControllerInterface& control = Start();
    const std::string path = game.Root() + "/" + CONTROL_SETTINGS_FILE;
    // Makes the file read-only for everyone. The owner could still chmod it back, which is why the
    // save below runs as another user.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    const std::string before = game.Read(CONTROL_SETTINGS_FILE);
    namespace fs = std::filesystem;
    const std::string top = fs::temp_directory_path().string();
    // Adds execute permission for group and others on each folder from the game root up to the
    // temp directory (not including it), so the other user can reach the file.
    for (fs::path p = game.Root(); p.string().size() > top.size(); p = p.parent_path())
        fs::permissions(p, fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add);
    // The probe child checks that dropping root works and leaves an identity that does not own the
    // file; if it does not, the test is skipped rather than failed.
    const pid_t probe = fork();
    if (probe == 0) {
        struct stat st {};
        _exit(LeaveRootOverride() && stat(path.c_str(), &st) == 0 && st.st_uid != geteuid() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(probe, &status, 0), probe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        GTEST_SKIP() << "this process cannot become a user other than the file's owner";
    // The save runs in a death-test child, so the dropped identity never reaches this process.
    // Exit code 2 marks a failed drop and 0 a save that returned 0; the child's standard error
    // must contain the message.
    EXPECT_EXIT(
        {
            if (!LeaveRootOverride())
                _exit(2);
            _exit(control.SaveControlSettings() == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "-> contrldx.cfg stays write-protected: Operation not permitted\n");
    // The failed save leaves the file's bytes as they were.
    EXPECT_EQ(game.Read(CONTROL_SETTINGS_FILE), before);
}

TEST_F(ControlSettings, WithoutTheFileTheDefaultsStay)
{
    std::filesystem::remove(game.Root() + "/contrldx.cfg");
    ControllerInterface& control = Start();
    EXPECT_EQ(control.GetActiveConfig(), CONF_KEYBOARD);
    EXPECT_EQ(control.GetMouseSensitivity(), 1.0f);
    // Lists the default binding of each event, with 0 for an event that has none.
    const int16_t expected[NUM_GAMEEVENTS] = {200, 203, 205, 208, 57, 47, 19, 48,  49, 0,
                                              46,  15,  45,  0,   0,  0,  35, 211, 209};
    for (int8_t e = 0; e < NUM_GAMEEVENTS; ++e)
        EXPECT_EQ(control.GetEventInput(e), expected[e]) << int(e);
    // With no file, the defaults serialize to exactly the sample's bytes.
    EXPECT_EQ(control.ControlSettingsBytes(), SampleControlSettings());
}

TEST_F(ControlSettings, StoredValuesAsTheyAreTaken)
{
    // Describes one stored file, whether a game pad is plugged in, and what must follow from
    // loading it: the active configuration, the keyboard and pad analog flags, event 0's binding
    // and the log text.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool withPad;
        int8_t active;
        int32_t keyboardAnalog, padAnalog;
        int16_t event0;
        const char* log;
        uint64_t hole = 0;  // after the bytes
    } cases[] = {
        {"game pad unplugged", Settings({{0, 2}}), false, CONF_KEYBOARD, 0, 1, 200,
         "Previously used controller unplugged. Switching to keyboard configuration...\n"},
        {"game pad plugged in", Settings({{0, 2}}), true, CONF_GAMEPAD, 0, 1, 200, nullptr},
        {"megabytes after the settings", WithTail(Settings({{0, 2}})), true, CONF_GAMEPAD, 0, 1, 200, nullptr,
         HOLE_AFTER},
        {"negative configuration", Settings({{0, 0xFF}}), false, CONF_KEYBOARD, 0, 1, 200,
         "Previously used controller unplugged."},
        {"keyboard analog flag ignored", Settings({{Block(0, 0), 1}, {Block(2, 0), 0}}), true, CONF_KEYBOARD, 0, 0, 200,
         nullptr},
        {"binding outside the codes", Settings({{Block(0, 19), 0x00}, {Block(0, 20), 0x10}}), false, CONF_KEYBOARD, 0,
         1, 0, nullptr},
        {"short file", std::vector<uint8_t>(100, 7), false, CONF_KEYBOARD, 0, 1, 200,
         "-> contrldx.cfg is too short. Being ignored!\n"},
        // Damaged files of full length: the defaults stay.
        {"mouse bounds crossed", Settings({{0, 2}, {5, 0xFF}, {6, 0x7F}}), true, CONF_KEYBOARD, 0, 1, 200,
         "-> contrldx.cfg is damaged. Being ignored!\n"},
        {"dead zone above 50", Settings({{0, 2}, {Block(2, 14), 51}, {Block(0, 19), 9}}), true, CONF_KEYBOARD, 0, 1,
         200, "-> contrldx.cfg is damaged. Being ignored!\n"},
        {"negative dead zone", Settings({{Block(1, 14), 0xF0}}), false, CONF_KEYBOARD, 0, 1, 200,
         "-> contrldx.cfg is damaged. Being ignored!\n"},
    };
    for (const Case& c : cases) {
        game.Write(CONTROL_SETTINGS_FILE, c.bytes);
        // resize_file past the end leaves a hole of 512 MiB that takes no disk room.
        if (c.hole)
            std::filesystem::resize_file(game.Root() + "/" + CONTROL_SETTINGS_FILE, c.bytes.size() + c.hole);
        std::vector<ScriptedController> pads;
        if (c.withPad)
            pads.push_back(Pad("Sample Pad", CONTROLLER_SUBTYPE_GAMEPAD));
        uint64_t before = 0, after = 0;
        // BytesReadSoFar may fail, so the read check runs only when both readings succeed.
        const bool counted = BytesReadSoFar(before);
        ControllerInterface& control = Start(pads);
        // The settings and no more (the kernel counts the bytes read).
        if (counted && BytesReadSoFar(after)) {
            // Fewer than 1 MiB read during the start shows that neither the 5 MiB tail nor the
            // hole was read.
            EXPECT_LT(after - before, uint64_t{1} << 20) << c.what;
        }
        EXPECT_EQ(control.GetActiveConfig(), c.active) << c.what;
        if (c.log) {
            EXPECT_NE(game.Log().find(c.log), std::string::npos) << c.what;
        }
        // Switches to the keyboard, so the analog flag and the event 0 binding read next are the
        // keyboard's, whichever configuration was loaded as active.
        control.SetActiveConfig(CONF_KEYBOARD);
        EXPECT_EQ(control.GetAnalogSteering(), c.keyboardAnalog) << c.what;
        EXPECT_EQ(control.GetEventInput(0), c.event0) << c.what;
        const std::vector<uint8_t> bytes = control.ControlSettingsBytes();
        // The pad's analog flag is read from the saved bytes at offset 0 of its block. In the flag
        // case that byte is 0, while the keyboard's flag stays 0 even though its stored byte is 1.
        EXPECT_EQ(bytes[Block(2, 0)], c.padAnalog) << c.what;
        // Each case loads with a fresh controller; the fixture's TearDown then deletes a null
        // pointer.
        delete BKControl;
        BKControl = nullptr;
    }
}

TEST_F(ControlSettings, BindingAnEventToTheNextInput)
{
    ControllerInterface& control = Start();
    input->PressKey("B");  // event 7's key
    // B already belongs to event 7, so binding it to event 4 moves it there and leaves event 7
    // with 0.
    EXPECT_EQ(control.BindEventToNextInput(4), 1);
    EXPECT_EQ(control.GetEventInput(4), 48);
    EXPECT_EQ(control.GetEventInput(7), 0);
    EXPECT_EQ(control.IsWaitingForRelease(48), 1);  // the choosing press does not fire the event
    EXPECT_EQ(control.IsEventActive(4), 0);
    for (const char* reserved : {"Escape", "3", "F1", "F12"}) {
        // Releasing every key and polling keeps the previous key from being taken as the next
        // input.
        input->ReleaseAllKeys();
        control.UpdateControls();
        input->PressKey(reserved);
        // Escape, 3, F1 and F12 are refused: the call returns 0 and event 4 keeps code 48.
        EXPECT_EQ(control.BindEventToNextInput(4), 0) << reserved;
        EXPECT_EQ(control.GetEventInput(4), 48) << reserved;
    }
}
