// The least of the shader polygon batch that vertex batches and meshes need:
// a driver buffer's current range drawn with the render states of its
// texture's passes and the given world matrix. Effects and the alpha cache
// belong to the renderer's own polygon paths.

#include "engine.h"
#include "handle.h"
#include "renderstates.h"
#include "shadinginfo.h"
#include "rendrv/init.h"

void RendererState::RenderPolygonBatch(DriverBuffer* buffer, uint16_t texture, const float* matrix, float, int32_t,
                                       uint8_t)
{
    RenderEngine& e = Engine();
    ToDriverMatrix(SharedRenderStateBlock.World, matrix);
    const SHADERTEXTURE& entry = e.GetTextureEntry(texture);
    for (int16_t pass = 0; pass < entry.NumPasses; ++pass) {
        e.SetRenderStates(SHADER_SELECTFROMTEXTURE, texture, 1, pass);
        buffer->DrawBuffer();
        FrameDrawCalls += 1;
    }
}
