// A display that goes away under a running program ends it at once with the
// fatal status and a line that says so, never by an abort at exit, whichever
// sound output plays; and with no display to open, video does not start at all
// unless the user asked for a driver that shows no window.
#include "displaylost.h"
#include "hanglimit.h"
#include "privatedisplay.h"
#include "sdlvideo.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct ProbeEnd {
    int status = -1;  // the exit status; -1 for a signal
    std::string errors;
};

std::string ReadAll(int fd)
{
    std::string text;
    char buffer[512];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(n));
    return text;
}

// Starts the probe on the display with the sound backends given, ends the
// display once the probe plays, and waits for the probe's end.
ProbeEnd LoseTheDisplayUnderTheProbe(PrivateDisplay& display, const char* soundDrivers)
{
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        return {};
    const pid_t probe = fork();
    if (probe == 0) {
        LimitChildTime();  // the alarm stays set across the exec
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        setenv("DISPLAY", display.Name().c_str(), 1);
        setenv("ALSOFT_DRIVERS", soundDrivers, 1);
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("BRAKKON_AUDIO_OUTPUT");
        execl(DISPLAY_LOST_PROBE, DISPLAY_LOST_PROBE, nullptr);
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    const bool ready = ReadLineFrom(out[0]) == "ready";
    close(out[0]);
    display.End();
    ProbeEnd end;
    end.errors = ReadAll(err[0]);
    close(err[0]);
    int status = 0;
    waitpid(probe, &status, 0);
    end.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (!ready)
        end.errors = "the probe ended before it played:\n" + end.errors;
    return end;
}

// Sets the variables for the test's time and gives back what was there.
class Environment {
public:
    void Set(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        saved_.push_back({name, old != nullptr, old ? old : ""});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~Environment()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            it->was ? setenv(it->name, it->value.c_str(), 1) : unsetenv(it->name);
    }

private:
    struct Saved {
        const char* name;
        bool was;
        std::string value;
    };
    std::vector<Saved> saved_;
};

}  // namespace

TEST(VideoStart, ADriverListNamesADriverInAnyCase)
{
    const struct {
        const char* list;
        bool names;
    } cases[] = {{"offscreen", true}, {"x11,offscreen", true}, {"OffScreen", true},
                 {"off", false},      {"offscreen2", false},   {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(VideoDriverNamed("offscreen", c.list), c.names) << c.list;
    EXPECT_FALSE(VideoDriverShowsWindows("offscreen"));
    EXPECT_FALSE(VideoDriverShowsWindows("dummy"));
    EXPECT_TRUE(VideoDriverShowsWindows("x11"));
}

// SDL would go on with its "offscreen" driver: the start fails and says why,
// unless the user named that driver.
TEST(VideoStart, WithNoDisplayToOpenVideoStartsOnlyOnADriverTheUserNamed)
{
    const std::string noServer = DisplayWithoutServer();
    const struct {
        const char* display;
        const char* named;
        const std::string error;
    } cases[] = {
        {noServer.c_str(), nullptr,
         "No display could be opened: DISPLAY is \"" + noServer + "\" (SDL: x11 not available)."},
        {nullptr, nullptr, "No display could be opened: DISPLAY is not set (SDL: x11 not available)."},
        {noServer.c_str(), "offscreen", ""},
    };
    for (const auto& c : cases) {
        Environment environment;
        environment.Set("DISPLAY", c.display);
        environment.Set("WAYLAND_DISPLAY", nullptr);
        environment.Set("SDL_VIDEODRIVER", c.named);
        const bool started = StartSDLVideo();
        EXPECT_EQ(started, c.error.empty()) << c.error;
        if (started) {
            EXPECT_STREQ(SDL_GetCurrentVideoDriver(), c.named);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        } else {
            EXPECT_EQ(SDL_GetError(), c.error);
            EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
        }
    }
}

TEST(DisplayLost, EndsTheProgramWithTheFatalStatusWhateverSoundPlays)
{
    const struct {
        const char* sound;
        const char* drivers;
    } cases[] = {{"the silent output (no device opens)", "wave"}, {"OpenAL's null output", "null"}};
    for (const auto& c : cases) {
        PrivateDisplay display;
        if (!display.Started())
            GTEST_SKIP() << "Xvfb could not be started";
        const ProbeEnd end = LoseTheDisplayUnderTheProbe(display, c.drivers);
        EXPECT_EQ(end.status, DISPLAY_LOST_EXIT_STATUS) << c.sound << "\n" << end.errors;
        EXPECT_NE(end.errors.find("The display \"" + display.Name() +
                                  "\" was lost: its X server ended or the connection to it broke.\n"),
                  std::string::npos)
            << c.sound << "\n"
            << end.errors;
    }
}
