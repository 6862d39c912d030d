/*
 * Draws the engine's debug overlays and writes frame captures; these methods belong to the render
 * engine object that Engine() reaches by downcast. The ShowState calls fill a fixed table of named
 * entries through TakeStateEntry. RenderStateLog ages those entries each frame and draws them as
 * text rows, marked points, arrows or boxes. RenderScreenLog draws the log's recent screen lines
 * with fades. TakeScreenshot writes the frame buffer as an uncompressed TGA file, and
 * SetFrameOutputMode and RecordVideoFrame reuse it to write numbered video frames into a capture
 * folder.
 */
#include "screenlog.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "bytewriter.h"
#include "engine.h"
#include "enginechecks.h"
#include "filesave.h"
#include "helper.h"
#include "logfile.h"
#include "nativepath.h"
#include "path.h"
#include "profile.h"
#include "shadinginfo.h"
#include "timer.h"
#include "world.h"

namespace {

constexpr float STATELOG_FIRST_Y = 100.0f;
constexpr float STATELOG_STEP = 20.0f;
// The folder of the video frames below the game root, and its folder key.
const char* const FRAME_FOLDER = "vidoutput";
const char* const FRAME_FOLDER_KEY = "VIDOUTPUT";

String NumberText(const char* format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

BK3DVERTEX AsVertex(const BK3DVECTOR& p)
{
    BK3DVERTEX v{};
    v.x = p.x, v.y = p.y, v.z = p.z;
    return v;
}

}  // namespace

// The static downcast assumes this object is a RenderEngine; nothing checks it.
RenderEngine& ScreenOverlays::Engine() { return static_cast<RenderEngine&>(*this); }

// Turns the log on and frees every slot; old entry contents stay but are ignored until a slot is
// reused.
void ScreenOverlays::ResetStateLog()
{
    StateLogEnabled = 1;
    StateLogCount = 0;
    for (SCREENLOGMESSAGE& m : StateLog)
        m.Used = 0;
}

void ScreenOverlays::SetStateLogEnabled(uint8_t state)
{
    BKASSERT_TEXT(state == 0 || state == 1, "state == 0 || state == 1");
    StateLogEnabled = state;
}

// Picks a slot in three steps. An entry already showing this name is updated in place; otherwise
// the first free slot is taken and counted; otherwise the entry with the least time left is
// overwritten and the count stays at the maximum. Example: re-showing "speed" every frame keeps
// one row and restarts its timer.
SCREENLOGMESSAGE& ScreenOverlays::TakeStateEntry(const String& name, uint8_t kind, float seconds)
{
    SCREENLOGMESSAGE* entry = nullptr;
    for (SCREENLOGMESSAGE& m : StateLog)
        if (m.Used && m.Name == name) {
            entry = &m;
            break;
        }
    if (!entry)
        for (SCREENLOGMESSAGE& m : StateLog)
            if (!m.Used) {
                entry = &m;
                StateLogCount += 1;
                break;
            }
    if (!entry) {
        entry = &StateLog[0];
        for (SCREENLOGMESSAGE& m : StateLog)
            if (m.TimeLeft < entry->TimeLeft)
                entry = &m;
    }
    entry->Used = 1;
    entry->Kind = kind;
    entry->Name = name;
    entry->TimeLeft = seconds;
    return *entry;
}

void ScreenOverlays::ShowStateText(const String& name, const String& text, float seconds)
{
    TakeStateEntry(name, 0, seconds).Text = text;
}

void ScreenOverlays::ShowStateValue(const String& name, float value, float seconds)
{
    TakeStateEntry(name, 0, seconds).Text = FloatToString(value);
}

void ScreenOverlays::ShowStatePoint(const String& name, const BK3DVECTOR& point, float seconds)
{
    TakeStateEntry(name, 1, seconds).Point = point;
}

void ScreenOverlays::ShowStateVector(const String& name, const BK3DVECTOR& start, const BK3DVECTOR& vector, float scale,
                                     float seconds)
{
    SCREENLOGMESSAGE& m = TakeStateEntry(name, 2, seconds);
    m.Vector = BK3DVECTOR(vector.x * scale, vector.y * scale, vector.z * scale);
    m.Start = start;
}

void ScreenOverlays::ShowStateBox(const String& name, const BK3DVECTOR& cornerA, const BK3DVECTOR& cornerB,
                                  float seconds)
{
    SCREENLOGMESSAGE& m = TakeStateEntry(name, 3, seconds);
    m.CornerA = cornerA;
    m.CornerB = cornerB;
}

// Projects the point and a second point 100 units lower on y, then draws a line between them plus
// a square and the name at the point. Projected coordinates are divided by the mode's scale to
// reach the units of the rectangle and text calls.
void ScreenOverlays::DrawLabelledSquare(const BK3DVECTOR& point, const String& name)
{
    RenderEngine& e = Engine();
    BK3DVERTEX in[2] = {AsVertex(point), AsVertex(BK3DVECTOR(point.x, point.y - 100, point.z))};
    Vertex3D out[2];
    e.ProjectVertices(2, in, out, nullptr);
    if (out[0].z < 0 || out[0].z > 1)
        return;  // behind the camera
    const float p[4] = {out[0].x, out[0].y, out[0].z, out[0].rhw}, q[4] = {out[1].x, out[1].y, out[1].z, out[1].rhw};
    e.RenderTransformedLine(p, q, SHADER_ADDITIVEBLEND, 0xBB0000);
    const float x = out[0].x / e.CurrVMode->ScaleX, y = out[0].y / e.CurrVMode->ScaleY;
    e.RenderRect(RECT_SOLID, x - 4, y - 4, x + 4, y + 4, SHADER_DIFFUSE, 0xFF4444);
    e.DisplayText(0, x + 10, y + 10, name.c_str(), 0x000000, 1.0f, SHADER_DIFFUSE);
    e.DisplayText(0, x + 10, y + 10, name.c_str(), 0xFF4444, 1.0f, SHADER_DIFFUSE);
}

void ScreenOverlays::RenderStateLog()
{
    if (!StateLogEnabled)
        return;
    RenderEngine& e = Engine();
    // The count reaches the maximum only when every slot is taken, which is when TakeStateEntry
    // starts overwriting entries.
    if (StateLogCount == MAX_STATELOG_ENTRIES)
        e.DisplayText(0, 4, 40, "MAX COUNT OF STATE LOG VARIABLE STATES EXCEEDED!", 0xFF0000, 1.0f, SHADER_DIFFUSE);
    // y advances for every live entry of any kind, so a text row lies 20 units lower for each live
    // entry before it in the table.
    float y = STATELOG_FIRST_Y;
    for (SCREENLOGMESSAGE& m : StateLog) {
        if (!m.Used)
            continue;
        // An entry shown for 0 seconds is freed at its first render without being drawn whenever
        // the frame time is positive.
        m.TimeLeft -= e.FrameTime;
        if (m.TimeLeft < 0) {
            m.Used = 0;
            StateLogCount -= 1;
            continue;
        }
        switch (m.Kind) {
        case 0:
            e.DisplayText(0, 4, y, m.Name.c_str(), 0x000000, 1.0f, SHADER_DIFFUSE);
            e.DisplayText(0, 4, y, m.Name.c_str(), 0xFFFFFF, 1.0f, SHADER_DIFFUSE);
            e.DisplayText(0, 104, y, m.Text.c_str(), 0x000000, 1.0f, SHADER_DIFFUSE);
            e.DisplayText(0, 104, y, m.Text.c_str(), 0xAAAAAA, 1.0f, SHADER_DIFFUSE);
            break;
        case 1: DrawLabelledSquare(m.Point, m.Name); break;
        case 2: {
            // A zero-length vector falls back to an up direction so the basis stays defined.
            const float len = std::sqrt(m.Vector.x * m.Vector.x + m.Vector.y * m.Vector.y + m.Vector.z * m.Vector.z);
            BK3DVECTOR d =
                len > 0 ? BK3DVECTOR(m.Vector.x / len, m.Vector.y / len, m.Vector.z / len) : BK3DVECTOR(0, 1, 0);
            BK3DVECTOR u, v;
            OrthonormalBasis(d, u, v);
            const BK3DVECTOR tip(m.Start.x + m.Vector.x, m.Start.y + m.Vector.y, m.Start.z + m.Vector.z);
            // The arrow is the tip plus four base points 0.05 from Start along +u, +v, -u and -v.
            // Each base point is joined to the tip and to the next base point, with point 4
            // wrapping to point 1, which outlines a four-sided pyramid.
            BK3DVERTEX in[5] = {
                AsVertex(tip),
                AsVertex(BK3DVECTOR(m.Start.x + u.x * 0.05f, m.Start.y + u.y * 0.05f, m.Start.z + u.z * 0.05f)),
                AsVertex(BK3DVECTOR(m.Start.x + v.x * 0.05f, m.Start.y + v.y * 0.05f, m.Start.z + v.z * 0.05f)),
                AsVertex(BK3DVECTOR(m.Start.x - u.x * 0.05f, m.Start.y - u.y * 0.05f, m.Start.z - u.z * 0.05f)),
                AsVertex(BK3DVECTOR(m.Start.x - v.x * 0.05f, m.Start.y - v.y * 0.05f, m.Start.z - v.z * 0.05f))};
            Vertex3D out[5];
            e.ProjectVertices(5, in, out, nullptr);
            auto pt = [&out](int i, float* p) { p[0] = out[i].x, p[1] = out[i].y, p[2] = out[i].z, p[3] = out[i].rhw; };
            float a[4], b[4];
            for (int i = 1; i <= 4; ++i) {
                pt(0, a), pt(i, b);
                e.RenderTransformedLine(a, b, SHADER_ADDITIVEBLEND, 0xBB0000);
                pt(i, a), pt(i == 4 ? 1 : i + 1, b);
                e.RenderTransformedLine(a, b, SHADER_ADDITIVEBLEND, 0xBB0000);
            }
            DrawLabelledSquare(tip, m.Name);
            break;
        }
        case 3: {
            const BK3DVECTOR& A = m.CornerA;
            const BK3DVECTOR& B = m.CornerB;
            BK3DVERTEX in[8];
            for (int i = 0; i < 8; ++i)
                in[i] = AsVertex(BK3DVECTOR(i & 1 ? B.x : A.x, i & 2 ? B.y : A.y, i & 4 ? B.z : A.z));
            Vertex3D out[8];
            e.ProjectVertices(8, in, out, nullptr);
            // Each corner is joined only to the corners that set one of its clear bits, so each of
            // the 12 edges is drawn once.
            for (int i = 0; i < 8; ++i)
                for (int bit : {1, 2, 4})
                    if (!(i & bit)) {
                        const int j = i | bit;
                        const float p[4] = {out[i].x, out[i].y, out[i].z, out[i].rhw};
                        const float q[4] = {out[j].x, out[j].y, out[j].z, out[j].rhw};
                        e.RenderTransformedLine(p, q, SHADER_ADDITIVEBLEND, 0xBB0000);
                    }
            DrawLabelledSquare(BK3DVECTOR((A.x + B.x) / 2, (A.y + B.y) / 2, (A.z + B.z) / 2), m.Name);
            break;
        }
        default: break;
        }
        y += STATELOG_STEP;
    }
}

void ScreenOverlays::RenderScreenLog()
{
    // Lines age only while this runs, since the aging call is made here.
    if (!BKLog)
        return;
    RenderEngine& e = Engine();
    BKLog->AgeScreenLines(e.FrameTime);
    const float x = static_cast<float>(BKLog->GetScreenLineX());
    float y = static_cast<float>(BKLog->GetScreenLineY());
    const int count = BKLog->GetNumScreenLines();
    const int visible = BKLog->GetNumVisibleScreenLines();
    const bool permanent = BKLog->AreScreenLinesPermanent();
    // Only the newest lines, as many as the log allows to be visible, are considered.
    for (int i = std::max(0, count - visible); i < count; ++i) {
        const auto index = static_cast<uint16_t>(i);
        const float age = BKLog->GetScreenLineAge(index);
        float alpha = 1.0f;
        // Unless lines are permanent, a line fades in over its first SCREENLINE_FADE of age and
        // fades out over the last SCREENLINE_FADE before SCREENLINE_LIFETIME. After that it is
        // skipped.
        if (!permanent) {
            if (age > SCREENLINE_LIFETIME)
                continue;
            if (age < SCREENLINE_FADE)
                alpha = age / SCREENLINE_FADE;
            else if (age > SCREENLINE_LIFETIME - SCREENLINE_FADE)
                alpha = (SCREENLINE_LIFETIME - age) / SCREENLINE_FADE;
        }
        const String text = BKLog->GetScreenLine(index);
        e.DisplayEffectText(0, 0, 2, 7.0f, x, y, text.c_str(), static_cast<uint32_t>(BKLog->GetScreenLineColor(index)),
                            alpha, nullptr, nullptr, 1.0f);
        y += SCREENLINE_STEP;
        // A fading-out line also pulls the lines after it upward by the share already faded.
        // Halfway through its fade it takes only half a step, so the lines below slide up as it
        // disappears.
        if (!permanent && age > SCREENLINE_LIFETIME - SCREENLINE_FADE)
            y -= (1 - (SCREENLINE_LIFETIME - age) / SCREENLINE_FADE) * SCREENLINE_STEP;
    }
}

bool ScreenOverlays::EnterFrameFolder()
{
    // Starting from the root key resolves the folder beneath the root whatever folder was current.
    BKDir->ChangeDir("ROOT");
    const std::string folder = ResolvePath(FRAME_FOLDER);
    std::error_code error;
    // create_directories returns true only when it made a folder, and only then is
    // ForgetFolderListing called. A folder that already exists is not an error.
    if (std::filesystem::create_directories(folder, error))
        ForgetFolderListing(folder);
    if (error) {
        ReportFailureLine(String("Couldn't create the folder '") + FRAME_FOLDER + "': " + error.message());
        return false;
    }
    // A folder that cannot be entered would leave the frames in the root.
    std::string reason;
    if (!MayEnterFolder(folder, reason)) {
        ReportFailureLine(String("Couldn't enter the folder '") + FRAME_FOLDER + "': " + reason);
        return false;
    }
    BKDir->ChangeDir(FRAME_FOLDER_KEY);
    return true;
}

void ScreenOverlays::SetFrameOutputMode(uint8_t mode)
{
    // Each call must change the mode. Only mode 1 starts recording; any other value stops it and
    // clears the name.
    BKASSERT_TEXT(FrameOutputMode != mode, "FrameOutputMode != mode");
    FrameOutputMode = mode;
    FrameOutputCounter = 0;
    FrameOutputName = "";
    if (mode != 1)
        return;
    if (!EnterFrameFolder()) {
        // A folder that cannot be entered turns recording back off.
        FrameOutputMode = 0;
        return;
    }
    // Takes the first prefix whose first frame is absent. With anim0000_00000.tga present and
    // anim0001_00000.tga absent, frames are named anim0001_00000.tga, anim0001_00001.tga and so
    // on.
    for (int n = 0;; ++n) {
        const String name = "anim" + NumberText("%04.0f", n);
        if (!PathExists(name + "_00000.tga")) {
            FrameOutputName = name;
            return;
        }
    }
}

bool ScreenOverlays::TakeScreenshot(const String& name)
{
    RenderEngine& e = Engine();
    BKASSERT_TEXT(e.CurrVMode != nullptr, "CurrVMode != NULL");
    // Without a name, the shot goes to the root as the first free name in shot0000.tga,
    // shot0001.tga and so on. A given name is written inside the frame folder.
    if (name.empty())
        BKDir->ChangeDir("ROOT");
    else if (!EnterFrameFolder())
        return false;
    String file = name;
    if (file.empty())
        for (int n = 0;; ++n) {
            file = "shot" + NumberText("%04.0f", n) + ".tga";
            if (!PathExists(file))
                break;
        }
    SURFACEDESC desc;
    const auto* pixels = static_cast<const uint8_t*>(RenderDriver->LockFrameBuffer(&desc));
    if (!pixels) {
        ReportOutputFailure(file, "the frame buffer cannot be read");
        return false;
    }
    ByteWriter w;
    // An 18-byte TGA header: no image id, no colour map, type 2 (uncompressed true colour), zero
    // origin, the frame size, 32 bits per pixel and descriptor 0. Descriptor 0 puts the first
    // stored row at the bottom, so rows are written from the last frame-buffer row upward.
    w.U8(0), w.U8(0), w.U8(2), w.U16(0), w.U16(0), w.U8(0), w.U16(0), w.U16(0);
    w.U16(static_cast<uint16_t>(desc.Width)), w.U16(static_cast<uint16_t>(desc.Height)), w.U8(32), w.U8(0);
    for (int row = desc.Height - 1; row >= 0; --row) {
        // Pitch is the byte length of a frame-buffer row and may exceed Width * 4, so rows are
        // addressed by it.
        const uint8_t* p = pixels + static_cast<size_t>(row) * static_cast<size_t>(desc.Pitch);
        for (int col = 0; col < desc.Width; ++col, p += 4) {
            // Each source byte passes through the engine's colour table with index 2, 1 and 0 in
            // turn, and the fourth byte is written as 0.
            w.U8(e.ColorTables[2][p[0]]);
            w.U8(e.ColorTables[1][p[1]]);
            w.U8(e.ColorTables[0][p[2]]);
            w.U8(0);
        }
    }
    RenderDriver->UnlockFrameBuffer();
    String error;
    if (!SaveFileWhole(ResolvePath(file), w.Data(), error)) {
        ReportOutputFailure(file, error);
        if (SystemTimer)
            SystemTimer->GetElapsedSeconds();  // the time lost does not count as a frame
        return false;
    }
    return true;
}

void ScreenOverlays::ReportOutputFailure(const String& file, const String& reason)
{
    ReportFailureLine("Couldn't write '" + file + "': " + reason);
}

void ScreenOverlays::ReportFailureLine(const String& text)
{
    // A failure always reaches the log file, and also the screen when a screen log exists.
    WriteLog(text + "\n");
    if (BKLog)
        BKLog->AddScreenLine(text, OUTPUT_FAILURE_COLOR);
}

void ScreenOverlays::RecordVideoFrame()
{
    // One report is enough: recording stops at the first frame that cannot be written.
    if (!TakeScreenshot(FrameOutputName + "_" + NumberText("%05.0f", FrameOutputCounter) + ".tga")) {
        WriteLog("Video recording stopped.\n");
        FrameOutputMode = 0;
        FrameOutputName = "";
        return;
    }
    FrameOutputCounter += 1;
}

void ScreenOverlays::RenderProfilingStatistics()
{
    if (GetProfileCount() == 0)
        return;
    RenderEngine& e = Engine();
    // A translucent panel with five stat columns 56 units apart starting at x 295; a sixth column
    // holds the percentage.
    e.RenderRect(RECT_SOLID, 100, 39, 640, 382, SHADER_SCREENFADE, 0x60000000);
    for (int col = 0; col < 5; ++col)
        e.DisplayText(0, 295.0f + 56.0f * static_cast<float>(col), 53, GetProfileStatName(col), 0xFFFF0000, 1.0f,
                      SHADER_DIFFUSE);
    e.DisplayText(0, 100, 53, "Profiling Statistics", 0xFFFF0000, 1.0f, SHADER_DIFFUSE);
    // The footer: the world's counts, when there is a world, and the unit of the figures.
    constexpr float footerY = 369;
    if (BKWorld) {
        e.DisplayText(0, 500, footerY, (NumberText("%.0f", BKWorld->GetNumDynamicObjects()) + "# dyn obj").c_str(),
                      0xFFFFFF, 1.0f, SHADER_DIFFUSE);
        e.DisplayText(0, 580, footerY, (NumberText("%.0f", e.GetNumTextures()) + "# textures").c_str(), 0xFFFFFF, 1.0f,
                      SHADER_DIFFUSE);
        e.DisplayText(0, 420, footerY, (NumberText("%.0f", BKWorld->GetNumSectors()) + "# sec").c_str(), 0xFFFFFF, 1.0f,
                      SHADER_DIFFUSE);
    }
    e.DisplayText(0, 100, footerY, "(x in 1,000,000 cpu cylces/frame)", 0xFFFFFF, 1.0f, SHADER_DIFFUSE);
    // Percentages are taken of stat 0 of the first row. When UpdateProfileStats sorted by stat 0,
    // that row is the largest, so the column runs down from 100. A first value of 0 or less prints
    // 0 for every row.
    const float first = GetProfileStat(GetProfile(0), 0);
    // Rows are 13 units apart and capped at MAX_PROFILE_ROWS, however many functions are profiled.
    for (int row = 0; row < GetProfileCount() && row < MAX_PROFILE_ROWS; ++row) {
        const FUNCTIONPROFILE* p = GetProfile(row);
        const float y = 70.0f + 13.0f * static_cast<float>(row);
        e.DisplayText(0, 100, y, (NumberText("%0.0f", row) + ".").c_str(), 0xFFFFFF, 1.0f, SHADER_DIFFUSE);
        e.DisplayText(0, 120, y, p->Name, 0xFFFFFF, 1.0f, SHADER_DIFFUSE);
        for (int col = 0; col < 5; ++col)
            e.DisplayText(0, 295.0f + 56.0f * static_cast<float>(col), y,
                          NumberText("%3.0f", GetProfileStat(p, col)).c_str(), 0xFFFFFF, 1.0f, SHADER_DIFFUSE);
        const float percent = first > 0 ? GetProfileStat(p, 0) * 100.0f / first : 0.0f;
        e.DisplayText(0, 295.0f + 56.0f * 5, y, NumberText("%3.0f", percent).c_str(), 0xFFFFFF, 1.0f, SHADER_DIFFUSE);
    }
    // When the engine's frame time index is 0, the system timer's profiling is reset as well.
    if (e.FrameTimeIndex == 0 && SystemTimer)
        SystemTimer->ResetProfiling();
}
