#pragma once
// While one is alive, a failure inside the P3D library throws P3DFailure instead
// of ending the process, so the filter can report it and leave the host running.

#include "p3dmanag2.h"

class P3DFailureTrap {
public:
    P3DFailureTrap() { P3DSetFailureHandler(Keep); }
    ~P3DFailureTrap() { P3DSetFailureHandler(nullptr); }
    P3DFailureTrap(const P3DFailureTrap&) = delete;
    P3DFailureTrap& operator=(const P3DFailureTrap&) = delete;

private:
    static void Keep(const String&) {}
};
