// The OpenGL render driver: window, display modes, targets, frame buffer,
// render states and the draws of pre-transformed vertices.

#include "gldriver.h"
#include "sdlvideo.h"

#include "glprogram.h"
#include "messagepump.h"
#include "nativepath.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

namespace {

// Size of the window the driver opens; the engine asks for its own mode later.
constexpr int START_WIDTH = 640;
constexpr int START_HEIGHT = 480;
// Refresh rate reported for full-screen modes whose rate the system does not know.
constexpr uint32_t DEFAULT_REFRESH = 60;

// These are the uniform locations every fixed and screen program shares, looked up once per
// program name.
struct CommonLocations {
    GLint Viewport, AlphaTest, AlphaRef, Fog, FogColor, FogRange;
};

// These matrix locations are used only by world programs.
struct FixedLocations {
    GLint World, View, Projection;
};

// Both maps are keyed by program name. Shutdown clears them because a new context can hand out the
// same names for other programs.
std::unordered_map<GLuint, CommonLocations> commonLocations;
std::unordered_map<GLuint, FixedLocations> fixedLocations;

// A uniform missing from a program gets location -1, which glUniform calls ignore. So a program
// that lacks fog or alpha test still takes every SetFinishUniforms call.
const CommonLocations& Common(GLuint program)
{
    auto it = commonLocations.find(program);
    if (it != commonLocations.end())
        return it->second;
    CommonLocations l{glGetUniformLocation(program, "uViewport"), glGetUniformLocation(program, "uAlphaTest"),
                      glGetUniformLocation(program, "uAlphaRef"), glGetUniformLocation(program, "uFog"),
                      glGetUniformLocation(program, "uFogColor"), glGetUniformLocation(program, "uFogRange")};
    return commonLocations.emplace(program, l).first->second;
}

const FixedLocations& Fixed(GLuint program)
{
    auto it = fixedLocations.find(program);
    if (it != fixedLocations.end())
        return it->second;
    FixedLocations l{glGetUniformLocation(program, "uWorld"), glGetUniformLocation(program, "uView"),
                     glGetUniformLocation(program, "uProjection")};
    return fixedLocations.emplace(program, l).first->second;
}

// Maps the engine's blend values to OpenGL factors; any value not listed blends as GL_ONE.
GLenum BlendFactor(int32_t d3d)
{
    switch (d3d) {
    case BLEND_ZERO: return GL_ZERO;
    case BLEND_ONE: return GL_ONE;
    case BLEND_SRCCOLOR: return GL_SRC_COLOR;
    case BLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case BLEND_SRCALPHA: return GL_SRC_ALPHA;
    case BLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case BLEND_DESTALPHA: return GL_DST_ALPHA;
    case BLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case BLEND_DESTCOLOR: return GL_DST_COLOR;
    case BLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case 11: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
    }
}

// Any kind not listed draws as separate triangles.
GLenum Primitive(uint32_t kind)
{
    switch (kind) {
    case 1: return GL_POINTS;
    case 2: return GL_LINES;
    case 3: return GL_LINE_STRIP;
    case 5: return GL_TRIANGLE_STRIP;
    case PRIMITIVE_TRIANGLEFAN: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
    }
}

// Attributes capture the GL_ARRAY_BUFFER bound when they are set, so the caller binds streamVbo_
// first. Position takes four floats at 0, and diffuse and specular take four bytes each at 16 and
// 20. The first texture coordinate sits at 24; without a second set, the second coordinate reads
// the first one again.
void ScreenAttributes(GLsizei stride, bool dualTex)
{
    glEnableVertexAttribArray(ATTRIB_POSITION);
    glVertexAttribPointer(ATTRIB_POSITION, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(ATTRIB_DIFFUSE);
    glVertexAttribPointer(ATTRIB_DIFFUSE, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(16));
    glEnableVertexAttribArray(ATTRIB_SPECULAR);
    glVertexAttribPointer(ATTRIB_SPECULAR, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(20));
    glEnableVertexAttribArray(ATTRIB_UV0);
    glVertexAttribPointer(ATTRIB_UV0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
    glEnableVertexAttribArray(ATTRIB_UV1);
    glVertexAttribPointer(ATTRIB_UV1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(dualTex ? 32 : 24));
}

// Keeps every library loaded now (the OpenGL implementation that the context
// brought in) for the life of the process: unloading and reloading Mesa with
// each context costs time and loses the names of its allocations.
void PinLoadedLibraries()
{
    // RTLD_NOLOAD opens only libraries already loaded, and RTLD_NODELETE stops them being
    // unloaded. The handles are never closed, so each library keeps the extra reference. The entry
    // with an empty name is the program itself and is skipped; returning 0 goes on to the next
    // entry.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0])
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

}  // namespace

bool GLRenderDriver::Start(WindowCallback callback)
{
    // The value "0" asks the window system not to turn the compositor off for this window.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Shutdown leaves SDL video running, so a second Start reuses it instead of starting it again.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && !StartSDLVideo()) {
        std::fprintf(stderr, "rendrv: SDL video: %s\n", SDL_GetError());
        return false;
    }
    // This asks for a 3.3 core context with no depth buffer on the window. Drawing goes to the
    // back-buffer frame buffer, which has its own depth and stencil; the window only receives the
    // blit in Present.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    window_ = SDL_CreateWindow("VexelFX", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, START_WIDTH, START_HEIGHT,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window_) {
        std::fprintf(stderr, "rendrv: window: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    // The generation moves on at every attempt, before the context is checked. So objects recorded
    // under an earlier generation no longer match the driver.
    ++generation_;
    if (!context_) {
        std::fprintf(stderr, "rendrv: OpenGL 3.3 context: %s\n", SDL_GetError());
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // An interval of 0 turns off waiting for the vertical blank at each swap.
    SDL_GL_SetSwapInterval(0);
    PinLoadedLibraries();

    // The fixed-function programs are made when a draw first needs them: a
    // program made ahead for a state that no draw uses is a compile for nothing.
    glGenBuffers(1, &streamVbo_);
    // The two vertex arrays over the one stream buffer differ only in stride and in where the
    // second texture coordinate is read.
    glGenVertexArrays(1, &screenVao_);
    glBindVertexArray(screenVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    ScreenAttributes(sizeof(SCREENVERTEX), false);
    glGenVertexArrays(1, &dualVao_);
    glBindVertexArray(dualVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    ScreenAttributes(sizeof(DUALTEXVERTEX), true);
    glBindVertexArray(0);
    // An alignment of 4 means rows of four-byte pixels need no padding, for both reads and
    // uploads.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);

    // Shutdown takes down the context and window made so far, so a failed Start leaves neither
    // open.
    if (!CreateBackBuffer(START_WIDTH, START_HEIGHT)) {
        std::fprintf(stderr, "rendrv: back buffer could not be made\n");
        Shutdown();
        return false;
    }
    // The callback is attached only once the window, context and back buffer are all up.
    AttachWindowCallback(window_, callback);
    return true;
}

// Any earlier back buffer is deleted first. target_ is reset, so the new buffer is bound, given
// its viewport and cleared to opaque black with depth 1. A caller that wants to keep drawing into
// another target restores it afterwards. An incomplete frame buffer returns false, but its objects
// stay.
bool GLRenderDriver::CreateBackBuffer(int width, int height)
{
    if (backBuffer_) {
        glDeleteFramebuffers(1, &backBuffer_);
        glDeleteTextures(1, &backColor_);
        glDeleteRenderbuffers(1, &backDepth_);
    }
    width_ = width;
    height_ = height;
    glGenTextures(1, &backColor_);
    glBindTexture(GL_TEXTURE_2D, backColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has level 0 only, so neither filter uses mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenRenderbuffers(1, &backDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, backDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &backBuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, backBuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, backColor_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, backDepth_);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    target_ = nullptr;
    BindTarget();
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return ok;
}

// World and screen programs differ in the vertex shader, so each has its own cache keyed by the
// same fixed state. A failed build prints the error, caches nothing and returns 0, so the next
// draw with that key tries again.
GLuint GLRenderDriver::FixedProgram(bool world, const FixedKey& key)
{
    std::map<FixedKey, GLuint>& cache = world ? worldPrograms_ : screenPrograms_;
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    std::string error;
    GLuint program = BuildProgram(world ? WorldVertexShader : ScreenVertexShader, FixedFragmentSource(key), error);
    if (!program) {
        std::fprintf(stderr, "rendrv: shader: %s\n", error.c_str());
        return 0;
    }
    // The sampler units are set once here; a program keeps its uniform values, so draws do not set
    // them again.
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uTex0"), 0);
    glUniform1i(glGetUniformLocation(program, "uTex1"), 1);
    cache.emplace(key, program);
    return program;
}

// The viewport follows the size of whatever is bound: the render target's or the back buffer's.
void GLRenderDriver::BindTarget()
{
    if (target_) {
        glBindFramebuffer(GL_FRAMEBUFFER, target_->FrameBuffer());
        glViewport(0, 0, target_->Width(), target_->Height());
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, backBuffer_);
        glViewport(0, 0, width_, height_);
    }
}

void GLRenderDriver::Shutdown()
{
    if (!context_)
        return;
    // Effect entries stay in programs_ but are emptied and their failure is forgotten, so Programs
    // builds them again, in place, under the next context.
    for (auto& p : programs_) {
        if (p.second.World)
            glDeleteProgram(p.second.World);
        if (p.second.Screen)
            glDeleteProgram(p.second.Screen);
        p.second.World = p.second.Screen = 0;
        p.second.Failed = false;
    }
    for (auto* cache : {&screenPrograms_, &worldPrograms_}) {
        for (auto& p : *cache)
            glDeleteProgram(p.second);
        cache->clear();
    }

    if (streamVbo_)
        glDeleteBuffers(1, &streamVbo_);
    if (screenVao_)
        glDeleteVertexArrays(1, &screenVao_);
    if (dualVao_)
        glDeleteVertexArrays(1, &dualVao_);
    if (backBuffer_) {
        glDeleteFramebuffers(1, &backBuffer_);
        glDeleteTextures(1, &backColor_);
        glDeleteRenderbuffers(1, &backDepth_);
    }
    streamVbo_ = screenVao_ = dualVao_ = backBuffer_ = backColor_ = backDepth_ = 0;
    // The location caches are keyed by program names of this context.
    commonLocations.clear();
    fixedLocations.clear();
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    // SDL's video stays up (the window system's libraries stay loaded); a
    // later rendrv_init opens a new window on it.
    state_ = &defaultState_;
    stages_ = {nullptr, nullptr};
    target_ = nullptr;
    activeEffect_ = nullptr;
}

// The ramp is 768 values: 256 each for red, green and blue. It is kept even in a window, where
// refreshRate_ is 0, and SetDisplayMode applies it on switching to full screen.
void GLRenderDriver::SetGammaRamp(const uint16_t* ramp)
{
    if (!ramp)
        return;
    std::copy(ramp, ramp + 768, gamma_.begin());
    gammaSet_ = true;
    // Like the device it stands in for, the ramp reaches the screen in full
    // screen only; the frame buffer keeps the colours as drawn.
    if (window_ && refreshRate_ != 0)
        SDL_SetWindowGammaRamp(window_, &gamma_[0], &gamma_[256], &gamma_[512]);
}

uint8_t GLRenderDriver::SetDisplayMode(const DRIVERMODE* mode)
{
    // The back buffer is a texture, so neither side may exceed MAX_TEXTURE_SIZE. Without a context
    // nothing changes.
    if (!context_ || !mode || mode->Width == 0 || mode->Height == 0 ||
        mode->Width > static_cast<uint32_t>(MAX_TEXTURE_SIZE) || mode->Height > static_cast<uint32_t>(MAX_TEXTURE_SIZE))
        return 0;
    int w = static_cast<int>(mode->Width), h = static_cast<int>(mode->Height);
    // A refresh rate of 0 asks for a window of that size, leaving full screen if it was on.
    if (mode->RefreshRate == 0) {
        if (refreshRate_ != 0)
            SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, w, h);
        refreshRate_ = 0;
    } else {
        int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
        SDL_DisplayMode found{};
        bool have = false;
        // Among the system's modes of the asked size, the first is kept unless a later one has
        // exactly the asked rate; an unknown rate counts as DEFAULT_REFRESH. With 1024×768 modes
        // at 75 and 60, asking for 60 takes 60 and asking for 85 takes 75. No mode of that size
        // returns 0.
        for (int i = 0; i < SDL_GetNumDisplayModes(display); ++i) {
            SDL_DisplayMode m{};
            if (SDL_GetDisplayMode(display, i, &m) != 0 || m.w != w || m.h != h)
                continue;
            uint32_t rate = m.refresh_rate > 0 ? static_cast<uint32_t>(m.refresh_rate) : DEFAULT_REFRESH;
            if (!have || rate == mode->RefreshRate)
                found = m;
            have = true;
        }
        if (!have)
            return 0;
        if (SDL_SetWindowDisplayMode(window_, &found) != 0 ||
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) != 0)
            return 0;
        refreshRate_ = found.refresh_rate > 0 ? static_cast<uint32_t>(found.refresh_rate) : DEFAULT_REFRESH;
        if (gammaSet_)
            SDL_SetWindowGammaRamp(window_, &gamma_[0], &gamma_[256], &gamma_[512]);
    }
    // The back buffer is made again only when the size changes, and its contents are lost.
    // CreateBackBuffer resets the target, so the one in use is put back and bound.
    if (w != width_ || h != height_) {
        GLTexture* keep = target_;
        CreateBackBuffer(w, h);
        target_ = keep;
        BindTarget();
    }
    return 1;
}

// Returns the number of modes plus one. Index -1 gives the current mode (refresh 0 in a window),
// indices 1 to count give the system's modes counted from 1, and any other index gives a zeroed
// mode. With 3 modes the result is 4, and index 1 is the system's mode 0. Without a context the
// count is 0, so the result is 1.
int32_t GLRenderDriver::GetDisplayMode(DRIVERMODE* mode, int32_t index)
{
    int display = window_ ? std::max(0, SDL_GetWindowDisplayIndex(window_)) : 0;
    int count = context_ ? std::max(0, SDL_GetNumDisplayModes(display)) : 0;
    if (mode) {
        *mode = DRIVERMODE{};
        if (index == -1) {
            mode->Width = static_cast<uint32_t>(width_);
            mode->Height = static_cast<uint32_t>(height_);
            mode->RefreshRate = refreshRate_;
        } else if (index >= 1 && index <= count) {
            SDL_DisplayMode m{};
            if (SDL_GetDisplayMode(display, index - 1, &m) == 0) {
                mode->Width = static_cast<uint32_t>(m.w);
                mode->Height = static_cast<uint32_t>(m.h);
                mode->RefreshRate = m.refresh_rate > 0 ? static_cast<uint32_t>(m.refresh_rate) : DEFAULT_REFRESH;
            }
        }
    }
    return count + 1;
}

// The mipmap flag counts as true for any non-zero value. A file that fails to load gives nullptr
// without a message.
DriverTexture* GLRenderDriver::CreateTextureFromFile(const char* path, uint8_t mipmaps)
{
    if (!context_ || !path)
        return nullptr;
    TextureImage image;
    std::string error;
    if (!image.LoadFile(path, mipmaps != 0, error))
        return nullptr;
    return new GLTexture(*this, std::move(image), mipmaps != 0);
}

DriverTexture* GLRenderDriver::CreateTexture(uint32_t width, uint32_t height, const SURFACEDESC* format)
{
    if (!context_ || width == 0 || height == 0 || width > static_cast<uint32_t>(MAX_TEXTURE_SIZE) ||
        height > static_cast<uint32_t>(MAX_TEXTURE_SIZE))
        return nullptr;
    TextureImage image;
    // Without a format, the texture gets an alpha channel.
    image.CreateEmpty(static_cast<int>(width), static_cast<int>(height), format ? format->HasAlpha != 0 : true);
    return new GLTexture(*this, std::move(image), false);
}

// The second count is not used; the buffer holds as many indices as vertices.
DriverBuffer* GLRenderDriver::CreateBuffer(uint32_t vertexCount, uint32_t)
{
    if (!context_ || vertexCount == 0)
        return nullptr;
    return new GLBuffer(*this, vertexCount);
}

DriverRenderTarget* GLRenderDriver::CreateRenderTarget(const DRIVERMODE* size)
{
    if (!context_ || !size || size->Width == 0 || size->Height == 0 ||
        size->Width > static_cast<uint32_t>(MAX_TEXTURE_SIZE) || size->Height > static_cast<uint32_t>(MAX_TEXTURE_SIZE))
        return nullptr;
    // This GLTexture constructor makes a frame buffer. When it has none, the texture is released
    // and nullptr is returned.
    auto* target = new GLTexture(*this, static_cast<int>(size->Width), static_cast<int>(size->Height));
    if (!target->FrameBuffer()) {
        target->Release();
        return nullptr;
    }
    return target;
}

// Entries are found by the address of def, not by its contents. A failed build is remembered and
// not retried until Shutdown clears it.
const EffectPrograms* GLRenderDriver::Programs(const EffectProgramDef& def)
{
    // Programs are made once per context; an entry emptied by Shutdown is
    // filled again in place.
    EffectPrograms* entry = nullptr;
    for (auto& p : programs_)
        if (p.first == &def) {
            if (p.second.Failed)
                return nullptr;
            if (p.second.World || p.second.Screen)
                return &p.second;
            entry = &p.second;
        }
    if (!entry) {
        programs_.emplace_back(&def, EffectPrograms{});
        entry = &programs_.back().second;
    }
    // Without a context an empty entry is left and nullptr returned, so a later call can build it.
    if (!context_)
        return nullptr;
    EffectPrograms programs;
    std::string error;
    // The world program is made only when the effect has a vertex source. The screen program is
    // made only when it has a screen fragment source, which runs with the driver's screen vertex
    // shader.
    if (!def.VertexSource.empty()) {
        programs.World = BuildProgram(def.VertexSource, def.FragmentSource, error);
        if (!programs.World) {
            std::fprintf(stderr, "rendrv: effect %s: %s\n", def.Name, error.c_str());
            entry->Failed = true;
            return nullptr;
        }
    }
    if (!def.ScreenFragmentSource.empty()) {
        programs.Screen = BuildProgram(ScreenVertexShader, def.ScreenFragmentSource, error);
        if (!programs.Screen) {
            std::fprintf(stderr, "rendrv: effect %s: %s\n", def.Name, error.c_str());
            // When the screen build fails, the world program already built is deleted, so nothing
            // is kept from a half-built pair.
            if (programs.World)
                glDeleteProgram(programs.World);
            entry->Failed = true;
            return nullptr;
        }
    }
    // Each list has one location per parameter, in def.Params order, with -1 where the program is
    // missing or lacks the uniform.
    for (const EffectParamDef& param : def.Params) {
        programs.WorldLocations.push_back(programs.World ? glGetUniformLocation(programs.World, param.Name) : -1);
        programs.ScreenLocations.push_back(programs.Screen ? glGetUniformLocation(programs.Screen, param.Name) : -1);
    }
    *entry = std::move(programs);
    return entry;
}

DriverEffect* GLRenderDriver::CreateEffect(const char* path, const char*)
{
    if (!context_ || !path)
        return nullptr;
    // The path must name an existing file that is not a directory. It only selects one of the
    // built-in effect programs through FindEffectProgram, and the second argument is not used.
    if (!PathExists(path) || IsDirectory(path))
        return nullptr;
    const EffectProgramDef* def = FindEffectProgram(path);
    if (!def)
        return nullptr;
    // The programs are built when the effect first draws.
    auto* effect = new GLEffect(*this, *def);
    // effects_ lets Forget(texture) reach every live effect.
    effects_.insert(effect);
    return effect;
}

void GLRenderDriver::SetRenderTarget(DriverRenderTarget* target)
{
    if (!context_)
        return;
    // A null target draws to the back buffer again.
    target_ = static_cast<GLTexture*>(target);
    BindTarget();
}

void GLRenderDriver::ClearTarget(uint32_t, uint32_t, float red, float green, float blue)
{
    if (!context_)
        return;
    glClearColor(red, green, blue, 1.0f);
    // glClear obeys the colour and depth write masks and the scissor test, so they are opened for
    // the whole target first, and they stay so afterwards. The first two arguments are not used.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GLRenderDriver::EndDeviceScene()
{
    // This only flushes; the frame reaches the window in Present.
    if (context_)
        glFlush();
}

void GLRenderDriver::Present()
{
    if (!context_)
        return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, backBuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glClearColor(0, 0, 0, 1);
    // The window's frame buffer is cleared first. The blit then stretches the back buffer over the
    // whole drawable size, flipping it by swapping the destination's y bounds.
    glClear(GL_COLOR_BUFFER_BIT);
    // Row 0 of the back buffer is the top of the screen.
    glBlitFramebuffer(0, 0, width_, height_, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    SDL_GL_SwapWindow(window_);
    // The blit left other frame buffers bound, so the current target is bound again for the next
    // draws.
    BindTarget();
    // Start-up timing: BRAKKON_QUIT_AFTER_FRAMES=n closes the window after n frames.
    static const char* const quitAfter = std::getenv("BRAKKON_QUIT_AFTER_FRAMES");
    // The variable is read once per process, and the quit goes through SDL's event queue like any
    // other quit event.
    if (quitAfter && ++presented_ == std::atoi(quitAfter)) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
}

// Reads the whole back buffer into framePixels_ as BGRA, four bytes a pixel with no row padding,
// in glReadPixels row order. The pointer stays valid until the next lock resizes the vector.
// Nothing written there goes back to the frame buffer, since UnlockFrameBuffer does nothing.
void* GLRenderDriver::LockFrameBuffer(SURFACEDESC* desc)
{
    if (!context_)
        return nullptr;
    framePixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, backBuffer_);
    glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_BYTE, framePixels_.data());
    BindTarget();
    if (desc) {
        *desc = SURFACEDESC{};
        desc->Width = width_;
        desc->Height = height_;
        desc->HasAlpha = 1;
        desc->Levels = 1;
        desc->Pitch = width_ * 4;
    }
    return framePixels_.data();
}

void GLRenderDriver::UnlockFrameBuffer() {}

// The block is kept by pointer, so it must stay alive while draws use it; null returns to the
// default block.
void GLRenderDriver::ApplyRenderStateBlock(const RASTERSTATE* block) { state_ = block ? block : &defaultState_; }

// Stages past the size of stages_ are ignored.
void GLRenderDriver::BindStage(uint32_t stage, GLTexture* texture)
{
    if (stage < stages_.size())
        stages_[stage] = texture;
}

// Called when a texture goes away, so that no stage, target or effect keeps its pointer. Losing
// the current target rebinds the back buffer.
void GLRenderDriver::Forget(GLTexture* texture)
{
    for (GLTexture*& t : stages_)
        if (t == texture)
            t = nullptr;
    if (target_ == texture) {
        target_ = nullptr;
        if (context_)
            BindTarget();
    }
    for (GLEffect* e : effects_)
        e->Forget(texture);
}

void GLRenderDriver::Forget(GLEffect* effect)
{
    effects_.erase(effect);
    if (activeEffect_ == effect)
        activeEffect_ = nullptr;
}

// FogColor is read as 0xRRGGBB; for example, 0x804020 gives about 0.50, 0.25 and 0.13. The
// viewport uniform is the size of the current target.
void GLRenderDriver::SetFinishUniforms(GLuint program)
{
    const RASTERSTATE& s = *state_;
    const CommonLocations& l = Common(program);
    if (target_)
        glUniform2f(l.Viewport, static_cast<float>(target_->Width()), static_cast<float>(target_->Height()));
    else
        glUniform2f(l.Viewport, static_cast<float>(width_), static_cast<float>(height_));
    glUniform1i(l.AlphaTest, s.AlphaTestEnable ? 1 : 0);
    glUniform1f(l.AlphaRef, s.AlphaRef);
    glUniform1i(l.Fog, s.FogEnable ? 1 : 0);
    glUniform3f(l.FogColor, static_cast<float>((s.FogColor >> 16) & 0xFF) / 255.0f,
                static_cast<float>((s.FogColor >> 8) & 0xFF) / 255.0f, static_cast<float>(s.FogColor & 0xFF) / 255.0f);
    glUniform2f(l.FogRange, s.FogStart, s.FogEnd);
}

void GLRenderDriver::PrepareDraw(bool world)
{
    const RASTERSTATE& s = *state_;
    // Depth passes on equal as well as less, so geometry drawn again at the same depth is not
    // rejected.
    if (s.ZEnable) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(s.ZWriteEnable ? GL_TRUE : GL_FALSE);
    if (s.AlphaBlendEnable) {
        glEnable(GL_BLEND);
        glBlendFunc(BlendFactor(s.SrcBlend), BlendFactor(s.DestBlend));
    } else {
        glDisable(GL_BLEND);
    }
    // Front faces are clockwise on screen; with row 0 at the top that is
    // OpenGL's counter-clockwise.
    glFrontFace(GL_CCW);
    if (s.TwoSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    }

    // An effect that takes the draw replaces the fixed program, but the depth, blend and cull
    // states above still apply.
    if (activeEffect_ && activeEffect_->Use(world, stages_[0]))
        return;

    // For each stage, the key packs the colour operation, two colour arguments, the alpha
    // operation and one alpha argument, at 0–4 and 5–9. Whether stages 0 and 1 have a texture goes
    // at 10 and 11, then alpha test at 12 and fog at 13. Each texture is bound to its unit as the
    // key is built.
    FixedKey key{};
    for (int i = 0; i < 2; ++i) {
        const RASTERSTATE::STAGE& st = s.Stages[i];
        key[static_cast<size_t>(i * 5 + 0)] = st.ColorOp;
        key[static_cast<size_t>(i * 5 + 1)] = st.ColorArg1 & 0x37;
        key[static_cast<size_t>(i * 5 + 2)] = st.ColorArg2 & 0x37;
        key[static_cast<size_t>(i * 5 + 3)] = st.AlphaOp;
        key[static_cast<size_t>(i * 5 + 4)] = st.AlphaArg1 & 0x37;
        key[static_cast<size_t>(10 + i)] = stages_[static_cast<size_t>(i)] ? 1 : 0;
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        glBindTexture(GL_TEXTURE_2D, stages_[static_cast<size_t>(i)] ? stages_[static_cast<size_t>(i)]->Name() : 0);
    }
    key[12] = s.AlphaTestEnable ? 1 : 0;
    key[13] = s.FogEnable ? 1 : 0;
    // A failed build gives 0, which glUseProgram takes as no program.
    GLuint program = FixedProgram(world, key);
    glUseProgram(program);
    // Only world programs take matrices; screen vertices arrive already transformed.
    if (world) {
        const FixedLocations& l = Fixed(program);
        glUniformMatrix4fv(l.World, 1, GL_FALSE, s.World);
        glUniformMatrix4fv(l.View, 1, GL_FALSE, s.View);
        glUniformMatrix4fv(l.Projection, 1, GL_FALSE, s.Projection);
    }
    SetFinishUniforms(program);
}

void GLRenderDriver::DrawScreen(const void* vertices, uint32_t count, uint32_t primitive, bool dualTex)
{
    if (!context_ || !vertices || count == 0)
        return;
    PrepareDraw(false);
    size_t stride = dualTex ? sizeof(DUALTEXVERTEX) : sizeof(SCREENVERTEX);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    // The vertices are copied into the stream buffer anew for each draw, its storage sized to this
    // draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stride * count), vertices, GL_STREAM_DRAW);
    glBindVertexArray(dualTex ? dualVao_ : screenVao_);
    glDrawArrays(Primitive(primitive), 0, static_cast<GLsizei>(count));
    glBindVertexArray(0);
}

void GLRenderDriver::DrawScreenVertices(const SCREENVERTEX* vertices, uint32_t count, uint32_t primitive)
{
    DrawScreen(vertices, count, primitive, false);
}

void GLRenderDriver::DrawVertices(const DUALTEXVERTEX* vertices, uint32_t count, uint32_t primitive)
{
    DrawScreen(vertices, count, primitive, true);
}

namespace {
// One driver serves the process and is never deleted; rendrv_init reuses it and starts it again
// after Shutdown.
GLRenderDriver* TheDriver = nullptr;
}

extern "C" __attribute__((visibility("default"))) RenderDriverInterface*
rendrv_init(void*, WindowHandle* window, const char*, WindowCallback callback)
{
    if (!TheDriver)
        TheDriver = new GLRenderDriver();
    // A failed Start returns nullptr but keeps the driver for a later try.
    if (!TheDriver->Running() && !TheDriver->Start(callback))
        return nullptr;
    // The window handed back is the one whose context is current, which after a successful Start
    // is the driver's window.
    if (window)
        *window = SDL_GL_GetCurrentWindow();
    return TheDriver;
}
