#pragma once
// Writing the P3D records (p3drecords.h) through the ByteWriter. A chunk is
// begun with its tag and a size that P3DEndChunk fills in.

#include "bytewriter.h"
#include "p3drecords.h"

// "P3D", the version and the model extent.
void P3DWriteFileStart(ByteWriter& w, const P3DExtentRecord& extent);
// The tag and room for the chunk's size; returns where the size goes.
size_t P3DBeginChunk(ByteWriter& w, std::string_view tag);
void P3DEndChunk(ByteWriter& w, size_t sizeAt);
void P3DWriteName(ByteWriter& w, const std::string& name);
void P3DWriteExtent(ByteWriter& w, const P3DExtentRecord& e);
void P3DWriteLight(ByteWriter& w, const P3DLightRecord& l);
void P3DWriteMesh(ByteWriter& w, const P3DMeshRecord& m);
void P3DWriteTexRun(ByteWriter& w, const P3DTexRunRecord& t);
// count vertices from xyz (three floats each).
void P3DWriteVertices(ByteWriter& w, size_t count, const void* xyz);
void P3DWriteTriangle(ByteWriter& w, const P3DTriangleRecord& t);
