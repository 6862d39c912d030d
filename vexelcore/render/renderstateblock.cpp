// The shared render-state block.

#include "renderstateblock.h"

RASTERSTATE SharedRenderStateBlock;
