// Vectors, matrices and quaternions written to the log for debugging.

#include "logfile.h"
#include "matrix.h"
#include "fatalerror.h"

#include <cstdlib>

void DumpVector(const BK3DVECTOR& v, const String& name)
{
    // Nothing is written while there is no log.
    if (!BKLog)
        return;
    WriteLog("Vector " + name + ": ");
    WriteLogNumber(v.x);
    WriteLog("\t");
    WriteLogNumber(v.y);
    WriteLog("\t");
    WriteLogNumber(v.z);
    WriteLog("\n");
}

void DumpMatrix(const float* m, const String& name)
{
    if (!BKLog)
        return;
    WriteLog("\nMatrix " + name + ":\n");
    // Sixteen floats are written as four tab-separated rows of four, with element 4*r+c in row r.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            WriteLogNumber(m[4 * r + c]);
            WriteLog(c < 3 ? "\t" : "\n");
        }
}

void DumpQuaternion(const BK3DQUATERNION& q, const String& name)
{
    if (!BKLog)
        return;
    WriteLog("Quaternion " + name + ": ");
    WriteLogNumber(q.x);
    WriteLog("\t");
    WriteLogNumber(q.y);
    WriteLog("\t");
    WriteLogNumber(q.z);
    WriteLog("\t");
    WriteLogNumber(q.w);
    WriteLog("\n");
}

// Reports "simtransform" as an error and then stops the program.
void MatrixSimilarityTransform()
{
    BKERROR("simtransform");
    std::abort();  // reached only while another report is running
}
