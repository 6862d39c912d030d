// The tile the tile viewer's overlays are shown on: gate.bfl, a 1x1 tile with
// an upright checkpoint gate, a main mesh with level-of-detail children and an
// AI node file whose links use every radius and quality and a jump slot; and
// the picture of the overlay's radius discs.

#include <cstdint>
#include <vector>

#include "sampleengine.h"
#include "samplefiles.h"
#include "samplegame.h"
#include "samplescene.h"

namespace {

const char* const GATE_BFL = "Brakkon tile object\r\n"
                             "Checkpoint gate\r\n"
                             "gate.p3d\r\n"
                             "1 1\r\n"
                             "GROUND_FLAT 0\r\n"
                             "NONE\r\n"
                             "0.0\r\n"
                             "0\r\n"
                             "1\r\n"
                             "-6.0 0.0 6.0 8.0\r\n"
                             "0\r\n"
                             "default\r\n"
                             "stop\r\n"
                             "\r\n"
                             "------------------- VEGETATION -------------------\r\n"
                             "\r\n"
                             "NO_VEGETATION\r\n";

const char* const GATE_BAI = "Brakkon AI nodes of the checkpoint gate\r\n"
                             "type u1 veryclose\r\n"
                             "type r1 close\r\n"
                             "type b1 loose\r\n"
                             "type m1 free\r\n"
                             "u1 -> m1 pref\r\n"
                             "m1 -> b1 ok\r\n"
                             "r1 -> m1 bad\r\n"
                             "l1 -> m1 impossible\r\n"
                             "b1 -> u1_jump ok\r\n"
                             "END\r\n";

constexpr int CIRCLE_SIZE = 32;              // pixels of the disc picture's side
constexpr uint32_t CIRCLE_LEVEL = 0x28;      // of 0xFF: a sixth of the radius colour

// The radius discs' picture: one faint grey throughout. The discs are added to
// what lies below them, so even three or four of them over one another stay
// dark enough for the white node names; their outlines are drawn as lines.
// (The overlay maps each of a disc's 16 sectors onto the picture's lower left
// half and its sides onto the picture's edges, so a picture that is not even
// would show spokes and a bright or dark spot at the node.)
std::vector<uint8_t> CirclePicture()
{
    const uint32_t grey = 0xFF000000u | CIRCLE_LEVEL << 16 | CIRCLE_LEVEL << 8 | CIRCLE_LEVEL;
    const std::vector<uint32_t> px(static_cast<size_t>(CIRCLE_SIZE * CIRCLE_SIZE), grey);
    return MakeSampleTGA(CIRCLE_SIZE, CIRCLE_SIZE, px.data());
}

}  // namespace

void WriteSampleTileView(const std::string& root)
{
    const std::string tiles = root + "/TrkData/Tiles/";
    SaveSampleText(tiles + "gate.bfl", GATE_BFL);
    SaveSampleText(tiles + "gate.bai", GATE_BAI);
    SaveSampleFile(root + "/Textures/Intrface/circle.tga", CirclePicture());

    SampleP3DModel gate;
    gate.Extent[0] = 20, gate.Extent[1] = 1, gate.Extent[2] = 20;
    gate.Textures = {"floor5.tga", "comm07.tga"};
    // The slab's top lies a little below the height of the AI nodes (half a unit
    // above the model's bottom), so that their radius discs show over it.
    gate.Meshes.push_back(SampleMainBoxMesh(0, -0.35f, 0, 10, 0.15f, 10, 0));
    gate.Meshes.push_back(SampleBoxMesh("main.0", 0, 0, -0.35f, 0, 10, 0.15f, 10, 0));
    gate.Meshes.push_back(SampleBoxMesh("main.2", 0, 0, -0.35f, 0, 10, 0.15f, 10, 0));
    gate.Meshes.push_back(SampleBoxMesh("post", 0x2, -7, 0.25f, 0, 0.5f, 0.25f, 0.5f, 1));
    SaveSampleFile(root + "/Editor/gate.p3d", BuildSampleP3D(gate));
}
