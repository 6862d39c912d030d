/*
 * Helpers shared by the render tests. Open starts the engine, begins a scene and then clears the
 * call log, so later checks see only the calls the test makes. ScreenDraws and Texts read that log
 * from a given call index on, and MakeList fills the three projected vertices and a list of
 * identical triangles.
 */
#include "renderfixture.h"

#include <cstdlib>

RenderEngine* RenderFixture::Open()
{
    e = Start();
    e->BeginScene();
    ClearCalls();
    return e;
}

void RenderFixture::MakeList(int count, bool facing, float depth)
{
    const float xy[3][2] = {{100, 100}, {200, 100}, {100, 200}};
    for (int i = 0; i < 3; ++i)
        projected[i] = DUALTEXVERTEX{xy[i][0], xy[i][1], depth, 0.5f, 0, 0xFF000000, 0, 0, 0, 0};
    BK3DPOLYGON p;
    p.P1 = 0, p.P2 = facing ? 1 : 2, p.P3 = facing ? 2 : 1;
    p.U2 = 1, p.V3 = 1;
    p.Color1 = p.Color2 = p.Color3 = 0x80FFFFFF;
    polygons.assign(static_cast<size_t>(count), p);
}

std::vector<int> RenderFixture::ScreenDraws(size_t from) const
{
    std::vector<int> out;
    for (const RecordedCall* c : Calls("DrawScreenVertices", from))
        out.push_back(std::atoi(c->Text + 19));
    return out;
}

std::vector<std::string> RenderFixture::Texts(const std::vector<std::string>& prefixes, size_t from) const
{
    std::vector<std::string> out;
    for (size_t i = from; i < CallCount(); ++i) {
        const std::string t = rendrv_record_call(i)->Text;
        for (const std::string& p : prefixes)
            if (t.rfind(p, 0) == 0) {
                out.push_back(t);
                break;
            }
    }
    return out;
}

uint16_t RenderFixture::Texture(const char* name) { return static_cast<uint16_t>(e->ReferenceTexture(name, 0)); }
