#pragma once
// GUIGroup: the active group of a page: the elements the user can reach, the
// selected and the hovered one, and the per-step navigation between them.

#include <vector>

#include "baseobj.h"

class GUIGroup {
public:
    GUIGroup(const String& name, const String& previousName, GUIBaseObject* first);
    ~GUIGroup() = default;

    String GetGroupName() const { return GroupName; }
    String GetPreviousGroupName() const { return PreviousGroupName; }
    int16_t GetNumGroupElements() const { return NumGroupElements; }
    GUIBaseObject* GetElement(int16_t num) const;
    GUIBaseObject* GetSelectedElement() const;
    GUIBaseObject* GetHoveredElement() const;
    void SelectElement(GUIBaseObject* obj);
    void Activate();
    void Deactivate();
    void SetMouseMoved() { MouseMoved = 1; }
    // stop is the manager's page-change flag: navigation ends as soon as a
    // message has replaced the page or the group.
    void Navigate(const uint8_t& stop);

    static bool IsUsable(const GUIBaseObject* e);
    static bool IsCandidate(const GUIBaseObject* e);

private:
    int16_t FirstSelectable() const;
    void Select(int16_t index);
    // Key navigation along one axis: sign +1 below/right, -1 above/left.
    void MoveAlong(bool vertical, int sign, int16_t inputA, int16_t inputB, uint64_t arrowStyle, const uint8_t& stop);
    void ActivateStyled(uint64_t style, const uint8_t& stop);

    String GroupName;
    String PreviousGroupName;
    int16_t NumGroupElements = 0;
    std::vector<GUIBaseObject*> Elements;
    int16_t SelectedIndex = -1;
    int16_t HoveredIndex = -1;
    uint8_t MouseMoved = 1;
};
