#pragma once
// GUIButton: the push button of a page: a plain plate, a row across a frame, a
// main or small menu row, a key-bound button of the bottom bar or an arrow
// button, chosen by its style bits. Activating it clicks and calls the callback.

#include "baseobj.h"

// Draws a button instead of its own drawing: (button, text, enabled, has focus,
// x1, y1, x2, y2, text colour, alpha, focus time).
using GUIButtonRenderFunction = void (*)(GUIBaseObject* button, const String& text, uint8_t enabled, uint8_t hasfocus,
                                         float x1, float y1, float x2, float y2, uint32_t color, float alpha,
                                         float focustime);

class GUIButton : public GUIBaseObject {
public:
    GUIButton(GUIBaseObject* previous, const String& name, uint64_t style, const String& group, float x, float y,
              const String& text, GUIObjectFunction function);
    ~GUIButton() override;
    void ProcessMessage(int8_t msg) override;
    void Render(uint8_t hasfocus, uint8_t hovered, uint8_t inactivegroup) override;
    void SetCustomRenderFunction(GUIButtonRenderFunction func);

private:
    GUIButtonRenderFunction CustomRenderFunction = nullptr;
};
