// The frame: BeginScene opens it, every drawing operation runs while it is
// open, EndScene closes it, PresentFrame shows it.

#include "engine.h"
#include "enginechecks.h"
#include "handle.h"
#include "renderstates.h"

void RendererState::InitRenderBuffers()
{
    RenderEngine& e = Engine();
    e.FogDistance = 500.0f;
    e.PresetTextVertices();
    e.PresetQuads();
    // This resets the current shader pass state and its parameters.
    CurrentPass = SHADERPASS{};
    CurrentPassIndex = 0;
    CurrentShaderType = -1;
    for (float& p : CurrentShaderParams)
        p = 0;
    ReflectionMapParameters = REFLECTIONMAPPARAMETERS{};
    e.InitPolygonRenderBuffers();
}

void RendererState::BeginScene()
{
    RenderEngine& e = Engine();
    // A post-effect target whose size no longer matches the display mode is released, so the next
    // step recreates it.
    if (e.PostEffectTarget) {
        DRIVERMODE mode;
        RenderDriver->GetDisplayMode(&mode, -1);
        SURFACEDESC desc;
        e.PostEffectTarget->GetDescription(&desc);
        if (static_cast<uint32_t>(desc.Width) != mode.Width || static_cast<uint32_t>(desc.Height) != mode.Height) {
            e.PostEffectTarget->Release();
            e.PostEffectTarget = nullptr;
        }
    }
    // A target is created only when a post effect exists and is switched on.
    if (!e.PostEffectTarget && e.PostEffect && e.IsPostEffectOn()) {
        DRIVERMODE mode;
        RenderDriver->GetDisplayMode(&mode, -1);
        e.PostEffectTarget = RenderDriver->CreateRenderTarget(&mode);
    }
    RenderDriver->SetRenderTarget(e.PostEffectTarget);
    // The target is cleared to black at the start of each frame.
    RenderDriver->ClearTarget(0, 1, 0.0f, 0.0f, 0.0f);
    // The scene is marked open and the frame's queues and counters are reset.
    e.SceneInProgress = 1;
    AlphaCacheCount = 0;
    NumCoronaSprites = 0;
    FrameTriangles = 0;
    FrameDrawCalls = 0;
    e.SetupView();
    e.SetupFog();
    // World-space draws without an effect take the frame's view and projection
    // from the render-state block.
    MatrixCopy(SharedRenderStateBlock.View, DriverViewMatrix);
    MatrixCopy(SharedRenderStateBlock.Projection, DriverProjectionMatrix);
}

void RendererState::EndScene()
{
    RenderEngine& e = Engine();
    // Calling EndScene with no open scene is reported through BKERROR.
    if (e.SceneInProgress != 1)
        BKERROR("Error in rendering engine!\nThe scene rendering should be finished,\nalthough there's no scene "
                "running at all!");
    e.RenderScreenLog();
    if (e.StateLogEnabled)
        e.RenderStateLog();
    // The logs draw before the device scene ends; the post effect and video recording run after
    // it.
    RenderDriver->EndDeviceScene();
    if (e.PostEffectTarget)
        e.RenderPostEffect();
    if (e.GetFrameOutputMode() == 1)
        e.RecordVideoFrame();
    // The camera cut is cleared here, so it lasts for only one frame.
    e.Camera.ClearCameraCut();
    e.SceneInProgress = 0;
}

// This is called separately after EndScene.
void RendererState::PresentFrame() { RenderDriver->Present(); }
