#pragma once
// BK3DOBJECT: the root of every object of the 3D scene. It gives the object a
// unique name, a class chain of up to eight class names, the object flags that
// tell the world how to file it, a position, an age and a world-space bounding
// box and sphere, and the virtual operations through which the world drives
// every object. An object joins the world in its constructor unless it is made
// with OBJFLAG_NOWORLDMEMBER; it leaves only through the world.

#include <cstdint>

#include "vector.h"

constexpr int MAX_OBJNAME_LENGTH = 64;
constexpr int MAX_CLASS_INHERITS = 8;
constexpr int UNIQUE_NAME_LENGTH = 16;
constexpr const char* CLASSNAME_BK3DOBJECT = "BK3DOBJECT";
constexpr float START_CAMERA_DISTANCE = 10.0f;

// ObjectType bits.
constexpr uint32_t OBJTYPE_POLYGON = 0x01;
constexpr uint32_t OBJTYPE_DYNAMIC = 0x02;
constexpr uint32_t OBJTYPE_PARTICLES = 0x04;
constexpr uint32_t OBJTYPE_SPARKS = 0x08;
constexpr uint32_t OBJTYPE_DEBRIS = 0x10;

// ObjectFlags bits.
constexpr uint16_t OBJFLAG_NOWORLDMEMBER = 0x01;
constexpr uint16_t OBJFLAG_EVERVISIBLE = 0x02;
constexpr uint16_t OBJFLAG_EFFECT = 0x04;
constexpr uint16_t OBJFLAG_POLYGONDATA = 0x08;
constexpr uint16_t OBJFLAG_LINEQUERY = 0x10;
constexpr uint16_t OBJFLAG_EXPLOSIONIMPULSE = 0x20;
constexpr uint16_t OBJFLAG_POOLED = 0x40;

class BK3DOBJECT {
public:
    BK3DOBJECT(const char* name, uint16_t flags);
    virtual ~BK3DOBJECT();
    BK3DOBJECT(const BK3DOBJECT&) = delete;
    BK3DOBJECT& operator=(const BK3DOBJECT&) = delete;

    // Slots 1 to 9.
    virtual void TimeStep(float dt);
    virtual void Render() {}
    virtual void SetPosition(const BK3DVECTOR& pos) = 0;
    virtual void SetPositionXYZ(float x, float y, float z) = 0;
    virtual void Move(float dx, float dy, float dz) = 0;
    virtual void RotateX(const BK3DVECTOR& pivot, float angle) = 0;
    virtual void RotateY(const BK3DVECTOR& pivot, float angle) = 0;
    virtual void RotateZ(const BK3DVECTOR& pivot, float angle) = 0;
    virtual void UpdateBoundingBox() {}

    // Advances the shared 16-letter counter and returns its buffer.
    static const char* GetUniqueName();
    void RegisterClassName(const char* name);
    const char* GetClassName() const;
    bool BelongsTo(const char* name) const;
    const char* GetObjectName() const { return NamePointer; }
    uint16_t GetObjectFlags() const { return ObjectFlags; }
    BK3DVECTOR* GetObjectPosition() { return &Position; }
    void MarkMoved() { Moved = 1; }
    // Only for objects outside the world: the name table is not updated.
    void SetObjectName(const char* name);
    float GetCameraDistance() const { return CameraDistance; }
    void SetCameraDistance(float d) { CameraDistance = d; }
    uint8_t IsVisibleLastFrame() const { return VisibleLastFrame; }
    void ClearVisibleFlag() { VisibleLastFrame = 0; }
    uint8_t IsDeleteRequested() const { return DeleteRequest; }

    uint32_t ObjectType = 0;
    const char* NamePointer = nullptr;
    int32_t NameLength = 0;
    uint32_t NameHash = 0;
    char ObjectName[MAX_OBJNAME_LENGTH] = {};
    uint16_t ObjectFlags = 0;
    const char* ClassName[MAX_CLASS_INHERITS] = {};
    uint8_t Moved = 1;
    uint8_t DeleteRequest = 0;
    uint8_t VisibleLastFrame = 0;
    float CameraDistance = START_CAMERA_DISTANCE;
    BK3DVECTOR Position{0, 0, 0};
    float Age = 0;
    int16_t SectorIndex = -1;
    int16_t LeafSectorIndex = -1;
    BK3DVECTOR BoundsMin{0, 0, 0};
    BK3DVECTOR BoundsMax{0, 0, 0};
    float BoundingRadius = 0;

private:
    void StoreName(const char* name);
};

// For tests: sets the unique-name counter to a 16-letter text.
void SetUniqueNameCounter(const char* letters);
