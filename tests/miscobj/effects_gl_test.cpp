// Debris and sparks through the OpenGL driver under a display: the pieces and
// the streaks show where they fly, and their pixels go when they are back in
// their pools.

#include "effectfixture.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "debris.h"
#include "engine.h"
#include "framepicture.h"
#include "sparks.h"
#include "world.h"

namespace {

FRAMEPICTURE DrawWorld() { return DrawWorldPicture(BK3DVECTOR(20, 3, -5), BK3DVECTOR(20, 3, -20)); }

using EffectFrame = EffectTest;

TEST_F(EffectFrame, DebrisPiecesShowAndGoWithTheirObject)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    DEBRISOBJECT* d = SpawnDebris(0, 1, "", BK3DVECTOR(20, 2, -20), BK3DVECTOR(0, 0, 0), nullptr, nullptr);
    ASSERT_NE(d, nullptr);
    BKWorld->UpdateDynamicObjects();  // the pieces take their places
    const FRAMEPICTURE shown = DrawWorld();
    ASSERT_GT(shown.Width, 0);
    std::vector<PICTUREPOINT> points;
    int lit = 0;
    for (uint32_t i = 0; i < d->NumDebrisPieces; ++i) {
        const auto [x, y] = ProjectToPicture(shown, d->Pieces[i].Position);
        points.push_back({x, y});
        lit += shown.At(x, y) != 0;
    }
    EXPECT_GE(lit, 4) << "of " << d->NumDebrisPieces;
    HideDebris(d);
    const FRAMEPICTURE hidden = DrawWorld();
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
    const FRAMEPICTURE shown = DrawWorld();
    // The streaks are thin: count the warm pixels around the sparks' places.
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    for (int i = 0; i < s->PartSys.MaxParticles; ++i)
        if (s->Particle[i].Used) {
            const PARTICLE& p = s->Particle[i];
            const auto [x, y] = ProjectToPicture(shown, BK3DVECTOR(p.Position.x, p.Position.y, p.Position.z));
            x0 = std::min(x0, x - 4), y0 = std::min(y0, y - 4), x1 = std::max(x1, x + 4), y1 = std::max(y1, y + 4);
        }
    ASSERT_GE(x1, x0);
    auto warm = [&](const FRAMEPICTURE& f) {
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
