// A rendered page through the recording driver: the frame's pictures and quads
// (places, texture coordinates, colours) against a golden list, and nothing
// drawn while the window is inactive.

#include "guifixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "baseobj.h"
#include "bgpicture.h"
#include "engine.h"
#include "controlinterface.h"
#include "guidefs.h"
#include "recordlog.h"

namespace {

// The engine's texture names by the recording driver's texture ids: the driver
// records the id of a texture object with every description query.
std::map<std::string, std::string> TextureNamesById()
{
    std::map<std::string, std::string> names;
    const std::string query = "GetDescription ";
    for (int i = 0; i < MAX_BBM_TEXTURES; ++i) {
        const SHADERTEXTURE& t = BKRender->Texture[i];
        if (!t.Used || !t.BBM)
            continue;
        for (int f = 0; f < t.BBM->GetPictureFrameCount(); ++f) {
            SURFACEDESC desc;
            t.BBM->GetPictureFrame(f)->GetDescription(&desc);
            const std::string text = rendrv_record_call(rendrv_record_count() - 1)->Text;
            if (text.rfind(query, 0) == 0)
                names[text.substr(query.size())] = t.Name + (f > 0 ? "#" + std::to_string(f) : "");
        }
    }
    return names;
}

std::string Format(const char* format, double a, double b)
{
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

// A quad's corners (position, texture coordinates, colour); a longer list (text)
// its box and colours.
std::string Vertices(const RecordedCall& c)
{
    const size_t count = c.Size / sizeof(SCREENVERTEX);
    const auto* v = static_cast<const SCREENVERTEX*>(c.Data);
    std::string out;
    if (count <= 6) {
        for (size_t i = 0; i < count; ++i)
            out += " (" + Format("%.1f %.1f", v[i].x, v[i].y) + Format(" uv %.3f %.3f ", v[i].u, v[i].v) +
                   Hex(v[i].Diffuse) + ")";
        return out;
    }
    float x1 = v[0].x, y1 = v[0].y, x2 = v[0].x, y2 = v[0].y;
    std::set<uint32_t> colors;
    for (size_t i = 0; i < count; ++i) {
        x1 = std::min(x1, v[i].x), y1 = std::min(y1, v[i].y);
        x2 = std::max(x2, v[i].x), y2 = std::max(y2, v[i].y);
        colors.insert(v[i].Diffuse);
    }
    out = " box " + Format("%.1f %.1f", x1, y1) + Format(" - %.1f %.1f", x2, y2);
    for (uint32_t color : colors)
        out += " " + Hex(color);
    return out;
}

// The frame's pictures bound (by texture name) and quads drawn (where, with
// which part of the picture and in which colour); render-state traffic is the
// renderer's own.
std::string FrameCalls()
{
    const size_t end = rendrv_record_count();
    const std::map<std::string, std::string> names = TextureNamesById();
    std::string out;
    for (size_t i = 0; i < end; ++i) {
        const RecordedCall* c = rendrv_record_call(i);
        std::istringstream text(c->Text);
        std::string op, id;
        text >> op;
        if (op == "BindToStage") {
            text >> id;
            const auto name = names.find(id);
            out += "bind " + (name != names.end() ? name->second : "(no engine texture)") + "\n";
        } else if (op == "DrawScreenVertices" && c->Data) {
            out += std::string(c->Text) + Vertices(*c) + "\n";
        } else if (op == "Present") {
            out += "Present\n";
        }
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
    // The mouse off-centre: the cursor's picture has its top-left corner there.
    MoveMouseTo(203, 117);
    Pass();
    // The selected element's info text runs along the bottom, and a new page
    // picture cross-fades with the old one (0.5 s of update steps).
    GUIBaseObject* selected = gui->GetSelectedObject();
    ASSERT_NE(selected, nullptr);
    selected->SetInfoText("Choose the sound");
    gui->GetDefaultBackground()->SetPicture("backgrnd/backmain.tga");
    for (int i = 0; i < 2; ++i) {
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
