#pragma once
// A scripted keyboard for in-process runs of the viewers: the script holds
// actions by keyboard read (the viewers read the keyboard on every fourth
// step); after the last action (or at CloseAt) the window's close message ends
// the run.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "scriptedinput.h"

class ViewerScriptInput : public ScriptedInputDevice {
public:
    std::map<int, std::function<void(ViewerScriptInput&)>> Script;
    int Reads = 0;
    int CloseAt = 0;  // the read at which the close message is posted (0: after the last action)

    // Presses the key for one read: it goes up again at the next read.
    void Tap(const char* key);
    std::vector<std::string> Tapped;

    bool ReadKeyboard(uint8_t keys[INPUT_KEYBOARD_KEYS]) override;
};
