#pragma once
// A render driver that does nothing: every operation is empty and every object
// it could make is none. Test drivers derive from it and override only what
// their test looks at.

#include "rendrvinterface.h"

class NullRenderDriver : public RenderDriverInterface {
public:
    void Shutdown() override {}
    void SetGammaRamp(const uint16_t*) override {}
    uint8_t SetDisplayMode(const DRIVERMODE*) override { return 0; }
    int32_t GetDisplayMode(DRIVERMODE*, int32_t) override { return 1; }
    void PlayVideoFile(const char*, uint32_t, float, float) override {}
    float GetInterfaceVersion() override { return RENDRV_INTERFACE_VERSION; }
    DriverTexture* CreateTextureFromFile(const char*, uint8_t) override { return nullptr; }
    DriverEffect* CreateEffect(const char*, const char*) override { return nullptr; }
    DriverTexture* CreateTexture(uint32_t, uint32_t, const SURFACEDESC*) override { return nullptr; }
    DriverBuffer* CreateBuffer(uint32_t, uint32_t) override { return nullptr; }
    DriverRenderTarget* CreateRenderTarget(const DRIVERMODE*) override { return nullptr; }
    void SetRenderTarget(DriverRenderTarget*) override {}
    void ClearTarget(uint32_t, uint32_t, float, float, float) override {}
    void EndDeviceScene() override {}
    void Present() override {}
    void* LockFrameBuffer(SURFACEDESC*) override { return nullptr; }
    void UnlockFrameBuffer() override {}
    void ApplyRenderStateBlock(const RASTERSTATE*) override {}
    void DrawScreenVertices(const SCREENVERTEX*, uint32_t, uint32_t) override {}
    void DrawVertices(const DUALTEXVERTEX*, uint32_t, uint32_t) override {}
};
