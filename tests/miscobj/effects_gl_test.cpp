// Debris and sparks through the OpenGL driver under a display: the pieces and
// the streaks show where they fly, and their pixels go when they are back in
// their pools.

#include "effectfixture.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "debris.h"
#include "engine.h"
#include "sparks.h"
#include "world.h"

namespace {

struct FRAMEPIXELS {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Bytes;  // top-down rows of B, G, R, A
    uint32_t At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= Width || y >= Height)
            return 0;
        const uint8_t* p = &Bytes[(static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)) * 4];
        return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
    }
};

FRAMEPIXELS DrawWorld()
{
    BKRender->Camera.SetCameraPositionXYZ(20, 3, -5);
    BKRender->Camera.CameraLookAt(BK3DVECTOR(20, 3, -20), nullptr);
    BKRender->Camera.StoreCameraSnapshot();
    BKRender->BeginScene();
    BKWorld->RenderWorld();
    BKRender->EndScene();
    BKRender->PresentFrame();
    FRAMEPIXELS f;
    SURFACEDESC desc;
    const auto* pixels = static_cast<const uint8_t*>(RenderDriver->LockFrameBuffer(&desc));
    if (!pixels)
        return f;
    f.Width = desc.Width, f.Height = desc.Height;
    for (int y = 0; y < desc.Height; ++y) {
        const uint8_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(desc.Pitch);
        f.Bytes.insert(f.Bytes.end(), row, row + static_cast<size_t>(desc.Width) * 4);
    }
    RenderDriver->UnlockFrameBuffer();
    return f;
}

void Project(const FRAMEPIXELS& f, const BK3DVECTOR& p, int& x, int& y)
{
    const float* m = BKRender->ViewProjScreen;
    const float w = p.x * m[3] + p.y * m[7] + p.z * m[11] + m[15];
    x = static_cast<int>((p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12]) / w * static_cast<float>(f.Width) /
                         BKRender->CurrVMode->Width);
    y = static_cast<int>((p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13]) / w * static_cast<float>(f.Height) /
                         BKRender->CurrVMode->Height);
}

using EffectFrame = EffectTest;

TEST_F(EffectFrame, DebrisPiecesShowAndGoWithTheirObject)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    DEBRISOBJECT* d = SpawnDebris(0, 1, "", BK3DVECTOR(20, 2, -20), BK3DVECTOR(0, 0, 0), nullptr, nullptr);
    ASSERT_NE(d, nullptr);
    BKWorld->UpdateDynamicObjects();  // the pieces take their places
    const FRAMEPIXELS shown = DrawWorld();
    ASSERT_GT(shown.Width, 0);
    std::vector<std::pair<int, int>> points;
    int lit = 0;
    for (uint32_t i = 0; i < d->NumDebrisPieces; ++i) {
        int x = 0, y = 0;
        Project(shown, d->Pieces[i].Position, x, y);
        points.emplace_back(x, y);
        lit += shown.At(x, y) != 0;
    }
    EXPECT_GE(lit, 4) << "of " << d->NumDebrisPieces;
    HideDebris(d);
    const FRAMEPIXELS hidden = DrawWorld();
    for (const auto& [x, y] : points)
        EXPECT_EQ(hidden.At(x, y), 0u) << x << "," << y;
}

TEST_F(EffectFrame, SparksShowAsStreaksAndGoWhenTheyEnd)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    PARTICLESYSTEMDEF def;
    LoadParticleDefinition("explosparks.sys", def);
    def.LifeTime = 0.5f;
    SPARKPARTICLES* s = SpawnSparks("streaks", &def, BK3DVECTOR(20, 3, -20), nullptr);
    ASSERT_NE(s, nullptr);
    Steps(3);
    const FRAMEPIXELS shown = DrawWorld();
    // The streaks are thin: count the warm pixels around the sparks' places.
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    for (int i = 0; i < s->PartSys.MaxParticles; ++i)
        if (s->Particle[i].Used) {
            const PARTICLE& p = s->Particle[i];
            int x = 0, y = 0;
            Project(shown, BK3DVECTOR(p.Position.x, p.Position.y, p.Position.z), x, y);
            x0 = std::min(x0, x - 4), y0 = std::min(y0, y - 4), x1 = std::max(x1, x + 4), y1 = std::max(y1, y + 4);
        }
    ASSERT_GE(x1, x0);
    auto warm = [&](const FRAMEPIXELS& f) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                n += ((f.At(x, y) >> 16) & 0xFF) > 40 && ((f.At(x, y) >> 16) & 0xFF) >= (f.At(x, y) & 0xFF);
        return n;
    };
    EXPECT_GE(warm(shown), 10);
    Steps(100);
    EXPECT_FALSE(BKWorld->IsDynamicObject(s));
    EXPECT_EQ(warm(DrawWorld()), 0);
}

}  // namespace
