/*
 * Each read releases the last read's taps, runs this read's action and posts the quit message when
 * due.
 */
#include "viewerscript.h"

#include "messagepump.h"

bool ViewerScriptInput::ReadKeyboard(uint8_t keys[INPUT_KEYBOARD_KEYS])
{
    ++Reads;
    for (const std::string& key : Tapped)
        ReleaseKey(key.c_str());
    Tapped.clear();
    auto action = Script.find(Reads);
    if (action != Script.end())
        action->second(*this);
    // An empty script closes at read 2.
    int last = Script.empty() ? 1 : Script.rbegin()->first;
    if (Reads == (CloseAt ? CloseAt : last + 1))
        PostQuitMessage(0);
    return ScriptedInputDevice::ReadKeyboard(keys);
}

void ViewerScriptInput::Tap(const char* key)
{
    PressKey(key);
    Tapped.push_back(key);
}
