#include "bytereader.h"
#include "bytewriter.h"

#include <gtest/gtest.h>

TEST(ByteReader, ReadsWhatTheWriterWrote)
{
    ByteWriter w;
    w.U8(0xAB);
    w.I16(-2);
    w.U32(0x12345678);
    w.F32(1.5f);
    w.CString("car.tga");
    w.FixedString("abc", 6);
    ByteReader r(w.Data(), "mem");
    EXPECT_EQ(r.U8(), 0xAB);
    EXPECT_EQ(r.I16(), -2);
    EXPECT_EQ(r.U32(), 0x12345678u);
    EXPECT_EQ(r.F32(), 1.5f);
    EXPECT_EQ(r.CString(255), "car.tga");
    EXPECT_EQ(r.FixedString(6), "abc");
    EXPECT_TRUE(r.AtEnd());
}

TEST(ByteReader, LittleEndianLayout)
{
    ByteWriter w;
    w.U32(0x01020304);
    EXPECT_EQ(w.Data(), (std::vector<uint8_t>{4, 3, 2, 1}));
}

TEST(ByteReader, ShortReadIsAnErrorWithSourceAndOffset)
{
    std::vector<uint8_t> bytes{1, 2, 3};
    ByteReader r(bytes, "model.p3d");
    r.U16();
    try {
        r.U32();
        FAIL() << "no error";
    } catch (const FormatError& e) {
        EXPECT_EQ(e.Source(), "model.p3d");
        EXPECT_EQ(e.Offset(), 2u);
        EXPECT_NE(std::string(e.what()).find("model.p3d, offset 2"), std::string::npos);
    }
}

TEST(ByteReader, CStringIsBounded)
{
    std::vector<uint8_t> longText(300, 'x');
    longText.push_back(0);
    ByteReader r(longText);
    EXPECT_THROW(r.CString(255), FormatError);
    std::vector<uint8_t> noNul{'a', 'b'};
    ByteReader r2(noNul);
    EXPECT_THROW(r2.CString(255), FormatError);
    EXPECT_EQ(r2.Position(), 0u);
}

TEST(LoadFileBytes, OnlyRegularFilesLoad)
{
    // A folder fails on its first read and a device reads as empty (or never
    // ends): both are refused by name before anything is read.
    for (const char* name : {"/", "/dev/null"}) {
        std::vector<uint8_t> bytes{1};
        std::string error;
        EXPECT_FALSE(LoadFileBytes(name, bytes, error)) << name;
        EXPECT_EQ(error, std::string(name) + ": not a regular file");
        EXPECT_TRUE(bytes.empty());
    }
}
