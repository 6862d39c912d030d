// The 3D side of the track: tile objects, drop objects, terrain and boundary
// made from the record, and the editing operations' changes to them.

#include "fatalerror.h"
#include "trackobj.h"

void TRACKOBJECT::Associate3DData(uint8_t, uint8_t, uint8_t, const String&) { BKASSERT(DataAssociated == 0); }

void TRACKOBJECT::Delete3DData()
{
    BKASSERT(DataAssociated == 1);
    DataAssociated = 0;
    DynamicsAssociated = 0;
}

void TRACKOBJECT::PlaceDropObjects() {}
void TRACKOBJECT::PrepareForRestart() {}
BK3DFIELDOBJECT* TRACKOBJECT::GetFieldObject(int16_t, int16_t) const { return nullptr; }
BK3DFIELDOBJECT* TRACKOBJECT::GetFieldObjectByNum(int16_t) const { return nullptr; }
BK3DDYNAMICOBJECT* TRACKOBJECT::GetDropObject(int16_t) const { return nullptr; }
int32_t TRACKOBJECT::CalcGeometryChecksum() const { return 0; }
void TRACKOBJECT::ApplyShiftConstraints() {}
void TRACKOBJECT::FitTerrainToTiles() {}
void TRACKOBJECT::ReplaceTileObject(int, float) {}
void TRACKOBJECT::DeleteTileObject(int) {}
void TRACKOBJECT::CreateTileObject(int, const String&, float) {}
void TRACKOBJECT::CreateDropObject(int) {}
void TRACKOBJECT::DeleteDropObject(int) {}
