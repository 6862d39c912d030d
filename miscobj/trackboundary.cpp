/*
 * Keeps the track area's width and depth and moves a tiny, invisible box to one camera-direction
 * step ahead of the camera each time step.
 */
#include "trackboundary.h"

#include "engine.h"
#include "fatalerror.h"

TRACKBOUNDARY::TRACKBOUNDARY(const char* name, float trkwidth, float trkheight) : BK3DOBJECT(name, OBJFLAG_EVERVISIBLE)
{
    BKASSERT(trkwidth > 0);
    BKASSERT(trkheight > 0);
    RegisterClassName(CLASSNAME_TRACKBOUNDARY);
    TrkWidth = trkwidth;
    TrkHeight = trkheight;
    // Starts above the centre of the area from x 0 to width and z 0 to -height.
    Position = BK3DVECTOR(TrkWidth * 0.5f, TRACKBOUNDARY_START_HEIGHT, -TrkHeight * 0.5f);
}

void TRACKBOUNDARY::TimeStep(float dt)
{
    if (BKRender) {
        const BK3DVECTOR& c = *BKRender->Camera.GetCameraPosition();
        const BK3DVECTOR d = BKRender->Camera.GetCameraDirection();
        // Moved by the camera direction vector itself, unscaled.
        Position = BK3DVECTOR(c.x + d.x, c.y + d.y, c.z + d.z);
    }
    MarkMoved();
    BK3DOBJECT::TimeStep(dt);
}

void TRACKBOUNDARY::UpdateBoundingBox()
{
    const float h = TRACKBOUNDARY_HALF_BOX;
    BoundsMin = BK3DVECTOR(Position.x - h, Position.y - h, Position.z - h);
    BoundsMax = BK3DVECTOR(Position.x + h, Position.y + h, Position.z + h);
    BoundingRadius = TRACKBOUNDARY_RADIUS;
}
