/*
 * Provides a minimal BK3DOBJECT for scene tests. Its move and rotate calls do nothing and its
 * position setters write Position directly. Its bounding box is a cube reaching `half` on each
 * axis around Position. It counts box updates per object and destructions in a static shared by
 * every instance.
 */
#pragma once
// A plain scene object for tests: its box reaches `half` around its position.

#include "object.h"

class TestObject : public BK3DOBJECT {
public:
    // Shared by every instance and never reset by the class, so a reader compares values taken
    // before and after.
    static inline int Destroyed = 0;
    ~TestObject() override { ++Destroyed; }
    TestObject(const char* name, uint16_t flags) : BK3DOBJECT(name, flags) {}
    void SetPosition(const BK3DVECTOR& p) override { Position = p; }
    void SetPositionXYZ(float x, float y, float z) override { Position = BK3DVECTOR(x, y, z); }
    // Moves and rotations are ignored, so only the setters change Position.
    void Move(float, float, float) override {}
    void RotateX(const BK3DVECTOR&, float) override {}
    void RotateY(const BK3DVECTOR&, float) override {}
    void RotateZ(const BK3DVECTOR&, float) override {}
    void UpdateBoundingBox() override
    {
        ++boxUpdates;
        BoundsMin = BK3DVECTOR(Position.x - half, Position.y - half, Position.z - half);
        BoundsMax = BK3DVECTOR(Position.x + half, Position.y + half, Position.z + half);
    }
    int boxUpdates = 0;
    float half = 1;
};
