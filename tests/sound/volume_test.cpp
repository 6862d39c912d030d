// Volumes to attenuations and attenuations to OpenAL gains.
#include "soundengine.h"

#include <gtest/gtest.h>

TEST(Volume, VolumesBecomeAttenuations)
{
    // Full volume attenuates by 0; zero and any negative volume stop at the floor of -10000.
    const std::pair<int, int> cases[] = {{100, 0},    {90, -63},  {80, -132},  {50, -407},   {40, -534},
                                         {10, -1290}, {1, -2414}, {0, -10000}, {-2, -10000}, {-100, -10000}};
    for (auto [volume, attenuation] : cases)
        EXPECT_EQ(VolumeToAttenuation(volume), attenuation) << volume;
}

TEST(Volume, AttenuationsBecomeGains)
{
    // The cases fit 10^(attenuation / 2000), -600 giving 10^-0.3 = 0.501187; -10000 and below give
    // 0, and positive attenuations stay at 1.
    const std::pair<int, float> cases[] = {{0, 1.0f},      {-2000, 0.1f},  {-4000, 0.01f}, {-600, 0.501187f},
                                           {-10000, 0.0f}, {-20000, 0.0f}, {300, 1.0f}};
    for (auto [attenuation, gain] : cases)
        EXPECT_NEAR(GainFromAttenuation(attenuation), gain, 1e-5f) << attenuation;
}
