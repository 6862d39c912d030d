/*
 * Draws an engine texture as an element, with an optional frame and a text at its centre.
 * SetPicture holds a texture reference for as long as the name is set, and SetPictureNumber picks
 * a frame. In additive mode the alpha darkens the colour instead of fading the draw. An empty name
 * draws no picture.
 */
#pragma once
// GUIPicture: a texture of the engine drawn normally or additively, with an
// optional frame and a text over its centre.

#include "baseobj.h"

constexpr const char* NO_GUIPICTURE = "";

class GUIPicture : public GUIBaseObject {
public:
    GUIPicture(GUIBaseObject* previous, const String& name, uint64_t style, const String& group, float x, float y,
               const String& text, GUIObjectFunction function);
    ~GUIPicture() override;
    void Render(uint8_t hasfocus, uint8_t hovered, uint8_t inactivegroup) override;

    void SetPicture(const String& name);
    void SetPictureNumber(uint8_t num);
    void SetRenderMode(int32_t mode);
    void SetAlpha(float alpha);
    void SetColor(uint32_t color) { PictureColor = color; }
    String GetPicture() const { return Picture; }
    uint8_t GetPictureNumber() const { return PictureNumber; }
    int32_t GetRenderMode() const { return RenderMode; }
    uint32_t GetColor() const { return PictureColor; }
    float GetAlpha() const { return PictureAlpha; }

private:
    String Picture = NO_GUIPICTURE;
    uint8_t PictureNumber = 0;
    int32_t RenderMode = SHADER_DIFFUSE;
    uint32_t PictureColor = 0xFFFFFF;
    float PictureAlpha = 1.0f;
};
