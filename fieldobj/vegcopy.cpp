/*
 * Gives VEGETATIONINSTANCE class-level new and delete backed by one QuickNew pool, plus a release
 * helper and a count of the pool's free records.
 */
#include "vegcopy.h"

#include "vertexcluster.h"

using VegetationPool = QuickNew<VEGETATIONINSTANCE, VEGETATION_POOL_BLOCK>;

void* VEGETATIONINSTANCE::operator new(size_t bytes) { return VegetationPool::Allocate(bytes); }

void VEGETATIONINSTANCE::operator delete(void* p) { VegetationPool::Release(p); }

void ReleaseVegetationInstance(VEGETATIONINSTANCE* copy) { delete copy; }

size_t GetFreeVegetationInstances() { return VegetationPool::GetFreeNum(); }
