#pragma once
// The renderer's current render-state record, handed to the driver (slot 27).
// ZWriteEnable, ZEnable and AlphaTestEnable are its first three switches;
// Reserved988 is the switch the 2D drawing functions turn off around each draw.

#include "rendrv/rasterstate.h"

extern RASTERSTATE SharedRenderStateBlock;
