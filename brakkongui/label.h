#pragma once
// GUILabel: a text on the page: a caption, a paragraph, or the page's animated
// sub-caption. Never selectable.

#include "baseobj.h"

class GUILabel : public GUIBaseObject {
public:
    GUILabel(GUIBaseObject* previous, const String& name, uint64_t style, const String& group, float x, float y,
             const String& text);
    void Render(uint8_t hasfocus, uint8_t hovered, uint8_t inactivegroup) override;
    // Breaks the text into lines that fit the width.
    void WrapText();
};
