/*
 * Tests the reading of dynamic object definitions, both from text in memory and from sample files
 * under the fixture's root. Text builds a definition as CRLF lines in a fixed order: title, name,
 * model, material, mass, "Centre:", then the centre words. Parse hands that text to
 * ParseDynamicObjectDefinition, along with an optional car folder. The tests check each line's
 * rules and how the model path is built for cars. A missing file, a bad material or a missing car
 * folder must end the process with exit code 255 and a message.
 */
#include <gtest/gtest.h>

#include "dynfile.h"
#include "dynfixture.h"

namespace {

std::string Text(const std::string& model, const std::string& material, const std::string& mass,
                 const std::string& centre)
{
    // The parser reads by line position, so moving or dropping a line shifts every field after it.
    return "title\r\nName\r\n" + model + "\r\n" + material + "\r\n" + mass + "\r\nCentre:\r\n" + centre;
}

// An empty car name means a plain dynamic object rather than a car model.
DefinitionStatus Parse(const std::string& text, DYNOBJDEFINITION& def, const std::string& car = "")
{
    return ParseDynamicObjectDefinition(text.data(), static_cast<int>(text.size()), car, def);
}

TEST(DefinitionText, MaterialWords)
{
    struct Case {
        const char* line;
        DefinitionStatus status;
        int material;
    };
    // Material words match without regard to case and may have leading tabs and a trailing "#"
    // comment. The seven valid words map to 0 to 6 in this order. Any other word, an empty line or
    // a key=value line gives InvalidMaterial.
    const Case cases[] = {
        {"CARMETAL", DefinitionStatus::Ok, 0},      {"metal", DefinitionStatus::Ok, 1},
        {"Stone", DefinitionStatus::Ok, 2},         {"wood   # a crate", DefinitionStatus::Ok, 3},
        {"PLASTIC", DefinitionStatus::Ok, 4},       {"rubber", DefinitionStatus::Ok, 5},
        {"\tExplosive", DefinitionStatus::Ok, 6},   {"WOOD2", DefinitionStatus::InvalidMaterial, 0},
        {"", DefinitionStatus::InvalidMaterial, 0}, {"Class=Stunt", DefinitionStatus::InvalidMaterial, 0},
    };
    for (const Case& c : cases) {
        DYNOBJDEFINITION def;
        EXPECT_EQ(Parse(Text("m.p3d", c.line, "10", "0 0 0"), def), c.status) << c.line;
        if (c.status == DefinitionStatus::Ok)
            EXPECT_EQ(def.Material, c.material) << c.line;
    }
}

// The reader takes the mass as written (a text that is no number reads as 0);
// exactly -1 marks an object fixed to the ground. A mass not above 0 is the
// object's SetMass to refuse.
TEST(DefinitionText, MassAndGroundMark)
{
    struct Case {
        const char* line;
        float mass;
        int attached;
    };
    // "-1", "-1.0" and "-1e0" all read as exactly -1, so each gives mass 100000 and a ground mark
    // of 1. "-1.01" stays as written. "12kg" reads its leading number, 12.
    const Case cases[] = {
        {"40.5", 40.5f, 0},
        {"-1", 100000.0f, 1},
        {"-1.0", 100000.0f, 1},
        {"-1e0", 100000.0f, 1},
        {"12kg", 12.0f, 0},
        {"-1.01", -1.01f, 0},
        {"", 0, 0},
        {"heavy", 0, 0},
        {"0", 0, 0},
    };
    for (const Case& c : cases) {
        DYNOBJDEFINITION def;
        ASSERT_EQ(Parse(Text("m.p3d", "WOOD", c.line, "0 0 0"), def), DefinitionStatus::Ok) << c.line;
        EXPECT_FLOAT_EQ(def.Mass, c.mass) << c.line;
        EXPECT_EQ(def.AttachedToGround, c.attached) << c.line;
    }
}

TEST(DefinitionText, CentreWordsMayCrossLinesAndCarModelsGetTheirFolder)
{
    DYNOBJDEFINITION def;
    // The three centre numbers are split over lines with comments between them. The car name
    // "mycar" puts the model under "../trkdata/cars/mycar/".
    ASSERT_EQ(Parse(Text("body.p3d", "CARMETAL", "900", "0.5\r\n-0.25 # below\r\n1.5 # comment\r\n"), def, "mycar"),
              DefinitionStatus::Ok);
    EXPECT_EQ(def.ModelFile, "../trkdata/cars/mycar/body.p3d");
    EXPECT_FLOAT_EQ(def.CenterOfMass.x, 0.5f);
    EXPECT_FLOAT_EQ(def.CenterOfMass.y, -0.25f);
    EXPECT_FLOAT_EQ(def.CenterOfMass.z, 1.5f);
    // A file that ends after the mass line gives a zero centre.
    ASSERT_EQ(Parse("t\r\nn\r\nm.p3d\r\nSTONE\r\n3\r\n", def), DefinitionStatus::Ok);
    EXPECT_FLOAT_EQ(def.CenterOfMass.y, 0);
}

TEST(DefinitionText, KindFromTheLastThreeLetters)
{
    // Only a name ending in exactly "bdo" counts as a definition file, so "crate.bdo2" and
    // "bandit" do not.
    EXPECT_TRUE(IsDynamicObjectFileName("crate.bdo"));
    EXPECT_FALSE(IsDynamicObjectFileName("crate.bdo2"));
    EXPECT_FALSE(IsDynamicObjectFileName("bandit"));
}

TEST_F(DynTest, SampleDefinitionsRead)
{
    const DYNOBJDEFINITION crate = ReadDynamicObjectFile("Crate.BDO");
    // The name given as "Crate.BDO" is kept in lower case, and the model path is taken relative to
    // the dynamics folder.
    EXPECT_EQ(crate.DefinitionFile, "crate.bdo");
    EXPECT_EQ(crate.ModelFile, "dynamics/crate.p3d");
    EXPECT_EQ(crate.Material, OBJMAT_WOOD);
    EXPECT_FLOAT_EQ(crate.Mass, 40);
    const DYNOBJDEFINITION barrel = ReadDynamicObjectFile("barrel.bdo");
    EXPECT_EQ(barrel.Material, OBJMAT_EXPLOSIVE);
    EXPECT_FLOAT_EQ(barrel.CenterOfMass.y, -0.1f);
    // The sample's car information files serve the engine and Car Keeper alike.
    const DYNOBJDEFINITION car = ReadDynamicObjectFile("Bandit");
    EXPECT_EQ(car.ModelFile, "../trkdata/cars/bandit/bandit.p3d");
    EXPECT_EQ(car.Material, OBJMAT_CARMETAL);
    EXPECT_FLOAT_EQ(car.Mass, 1150);
    EXPECT_FLOAT_EQ(car.CenterOfMass.y, -0.2f);
    EXPECT_EQ(ReadDynamicObjectDisplayName("barrel.bdo"), "Fuel barrel");
    EXPECT_EQ(ReadDynamicObjectDisplayName("car.bdo"), "Wreck");
}

TEST_F(DynTest, SampleCarInfoKeepsNameAndModelLinesForCarKeeper)
{
    const std::string text = root.Read("TrkData/Cars/red_wing_(1_2)/carinfo.bca");
    std::vector<std::string> lines;
    size_t start = 0;
    // Each line ends at a CRLF; any text after the last CRLF is not kept as a line.
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    ASSERT_GE(lines.size(), 17u);
    EXPECT_EQ(lines[10].substr(0, 9), "Red Wing ");
    EXPECT_EQ(lines[16].substr(0, 18), "red_wing_(1_2).p3d");
}

TEST_F(DynTest, BadDefinitionFilesEndTheProgram)
{
    // A file whose material word is not in the table, written so that reading it fails on the
    // material.
    root.Write("TrkData/Dynamics/stone2.bdo", Text("m.p3d", "STONE2", "5", "0 0 0"));
    struct Case {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"missing.bdo", "doesn't exist or is in the wrong directory!\n\\(All dynamic objects should be "
                        "'trkdata/dynamics/'.\\)(.|\n)*file = missing.bdo"},
        {"stone2.bdo", "Dynamic object / car with invalid material type!(.|\n)*file = stone2.bdo"},
        {"nosuchcar", "Demanded sub directory not found"},
    };
    for (const Case& c : cases)
        EXPECT_EXIT(ReadDynamicObjectFile(c.name), testing::ExitedWithCode(255), c.message) << c.name;
    // A car folder that exists but has no carinfo.bca in it.
    root.Write("TrkData/Cars/empty/readme.txt", "x");
    EXPECT_EXIT(ReadDynamicObjectFile("empty"), testing::ExitedWithCode(255),
                "The carinfo.bca should be in 'trkdata/cars/\\[yourcarfolder\\]/'");
}

}  // namespace
