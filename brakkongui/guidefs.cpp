/*
 * Defines the two page-wide margins and the small helpers declared in guidefs.h: the font of a
 * text style, the screen width with a 640 fallback, sound playback, the beep and a float-to-int
 * truncation that saturates.
 */
#include "guidefs.h"

#include "engine.h"
#include "messagebox.h"
#include "soundengine.h"

float BorderMargin = DEFAULT_BORDER_MARGIN;
float SideMargin = DEFAULT_SIDE_MARGIN;

int8_t FontOfTextStyle(int8_t style)
{
    switch (style) {
    case STYLE_VERYBIG: return 1;
    case STYLE_TINY: return 2;
    case STYLE_NORMALDROP: return 5;
    case STYLE_NORMALFRAMED: return 4;
    default: return 0;
    }
}

float GUIScreenWidth()
{
    // The width falls back to 640 when there is no renderer or no current video mode.
    if (!BKRender)
        return 640.0f;
    const VIDEOMODE* mode = BKRender->CurrVMode;
    return mode ? mode->Width2D : 640.0f;
}

void GUIPlaySound(const char* name)
{
    if (BKSound)
        BKSound->PlaySound(SLOT_2D, name, -1, 0, 3);
}

void GUIBeep() { Beep(); }

int GUITrunc(float value)
{
    // NaN is the only value unequal to itself, so NaN gives 0.
    if (!(value == value))
        return 0;
    // 2147483520 is the largest float below 2^31, so any value at or above it saturates to
    // INT_MAX.
    if (value >= 2147483520.0f)
        return 2147483647;
    if (value <= -2147483648.0f)
        return -2147483647 - 1;
    return static_cast<int>(value);
}
