#pragma once
// The call log of the recording driver (librendrv_record.so). The recording
// driver keeps textures, buffers and the frame buffer in memory, draws
// nothing, and records every call of the interface and of its objects. Tests
// that check what was drawn read the log through these entries (the test
// program links the library, so the engine's binding finds the same copy).

#include <cstddef>
#include <cstdint>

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
// Forgets the recorded calls.
void rendrv_record_clear();
}
