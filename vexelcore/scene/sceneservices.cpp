/*
 * Forwards the scene's flush, corona and particle calls to the engine object BKRender when one
 * exists, and tallies them in SceneServiceCounts. The three flushes and RenderParticles count
 * before BKRender is tested, so their counts still grow with no renderer, while RenderLightCorona
 * counts only what the renderer actually queued.
 */
#include "sceneservices.h"

#include "engine.h"
#include "light.h"
#include "partobj.h"

SCENESERVICECOUNTS SceneServiceCounts;

void FlushAlphaCache()
{
    ++SceneServiceCounts.AlphaFlushes;
    if (BKRender)
        BKRender->FlushAlphaCache();
}

void FlushTextureBatches()
{
    ++SceneServiceCounts.TextureBatchFlushes;
    if (BKRender)
        BKRender->FlushTextureBatches();
}

void FlushCoronaSprites()
{
    ++SceneServiceCounts.CoronaFlushes;
    if (BKRender)
        BKRender->FlushCoronaSprites();
}

void RenderLightCorona(const BK3DLIGHT& light, const float* matrix)
{
    if (!BKRender)
        return;
    // The growth of the corona queue across the call is what gets counted, so a call that queues
    // nothing adds 0 to CoronasQueued.
    const uint16_t before = BKRender->NumCoronaSprites;
    BKRender->RenderLightCorona(light, matrix);
    SceneServiceCounts.CoronasQueued += BKRender->NumCoronaSprites - before;
}

void RenderParticles(int16_t count, PARTICLE* particles, uint16_t textureId, uint32_t shaderType)
{
    if (count < 1 || !particles)
        return;
    // Counts above MAX_RENDER_PARTICLES are cut to 512 before counting and drawing, so records
    // past the 512th are neither tallied nor drawn.
    if (count > MAX_RENDER_PARTICLES)
        count = MAX_RENDER_PARTICLES;
    ++SceneServiceCounts.ParticleDraws;
    for (int i = 0; i < count; ++i)
        if (particles[i].Used)
            ++SceneServiceCounts.ParticlesDrawn;
    if (BKRender)
        BKRender->RenderParticles(count, particles, textureId, shaderType);
}

void ProjectParticles(int16_t count, PARTICLE* particles, bool trail)
{
    if (!BKRender || !particles)
        return;
    for (int i = 0; i < count; ++i) {
        PARTICLE& p = particles[i];
        if (!p.Used)
            continue;
        // A null object matrix makes ProjectVertices use ViewProjScreen alone, so particle
        // positions are taken as world space.
        BKRender->ProjectVertices(1, &p.Position, &p.ScreenPosition, nullptr);
        if (trail)
            BKRender->ProjectVertices(1, &p.TrailPoint, &p.ScreenTrailPoint, nullptr);
    }
}
