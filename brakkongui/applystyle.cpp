// The layout pass of the element base: turns the layout bits of the style word
// into rectangles once a page is loaded.

#include <cstddef>

#include "baseobj.h"
#include "fatalerror.h"

// The steps run in a fixed order: placement relative to the parent or the previous element, then
// preset button and list-box rectangles, parent-bottom and parent-centre alignment, the frame
// preset, and last the widescreen shift, which sees the final X.
void GUIBaseObject::ApplyStyle()
{
    GUIBaseObject* P = ObjectParent;
    GUIBaseObject* Q = PreviousObject;
    // These setters write both the current and the home value, so the home rectangle follows each
    // placement.
    auto setY = [&](float v) { Y = HomeY = v; };
    auto setX = [&](float v) { X = HomeX = v; };
    auto setWidth = [&](float v) { Width = HomeWidth = v; };
    auto setHeight = [&](float v) { Height = HomeHeight = v; };
    // Every style that reads the previous element asserts first that one exists.
    auto needPrevious = [&]() { BKASSERT(PreviousObject != NULL); };
    const float screen = GUIScreenWidth();

    if (HasStyle(STYLE_VALIGN_TOPARENT)) {
        if (!P)
            BKERRORSTRING("GUI element needs a parent to apply style \"valign_toparent\"!", "ObjectName", ObjectName);
        // Centres vertically in the parent. A parent at Y 100 with height 200 and an element of
        // height 40 gives Y = 100 + 100 − 20 = 180.
        setY(P->Y + P->Height * 0.5f - Height * 0.5f);
    }

    if (HasStyle(STYLE_HALIGN_RIGHTTOLAST)) {
        needPrevious();
        // Places the element 10 to the right of the previous one; the _FIX variant keeps its own X
        // and only copies Y.
        setX(Q->X + Q->Width + 10);
        setY(Q->Y);
    } else if (HasStyle(STYLE_HALIGN_RIGHTTOLAST_FIX)) {
        needPrevious();
        setY(Q->Y);
    }

    if (HasStyle(STYLE_VALIGN_BELOWLAST)) {
        needPrevious();
        // Places it 15 below the previous element; the _FIX variants step a fixed 25 or 30,
        // whatever the previous height.
        setY(Q->Y + Q->Height + 15);
    } else if (HasStyle(STYLE_VALIGN_BELOWLAST_FIX)) {
        needPrevious();
        setY(Q->Y + (HasStyle(STYLE_BUTTON_SMALLSELECTION) ? 25 : 30));
    } else if (HasStyle(STYLE_VALIGN_ABOVELAST)) {
        needPrevious();
        setY(Q->Y - Q->Height - 15);
    } else if (HasStyle(STYLE_VALIGN_ABOVELAST_FIX)) {
        needPrevious();
        setY(Q->Y - 30);
    }

    // Taken before the presets, so a selection button already stacked below another keeps that Y
    // instead of the preset 140 or 90.
    const bool placedBelow = HasStyle(STYLE_VALIGN_BELOWLAST | STYLE_VALIGN_BELOWLAST_FIX);
    // Key buttons are fixed 50-unit-high slots at Y 430 and cannot be selected.
    auto keyButton = [&](float x, float width) {
        Selectable = 0;
        setX(x);
        setWidth(width);
        setY(430);
        setHeight(50);
    };
    if (HasStyle(STYLE_BUTTON_MAINSELECTION) || HasStyle(STYLE_BUTTON_SMALLSELECTION)) {
        // Only the drawn X moves to 40; the home rectangle starts at 0 and is 250 wide.
        X = 40;
        if (!placedBelow)
            setY(HasStyle(STYLE_BUTTON_MAINSELECTION) ? 140.0f : 90.0f);
        HomeX = 0;
        HomeWidth = 250;
    } else if (HasStyle(STYLE_BUTTON_BACK)) {
        keyButton(0, 100);
    } else if (HasStyle(STYLE_BUTTON_ACCEPT)) {
        keyButton(screen - 100, 100);
    } else if (HasStyle(STYLE_BUTTON_BOTTOMSPECIAL1)) {
        // The special buttons sit in a 640-wide band centred on screen. On an 854-wide screen, the
        // first is at 107 + 135 = 242.
        keyButton((screen - 640) * 0.5f + 135, 120);
    } else if (HasStyle(STYLE_BUTTON_BOTTOMSPECIAL2)) {
        keyButton((screen - 640) * 0.5f + 275, 120);
    } else if (HasStyle(STYLE_BUTTON_BOTTOMSPECIAL3)) {
        keyButton((screen - 640) * 0.5f + 415, 120);
    } else if (HasStyle(STYLE_BUTTON_RIGHT | STYLE_BUTTON_LEFT)) {
        // The element's X and Y act as a centre point: the arrow button becomes a 40×60 box around
        // it.
        Selectable = 0;
        X -= 20;
        Y -= 30;
        Width = 40;
        Height = 60;
        HomeX = X, HomeY = Y, HomeWidth = Width, HomeHeight = Height;
    } else if (HasStyle(STYLE_BUTTON_UP | STYLE_BUTTON_DOWN)) {
        Selectable = 0;
        X -= 30;
        Y -= 20;
        Width = 60;
        Height = 40;
        HomeX = X, HomeY = Y, HomeWidth = Width, HomeHeight = Height;
    }

    if (HasStyle(STYLE_LISTBOX_LOOSE)) {
        // Fixed list-box area; the home rectangle reaches from 0 to 240 and 20 past the box above
        // and below.
        X = 40, Width = 200, HomeX = 0, HomeWidth = X + Width;
        Y = 130, Height = 250, HomeY = Y - 20, HomeHeight = Height + 40;
    }

    if (HasStyle(STYLE_ALIGN_PARENTBOTTOM)) {
        if (!P)
            BKERRORSTRING("GUI element needs a parent to apply style \"align_parentbottom\"!", "ObjectName",
                          ObjectName);
        // Bottom-aligns inside the parent, keeping BorderMargin from its lower edge.
        setY(P->Y + P->Height - BorderMargin - Height);
    }

    if (HasStyle(STYLE_HALIGN_TOPARENT)) {
        if (!P)
            BKERRORSTRING("GUI element needs a parent to apply style \"halign_toparent\"!", "ObjectName", ObjectName);
        TextAlign = ALIGN_CENTER;
        // An element with text, other than a button, frame or list box, takes the right half of
        // the parent. Otherwise it spans the parent minus both margins and is centred.
        if (!Text.empty() && ClassName != "GUIButton" && ClassName != "GUIFrame" && ClassName != "GUIListBox") {
            Width = P->Width * 0.5f - BorderMargin - SideMargin;
            X = P->X + P->Width * 0.5f;
        } else {
            Width = P->Width - 2 * BorderMargin - 2 * SideMargin;
            X = P->X + P->Width * 0.5f - Width * 0.5f;
        }
        // The home rectangle spans the whole parent width at the element's own Y.
        SetHomeRect(P->X, Y, P->Width, Height);
    }

    if (HasStyle(STYLE_FRAME_ALIGNTOPRIGHT)) {
        setX(0);
        setWidth(screen);
        setY(100);
        setHeight(300);
    }

    // extra is the width beyond a 640 layout. Right-chained elements, key buttons and left-aligned
    // elements keep their X. An element with no alignment style whose home rectangle starts after
    // 80 and ends past 560 counts as right-side. For example, screen 854, HomeX 400 and HomeWidth
    // 200 give 600 > 560 and a shift of 214.
    const float extra = screen - 640;
    if (HasStyle(STYLE_HALIGN_RIGHTTOLAST | STYLE_BUTTON_BOTTOMSPECIAL1 | STYLE_BUTTON_BOTTOMSPECIAL2 |
                 STYLE_BUTTON_BOTTOMSPECIAL3 | STYLE_BUTTON_BACK | STYLE_BUTTON_ACCEPT | STYLE_WIDESCREEN_ALIGNLEFT))
        return;
    float shift = 0;
    if (HasStyle(STYLE_WIDESCREEN_ALIGNCENTER))
        shift = extra * 0.5f;
    else if (HasStyle(STYLE_WIDESCREEN_ALIGNRIGHT))
        shift = extra;
    else if (HomeX + HomeWidth > 560 && HomeX > 80)
        shift = extra;
    X += shift;
    HomeX += shift;
}
