// The frame element.

#include "frame.h"

#include "engine.h"
#include "guidraw.h"

namespace {
// This one list is used both to reference textures in the constructor and to release them in the
// destructor.
constexpr const char* FRAME_TEXTURES[3] = {"intrface/grad.tga", "intrface/frame2.tga", "colwhite.tga"};
}

// The default size is the caption width plus 16 and 200 high. A frame cannot be selected, and its
// caption uses the fat style in upper case.
GUIFrame::GUIFrame(GUIBaseObject* previous, const String& name, uint64_t style, const String& group, float x, float y,
                   const String& text, GUIObjectFunction function)
    : GUIBaseObject(previous, name, style, group, x, y, GUITextWidth(text, 0) + 16, 200, text, function)
{
    ClassName = "GUIFrame";
    Selectable = 0;
    TextStyle = STYLE_FAT;
    Text = GUIToUpper(text);
    if (BKRender)
        for (const char* t : FRAME_TEXTURES)
            BKRender->ReferenceTexture(t, 0);
}

GUIFrame::~GUIFrame()
{
    if (BKRender)
        for (const char* t : FRAME_TEXTURES)
            BKRender->DereferenceTexture(t);
}

void GUIFrame::SetText(const String& text)
{
    Text = GUIToUpper(text);
    // VisibleTime is reset, so drawing timed by it, such as the HUD frame, starts over.
    VisibleTime = 0;
}

void GUIFrame::Render(uint8_t hasfocus, uint8_t hovered, uint8_t inactivegroup)
{
    GUIBaseObject::Render(hasfocus, hovered, inactivegroup);
    // Only the HUD and solid styles draw anything here, and HUD takes precedence when both are
    // set.
    if (IsClippedAway() || HasStyle(STYLE_FRAME_INVISIBLE))
        return;
    const float a = GetDrawAlpha();
    if (HasStyle(STYLE_FRAME_HUD))
        DrawHudFrame(X, Y, X + Width, Y + Height, Enabled ? a : 0.4f * a, VisibleTime);
    else if (HasStyle(STYLE_FRAME_SOLIDONLY))
        BKRender->RenderBBM("colwhite.tga", 1, X + 2, Y + 2, X + Width - 2, Y + Height - 2, 0.95f * a, 1, 0x181818);
}
