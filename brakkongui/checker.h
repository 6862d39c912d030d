#pragma once
// GUIChecker: an on/off setting drawn as a row of its parent frame; Enter, a
// click or left/right toggles it.

#include "baseobj.h"

class GUIChecker : public GUIBaseObject {
public:
    GUIChecker(GUIBaseObject* previous, const String& name, uint64_t style, const String& group, float x, float y,
               const String& text, GUIObjectFunction function);
    ~GUIChecker() override;
    void ProcessMessage(int8_t msg) override;
    void Render(uint8_t hasfocus, uint8_t hovered, uint8_t inactivegroup) override;

    void SetState(uint8_t state);
    uint8_t GetState() const { return State; }
    void SetOnText(const String& text) { OnText = text; }
    void SetOffText(const String& text) { OffText = text; }

private:
    uint8_t State = 0;
    String OnText, OffText;
};
