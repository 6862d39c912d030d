// The world's per-step updates and its per-frame render pass.
#include <algorithm>
#include <vector>

#include "enginechecks.h"
#include "gametimer.h"
#include "object.h"
#include "polyobj.h"
#include "sceneservices.h"
#include "pooltile.h"
#include "vertexpool.h"
#include "world.h"

// Only objects belonging to this class get the screen-rectangle test in IsObjectVisible.
constexpr const char* CLASSNAME_BK3DDYNAMICOBJECT = "BK3DDYNAMICOBJECT";

namespace {

// Particle and debris effects, except sparks, are advanced by render frame time rather than by the
// fixed timer step.
bool IsFrameTimedEffect(const BK3DOBJECT* o)
{
    return (o->ObjectType & (OBJTYPE_PARTICLES | OBJTYPE_DEBRIS)) && !(o->ObjectType & OBJTYPE_SPARKS);
}

float FrameTime() { return BKRender ? BKRender->GetFrameTime() : 0.0f; }

constexpr size_t FRAME_LIST_ROOM = 10000;

}  // namespace

// Each object is stepped in its slot, then deleted with destroy if it set DeleteRequest. Without a
// GameTimer the step is 0.01. Frame-timed effects skip their step while 0.02 or more of timer time
// is pending, and take the fixed step when the time factor is 0.
void BK3DWORLD::UpdateDynamicObjects()
{
    const float step = GameTimer ? GameTimer->GetTimerStep() : 0.01f;
    for (int i = 0; i < MAX_DYNAMICS - 1; ++i) {
        BK3DOBJECT* o = DynamicObject[i];
        if (!o)
            continue;
        if (IsFrameTimedEffect(o) && GameTimer && GameTimer->GetTimeFactor() != 0) {
            if (GameTimer->GetPending() < FRAME_TIMED_PENDING)
                o->TimeStep(FrameTime() * GameTimer->GetTimeFactor());
        } else {
            o->TimeStep(step);
        }
        if (DynamicObject[i] && DynamicObject[i]->DeleteRequest)
            DeleteObject(DynamicObject[i]->ObjectName, true);
    }
}

// Static objects always step with zero time.
void BK3DWORLD::UpdateStaticObjects()
{
    for (int s = 0; s < NumSectors; ++s)
        for (int j = 0; j < Sector[s].NumStaticObjects; ++j) {
            BK3DOBJECT* o = Sector[s].StaticObject[j];
            o->TimeStep(0.0f);
            if (o->DeleteRequest) {
                DeleteObject(o->ObjectName, true);
                --j;  // the sector's last object moved into this place
            }
        }
}

void BK3DWORLD::UpdateOffWorldObjects()
{
    for (int i = 0; i < MAX_OFFWORLDS - 1; ++i) {
        BK3DOBJECT* o = OffWorldObject[i];
        if (!o)
            continue;
        o->TimeStep(0.0f);
        if (OffWorldObject[i] && OffWorldObject[i]->DeleteRequest)
            DeleteObject(OffWorldObject[i]->ObjectName, true);
    }
}

// Returns 0 for hidden and 2 for visible, and always 2 when no renderer exists. Before the sphere
// test reads it, the squared x-z camera distance is stored on the object.
int BK3DWORLD::IsObjectVisible(BK3DOBJECT* obj) const
{
    if (!BKRender)
        return 2;
    const BK3DVECTOR& c = *BKRender->Camera.GetCameraPosition();
    const float dx = c.x - obj->Position.x, dz = c.z - obj->Position.z;
    obj->CameraDistance = dx * dx + dz * dz;
    if (!BKRender->IsSphereVisible(obj->Position, obj->BoundingRadius, &obj->CameraDistance, 0))
        return 0;
    if (!obj->BelongsTo(CLASSNAME_BK3DDYNAMICOBJECT))
        return 2;
    const float* m = BKRender->ViewProjScreen;
    const float width = BKRender->CurrVMode ? BKRender->CurrVMode->Width : 0;
    const float height = BKRender->CurrVMode ? BKRender->CurrVMode->Height : 0;
    auto project = [&](const BK3DVECTOR& p, float& x, float& y) {
        const float w = p.x * m[3] + p.y * m[7] + p.z * m[11] + m[15];
        x = (p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12]) / w;
        y = (p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13]) / w;
    };
    float x, y;
    project(obj->Position, x, y);
    // A centre on screen settles it. Otherwise the world box corners of a polygon object are
    // projected and their bounding rectangle is tested. Example: corners spanning x from -50 to 30
    // on an 800-wide screen give maxX 30, which is not below 0, so the object stays visible.
    if (x > 0 && x < width && y > 0 && y < height)
        return 2;
    auto* poly = dynamic_cast<BK3DPOLYGONOBJECT*>(obj);
    if (!poly)
        return 2;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < BOX_CORNERS; ++i) {
        project(poly->WorldBox.Point[i], x, y);
        if (i == 0 || x < minX)
            minX = x;
        if (i == 0 || x > maxX)
            maxX = x;
        if (i == 0 || y < minY)
            minY = y;
        if (i == 0 || y > maxY)
            maxY = y;
    }
    if (maxX < 0 || maxY < 0 || minX > width || minY > height)
        return 0;
    return 2;
}

// A dynamic object with polygon data that does not belong to the polygon class is reported by
// name, and the dynamic objects after it keep their timers.
void BK3DWORLD::ResetLodTimers()
{
    auto reset = [](BK3DOBJECT* o) {
        if (auto* p = dynamic_cast<BK3DPOLYGONOBJECT*>(o))
            p->ResetLodTimer();
    };
    for (BK3DOBJECT* o : OffWorldObject)
        if (o)
            reset(o);
    for (int s = 0; s < NumSectors; ++s)
        for (int j = 0; j < Sector[s].NumStaticObjects; ++j)
            reset(Sector[s].StaticObject[j]);
    for (BK3DOBJECT* o : DynamicObject) {
        if (!o || !(o->ObjectFlags & OBJFLAG_POLYGONDATA))
            continue;
        if (!o->BelongsTo(CLASSNAME_BK3DPOLYGONOBJECT)) {
            BKERROR(o->ObjectName);
            return;
        }
        reset(o);
    }
}

// Sorts pool tiles into this frame's visible and invisible lists and updates their vertex-pool
// clusters. Tiles are tested round-robin: with stride 5 and 12 tiles, a frame with TileCounter 2
// tests only tiles 2 and 7, and the other tiles keep their clusters as they were.
void BK3DWORLD::UpdatePoolTiles(uint8_t recompute)
{
    VisibleTiles.clear();
    InvisibleTiles.clear();
    if (VisibleTiles.capacity() < FRAME_LIST_ROOM) {
        VisibleTiles.reserve(FRAME_LIST_ROOM);
        InvisibleTiles.reserve(FRAME_LIST_ROOM);
    }
    if (RecomputeVisibility) {
        // Collected anew: tiles made or deleted since the last collection.
        PoolObjects.clear();
        for (int s = 0; s < NumSectors; ++s)
            for (int j = 0; j < Sector[s].NumStaticObjects; ++j) {
                auto* p = dynamic_cast<BK3DPOLYGONOBJECT*>(Sector[s].StaticObject[j]);
                if (p && dynamic_cast<POOLTILE*>(p) && p->AlwaysApplyTransforms)
                    PoolObjects.push_back(p);
            }
    }
    unsigned stride = TILE_TEST_STRIDE;
    // A recompute, a camera cut or a frame slower than 0.2 tests every tile this frame; with
    // stride 1 the counter always wraps to 0.
    if (RecomputeVisibility || (BKRender && BKRender->Camera.IsCameraCut()) || FrameTime() > SLOW_FRAME_TIME)
        stride = 1;
    if (++TileCounter >= stride)
        TileCounter = 0;
    const BK3DVECTOR camera = BKRender ? *BKRender->Camera.GetCameraPosition() : BK3DVECTOR(0, 0, 0);
    for (size_t k = TileCounter; k < PoolObjects.size(); k += stride) {
        BK3DPOLYGONOBJECT* o = PoolObjects[k];
        POOLTILE* tile = dynamic_cast<POOLTILE*>(o);
        const float dx = camera.x - o->Position.x, dz = camera.z - o->Position.z;
        o->CameraDistance = dx * dx + dz * dz;
        // During a recompute every tested tile counts as visible.
        if (IsObjectVisible(o) || RecomputeVisibility) {
            o->SelectLodMeshes();
            VisibleTiles.push_back(o);
            tile->PoolVisible = 1;
        } else {
            InvisibleTiles.push_back(o);
            tile->PoolVisible = 0;
        }
    }
    // On a recompute, clusters are first allocated for every mesh of every tile; then the keep
    // marks are cleared and the pool copies built.
    if (RecomputeVisibility) {
        for (BK3DPOLYGONOBJECT* o : PoolObjects)
            for (int m = 0; m < o->NumMeshes; ++m)
                AllocateMeshClusters(o->Mesh[m], *o);
        for (BK3DPOLYGONOBJECT* o : PoolObjects) {
            for (int m = 0; m < o->NumMeshes; ++m)
                if (o->Mesh[m].Flags & MESHFLAG_VISIBLE)
                    SetMeshClustersKeep(*o->Mesh[m].CurrentLod, *o, 0);
            dynamic_cast<POOLTILE*>(o)->BuildPoolCopies();
        }
    }
    // Keep marks go on visible meshes first. Then the unkept clusters of all tested tiles are
    // hidden, and finally the kept ones are shown.
    for (BK3DPOLYGONOBJECT* o : VisibleTiles)
        for (int m = 0; m < o->NumMeshes; ++m)
            if (o->Mesh[m].Flags & MESHFLAG_VISIBLE)
                SetMeshClustersKeep(*o->Mesh[m].CurrentLod, *o, 1);
    for (const std::vector<BK3DPOLYGONOBJECT*>* list : {&InvisibleTiles, &VisibleTiles})
        for (BK3DPOLYGONOBJECT* o : *list) {
            for (int m = 0; m < o->NumMeshes; ++m)
                HideUnkeptMeshClusters(o->Mesh[m], *o);
            dynamic_cast<POOLTILE*>(o)->HidePoolCopies();
        }
    for (BK3DPOLYGONOBJECT* o : VisibleTiles) {
        for (int m = 0; m < o->NumMeshes; ++m)
            if (o->Mesh[m].Flags & MESHFLAG_VISIBLE)
                ShowKeptMeshClusters(*o->Mesh[m].CurrentLod, *o);
        dynamic_cast<POOLTILE*>(o)->ShowPoolCopies(recompute);
    }
}

// The recompute flag is read once at entry because it is cleared at the end. Off-world objects
// draw first, then pass 0 of both pools, then dynamic objects, then pass 1 of both pools with
// depth writes off.
void BK3DWORLD::RenderWorld()
{
    const uint8_t recompute = RecomputeVisibility;
    if (BKRender) {
        SetViewConeFromCamera(BKRender->Camera);
        if (BKRender->Camera.IsCameraCut())
            ResetLodTimers();
    }
    for (int i = 0; i < MAX_OFFWORLDS - 1; ++i) {
        BK3DOBJECT* o = OffWorldObject[i];
        if (!o)
            continue;
        if (RecomputeVisibility || !BKRender ||
            BKRender->IsSphereVisible(o->Position, o->BoundingRadius, &o->CameraDistance, 0))
            o->Render();
    }
    FlushAlphaCache();
    UpdatePoolTiles(recompute);
    RenderVertexPool(VertexPool[0], 0);
    RenderVertexPool(VertexPool[1], 0);
    for (int i = 0; i < MAX_DYNAMICS - 1; ++i) {
        BK3DOBJECT* o = DynamicObject[i];
        if (!o)
            continue;
        if (IsObjectVisible(o) || RecomputeVisibility) {
            o->VisibleLastFrame = 1;
            o->Render();
        } else {
            o->VisibleLastFrame = 0;
        }
    }
    if (BKRender)
        BKRender->SetZWriteEnable(0);
    RenderVertexPool(VertexPool[0], 1);
    RenderVertexPool(VertexPool[1], 1);
    if (BKRender)
        BKRender->SetZWriteEnable(1);
    FlushTextureBatches();
    FlushAlphaCache();
    FlushCoronaSprites();
    RecomputeVisibility = 0;
}
