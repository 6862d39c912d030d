// The SDL input device reads the keyboard's and the mouse's state; a press
// that ends before the next read (a quick tap while a frame is drawn) is
// still seen, once. SDL's event queue stands in for the keyboard and mouse.
#include "inputdevice.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {
constexpr int SCAN_ESCAPE = 0x01, SCAN_X = 0x2D;

void Push(Uint32 type, SDL_Scancode key)
{
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = key;
    SDL_PushEvent(&e);
}

void PushButton(Uint32 type, Uint8 button)
{
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    SDL_PushEvent(&e);
}
}  // namespace

TEST(SdlInputDevice, APressThatEndsBetweenTwoReadsReadsAsDownOnce)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    {
        auto device = CreateSdlInputDevice();
        uint8_t keys[INPUT_KEYBOARD_KEYS];
        MouseDeviceState mouse;
        Push(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
        Push(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
        PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
        PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT);
        ASSERT_TRUE(device->ReadKeyboard(keys));
        ASSERT_TRUE(device->ReadMouse(mouse));
        EXPECT_EQ(keys[SCAN_ESCAPE], 0x80);
        EXPECT_EQ(keys[SCAN_X], 0);
        EXPECT_EQ(mouse.Buttons[0], 0);
        EXPECT_EQ(mouse.Buttons[1], 0x80);
        ASSERT_TRUE(device->ReadKeyboard(keys));
        ASSERT_TRUE(device->ReadMouse(mouse));
        EXPECT_EQ(keys[SCAN_ESCAPE], 0);
        EXPECT_EQ(mouse.Buttons[1], 0);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}
