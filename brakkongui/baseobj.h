/*
 * Declares the element interface that BrakkonGUI drives: each update step it calls
 * ProcessMessage(MSG_UPDATE) on every element, and each frame it calls UpdateClipping on every
 * visible element before any Render with focus, hover and group flags. Subclasses such as
 * GUIButton override ProcessMessage and Render, call the base Render first and stop drawing when
 * IsClippedAway reports them outside their parent. Elements are tied by raw pointers: a doubly
 * linked page chain, a parent with a fixed child array, and an optional linked partner that the
 * manager draws as focused together with the selected element. Copying is deleted because those
 * pointers would then be shared by two objects.
 */
#pragma once
// GUIBaseObject: the base of every page element and dialog. It holds the
// identity, the 64-bit style word, the rectangle and the home rectangle, the
// page's element chain, parent and children, the text with its alignment,
// style and colour, the states, the application callback and the timers; it
// draws the common row plate and clips elements against their parent.

#include <cstdint>

#include "bkstring.h"
#include "guidefs.h"

class GUIBaseObject {
public:
    GUIBaseObject(GUIBaseObject* previous, const String& name, uint64_t style, const String& group, float x, float y,
                  float width, float height, const String& text, GUIObjectFunction function);
    virtual ~GUIBaseObject();
    GUIBaseObject(const GUIBaseObject&) = delete;
    GUIBaseObject& operator=(const GUIBaseObject&) = delete;

    virtual void SetText(const String& text);
    virtual void ProcessMessage(int8_t msg);
    virtual void Render(uint8_t hasfocus, uint8_t hovered, uint8_t inactivegroup);

    String GetText() const { return Text; }
    void SetEnabled(uint8_t state);
    void SetVisible(uint8_t state);
    uint8_t IsEnabled() const { return Enabled; }
    uint8_t IsVisible() const { return Visible; }
    uint8_t IsSelectable() const { return Selectable; }
    uint8_t IsInExclusiveControl() const { return InExclusiveControl; }
    uint8_t HandlesLeftRightKeys() const { return HandlesLeftRight; }
    uint8_t HandlesUpDownKeys() const { return HandlesUpDown; }

    void SetRect(float x, float y, float width, float height);
    void SetHomeRect(float x, float y, float width, float height);
    float GetX() const { return X; }
    float GetY() const { return Y; }
    float GetWidth() const { return Width; }
    float GetHeight() const { return Height; }
    float GetHomeX() const { return HomeX; }
    float GetHomeY() const { return HomeY; }
    float GetHomeWidth() const { return HomeWidth; }
    float GetHomeHeight() const { return HomeHeight; }

    String GetClassName() const { return ClassName; }
    String GetObjectName() const { return ObjectName; }
    String GetGroupName() const { return GroupName; }
    String GetInfoText() const { return InfoText; }
    void SetInfoText(const String& text) { InfoText = text; }
    uint64_t GetStyleFlags() const { return StyleFlags; }
    // Adds the mask's bits to the style word without clearing the others; ClearStyleFlags below
    // removes only the mask's bits.
    void SetStyleFlags(uint64_t mask) { StyleFlags |= mask; }
    void ClearStyleFlags(uint64_t mask) { StyleFlags &= ~mask; }
    // True when any bit of the mask is set, so passing several flags ORed together tests for at
    // least one of them.
    bool HasStyle(uint64_t mask) const { return (StyleFlags & mask) != 0; }

    void SetTextAlign(int8_t align);
    void SetTextVAlign(int8_t align);
    void SetTextStyle(int8_t style);
    int8_t GetTextAlign() const { return TextAlign; }
    int8_t GetTextVAlign() const { return TextVAlign; }
    int8_t GetTextStyle() const { return TextStyle; }
    void SetTextColor(uint32_t color);
    uint32_t GetTextColor() const { return TextColor; }
    void SetAlpha(float alpha);
    float GetAlpha() const { return Alpha; }
    float GetDrawAlpha() const;
    float GetClipAlpha() const { return ClipAlpha; }
    uint8_t IsInsideParent() const { return InsideParent; }
    float GetFocusTime() const { return FocusTime; }
    float GetVisibleTime() const { return VisibleTime; }
    float GetHighlight() const { return Highlight; }
    float GetPressTime() const { return PressTime; }
    float GetLeftArrowTime() const { return LeftArrowTime; }
    float GetRightArrowTime() const { return RightArrowTime; }
    float GetUpArrowTime() const { return UpArrowTime; }
    float GetDownArrowTime() const { return DownArrowTime; }

    void SetObjectFunction(GUIObjectFunction function) { ObjectFunction = function; }
    GUIObjectFunction GetObjectFunction() const { return ObjectFunction; }

    void SetParent(GUIBaseObject* parent);
    void AddChild(GUIBaseObject* child);
    int16_t GetNumChildren() const { return NumChildren; }
    GUIBaseObject* GetChild(int16_t num) const;
    void SetNextObject(GUIBaseObject* next);
    GUIBaseObject* GetPreviousObject() const { return PreviousObject; }
    GUIBaseObject* GetNextObject() const { return NextObject; }
    GUIBaseObject* GetParent() const { return ObjectParent; }
    void LinkElement(GUIBaseObject* other);
    void UnlinkElement();
    GUIBaseObject* GetLinkedElement() const { return LinkedElement; }

    void UpdateClipping(uint8_t selected);
    void ScrollToChild(GUIBaseObject* child);
    void CenterChildren();
    void RenderRow(uint8_t hasfocus, uint8_t hovered, uint8_t inactivegroup);
    void ApplyStyle();

protected:
    // The element callback, when one is attached.
    void CallObjectFunction(int8_t msg)
    {
        // The callback receives this element and the message; with no callback attached the
        // message goes nowhere.
        if (ObjectFunction)
            ObjectFunction(this, msg);
    }
    // Draws nothing more: a parent is set and the element lies outside it.
    bool IsClippedAway() const { return ObjectParent && !InsideParent; }
    // Implemented outside this header; GUIButton calls it after its callback has handled
    // MSG_ACTIVATE.
    void ConsumeClicksAndLastInput();

    String ClassName;
    String ObjectName;
    // The 64-bit style word tested by HasStyle; subclasses pick their drawing mode from it.
    uint64_t StyleFlags = 0;
    String GroupName;
    // Set through SetParent; while it is null, IsClippedAway is false whatever InsideParent holds.
    GUIBaseObject* ObjectParent = nullptr;
    GUIBaseObject* PreviousObject = nullptr;
    GUIBaseObject* NextObject = nullptr;
    // The partner that RenderElements draws with focus whenever this element is the selected one.
    GUIBaseObject* LinkedElement = nullptr;
    uint8_t Selectable = 1;
    uint8_t HandlesLeftRight = 0;
    uint8_t HandlesUpDown = 0;
    GUIObjectFunction ObjectFunction = nullptr;
    uint8_t Enabled = 1;
    uint8_t Visible = 1;
    uint8_t InExclusiveControl = 0;
    // The current rectangle; the Home values below are kept apart from it, and GUIButton draws its
    // focus gradients from the Home values.
    float X = 0, Y = 0, Width = 0, Height = 0;
    float HomeX = 0, HomeY = 0, HomeWidth = 0, HomeHeight = 0;
    // Starts at 1 so that an element counts as inside its parent until UpdateClipping says
    // otherwise.
    uint8_t InsideParent = 1;
    uint8_t CenteredInParentX = 0, CenteredInParentY = 0;
    float ClipAlpha = 1.0f;
    int16_t NumChildren = 0;
    // Fixed-size array of MAX_CHILDREN slots, of which the first NumChildren are in use.
    GUIBaseObject* Children[MAX_CHILDREN] = {};
    float ChildrenTop = 0, ChildrenBottom = 0;
    String Text;
    int8_t TextAlign = ALIGN_LEFT;
    int8_t TextVAlign = VALIGN_CENTER;
    int8_t TextStyle = STYLE_NORMAL;
    uint32_t TextColor = 0xBBBBBB;
    float Alpha = 1.0f;
    String InfoText;
    float VisibleTime = 0;
    // Passed to the drawing helpers as the animation time of the focus pulse and the animated
    // text.
    float FocusTime = 0;
    float HighlightTime = 0.25f;
    float Highlight = 0;
    // Starts at 100 rather than 0, because GUIButton sets it to 0 at the moment of activation and
    // passes it on to DrawArrow.
    float PressTime = 100.0f;
    float LeftArrowTime = 0, RightArrowTime = 0, UpArrowTime = 0, DownArrowTime = 0;

private:
    void SetBaseText(const String& text);
};

// The texts the toolkit upper-cases and fits (localization and fonts of the engine).
String GUIToUpper(const String& text);
// The width of a text in the font at its default size, as a whole number.
float GUITextWidth(const String& text, int8_t font);
