/*
 * Computes where a tile of 1x1, 2x1, 1x2 or 2x2 fields stands after its quarter turns. It also
 * gives its turned size, reorders its four shift constraints for those turns, and decides from a
 * 0..9 draw whether a "rnd" mesh is hidden. These are pure functions of their arguments.
 */
#include "tileplace.h"

#include <cstring>

BK3DVECTOR TileCentre(int fieldX, int fieldY, int sizeX, int sizeY, int rotation, float baseHeight, float modelHeight)
{
    // For example, field (1, 2) with base height 0 and model height 4 gives (30, 2, -50), the base
    // field's centre.
    BK3DVECTOR p(static_cast<float>(fieldX) * FIELD_UNITS + 10.0f, baseHeight + modelHeight * 0.5f,
                 -static_cast<float>(fieldY) * FIELD_UNITS - 10.0f);
    const bool turned = rotation == 1 || rotation == 3;
    // A 2x2 tile moves half a field on both axes to the middle of its four fields. A two-field
    // tile moves along X, or along -Z when an odd turn lays it the other way.
    if (sizeX == 2 && sizeY == 2) {
        p.x += 10.0f;
        p.z -= 10.0f;
    } else if (sizeX == 1 && sizeY == 2) {
        if (turned)
            p.x += 10.0f;
        else
            p.z -= 10.0f;
    } else if (sizeX == 2 && sizeY == 1) {
        if (turned)
            p.z -= 10.0f;
        else
            p.x += 10.0f;
    }
    return p;
}

int RotatedSizeX(int sizeX, int sizeY, int rotation) { return rotation == 1 || rotation == 3 ? sizeY : sizeX; }

int RotatedSizeY(int sizeX, int sizeY, int rotation) { return rotation == 1 || rotation == 3 ? sizeX : sizeY; }

void RotateShiftConstraints(uint8_t c[4], int sizeX, int sizeY, int rotation)
{
    // Rotation 0 and out-of-range values leave the constraints as they are.
    if (rotation <= 0 || rotation > 3)
        return;
    // Copies are taken first because the new slots are filled from the old values.
    const uint8_t h1 = c[0], h2 = c[1], v1 = c[2], v2 = c[3];
    auto set = [c](uint8_t a, uint8_t b, uint8_t d, uint8_t e) {
        c[0] = a;
        c[1] = b;
        c[2] = d;
        c[3] = e;
    };
    if (sizeX == 1 && sizeY == 1) {
        if (rotation != 2)
            set(v1, h2, h1, v2);
    } else if (sizeX == 2 && sizeY == 2) {
        if (rotation == 1)
            set(v1, v2, h2, h1);
        if (rotation == 2)
            set(h2, h1, v2, v1);
        if (rotation == 3)
            set(v2, v1, h1, h2);
    } else if (sizeX == 2 && sizeY == 1) {
        if (rotation == 1)
            set(v1, v2, h1, v2);
        if (rotation == 2)
            set(h1, h2, v2, v1);
        if (rotation == 3)
            set(v2, v1, h1, v2);
    } else if (sizeX == 1 && sizeY == 2) {
        if (rotation == 1)
            set(v1, h2, h2, h1);
        if (rotation == 2)
            set(h2, h1, v1, v2);
        if (rotation == 3)
            set(v1, h2, h1, h2);
    }
}

bool RandomMeshHidden(const char* meshName, int r)
{
    if (std::strlen(meshName) < 4 || std::strncmp(meshName, "rnd", 3) != 0)
        return false;
    // The digit after "rnd" sets the odds. For example, "rnd3" gives 58 - '3' = 7, so the mesh is
    // hidden for draws 0..6. Names shorter than four characters or without "rnd" are never hidden.
    return r < 58 - static_cast<unsigned char>(meshName[3]);
}
