/*
 * Plants a tile's vegetation in two passes. The first draws, for each set, whether it is planted
 * and how many copies, and stores that in NumCopies. The second fills copies set by set until the
 * capped total is reached. Every value comes from BKrand in a fixed order, so changing the order
 * or number of draws changes every seeded planting.
 */
#include "vegplant.h"

#include "platform/random.h"
#include "renderoptions.h"

#include <algorithm>

namespace {

// Returns 0.00 to 0.99 in steps of 0.01.
float Fraction() { return static_cast<float>(BKrand() % 100) / 100.0f; }

// Squares the distance with a floor of 100; e.g. 5 gives 100 and -30 gives 900.
float SquaredDistance(float d) { return std::max(d * d, 100.0f); }

}  // namespace

std::vector<VEGETATIONINSTANCE> PlantVegetation(const PLANTINGTILE& tile, std::vector<VEGETATIONINSTANCETEMP>& sets,
                                                const std::function<const VEGETATIONVALUES&(int)>& values,
                                                int vegetationOption)
{
    std::vector<VEGETATIONINSTANCE> copies;
    // Only tiles on the track are seeded, with the product of their coordinates, so (2,6) and
    // (3,4) plant alike.
    if (tile.OnTrack)
        BKsrand(static_cast<unsigned int>(tile.FieldX * tile.FieldY));

    int total = 0;
    for (int s = 0; s < static_cast<int>(sets.size()); ++s) {
        const VEGETATIONVALUES& v = values(s);
        int count = 0;
        if (vegetationOption != VEGETATION_NONE || v.ForceToRender) {
            const int r = BKrand() % 100;
            // E.g. a Probability of 0.3 passes for r from 0 to 30, 31 draws in 100.
            if (static_cast<float>(r) / 100.0f <= sets[s].Probability)
                count = v.MinCopies + BKrand() % (v.MaxCopies - v.MinCopies + 1);
        }
        sets[s].NumCopies = static_cast<int16_t>(count);
        total += count;
    }
    if (total == 0)
        return copies;
    // NumCopies keeps the drawn counts; once the cap is reached, later sets plant fewer copies or
    // none.
    total = std::min(total, MAX_VEGETATION_COPIES);

    for (int s = 0; s < static_cast<int>(sets.size()) && static_cast<int>(copies.size()) < total; ++s) {
        const VEGETATIONVALUES& v = values(s);
        const VEGETATIONINSTANCETEMP& set = sets[s];
        for (int c = 0; c < set.NumCopies && static_cast<int>(copies.size()) < total; ++c) {
            VEGETATIONINSTANCE& p = copies.emplace_back();
            p.Set = static_cast<int16_t>(s);
            const float x = Fraction() * set.Box.x + set.Center.x - set.Box.x * 0.5f - tile.ModelLength * 0.5f;
            const float z = Fraction() * set.Box.z + set.Center.z - set.Box.z * 0.5f + tile.ModelDepth * 0.5f;
            float y = 0;
            if (set.YPosAuto)
                y = tile.SurfaceY ? tile.SurfaceY(x, z) : 0.0f;
            else
                y = set.YPos - tile.ModelHeight * 0.5f;
            p.Position = BK3DVECTOR(x, y, z);
            const float a = Fraction();
            // Cubing favours small copies: a = 0.5 gives f = 0.125, so the scaling is seven
            // eighths of the way towards MinScaling.
            const float f = a * a * a;
            p.Scaling = v.MinScaling * (1 - f) + v.MaxScaling * f;
            MatrixIdentity(p.Scale);
            p.Scale[0] = p.Scale[5] = p.Scale[10] = p.Scaling;
            if (v.RotationType == VEGROT_RANDOM)
                p.Turn = Fraction() * 256.0f;
            else if (v.RotationType == VEGROT_RANDOM90DEG)
                p.Turn = static_cast<float>(BKrand() % 4) * 256.0f * 0.25f;
            else
                p.Turn = v.RotationAngle;
            // The model distance varies by ±20 and the hide distance by ±25. When the file's two
            // distances are equal, hide equals model and only one value is drawn.
            if (v.ModelDistance != v.HideDistance) {
                p.ModelDistance = SquaredDistance(v.ModelDistance + Fraction() * 40.0f - 20.0f);
                p.HideDistance = SquaredDistance(v.HideDistance + Fraction() * 50.0f - 25.0f);
            } else {
                p.ModelDistance = SquaredDistance(v.ModelDistance + Fraction() * 40.0f - 20.0f);
                p.HideDistance = p.ModelDistance;
            }
            BK3DMATRIX turn;
            MatrixRotationY(turn, p.Turn);
            MatrixCopy(p.Placement, p.Scale);
            MatrixMultiply(p.Placement, turn);
            // The mirrored pair is used unless the turn lies between a quarter and three quarters
            // of a full turn.
            p.MirroredBillboard = !(p.Turn >= 64.0f && p.Turn <= 192.0f);
            p.State = VEGSTATE_BILLBOARD;
            p.WindPhase = Fraction() * 10.0f;
        }
    }
    return copies;
}
