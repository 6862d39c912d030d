#include "soundengine.h"

#include "fatalerror.h"
#include "logfile.h"

SoundEngine* BKSound = nullptr;
unsigned char SoundRunning = 0;

namespace {

void ShutdownSoundForReport() {
    if (!SoundRunning) return;
    delete BKSound;
    BKSound = nullptr;
}

}  // namespace

SoundEngine::SoundEngine() {
    SoundRunning = 1;
    ShutdownSoundHook = ShutdownSoundForReport;
}

SoundEngine::~SoundEngine() {
    ShutdownSoundHook = nullptr;
    WriteLog("\nShut down sound engine...\n");
    WriteLog("Sound engine shut down\n\n");
    SoundRunning = 0;
}
