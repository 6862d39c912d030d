/*
 * Checks the world's model cache through the shared scene fixture. Looking up a file name returns
 * one master object per distinct name, and names differ by case, so "samplecar.p3d" and
 * "SampleCar.p3d" make two entries. Copies made from a master get their own mesh data but share
 * its textures. The cache's table grows as models are added. Removing an entry moves the last
 * entry into the freed slot, and removing an absent name ends the process with code 255.
 */
#include <gtest/gtest.h>

#include <string>

#include "p3dcache.h"
#include "scenefixture.h"

namespace {

using ModelCache = SceneFixture;

TEST_F(ModelCache, OneMasterCopyPerName)
{
    P3DCacheManager& cache = *BKWorld->P3DCache;
    BK3DPOLYGONOBJECT* a = cache.GetCachedModel("samplecar.p3d");
    EXPECT_EQ(cache.GetCachedModel("samplecar.p3d"), a);
    EXPECT_TRUE(a->BelongsTo(CLASSNAME_CACHEPOLYGONOBJECT));
    EXPECT_FALSE(BKWorld->IsDynamicObject(a));
    BK3DPOLYGONOBJECT* b = cache.GetCachedModel("SampleCar.p3d");
    EXPECT_NE(a, b);
    // Two entries result: each spelling of the file was loaded once.
    EXPECT_EQ(cache.GetNumCacheModels(), 2);
    EXPECT_EQ(a->IsBigObject, 0);
}

TEST_F(ModelCache, CopiesCarryTheModel)
{
    BK3DPOLYGONOBJECT* master = BKWorld->P3DCache->GetCachedModel("samplecar.p3d");
    auto* copy = new BK3DPOLYGONOBJECT("copy", 0);
    CopyFromCachedModel(copy, master, P3DLOAD_ALL, "");
    ASSERT_EQ(copy->NumMeshes, master->NumMeshes);
    EXPECT_EQ(copy->NumLights, 2);
    // The copy's LOD links point into its own mesh array, not into the master's.
    EXPECT_EQ(copy->Mesh[0].LodMesh[0], &copy->Mesh[1]);
    EXPECT_NE(copy->Mesh[0].Vertex, master->Mesh[0].Vertex);
    EXPECT_EQ(copy->UserDataSize, 4u);
    // The master and the copy each hold a reference to the shared body texture, so its count is 2.
    EXPECT_EQ(BKRender->GetTextureRefCount("scene/body.tga"), 2);
    auto* wheel = new BK3DPOLYGONOBJECT("wheel", 0);
    CopyFromCachedModel(wheel, master, P3DLOAD_SELECTION, "wheel");
    EXPECT_EQ(wheel->NumMeshes, 1);  // no ".l4" variant in copies
}

TEST_F(ModelCache, GrowsAndRemovesByMovingTheLast)
{
    P3DCacheManager& cache = *BKWorld->P3DCache;
    BK3DPOLYGONOBJECT* source = cache.GetCachedModel("triangle.p3d");
    // This adds m1 to m32, which is 32 entries on top of triangle.p3d, for 33 in all.
    for (int i = 1; i < 33; ++i)
        cache.AddModelToCache(source, ("m" + std::to_string(i)).c_str());
    EXPECT_EQ(cache.GetNumCacheModels(), 33);
    // With 33 entries the capacity has grown to 64.
    EXPECT_EQ(cache.GetMaxNumCacheModels(), 64);
    EXPECT_STREQ(cache.GetEntry(0).FileName, "triangle.p3d");
    cache.RemoveModelFromCache("triangle.p3d");
    // Entry 0 is refilled with the last entry, m32, and the other entries are not shifted down.
    EXPECT_STREQ(cache.GetEntry(0).FileName, "m32");
    EXPECT_NE(cache.FindCachedModel("m2"), nullptr);
    EXPECT_FALSE(cache.IsModelCached("triangle.p3d"));
    EXPECT_EXIT(cache.RemoveModelFromCache("triangle.p3d"), testing::ExitedWithCode(255), "not in cache");
}

}  // namespace
