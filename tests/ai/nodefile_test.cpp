// Node files read into node lists, their faults, and the editing operations
// of node lists.
#include "bkfileop.h"
#include "fatalerror.h"
#include "messagebox.h"
#include "nodelist.h"
#include "nodeslot.h"
#include "tilefixture.h"

namespace {

class NodeFile : public TileTest {
protected:
    // Writes text as n.bai and reads it for the tile n.bfl.
    NODELIST* Read(const std::string& text, int rotation = 0, int mirrored = 0, int sx = 1, int sy = 1)
    {
        WriteTile("n.bai", text);
        return ReadNodeFile("n.bfl", rotation, mirrored, sx, sy);
    }
};

TEST_F(NodeFile, ListsWithoutNodesOrLinksAreNone)
{
    EXPECT_EQ(ReadNodeFile("none.bfl", 0, 0, 1, 1), nullptr);  // no file: no list, no report
    EXPECT_EQ(Read(Lines({"nodes", "type u1 close", "type m1 free", "END"})), nullptr);
    EXPECT_EQ(Read(Lines({"nodes", "END"})), nullptr);
}

TEST_F(NodeFile, LinksRadiiAndCounts)
{
    NODELIST* l = Read(Lines({"nodes", "TYPE U1 VeryClose", "u1 <-> r1 ok  # both ways", "m1 -> u1 pref",
                              "r1 <- m1 bad", "END", "b1 -> m1 pref"}));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->GetNumOfNodes(), 3);
    ASSERT_EQ(l->GetNumOfLinks(), 4);
    struct Link {
        int from, to, quality, fromRadius, toRadius;
    } links[] = {{SLOT_U1, SLOT_R1, 50, 1, 0},
                 {SLOT_R1, SLOT_U1, 50, 0, 1},
                 {SLOT_M1, SLOT_U1, 100, 0, 1},
                 {SLOT_M1, SLOT_R1, 25, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        const LINK* k = l->GetNodeListLink(i);
        EXPECT_EQ(k->From, links[i].from) << i;
        EXPECT_EQ(k->To, links[i].to) << i;
        EXPECT_EQ(k->Quality, links[i].quality) << i;
        EXPECT_EQ(k->FromRadius, links[i].fromRadius) << i;
        EXPECT_EQ(k->ToRadius, links[i].toRadius) << i;
    }
    EXPECT_EQ(l->GetNodeListNode(l->GetNodeIndex(SLOT_U1))->NumOfLinks, 1);
    EXPECT_EQ(l->GetNodeListNode(l->GetNodeIndex(SLOT_M1))->NumOfLinks, 2);
    EXPECT_EQ(l->GetNodeListNode(3), nullptr);
    EXPECT_EQ(l->GetNodeListLink(4), nullptr);
    EXPECT_EQ(l->GetNodeListLink(-1), nullptr);
    delete l;
}

TEST_F(NodeFile, TurnedAndMirroredTiles)
{
    struct Case {
        int rotation, mirrored, sx, sy;
        int from, to;
    } cases[] = {{1, 0, 1, 1, SLOT_R1, SLOT_M1}, {1, 1, 1, 1, SLOT_L1, SLOT_M1}, {1, 1, 2, 2, SLOT_L2, SLOT_M1}};
    for (const Case& c : cases) {
        NODELIST* l = Read(Lines({"nodes", "u1 -> m1 pref", "END"}), c.rotation, c.mirrored, c.sx, c.sy);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->GetNodeListLink(0)->From, c.from);
        EXPECT_EQ(l->GetNodeListLink(0)->To, c.to);
        delete l;
    }
}

TEST_F(NodeFile, FaultsStopWithTheirTexts)
{
    struct Case {
        std::string text;
        int sx, sy;
        std::string message;
    } cases[] = {
        {Lines({"nodes", "u1 -> q7 ok", "END"}), 1, 1, "Unsupported node type in .bai node file!\nfieldfile = n.bai"},
        {Lines({"nodes", "type x1 close", "END"}), 1, 1, "Unsupported node type in .bai node file!"},
        {Lines({"nodes", "u1 -> m1 ok", "end"}), 1, 1, "Unsupported node type in .bai node file!"},
        {Lines({"nodes", "", "u1 -> m1 ok", "END"}), 1, 1, "Unsupported node type in .bai node file!"},
        {Lines({"nodes", "u1 -> m1 ok"}), 1, 1, "Unsupported node type in .bai node file!"},  // no END
        // Slots the tile's size does not have.
        {Lines({"nodes", "u2 -> m1 ok", "END"}), 1, 1, "Unsupported node type in .bai node file!"},
        {Lines({"nodes", "m1 -> m3 ok", "END"}), 1, 2, "Unsupported node type in .bai node file!"},
        {Lines({"nodes", "u1 => m1 ok", "END"}), 1, 1, "Error in .bai node file!\nWrong connection type of link!"},
        {Lines({"nodes", "type u1 near", "END"}), 1, 1, "String to convert to node radius is an unkown type!"},
        {Lines({"nodes", "u1 -> m1 fine", "END"}), 1, 1, "String to convert to link quality is an unkown type!"},
    };
    for (const Case& c : cases)
        EXPECT_EXIT(Read(c.text, 0, 0, c.sx, c.sy), testing::ExitedWithCode(255), c.message) << c.text;
}

// A report that ends in the end hook (fuzz targets) instead of the process
// leaves no list behind, also one of the filling pass, the first to read the
// link qualities: the sanitizer build finds a leak when the program ends.
TEST_F(NodeFile, AReportEndingInTheEndHookLeavesNoList)
{
    struct Ended {};
    FatalEndHook = [] { throw Ended{}; };
    SetMessageBoxHandler([](const std::string&, const std::string&) {});
    EXPECT_THROW(Read(Lines({"nodes", "u1 -> m1 fine", "END"})), Ended);
    FatalEndHook = nullptr;
    SetMessageBoxHandler(nullptr);
    BKfclose();  // the report left the file open
}

TEST(NodeListEditing, InsertingBeyondTheTableIsRefused)
{
    NODELIST l;
    l.AllocNodes(1);
    l.AllocLinks(1);
    EXPECT_TRUE(l.InsertNode(SLOT_U1, 3));
    EXPECT_FALSE(l.InsertNode(SLOT_U1, 1));  // known: the smaller radius stays
    EXPECT_EQ(l.GetNodeListNode(0)->Radius, 1);
    EXPECT_EXIT(l.InsertNode(SLOT_M1, 0), testing::ExitedWithCode(255), "Error in bai File. Too many nodes!\n\ni = 1");
    EXPECT_TRUE(l.InsertLink(SLOT_U1, SLOT_U1, 0, 0, 50));
    EXPECT_FALSE(l.InsertLink(SLOT_U1, SLOT_U1, 0, 0, 50));
}

// u1 -> m1, m1 -> r1, r1 -> m1, b1 -> m1 on a 1x1 tile.
NODELIST* Net()
{
    auto* l = new NODELIST;
    l->AllocNodes(4);
    l->AllocLinks(4);
    const int links[4][2] = {{SLOT_U1, SLOT_M1}, {SLOT_M1, SLOT_R1}, {SLOT_R1, SLOT_M1}, {SLOT_B1, SLOT_M1}};
    for (const auto& k : links)
        l->AddLinkFromFile(static_cast<int8_t>(k[0]), static_cast<int8_t>(k[1]), NODERADIUS_FREE, 0, 50, 0, 0, 1, 1);
    return l;
}

TEST(NodeListEditing, RemovingNodesAndLinks)
{
    NODELIST* l = Net();
    EXPECT_EQ(l->GetNumOfNodes(), 4);
    // Removing r1 takes its two links; m1, whose link to r1 went, drops its
    // "free" radius to "default".
    l->RemoveNode(SLOT_R1);
    EXPECT_EQ(l->GetNumOfNodes(), 3);
    EXPECT_EQ(l->GetNumOfLinks(), 2);
    EXPECT_EQ(l->GetNodeListNode(l->GetNodeIndex(SLOT_M1))->Radius, NODERADIUS_DEFAULT);
    EXPECT_EQ(l->GetNodeListNode(l->GetNodeIndex(SLOT_M1))->NumOfLinks, 0);
    // Removing link u1 -> m1 prunes u1 (no link left) but keeps m1 (b1 leads to it).
    l->RemoveLink(0);
    EXPECT_FALSE(l->HasNode(SLOT_U1));
    EXPECT_TRUE(l->HasNode(SLOT_M1));
    EXPECT_EQ(l->GetNumOfLinks(), 1);
    // RemoveLinkAt leaves the nodes alone.
    l->RemoveLinkAt(0);
    EXPECT_EQ(l->GetNumOfLinks(), 0);
    EXPECT_EQ(l->GetNumOfNodes(), 2);
    EXPECT_EXIT(l->RemoveLinkAt(0), testing::ExitedWithCode(255), "NumOfLinks>0");
    delete l;

    NODELIST* one = Net();
    one->RemoveNode(SLOT_M1);  // every link touches m1
    EXPECT_EQ(one->GetNumOfLinks(), 0);
    EXPECT_EQ(one->GetNumOfNodes(), 0);
    EXPECT_EXIT(one->RemoveNode(SLOT_M1), testing::ExitedWithCode(255), "NumOfNodes>0");
    delete one;
}

}  // namespace
