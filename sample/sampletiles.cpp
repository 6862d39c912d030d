// The track tiles of the sample game: a 1x1 street tile with a checkpoint,
// vegetation and stunt sets, a 2x2 crossing without vegetation that uses the
// street's sets by reference, the shrub vegetation with its one-mesh model,
// the tile models and a vertex shadow file; the default field with its
// corner marker, the fern billboard plant, AI node files of the street (1x1)
// and the crossing (2x2), and the textures the tile object varies.

#include <filesystem>

#include "bytewriter.h"
#include "filesave.h"
#include "samplefiles.h"
#include "samplegame.h"
#include "sampleengine.h"
#include "samplescene.h"

namespace {

// The street tile's lines in the order the tile format reads them: name, model, a size of 1 by 1
// fields, ground, hill replacement, then a checkpoint flag of 1 followed by the same four numbers
// the generated tiles in sampletrack.cpp write for a checkpoint. The constraint line is "h1 h2
// stop". The vegetation block gives a count of 2 and then one "Next: n" entry per set. The shrub
// is always placed (1.00), and the fern is placed in about half of the tiles (0.50), at centres 14
// apart in X.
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
                               "fern.veg\t\t# vegetation file\r\n"
                               "0.50\t\t# probability to set this vegetation at all\r\n"
                               "17.0 -10.0\t\t# X/Z center position\r\n"
                               "4.0 16.0\t\t# X/Z placing extensions\r\n"
                               "0.5\t\t# Y position on tile (or 'auto')\r\n"
                               "\r\n";

// The crossing has 2 by 2 fields and a checkpoint flag of 0, so no line of checkpoint numbers
// follows. It writes 25.0 where the other tiles write "default", and its constraints are only
// "stop". SAME_VEGETATION_AS makes it take the entries of street.bfl instead of listing its own,
// so changes to the street's vegetation also show on the crossing.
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

// The count 2 must match the two "Next:" blocks. Each stunt is two boxes, given as a centre and
// extensions, and a time limit for passing both. In the first, the box centres lie at z -4 and
// -16, 12 apart, within 2.5 s, which is at least 4.8 units per second between them. The second
// sits higher (y 6), with centres 4 apart within 1.0 s. It carries an explicit ID and names a
// required previous stunt, where the first uses "auto" and "none".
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

// The shrub's model is shrub.p3d, written further down with an extent of 1 by 2 by 1. Unlike the
// fern, it casts track shadows (1) and is not forced to render (0). Its model distance of 60 lies
// below its hide distance of 200.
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

// The billboard plant: a flat model seen as its billboard from a few units on.
const char* const FERN_VEG = "Brakkon vegetation\r\n"
                             "fern\r\n"
                             "fern.p3d\t\t# P3D model\r\n"
                             "0.6\t\t# min scaling\r\n"
                             "1.0\t\t# max scaling\r\n"
                             "random90deg\t\t# rotation\r\n"
                             "0.0\t\t# sink depth\r\n"
                             "fern.tga\t\t# billboard texture\r\n"
                             "0.0 0.0 1.0 1.0\t\t# billboard u1 v1 u2 v2\r\n"
                             "1.5\t\t# billboard scale\r\n"
                             "bright\t\t# rendering color\r\n"
                             "1\t\t# min copies\r\n"
                             "3\t\t# max copies\r\n"
                             "0\t\t# model distance\r\n"
                             "150\t\t# hide distance\r\n"
                             "1\t\t# force to render\r\n"
                             "0\t\t# cast track shadows\r\n"
                             "0\t\t# align to ground\r\n"
                             "0.2\t\t# wind bend\r\n"
                             "0.8\t\t# wind bend speed\r\n";

// The default tile: a floor slab with a marker block in its (+x, +z) corner,
// no vegetation, no node or stunt file.
const char* const FIELD_BFL = "Brakkon tile object\r\n"
                              "Default field\r\n"
                              "field.p3d\r\n"
                              "1 1\r\n"
                              "GROUND_FLAT 0\r\n"
                              "NONE\r\n"
                              "0.0\r\n"
                              "0\r\n"
                              "0\r\n"
                              "0\r\n"
                              "default\r\n"
                              "stop\r\n"
                              "\r\n"
                              "------------------- VEGETATION -------------------\r\n"
                              "\r\n"
                              "NO_VEGETATION\r\n";

// AI nodes of the street: "type" lines give a node a radius word, and link lines join two nodes
// with <-> (both ways) or -> (one way) plus a quality word; END closes the list. The four
// qualities pref, ok, bad and impossible each appear once. The second type line is written in
// upper and mixed case, and the last link's target carries a "_lift" suffix.
const char* const STREET_BAI = "Brakkon AI nodes of the sample street\r\n"
                               "type u1 close\t\t# a tight entry\r\n"
                               "TYPE M1 Loose\r\n"
                               "u1 <-> m1 pref\r\n"
                               "m1 -> b1 ok\r\n"
                               "b1 -> m1 bad\r\n"
                               "l1 -> r1_lift impossible\r\n"
                               "END\r\n";

// The crossing's nodes run to m4 for its 2 by 2 area. It adds the reverse arrow <- (b2 <- m4) and
// a source node with a "_jump" suffix to the forms the street uses.
const char* const CROSSING_BAI = "Brakkon AI nodes of the sample crossing\r\n"
                                 "type m1 free\r\n"
                                 "u1 -> m1 pref\r\n"
                                 "m1 <-> m2 ok\r\n"
                                 "m2 -> r1 pref\r\n"
                                 "b2 <- m4 bad\r\n"
                                 "m3_jump -> l2 ok\r\n"
                                 "END\r\n";

// The road slab of the street and the crossing in model coordinates (the
// models are 1 high, from -0.5 to 0.5): 0.3 thick from the bottom, its top 0.2
// below the AI nodes.
constexpr float ROAD_HALF = 0.15f;
// With ROAD_HALF 0.15 this is -0.35, so a box centred here with half height 0.15 spans -0.5 to
// -0.2 and rests on the model's bottom.
constexpr float ROAD_MIDDLE = -0.5f + ROAD_HALF;
// -0.5 + 0.3 = -0.2. Meshes standing on the road are centred at ROAD_TOP plus their own half
// height, so their bottoms meet this top.
constexpr float ROAD_TOP = -0.5f + 2 * ROAD_HALF;

// Fills a size by size picture with one ARGB colour (size 8 gives 64 pixels), encodes it with
// MakeSampleTGA and saves it at path.
void Picture(const std::string& path, int size, uint32_t argb)
{
    std::vector<uint32_t> px(static_cast<size_t>(size * size), argb);
    SaveSampleFile(path, MakeSampleTGA(size, size, px.data()));
}

}  // namespace

// Writes the text definitions first, then the textures, then the models into Editor and last the
// vertex shadow file. Every path is root plus a fixed relative path with forward slashes.
void WriteSampleTiles(const std::string& root)
{
    // The .bfl, .bst and .bai files share this folder, and a tile's stunt and AI files carry the
    // tile's base name.
    const std::string tiles = root + "/TrkData/Tiles/";
    SaveSampleText(tiles + "street.bfl", STREET_BFL);
    SaveSampleText(tiles + "street.bst", STREET_BST);
    SaveSampleText(tiles + "crossing.bfl", CROSSING_BFL);
    // These names match the "shrub.veg" and "fern.veg" entries in STREET_BFL's vegetation block.
    SaveSampleText(root + "/TrkData/Vegetat/shrub.veg", SHRUB_VEG);
    SaveSampleText(root + "/TrkData/Vegetat/fern.veg", FERN_VEG);
    SaveSampleText(tiles + "field.bfl", FIELD_BFL);
    SaveSampleText(tiles + "street.bai", STREET_BAI);
    SaveSampleText(tiles + "crossing.bai", CROSSING_BAI);

    // The textures the tile object varies, a tree-material texture and the fern.
    const std::string textures = root + "/Textures/";
    // Each entry becomes an 8 by 8 picture of its one colour. The names include every texture the
    // models below list by plain name, except a.tga and the scene/ ones.
    const struct {
        const char* name;
        uint32_t argb;
    } pictures[] = {
        {"floor1.tga", 0xFF30A040},  {"floor5.tga", 0xFF808080},   {"concflr.tga", 0xFFA0A0A0},
        {"street3.tga", 0xFF404040}, {"crossing.tga", 0xFF505050}, {"street6.tga", 0xFF606060},
        {"comm01.tga", 0xFF2060E0},  {"comm02.tga", 0xFF2060E0},   {"comm03.tga", 0xFF2060E0},
        {"comm04.tga", 0xFF2060E0},  {"comm05.tga", 0xFF2060E0},   {"comm06.tga", 0xFF2060E0},
        {"comm07.tga", 0xFFE0E020},  {"comm08.tga", 0xFFE08020},   {"decals1.tga", 0xFFE02020},
        {"decals2.tga", 0xFFE02080}, {"tree.tga", 0xFF208020},     {"fern.tga", 0xFF40C040},
    };
    for (const auto& p : pictures)
        Picture(textures + p.name, 8, p.argb);
    // Writes a short text beside tree.tga: two empty lines, then "tree" and "diffuse".
    SaveSampleText(textures + "tree.tex", "\r\n\r\ntree\r\ndiffuse\r\n");

    // The default field: slab and corner marker.
    SampleP3DModel field;
    // 20 by 20 in X and Z covers one field, the same as the street's slab. The crossing's 40
    // covers its 2 by 2 fields, with 2 × 20 = 40.
    field.Extent[0] = 20, field.Extent[1] = 1, field.Extent[2] = 20;
    field.Textures = {"floor1.tga", "decals1.tga"};
    // SampleBoxMesh takes a name, a flag word, a centre, half extents and a texture index, as
    // BoxModel in sampletrack.cpp shows. Here the slab's centre -0.25 with half 0.25 spans y -0.5
    // to 0, and its half width 10 gives 20.
    field.Meshes.push_back(SampleBoxMesh("main", 0x7, 0, -0.25f, 0, 10, 0.25f, 10, 0));
    // Centre 6 with half 3 spans 3 to 9 in X and Z, and 0 to 0.5 in Y, on top of the slab. Texture
    // 1 is decals1.tga.
    field.Meshes.push_back(SampleBoxMesh("marker", 0x2, 6, 0.25f, 6, 3, 0.25f, 3, 1));
    SaveSampleFile(root + "/Editor/field.p3d", BuildSampleP3D(field));

    SampleP3DModel fern;
    // The box's half extents 0.5, 0.5 and 0.1 give exactly this 1 by 1 by 0.2 extent.
    fern.Extent[0] = 1, fern.Extent[1] = 1, fern.Extent[2] = 0.2f;
    fern.Textures = {"fern.tga"};
    fern.Meshes.push_back(SampleBoxMesh("main", 0x7, 0, 0, 0, 0.5f, 0.5f, 0.1f, 0));
    SaveSampleFile(root + "/Editor/fern.p3d", BuildSampleP3D(fern));

    // The street: a flat slab of one field with a kerb, a mesh dropped at
    // random and a lamp. As on the game's tiles, the road lies a little below
    // the height of the AI nodes (half a unit above the model's bottom), so
    // that tileview shows the links over it.
    SampleP3DModel street;
    street.Extent[0] = 20, street.Extent[1] = 1, street.Extent[2] = 20;
    // Mesh texture indices count into this list: 0 is scene/body.tga, 1 is a.tga and 2 is
    // comm07.tga.
    street.Textures = {"scene/body.tga", "a.tga", "comm07.tga"};
    street.Lights.push_back({"lamp", {8, 4, 0}, 15, 0xFFE0A0, 1, 0, 1});
    street.Meshes.push_back(SampleMainBoxMesh(0, ROAD_MIDDLE, 0, 10, ROAD_HALF, 10, 0));
    // Centre -9.5 with half 0.5 puts the kerb from -10 to -9 in X, along the slab's edge. Its half
    // length of 10 runs the whole tile in Z, and y spans -0.2 to 0.3.
    street.Meshes.push_back(SampleBoxMesh("kerb", 0x2, -9.5f, ROAD_TOP + 0.25f, 0, 0.5f, 0.25f, 10, 2));
    // The bin spans 8.5 to 9.5 in X and 4.5 to 5.5 in Z, with texture 1 (a.tga).
    street.Meshes.push_back(SampleBoxMesh("rnd5_bin", 0x2, 9, ROAD_TOP + 0.25f, 5, 0.5f, 0.25f, 0.5f, 1));
    SaveSampleFile(root + "/Editor/street.p3d", BuildSampleP3D(street));

    SampleP3DModel crossing;
    crossing.Extent[0] = 40, crossing.Extent[1] = 1, crossing.Extent[2] = 40;
    // The road uses index 0, and indices 1 to 6 are used once each, by sign, board, walk, decal,
    // tree and paving in that order.
    crossing.Textures = {"scene/body.tga", "comm01.tga", "comm08.tga", "floor5.tga",
                         "decals2.tga",    "tree.tga",   "comm07.tga"};
    // The same road slab as the street's, and what stands on it.
    crossing.Meshes.push_back(SampleMainBoxMesh(0, ROAD_MIDDLE, 0, 20, ROAD_HALF, 20, 0));
    // Centre ROAD_TOP + 1 = 0.8 with half 1 spans -0.2 to 1.8.
    crossing.Meshes.push_back(SampleBoxMesh("sign", 0x2, -15, ROAD_TOP + 1, 15, 1, 1, 0.2f, 1));
    crossing.Meshes.push_back(SampleBoxMesh("board", 0x2, 15, ROAD_TOP + 1, 15, 1, 1, 0.2f, 2));
    // The walk and the two flat pieces after it are 0.1 thick, from -0.2 to -0.1.
    crossing.Meshes.push_back(SampleBoxMesh("walk", 0x2, 0, ROAD_TOP + 0.05f, 15, 4, 0.05f, 2, 3));
    crossing.Meshes.push_back(SampleBoxMesh("decal", 0x2, 0, ROAD_TOP + 0.05f, -15, 2, 0.05f, 2, 4));
    // Centre 2.8 with half 3 spans -0.2 to 5.8.
    crossing.Meshes.push_back(SampleBoxMesh("tree", 0x2, -15, ROAD_TOP + 3, -15, 2, 3, 2, 5));
    crossing.Meshes.push_back(SampleBoxMesh("paving", 0x2, 15, ROAD_TOP + 0.05f, -15, 2, 0.05f, 2, 6));
    // The two random meshes use texture 0, like the road.
    crossing.Meshes.push_back(SampleBoxMesh("rnd0_cone", 0x2, 5, ROAD_TOP + 0.5f, 5, 0.3f, 0.5f, 0.3f, 0));
    crossing.Meshes.push_back(SampleBoxMesh("rnd9_post", 0x2, -5, ROAD_TOP + 1, 5, 0.2f, 1, 0.2f, 0));
    crossing.Lights.push_back({"corner", {18, 5, 18}, 12, 0xA0C0FF, 1, 0, 1});
    SaveSampleFile(root + "/Editor/crossing.p3d", BuildSampleP3D(crossing));

    // The shrub: one mesh, one texture.
    SampleP3DModel shrub;
    // The mesh's half extents 0.5, 1 and 0.5 give this 1 by 2 by 1 extent.
    shrub.Extent[0] = 1, shrub.Extent[1] = 2, shrub.Extent[2] = 1;
    shrub.Textures = {"a.tga"};
    shrub.Meshes.push_back(SampleBoxMesh("main", 0x7, 0, 0, 0, 0.5f, 1, 0.5f, 0));
    SaveSampleFile(root + "/Editor/shrub.p3d", BuildSampleP3D(shrub));

    // Vertex shadows of a track holding the street alone: key 0x5EED, three
    // meshes of 8 vertices; the kerb (mesh 2) lies in shadow.
    ByteWriter shadows;
    // 24 is the total of the three 8-vertex counts that follow it.
    for (uint32_t v : {0x5EEDu, 24u, 1u, 3u, 8u, 8u, 8u})
        shadows.U32(v);
    shadows.U32(0x0000FF00u);
    SaveSampleFile(root + "/TrkData/Tracks/shadowdata/sample.vsh", shadows.Data());
}
