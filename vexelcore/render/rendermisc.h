#pragma once
// 2D drawing over the open frame: one-pixel lines, polylines, lines between
// projected points, rectangles and frames, pictures as screen quads, and
// textured triangles over projected vertices. Positions are in the 2D space
// (480 units high) or in pixels, as each operation says; everything goes to the
// driver at once from fixed scratch arrays.

#include <cstdint>
#include <memory>

#include "bkstring.h"
#include "polygon.h"
#include "rendrv/rendrvinterface.h"

class RenderEngine;

constexpr uint8_t RECT_BORDER = 0;
constexpr uint8_t RECT_SOLID = 1;
constexpr int SCREEN_SCRATCH_VERTICES = 1536;
constexpr int PROJECTED_VERTICES = 32768;
constexpr int LINESTRIP_BATCH_VERTICES = 1530;  // 255 segments of six vertices
constexpr int SCREEN_TRIANGLE_BATCH = 512;
constexpr float QUAD_Z = 0.00001f;
constexpr float LINE_Z = 0.001f;
constexpr uint32_t SCREEN_SPECULAR = 0xFF000000;

class Renderer2D {
public:
    Renderer2D();

    void RenderLine2D(float x1, float y1, float x2, float y2, int32_t blend, uint32_t color);
    void RenderLineStrip2D(const SCREENVERTEX* points, int32_t count, int32_t blend, uint32_t color);
    void RenderTransformedLine(const float* p, const float* q, int32_t blend, uint32_t color);
    void RenderRect(uint8_t fillMode, float x1, float y1, float x2, float y2, int32_t blend, uint32_t color);
    void RenderRectFrame(uint8_t filled, float x1, float y1, float x2, float y2, int32_t blend, uint32_t color,
                         float thickness);
    void RenderBBM(const String& name, uint8_t frame, float x1, float y1, float x2, float y2, float alpha,
                   int32_t blend, uint32_t color);
    void RenderBBMBorderless(const String& name, uint8_t frame, float x1, float y1, float x2, float y2, float alpha,
                             int32_t blend, uint32_t color);
    void RenderBBMNatural(const String& name, uint8_t frame, float x, float y, float alpha, int32_t blend,
                          uint32_t color);
    void RenderBBMMultiple(const String& name, int32_t count, uint8_t frame, float* x1, float* y1, float* x2, float* y2,
                           float alpha, int32_t blend, uint32_t* colors);
    void RenderBBMRotated(const String& name, uint8_t frame, float cx, float cy, float halfWidth, float halfHeight,
                          float angle, float alpha, int32_t blend, uint32_t color);
    void RenderBBMSection(const String& name, uint8_t frame, float x1, float y1, float x2, float y2, float su1,
                          float sv1, float su2, float sv2, float alpha, int32_t blend, uint32_t color);
    void RenderBBMRotatedSection(const String& name, uint8_t frame, float cx, float cy, float halfWidth,
                                 float halfHeight, float angle, float su1, float sv1, float su2, float sv2, float alpha,
                                 int32_t blend, uint32_t color);
    void RenderScreenTriangles(int16_t count, const BK3DPOLYGON* triangles, int16_t meshVertexCount,
                               const void* meshVertices, const DUALTEXVERTEX* projected, uint16_t texture);
    DUALTEXVERTEX* GetScreenVertexBuffer() { return ProjectedVertices.get(); }
    // Presets z, rhw and the specular word of the two quads.
    void PresetQuads();

    std::unique_ptr<SCREENVERTEX[]> ScreenScratch;
    SCREENVERTEX PictureQuad[4];
    SCREENVERTEX RectQuad[4];
    std::unique_ptr<DUALTEXVERTEX[]> ProjectedVertices;

private:
    struct PictureCall;
    RenderEngine& Engine();
    void CheckOpenScene();
    uint32_t DeviceColor(uint32_t color);
    void DrawPicture(const PictureCall& call);
    void LineVertices(float x1, float y1, float z1, float w1, float x2, float y2, float z2, float w2, uint32_t color,
                      bool depthFromPoints);
};
