/*
 * Keeps up to eight named ring buffers of per-frame values and draws them as smoothed polylines
 * with averages printed beside them. Callers register a graph with AddGraph and feed it with
 * AddGraphValue by name. RenderScreenGraphs turns each buffer into screen points through
 * BuildGraphPoints and shows each graph's mean as a percentage of the "update" graph's mean. The
 * three scale setters latch their value through countdown counters that RenderScreenGraphs lowers
 * once per frame, so their effect depends on how often they are called between renders.
 */
#include "screengraph.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine.h"
#include "enginechecks.h"
#include "shadinginfo.h"

namespace {

// One colour per graph slot, chosen by the order in which graphs are added.
const uint32_t GraphColors[MAX_GRAPHS] = {0xD71111, 0x2ABF27, 0xFFA800, 0x3F87E7,
                                          0xA016CC, 0x8DC4FB, 0xFFFFFF, 0x585858};

String Format(const char* format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

String FormatInt(const char* format, int value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace

// The name pointer is stored as given, so its text must stay valid while the graph exists. A
// duplicate name is reported through BKERROR.
void ScreenGraph::AddGraph(const char* name)
{
    BKASSERT_TEXT(NumGraphs < MAX_GRAPHS, "NumGraphs < MAX_GRAPHS");
    for (int i = 0; i < NumGraphs; ++i)
        if (std::strcmp(Graphs[i].Name, name) == 0)
            BKERROR(String("Graph with name ") + name + " already present");
    GRAPHINFO& g = Graphs[NumGraphs];
    g.Name = name;
    g.Scale = 1.0f;
    g.WritePos = g.NumValues = g.NumSamples = 0;
    g.Sum = g.Max = 0;
    g.Index = NumGraphs;
    g.Color = GraphColors[NumGraphs];
    NumGraphs += 1;
}

GRAPHINFO* ScreenGraph::GetGraph(const char* name)
{
    BKASSERT_TEXT(NumGraphs > 0, "NumGraphs>0");
    for (int i = 0; i < NumGraphs; ++i)
        if (std::strcmp(Graphs[i].Name, name) == 0)
            return &Graphs[i];
    BKERROR("no such graph!");
    return nullptr;
}

void ScreenGraph::ResetGraphs()
{
    for (int i = 0; i < NumGraphs; ++i) {
        GRAPHINFO& g = Graphs[i];
        std::fill(std::begin(g.Values), std::end(g.Values), 0.0f);
        g.WritePos = g.NumValues = g.NumSamples = 0;
        g.Sum = g.Max = 0;
    }
}

void ScreenGraph::SetGraphScale(const char* name, float scale) { GetGraph(name)->Scale = scale; }

void ScreenGraph::AddGraphValue(const char* name, float value)
{
    if (Paused)
        return;
    GRAPHINFO& g = *GetGraph(name);
    // The write position wraps before the write, so the newest value always sits just before
    // WritePos. Sum and NumSamples keep growing past 500 values, so the printed averages cover
    // every sample since the last reset, not only the visible ones.
    if (g.WritePos >= GRAPH_VALUES)
        g.WritePos = 0;
    g.Values[g.WritePos] = value;
    g.Sum += value;
    g.NumSamples += 1;
    g.WritePos += 1;
    if (g.NumValues < GRAPH_VALUES)
        g.NumValues += 1;
}

void ScreenGraph::SetAverageWindow(int count)
{
    // A setter takes effect only when its counter is zero, and every call re-arms the counter to
    // 2. While it is called each frame, its first value holds; after two renders with no call, the
    // next value is accepted.
    if (AverageWindowChanged == 0)
        AverageWindow = count;
    AverageWindowChanged = 2;
}

void ScreenGraph::SetValueScale(float scale)
{
    if (ValueScaleChanged == 0)
        ValueScale = scale;
    ValueScaleChanged = 2;
}

void ScreenGraph::SetTimeScale(float scale)
{
    if (TimeScaleChanged == 0)
        TimeScale = scale;
    TimeScaleChanged = 2;
}

int ScreenGraph::BuildGraphPoints(GRAPHINFO& g, float width, float height) const
{
    // With TimeScale 1 and a width of 640, across is 500 and the step is 512 / 500 = 1.024, so the
    // points run from x 512 down to about 1. A TimeScale of 0.5 doubles the step and pushes the
    // older half past the left edge.
    const int across = std::max(1, static_cast<int>(TimeScale * GRAPH_VALUES));
    const float step = 0.8f * width / static_cast<float>(across);
    const float y0 = 0.97f * height;
    float x = 0.8f * width;
    // Walks backwards from the newest value, so the newest value is drawn at the right end.
    int index = g.WritePos - 1;
    if (index < 0)
        index = GRAPH_VALUES - 1;
    for (int i = 0; i < g.NumValues; ++i) {
        float sum = g.Values[index];
        int taken = 1;
        // Each point averages its value with up to AverageWindow - 1 newer slots, but never more
        // than i - 1 of them, so the newest points are smoothed less. With a window of 3, points 0
        // and 1 take one value, point 2 takes two, and later points take three.
        for (int j = 1; j < i && j < AverageWindow; ++j, ++taken)
            sum += g.Values[(index + j) % GRAPH_VALUES];
        SCREENVERTEX& p = g.Points[i];
        // Screen y grows downward, so larger values rise above a baseline at 97% of the height.
        p = SCREENVERTEX{x, y0 - sum / static_cast<float>(taken) * g.Scale * ValueScale, 0, 1, g.Color, 0, 0, 0};
        x -= step;
        index = index == 0 ? GRAPH_VALUES - 1 : index - 1;
    }
    return g.NumValues;
}

void ScreenGraph::RenderScreenGraphs()
{
    RenderEngine& e = *BKRender;
    const float W = e.CurrVMode->Width, H = e.CurrVMode->Height;
    // Factors that convert between pixels and the 640 by 480 units used for text placement.
    const float sx = W / 640.0f, sy = H / 480.0f;
    GRAPHINFO* update = nullptr;
    // The reference for the percentages is the graph named "update", or the first graph when there
    // is none.
    for (int i = 0; i < NumGraphs; ++i)
        if (std::strcmp(Graphs[i].Name, "update") == 0)
            update = &Graphs[i];
    if (!update && NumGraphs > 0)
        update = &Graphs[0];
    for (int* counter : {&AverageWindowChanged, &ValueScaleChanged, &TimeScaleChanged})
        if (*counter > 0)
            *counter -= 1;
    e.RenderBBM("colwhite.tga", 1, 0, 350, 820, 480, 0.5f, SHADER_DIFFUSE, 0);
    const float R = e.CurrVMode->Width2D;
    for (int j = 0; j < NumGraphs; ++j) {
        GRAPHINFO& g = Graphs[j];
        const int count = BuildGraphPoints(g, W, H);
        e.RenderLineStrip2D(g.Points, count, SHADER_DIFFUSE, g.Color);
        if (count > 0)
            e.DisplayText(0, g.Points[0].x / sx + 100, g.Points[0].y / sy, g.Name, g.Color, 1, SHADER_DIFFUSE);
        // The floor of 1 avoids a division by zero before any sample has arrived.
        const float n = static_cast<float>(std::max(g.NumSamples, 1));
        const float row = 50.0f * static_cast<float>(j);
        if (std::strcmp(g.Name, "fps") == 0) {
            e.DisplayText(0, R - 100, row + 50, "avg fps", g.Color, 1, SHADER_DIFFUSE);
            e.DisplayText(0, R - 50, row + 50, FormatInt("%d", static_cast<int>(g.Sum / n)).c_str(), g.Color, 1,
                          SHADER_DIFFUSE);
            continue;
        }
        const float reference = update->Sum / static_cast<float>(std::max(update->NumSamples, 1));
        // Example: if update averages 0.020 and this graph 0.005, the graph shows 25 % and 5.00
        // under avg ms. Max keeps the highest percentage seen, not the highest value.
        const float p = reference != 0 ? (g.Sum / n) * 100 / reference : 0.0f;
        e.DisplayText(0, R - 100, row + 65, "avg", g.Color, 1, SHADER_DIFFUSE);
        e.DisplayText(0, R - 70, row + 65, FormatInt("%d", static_cast<int>(p)).c_str(), g.Color, 1, SHADER_DIFFUSE);
        e.DisplayText(0, R - 40, row + 65, "%", g.Color, 1, SHADER_DIFFUSE);
        if (p > g.Max)
            g.Max = p;
        e.DisplayText(0, R - 100, row + 50, "avg ms", g.Color, 1, SHADER_DIFFUSE);
        e.DisplayText(0, R - 40, row + 50, Format("%3.2f", g.Sum / n * 1000).c_str(), g.Color, 1, SHADER_DIFFUSE);
        e.DisplayText(0, R - 100, row + 75, "max", g.Color, 1, SHADER_DIFFUSE);
        e.DisplayText(0, R - 70, row + 75, FormatInt("%d ", static_cast<int>(g.Max)).c_str(), g.Color, 1,
                      SHADER_DIFFUSE);
        e.DisplayText(0, R - 40, row + 75, "%", g.Color, 1, SHADER_DIFFUSE);
    }
    // A one-unit divider line near the bottom of the 480-unit layout, scaled to the mode.
    e.RenderRect(RECT_BORDER, 0, 465.6f * sy, 512 * sx, 465.6f * sy + 1, SHADER_DIFFUSE, 0xFFFFFF);
}
