#pragma once
// The one OpenAL context of the process, shared by the sound device and the
// stream player and opened by whichever comes first (reference counted).
// Only the platform layer's sound files include this.

#include <functional>

// 0 when the context is current; 1 no device could be opened, 2 no context.
int AcquireOpenALContext();
void ReleaseOpenALContext();

// The stream player's refill, run after every mixed piece of the manual
// output (the feeder thread does not run then); empty to remove it.
void SetOpenALStreamFeeder(std::function<void()> feeder);
