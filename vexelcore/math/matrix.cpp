// Matrix and quaternion operations.

#include "matrix.h"

#include <cmath>
#include <cstring>

// A new matrix starts as the identity.
BK3DMATRIX::BK3DMATRIX() { MatrixIdentity(m); }

static bool IsZero(float v) { return v == 0.0f; }  // +0 and -0

// Exact test: diagonal elements 0, 5, 10 and 15 must have the bit pattern of 1.0, and all others
// must compare equal to zero. A NaN anywhere or a diagonal of 0.9999 gives false.
bool IsIdentityMatrix(const float* m)
{
    static const float one = 1.0f;
    for (int i = 0; i < 16; ++i) {
        if (i % 5 == 0) {
            if (std::memcmp(&m[i], &one, sizeof(float)) != 0)
                return false;
        } else if (!IsZero(m[i])) {
            return false;
        }
    }
    return true;
}

void MatrixIdentity(float* m)
{
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

// Uses memmove, so m and src may be the same or overlap.
void MatrixCopy(float* m, const float* src) { std::memmove(m, src, 16 * sizeof(float)); }

void MatrixSet(float* m, float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8,
               float m9, float m10, float m11, float m12, float m13, float m14, float m15)
{
    const float v[16] = {m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15};
    MatrixCopy(m, v);
}

void MatrixAdd(float* m, const float* b)
{
    for (int i = 0; i < 16; ++i)
        m[i] += b[i];
}

void MatrixScale(float* m, float f)
{
    for (int i = 0; i < 16; ++i)
        m[i] *= f;
}

// a becomes a times b, rows of a with columns of b. Both are copied first, so a and b may be the
// same array; an identity on either side skips the products.
void MatrixMultiply(float* a, const float* b)
{
    float ca[16], cb[16];
    MatrixCopy(ca, a);
    MatrixCopy(cb, b);
    if (IsIdentityMatrix(ca)) {
        MatrixCopy(a, cb);
        return;
    }
    if (IsIdentityMatrix(cb))
        return;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            a[4 * r + c] =
                ca[4 * r] * cb[c] + ca[4 * r + 1] * cb[4 + c] + ca[4 * r + 2] * cb[8 + c] + ca[4 * r + 3] * cb[12 + c];
}

// The point is a row vector (x, y, z, 1) times m, divided by w from column 3. Example: the
// identity except m[12] = 5 moves (1, 2, 3) to (6, 2, 3). A w of exactly 0 leaves the point
// unchanged.
void MatrixTransformPoint(const float* m, BK3DVECTOR& p)
{
    if (IsIdentityMatrix(m))
        return;
    float w = p.x * m[3] + p.y * m[7] + p.z * m[11] + m[15];
    if (w == 0.0f)
        return;
    float x = (p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12]) / w;
    float y = (p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13]) / w;
    float z = (p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]) / w;
    p = BK3DVECTOR(x, y, z);
}

// Rotation about x through angle times ANGLE_TO_RADIANS, with sin in m[6] and -sin in m[9]; the Y
// and Z builders below follow the same pattern.
void MatrixRotationX(float* m, float angle)
{
    float a = angle * ANGLE_TO_RADIANS;
    float c = std::cos(a), s = std::sin(a);
    MatrixIdentity(m);
    m[5] = c;
    m[6] = s;
    m[9] = -s;
    m[10] = c;
}

void MatrixRotationY(float* m, float angle)
{
    float a = angle * ANGLE_TO_RADIANS;
    float c = std::cos(a), s = std::sin(a);
    MatrixIdentity(m);
    m[0] = c;
    m[2] = -s;
    m[8] = s;
    m[10] = c;
}

void MatrixRotationZ(float* m, float angle)
{
    float a = angle * ANGLE_TO_RADIANS;
    float c = std::cos(a), s = std::sin(a);
    MatrixIdentity(m);
    m[0] = c;
    m[1] = s;
    m[4] = -s;
    m[5] = c;
}

// Zeroes the translation row and the projective column, leaving the 3x3 part as it is.
void MatrixClearTranslation(float* m)
{
    m[3] = m[7] = m[11] = 0.0f;
    m[12] = m[13] = m[14] = 0.0f;
    m[15] = 1.0f;
}

// Inverts an affine matrix: the 3x3 part through its adjugate divided by the determinant, and the
// translation as minus the old translation times that inverse. Example: the identity with s[12] =
// 2 gives dst[12] = -2. An identity, or a last column off (0, 0, 0, 1) by more than 0.001, gives
// the identity. src is copied first, so dst may be src.
void MatrixInverse(float* dst, const float* src)
{
    float s[16];
    MatrixCopy(s, src);
    if (IsIdentityMatrix(s) || std::fabs(s[15] - 1.0f) > 0.001f || std::fabs(s[3]) > 0.001f ||
        std::fabs(s[7]) > 0.001f || std::fabs(s[11]) > 0.001f) {
        MatrixIdentity(dst);
        return;
    }
    float det =
        s[0] * (s[5] * s[10] - s[6] * s[9]) - s[1] * (s[4] * s[10] - s[6] * s[8]) + s[2] * (s[4] * s[9] - s[5] * s[8]);
    float k = 1.0f / det;
    float i[9];
    i[0] = k * (s[5] * s[10] - s[6] * s[9]);
    i[1] = k * (s[2] * s[9] - s[1] * s[10]);
    i[2] = k * (s[1] * s[6] - s[2] * s[5]);
    i[3] = k * (s[6] * s[8] - s[4] * s[10]);
    i[4] = k * (s[0] * s[10] - s[2] * s[8]);
    i[5] = k * (s[2] * s[4] - s[0] * s[6]);
    i[6] = k * (s[4] * s[9] - s[5] * s[8]);
    i[7] = k * (s[1] * s[8] - s[0] * s[9]);
    i[8] = k * (s[0] * s[5] - s[1] * s[4]);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            dst[4 * r + c] = i[3 * r + c];
    dst[3] = dst[7] = dst[11] = 0.0f;
    dst[12] = -(s[12] * i[0] + s[13] * i[3] + s[14] * i[6]);
    dst[13] = -(s[12] * i[1] + s[13] * i[4] + s[14] * i[7]);
    dst[14] = -(s[12] * i[2] + s[13] * i[5] + s[14] * i[8]);
    dst[15] = 1.0f;
}

// Reads only elements 0, 1, 2, 5, 6 and 10, treating the 3x3 part as symmetric, and writes only
// the 3x3 part of dst; the rest of dst is left as it was.
void MatrixInvertSymmetric3x3(float* dst, const float* src)
{
    float m0 = src[0], m1 = src[1], m2 = src[2], m5 = src[5], m6 = src[6], m10 = src[10];
    float det = m0 * (m5 * m10 - m6 * m6) - m5 * m2 * m2 - m10 * m1 * m1 + 2.0f * m1 * m2 * m6;
    float k = 1.0f / det;
    dst[0] = k * (m5 * m10 - m6 * m6);
    dst[5] = k * (m0 * m10 - m2 * m2);
    dst[10] = k * (m0 * m5 - m1 * m1);
    dst[1] = dst[4] = k * (m6 * m2 - m1 * m10);
    dst[2] = dst[8] = k * (m1 * m6 - m2 * m5);
    dst[6] = dst[9] = k * (m1 * m2 - m0 * m6);
}

// Works in place: each element above the diagonal is swapped with its mirror.
void MatrixTranspose(float* m)
{
    for (int r = 0; r < 4; ++r)
        for (int c = r + 1; c < 4; ++c) {
            float t = m[4 * r + c];
            m[4 * r + c] = m[4 * c + r];
            m[4 * c + r] = t;
        }
}

static BK3DVECTOR Normalised(const BK3DVECTOR& v)
{
    float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return BK3DVECTOR(v.x / len, v.y / len, v.z / len);
}

static BK3DVECTOR Cross(const BK3DVECTOR& a, const BK3DVECTOR& b)
{
    return BK3DVECTOR(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// Keeps the direction of column 0, makes column 2 the normalised cross product of columns 0 and 1,
// then column 1 the cross product of columns 2 and 0. The three columns are then unit length and
// at right angles, and the translation is cleared.
void MatrixOrthonormalize(float* m)
{
    BK3DVECTOR a = Normalised(BK3DVECTOR(m[0], m[4], m[8]));
    BK3DVECTOR b(m[1], m[5], m[9]);
    BK3DVECTOR c = Normalised(Cross(a, b));
    b = Normalised(Cross(c, a));
    m[0] = a.x, m[4] = a.y, m[8] = a.z;
    m[1] = b.x, m[5] = b.y, m[9] = b.z;
    m[2] = c.x, m[6] = c.y, m[10] = c.z;
    m[3] = m[7] = m[11] = 0.0f;
    m[12] = m[13] = m[14] = 0.0f;
    m[15] = 1.0f;
}

// The rows are (0, -v.z, v.y), (v.z, 0, -v.x) and (-v.y, v.x, 0); times a column vector w they
// give v × w.
void MatrixFromCrossProduct(float* m, const BK3DVECTOR& v)
{
    MatrixSet(m, 0, -v.z, v.y, 0, v.z, 0, -v.x, 0, -v.y, v.x, 0, 0, 0, 0, 0, 1);
}

// len2 is the squared length of q, so s = 2 / len2 lets a quaternion of any length give a
// rotation; for a unit q, s is 2. The translation row and column are reset.
void MatrixFromQuaternion(float* m, const BK3DQUATERNION& q, float len2)
{
    float s = 2.0f / len2;
    float x = q.x, y = q.y, z = q.z, w = q.w;
    m[0] = 1.0f - s * (y * y + z * z);
    m[1] = s * (x * y - w * z);
    m[2] = s * (x * z + w * y);
    m[4] = s * (x * y + w * z);
    m[5] = 1.0f - s * (z * z + x * x);
    m[6] = s * (y * z - w * x);
    m[8] = s * (x * z - w * y);
    m[9] = s * (y * z + w * x);
    m[10] = 1.0f - s * (x * x + y * y);
    MatrixClearTranslation(m);
}

// Column 1 is d itself; columns 0 and 2 are the negated vectors v and u that OrthonormalBasis
// returns for d.
void MatrixFromDirection(float* m, const BK3DVECTOR& d)
{
    BK3DVECTOR u, v;
    OrthonormalBasis(d, u, v);
    MatrixSet(m, -v.x, d.x, -u.x, 0, -v.y, d.y, -u.y, 0, -v.z, d.z, -u.z, 0, 0, 0, 0, 1);
}

// Row-vector projection with w = z, mapping depth nearZ to 0 and farZ to 1. Example: at z = farZ,
// z' = (farZ² - nearZ·farZ) / (farZ - nearZ) = farZ, and dividing by w = farZ gives 1.
void MatrixPerspective(float* m, float fov, float nearZ, float farZ)
{
    for (int i = 0; i < 16; ++i)
        m[i] = 0.0f;
    float cot = 1.0f / std::tan(fov * 0.5f * ANGLE_TO_RADIANS);
    m[0] = m[5] = cot;
    m[10] = farZ / (farZ - nearZ);
    m[11] = 1.0f;
    m[14] = -nearZ * farZ / (farZ - nearZ);
}

void QuaternionSet(BK3DQUATERNION& q, float x, float y, float z, float w) { q = BK3DQUATERNION(x, y, z, w); }

// For a rotation, tw, tx, ty and tz are the squares w², x², y² and z². The largest is
// square-rooted and divided into the others, which keeps the divisor away from zero. Example: the
// identity gives tw = 1 and the others 0, so w = 1.
void QuaternionFromMatrix(BK3DQUATERNION& q, const float* m)
{
    float tw = (m[0] + m[5] + m[10] + 1.0f) * 0.25f;
    float tx = tw - (m[5] + m[10]) * 0.5f;
    float ty = tw - (m[10] + m[0]) * 0.5f;
    float tz = tw - (m[0] + m[5]) * 0.5f;
    char pick;
    if (tw > tx)
        pick = tw > ty ? (tw > tz ? 'w' : 'z') : (ty > tz ? 'y' : 'z');
    else
        pick = tx > ty ? (tx > tz ? 'x' : 'z') : (ty > tz ? 'y' : 'z');
    float x, y, z, w, k;
    switch (pick) {
    case 'w':
        w = std::sqrt(tw);
        k = 0.25f / w;
        x = (m[9] - m[6]) * k;
        y = (m[2] - m[8]) * k;
        z = (m[4] - m[1]) * k;
        break;
    case 'x':
        x = std::sqrt(tx);
        k = 0.25f / x;
        w = (m[9] - m[6]) * k;
        y = (m[1] + m[4]) * k;
        z = (m[8] + m[2]) * k;
        break;
    case 'y':
        y = std::sqrt(ty);
        k = 0.25f / y;
        w = (m[2] - m[8]) * k;
        x = (m[1] + m[4]) * k;
        z = (m[6] + m[9]) * k;
        break;
    default:
        z = std::sqrt(tz);
        k = 0.25f / z;
        w = (m[4] - m[1]) * k;
        x = (m[2] + m[8]) * k;
        y = (m[6] + m[9]) * k;
        break;
    }
    // Flipping all signs keeps the same rotation with w not negative; on the w branch, w is
    // already a square root.
    if (pick != 'w' && w < 0) {
        x = -x, y = -y, z = -z, w = -w;
    }
    // A final normalisation absorbs rounding.
    float len = std::sqrt(x * x + y * y + z * z + w * w);
    q = BK3DQUATERNION(x / len, y / len, z / len, w / len);
}

// Computed in double. When the dot product is negative, b is negated so the path takes the shorter
// arc. Once 1 - cos is 0.00001 or less, the weights fall back to 1 - t and t, avoiding a division
// by sin(theta) near 0.
void QuaternionSlerp(const BK3DQUATERNION& a, const BK3DQUATERNION& b, float t, BK3DQUATERNION& out)
{
    double c = double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w;
    BK3DQUATERNION bb = b;
    if (c < 0) {
        bb = BK3DQUATERNION(-b.x, -b.y, -b.z, -b.w);
        c = -c;
    }
    double wa, wb;
    if (1.0 - c > 0.00001) {
        double theta = std::acos(c);
        wa = std::sin((1.0 - t) * theta) / std::sin(theta);
        wb = std::sin(t * theta) / std::sin(theta);
    } else {
        wa = 1.0 - t;
        wb = t;
    }
    out = BK3DQUATERNION(float(a.x * wa + bb.x * wb), float(a.y * wa + bb.y * wb), float(a.z * wa + bb.z * wb),
                         float(a.w * wa + bb.w * wb));
}

// Both multipliers put the dot product of q's vector part and v in w, and w·v plus a cross product
// in x, y and z: q × v here, v × q in QuaternionVectorMul.
void QuaternionMulVector(BK3DQUATERNION& q, const BK3DVECTOR& v)
{
    BK3DQUATERNION o = q;
    q.x = o.w * v.x + o.y * v.z - o.z * v.y;
    q.y = o.w * v.y + o.z * v.x - o.x * v.z;
    q.z = o.w * v.z + o.x * v.y - o.y * v.x;
    q.w = o.x * v.x + o.y * v.y + o.z * v.z;
}

void QuaternionVectorMul(BK3DQUATERNION& q, const BK3DVECTOR& v)
{
    BK3DQUATERNION o = q;
    q.x = o.w * v.x + o.z * v.y - o.y * v.z;
    q.y = o.w * v.y + o.x * v.z - o.z * v.x;
    q.z = o.w * v.z + o.y * v.x - o.x * v.y;
    q.w = o.x * v.x + o.y * v.y + o.z * v.z;
}

void QuaternionScale(BK3DQUATERNION& q, float f) { q = BK3DQUATERNION(q.x * f, q.y * f, q.z * f, q.w * f); }

void QuaternionAdd(BK3DQUATERNION& q, const BK3DQUATERNION& b)
{
    q = BK3DQUATERNION(q.x + b.x, q.y + b.y, q.z + b.z, q.w + b.w);
}

// Rescales only when the squared length lies outside 0.9999 to 1.0001 and above 0.00001; a
// near-zero quaternion is left as it is.
void QuaternionNormalize(BK3DQUATERNION& q)
{
    float s = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if ((s < 0.9999f || s > 1.0001f) && s > 0.00001f) {
        float len = std::sqrt(s);
        q = BK3DQUATERNION(q.x / len, q.y / len, q.z / len, q.w / len);
    }
}
