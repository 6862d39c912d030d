#pragma once
// GUIFrame: the panel element that holds other elements as children and
// carries an upper-case caption; the base of list boxes, register cards and
// dialogs.

#include "baseobj.h"

class GUIFrame : public GUIBaseObject {
public:
    GUIFrame(GUIBaseObject* previous, const String& name, uint64_t style, const String& group, float x, float y,
             const String& text, GUIObjectFunction function);
    ~GUIFrame() override;
    void SetText(const String& text) override;
    void Render(uint8_t hasfocus, uint8_t hovered, uint8_t inactivegroup) override;
};
