#pragma once
// The one OpenAL context of the process, shared by the sound device and the
// stream player and opened by whichever comes first (reference counted).
// Only the platform layer's sound files include this.

// 0 when the context is current; 1 no device could be opened, 2 no context.
int AcquireOpenALContext();
void ReleaseOpenALContext();
