// The tile object as the track view of the dynamic objects sees it.
#include "fieldobject.h"

int TileFieldSizeX(const BK3DPOLYGONOBJECT* tile)
{
    const auto* field = dynamic_cast<const BK3DFIELDOBJECT*>(tile);
    return field ? field->GetFieldSizeX() : 1;
}

int TileFieldSizeY(const BK3DPOLYGONOBJECT* tile)
{
    const auto* field = dynamic_cast<const BK3DFIELDOBJECT*>(tile);
    return field ? field->GetFieldSizeY() : 1;
}

BK3DPOLYGONOBJECT* TileAsPolygonObject(BK3DFIELDOBJECT* tile) { return tile; }
