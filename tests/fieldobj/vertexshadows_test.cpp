/*
 * Tests writing and reading vertex shadow files: a VertexShadowSet gets a key, a flag count and
 * per-object mesh and per-mesh vertex counts, then takes one flag per vertex, packed 32 to a word.
 * Saving writes these counts and then the words, and loading reads them back only when the key
 * given matches the stored one. Loading hands the flags out again in order through
 * GetNextShadowFlag. Files whose counts do not add up, are cut short, are missing or are too large
 * end the process with code 255 and a message.
 */
#include "bkfileop.h"
#include "path.h"
#include "platform/bytewriter.h"
#include "samplegame.h"
#include "tilefixture.h"
#include "vertexshadows.h"

#include <filesystem>

namespace {

// Two objects: one with meshes of 20 and 13 vertices, one without meshes.
VertexShadowSet FilledSet(const String& name, int flagsToAdd)
{
    // Object 0 has meshes of 20 and 13 vertices, so 33 vertices in all match the 33 flags that
    // SaveVertexShadows checks for.
    VertexShadowSet set(2, name);
    set.SetKey(0xC0FFEE);
    set.SetMaxShadowFlags(33);
    set.SetNumMeshes(0, 2);
    set.SetNumMeshes(1, 0);
    set.SetNumVertices(0, 0, 20);
    set.SetNumVertices(0, 1, 13);
    for (int k = 0; k < flagsToAdd; ++k)
        set.AddShadowFlag(k % 3 == 0 || k == 32);
    return set;
}

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

TEST_F(TileTest, ShadowBitsWordsAndFile)
{
    BKDir->ChangeDir("TRKDATA/TRACKS");
    VertexShadowSet set = FilledSet("sample.vsh", 33);
    ASSERT_EQ(set.GetFlags().size(), 2u);
    EXPECT_EQ(set.GetFlags()[1], 1u);  // bit 32 is bit 0 of the second word
    // Of flags 0 to 3 only 0 and 3 are set, giving binary 1001, which is 0x9.
    EXPECT_EQ(set.GetFlags()[0] & 0xF, 0x9u);
    set.SaveVertexShadows();

    ByteWriter expected;
    // The header is built in the order the file is expected to hold it: key, flag count, object
    // count, each object's mesh count, then each mesh's vertex count.
    for (uint32_t v : {0xC0FFEEu, 33u, 2u, 2u, 0u, 20u, 13u})
        expected.U32(v);
    expected.U32(set.GetFlags()[0]);
    expected.U32(1);
    EXPECT_EQ(Bytes(root.Read("TrkData/Tracks/sample.vsh")), expected.Data());

    VertexShadowSet back;
    ASSERT_TRUE(back.LoadVertexShadows("sample.vsh", 0xC0FFEE));
    EXPECT_EQ(back.GetFlags(), set.GetFlags());
    for (int k = 0; k < 33; ++k)
        EXPECT_EQ(back.GetNextShadowFlag(), k % 3 == 0 || k == 32) << k;

    VertexShadowSet other;
    // A wrong key makes the load return false instead of ending the process.
    EXPECT_FALSE(other.LoadVertexShadows("sample.vsh", 1));
    EXPECT_TRUE(FileName.empty());  // closed: the file can be written again at once
}

TEST_F(TileTest, SampleShadowFileReads)
{
    WriteSampleTiles(root.Path());
    BKDir->ChangeDir("TRKDATA/TRACKS/shadowdata");
    VertexShadowSet set;
    ASSERT_TRUE(set.LoadVertexShadows("sample.vsh", 0x5EED));
    EXPECT_EQ(set.GetMaxShadowFlags(), 24);
    // The sample file's 24 flags are set only for flags 8 to 15, which are the second byte of the
    // first word.
    for (int k = 0; k < 24; ++k)
        EXPECT_EQ(set.GetNextShadowFlag(), k >= 8 && k < 16) << k;
}

TEST_F(TileTest, BrokenShadowFilesStop)
{
    BKDir->ChangeDir("TRKDATA/TRACKS");
    // 32 flags against a maximum of 33 fail the check, which ends the process.
    EXPECT_EXIT(FilledSet("few.vsh", 32).SaveVertexShadows(), testing::ExitedWithCode(255),
                "NumShadowFlags==MaxShadowFlags");
    EXPECT_FALSE(root.Exists("TrkData/Tracks/few.vsh"));  // checked before anything is written

    ByteWriter sum;
    // The header declares 999 flags but one mesh of 1000 vertices, so the vertex sum disagrees.
    for (uint32_t v : {7u, 999u, 1u, 1u, 1000u})
        sum.U32(v);
    sum.Zeros(32 * 4);
    root.Write("TrkData/Tracks/sum.vsh", sum.Data());
    ByteWriter shortFile;
    // 64 flags need two words, but only one zero word follows the header.
    for (uint32_t v : {7u, 64u, 1u, 1u, 64u, 0u})
        shortFile.U32(v);
    root.Write("TrkData/Tracks/short.vsh", shortFile.Data());
    ByteWriter huge;
    // Counts this large cannot be read from a file of three words.
    for (uint32_t v : {7u, 0x7FFFFFFFu, 0x7FFFFFFFu})
        huge.U32(v);
    root.Write("TrkData/Tracks/huge.vsh", huge.Data());
    // Larger than a shadow file can be (sparse, it takes no room): refused
    // before it is read.
    root.Write("TrkData/Tracks/large.vsh", "");
    std::filesystem::resize_file(root / "TrkData/Tracks/large.vsh", VERTEX_SHADOW_MAX_FILE_BYTES + 1);
    const std::string large = "Error at BKfreadwholefile\\(\\) in a file!\n.*/large.vsh is " +
                              std::to_string(VERTEX_SHADOW_MAX_FILE_BYTES + 1) + " bytes long, more than the " +
                              std::to_string(VERTEX_SHADOW_MAX_FILE_BYTES) + " bytes that a file of its kind can be";
    struct Case {
        const char* file;
        const char* message;
    } cases[] = {
        {"sum.vsh", "Sum of Vertices in Shadow file does not match"},
        {"short.vsh", "Error reading Vertex Shadow File!"},
        {"huge.vsh", "Error reading Vertex Shadow File!"},
        {"none.vsh", "Could not open Vertex Shadow file: \nfilename = none.vsh"},
        {"large.vsh", large.c_str()},
    };
    for (const Case& c : cases) {
        VertexShadowSet set;
        // Each case ends the child process with code 255 and its message.
        EXPECT_EXIT(set.LoadVertexShadows(c.file, 7), testing::ExitedWithCode(255), c.message) << c.file;
    }
}

}  // namespace
