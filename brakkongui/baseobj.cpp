// The element base: construction, text rules, messages, the common render
// step, clipping against the parent, scrolling, centring and the row plate.

#include "baseobj.h"

#include <algorithm>
#include <cmath>

#include "animtext.h"
#include "controlinterface.h"
#include "engine.h"
#include "fatalerror.h"
#include "locengine.h"

namespace {
// The constructor references the same list the destructor dereferences, so each element's texture
// references balance.
constexpr const char* BASE_TEXTURES[3] = {"colwhite.tga", "intrface/button.tga", "intrface/grad.tga"};
// Every command input is released when an element is created, so a press still held from the
// previous screen does not act on the new one.
constexpr int16_t COMMAND_INPUTS[10] = {GUIKey::Escape, GUIKey::Button4, GUIKey::Return, GUIKey::Button2,
                                        GUIKey::X,      GUIKey::Button1, GUIKey::C,      GUIKey::Button3,
                                        GUIKey::V,      GUIKey::Button5};
}  // namespace

// With no localization engine the text is returned unchanged.
String GUIToUpper(const String& text) { return BKLocalize ? BKLocalize->ToUpperLocalized(text) : text; }

float GUITextWidth(const String& text, int8_t font)
{
    // The width is truncated through int16_t to whole units; without a renderer it is 0.
    return BKRender ? static_cast<float>(static_cast<int16_t>(BKRender->GetTextWidth(text, font, 0))) : 0.0f;
}

GUIBaseObject::GUIBaseObject(GUIBaseObject* previous, const String& name, uint64_t style, const String& group, float x,
                             float y, float width, float height, const String& text, GUIObjectFunction function)
    : ClassName("GUIBaseObject"), ObjectName(name), StyleFlags(style), GroupName(group), PreviousObject(previous),
      ObjectFunction(function), X(x), Y(y), Width(width), Height(height), HomeX(x), HomeY(y), HomeWidth(width),
      HomeHeight(height)
{
    // Appends this element after the previous one; SetNextObject asserts that the previous element
    // had no successor yet.
    if (PreviousObject)
        PreviousObject->SetNextObject(this);
    // The default colour is gamma-corrected like those given to SetTextColor.
    TextColor = BKRender ? BKRender->GammaCorrectColor(0xBBBBBB) : 0xBBBBBB;
    SetBaseText(text);
    if (BKRender)
        for (const char* t : BASE_TEXTURES)
            BKRender->ReferenceTexture(t, 0);
    if (BKControl)
        for (int16_t input : COMMAND_INPUTS)
            BKControl->ReleaseInput(input);
}

GUIBaseObject::~GUIBaseObject()
{
    if (BKRender)
        for (const char* t : BASE_TEXTURES)
            BKRender->DereferenceTexture(t);
}

void GUIBaseObject::SetText(const String& text) { SetBaseText(text); }

// Key-button and caption styles upper-case the text. Word-wrap fits it to the current Width, so
// Width must be final before the text is set. A sub-caption resets VisibleTime so its fade-in
// restarts with each new text.
void GUIBaseObject::SetBaseText(const String& text)
{
    if (HasStyle(STYLE_KEY_BUTTONS | STYLE_LABEL_SUBCAPTION | STYLE_LABEL_COLOREDCAPTION))
        Text = GUIToUpper(text);
    else if (HasStyle(STYLE_LABEL_WORDWRAP) && BKRender)
        Text = BKRender->FitTextToWidth(text, FontOfTextStyle(TextStyle), 0, Width);
    else
        Text = text;
    if (HasStyle(STYLE_LABEL_SUBCAPTION))
        VisibleTime = 0;
}

// Clears both clicks and the last input so the activation is not read again by the next element.
void GUIBaseObject::ConsumeClicksAndLastInput()
{
    if (!BKControl)
        return;
    BKControl->ConsumeLeftClick();
    BKControl->ConsumeRightClick();
    BKControl->ReleaseInput(BKControl->GetLastInput());
}

void GUIBaseObject::ProcessMessage(int8_t msg)
{
    BKASSERT(msg >= MSG_INIT && msg <= MSG_DESTROY);
    // The element's callback sees the message before activation consumes the input.
    CallObjectFunction(msg);
    if (msg == MSG_ACTIVATE)
        ConsumeClicksAndLastInput();
}

void GUIBaseObject::Render(uint8_t hasfocus, uint8_t, uint8_t)
{
    BKASSERT(hasfocus == 0 || hasfocus == 1);
    // All timers advance by the frame time. Highlight moves toward 1 with focus and toward 0
    // without it, over HighlightTime seconds; with HighlightTime 0.2 and dt 0.05 it takes four
    // frames.
    const float dt = BKRender ? BKRender->GetFrameTime() : 0.0f;
    VisibleTime += dt;
    PressTime += dt;
    LeftArrowTime += dt;
    RightArrowTime += dt;
    UpArrowTime += dt;
    DownArrowTime += dt;
    if (hasfocus) {
        FocusTime += dt;
        if (Highlight < 1)
            Highlight = std::min(1.0f, Highlight + dt / HighlightTime);
    } else {
        FocusTime = 0;
        if (Highlight > 0)
            Highlight = std::max(0.0f, Highlight - dt / HighlightTime);
    }
}

void GUIBaseObject::SetEnabled(uint8_t state)
{
    BKASSERT(state == 0 || state == 1);
    Enabled = state;
}

void GUIBaseObject::SetVisible(uint8_t state)
{
    BKASSERT(state == 0 || state == 1);
    // VisibleTime restarts only on a hidden-to-visible change, so the fade-in in UpdateClipping
    // plays once per showing.
    if (!Visible && state)
        VisibleTime = 0;
    Visible = state;
}

void GUIBaseObject::SetRect(float x, float y, float width, float height)
{
    X = HomeX = x;
    Y = HomeY = y;
    Width = HomeWidth = width;
    Height = HomeHeight = height;
}

void GUIBaseObject::SetHomeRect(float x, float y, float width, float height)
{
    // The home rectangle must start at or above and to the left of the current position.
    BKASSERT(x <= X);
    BKASSERT(y <= Y);
    HomeX = x;
    HomeY = y;
    HomeWidth = width;
    HomeHeight = height;
}

void GUIBaseObject::SetTextAlign(int8_t align)
{
    BKASSERT(align >= ALIGN_LEFT && align <= ALIGN_RIGHT);
    TextAlign = align;
}

void GUIBaseObject::SetTextVAlign(int8_t align)
{
    BKASSERT(align >= VALIGN_TOP && align <= VALIGN_BOTTOM);
    TextVAlign = align;
}

void GUIBaseObject::SetTextStyle(int8_t style)
{
    BKASSERT(style >= STYLE_NORMAL && style <= STYLE_NORMALFRAMED);
    TextStyle = style;
}

void GUIBaseObject::SetTextColor(uint32_t color) { TextColor = BKRender ? BKRender->GammaCorrectColor(color) : color; }

void GUIBaseObject::SetAlpha(float alpha)
{
    BKASSERT(alpha >= 0 && alpha <= 1);
    Alpha = alpha;
}

float GUIBaseObject::GetDrawAlpha() const
{
    // Alpha multiplies up the parent chain: own 0.5, clip 1 and parent 0.8 give 0.4.
    return Alpha * ClipAlpha * (ObjectParent ? ObjectParent->GetDrawAlpha() : 1.0f);
}

void GUIBaseObject::SetParent(GUIBaseObject* parent)
{
    // An element gets a parent once; the parent records it in its child array.
    BKASSERT(ObjectParent == NULL);
    BKASSERT(parent != NULL);
    ObjectParent = parent;
    parent->AddChild(this);
}

void GUIBaseObject::AddChild(GUIBaseObject* child)
{
    // Children are stored in a fixed array of MAX_CHILDREN entries.
    BKASSERT(NumChildren < MAX_CHILDREN);
    Children[NumChildren++] = child;
}

GUIBaseObject* GUIBaseObject::GetChild(int16_t num) const
{
    BKASSERT(num < NumChildren);
    BKASSERT_TEXT(num >= 0, "num < NumChildren");
    return Children[num];
}

void GUIBaseObject::SetNextObject(GUIBaseObject* next)
{
    BKASSERT(NextObject == NULL);
    BKASSERT(next != NULL);
    NextObject = next;
}

// Links are symmetric and one-to-one; either side already linked is a fatal error.
void GUIBaseObject::LinkElement(GUIBaseObject* other)
{
    if (LinkedElement)
        BKERRORSTRING("Objects cannot be linked, because a previous link exists!\n", "ObjectName", ObjectName);
    if (other->LinkedElement)
        BKERRORSTRING("Objects cannot be linked, because a previous link exists!\n", "LinkedElement->GetObjectName()",
                      other->LinkedElement->ObjectName);
    LinkedElement = other;
    other->LinkedElement = this;
}

void GUIBaseObject::UnlinkElement()
{
    if (!LinkedElement)
        BKERRORSTRING("Objects cannot be unlinked, because no previous link exists!\n", "ObjectName", ObjectName);
    if (!LinkedElement->LinkedElement)
        BKERRORSTRING("Objects cannot be unlinked, because no previous link exists!\n", "LinkedElement->ObjectName",
                      LinkedElement->ObjectName);
    // Both sides are cleared so neither keeps a pointer to the other.
    LinkedElement->LinkedElement = nullptr;
    LinkedElement = nullptr;
}

void GUIBaseObject::UpdateClipping(uint8_t selected)
{
    ClipAlpha = 1.0f;
    if (GUIBaseObject* p = ObjectParent) {
        // Each value is how far an edge passes the parent's box inset by half the border margin; a
        // positive largest means some edge is outside.
        const float i = BorderMargin * 0.5f;
        const float left = (p->X + i) - X;
        const float right = (X + Width) - (p->X + p->Width - i);
        const float top = (p->Y + i) - Y;
        const float bottom = (Y + Height) - (p->Y + p->Height - i);
        const float largest = std::max(std::max(left, right), std::max(top, bottom));
        if (largest > 0) {
            InsideParent = 0;
        } else {
            InsideParent = 1;
            // Inside the parent, the element fades over the last 10 units before an edge: largest
            // −5 gives ClipAlpha 0.5.
            ClipAlpha = std::clamp(std::fabs(largest) * 0.1f, 0.0f, 1.0f);
        }
        CenteredInParentX = std::fabs((X + Width / 2) - (p->X + p->Width / 2)) < 5;
        CenteredInParentY = std::fabs((Y + Height / 2) - (p->Y + p->Height / 2)) < 5;
        if (selected && !HasStyle(STYLE_NOPARENTHIDE)) {
            // A selected child within 15 units of an edge, or off-centre under a centring style,
            // makes the parent scroll toward it.
            if (largest > -15 || (HasStyle(STYLE_HALIGN_CENTERSELECTED) && !CenteredInParentX) ||
                (HasStyle(STYLE_VALIGN_CENTERSELECTED) && !CenteredInParentY))
                p->ScrollToChild(this);
        }
    }
    // This style overrides the parent test and counts the element as fully inside and centred.
    if (HasStyle(STYLE_NOPARENTHIDE)) {
        ClipAlpha = 1;
        InsideParent = 1;
        CenteredInParentX = CenteredInParentY = 1;
    }
    // The first 0.2 s fade in linearly over the parent clip value: VisibleTime 0.1 gives 0.5.
    if (VisibleTime < 0.2f)
        ClipAlpha = VisibleTime * 5;
    // Late fade-in keeps the element invisible for one second, then ramps to full over the next.
    if (HasStyle(STYLE_FRAME_LATEFADEIN)) {
        if (VisibleTime < 1.0f)
            ClipAlpha = 0;
        else if (VisibleTime < 2.0f)
            ClipAlpha = VisibleTime - 1.0f;
    }
}

void GUIBaseObject::ScrollToChild(GUIBaseObject* child)
{
    BKASSERT(child->ObjectParent == this);
    const float m = BorderMargin;
    float dx = 0, dy = 0;
    // The right and bottom checks come after the left and top ones, so they win when the child
    // overflows both sides.
    if (X + m > child->X)
        dx = X + m - child->X;
    if (X + Width - m < child->X + child->Width)
        dx = (X + Width - m) - (child->X + child->Width);
    if (Y + m > child->Y)
        dy = Y + m - child->Y;
    if (Y + Height - m < child->Y + child->Height)
        dy = (Y + Height - m) - (child->Y + child->Height);
    if (child->HasStyle(STYLE_VALIGN_CENTERSELECTED) && !child->CenteredInParentY)
        dy = (Y + Height / 2) - (child->Y + child->Height / 2);
    if (child->HasStyle(STYLE_HALIGN_CENTERSELECTED) && !child->CenteredInParentX)
        dx = (X + Width / 2) - (child->X + child->Width / 2);
    const float ft = BKRender ? BKRender->GetFrameTime() : 0.0f;
    // Each frame moves 10 × frame time of the remaining distance, capped at the full distance. dx
    // 50 at 0.016 s moves 8.
    float sx = dx * 10 * ft, sy = dy * 10 * ft;
    if (std::fabs(sx) > std::fabs(dx))
        sx = dx;
    if (std::fabs(sy) > std::fabs(dy))
        sy = dy;

    // The walk starts at the head of the previous/next chain and moves every element with this
    // parent and the child's group, so a group scrolls as one block.
    GUIBaseObject* first = child;
    while (first->PreviousObject)
        first = first->PreviousObject;
    for (GUIBaseObject* e = first; e; e = e->NextObject) {
        if (e->ObjectParent != this || e->GroupName != child->GroupName)
            continue;
        e->X += sx;
        e->Y += sy;
        // Elements aligned to the parent keep their home X or Y, so their row plate stays put.
        if (!e->HasStyle(STYLE_HALIGN_TOPARENT))
            e->HomeX += sx;
        if (!e->HasStyle(STYLE_VALIGN_TOPARENT))
            e->HomeY += sy;
    }
}

void GUIBaseObject::CenterChildren()
{
    if (NumChildren == 0)
        return;
    // The vertical bounds of all children are stored for every class, but only frames move their
    // children.
    ChildrenTop = Children[0]->Y;
    ChildrenBottom = Children[0]->Y + Children[0]->Height;
    for (int16_t i = 1; i < NumChildren; ++i) {
        ChildrenTop = std::min(ChildrenTop, Children[i]->Y);
        ChildrenBottom = std::max(ChildrenBottom, Children[i]->Y + Children[i]->Height);
    }
    if (ClassName != "GUIFrame")
        return;
    // d centres the block; a frame Y 100 with height 200 and children spanning 150 to 210 give d =
    // 200 − 180 = 20.
    float d = (Y + Height / 2) - (ChildrenTop + ChildrenBottom) / 2;
    // A block taller than the frame starts at the frame's top.
    if (ChildrenTop + d < Y)
        d = Y - ChildrenTop;
    for (int16_t i = 0; i < NumChildren; ++i) {
        Children[i]->Y += d;
        Children[i]->HomeY += d;
    }
}

void GUIBaseObject::RenderRow(uint8_t hasfocus, uint8_t, uint8_t)
{
    if (!BKRender)
        return;
    // Disabled rows draw at 40% of their alpha.
    float a = Alpha * ClipAlpha;
    if (!Enabled)
        a *= 0.4f;
    if (ClassName == "GUIFrame" || ClassName == "GUIListBox" || ClassName == "GUIRegisterCards")
        return;
    // The plate reaches 8 units above and below the home rectangle; focus uses the lower half of
    // the texture (v 0.5 to 1).
    const float top = HomeY - 8, bottom = HomeY + HomeHeight + 8;
    const float v1 = hasfocus ? 0.5f : 0.0f, v2 = hasfocus ? 1.0f : 0.5f;
    const uint32_t color = hasfocus ? 0xFFFFFF : 0x3E83BA;
    if (hasfocus)
        BKRender->RenderBBM("intrface/grad.tga", 1, HomeX, HomeY - 6, HomeX + HomeWidth, HomeY + HomeHeight + 6,
                            PulseFactor(0, FocusTime) * 0.5f, 1, 0xBCBCBC);
    // The plate has three pieces: a fixed 50-unit left cap, a stretched middle from a single
    // texture column, and a 30-unit right cap, so any width keeps its ends.
    BKRender->RenderBBMSection("intrface/button.tga", 1, X - 8, top, X + 42, bottom, 0, v1, 0.63f, v2, a, 1, color);
    BKRender->RenderBBMSection("intrface/button.tga", 1, X + 42, top, X + Width - 22, bottom, 0.63f, v1, 0.63f, v2, a,
                               1, color);
    BKRender->RenderBBMSection("intrface/button.tga", 1, X + Width - 22, top, X + Width + 8, bottom, 0.63f, v1, 1.0f,
                               v2, a, 1, color);
    // The label starts at the left of the home rectangle plus both margins and is centred
    // vertically on the row.
    DrawAnimatedText(hasfocus ? 2 : 0, ALIGN_LEFT, VALIGN_CENTER, 4, hasfocus ? 10.0f : 8.0f,
                     HomeX + BorderMargin + SideMargin, Y + Height / 2, Text.c_str(), hasfocus ? 0xD8D8D8 : 0xBBBBBB, a,
                     VisibleTime, 10000, 1.0f);
}
