// Play slots: loaded sounds play as copies in one of 64 device buffers under
// a play handle, as 2D sounds or as 3D sounds at a position with a velocity.

#include "soundengine.h"

#include "gametimer.h"
#include "random.h"
#include "soundassert.h"

namespace {

// Starts, adjusts and stops sounds in the 64 play slots. A Play call checks the effects switch and
// that the sound was referenced, then fills in a default frequency and volume. StartSoundInSlot
// takes the first free slot, gives it a random handle not in use, creates a device buffer, copies
// the sound's samples into the slot and starts playback. Later calls find the slot by handle, and
// changes are only taken on every eighth timer tick. Every 2D slot is stored as
// SLOT_2D_FREQUENCY_VOLUME and every 3D slot as SLOT_3D_FREQUENCY_VOLUME, and that stored type
// decides which setter a slot accepts.
constexpr int TICKS_PER_CHANGE = 8;

bool Is3DStored(int8_t type) { return type == SLOT_3D_FREQUENCY_VOLUME; }

}  // namespace

// Scales a 0 to 100 volume by the category's user volume. Effect volume 80 with EffectVolume 80
// gives 80 * 80 / 100 = 64, and engine volume 100 with EngineVolume 60 gives 60. An unknown type
// is reported and gives -1.
int SoundEngine::ScaleVolume(int volume, int8_t type) const
{
    switch (type) {
    case SOUNDTYPE_EFFECT:
    case SOUNDTYPE_EFFECT2: return volume * EffectVolume / 100;
    case SOUNDTYPE_ENGINE: return static_cast<int>(volume * (EngineVolume / 100.0f));
    case SOUNDTYPE_VOICE: return volume * VoiceVolume / 100;
    default:
        ErrorMessageString("Unknown SOUNDTYPE!", "ConvertIntToString(type)", IntToString(type), BKSourceName(__FILE__),
                           __LINE__);
        return -1;
    }
}

// Draws random candidates until one matches the handle of no used slot; free slots are not
// checked, so their old handles may come up again.
int SoundEngine::NewSoundHandle() const
{
    for (;;) {
        const int a = BKrand() % 200;
        const int handle = a * BKrand();
        bool taken = false;
        for (const SOUNDSLOT& slot : SoundSlot)
            taken = taken || (slot.IsUsed == 1 && slot.Handle == handle);
        if (!taken)
            return handle;
    }
}

int SoundEngine::FindFreeSlot() const
{
    for (int i = 0; i < MAX_SLOTS; ++i)
        if (SoundSlot[i].IsUsed == 0)
            return i;
    return -1;
}

// 255 means not found, not -1; callers compare against 255.
int SoundEngine::FindSlotOfHandle(int handle) const
{
    for (int i = 0; i < MAX_SLOTS; ++i)
        if (SoundSlot[i].IsUsed == 1 && SoundSlot[i].Handle == handle)
            return i;
    return 255;
}

// Needs both a name-table hit and a live entry; if either is missing, the miss is reported and the
// result is -1.
int SoundEngine::ReferencedSound(const char* name) const
{
    const int id = LookUpSound(name);
    if (id < 0 || !Sound[id]) {
        SOUND_ERRORSTRING("Cannot play sound!\nNot yet referenced!", "filename", name);
        return -1;
    }
    return id;
}

int SoundEngine::NativeFrequency(int id) const { return Sound[id]->HighRate == 1 ? 44100 : 22050; }

// Plays a 2D sound at its recorded frequency, and a volume of -1 becomes 50. Returns the new
// handle, or -1 when effects are off, the sound is unknown or no slot or buffer is free.
int SoundEngine::PlaySound(int8_t slottype, const char* name, int volume, int8_t loop, int8_t soundtype)
{
    SOUND_ASSERT(loop == 0 || loop == 1, "loop == 0 || loop == 1");
    SOUND_ASSERT(slottype == SLOT_2D, "slottype == SLOT_2D");
    if (WaveSoundOn == 0)
        return -1;
    const int id = ReferencedSound(name);
    if (id < 0)
        return -1;
    if (volume == -1)
        volume = 50;
    const int frequency = NativeFrequency(id);
    return StartSoundInSlot(slottype, static_cast<int16_t>(id), 0, nullptr, nullptr, frequency, volume, loop,
                            soundtype);
}

int SoundEngine::PlaySoundFreqVol(int8_t slottype, const char* name, int frequency, int volume, int8_t loop,
                                  int8_t soundtype)
{
    SOUND_ASSERT(loop == 0 || loop == 1, "loop == 0 || loop == 1");
    SOUND_ASSERT(slottype == SLOT_2D_FREQUENCY_VOLUME, "slottype == SLOT_2D_FREQUENCY_VOLUME");
    if (WaveSoundOn == 0)
        return -1;
    const int id = ReferencedSound(name);
    if (id < 0)
        return -1;
    if (frequency == 0)
        frequency = NativeFrequency(id);
    if (volume == -1)
        volume = 50;
    return StartSoundInSlot(slottype, static_cast<int16_t>(id), 0, nullptr, nullptr, frequency, volume, loop,
                            soundtype);
}

int SoundEngine::PlaySound3D(int8_t slottype, const char* name, int8_t distanceclass, const BK3DVECTOR* pos,
                             const BK3DVECTOR* vel, int frequency, int volume, int8_t loop, int8_t soundtype)
{
    SOUND_ASSERT(loop == 0 || loop == 1, "loop == 0 || loop == 1");
    SOUND_ASSERT(slottype == SLOT_3D || slottype == SLOT_3D_FREQUENCY || slottype == SLOT_3D_FREQUENCY_VOLUME,
                 "slottype == SLOT_3D || slottype == SLOT_3D_FREQUENCY || slottype == SLOT_3D_FREQUENCY_VOLUME");
    SOUND_ASSERT(pos != nullptr, "pos != NULL");
    SOUND_ASSERT(vel != nullptr, "vel != NULL");
    if (!pos || !vel)
        return -1;
    if (WaveSoundOn == 0)
        return -1;
    // An out-of-range class is clamped to the last one, which has the widest range (20 to 300).
    if (distanceclass < 0 || distanceclass >= NUM_DISTANCE_CLASSES)
        distanceclass = NUM_DISTANCE_CLASSES - 1;
    const SoundVector listener = BKDirectSound->GetListenerPosition();
    const float dx = listener.x - pos->x, dy = listener.y - pos->y, dz = listener.z - pos->z;
    // Squared distances avoid a square root. With class 0, MaxDistance 60 gives 3600, so a source
    // 70 units away (4900) is dropped before any slot is taken.
    if (MaxDistance[distanceclass] * MaxDistance[distanceclass] < dx * dx + dy * dy + dz * dz)
        return -1;
    const int id = ReferencedSound(name);
    if (id < 0)
        return -1;
    // The 3D default volume is 100, not 50 as in the 2D calls.
    if (volume == -1)
        volume = 100;
    if (frequency == 0)
        frequency = NativeFrequency(id);
    return StartSoundInSlot(slottype, static_cast<int16_t>(id), distanceclass, pos, vel, frequency, volume, loop,
                            soundtype);
}

// A 2D slot still gets a distance range, but with 3D processing disabled; the 2D play calls give
// it class 0.
Sound3DParameters SoundEngine::SlotParameters(const SOUNDSLOT& slot, bool threeD) const
{
    Sound3DParameters p;
    if (threeD) {
        p.Position = SoundVector{slot.Position.x, slot.Position.y, slot.Position.z};
        p.Velocity = SoundVector{slot.Velocity.x, slot.Velocity.y, slot.Velocity.z};
        p.Mode = SOUND3D_MODE_NORMAL;
    } else {
        p.Mode = SOUND3D_MODE_DISABLE;
    }
    p.MinDistance = MinDistance[slot.DistanceClass];
    p.MaxDistance = MaxDistance[slot.DistanceClass];
    return p;
}

void SoundEngine::FillSlotBuffer(SOUNDSLOT& slot)
{
    if (slot.Buffer)
        slot.Buffer->Fill(slot.Samples.data(), slot.Samples.size());
}

int SoundEngine::StartSoundInSlot(int8_t slottype, int16_t soundid, int8_t distanceclass, const BK3DVECTOR* pos,
                                  const BK3DVECTOR* vel, int frequency, int volume, int8_t loop, int8_t soundtype)
{
    const int s = FindFreeSlot();
    if (s < 0)
        return -1;
    SOUNDSAMPLE& sound = *Sound[soundid];
    const int handle = NewSoundHandle();
    // LastPlayed is set before the stereo and buffer checks, so a start that fails still counts as
    // played.
    sound.LastPlayed = SoundClock;
    const bool threeD = slottype == SLOT_3D || slottype == SLOT_3D_FREQUENCY || slottype == SLOT_3D_FREQUENCY_VOLUME;
    SOUNDSLOT& slot = SoundSlot[s];
    slot.IsUsed = 1;
    slot.Updated = 0;
    slot.SlotType = threeD ? SLOT_3D_FREQUENCY_VOLUME : SLOT_2D_FREQUENCY_VOLUME;
    slot.Handle = handle;
    slot.SoundId = soundid;
    slot.DistanceClass = distanceclass;
    slot.Frequency = frequency;
    slot.Volume = volume;
    slot.Loop = static_cast<uint8_t>(loop);
    slot.SoundType = soundtype;
    slot.Buffer.reset();
    slot.Buffer3D = false;
    SoundBufferFormat format;
    format.Channels = sound.Stereo + 1;
    format.SamplesPerSecond = sound.HighRate ? 44100 : 22050;
    // Bytes counts 16-bit values: 22050 mono values need 44100 bytes.
    format.Bytes = static_cast<size_t>(sound.NumValues) * 2;
    format.ThreeD = threeD;
    format.MuteAtMaxDistance = threeD;
    // A stereo sound cannot play in 3D; the slot is handed back by clearing IsUsed and Handle.
    if (threeD && sound.Stereo) {
        SOUND_ERRORSTRING("Cannot play stereo samples as 3D sounds!", "Sound[sample]->SoundFile", sound.SoundFile);
        slot.IsUsed = 0;
        slot.Handle = -1;
        return -1;
    }
    slot.Buffer = BKDirectSound->CreateBuffer(format);
    if (!slot.Buffer) {
        slot.IsUsed = 0;
        slot.Handle = -1;
        return -1;
    }
    slot.Buffer3D = true;
    if (threeD) {
        slot.Position = *pos;
        slot.Velocity = *vel;
    }
    slot.Buffer->Set3DParameters(SlotParameters(slot, threeD));
    // The slot plays from its own copy of the samples, so RestoreSlot can refill the buffer from
    // the slot alone.
    slot.Samples = sound.SampleData;
    FillSlotBuffer(slot);
    slot.Buffer->SetFrequency(slot.Frequency);
    // The device takes attenuation, so the slot's volume is first scaled by its sound type and
    // then converted.
    slot.Buffer->SetVolume(VolumeToAttenuation(ScaleVolume(slot.Volume, slot.SoundType)));
    slot.Buffer->Play(slot.Loop == 1);
    return handle;
}

// With no game timer the tick count is 0, so every change is allowed. With a timer, tick 16 allows
// a change and tick 17 ignores it.
bool SoundEngine::StepAllowsChange() const
{
    const int32_t ticks = GameTimer ? GameTimer->GetTimerTicks() : 0;
    return ticks % TICKS_PER_CHANGE == 0;
}

void SoundEngine::SetSoundFrequencyVolume(int handle, int frequency, int volume)
{
    if (!StepAllowsChange() || handle == -1)
        return;
    const int s = FindSlotOfHandle(handle);
    if (s == 255)
        return;
    SOUNDSLOT& slot = SoundSlot[s];
    SOUND_ASSERT(slot.IsUsed == 1, "SoundSlot[ SlotFound ].IsUsed == 1");
    // Only 2D slots take this call; a 3D slot's request is dropped.
    if (Is3DStored(slot.SlotType))
        return;
    slot.Frequency = frequency;
    slot.Buffer->SetFrequency(frequency);
    if (volume != KEEP_VOLUME) {
        slot.Volume = volume;
        slot.Buffer->SetVolume(VolumeToAttenuation(ScaleVolume(volume, slot.SoundType)));
    }
    slot.Updated = 1;
}

void SoundEngine::SetSound3DParameters(int handle, const BK3DVECTOR* pos, const BK3DVECTOR* vel, int frequency,
                                       int volume)
{
    if (!StepAllowsChange() || handle == -1)
        return;
    const int s = FindSlotOfHandle(handle);
    if (s == 255)
        return;
    SOUNDSLOT& slot = SoundSlot[s];
    SOUND_ASSERT(slot.IsUsed == 1, "SoundSlot[ SlotFound ].IsUsed == 1");
    if (!Is3DStored(slot.SlotType))
        return;
    // A null position or velocity keeps the stored one; the distance range is sent again either
    // way.
    if (pos)
        slot.Position = *pos;
    if (vel)
        slot.Velocity = *vel;
    slot.Buffer->Set3DParameters(SlotParameters(slot, true));
    if (frequency != KEEP_FREQUENCY) {
        slot.Frequency = frequency;
        slot.Buffer->SetFrequency(frequency);
    }
    if (volume != KEEP_VOLUME) {
        slot.Volume = volume;
        slot.Buffer->SetVolume(VolumeToAttenuation(ScaleVolume(volume, slot.SoundType)));
    }
    slot.Updated = 1;
}

// Moves each used 3D slot that no setter touched by velocity times dt, on x and z only, and marks
// it updated.
void SoundEngine::UpdateSlots3D(float dt)
{
    if (dt == 0)
        return;
    for (SOUNDSLOT& slot : SoundSlot) {
        if (slot.IsUsed != 1 || slot.Updated != 0 || !Is3DStored(slot.SlotType))
            continue;
        slot.Position.x += slot.Velocity.x * dt;
        slot.Position.z += slot.Velocity.z * dt;
        if (slot.Buffer)
            slot.Buffer->Set3DParameters(SlotParameters(slot, true));
        slot.Updated = 1;
    }
}

void SoundEngine::RestoreSlot(int slotnum)
{
    SOUND_ASSERT(slotnum >= 0 && slotnum < MAX_SLOTS, "slotnum >= 0 && slotnum < MAX_SLOTS");
    SOUND_ASSERT(SoundSlot[slotnum].IsUsed == 1, "SoundSlot[ slotnum ].IsUsed == 1");
    SOUNDSLOT& slot = SoundSlot[slotnum];
    if (!slot.Buffer)
        return;
    // After the device restores the buffer, its contents are written again from the slot's
    // samples. Frequency, volume and looping are then set again before playing.
    slot.Buffer->Restore();
    FillSlotBuffer(slot);
    slot.Buffer->SetFrequency(slot.Frequency);
    slot.Buffer->SetVolume(VolumeToAttenuation(ScaleVolume(slot.Volume, slot.SoundType)));
    slot.Buffer->Play(slot.Loop == 1);
}

// Stops and drops the buffer and the slot's sample copy. Handle is left as it was, but
// FindSlotOfHandle never matches a slot with IsUsed 0.
void SoundEngine::FreeSlot(int slotnum)
{
    SOUND_ASSERT(slotnum >= 0 && slotnum < MAX_SLOTS, "slotnum >= 0 && slotnum < MAX_SLOTS");
    SOUND_ASSERT(SoundSlot[slotnum].IsUsed == 1, "SoundSlot[ slotnum ].IsUsed == 1");
    SOUNDSLOT& slot = SoundSlot[slotnum];
    if (slot.Buffer)
        slot.Buffer->Stop();
    slot.IsUsed = 0;
    slot.Buffer.reset();
    slot.Buffer3D = false;
    slot.Samples.clear();
}

int SoundEngine::IsSoundHandlePlaying(int handle) const
{
    if (handle == -1)
        return -1;
    return FindSlotOfHandle(handle) == 255 ? -1 : handle;
}

void SoundEngine::StopSoundHandle(int handle)
{
    if (handle == -1)
        return;
    const int s = FindSlotOfHandle(handle);
    if (s != 255)
        FreeSlot(s);
}

void SoundEngine::StopAllSlots()
{
    for (int i = 0; i < MAX_SLOTS; ++i)
        if (SoundSlot[i].IsUsed)
            FreeSlot(i);
}
