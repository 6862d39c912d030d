// The recording driver: every call is logged with what it handed over;
// textures, buffers and the frame buffer live in memory.

#include "recordlog.h"
#include "rendrvinterface.h"
#include "scratchdir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// The recording driver is linked into the test and its entry point called directly, rather than
// loaded from a library.
extern "C" RenderDriverInterface* rendrv_init(void*, WindowHandle*, const char*, WindowCallback);

namespace {

// Each log entry becomes "object:text", so whole sequences compare with one equality or matcher.
std::vector<std::string> Texts()
{
    std::vector<std::string> t;
    for (size_t i = 0; i < rendrv_record_count(); ++i)
        t.push_back(std::string(rendrv_record_call(i)->Object) + ":" + rendrv_record_call(i)->Text);
    return t;
}

TEST(RecordDriver, LogsEveryCallWithItsData)
{
    // Non-null going in, the window comes back null: the recording driver opens no window.
    WindowHandle window = reinterpret_cast<WindowHandle>(1);
    RenderDriverInterface* driver = rendrv_init(nullptr, &window, "-4:3", nullptr);
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(window, nullptr);
    // The log is cleared after init so only the calls below are compared.
    rendrv_record_clear();

    RASTERSTATE state;
    state.ZWriteEnable = 0;
    driver->ApplyRenderStateBlock(&state);
    SCREENVERTEX quad[4] = {};
    quad[2].x = 12.5f;
    driver->DrawScreenVertices(quad, 4, PRIMITIVE_TRIANGLEFAN);
    driver->EndDeviceScene();
    driver->Present();

    const std::vector<std::string> expected = {"driver:ApplyRenderStateBlock", "driver:DrawScreenVertices 4 6",
                                               "driver:EndDeviceScene", "driver:Present"};
    EXPECT_EQ(Texts(), expected);
    // Entries keep their slot and a copy of what was handed over, so Size is the full state block
    // and the test can read fields back.
    const RecordedCall* states = rendrv_record_call(0);
    EXPECT_EQ(states->Slot, 27);
    ASSERT_EQ(states->Size, sizeof(RASTERSTATE));
    EXPECT_EQ(static_cast<const RASTERSTATE*>(states->Data)->ZWriteEnable, 0);
    const RecordedCall* draw = rendrv_record_call(1);
    EXPECT_EQ(draw->Slot, 29);
    // The draw's data is all 4 vertices, and the x set on vertex 2 reads back unchanged.
    ASSERT_EQ(draw->Size, 4 * sizeof(SCREENVERTEX));
    EXPECT_EQ(static_cast<const SCREENVERTEX*>(draw->Data)[2].x, 12.5f);
    // With four calls logged, index 4 is past the end and yields null.
    EXPECT_EQ(rendrv_record_call(4), nullptr);
}

TEST(RecordDriver, TheLogIsBoundedAndReadFrameByFrame)
{
    RenderDriverInterface* driver = rendrv_init(nullptr, nullptr, "-4:3", nullptr);
    ASSERT_NE(driver, nullptr);
    rendrv_record_clear();
    SCREENVERTEX quad[4] = {};
    auto frame = [&](float x) {
        quad[0].x = x;
        driver->DrawScreenVertices(quad, 4, PRIMITIVE_TRIANGLEFAN);
        driver->Present();
    };
    frame(1);
    frame(2);
    // Two frames of draw plus present fill indices 0 to 3, so the frame now being recorded starts
    // at 4.
    EXPECT_EQ(rendrv_record_frame_start(), 4u);
    driver->DrawScreenVertices(quad, 4, PRIMITIVE_TRIANGLEFAN);
    rendrv_record_clear_frames();  // only the frame being recorded stays
    EXPECT_EQ(Texts(), std::vector<std::string>{"driver:DrawScreenVertices 4 6"});
    // After dropping finished frames, the remaining draw becomes index 0 and the frame start moves
    // to 0 with it.
    EXPECT_EQ(rendrv_record_frame_start(), 0u);
    driver->Present();

    // Bounded by calls, then by bytes: the oldest calls go first.
    rendrv_record_clear();
    // At most 3 calls are kept; 0 for bytes leaves that side unbounded.
    rendrv_record_limit(3, 0);
    for (int i = 0; i < 100; ++i)
        frame(static_cast<float>(i));
    EXPECT_EQ(rendrv_record_count(), 3u);
    // 100 frames make 200 calls; keeping 3 drops 197. The survivors are present 98, draw 99 and
    // present 99, so call 1 carries x = 99.
    EXPECT_EQ(rendrv_record_dropped(), 197u);
    EXPECT_EQ(static_cast<const SCREENVERTEX*>(rendrv_record_call(1)->Data)[0].x, 99.0f);
    // The last call was a present, so the frame being recorded starts just past the three kept
    // calls.
    EXPECT_EQ(rendrv_record_frame_start(), 3u);
    rendrv_record_clear();
    rendrv_record_limit(0, 4096);
    for (int i = 0; i < 1000; ++i)
        frame(static_cast<float>(i));
    EXPECT_LT(rendrv_record_count(), 100u);
    // 1000 frames make 2000 calls, and a 4096-byte cap keeps fewer than 100 of them, so more than
    // 1800 are dropped.
    EXPECT_GT(rendrv_record_dropped(), 1800u);
    // Both limits go back to 0 so the process-wide log is not left capped for later tests.
    rendrv_record_limit(0, 0);
    rendrv_record_clear();
}

TEST(RecordDriver, KeepsModesFrameBufferTexturesAndBuffers)
{
    RenderDriverInterface* driver = rendrv_init(nullptr, nullptr, "-4:3", nullptr);
    DRIVERMODE mode;
    EXPECT_EQ(driver->GetDisplayMode(&mode, -1), 4);
    DRIVERMODE full{800, 600, {}, 60};
    // 800 x 600 at 60 Hz is in the list, while the same mode one pixel wider is refused.
    EXPECT_TRUE(driver->SetDisplayMode(&full));
    DRIVERMODE odd{801, 600, {}, 60};
    EXPECT_FALSE(driver->SetDisplayMode(&odd));
    DRIVERMODE window{320, 200, {}, 0};
    EXPECT_TRUE(driver->SetDisplayMode(&window));
    driver->GetDisplayMode(&mode, -1);
    EXPECT_EQ(mode.Width, 320u);
    EXPECT_EQ(mode.RefreshRate, 0u);

    driver->ClearTarget(1, 1, 0, 0, 1.0f);
    SURFACEDESC desc;
    auto* pixels = static_cast<const uint8_t*>(driver->LockFrameBuffer(&desc));
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(desc.Width, 320);
    // 320 pixels of 4 bytes give a 1280-byte pitch. Blue clears into byte 0 and leaves red, byte
    // 2, at zero.
    EXPECT_EQ(desc.Pitch, 1280);
    EXPECT_EQ(pixels[0], 255);
    EXPECT_EQ(pixels[2], 0);
    driver->UnlockFrameBuffer();

    ScratchDir dir;
    dir.Write("white.tga", std::vector<uint8_t>{0, 0,  2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2,
                                                0, 24, 0, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3});
    // The file is written in lower case and opened in upper case, so the lookup ignores case.
    DriverTexture* texture = driver->CreateTextureFromFile((dir / "WHITE.TGA").c_str(), 1);
    ASSERT_NE(texture, nullptr);
    texture->GetDescription(&desc);
    EXPECT_EQ(desc.Width, 2);
    // A 2 x 2 file loads with two levels.
    EXPECT_EQ(desc.Levels, 2);
    EXPECT_EQ(driver->CreateTextureFromFile((dir / "missing.tga").c_str(), 1), nullptr);
    texture->Release();

    DriverBuffer* buffer = driver->CreateBuffer(6, 0);
    ASSERT_NE(buffer, nullptr);
    rendrv_record_clear();
    // The leading number matches any value, so the regex does not depend on which buffer it is.
    // The last field goes from 0 to 1 once a range is set by indices.
    buffer->DrawBuffer();  // a new buffer draws all its vertices
    buffer->SetDrawRange(0, 6, DRAWRANGE_INDICES);
    buffer->DrawBuffer();
    using testing::MatchesRegex;
    EXPECT_THAT(Texts(), testing::ElementsAre(MatchesRegex("buffer:DrawBuffer [0-9]+ 0 6 0"),
                                              MatchesRegex("buffer:SetDrawRange [0-9]+ 0 6 1"),
                                              MatchesRegex("buffer:DrawBuffer [0-9]+ 0 6 1")));
    buffer->Release();
}

TEST(RecordDriver, EffectsNeedTheirFileAndNameTheirConstants)
{
    RenderDriverInterface* driver = rendrv_init(nullptr, nullptr, "-4:3", nullptr);
    ScratchDir dir;
    dir.Write("shader/diffuse.fx", "x");
    EXPECT_EQ(driver->CreateEffect((dir / "shader/specular.fx").c_str(), ""), nullptr);
    // Backslashes and an upper-case directory name still find shader/diffuse.fx, while the missing
    // specular.fx gave null.
    DriverEffect* effect = driver->CreateEffect((dir.Path() + "\\SHADER\\diffuse.fx").c_str(), "");
    ASSERT_NE(effect, nullptr);
    EffectHandle tm = effect->GetParameterByName("TM");
    const float m[16] = {1};
    rendrv_record_clear();
    effect->SetMatrix(&tm, m);
    EXPECT_THAT(Texts(), testing::ElementsAre(testing::MatchesRegex("effect:SetMatrix [0-9]+ TM")));
    // The matrix is recorded as all 16 floats, 64 bytes, although only its first element was set.
    EXPECT_EQ(rendrv_record_call(0)->Size, 64u);
    effect->Release();
}

}  // namespace
