#pragma once
// The window messages the program's window callback receives. The render
// driver creates the window and attaches the engine's callback to it;
// PumpMessages turns the window system's events into these messages.

#include <cstdint>

// The window the render driver created (an SDL window behind an opaque handle).
using WindowHandle = void*;

// The window callback: window, message, first and second parameter. The
// engine's callback answers 0 for every message.
using WindowCallback = intptr_t (*)(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam);

// Message codes (the values the Windows code used).
constexpr uint32_t WM_CLOSE = 0x0010;        // the user asked to close the window
constexpr uint32_t WM_ACTIVATEAPP = 0x001C;  // wparam low word: 1 activated, 0 deactivated
constexpr uint32_t WM_KEYDOWN = 0x0100;      // wparam: virtual key code
constexpr uint32_t WM_KEYUP = 0x0101;        // wparam: virtual key code

// Virtual key codes of the keys the window callback tests.
constexpr uint32_t VK_F1 = 0x70;
constexpr uint32_t VK_F11 = 0x7A;
