#pragma once
// What the world's render pass needs of the objects it draws through the
// vertex pools instead of their own Render: the track's tile objects derive
// from POOLTILE beside BK3DPOLYGONOBJECT (with AlwaysApplyTransforms 1, so
// their vertices are in world space). The world keeps here whether the tile
// was visible at its last test; the tile fills, shows and hides the clusters
// of its planted copies in pool 1 through the three operations below.

#include <cstdint>

class POOLTILE {
public:
    virtual ~POOLTILE() = default;
    // Once, when the world rebuilds its pools: fill the copies' clusters.
    virtual void BuildPoolCopies() {}
    // Hide the copies that are not to be drawn (all of them while the tile is
    // not visible).
    virtual void HidePoolCopies() {}
    // Show the copies to be drawn this frame (every copy when recompute is 1).
    virtual void ShowPoolCopies(uint8_t /*recompute*/) {}

    uint8_t PoolVisible = 0;
};
