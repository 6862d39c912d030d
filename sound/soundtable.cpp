// The sound table: sounds loaded whole from WAV files, shared by name with a
// reference count, up to 256 at a time.

#include "soundengine.h"

#include "bytereader.h"
#include "ci_hashtable.h"
#include "logfile.h"
#include "nativepath.h"
#include "path.h"
#include "soundassert.h"
#include "wavefile.h"

namespace {

// Keeps loaded sounds in a fixed table of 256 entries, found by name through a hash table that
// maps each lower-case name to its table index. ReferenceSound either raises the count of a known
// name or takes the lowest empty entry, registers the name and loads the whole WAV file.
// DereferenceSound lowers the count and, at zero, removes the name and frees the entry for reuse.
// The name table and the entries must change together, because play calls trust an index found by
// name to point at a live entry.
CharIntHashTable SoundNameTable(SOUND_NAME_BUCKETS, SOUND_NAMES_PER_BUCKET);

}  // namespace

void SoundEngine::ClearSoundTable()
{
    SoundNameTable.Clear();
    for (auto& sound : Sound)
        sound.reset();
}

// Any index outside 0 to 255 counts as unknown and gives -1.
int SoundEngine::LookUpSound(const char* name) const
{
    const intptr_t id = SoundNameTable.GetEntry(name);
    return id < 0 || id >= MAX_SOUNDS ? -1 : static_cast<int>(id);
}

void SoundEngine::ReferenceSound(const String& file)
{
    // Names are lowered here, but GetSoundLength, GetTimeSinceLastPlayed and FindSound use the
    // name as given, so their callers must pass lower case.
    const String name = StringToLower(file);
    const int known = LookUpSound(name.c_str());
    if (known >= 0) {
        SOUND_ASSERT(Sound[known] != nullptr, "Sound[soundid] != NULL");
        ++Sound[known]->RefCounter;
        return;
    }
    int id = -1;
    for (int i = 0; i < MAX_SOUNDS && id < 0; ++i)
        if (!Sound[i])
            id = i;
    if (id < 0) {
        SOUND_ERROR("Error in sound interface\nThe maximum of loadable soundfiles\nis reached!\n");
        return;
    }
    // The name is registered before loading, so a file that fails to load still holds its entry
    // and reference count, with no samples.
    SoundNameTable.AddEntry(name.c_str(), id);
    Sound[id] = std::make_unique<SOUNDSAMPLE>();
    Sound[id]->SoundFile = name;
    Sound[id]->RefCounter = 1;
    Sound[id]->LastPlayed = NEVER_PLAYED;
    LoadWaveFile(*Sound[id]);
}

void SoundEngine::DereferenceSound(const String& file)
{
    const String name = StringToLower(file);
    const int i = LookUpSound(name.c_str());
    if (i < 0) {
        SOUND_ERRORSTRING("Error in sound engine\nTried to dereference a sound that has not even been referenced "
                          "yet (not in texture list)!\n",
                          "filename", name);
        return;
    }
    SOUND_ASSERT(Sound[i] != nullptr, "Sound[i] != NULL");
    SOUND_ASSERT(Sound[i]->RefCounter >= 1, "Sound[i]->RefCounter >= 1");
    // Only the last dereference frees the entry; the name is removed first so no lookup can reach
    // the freed index.
    if (--Sound[i]->RefCounter <= 0) {
        SoundNameTable.RemoveEntry(name.c_str());
        Sound[i].reset();
    }
}

void SoundEngine::LoadWaveFile(SOUNDSAMPLE& sample)
{
    const String& name = sample.SoundFile;
    BKDir->ChangeDir(SoundDirectory);
    // A pipe, a device or a folder under the name is no sound file either.
    if (!IsRegularFile(name)) {
        SOUND_ERRORSTRING("Error in sound interface\nThe sound file could not be found!\n", "filename", name);
        return;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    WaveData wave;
    WaveResult result = WaveResult::NotPcm;
    // A file that cannot be read is reported as not PCM.
    if (LoadFileBytes(ResolvePath(name), MAX_WAVE_FILE_BYTES, bytes, error))
        result = ParseWaveFile(bytes.data(), bytes.size(), wave);
    switch (result) {
    case WaveResult::Ok: break;
    case WaveResult::NotPcm: SOUND_ERRORSTRING("Error in sound interface\nNo PCM wave file!", "filename", name); return;
    case WaveResult::DataNotNext:
        SOUND_ERRORSTRING("Error in sound interface\nNo PCM wave file! Headersize: " + IntToString(wave.FmtLength),
                          "filename", name);
        return;
    case WaveResult::WrongRate:
        SOUND_ERRORSTRING("Error in sound interface\nSound files must be 22050 or 44100 kHz!", "filename", name);
        return;
    case WaveResult::WrongSampleSize:
        SOUND_ERRORSTRING("Error in sound interface\nSound file has wrong sample size! Must be 16 bit!", "filename",
                          name);
        return;
    case WaveResult::Truncated:
        SOUND_ERRORSTRING("Error in sound interface\nThe sound file ends inside its sample data!", "filename", name);
        return;
    }
    sample.HighRate = wave.HighRate;
    sample.Stereo = wave.Stereo;
    sample.NumValues = static_cast<int>(wave.Samples.size());
    sample.SampleData = std::move(wave.Samples);
}

float SoundEngine::GetSoundLength(const char* name)
{
    const int id = LookUpSound(name);
    if (id < 0) {
        SOUND_ERRORSTRING("Cannot return length of sound file!\nFile cannot be found!", "filename", name);
        return 0;
    }
    SOUND_ASSERT(Sound[id] != nullptr, "Sound[soundid] != NULL");
    // Length in seconds is values divided by rate: 44100 values at the high rate give 1.0.
    return Sound[id]->NumValues / (Sound[id]->HighRate == 1 ? 44100.0f : 22050.0f);
}

float SoundEngine::GetTimeSinceLastPlayed(const char* name)
{
    const int id = LookUpSound(name);
    if (id < 0) {
        SOUND_ERRORSTRING("Cannot return last-played info of sound file!\nFile cannot be found!", "filename", name);
        return 0;
    }
    SOUND_ASSERT(Sound[id] != nullptr, "Sound[soundid] != NULL");
    // The clock wraps at 10000, so a negative difference is brought back up: clock 5 and last
    // played 9995 give 10.
    float t = SoundClock - Sound[id]->LastPlayed;
    if (t < 0)
        t += SOUND_CLOCK_WRAP;
    return t;
}

bool SoundEngine::IsSoundLoaded(const String& name) const { return FindSound(name) >= 0; }

// A linear scan by exact stored name, unlike the hash lookup the other calls use.
int SoundEngine::FindSound(const String& name) const
{
    for (int i = 0; i < MAX_SOUNDS; ++i)
        if (Sound[i] && Sound[i]->SoundFile == name)
            return i;
    return -1;
}
