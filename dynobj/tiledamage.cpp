/*
 * Breaks one mesh of a tile object. DamageMesh picks a sound and a debris kind from the first
 * material flag the mesh carries; an explosive mesh also spawns an explosion and, in the
 * always-particles mode, a fire. It then hides the broken mesh and shows one hidden destroyed mesh
 * whose name IsDamageTwinName pairs with it, then plays the sound and reports to
 * TileDamageCallback. GroundPlane, MeshTexture and TileFileName supply arguments for debris and
 * error text. Every hook is an optional function pointer and is checked before each call.
 */
#include "tiledamage.h"

#include "dynhooks.h"
#include "dynobj.h"
#include "fieldobject.h"
#include "fatalerror.h"
#include "gamedbs.h"
#include "platform/random.h"
#include "renderoptions.h"
#include "vecops.h"

// Null unless set; called last by DamageMesh with the mesh, the value and the object, which may be
// null.
void (*TileDamageCallback)(BK3DMESH* mesh, uint8_t value, BK3DDYNAMICOBJECT* obj) = nullptr;

namespace {

const char* const WINDOWBREAK_PARTICLES = "windowbreak.sys";

// Name for error messages: the field file for field objects, otherwise the model's file name.
String TileFileName(const BK3DPOLYGONOBJECT* tile)
{
    const auto* field = dynamic_cast<const BK3DFIELDOBJECT*>(tile);
    return field ? field->GetFieldFile() : tile->GetP3DFileName();
}

BK3DPLANE GroundPlane(const BK3DPOLYGONOBJECT* tile)
{
    BK3DPLANE plane;
    // Without track 3D data the plane stays default-constructed; otherwise it runs through the
    // ground point below the tile, with d = normal · point.
    if (!DynamicsTrack || !DynamicsTrack->Is3DDataAssociated())
        return plane;
    const BK3DVECTOR& p = tile->Position;
    const BK3DVECTOR point(p.x, DynamicsTrack->GetGroundHeight(p.x, p.z), p.z);
    DynamicsTrack->GetGroundNormal(p.x, p.z, plane.x, plane.y, plane.z);
    plane.d = plane.x * point.x + plane.y * point.y + plane.z * point.z;
    return plane;
}

// The texture of the mesh's first texture group that holds polygons.
String MeshTexture(const BK3DPOLYGONOBJECT* tile, const BK3DMESH& mesh)
{
    int i = 0;
    // Skips texture groups with no polygons; with a null TexGroup the loop stops at index 0, and
    // when no texture is found the result is an empty string.
    while (i < tile->NumTextures && mesh.TexGroup && mesh.TexGroup[i].Count == 0)
        ++i;
    BKASSERT_TEXT(i < tile->NumTextures, "i < NumTextures");
    if (i >= tile->NumTextures)
        return String();
    return tile->ModelTexture[i].Name;
}

void SpawnDebris(const BK3DPOLYGONOBJECT* tile, int type, uint8_t keepTexture, const String& texture,
                 const BK3DVECTOR& position, const BK3DVECTOR& velocity, const BK3DPLANE& ground, BK3DMESH* mesh)
{
    // No debris appears when the hook is missing or returns null; otherwise the debris takes the
    // tile's shadow state and skips its own shadow tests.
    if (!SpawnDebrisHook)
        return;
    BK3DPOLYGONOBJECT* debris = SpawnDebrisHook(type, keepTexture, texture, position, velocity, ground, mesh);
    if (!debris)
        return;
    debris->SetDoInShadowTests(0);
    debris->SetShadowState(tile->InShadow, tile->ShadowFader);
}

}  // namespace

// Compares names from the end, back to and including the last underscore: "wall_a" and "door_a"
// match, "a_b" and "b" do not, and equal names without an underscore match.
bool IsDamageTwinName(const String& a, const String& b)
{
    size_t i = a.size(), j = b.size();
    while (i > 0 && j > 0) {
        const char ca = a[--i], cb = b[--j];
        if (ca != cb)
            return false;
        if (ca == '_')
            return true;
    }
    return i == 0 && j == 0;
}

void DamageMesh(BK3DPOLYGONOBJECT* tile, BK3DMESH* mesh, uint8_t value, BK3DDYNAMICOBJECT* obj)
{
    const BK3DVECTOR velocity = obj ? obj->GetVelocity() : BK3DVECTOR(0, 0, 0);
    // The mesh must lie inside the tile's mesh array; otherwise an error is reported and nothing
    // is changed.
    const int index = static_cast<int>(mesh - tile->Mesh);
    if (!tile->Mesh || index < 0 || index >= tile->NumMeshes) {
        BKERRORSTRING("Mesh to damage does not belong to tile object!", "Field.FieldFile", TileFileName(tile));
        return;
    }
    BK3DVECTOR position = VTransform(tile->WorldMatrix, mesh->LocalPosition);
    const BK3DPLANE ground = GroundPlane(tile);
    const bool allParticles = CurrentParticleMode() == PARTICLES_ALWAYS;
    String sound;
    // The first material flag found, in this order, decides sound and debris; a mesh with none
    // reports an error and stays visible.
    if (mesh->Flags & MESHFLAG_GLASS) {
        sound = BKrand() % 2 == 0 ? "crashes/glsbreak.wav" : "crashes/glsbreak2.wav";
        SpawnDebris(tile, DEBRIS_GLASS, 1, String(), position, velocity, ground, mesh);
        if (allParticles && SpawnParticlesHook)
            SpawnParticlesHook(WINDOWBREAK_PARTICLES, position, ground, WINDOWBREAK_PARTICLE_MODE);
    } else if (mesh->Flags & MESHFLAG_PLASTIC) {
        sound = "crashes/plastic1.wav";
        SpawnDebris(tile, DEBRIS_PLASTIC_METAL, 0, MeshTexture(tile, *mesh), position, velocity, ground, mesh);
    } else if (mesh->Flags & MESHFLAG_WOOD) {
        sound = "crashes/wood1.wav";
        SpawnDebris(tile, DEBRIS_WOOD, 0, MeshTexture(tile, *mesh), position, velocity, ground, mesh);
    } else if (mesh->Flags & MESHFLAG_METAL) {
        sound = "crashes/metal1.wav";
        SpawnDebris(tile, DEBRIS_PLASTIC_METAL, 0, MeshTexture(tile, *mesh), position, velocity, ground, mesh);
    } else if (mesh->Flags & MESHFLAG_EXPLOSIVE) {
        sound = "crashes/metal1.wav";
        SpawnDebris(tile, DEBRIS_PLASTIC_METAL, 0, MeshTexture(tile, *mesh), position, velocity, ground, mesh);
        // The explosion and fire are placed half the mesh height below its transformed position.
        position.y -= mesh->Height * 0.5f;
        if (SpawnExplosionHook)
            SpawnExplosionHook(position, BK3DVECTOR(0, 0, 0), EXPLO_NORMAL,
                               BKValue->GetValue("Missile.ExploImpulse") * TILE_EXPLOSION_IMPULSE_SCALE,
                               TILE_EXPLOSION_RADIUS);
        if (allParticles && SpawnFireHook)
            SpawnFireHook(position, BK3DVECTOR(0, 0, 0), TILE_FIRE_BURN_TIME);
        position.y += mesh->Height * 0.5f;
    } else {
        BKERRORSTRING("Unknown crash material!", "Field.FieldFile", TileFileName(tile));
        return;
    }
    // The broken mesh is hidden, which also stops its collision. The first other mesh that is
    // destroyed-flagged, still hidden and a name twin is shown and made collidable; only one twin
    // is shown per break.
    mesh->Flags &= ~MESHFLAG_VISIBLE;
    for (int m = 0; m < tile->NumMeshes; ++m) {
        BK3DMESH& twin = tile->Mesh[m];
        if (m == index || !(twin.Flags & MESHFLAG_DESTROYED) || (twin.Flags & MESHFLAG_VISIBLE))
            continue;
        if (!IsDamageTwinName(mesh->Name, twin.Name))
            continue;
        twin.Flags |= MESHFLAG_VISIBLE;
        twin.Flags &= ~MESHFLAG_NOCOLLISION;
        break;
    }
    if (PlayCrashSoundHook)
        PlayCrashSoundHook(sound.c_str(), CRASH_DISTANCE_CLASS, &tile->Position, &velocity);
    if (TileDamageCallback)
        TileDamageCallback(mesh, value, obj);
}
