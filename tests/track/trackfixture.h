#pragma once
// A sample game folder (tiles, the sample track, terrain bitmaps) with the
// game directory and a fresh track object; saves are stamped with a fixed time.

#include "scratchdir.h"
#include "trackobj.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

constexpr int32_t FIXED_SAVE_TIME = 1700000000;  // the sample track's stamp

class TrackTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TRACK& T() { return BKTrack->Track; }
    TRACKFIELD& F(int x, int y) { return T().Field[BKTrack->FIELDNUM(x, y)]; }
    const String& FileOf(int x, int y) { return T().FieldObjectFile[F(x, y).ObjID]; }
    std::vector<uint8_t> ReadTrackFile(const std::string& name) const;
    void WriteTrackFile(const std::string& name, const std::vector<uint8_t>& bytes) const;
    // Loads sample.trk; nothing may be missing.
    void LoadSample();

    ScratchDir root;

private:
    std::string previousFolder_;
};
