// Particle systems as camera-facing, rotated, textured quads, queued into the
// alpha cache during the world and drawn by its flush.

#include <cmath>

#include "engine.h"
#include "handle.h"
#include "partobj.h"

namespace {

constexpr float PARTICLE_NEAR_DEPTH = 0.94f;
constexpr float PARTICLE_FADE_END = 0.985f;
constexpr float PARTICLE_FADE_WIDTH = 0.045f;
constexpr float PARTICLE_SIZE_DIVISOR = 15.0f;

}  // namespace

void PolygonRenderer::RenderParticles(int16_t count, PARTICLE* particles, uint16_t tex, uint32_t blend)
{
    RenderEngine& e = Engine();
    CheckSceneOpen();
    if (count < 1 || !particles)
        return;
    if (count > MAX_PARTICLES_PER_CALL)
        count = MAX_PARTICLES_PER_CALL;
    // Outside the alpha cache flush the system is only queued, keyed by the first particle's
    // distance along the view direction. The cache keeps the particles pointer, so the array must
    // still be valid when the flush draws it.
    if (!AlphaCacheDrawing) {
        const BK3DVERTEX& p = particles[0].Position;
        const BK3DVECTOR* c = e.Camera.GetCameraPosition();
        const BK3DVECTOR d = e.Camera.GetCameraDirection();
        const float key = (p.x - c->x) * d.x + (p.y - c->y) * d.y + (p.z - c->z) * d.z;
        ALPHACACHEELEMENT* a = AppendAlphaCacheElement(ALPHA_PARTICLES, tex, blend, key);
        if (!a)
            return;
        a->ParticleCount = count;
        a->Particles = particles;
        return;
    }
    uint8_t frame = 255;
    int32_t n = 0;
    SharedRenderStateBlock.FogEnable = 0;
    e.SetZWriteEnable(0);
    // Particle size in pixels grows with screen width, shrinks with field of view and is further
    // scaled by each particle's rhw.
    const float s = e.CurrVMode->Width / (e.Camera.GetCameraFov() * PARTICLE_SIZE_DIVISOR);
    auto draw = [&]() {
        RenderDriver->DrawScreenVertices(ParticleQuads, static_cast<uint32_t>(6 * n), PRIMITIVE_TRIANGLELIST);
        n = 0;
    };
    for (int16_t i = 0; i < count; ++i) {
        const PARTICLE& p = particles[i];
        const Vertex3D& sp = p.ScreenPosition;
        // Particles below screen z 0.94 are skipped; the negated comparison also skips a NaN z.
        if (!p.Used || !(sp.z >= PARTICLE_NEAR_DEPTH))
            continue;
        // Render states change only when the frame changes, so a run of equal frames shares one
        // draw call.
        if (p.Frame != frame) {
            if (n > 0)
                draw();
            e.SetRenderStates(static_cast<int32_t>(blend), tex, p.Frame, 0);
            frame = p.Frame;
        }
        const float w = s * p.Width * sp.rhw;
        const float h = s * p.Height * sp.rhw;
        // Between 0.94 and 0.985 alpha ramps up: z 0.9625 gives 0.0225 / 0.045, half of the
        // particle's alpha.
        const float alpha = sp.z < PARTICLE_FADE_END
                                ? (sp.z - PARTICLE_NEAR_DEPTH) / PARTICLE_FADE_WIDTH * p.Alpha * 255.0f
                                : p.Alpha * 255.0f;
        const uint32_t color = (static_cast<uint32_t>(static_cast<int32_t>(alpha)) << 24) | (p.Color & 0xFFFFFF);
        // E, F, G and H rotate the half extents; at angle 0 the corners are (x-w, y-h), (x+w,
        // y-h), (x+w, y+h), (x-w, y+h).
        const float A = std::cos(p.Angle) * w, B = std::sin(p.Angle) * w;
        const float C = std::sin(p.Angle) * h, D = std::cos(p.Angle) * h;
        const float E = A + C, F = A - C, G = D + B, H = D - B;
        const float corner[4][2] = {
            {sp.x - F, sp.y - G}, {sp.x + E, sp.y - H}, {sp.x + F, sp.y + G}, {sp.x - E, sp.y + H}};
        // Two triangles, 0-1-2 and 0-2-3; InitPolygonRenderBuffers presets the texture coordinates
        // of ParticleQuads to match this order.
        static constexpr int order[6] = {0, 1, 2, 0, 2, 3};
        SCREENVERTEX* q = ParticleQuads + 6 * n;
        for (int k = 0; k < 6; ++k) {
            q[k].x = corner[order[k]][0];
            q[k].y = corner[order[k]][1];
            q[k].z = sp.z;
            q[k].rhw = sp.rhw;
            q[k].Diffuse = color;
        }
        ++n;
    }
    if (n > 0)
        draw();
    SharedRenderStateBlock.FogEnable = 1;
}
