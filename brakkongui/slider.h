#pragma once
// GUISlider: picks a number from a range in fixed steps; Left/Right, Home/End
// or the mouse set it.

#include "baseobj.h"

class GUISlider : public GUIBaseObject {
public:
    GUISlider(GUIBaseObject* previous, const String& name, uint64_t style, const String& group, float x, float y,
              const String& text, GUIObjectFunction function);
    ~GUISlider() override;
    void ProcessMessage(int8_t msg) override;
    void Render(uint8_t hasfocus, uint8_t hovered, uint8_t inactivegroup) override;

    void SetValue(float value);
    float GetValue() const { return Value; }
    void SetMinValue(float value);
    void SetMaxValue(float value);
    void SetStepSize(float value);
    void SetShowValues(uint8_t show);
    float GetMinValue() const { return MinValue; }
    float GetMaxValue() const { return MaxValue; }
    float GetStepSize() const { return StepSize; }
    uint8_t GetShowValues() const { return ShowValues; }

private:
    // The value (before snapping to the step) that a press at the mouse x gives.
    float ValueAtMouse(float mouseX) const;

    float MinValue = 0, MaxValue = 100, StepSize = 1, Value = 0;
    uint8_t ShowValues = 1;
};
