#pragma once
// A game folder with the sample tree for the tile readers, and tile file texts.

#include "scratchdir.h"
#include "textlines.h"

#include <gtest/gtest.h>
#include <string>

class TileTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void WriteTile(const std::string& name, const std::string& text) const;
    void WriteVeg(const std::string& name, const std::string& text) const;

    ScratchDir root;
};

// A tile file: header lines (title to probe height), constraint words and the
// vegetation part after the keyword line's three lines before it.
std::string TileText(const std::string& header, const std::string& constraints, const std::string& vegetation);
// The header of a 1x1 flat tile without checkpoint.
std::string PlainHeader();
