/*
 * Reads a tile's .bai node file into a new NODELIST in two passes. The first pass validates every
 * line, records the radius given to each slot, and counts the used slots and links. The file is
 * then rewound, and the second pass fills lists of exactly those sizes. Each link is rotated and
 * mirrored to the tile's placement on the way in. Any error or an empty file gives null, and the
 * caller owns a returned list.
 */
#include "bkfileop.h"
#include "fatalerror.h"
#include "filename.h"
#include "nodelist.h"
#include "nodeslot.h"
#include "path.h"
#include "platform/nativepath.h"

#include <array>
#include <cstdint>
#include <memory>

namespace {

const char* const TILE_FOLDER = "TRKDATA/TILES";
// Keeps the link count within the int16_t that AllocLinks takes.
constexpr int MAX_NODEFILE_LINKS = INT16_MAX - 2;

String Word() { return String(ReadTextWord()); }
String Line() { return String(ReadTextLine()); }

bool IsTypeWord(const String& w) { return StringToLower(w) == "type"; }

// A slot word of the file: known, and a slot the tile's size has.
int8_t FileSlot(const String& word, int sizeX, int sizeY, const String& nodeFile)
{
    const int8_t slot = StringToNodeSlot(word);
    if (slot == NODESLOT_NONE || !TileHasNodeSlot(slot, sizeX, sizeY)) {
        BKERRORSTRING("Unsupported node type in .bai node file!", "fieldfile", nodeFile);
        return NODESLOT_NONE;
    }
    return slot;
}

}  // namespace

// Swaps the last three characters for "bai", so "a.xyz" becomes "a.bai". Names shorter than three
// characters just get "bai" appended.
String NodeFileOfTile(const String& fieldFile)
{
    if (fieldFile.size() < 3)
        return fieldFile + "bai";
    return fieldFile.substr(0, fieldFile.size() - 3) + "bai";
}

NODELIST* ReadNodeFile(const String& fieldFile, int rotation, int mirrored, int sizeX, int sizeY)
{
    const String nodeFile = NodeFileOfTile(fieldFile);
    BKDir->ChangeDir(TILE_FOLDER);
    if (fieldFile.size() < 4 || !PathExists(FullFileName(nodeFile)))
        return nullptr;
    String name = nodeFile;
    if (BKfopen(name, "r") != 0)
        return nullptr;
    // Both tables are indexed by slot value. A slot without a type line keeps radius 0.
    std::array<int8_t, 64> radius{};
    std::array<bool, 64> used{};

    // Pass 1: counting.
    Line();
    int links = 0;
    bool failed = false;
    for (String w = Word(); w != "END" && !failed; w = Word()) {
        // A type line gives a slot and its radius.
        if (IsTypeWord(w)) {
            const int8_t slot = FileSlot(Word(), sizeX, sizeY, nodeFile);
            const int8_t r = StringToNodeRadius(Word());
            if (slot != NODESLOT_NONE)
                radius[static_cast<size_t>(slot)] = r;
            continue;
        }
        // Any other line is a link: a slot, a connection word, a slot and the rest of the line,
        // which pass 2 reads as the quality.
        const int8_t a = FileSlot(w, sizeX, sizeY, nodeFile);
        const String connection = Word();
        const int8_t b = FileSlot(Word(), sizeX, sizeY, nodeFile);
        Line();
        if (a == NODESLOT_NONE || b == NODESLOT_NONE) {
            failed = true;
            break;
        }
        used[static_cast<size_t>(a)] = used[static_cast<size_t>(b)] = true;
        // One-way links need one entry and two-way links need two. For example, "A -> B" and "A
        // <-> C" give three links over three used slots.
        if (connection == "->" || connection == "<-") {
            links += 1;
        } else if (connection == "<->") {
            links += 2;
        } else {
            BKERRORSTRING("Error in .bai node file!\nWrong connection type of link!\n", "fieldfile", nodeFile);
            failed = true;
            break;
        }
        // More links than a list can count.
        if (links > MAX_NODEFILE_LINKS) {
            BKERRORSTRING("Error in .bai node file!\nToo many links!\n", "fieldfile", nodeFile);
            failed = true;
            break;
        }
    }
    int nodes = 0;
    for (bool u : used)
        nodes += u ? 1 : 0;
    if (failed || nodes < 1 || links < 1) {
        BKfclose();
        return nullptr;
    }
    // Rewinds and skips the first line again, so pass 2 sees the same lines pass 1 checked.
    BKfseek(0, 0);
    Line();

    // Held until it is given back, so that a report ending in an exception
    // (FatalEndHook) leaves nothing behind.
    auto list = std::make_unique<NODELIST>();
    list->AllocNodes(static_cast<int16_t>(nodes));
    list->AllocLinks(static_cast<int16_t>(links));
    // Pass 2: filling.
    for (int k = 0; k < links;) {
        const String w = Word();
        if (IsTypeWord(w)) {
            Line();
            continue;
        }
        const int8_t a = StringToNodeSlot(w);
        const String connection = Word();
        const int8_t b = StringToNodeSlot(Word());
        const int16_t quality = StringToLinkQuality(Line());
        // Only reachable if the file differs from what pass 1 read, since pass 1 rejected unknown
        // slots.
        if (a == NODESLOT_NONE || b == NODESLOT_NONE)
            break;
        const int8_t ra = radius[static_cast<size_t>(a)], rb = radius[static_cast<size_t>(b)];
        const int before = k;
        if (connection == "->") {
            k += list->AddLinkFromFile(a, b, ra, rb, quality, rotation, mirrored, sizeX, sizeY);
        } else if (connection == "<-") {
            k += list->AddLinkFromFile(b, a, rb, ra, quality, rotation, mirrored, sizeX, sizeY);
        } else {
            k += list->AddLinkFromFile(a, b, ra, rb, quality, rotation, mirrored, sizeX, sizeY);
            k += list->AddLinkFromFile(b, a, rb, ra, quality, rotation, mirrored, sizeX, sizeY);
        }
        if (k == before)
            break;  // no entry filled: the list is full
    }
    BKfclose();
    // Ownership passes to the caller.
    return list.release();
}
