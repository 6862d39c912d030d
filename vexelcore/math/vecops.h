#pragma once
// Small vector helpers of the scene code.

#include <cmath>

#include "matrix.h"
#include "vector.h"

inline BK3DVECTOR VAdd(const BK3DVECTOR& a, const BK3DVECTOR& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline BK3DVECTOR VSub(const BK3DVECTOR& a, const BK3DVECTOR& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline BK3DVECTOR VScale(const BK3DVECTOR& a, float f) { return {a.x * f, a.y * f, a.z * f}; }
inline float VDot(const BK3DVECTOR& a, const BK3DVECTOR& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline BK3DVECTOR VCross(const BK3DVECTOR& a, const BK3DVECTOR& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float VLength(const BK3DVECTOR& a) { return std::sqrt(VDot(a, a)); }
// Unit length; a zero vector stays zero.
inline BK3DVECTOR VNormalize(const BK3DVECTOR& a)
{
    const float l = VLength(a);
    return l > 0 ? VScale(a, 1.0f / l) : a;
}
// The direction turned by the matrix's 3x3 part (no translation, no divide).
inline BK3DVECTOR VRotate(const float* m, const BK3DVECTOR& v)
{
    return {v.x * m[0] + v.y * m[4] + v.z * m[8], v.x * m[1] + v.y * m[5] + v.z * m[9],
            v.x * m[2] + v.y * m[6] + v.z * m[10]};
}
inline BK3DVECTOR VTransform(const float* m, BK3DVECTOR p)
{
    MatrixTransformPoint(m, p);
    return p;
}
// Widens the bounds lo..hi to hold p (lo and hi start at a first point).
inline void VWiden(BK3DVECTOR& lo, BK3DVECTOR& hi, const BK3DVECTOR& p)
{
    if (p.x < lo.x)
        lo.x = p.x;
    else if (p.x > hi.x)
        hi.x = p.x;
    if (p.y < lo.y)
        lo.y = p.y;
    else if (p.y > hi.y)
        hi.y = p.y;
    if (p.z < lo.z)
        lo.z = p.z;
    else if (p.z > hi.z)
        hi.z = p.z;
}
