/*
 * Holds the steps both readers share. They read a mesh's polygon list and check every corner
 * against the vertex count, tag each polygon with the texture and shading kind whose run covers
 * it, and copy light records into the light table. P3DReadPolys must follow the vertex read,
 * because its check uses NumVertices. P3DAssignTextureRuns must follow both the runs and the
 * polygons.
 */
#include "p3dreadsteps.h"

#include "p3dreadrecords.h"
#include "p3dreport.h"

String P3DLowerCase(String s)
{
    // Only ASCII A to Z change, byte by byte, whatever the locale.
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

void P3DReadPolys(ByteReader& r, int16_t m, const char* meshIndexText)
{
    int16_t TempShort = r.I16();
    // A count of zero or less is reported before any room is made.
    P3DASSERT(TempShort > 0);
    // The whole list must be in the file before the room is made for it.
    P3DRequireRecords(r, static_cast<size_t>(TempShort), P3D_TRIANGLE_BYTES, "polygon list");
    P3DAllocPolys(m, TempShort);
    P3DMESH& mesh = P3DMesh[static_cast<size_t>(m)];
    mesh.NumPolys = TempShort;
    // "P3DMesh[m].Poly[i].P1 >= 0 && P3DMesh[m].Poly[i].P1 < P3DMesh[m].NumVertices" and so on.
    const String meshText = String("P3DMesh[") + meshIndexText + "]";
    // The report text is built only when a corner fails, naming the mesh through meshIndexText.
    auto cornerText = [&](const char* corner) {
        const String c = meshText + ".Poly[i]." + corner;
        return c + " >= 0 && " + c + " < " + meshText + ".NumVertices";
    };
    P3DReadTriangles(r, static_cast<size_t>(TempShort), [&](size_t i, const P3DTriangleRecord& t) {
        // After P3DAllocPolys, Poly has room for TempShort entries, and i stays below that count.
        P3DTEXPOLYGON& p = mesh.Poly[i];
        p.P1 = t.Corner[0].P, p.U1 = t.Corner[0].U, p.V1 = t.Corner[0].V;
        p.P2 = t.Corner[1].P, p.U2 = t.Corner[1].U, p.V2 = t.Corner[1].V;
        p.P3 = t.Corner[2].P, p.U3 = t.Corner[2].U, p.V3 = t.Corner[2].V;
        // NumVertices was set by the vertex read before this. For example, with 10 vertices an
        // index of 10 or of -1 is reported.
        if (!(p.P1 >= 0 && p.P1 < mesh.NumVertices))
            P3DAssertReport(cornerText("P1"), __LINE__);
        if (!(p.P2 >= 0 && p.P2 < mesh.NumVertices))
            P3DAssertReport(cornerText("P2"), __LINE__);
        if (!(p.P3 >= 0 && p.P3 < mesh.NumVertices))
            P3DAssertReport(cornerText("P3"), __LINE__);
    });
}

bool P3DAssignTextureRuns(int16_t m)
{
    P3DMESH& mesh = P3DMesh[static_cast<size_t>(m)];
    // Every run is checked before any polygon is tagged, so a refused file leaves no polygon
    // half-tagged.
    for (int t = 0; t < P3DNumTextures; ++t) {
        const P3DTEXINFO& info = mesh.TexInfo[t];
        // The sum is a long, so the first index and six counts of up to 32767 can add up past 16
        // bits.
        long end = info.FirstPoly;
        if (end < 0)
            return false;
        for (int k = 0; k < P3D_NUMSHADERKINDS; ++k) {
            if (info.KindCount[k] < 0)
                return false;
            end += info.KindCount[k];
        }
        // For example, FirstPoly 4 with counts 2, 0, 3, 0, 0, 0 ends at 9, so the mesh needs at
        // least 9 polygons.
        if (end > mesh.NumPolys)
            return false;
    }
    for (int t = 0; t < P3DNumTextures; ++t) {
        const P3DTEXINFO& info = mesh.TexInfo[t];
        int n = info.FirstPoly;
        for (int k = 0; k < P3D_NUMSHADERKINDS; ++k) {
            for (int j = 0; j < info.KindCount[k]; ++j) {
                // Runs may overlap, and a later texture then overwrites an earlier one's polygons.
                // Polygons that no run covers are left as they are.
                P3DTEXPOLYGON& p = mesh.Poly[static_cast<size_t>(n + j)];
                // k is the ShaderKind value, because KindCount is kept in kind order.
                p.Kind = static_cast<uint8_t>(k);
                p.Texture = P3DRenderInfo[t].TextureName;
            }
            n += info.KindCount[k];
        }
    }
    return true;
}

void P3DReadLightRecord(ByteReader& r, int i)
{
    // i must be below P3D_MAXLIGHTS, and the callers check the count first. The light's name is
    // left untouched.
    P3DLIGHT& l = P3DLight[i];
    const P3DLightRecord record = P3DReadLight(r);
    l.X = record.X;
    l.Y = record.Y;
    l.Z = record.Z;
    l.Range = record.Range;
    l.Color = record.Color;
    l.coronas = record.Coronas;
    l.lensflares = record.LensFlares;
    l.lightup = record.LightUp;
}
