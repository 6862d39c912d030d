#pragma once
// The call log of the recording driver (librendrv_record.so). The recording
// driver keeps textures, buffers and the frame buffer in memory, draws
// nothing, and records every call of the interface and of its objects. Tests
// that check what was drawn read the log through these entries (the test
// program links the library, so the engine's binding finds the same copy).
// The log is bounded: past its limits the oldest calls go first, so a program
// can run on the driver for any time; tests read and clear it frame by frame.

#include <cstddef>
#include <cstdint>

constexpr size_t RECORD_DEFAULT_MAX_CALLS = 1000000;
constexpr size_t RECORD_DEFAULT_MAX_BYTES = size_t(256) << 20;

struct RecordedCall {
    const char* Object;  // "driver", "texture", "buffer" or "effect"
    int32_t Slot;        // the operation's slot
    const char* Text;    // operation name and arguments, e.g. "DrawScreenVertices 4 6"
    const void* Data;    // a copy of what the call handed over (vertices, render states, gamma ramp), or null
    size_t Size;         // bytes of Data
};

extern "C" {
// Number of calls recorded since the start or the last clear.
size_t rendrv_record_count();
// Call i (0 = oldest), null past the end.
const RecordedCall* rendrv_record_call(size_t index);
// Forgets the recorded calls (and the count of dropped ones).
void rendrv_record_clear();
// Index of the first call after the last Present: the frame being recorded.
size_t rendrv_record_frame_start();
// Forgets the calls up to the last Present, keeping the frame being recorded.
void rendrv_record_clear_frames();
// Bounds the log to calls and bytes (calls, their text and data; 0 = default).
void rendrv_record_limit(size_t calls, size_t bytes);
// Calls dropped at the bound since the last clear.
size_t rendrv_record_dropped();
}
