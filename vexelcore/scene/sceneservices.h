#pragma once
// The renderer's services that the scene calls: the alpha cache, texture
// batches, coronas and particle sprites of the engine object (BKRender), with
// counts of the calls for statistics and tests.

#include <cstdint>

struct BK3DLIGHT;
struct PARTICLE;

// Draws and empties the frame's alpha cache.
void FlushAlphaCache();
// Draws and empties the per-texture batch buffers.
void FlushTextureBatches();
// Draws the frame's corona sprites (the next frame's BeginScene empties the queue).
void FlushCoronaSprites();
// Queues the light's corona (and lens flare); matrix null: model space is world space.
void RenderLightCorona(const BK3DLIGHT& light, const float* matrix);
// Draws the used records among the first count particles as screen-facing quads.
void RenderParticles(int16_t count, PARTICLE* particles, uint16_t textureId, uint32_t shaderType);
// Screen positions (and, with trail, screen trail points) of the particles.
void ProjectParticles(int16_t count, PARTICLE* particles, bool trail);

// What reached the services this run, for statistics and tests.
struct SCENESERVICECOUNTS {
    int AlphaFlushes = 0;
    int TextureBatchFlushes = 0;
    int CoronaFlushes = 0;
    int CoronasQueued = 0;
    int ParticleDraws = 0;
    int ParticlesDrawn = 0;
};
extern SCENESERVICECOUNTS SceneServiceCounts;

constexpr int MAX_RENDER_PARTICLES = 512;
