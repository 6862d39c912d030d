// Starts as the drawing programs do on the display it is given: SDL's video, a
// window, the sound output with a looped sound playing. Then it says "ready" on
// standard output and waits for window events for good: only the loss of its
// display ends it.
#include "sdlvideo.h"
#include "sounddevice.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int WINDOW_SIZE = 64;
constexpr int SOUND_SAMPLES = 22050;

}  // namespace

int main()
{
    if (!StartSDLVideo()) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 2;
    }
    SDL_Window* window = SDL_CreateWindow("display probe", 0, 0, WINDOW_SIZE, WINDOW_SIZE, SDL_WINDOW_SHOWN);
    if (!window)
        return 3;
    std::unique_ptr<SoundDevice> device = CreateOpenALSoundDevice();
    if (device->Start() != 0)
        return 4;
    SoundBufferFormat format;
    format.Bytes = SOUND_SAMPLES * sizeof(int16_t);
    std::unique_ptr<SoundBuffer> sound = device->CreateBuffer(format);
    const std::vector<int16_t> samples(SOUND_SAMPLES, 1000);
    if (!sound || !sound->Fill(samples.data(), samples.size()))
        return 5;
    sound->Play(true);
    std::printf("ready\n");
    std::fflush(stdout);
    SDL_Event event;
    for (;;)
        SDL_WaitEvent(&event);
}
