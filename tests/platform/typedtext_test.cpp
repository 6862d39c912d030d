// Typed characters come from the system's text input (Shift, AltGr, any
// layout); the key codes stay the keys'.
#include "inputdevice.h"
#include "typedtext.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {
constexpr int SCAN_1 = 0x02, SCAN_Q = 0x10, SCAN_E = 0x12, SCAN_A = 0x1E;
}  // namespace

TEST(TypedCharacters, TheTextOfEachKeyDown)
{
    struct Case {
        int scanCode;
        const char* text;  // null: the key typed nothing
        int character;
    } cases[] = {
        {SCAN_1, "!", '!'},                    // Shift+1
        {SCAN_Q, "@", '@'},                    // AltGr+Q on a German layout
        {SCAN_E, "\xC3\xA9", 0xE9},            // é
        {SCAN_E, "\xE2\x82\xAC", TYPED_NONE},  // € is not in the fonts
        {SCAN_A, nullptr, TYPED_UNKNOWN},      // Ctrl+A: the layout's character
        {SCAN_1, "\xC3", TYPED_NONE},          // a cut sequence
    };
    TypedCharacters typed;
    EXPECT_EQ(typed.Character(SCAN_1), TYPED_UNKNOWN);
    for (const Case& c : cases) {
        typed.KeyDown(c.scanCode);
        if (c.text)
            typed.Text(c.text);
        EXPECT_EQ(typed.Character(c.scanCode), c.character) << c.scanCode << " " << (c.text ? c.text : "");
    }
    typed.Text("x");  // text without a key down (an input method's) changes no key
    EXPECT_EQ(typed.Character(SCAN_1), TYPED_NONE);
    EXPECT_EQ(typed.Character(-1), TYPED_UNKNOWN);
    EXPECT_EQ(typed.Character(256), TYPED_UNKNOWN);
}

TEST(TypedCharacters, TheSdlDeviceTakesThemFromTextInput)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    {
        auto device = CreateSdlInputDevice();
        SDL_Event down{};
        down.type = SDL_KEYDOWN;
        down.key.keysym.scancode = SDL_SCANCODE_1;
        SDL_PushEvent(&down);
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        SDL_strlcpy(text.text.text, "!", sizeof text.text.text);
        SDL_PushEvent(&text);
        EXPECT_EQ(device->KeyCharacter(SCAN_1), '!');
        EXPECT_EQ(device->KeyCharacter(SCAN_A), 'a');  // no text seen: the US layout
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}
