/*
 * GUISwitch keeps its entries in a vector that SetMaxSwitches sizes to a fixed number of slots, of
 * which the first NumSwitches are used. AddSwitch fills the slots in order and selects each new
 * entry, so SetMaxSwitches must come first. ProcessMessage steps SelectedSwitch left or right on
 * keys or arrow clicks and calls the object function. Render draws the arrows and the selected
 * entry's text or picture. SelectedSwitch and ShowPictures together decide which picture texture
 * the switch holds a reference to.
 */
#pragma once
// GUISwitch: chooses one entry out of a list and shows only the chosen one,
// as a text or a picture, between a left and a right arrow; wraps at both ends.

#include <vector>

#include "baseobj.h"

// A Picture of "NONE" means no picture is referenced or drawn.
struct SWITCHINFO {
    String Identifier;
    String TextName;
    String Picture;
};

class GUISwitch : public GUIBaseObject {
public:
    GUISwitch(GUIBaseObject* previous, const String& name, uint64_t style, const String& group, float x, float y,
              const String& text, GUIObjectFunction function);
    ~GUISwitch() override;
    void ProcessMessage(int8_t msg) override;
    void Render(uint8_t hasfocus, uint8_t hovered, uint8_t inactivegroup) override;

    void SetMaxSwitches(int16_t entries);
    void ClearSwitches();
    void AddSwitch(const String& identifier, const String& textname, const String& picture);
    void RemoveSwitch(const String& identifier);
    void SelectSwitch(const String& identifier);
    void SetSelectedSwitch(int16_t num);
    String GetSelectedSwitch() const;
    String GetPrevSelectedSwitch() const;
    // Afterwards GetPrevSelectedSwitch returns the current entry until the selection changes.
    void ResetPrevSelectedSwitch() { PrevSelectedSwitch = SelectedSwitch; }
    int16_t GetSwitchIndex(const String& identifier) const;
    bool SwitchExists(const String& identifier) const;
    String GetSwitchIdentifier(int16_t num) const;
    String GetSwitchText(int16_t num) const;
    void SetSwitchText(int16_t num, const String& text);
    String GetSwitchPicture(int16_t num) const;
    void SetSwitchPicture(int16_t num, const String& picture);
    int16_t GetNumSwitches() const { return NumSwitches; }
    int16_t GetMaxSwitches() const { return MaxSwitches; }
    int16_t GetSelectedIndex() const { return SelectedSwitch; }
    int32_t GetRenderMode() const { return RenderMode; }
    void SetShowTextNames(uint8_t state);
    void SetShowPictures(uint8_t state);
    uint8_t GetShowTextNames() const { return ShowTextNames; }
    uint8_t GetShowPictures() const { return ShowPictures; }
    void SetRenderMode(int32_t mode);

private:
    void CheckIndex(int16_t num) const;
    // The picture reference of the selected entry while pictures are shown.
    void ReleaseSelectedPicture();
    void ReferenceSelectedPicture();

    int16_t MaxSwitches = 0;
    int16_t NumSwitches = 0;
    std::vector<SWITCHINFO> Switches;
    // Both are -1 after construction, after ClearSwitches and after the last entry is removed.
    int16_t SelectedSwitch = -1;
    int16_t PrevSelectedSwitch = -1;
    uint8_t ShowTextNames = 1;
    uint8_t ShowPictures = 0;
    int32_t RenderMode = SHADER_DIFFUSE;
};
