#pragma once
// The OpenGL render driver: an SDL2 window with an OpenGL 3.3 core context.
// The screen is an off-screen back buffer whose row 0 is the top of the
// screen, like every render target, so the frame-buffer lock reads top-down
// rows as they are; Present copies it to the window, turned upright.

#include "glshaders.h"
#include "rendrvinterface.h"
#include "textureimage.h"

#include <epoxy/gl.h>

#include <array>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

struct SDL_Window;
class GLRenderDriver;

// A texture; a render target is one with a frame buffer of its own.
class GLTexture final : public DriverRenderTarget {
public:
    GLTexture(GLRenderDriver& driver, TextureImage image, bool mipmaps);
    GLTexture(GLRenderDriver& driver, int width, int height);  // render target
    virtual ~GLTexture();

    void Release() override;
    void BindToStage(uint32_t stage) override;
    void GetDescription(SURFACEDESC* desc) override;
    void* LockLevel(uint32_t level, SURFACEDESC* desc) override;
    void UnlockLevel(uint32_t level) override;

    // The OpenGL texture; a picture is made and uploaded at its first use.
    GLuint Name();
    GLuint FrameBuffer() const { return frameBuffer_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsTarget() const { return frameBuffer_ != 0; }

private:
    void Create();
    void Upload(int level);

    GLRenderDriver& driver_;
    uint32_t generation_;
    TextureImage image_;
    GLuint texture_ = 0;
    GLuint frameBuffer_ = 0;
    GLuint depth_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> targetPixels_;
};

class GLBuffer final : public DriverBuffer {
public:
    GLBuffer(GLRenderDriver& driver, uint32_t vertexCount);
    virtual ~GLBuffer();

    void Release() override;
    void DrawBuffer() override;
    BATCHVERTEX* LockVertices(uint32_t first, uint32_t count) override;
    void UnlockVertices() override;
    uint16_t* LockIndices(uint32_t first, uint32_t count) override;
    void UnlockIndices() override;
    void SetDrawRange(int32_t first, int32_t count, int32_t flag) override;

private:
    GLRenderDriver& driver_;
    uint32_t generation_;
    std::vector<BATCHVERTEX> vertices_;
    std::vector<uint16_t> indices_;
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    uint32_t lockFirst_ = 0, lockCount_ = 0;
    uint32_t indexLockFirst_ = 0, indexLockCount_ = 0;
    // Until a range is set, the whole buffer draws as a triangle list.
    int32_t drawCount_;
    int32_t drawFirst_ = 0, drawFlag_ = DRAWRANGE_VERTICES;
};

// A compiled program pair of one built-in effect.
struct EffectPrograms {
    GLuint World = 0;   // buffer vertices
    GLuint Screen = 0;  // pre-transformed vertices
    std::vector<GLint> WorldLocations;
    std::vector<GLint> ScreenLocations;
    bool Failed = false;  // the programs did not build; not tried again
};

class GLEffect final : public DriverEffect {
public:
    GLEffect(GLRenderDriver& driver, const EffectProgramDef& def);
    virtual ~GLEffect();

    void Release() override;
    int32_t BeginEffect() override;
    void ApplyPass(uint32_t pass) override;
    void EndEffect() override;
    void SetTexture(EffectHandle handle, DriverTexture* texture) override;
    EffectHandle GetParameterByName(const char* name) override;
    void SetFloat(const EffectHandle* handle, const float* value) override;
    void SetVector(const EffectHandle* handle, const float* value) override;
    void SetMatrix(const EffectHandle* handle, const float* value) override;

    // Makes the effect's program current for buffer (world) or screen
    // vertices; false when the effect has no program for them.
    bool Use(bool world, GLTexture* stage0);
    // Forgets a texture that is being released.
    void Forget(const GLTexture* texture);

private:
    struct Value {
        float Data[16] = {};
        GLTexture* Texture = nullptr;
    };
    Value* Find(EffectHandle handle);

    GLRenderDriver& driver_;
    const EffectProgramDef& def_;
    std::vector<Value> values_;
};

class GLRenderDriver final : public RenderDriverInterface {
public:
    GLRenderDriver() = default;
    // Creates the window and the context; false when either fails.
    bool Start(WindowCallback callback);

    void Shutdown() override;
    void SetGammaRamp(const uint16_t* ramp) override;
    uint8_t SetDisplayMode(const DRIVERMODE* mode) override;
    int32_t GetDisplayMode(DRIVERMODE* mode, int32_t index) override;
    void PlayVideoFile(const char* name, uint32_t flags, float scaleX, float scaleY) override;  // glvideo.cpp
    float GetInterfaceVersion() override { return RENDRV_INTERFACE_VERSION; }
    DriverTexture* CreateTextureFromFile(const char* path, uint8_t mipmaps) override;
    DriverEffect* CreateEffect(const char* path, const char* options) override;
    DriverTexture* CreateTexture(uint32_t width, uint32_t height, const SURFACEDESC* format) override;
    DriverBuffer* CreateBuffer(uint32_t vertexCount, uint32_t flags) override;
    DriverRenderTarget* CreateRenderTarget(const DRIVERMODE* size) override;
    void SetRenderTarget(DriverRenderTarget* target) override;
    void ClearTarget(uint32_t rectCount, uint32_t depth, float red, float green, float blue) override;
    void EndDeviceScene() override;
    void Present() override;
    void* LockFrameBuffer(SURFACEDESC* desc) override;
    void UnlockFrameBuffer() override;
    void ApplyRenderStateBlock(const RASTERSTATE* block) override;
    void DrawScreenVertices(const SCREENVERTEX* vertices, uint32_t count, uint32_t primitive) override;
    void DrawVertices(const DUALTEXVERTEX* vertices, uint32_t count, uint32_t primitive) override;

    // Used by the objects.
    bool Running() const { return context_ != nullptr; }
    // Counts the contexts made; an object deletes its names only in its own.
    uint32_t Generation() const { return generation_; }
    bool Owns(uint32_t generation) const { return Running() && generation == generation_; }
    void BindStage(uint32_t stage, GLTexture* texture);
    GLTexture* StageTexture(uint32_t stage) const { return stages_[stage]; }
    void Forget(GLTexture* texture);
    void Forget(GLEffect* effect);
    void SetActiveEffect(GLEffect* effect) { activeEffect_ = effect; }
    GLEffect* ActiveEffect() const { return activeEffect_; }
    // Render states and program for a draw of buffer (world) or screen vertices.
    void PrepareDraw(bool world);
    void SetFinishUniforms(GLuint program);
    // Binds the current target again after an object used another frame buffer.
    void RestoreTarget() { BindTarget(); }
    // The effect's programs, built at their first use (a start-up compiles
    // nothing it does not draw with); null when they do not build.
    const EffectPrograms* Programs(const EffectProgramDef& def);

private:
    bool CreateBackBuffer(int width, int height);
    void DrawScreen(const void* vertices, uint32_t count, uint32_t primitive, bool dualTex);
    void BindTarget();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    uint32_t generation_ = 0;
    int width_ = 640;
    int height_ = 480;
    uint32_t refreshRate_ = 0;
    bool gammaSet_ = false;
    std::array<uint16_t, 768> gamma_{};

    GLuint backBuffer_ = 0, backColor_ = 0, backDepth_ = 0;
    GLTexture* target_ = nullptr;

    // Fixed-function programs by state, for screen and for buffer vertices.
    GLuint FixedProgram(bool world, const FixedKey& key);
    std::map<FixedKey, GLuint> screenPrograms_, worldPrograms_;
    GLuint screenVao_ = 0, dualVao_ = 0, streamVbo_ = 0;

    RASTERSTATE defaultState_;
    const RASTERSTATE* state_ = &defaultState_;
    std::array<GLTexture*, 2> stages_{nullptr, nullptr};
    GLEffect* activeEffect_ = nullptr;
    std::set<GLEffect*> effects_;
    std::deque<std::pair<const EffectProgramDef*, EffectPrograms>> programs_;

    std::vector<uint8_t> framePixels_;
    int presented_ = 0;  // frames presented, for BRAKKON_QUIT_AFTER_FRAMES
};
