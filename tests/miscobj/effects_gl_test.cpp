// Debris, sparks, fire and explosions through the OpenGL driver under a
// display: the pieces, streaks, flames and blasts show where they are, follow
// them from frame to frame, and their pixels go when they are over.

#include "effectfixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bigfire.h"
#include "debris.h"
#include "engine.h"
#include "explosion.h"
#include "framepicture.h"
#include "partobj.h"
#include "renderoptions.h"
#include "sparks.h"
#include "world.h"

namespace {

FRAMEPICTURE DrawWorld() { return DrawWorldPicture(BK3DVECTOR(20, 3, -5), BK3DVECTOR(20, 3, -20)); }

// The sample's blast and flames are drawn a few pixels wide from afar: the
// tests give the definition's particles the size `size` to see them.
void EnlargeParticles(const std::string& root, const std::string& file, float size)
{
    const std::string path = root + "/Particles/" + file;
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const size_t at = text.find("\r\nsize ");
    ASSERT_NE(at, std::string::npos);
    const size_t end = text.find("\r\n", at + 2);
    const std::string s = std::to_string(size);
    text.replace(at, end - at, "\r\nsize " + s + " " + s + " " + s);
    std::ofstream(path, std::ios::binary) << text;
    ClearParticleDefinitionCache();
}

// Pixels brighter than the black backdrop in the square of half size `half`
// around the picture point of a world point.
int LitAround(const FRAMEPICTURE& f, const BK3DVECTOR& at, int half)
{
    const auto [cx, cy] = ProjectToPicture(f, at);
    int n = 0;
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x)
            n += (f.Red(x, y) + f.Green(x, y) + f.Blue(x, y)) > 60;
    return n;
}

// Every test here reads the frame the OpenGL driver drew.
using EffectFrame = EffectTest;

TEST_F(EffectFrame, DebrisPiecesShowAndGoWithTheirObject)
{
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

// The pieces' vertices move every step; each frame draws them where they are
// now, not where the first frame found them.
TEST_F(EffectFrame, DebrisPiecesMoveFromFrameToFrame)
{
    DEBRISOBJECT* d = SpawnDebris(0, 1, "", BK3DVECTOR(17, -1, -22), BK3DVECTOR(6, 9, 0), nullptr, nullptr);
    ASSERT_NE(d, nullptr);
    BKWorld->UpdateDynamicObjects();
    const FRAMEPICTURE first = DrawWorld();
    std::vector<PICTUREPOINT> before;
    for (uint32_t i = 0; i < d->NumDebrisPieces; ++i)
        before.push_back(ProjectToPicture(first, d->Pieces[i].Position));
    Steps(60);
    const FRAMEPICTURE second = DrawWorld();
    // The pieces that moved across the picture: lit where they are now, dark where they were.
    int moved = 0, litNow = 0, stillBefore = 0;
    for (uint32_t i = 0; i < d->NumDebrisPieces; ++i) {
        const auto [x, y] = ProjectToPicture(second, d->Pieces[i].Position);
        const auto [bx, by] = before[i];
        if (std::abs(x - bx) + std::abs(y - by) < 12 || first.At(bx, by) == 0)
            continue;
        ++moved;
        litNow += second.At(x, y) != 0;
        stillBefore += second.At(bx, by) != 0;
    }
    ASSERT_GE(moved, 3);
    EXPECT_GE(litNow, moved - 1);
    EXPECT_LE(stillBefore, 1);
    HideDebris(d);
}

TEST_F(EffectFrame, SparksShowAsStreaksAndGoWhenTheyEnd)
{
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

// Sparks older than 0.2 s keep their colour while they are far from the
// camera (their depth in the view is what counts, not their place in the world).
TEST_F(EffectFrame, OldSparksFarFromTheCameraKeepTheirColour)
{
    PARTICLESYSTEMDEF def;
    LoadParticleDefinition("explosparks.sys", def);
    def.LifeTime = 2;
    def.LifeTimeSpread = 0;
    def.HeightScale = 1;
    def.SpawnPower = 3;
    // 8 to 9 units in front of the camera: unchanged colour from a depth of 5 on.
    SPARKPARTICLES* s = SpawnSparks("old", &def, BK3DVECTOR(21, 4, -13), nullptr);
    ASSERT_NE(s, nullptr);
    Steps(30);
    const FRAMEPICTURE f = DrawWorld();
    int used = 0, x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    for (int i = 0; i < s->PartSys.MaxParticles; ++i)
        if (const PARTICLE& p = s->Particle[i]; p.Used) {
            ASSERT_GT(p.LifeTime - p.LifeLeft, 0.2f);
            ++used;
            const auto [x, y] = ProjectToPicture(f, BK3DVECTOR(p.Position.x, p.Position.y, p.Position.z));
            x0 = std::min(x0, x - 4), y0 = std::min(y0, y - 4), x1 = std::max(x1, x + 4), y1 = std::max(y1, y + 4);
        }
    ASSERT_GT(used, 0);
    // The streaks are thin: count the warm pixels around the sparks' places.
    int warm = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            warm += f.Red(x, y) > 40 && f.Red(x, y) >= f.Blue(x, y);
    EXPECT_GE(warm, 10) << used << " sparks";
}

// A fire shows its flames at its place while it burns; once it has burnt out
// and its flames have died, nothing of it shows.
TEST_F(EffectFrame, FireShowsItsFlamesUntilItHasBurntOut)
{
    EnlargeParticles(root, "flames.sys", 60);
    EnlargeParticles(root, "firesmoke.sys", 0.01f);
    const BK3DVECTOR at(24, 1, -21);
    new BIGFIRE("campfire", at, BK3DVECTOR(0, 0, 0), 8);
    Steps(150);  // the first flames have died: these came from the fire's emitter
    const FRAMEPICTURE burning = DrawWorld();
    EXPECT_GE(LitAround(burning, BK3DVECTOR(at.x, at.y + 0.5f, at.z), 12), 40);
    EXPECT_EQ(LitAround(burning, BK3DVECTOR(at.x - 8, at.y + 0.5f, at.z), 12), 0);  // beside it: nothing
    Steps(1200);
    EXPECT_FALSE(BKWorld->ObjectExists("campfire"));
    EXPECT_EQ(LitAround(DrawWorld(), BK3DVECTOR(at.x, at.y + 0.5f, at.z), 12), 0);
}

// An explosion lives one step; its blast shows at its place for a while after.
TEST_F(EffectFrame, ExplosionBlastShowsAtItsPlaceAndFades)
{
    BKRender->SetParticleMode(PARTICLES_PARTIAL);  // the blast alone
    EnlargeParticles(root, "exploblast.sys", 60);
    const BK3DVECTOR at(16, 2, -23);
    new EXPLOSION("bang", at, BK3DVECTOR(0, 0, 0), EXPLO_NORMAL, 10, 14);
    Steps(5);
    EXPECT_FALSE(BKWorld->ObjectExists("bang"));
    const FRAMEPICTURE blast = DrawWorld();
    EXPECT_GE(LitAround(blast, at, 10), 100);
    EXPECT_EQ(LitAround(blast, BK3DVECTOR(at.x + 9, at.y, at.z), 10), 0);
    Steps(1000);
    EXPECT_EQ(LitAround(DrawWorld(), at, 10), 0);
}

}  // namespace
