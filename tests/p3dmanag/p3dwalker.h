/*
 * Walks a version-2 P3D buffer through ByteReader in a fixed chunk order (TEX, LIGHTS, MESHES with
 * one SUBMESH per mesh, USER), comparing each chunk's stated size with the bytes actually
 * consumed. Counts and names collect in P3DWalk as they are read. A FormatError from the reader
 * ends the walk; its message goes into error, and the fields keep what was read before it.
 */
#pragma once
// Walks a P3D file of version 2 and checks its structure: every chunk size
// exact, texture groups contiguous and summing to the triangle count, corner
// indices in range, nothing after the USER chunk. Used by the P3D and the
// converter tests.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bytereader.h"

struct P3DWalk {
    std::string error;  // empty when the file is sound
    int textures = 0;
    int lights = 0;
    int meshes = 0;
    long triangles = 0;
    std::vector<std::string> textureNames;
    std::vector<std::string> meshNames;
    std::vector<uint32_t> meshFlags;
};

inline P3DWalk WalkP3D(const std::vector<uint8_t>& bytes)
{
    P3DWalk w;
    ByteReader r(bytes, "p3d");
    // Reads exactly strlen(t) bytes with no terminator and fails unless they match the tag.
    auto tag = [&](const char* t) {
        size_t n = std::strlen(t);
        std::vector<uint8_t> b = r.Bytes(n);
        if (std::memcmp(b.data(), t, n) != 0)
            r.Fail(std::string("expected tag ") + t);
    };
    try {
        tag("P3D");
        if (r.U8() != 2)
            r.Fail("version is not 2");
        r.Skip(12);
        tag("TEX");
        uint32_t size = r.U32();
        size_t start = r.Position();
        w.textures = r.U8();
        if (w.textures < 1)
            r.Fail("no textures");
        for (int t = 0; t < w.textures; ++t)
            w.textureNames.push_back(r.CString(255));
        // The size counts the bytes after its own field, from the count byte to the end of the
        // last name.
        if (r.Position() - start != size)
            r.Fail("TEX size");
        tag("LIGHTS");
        size = r.U32();
        start = r.Position();
        // Read as 16 bits, yet only 0 to 255 lights pass.
        w.lights = r.I16();
        if (w.lights < 0 || w.lights > 255)
            r.Fail("light count");
        for (int i = 0; i < w.lights; ++i) {
            r.CString(255);
            r.Skip(23);
        }
        if (r.Position() - start != size)
            r.Fail("LIGHTS size");
        tag("MESHES");
        size = r.U32();
        start = r.Position();
        w.meshes = r.I16();
        if (w.meshes < 1)
            r.Fail("mesh count");
        for (int m = 0; m < w.meshes; ++m) {
            tag("SUBMESH");
            uint32_t subSize = r.U32();
            size_t subStart = r.Position();
            w.meshNames.push_back(r.CString(255));
            w.meshFlags.push_back(r.U32());
            r.Skip(24);
            // Running sum of the group counts so far: each texture's first triangle must equal it,
            // so counts totalling 2 and then 3 give firsts 0 and 2 and a sum of 5 that must match
            // the triangle count.
            long expectedFirst = 0;
            for (int t = 0; t < w.textures; ++t) {
                int16_t first = r.I16();
                if (first != expectedFirst)
                    r.Fail("texture group not contiguous");
                for (int k = 0; k < 6; ++k) {
                    int16_t c = r.I16();
                    if (c < 0)
                        r.Fail("negative group count");
                    expectedFirst += c;
                }
            }
            int16_t nv = r.I16();
            if (nv < 1)
                r.Fail("vertex count");
            // Twelve bytes per vertex are skipped unread.
            r.Skip(static_cast<size_t>(nv) * 12);
            int16_t np = r.I16();
            if (np < 1)
                r.Fail("triangle count");
            if (expectedFirst != np)
                r.Fail("groups do not sum to the triangle count");
            for (int i = 0; i < np; ++i)
                for (int c = 0; c < 3; ++c) {
                    int16_t idx = r.I16();
                    // Corners must index this submesh's own vertices; the 8 bytes after each index
                    // are skipped unchecked.
                    if (idx < 0 || idx >= nv)
                        r.Fail("corner index out of range");
                    r.Skip(8);
                }
            w.triangles += np;
            if (r.Position() - subStart != subSize)
                r.Fail("SUBMESH size");
        }
        if (r.Position() - start != size)
            r.Fail("MESHES size");
        tag("USER");
        size = r.U32();
        uint32_t n = r.U32();
        // The size covers the 4-byte length plus its data: 10 data bytes give 14.
        if (size != n + 4)
            r.Fail("USER size");
        r.Skip(n);
        if (!r.AtEnd())
            r.Fail("bytes after the USER chunk");
    } catch (const FormatError& e) {
        w.error = e.what();
    }
    return w;
}
