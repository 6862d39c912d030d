#pragma once
// What the vegetation editor draws over the tile and how the user looks at it:
// the orbit camera around the tile, the translucent box of the current set's
// placing area, the area moved (Ctrl) or sized (Shift) with the left mouse
// button, and a swaying preview of the set's vegetation at the area's centre.
// All in tile coordinates: x from 0 to the model length, z from minus its
// depth to 0, y up.

#include "engine.h"
#include "polygon.h"

constexpr int AREA_VERTICES = 8;
constexpr int AREA_POLYGONS = 12;
constexpr const char* AREA_TEXTURE = "colwhite.tga";

struct VEGVIEW {
    float ViewDistance = 0, ViewYaw = 0, ViewPitch = 0;
    BK3DVECTOR ViewOffset{0, 0, 0};
    int16_t LastMouseX = 0, LastMouseY = 0;
};
struct VEGAREADRAG {
    uint8_t DraggingArea = 0;
    uint8_t DragMoves = 1;
    float DragStartX = 0, DragStartY = 0;
    BK3DVECTOR DragOffset{0, 0, 0};
    BK3DVECTOR DragScale{1, 1, 1};
};
extern VEGVIEW VegView;
extern VEGAREADRAG AreaDrag;
extern BK3DVERTEX AreaVertices[AREA_VERTICES];
extern BK3DPOLYGON AreaPolygons[AREA_POLYGONS];
extern DUALTEXVERTEX AreaScreenVertices[AREA_VERTICES];
extern float PreviewTime;

void CreateAreaMarkers();
void UpdateAreaMarkers();
void DrawSetVegetation();
void UpdateModelView();
void ResetModelView();
void HandleAreaDrag();
// Idle drag state: not dragging, move mode, no pending offset or scale.
void ResetAreaDrag();
