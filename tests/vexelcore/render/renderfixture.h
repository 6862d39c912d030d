#pragma once
// Engine fixture with an open frame and small projected triangle lists.

#include <string>
#include <vector>

#include "enginefixture.h"
#include "recordlog.h"

class RenderFixture : public EngineFixture {
protected:
    RenderEngine* Open();
    // count triangles over three projected vertices; facing: clockwise on screen.
    void MakeList(int count, bool facing, float depth = 0.5f);
    // Vertex counts of the recorded DrawScreenVertices calls from call `from` on.
    std::vector<int> ScreenDraws(size_t from = 0) const;
    // The recorded calls' texts from `from` on, those starting with one of the prefixes.
    std::vector<std::string> Texts(const std::vector<std::string>& prefixes, size_t from = 0) const;
    uint16_t Texture(const char* name);

    RenderEngine* e = nullptr;
    std::vector<BK3DPOLYGON> polygons;
    BK3DVERTEX source[3] = {};
    DUALTEXVERTEX projected[3] = {};
};
