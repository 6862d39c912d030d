// The dynamic objects of the sample game: definition files in TrkData/Dynamics
// for a crate, an explosive barrel and a car, their models in the Editor
// folder (the car with a collision mesh of its own; every main mesh is also the
// tracing mesh that line tests against dynamic objects need), and the crash
// sounds.
#include <cmath>
#include <filesystem>

#include "bytewriter.h"
#include "filesave.h"
#include "samplefiles.h"
#include "samplegame.h"
#include "samplescene.h"

namespace {

// A short mono 16-bit 22050 Hz wave: a decaying tone.
std::vector<uint8_t> CrashWave(double hz) { return SampleWaveBytes(SampleTone(hz, 0.1, 10000, 22050, 1), 22050, 1); }

std::string Definition(const std::string& name, const std::string& model, const std::string& material,
                       const std::string& mass, const std::string& centre)
{
    return "# Brakkon dynamic object\r\n" + name + "\t# shown in the editor\r\n" + model + "\r\n" + material + "\r\n" +
           mass + "\r\n" + "Centre of mass:\r\n" + centre + "\r\n";
}

// The sounds a crash can play: collisions of dynamic objects and broken tiles.
const char* const CRASH_SOUNDS[] = {"landing1", "landing2", "crash1",   "crash2",   "crash2w",  "crash3",
                                    "crash4",   "slide1",   "slide2",   "slide3",   "metal1",   "stone1",
                                    "wood1",    "plastic1", "rubber1",  "brknmetl", "brknston", "brknwood",
                                    "brknplas", "glsbreak", "glsbreak2"};

}  // namespace

void WriteSampleDynamics(const std::string& root)
{
    const std::string editor = root + "/Editor/dynamics/";
    const std::string dynamics = root + "/TrkData/Dynamics/";

    SampleP3DModel crate;
    crate.Extent[0] = crate.Extent[1] = crate.Extent[2] = 1;
    crate.Textures = {"scene/body.tga"};
    crate.Meshes.push_back(SampleBoxMesh("main", 0x7, 0, 0, 0, 0.5f, 0.5f, 0.5f, 0));
    SaveSampleFile(editor + "crate.p3d", BuildSampleP3D(crate));

    SampleP3DModel barrel;
    barrel.Extent[0] = 0.8f, barrel.Extent[1] = 1.2f, barrel.Extent[2] = 0.8f;
    barrel.Textures = {"scene/body.tga"};
    barrel.Meshes.push_back(SampleBoxMesh("main", 0x7, 0, 0, 0, 0.4f, 0.6f, 0.4f, 0));
    SaveSampleFile(editor + "barrel.p3d", BuildSampleP3D(barrel));

    // The car collides with its collision mesh (a box of 12 triangles, 18 edges).
    SampleP3DModel car;
    car.Extent[0] = 2, car.Extent[1] = 1.2f, car.Extent[2] = 4.4f;
    car.Textures = {"scene/body.tga"};
    car.Meshes.push_back(SampleBoxMesh("main", 0x7, 0, 0, 0, 1, 0.6f, 2.2f, 0));
    car.Meshes.push_back(SampleBoxMesh("collision", 0x8, 0, 0, 0, 0.9f, 0.5f, 2.0f, 0));
    SaveSampleFile(editor + "car.p3d", BuildSampleP3D(car));

    SaveSampleText(dynamics + "crate.bdo",
                   Definition("Wooden crate", "dynamics/crate.p3d", "Wood", "40.0", "0.0 0.0 0.0"));
    SaveSampleText(dynamics + "barrel.bdo", Definition("Fuel barrel", "dynamics/barrel.p3d",
                                                       "EXPLOSIVE  # goes up on a hit", "60.0", "0.0\r\n-0.1\r\n0.0"));
    SaveSampleText(dynamics + "car.bdo", Definition("Wreck", "dynamics/car.p3d", "CARMETAL", "1200", "0.0 -0.1 0.2"));

    for (const char* sound : CRASH_SOUNDS)
        SaveSampleFile(root + "/Sounds/crashes/" + sound + ".wav", CrashWave(200 + 20.0 * (sound[0] - 'a')));
}
