/*
 * Scene rendering services that count their calls in the global SceneServiceCounts and, when a
 * renderer exists, reset or bump its alpha-cache and corona counts; ProjectParticles instead
 * writes screen positions.
 */
#include "sceneservices.h"

#include "engine.h"
#include "light.h"
#include "partobj.h"

SCENESERVICECOUNTS SceneServiceCounts;

void FlushAlphaCache()
{
    ++SceneServiceCounts.AlphaFlushes;
    if (BKRender) BKRender->AlphaCacheCount = 0;
}

void FlushTextureBatches() { ++SceneServiceCounts.TextureBatchFlushes; }

void FlushCoronaSprites()
{
    ++SceneServiceCounts.CoronaFlushes;
    if (BKRender) BKRender->NumCoronaSprites = 0;
}

void RenderLightCorona(const BK3DLIGHT& light, const float*)
{
    // A corona is queued only with coronas enabled, a nonzero color and coronas or lens flares;
    // the float pointer is unused.
    if (!BKRender || !BKRender->GetCoronaOption() || light.Color == 0 || (!light.Coronas && !light.LensFlares))
        return;
    ++SceneServiceCounts.CoronasQueued;
    ++BKRender->NumCoronaSprites;
}

void RenderParticles(int16_t count, PARTICLE* particles, uint16_t, uint32_t)
{
    if (count < 1 || !particles) return;
    // Count is clamped to MAX_RENDER_PARTICLES; only used particles add to ParticlesDrawn.
    if (count > MAX_RENDER_PARTICLES) count = MAX_RENDER_PARTICLES;
    ++SceneServiceCounts.ParticleDraws;
    for (int i = 0; i < count; ++i)
        if (particles[i].Used) ++SceneServiceCounts.ParticlesDrawn;
}

void ProjectParticles(int16_t count, PARTICLE* particles, bool trail)
{
    if (!BKRender || !particles) return;
    for (int i = 0; i < count; ++i) {
        PARTICLE& p = particles[i];
        if (!p.Used) continue;
        BKRender->ProjectVertices(1, &p.Position, &p.ScreenPosition, nullptr);
        if (trail) BKRender->ProjectVertices(1, &p.TrailPoint, &p.ScreenTrailPoint, nullptr);
    }
}
