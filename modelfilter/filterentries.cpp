// The entries the modeller host calls.
#include "filterentries.h"

#include "p3dexport.h"
#include "p3dimport.h"

namespace {

constexpr uint32_t FILTER_CAPABILITIES = 0x106E107A;
constexpr uint32_t FILTER_SUPPORTS = 3;
constexpr uint32_t FILTER_DYNAMICLOADING = 1;
const char* const kFilterExtension = "p3d";
const char* const kFilterMask = "Brakkon (*.p3d)|*.p3d|";

}  // namespace

extern "C" {

// Each entry ignores its numeric arguments and returns a fixed value.
uint32_t Capabilities(uint32_t) { return FILTER_CAPABILITIES; }
uint32_t Supports(uint32_t) { return FILTER_SUPPORTS; }
uint32_t DynamicLoading(uint32_t) { return FILTER_DYNAMICLOADING; }
const char* GetFilterExtension(uint32_t) { return kFilterExtension; }
const char* GetFilterMask(uint32_t) { return kFilterMask; }

// A null file name becomes an empty string; the trailing numbers are ignored.
int32_t Import(const char* fileName, CWnd* parent, tObjectSet* objects, uint32_t, CDirect3D* direct3d, uint32_t,
               uint32_t, uint32_t)
{
    return ImportP3D(fileName ? fileName : "", parent, objects, direct3d);
}

// Like Import, but the check argument is passed on to ExportP3D.
int32_t Export(const char* fileName, CWnd* parent, tObjectSet* objects, uint32_t, CDirect3D* direct3d, uint32_t check,
               uint32_t, uint32_t)
{
    return ExportP3D(fileName ? fileName : "", parent, objects, direct3d, check);
}
}
