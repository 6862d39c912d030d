// The track tiles of the sample game: a 1x1 street tile with a checkpoint,
// vegetation and stunt sets, a 2x2 crossing without vegetation that uses the
// street's sets by reference, the shrub vegetation with its one-mesh model,
// the tile models and a vertex shadow file.

#include <filesystem>

#include "bytewriter.h"
#include "filesave.h"
#include "samplegame.h"
#include "samplescene.h"

namespace {

void Save(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::string error;
    SaveFileWhole(path, bytes, error);
}

void SaveText(const std::string& path, const std::string& text)
{
    Save(path, std::vector<uint8_t>(text.begin(), text.end()));
}

const char* const STREET_BFL = "Brakkon tile object\r\n"
                               "Sample street\r\n"
                               "street.p3d\r\n"
                               "1 1\r\n"
                               "GROUND_FLAT 1\r\n"
                               "NONE\r\n"
                               "0.0\r\n"
                               "0\r\n"
                               "1\r\n"
                               "-8.0 0.0 8.0 0.0\r\n"
                               "1\r\n"
                               "default\r\n"
                               "h1 h2 stop\r\n"
                               "\r\n"
                               "------------------- VEGETATION -------------------\r\n"
                               "\r\n"
                               "2\r\n"
                               "\r\n"
                               "Next: 1\r\n"
                               "shrub.veg\t\t# vegetation file\r\n"
                               "1.00\t\t# probability to set this vegetation at all\r\n"
                               "3.0 -10.0\t\t# X/Z center position\r\n"
                               "4.0 16.0\t\t# X/Z placing extensions\r\n"
                               "auto\t\t# Y position on tile (or 'auto')\r\n"
                               "\r\n"
                               "Next: 2\r\n"
                               "shrub.veg\t\t# vegetation file\r\n"
                               "0.50\t\t# probability to set this vegetation at all\r\n"
                               "17.0 -10.0\t\t# X/Z center position\r\n"
                               "4.0 16.0\t\t# X/Z placing extensions\r\n"
                               "0.5\t\t# Y position on tile (or 'auto')\r\n"
                               "\r\n";

const char* const CROSSING_BFL = "Brakkon tile object\r\n"
                                 "Sample crossing\r\n"
                                 "crossing.p3d\r\n"
                                 "2 2\r\n"
                                 "GROUND_FLAT 0\r\n"
                                 "NONE\r\n"
                                 "0.0\r\n"
                                 "0\r\n"
                                 "0\r\n"
                                 "0\r\n"
                                 "25.0\r\n"
                                 "stop\r\n"
                                 "\r\n"
                                 "------------------- VEGETATION -------------------\r\n"
                                 "\r\n"
                                 "SAME_VEGETATION_AS\r\n"
                                 "street.bfl\r\n";

const char* const STREET_BST = "Brakkon tile's stunt definitions\r\n"
                               "2\r\n"
                               "\r\n"
                               "Next: 1\r\n"
                               "ID: auto\t\t# stunt identifier string (or 'auto')\r\n"
                               "Prev: none\t\t# previous stunt required to be completed (or 'none')\r\n"
                               "10.0 2.0 -4.0\t\t# box 1 center position\r\n"
                               "8.0 4.0 2.0\t\t# box 1 extensions\r\n"
                               "10.0 2.0 -16.0\t\t# box 2 center position\r\n"
                               "8.0 4.0 2.0\t\t# box 2 extensions\r\n"
                               "2.5\t\t# maximum time to pass both boxes\r\n"
                               "500\t\t# score\r\n"
                               "Street run\t\t# stunt name displayed on screen\r\n"
                               "1\t\t# obsolete, should be 1\r\n"
                               "\r\n"
                               "Next: 2\r\n"
                               "ID: street_jump\t\t# stunt identifier string (or 'auto')\r\n"
                               "Prev: !street_!_0\t\t# previous stunt required to be completed (or 'none')\r\n"
                               "10.0 6.0 -8.0\t\t# box 1 center position\r\n"
                               "6.0 2.0 2.0\t\t# box 1 extensions\r\n"
                               "10.0 6.0 -12.0\t\t# box 2 center position\r\n"
                               "6.0 2.0 2.0\t\t# box 2 extensions\r\n"
                               "1.0\t\t# maximum time to pass both boxes\r\n"
                               "1000\t\t# score\r\n"
                               "Street jump\t\t# stunt name displayed on screen\r\n"
                               "1\t\t# obsolete, should be 1\r\n"
                               "\r\n";

const char* const SHRUB_VEG = "Brakkon vegetation\r\n"
                              "shrub\r\n"
                              "shrub.p3d\t\t# P3D model\r\n"
                              "0.8\t\t# min scaling\r\n"
                              "1.4\t\t# max scaling\r\n"
                              "random\t\t# rotation\r\n"
                              "0.1\t\t# sink depth\r\n"
                              "scene/glass.tga\t\t# billboard texture\r\n"
                              "0.0 0.0 1.0 1.0\t\t# billboard u1 v1 u2 v2\r\n"
                              "1.0\t\t# billboard scale\r\n"
                              "groundcol\t\t# rendering color\r\n"
                              "2\t\t# min copies\r\n"
                              "6\t\t# max copies\r\n"
                              "60\t\t# model distance\r\n"
                              "200\t\t# hide distance\r\n"
                              "0\t\t# force to render\r\n"
                              "1\t\t# cast track shadows\r\n"
                              "0\t\t# align to ground\r\n"
                              "0.5\t\t# wind bend\r\n"
                              "1.0\t\t# wind bend speed\r\n";

}  // namespace

void WriteSampleTiles(const std::string& root)
{
    const std::string tiles = root + "/TrkData/Tiles/";
    SaveText(tiles + "street.bfl", STREET_BFL);
    SaveText(tiles + "street.bst", STREET_BST);
    SaveText(tiles + "crossing.bfl", CROSSING_BFL);
    SaveText(root + "/TrkData/Vegetat/shrub.veg", SHRUB_VEG);

    // The street: a flat slab of one field with a kerb, a mesh dropped at
    // random and a lamp.
    SampleP3DModel street;
    street.Extent[0] = 20, street.Extent[1] = 1, street.Extent[2] = 20;
    street.Textures = {"scene/body.tga", "a.tga"};
    street.Lights.push_back({"lamp", {8, 4, 0}, 15, 0xFFE0A0, 1, 0, 1});
    street.Meshes.push_back(SampleBoxMesh("main", 0x7, 0, -0.25f, 0, 10, 0.25f, 10, 0));
    street.Meshes.push_back(SampleBoxMesh("kerb", 0x2, -9.5f, 0.25f, 0, 0.5f, 0.25f, 10, 1));
    street.Meshes.push_back(SampleBoxMesh("rnd5_bin", 0x2, 9, 0.25f, 5, 0.5f, 0.25f, 0.5f, 1));
    Save(root + "/Editor/street.p3d", BuildSampleP3D(street));

    SampleP3DModel crossing;
    crossing.Extent[0] = 40, crossing.Extent[1] = 1, crossing.Extent[2] = 40;
    crossing.Textures = {"scene/body.tga"};
    crossing.Meshes.push_back(SampleBoxMesh("main", 0x7, 0, 0, 0, 20, 0.5f, 20, 0));
    Save(root + "/Editor/crossing.p3d", BuildSampleP3D(crossing));

    // The shrub: one mesh, one texture.
    SampleP3DModel shrub;
    shrub.Extent[0] = 1, shrub.Extent[1] = 2, shrub.Extent[2] = 1;
    shrub.Textures = {"a.tga"};
    shrub.Meshes.push_back(SampleBoxMesh("main", 0x7, 0, 0, 0, 0.5f, 1, 0.5f, 0));
    Save(root + "/Editor/shrub.p3d", BuildSampleP3D(shrub));

    // Vertex shadows of a track holding the street alone: key 0x5EED, three
    // meshes of 8 vertices; the kerb (mesh 2) lies in shadow.
    ByteWriter shadows;
    for (uint32_t v : {0x5EEDu, 24u, 1u, 3u, 8u, 8u, 8u})
        shadows.U32(v);
    shadows.U32(0x0000FF00u);
    Save(root + "/TrkData/Tracks/shadowdata/sample.vsh", shadows.Data());
}
