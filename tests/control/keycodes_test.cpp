// Key codes from SDL scan codes, key names and typed characters.
#include "inputfixture.h"

// Each case presses one named key on a fresh scripted device, so no earlier key stays down, and
// expects the keyboard snapshot to hold 0x80 at exactly the case's code and 0 at every other
// index. The last check maps the code back to an SDL scancode, which must equal the one the key
// name gives. For example, "Right Ctrl" must set only index 157.
TEST(KeyCodes, SdlKeysBecomeDirectInputScanCodes)
{
    struct Case {
        const char* key;
        int code;
    } cases[] = {
        {"Escape", 1},       {"1", 2},          {"0", 11},         {"Tab", 15},
        {"Q", 16},           {"Return", 28},    {"Left Ctrl", 29}, {"A", 30},
        {"Left Shift", 42},  {"X", 45},         {"Space", 57},     {"F1", 59},
        {"F10", 68},         {"F11", 87},       {"F12", 88},       {"Keypad Enter", 156},
        {"Right Ctrl", 157}, {"Up", 200},       {"Left", 203},     {"Right", 205},
        {"Down", 208},       {"PageDown", 209}, {"Delete", 211},   {"Home", 199},
        {"Right Alt", 184},
    };
    for (const Case& c : cases) {
        ScriptedInputDevice device;
        device.PressKey(c.key);
        uint8_t keys[INPUT_KEYBOARD_KEYS];
        ASSERT_TRUE(device.ReadKeyboard(keys));
        for (int i = 0; i < INPUT_KEYBOARD_KEYS; ++i)
            EXPECT_EQ(keys[i], i == c.code ? 0x80 : 0) << c.key << " " << i;
        EXPECT_EQ(SdlScancodeFromScanCode(c.code), SdlScancodeFromName(c.key)) << c.key;
    }
}

class KeyNames : public InputTest {};

TEST_F(KeyNames, KeysControllerInputsAndEventsAreNamed)
{
    ControllerInterface& control = Start();
    struct Case {
        int16_t input;
        const char* name;
    } cases[] = {{0, "???"},        {200, "Up"},        {30, "A"},         {1, "Escape"},     {221, "???"},
                 {222, "Button 1"}, {233, "Button 12"}, {234, "X axis -"}, {245, "RY axis +"}};
    for (const Case& c : cases)
        EXPECT_EQ(control.GetInputName(c.input), c.name) << c.input;
    EXPECT_EQ(control.GetEventName(0), "Accelerate");
    EXPECT_EQ(control.GetEventName(18), "Pause");
    EXPECT_EQ(control.GetConfigName(CONF_KEYBOARD), "Keyboard");
    EXPECT_EQ(control.GetConfigName(CONF_GAMEPAD), "???");
}

TEST_F(KeyNames, TypedCharacterOfTheLastKey)
{
    ControllerInterface& control = Start();
    struct Case {
        const char* key;
        bool shift;
        int ascii;
    } cases[] = {{"A", false, 97},     {"A", true, 65},  {"Return", false, -1},
                 {"Space", false, 32}, {"5", false, 53}, {"Up", false, -1}};
    for (const Case& c : cases) {
        // Releasing every key and updating first makes the press that follows a new last key;
        // without this, the previous case's key could stay the one reported.
        input->ReleaseAllKeys();
        control.UpdateControls();
        // Shift must be set before the press, since "A" gives 97 without it and 65 with it. Keys
        // that type nothing, such as Return and Up, give -1.
        input->Shift = c.shift;
        input->PressKey(c.key);
        control.UpdateControls();
        EXPECT_EQ(control.GetKeyAscii(), c.ascii) << c.key;
    }
}

TEST_F(KeyNames, QueriesOutsideTheTablesAreAssertions)
{
    ControllerInterface& control = Start();
    // Each query just past its table aborts with the assertion text: 246 is one past input 245, -1
    // is below NO_INPUT, and event 19 is one past the 19 events.
    EXPECT_DEATH(control.GetInputName(246), "input < MAX_INPUT_NUM");
    EXPECT_DEATH(control.IsInputDown(-1), "input > NO_INPUT");
    EXPECT_DEATH(control.GetEventName(19), "event < NUM_GAMEEVENTS");
}

TEST_F(KeyNames, EventNamesComeFromTheListInFileOrder)
{
    TEXTFILE* section = BKLocalize->FindTextFile("gametext/eventnam.lst");
    // With only 12 keywords in the list, events 0 to 11 keep their names and events 12 to 18 get
    // empty ones.
    section->Keywords.resize(12);
    ControllerInterface& control = Start();
    EXPECT_EQ(control.GetEventName(11), "Score board");
    EXPECT_EQ(control.GetEventName(12), "");
    EXPECT_EQ(control.GetEventName(18), "");
    // The running controller is deleted and cleared so that the next Start builds a new one from
    // the grown list.
    delete BKControl;
    BKControl = nullptr;
    // Twenty keywords are one more than the 19 events, so construction must die with both counts
    // in the message.
    section->Keywords.resize(20, section->Keywords.front());
    EXPECT_DEATH(Start(), "Too many keywords for game events found: NUM_GAMEEVENTS \\(19\\) < "
                          "Section->NumKeywords \\(20\\)");
}

TEST_F(KeyNames, TheSdlDevicesStartAndStopWithoutADisplay)
{
    // XDG_CONFIG_HOME is pointed at a folder under the test root, so the devices start with no
    // configuration read from the user's home.
    setenv("XDG_CONFIG_HOME", (game.Root() + "/no-config").c_str(), 1);
    static int window;
    // A null first argument and the address of a static int stand in for the display. The static
    // keeps that pointer valid for as long as the controller lives.
    BKControl = new ControllerInterface(nullptr, &window);
    BKControl->UpdateControls();
    EXPECT_EQ(BKControl->GetLastInput(), NO_INPUT);
    EXPECT_EQ(BKControl->GetInputName(200), "Up");
}
