#pragma once
// Screen graphs: up to eight named graphs of per-frame measurements drawn as
// coloured polylines over a translucent band at the bottom of the screen,
// each with its name and running statistics. A graph named "update" is the
// reference for percentages; a graph named "fps" shows frames per second.

#include <cstdint>

#include "rendrv/rendrvinterface.h"

constexpr int MAX_GRAPHS = 8;
constexpr int GRAPH_VALUES = 500;

struct GRAPHINFO {
    int Reserved = 0;
    int Index = 0;
    const char* Name = nullptr;  // the caller's text; kept, not copied
    float Scale = 1.0f;
    int WritePos = 0;
    int NumValues = 0;
    float Values[GRAPH_VALUES] = {};
    float Sum = 0;
    int NumSamples = 0;
    float Max = 0;
    SCREENVERTEX Points[GRAPH_VALUES] = {};
    uint32_t Color = 0;
};

class ScreenGraph {
public:
    void AddGraph(const char* name);
    GRAPHINFO* GetGraph(const char* name);
    void ResetGraphs();
    void SetGraphScale(const char* name, float scale);
    void AddGraphValue(const char* name, float value);
    void SetAverageWindow(int count);
    void SetValueScale(float scale);
    void SetTimeScale(float scale);
    // The polyline of a graph for a frame of width x height pixels.
    int BuildGraphPoints(GRAPHINFO& graph, float width, float height) const;
    void RenderScreenGraphs();

    GRAPHINFO Graphs[MAX_GRAPHS];
    int NumGraphs = 0;
    float ValueScale = 1.0f;
    int AverageWindow = 1;
    float Spare = 1.0f;
    float TimeScale = 1.0f;
    int AverageWindowChanged = 0;
    int ValueScaleChanged = 0;
    int TimeScaleChanged = 0;
    uint8_t Paused = 0;
};
