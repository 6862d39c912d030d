/*
 * Keeps the bookkeeping every scene object shares: the stored name with its length and hash, a
 * process-wide 16-letter unique-name counter, the class chain, joining the world and the per-step
 * sector refresh. The constructor sets Moved, so the first TimeStep of a world member computes its
 * bounds and sector. After that, only MarkMoved brings the refresh back.
 */
#include "object.h"

#include <cstring>

#include "enginechecks.h"
#include "helper.h"
#include "world.h"

namespace {
// Shared by all objects. GetUniqueName advances it before returning, so the first name handed out
// ends in "b".
char UniqueName[UNIQUE_NAME_LENGTH + 1] = "aaaaaaaaaaaaaaaa";
// An empty string marks a free slot in the class chain; the chain is scanned by the first
// character.
const char* const EmptyClassName = "";
}  // namespace

void SetUniqueNameCounter(const char* letters)
{
    // Copies at most 16 letters; the terminator at index 16 cuts any longer text.
    std::strncpy(UniqueName, letters, UNIQUE_NAME_LENGTH);
    UniqueName[UNIQUE_NAME_LENGTH] = 0;
}

BK3DOBJECT::BK3DOBJECT(const char* name, uint16_t flags)
{
    ObjectFlags = flags;
    Position = BK3DVECTOR(0, 0, 0);
    BKASSERT_TEXT(std::strlen(name) < MAX_OBJNAME_LENGTH, "strlen(name) < MAX_OBJNAME_LENGTH");
    ObjectType = 0;
    StoreName(name);
    // Slot 0 always holds the root class name and the rest start empty, so RegisterClassName fills
    // from slot 1 and GetClassName stops at the first empty slot.
    for (int i = 1; i < MAX_CLASS_INHERITS; ++i)
        ClassName[i] = EmptyClassName;
    ClassName[0] = CLASSNAME_BK3DOBJECT;
    DeleteRequest = 0;
    CameraDistance = START_CAMERA_DISTANCE;
    VisibleLastFrame = 0;
    Age = 0;
    BoundsMin = BoundsMax = BK3DVECTOR(0, 0, 0);
    BoundingRadius = 0;
    // The object joins the world inside the base constructor, before any derived constructor has
    // run.
    if (!(ObjectFlags & OBJFLAG_NOWORLDMEMBER)) {
        BKASSERT_TEXT(BKWorld != nullptr, "BKWorld != NULL");
        if (BKWorld)
            BKWorld->AddDynamicObject(this);
    }
    Moved = 1;
    // Both indices stay -1 until TimeStep asks the world for a sector.
    SectorIndex = LeafSectorIndex = -1;
}

BK3DOBJECT::~BK3DOBJECT() = default;

void BK3DOBJECT::StoreName(const char* name)
{
    // The name is cut at the slot's size should a failed check not end the
    // program (a report already in progress).
    std::strncpy(ObjectName, name, MAX_OBJNAME_LENGTH - 1);
    // strncpy leaves no terminator when the name fills the slot, so one is written here.
    ObjectName[MAX_OBJNAME_LENGTH - 1] = 0;
    NamePointer = ObjectName;
    NameLength = static_cast<int32_t>(std::strlen(ObjectName));
    // Length and hash are taken from the stored, possibly cut, name.
    NameHash = static_cast<uint32_t>(StringHash(ObjectName));
}

void BK3DOBJECT::SetObjectName(const char* name)
{
    BKASSERT_TEXT(std::strlen(name) < MAX_OBJNAME_LENGTH, "strlen(name) < MAX_OBJNAME_LENGTH");
    StoreName(name);
}

void BK3DOBJECT::TimeStep(float dt)
{
    Age += dt;
    // Moved is cleared even when no world exists, so the box is then not rebuilt until MarkMoved.
    if (Moved == 1 && !(ObjectFlags & OBJFLAG_NOWORLDMEMBER)) {
        UpdateBoundingBox();
        if (BKWorld)
            BKWorld->FindObjectSector(BoundsMin, BoundsMax, SectorIndex, LeafSectorIndex);
        Moved = 0;
    }
}

const char* BK3DOBJECT::GetUniqueName()
{
    // Counts like an odometer from the last letter: "...az" becomes "...ba", and all "z" wraps
    // back to all "a". Callers share this one buffer, so the next call overwrites the name.
    for (int i = UNIQUE_NAME_LENGTH - 1; i >= 0; --i) {
        if (UniqueName[i] < 'z') {
            ++UniqueName[i];
            break;
        }
        UniqueName[i] = 'a';
    }
    return UniqueName;
}

void BK3DOBJECT::RegisterClassName(const char* name)
{
    int i = 1;
    // Stops at the first empty slot; a name already in the chain is refused with an error.
    while (i < MAX_CLASS_INHERITS && ClassName[i][0] != 0) {
        if (std::strcmp(ClassName[i], name) == 0) {
            BKERRORSTRING("Object error!\nAn object wanted to register a class that has already been registered!\n",
                          "clss", name);
            return;
        }
        ++i;
    }
    // All seven slots after the root are taken, so the name is dropped after the error.
    if (i == MAX_CLASS_INHERITS) {
        BKERRORINT(
            "Object error!\nA class was inherited too much.\nPlease increase the internal value MAX_CLASS_INHERITS.",
            "MAX_CLASS_INHERITS", MAX_CLASS_INHERITS);
        return;
    }
    ClassName[i] = name;
}

const char* BK3DOBJECT::GetClassName() const
{
    BKASSERT_TEXT(std::strcmp(ClassName[0], CLASSNAME_BK3DOBJECT) == 0, "strcmp(ClassName[0],CLASSNAME_BK3DOBJECT)==0");
    // Returns the last filled slot. With only the root present, slot 1 is empty and the result is
    // the root name; with a full chain it is slot 7.
    for (int i = 1; i < MAX_CLASS_INHERITS; ++i)
        if (ClassName[i][0] == 0)
            return ClassName[i - 1];
    return ClassName[MAX_CLASS_INHERITS - 1];
}

bool BK3DOBJECT::BelongsTo(const char* name) const
{
    // Checks the root and each registered name up to the first empty slot.
    for (int i = 0; i < MAX_CLASS_INHERITS && ClassName[i][0] != 0; ++i)
        if (std::strcmp(ClassName[i], name) == 0)
            return true;
    return false;
}
