// Effect constant sets: every constant is asserted; the first missing one in
// look-up order is reported by its field name.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "fx.h"

namespace {

// An effect that knows every constant but the listed ones.
class PartialEffect final : public DriverEffect {
public:
    // The names in missing are the constants this effect does not know.
    explicit PartialEffect(std::set<std::string> missing) : missing_(std::move(missing)) {}
    void Release() override {}
    int32_t BeginEffect() override { return 1; }
    void ApplyPass(uint32_t) override {}
    void EndEffect() override {}
    void SetTexture(EffectHandle, DriverTexture*) override {}
    // Every lookup is counted. A missing name gives a null handle; any other name gives the effect
    // itself as a non-null handle.
    EffectHandle GetParameterByName(const char* name) override
    {
        ++lookups;
        return missing_.count(name) ? nullptr : this;
    }
    void SetFloat(const EffectHandle*, const float*) override {}
    void SetVector(const EffectHandle*, const float*) override {}
    void SetMatrix(const EffectHandle*, const float*) override {}
    int lookups = 0;

private:
    std::set<std::string> missing_;
};

}  // namespace

TEST(EffectConstants, MissingConstantsReportTheirField)
{
    struct Case {
        int record;  // 0 shader, 1 specular, 2 environment map, 3 projector
        std::set<std::string> missing;
        const char* message;
    } cases[] = {
        {0, {"Dimmed", "TM"}, "SC_DimmedDiffuse"},
        {0, {"LightPower"}, "SC_LightPower"},
        {1, {"SpecularPower", "Gloss"}, "SC_SpecularPower"},
        {1, {"Fullstrength", "C"}, "SC_C"},
        {1, {"Fullstrength"}, "SC_Fullstrength"},
        {2, {"C"}, "SC_C"},
        {2, {"FresnelTerm"}, "SC_FresnelTerm"},
        {3, {"SunMap", "SilWidth"}, "SC_SilWidth"},
    };
    for (const Case& c : cases) {
        PartialEffect effect(c.missing);
        // Each record is built in a child process. The first constant missing in lookup order ends
        // it with code 255 and its field name. With Dimmed and TM both missing, SC_DimmedDiffuse
        // is reported, so Dimmed is looked up first.
        EXPECT_EXIT(
            {
                if (c.record == 0)
                    SHADERCONSTANTS{&effect};
                if (c.record == 1)
                    SPECULARCONSTANTS{&effect};
                if (c.record == 2)
                    ENVMAPCONSTANTS{&effect};
                if (c.record == 3)
                    PROJECTORCONSTANTS{&effect};
            },
            testing::ExitedWithCode(255), c.message)
            << c.message;
    }
}

TEST(EffectConstants, CompleteAndAbsentEffects)
{
    PartialEffect effect({});
    const SPECULARCONSTANTS specular(&effect);
    EXPECT_NE(specular.SC_Fullstrength, nullptr);
    EXPECT_NE(specular.SC_Gloss, nullptr);
    // A specular record with every constant present makes 18 lookups and leaves each field
    // non-null.
    EXPECT_EQ(effect.lookups, 18);
    const ENVMAPCONSTANTS none(nullptr);  // no effect: an empty record, no report
    EXPECT_EQ(none.SC_EnvMap, nullptr);
    // A null effect passes quietly only for the environment map record. The specular record exits
    // through its "fx" assertion.
    EXPECT_EXIT(SPECULARCONSTANTS{nullptr}, testing::ExitedWithCode(255), "fx");
}
