#pragma once
// Engine fixture for frames of the OpenGL driver: solid-colour textures made
// for the test, a frame read back through the frame-buffer lock, and the
// shared region checks of tests/support.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framepicture.h"
#include "renderfixture.h"

class PictureFixture : public RenderFixture {
protected:
    void SetUp() override;
    // A 16 x 16 texture of one colour (0x00RRGGBB), written into the game's
    // texture folder and referenced.
    uint16_t SolidTexture(const char* name, uint32_t color);
    // Writes a picture (0x00RRGGBB, top row first) as "Textures/<name>.tga"
    // without referencing it.
    void WritePictureTexture(const std::string& name, int width, int height, const std::vector<uint32_t>& pixels);
    // Opens a frame, runs draw (when given), closes and presents it and reads it back.
    FRAMEPICTURE Frame(const std::function<void()>& draw);
    // Region in 640 x 480 screen units, in the frame's pixels.
    PICTUREREGION Region2D(float x1, float y1, float x2, float y2) const;
    // Draws a screen rectangle (640 x 480 units) at the given depth, its
    // corners in one colour (0x00RRGGBB) over the texture.
    void DrawScreenQuad(float x1, float y1, float x2, float y2, float depth, uint32_t color, uint16_t texture);
    bool HasDisplay() const;
};

// Expects the region to carry the colour and its surroundings not; the same
// frame without the draw must not show the colour in the region.
void ExpectShownThenHidden(const FRAMEPICTURE& shown, const FRAMEPICTURE& hidden, PICTUREREGION region, uint32_t color,
                           int tolerance, const char* what);
