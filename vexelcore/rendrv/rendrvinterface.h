#pragma once
// The render-driver interface. The driver library (librendrv.so, or the
// recording driver librendrv_record.so) hands out one RenderDriverInterface
// through its entry rendrv_init; every device operation of the engine, the
// renderer and the track world goes through it and the objects it creates.
// The virtual operations stand in slot order (the comment before each names
// its slot); slots no caller uses are reserved entries, so the numbering
// holds. Objects are released through their slot 0 and never deleted directly.
//
// Conventions the driver follows:
// - matrices are the engine's: 16 floats, row-major, row vectors (translation
//   in elements 12, 13, 14), taken as they are;
// - depth runs from 0 (near) to 1 (far); front faces are clockwise on screen;
// - pre-transformed vertices carry x, y in pixels (origin top left), z, 1/w,
//   and colours as 0xAARRGGBB;
// - pixels handed out by locks are top-down rows of 32-bit B, G, R, A bytes.

#include "rasterstate.h"
#include "windowmessages.h"

#include <cstdint>

// The interface version the engine requires (slot 7).
constexpr float RENDRV_INTERFACE_VERSION = 0.99f;

// Primitive kinds of slots 29 and 30.
constexpr uint32_t PRIMITIVE_TRIANGLELIST = 4;
constexpr uint32_t PRIMITIVE_TRIANGLEFAN = 6;

// A display mode as the driver reports and accepts it. RefreshRate 0 is the
// window; any other value is full screen.
struct DRIVERMODE {
    uint32_t Width = 0;
    uint32_t Height = 0;
    uint32_t Reserved[4] = {0, 0, 0, 0};
    uint32_t RefreshRate = 0;
};
static_assert(sizeof(DRIVERMODE) == 28);

// Pixel formats of a surface.
constexpr int32_t SURFACEFORMAT_ARGB8 = 0;  // 32-bit B, G, R, A bytes

// Description of a texture, render target, locked level or locked frame
// buffer: width and height in pixels, format, alpha channel, mip levels and
// the bytes from one row to the next.
struct SURFACEDESC {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Format = SURFACEFORMAT_ARGB8;
    int32_t HasAlpha = 0;
    int32_t Levels = 0;
    int32_t Pitch = 0;
};
static_assert(sizeof(SURFACEDESC) == 24);

// The 32-byte pre-transformed vertex of slot 29.
struct SCREENVERTEX {
    float x, y, z, rhw;
    uint32_t Diffuse;   // 0xAARRGGBB
    uint32_t Specular;  // 0xAARRGGBB
    float u, v;
};
static_assert(sizeof(SCREENVERTEX) == 32);

// The 40-byte pre-transformed vertex of slot 30: SCREENVERTEX and a second
// texture-coordinate pair.
struct DUALTEXVERTEX {
    float x, y, z, rhw;
    uint32_t Diffuse;
    uint32_t Specular;
    float u, v;
    float u2, v2;
};
static_assert(sizeof(DUALTEXVERTEX) == 40);

// The 48-byte vertex of a driver buffer (meshes, clusters and batches).
struct BATCHVERTEX {
    float x, y, z;
    float nx, ny, nz;
    uint32_t Color;  // 0xAARRGGBB
    uint32_t Lit;    // all bits set when lit, 0 in shadow
    float u, v;
    uint32_t Extra[2];
};
static_assert(sizeof(BATCHVERTEX) == 48);

// A texture of the driver; a render target is one too.
class DriverTexture {
public:
    // 0: releases the texture.
    virtual void Release() = 0;
    // 1: reserved.
    virtual void Reserved1() {}
    // 2: binds the texture to texture stage 0 or 1.
    virtual void BindToStage(uint32_t stage) = 0;
    // 3: width, height, alpha channel and mip levels.
    virtual void GetDescription(SURFACEDESC* desc) = 0;
    // 4: locks a mip level; top-down 32-bit rows, width, height and pitch in
    // desc. Null past the last level.
    virtual void* LockLevel(uint32_t level, SURFACEDESC* desc) = 0;
    // 5: unlocks the level; what was written reaches the device.
    virtual void UnlockLevel(uint32_t level) = 0;

protected:
    ~DriverTexture() = default;
};

// An off-screen target of slot 16, usable as a texture.
class DriverRenderTarget : public DriverTexture {
protected:
    ~DriverRenderTarget() = default;
};

// Buffer-object flags of SetDrawRange.
constexpr int32_t DRAWRANGE_VERTICES = 0;  // first and count are vertices
constexpr int32_t DRAWRANGE_INDICES = 1;   // first and count are 16-bit indices

// A vertex buffer of BATCHVERTEX with one 16-bit index per vertex.
class DriverBuffer {
public:
    // 0: releases the buffer.
    virtual void Release() = 0;
    // 1: draws the range set with SetDrawRange as a triangle list, with the
    // committed render states and the applied effect pass.
    virtual void DrawBuffer() = 0;
    // 2, 3: vertices first .. first + count - 1.
    virtual BATCHVERTEX* LockVertices(uint32_t first, uint32_t count) = 0;
    virtual void UnlockVertices() = 0;
    // 4, 5: indices first .. first + count - 1.
    virtual uint16_t* LockIndices(uint32_t first, uint32_t count) = 0;
    virtual void UnlockIndices() = 0;
    // 6: the range of the next draws: first, count and DRAWRANGE_ flag. A
    // new buffer draws all its vertices.
    virtual void SetDrawRange(int32_t first, int32_t count, int32_t flag) = 0;

protected:
    ~DriverBuffer() = default;
};

// Handle of an effect constant; null when the effect has no such constant.
using EffectHandle = const void*;

// A shader effect: a built-in program chosen by the effect file's name.
class DriverEffect {
public:
    // 0: releases the effect.
    virtual void Release() = 0;
    // 1: starts the effect; answers the number of passes.
    virtual int32_t BeginEffect() = 0;
    // 2: makes pass i current for the following draws.
    virtual void ApplyPass(uint32_t pass) = 0;
    // 3: ends the effect; draws use the render states alone again.
    virtual void EndEffect() = 0;
    // 4: a texture constant (texture, render target or null).
    virtual void SetTexture(EffectHandle handle, DriverTexture* texture) = 0;
    // 5: the handle of a constant by name.
    virtual EffectHandle GetParameterByName(const char* name) = 0;
    // 6, 7, 8: a float, a vector of three floats, a matrix of 16 floats. A
    // null handle sets nothing.
    virtual void SetFloat(const EffectHandle* handle, const float* value) = 0;
    virtual void SetVector(const EffectHandle* handle, const float* value) = 0;
    virtual void SetMatrix(const EffectHandle* handle, const float* value) = 0;

protected:
    ~DriverEffect() = default;
};

// The driver's interface object.
class RenderDriverInterface {
public:
    // 0: reserved.
    virtual void Reserved0() {}
    // 1: shuts the device down.
    virtual void Shutdown() = 0;
    // 2: gamma ramp: 256 red, 256 green, 256 blue values.
    virtual void SetGammaRamp(const uint16_t* ramp) = 0;
    // 3: sets a display mode (RefreshRate 0: a window of that size); true when set.
    virtual uint8_t SetDisplayMode(const DRIVERMODE* mode) = 0;
    // 4: index -1: the current mode; 1 .. n: full-screen mode n. Answers the
    // number of full-screen modes + 1.
    virtual int32_t GetDisplayMode(DRIVERMODE* mode, int32_t index) = 0;
    // 5: plays a video file.
    virtual void PlayVideoFile(const char* name, uint32_t flags, float scaleX, float scaleY) = 0;
    // 6: reserved.
    virtual void Reserved6() {}
    // 7: the interface version (RENDRV_INTERFACE_VERSION).
    virtual float GetInterfaceVersion() = 0;
    // 8 to 10: reserved.
    virtual void Reserved8() {}
    virtual void Reserved9() {}
    virtual void Reserved10() {}
    // 11: a texture from a .tga or .dds file, with mip levels when mipmaps is
    // not 0; null when the file is missing or unreadable. The name is opened as
    // written, else found ignoring case (nativepath.h).
    virtual DriverTexture* CreateTextureFromFile(const char* path, uint8_t mipmaps) = 0;
    // 12: an effect from its file (the file must exist; its name selects the
    // built-in program); null when there is none.
    virtual DriverEffect* CreateEffect(const char* path, const char* options) = 0;
    // 13: reserved.
    virtual void Reserved13() {}
    // 14: an empty texture of one level.
    virtual DriverTexture* CreateTexture(uint32_t width, uint32_t height, const SURFACEDESC* format) = 0;
    // 15: a buffer of vertexCount vertices and as many 16-bit indices.
    virtual DriverBuffer* CreateBuffer(uint32_t vertexCount, uint32_t flags) = 0;
    // 16: an off-screen target of the mode's width and height, or null.
    virtual DriverRenderTarget* CreateRenderTarget(const DRIVERMODE* size) = 0;
    // 17: reserved.
    virtual void Reserved17() {}
    // 18: the target of the following drawing; null is the screen.
    virtual void SetRenderTarget(DriverRenderTarget* target) = 0;
    // 19: clears the whole current target to the colour and its depth to the far plane.
    // The two words are read as Direct3D's Clear reads them: a rectangle count (0, the
    // engine's frame, and 1 both mean the whole target, as no rectangles are passed)
    // and the depth value; colour and depth are always cleared together, so a frame
    // opened with (0, 1, black) starts black.
    virtual void ClearTarget(uint32_t rectCount, uint32_t depth, float red, float green, float blue) = 0;
    // 20: ends the scene (or pass) of the current target.
    virtual void EndDeviceScene() = 0;
    // 21: shows the finished frame.
    virtual void Present() = 0;
    // 22: locks the screen's finished frame: top-down 32-bit B, G, R, A rows;
    // width, height and pitch in desc. Null when there is none.
    virtual void* LockFrameBuffer(SURFACEDESC* desc) = 0;
    // 23: unlocks the frame buffer.
    virtual void UnlockFrameBuffer() = 0;
    // 24 to 26: reserved.
    virtual void Reserved24() {}
    virtual void Reserved25() {}
    virtual void Reserved26() {}
    // 27: takes the render-state block; the driver keeps its address and reads
    // it at every draw until the next call.
    virtual void ApplyRenderStateBlock(const RASTERSTATE* block) = 0;
    // 28: reserved.
    virtual void Reserved28() {}
    // 29: draws pre-transformed 32-byte vertices at once from the caller's memory.
    virtual void DrawScreenVertices(const SCREENVERTEX* vertices, uint32_t count, uint32_t primitive) = 0;
    // 30: the same with 40-byte vertices (two texture-coordinate pairs).
    virtual void DrawVertices(const DUALTEXVERTEX* vertices, uint32_t count, uint32_t primitive) = 0;

protected:
    ~RenderDriverInterface() = default;
};

// The driver library's entry, found by the name "rendrv_init": instance
// handle, the window-handle variable the driver fills, the option text and the
// engine's window callback. Answers the interface object or null.
using RendrvInitFunction = RenderDriverInterface* (*)(void* instance, WindowHandle* window, const char* options,
                                                      WindowCallback callback);
