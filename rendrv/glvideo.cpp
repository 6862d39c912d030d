// The OpenGL driver's video slot: the video player's pictures go into the
// back buffer and are presented one by one; the window's key presses end it.
// The player lives in the video module beside the driver, loaded the first time
// a video plays; without it a video cannot play.

#include "gldriver.h"

#include "clock.h"
#include "nativepath.h"
#include "sharedlibrary.h"
#include "videomodule.h"
#include "videoplayer.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <vector>

namespace {

// The video module's entry, loaded from the driver's own folder on the first
// call; null with the reason in error while it cannot be loaded.
VideoPlayEntry VideoModule(std::string& error)
{
    static VideoPlayEntry entry = nullptr;
    if (entry)
        return entry;
    Dl_info self{};
    if (!dladdr(reinterpret_cast<void*>(&VideoModule), &self) || !self.dli_fname) {
        error = "the driver's folder is not known";
        return nullptr;
    }
    std::string path = self.dli_fname;
    const size_t slash = path.find_last_of('/');
    path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + VIDEO_MODULE_FILE;
    void* module = OpenSharedLibrary(path, error);
    if (!module)
        return nullptr;
    entry = reinterpret_cast<VideoPlayEntry>(FindLibraryEntry(module, VIDEO_MODULE_ENTRY));
    if (!entry)
        error = path + ": no " + VIDEO_MODULE_ENTRY;
    return entry;
}

// Events that end a video: a key or a controller button pressed, or the user
// asking to close the window or to quit (those are handed on to the program).
bool EndsVideo(const SDL_Event& event, bool& handOn)
{
    switch (event.type) {
    case SDL_KEYDOWN: return event.key.repeat == 0;
    case SDL_JOYBUTTONDOWN:
    case SDL_CONTROLLERBUTTONDOWN: return true;
    case SDL_QUIT: handOn = true; return true;
    case SDL_WINDOWEVENT: handOn = event.window.event == SDL_WINDOWEVENT_CLOSE; return handOn;
    default: return false;
    }
}

}  // namespace

void GLRenderDriver::PlayVideoFile(const char* name, uint32_t, float scaleX, float scaleY)
{
    if (!context_ || !name)
        return;

    class WindowScreen final : public VideoScreen {
    public:
        explicit WindowScreen(GLRenderDriver& driver) : driver_(driver) {}
        int Width() const override { return driver_.width_; }
        int Height() const override { return driver_.height_; }

        void Show(const uint8_t* bgra, int pitch, const VideoRect& rect) override
        {
            glBindFramebuffer(GL_FRAMEBUFFER, driver_.backBuffer_);
            glViewport(0, 0, driver_.width_, driver_.height_);
            glDisable(GL_SCISSOR_TEST);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            // The back buffer's row 0 is the top of the screen, like the picture's.
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, driver_.backColor_);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch / 4);
            glTexSubImage2D(GL_TEXTURE_2D, 0, rect.X, rect.Y, rect.Width, rect.Height, GL_BGRA, GL_UNSIGNED_BYTE, bgra);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glBindTexture(GL_TEXTURE_2D, 0);
            driver_.Present();
        }

        bool Interrupted() override
        {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                bool handOn = false;
                if (EndsVideo(event, handOn))
                    interrupted_ = true;
                if (handOn)
                    kept_.push_back(event);
            }
            return interrupted_;
        }

        ~WindowScreen() override
        {
            for (SDL_Event& event : kept_)
                SDL_PushEvent(&event);
        }

    private:
        GLRenderDriver& driver_;
        bool interrupted_ = false;
        std::vector<SDL_Event> kept_;
    };

    std::string error;
    VideoPlayEntry play = VideoModule(error);
    if (!play) {
        std::fprintf(stderr, "rendrv: video '%s': %s\n", name, error.c_str());
        return;
    }
    {
        WindowScreen screen(*this);
        const std::string path = ResolvePath(name);
        if (play(path.c_str(), &screen, &CurrentClock(), scaleX, scaleY, &error) ==
            static_cast<int>(VideoEnd::Failed))
            std::fprintf(stderr, "rendrv: video '%s': %s\n", name, error.c_str());
    }
    BindTarget();
}
