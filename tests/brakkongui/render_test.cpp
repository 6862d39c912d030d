// A rendered page through the recording driver: the frame's calls against a
// golden list, and nothing drawn while the window is inactive.

#include "guifixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine.h"
#include "controlinterface.h"
#include "guidefs.h"
#include "recordlog.h"

namespace {
std::string FrameCalls()
{
    std::string out;
    for (size_t i = 0; i < rendrv_record_count(); ++i) {
        // The pictures bound and the quads drawn; render-state traffic is the renderer's own.
        const RecordedCall* c = rendrv_record_call(i);
        const std::string text = c->Text;
        if (text.rfind("BindToStage", 0) == 0 || text.rfind("DrawScreenVertices", 0) == 0 ||
            text.rfind("Present", 0) == 0)
            out += std::string(c->Object) + " " + text + "\n";
    }
    return out;
}
}  // namespace

TEST_F(GUIFixture, SamplePageFrameMatchesGolden)
{
    Start();
    // Let the fades and animations settle, then record one frame.
    for (int i = 0; i < 60; ++i) {
        BKRender->SetFrameTime(0.1f);
        gui->RunFrame();
    }
    BKRender->SetFrameTime(0.1f);
    rendrv_record_clear();
    gui->RunFrame();
    const std::string calls = FrameCalls();
    const std::string golden = std::string(BRAKKON_GUI_GOLDEN) + "/samplepage.calls";
    if (std::getenv("BRAKKON_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << calls;
    }
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << golden;
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(calls, expected.str());
}

TEST_F(GUIFixture, NothingIsDrawnWhileTheWindowIsInactive)
{
    Start();
    BKRender->SetWindowActive(0);
    rendrv_record_clear();
    BKRender->SetFrameTime(0.05f);
    gui->RunFrame();
    EXPECT_EQ(FrameCalls().find("Present"), std::string::npos);
    BKRender->SetWindowActive(1);
}

// The press-Enter picture blocks until its minimum time has passed and a key ends it.
TEST_F(GUIFixture, PressEnterScreenWaitsItsMinimumTime)
{
    Start();
    Press("Escape");  // held from the start: it counts once the minimum time has passed
    const size_t from = rendrv_record_count();
    gui->ShowPressEnterScreen("a.tga", 0.1f);
    const auto presents = RecordedCallsStartingWith("Present", from);
    // 15 ms per frame on the test clock: about seven frames before the key counts.
    EXPECT_GE(presents.size(), 6u);
    EXPECT_LE(presents.size(), 10u);
    EXPECT_EQ(BKControl->IsInputDown(GUIKey::Escape), 0);
    Let("Escape");
}

TEST_F(GUIFixture, PlayVideoHandsTheFileToTheDriverBetweenMusicTracks)
{
    Start();
    const size_t from = rendrv_record_count();
    gui->PlayVideo("intro.avi");
    EXPECT_EQ(RecordedCallsStartingWith("PlayVideoFile intro.avi", from).size(), 1u);
    const std::string log = LogText();
    EXPECT_NE(log.find("Playing video 'intro.avi'"), std::string::npos);
}
