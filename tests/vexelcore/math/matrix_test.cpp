// Matrices and quaternions: layout, product order, rotation senses.

#include <gtest/gtest.h>

#include <cmath>

#include "matrix.h"

namespace {

// Compares each coordinate with an absolute tolerance of 1e-5. Every transformed point in this
// file is checked through it.
void ExpectPoint(const BK3DVECTOR& p, float x, float y, float z)
{
    EXPECT_NEAR(p.x, x, 1e-5);
    EXPECT_NEAR(p.y, y, 1e-5);
    EXPECT_NEAR(p.z, z, 1e-5);
}

TEST(Matrix, IdentityTestAcceptsNegativeZero)
{
    // A default-constructed BK3DMATRIX is the identity, as the first check shows. The later tests
    // rely on that as well.
    BK3DMATRIX m;
    EXPECT_TRUE(IsIdentityMatrix(m));
    // Element 4 lies off the diagonal. -0.0f compares equal to 0.0f, so the identity test accepts
    // it.
    m[4] = -0.0f;
    EXPECT_TRUE(IsIdentityMatrix(m));
    // 1.0000001f rounds to the float just above 1, so the diagonal check has no tolerance at all.
    m[15] = 1.0000001f;
    EXPECT_FALSE(IsIdentityMatrix(m));

    BK3DMATRIX a;
    MatrixRotationY(a, 10);
    BK3DMATRIX before = a;
    BK3DMATRIX negZeroIdentity;
    negZeroIdentity[1] = -0.0f;
    // MatrixMultiply writes the product into its first argument. Multiplying by an identity that
    // holds a -0.0f must leave every element equal to its old value.
    MatrixMultiply(a, negZeroIdentity);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(a[i], before[i]);
}

TEST(Matrix, RotationSenses)
{
    struct Case {
        void (*build)(float*, float);
        BK3DVECTOR in;
        BK3DVECTOR out;
    } cases[] = {
        {MatrixRotationY, {0, 0, 1}, {1, 0, 0}},
        {MatrixRotationX, {0, 1, 0}, {0, 0, 1}},
        {MatrixRotationZ, {1, 0, 0}, {0, 1, 0}},
    };
    // Each builder gets angle 64, a quarter turn. Y takes +z to +x, X takes +y to +z, and Z takes
    // +x to +y.
    for (const Case& c : cases) {
        BK3DMATRIX m;
        c.build(m, 64);
        BK3DVECTOR p = c.in;
        MatrixTransformPoint(m, p);
        ExpectPoint(p, c.out.x, c.out.y, c.out.z);
    }
}

TEST(Matrix, ProductAppliesLeftFirst)
{
    BK3DMATRIX rot, move;
    MatrixRotationY(rot, 64);
    move[12] = 5;  // translate x by 5
    BK3DMATRIX a = rot;
    MatrixMultiply(a, move);  // rotate, then move
    // Translation lives in elements 12 to 14, so the product applies its first operand first.
    // (0,0,1) turns to (1,0,0), then moves to (6,0,0).
    BK3DVECTOR p(0, 0, 1);
    MatrixTransformPoint(a, p);
    ExpectPoint(p, 6, 0, 0);

    // Squaring in place.
    BK3DMATRIX s = rot;
    // Both arguments are the same matrix, so the product must not read elements it has already
    // overwritten. Two quarter turns make a half turn, which takes (0,0,1) to (0,0,-1).
    MatrixMultiply(s, s);
    p = BK3DVECTOR(0, 0, 1);
    MatrixTransformPoint(s, p);
    ExpectPoint(p, 0, 0, -1);
}

TEST(Matrix, TransformPointWithZeroWLeavesPoint)
{
    BK3DMATRIX m;
    m[15] = 0;
    m[11] = 1;  // w = z
    BK3DVECTOR p(3, 4, 0);
    // With z = 0 the computed w is 0, and the point is left as it was instead of being divided.
    MatrixTransformPoint(m, p);
    ExpectPoint(p, 3, 4, 0);
    p = BK3DVECTOR(3, 4, 2);
    MatrixTransformPoint(m, p);
    // The point (3,4,2) gives w = 2, so every coordinate is halved: (1.5, 2, 1).
    ExpectPoint(p, 1.5f, 2, 1);
}

TEST(Matrix, InverseOfAffineAndOfProjective)
{
    BK3DMATRIX m, rx, inv;
    MatrixRotationY(m, 40);
    MatrixRotationX(rx, 17);
    MatrixMultiply(m, rx);
    m[12] = 3, m[13] = -2, m[14] = 7;
    MatrixInverse(inv, m);
    BK3DMATRIX prod = m;
    MatrixMultiply(prod, inv);
    // Indices 0, 5, 10 and 15 are the diagonal, the only ones where i % 5 == 0.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(prod[i], i % 5 == 0 ? 1.0f : 0.0f, 1e-5) << i;

    m[11] = 0.01f;  // not affine
    MatrixInverse(inv, m);
    // When the last column is not (0,0,0,1), MatrixInverse writes the identity instead of an
    // inverse.
    EXPECT_TRUE(IsIdentityMatrix(inv));
}

TEST(Matrix, Perspective)
{
    BK3DMATRIX p;
    MatrixPerspective(p, 64, 0.1f, 1000);  // 64 units = 90 degrees: cot(45) = 1
    EXPECT_NEAR(p[0], 1, 1e-6);
    EXPECT_NEAR(p[5], 1, 1e-6);
    // Element 10 is far/(far-near) and element 14 is -near·far/(far-near). Element 11 copies z
    // into w while element 15 is 0.
    EXPECT_FLOAT_EQ(p[10], 1000 / 999.9f);
    EXPECT_EQ(p[11], 1);
    EXPECT_FLOAT_EQ(p[14], -0.1f * 1000 / 999.9f);
    EXPECT_EQ(p[15], 0);
}

TEST(Matrix, BuildersFromVectors)
{
    BK3DMATRIX m;
    BK3DVECTOR v(1, 2, 3);
    MatrixFromCrossProduct(m, v);
    BK3DVECTOR p(4, 5, 6);
    // p x v = (5*3-6*2, 6*1-4*3, 4*2-5*1) = (3, -6, 3); w = 1
    MatrixTransformPoint(m, p);
    ExpectPoint(p, 3, -6, 3);

    BK3DVECTOR d(0.6f, 0, 0.8f);
    MatrixFromDirection(m, d);
    // d has unit length (0.36 + 0.64 = 1), and the built matrix turns it onto +y.
    MatrixTransformPoint(m, d);
    ExpectPoint(d, 0, 1, 0);
}

TEST(Matrix, OrthonormalizeAndTranspose)
{
    BK3DMATRIX m;
    MatrixRotationZ(m, 20);
    m[0] *= 1.01f;
    m[12] = 4;
    MatrixOrthonormalize(m);
    // Elements 0, 4 and 8 form the first column. After the call it has unit length and lies
    // perpendicular to the second column (1, 5, 9).
    EXPECT_NEAR(m[0] * m[0] + m[4] * m[4] + m[8] * m[8], 1, 1e-6);
    EXPECT_NEAR(m[0] * m[1] + m[4] * m[5] + m[8] * m[9], 0, 1e-6);
    // Orthonormalizing also zeroes the translation that was set to 4 above.
    EXPECT_EQ(m[12], 0);

    BK3DMATRIX t;
    for (int i = 0; i < 16; ++i)
        t[i] = float(i);
    MatrixTranspose(t);
    // t held 0 to 15 in element order. After transposing, element 1 holds the former element 4 and
    // element 14 the former element 11.
    EXPECT_EQ(t[1], 4);
    EXPECT_EQ(t[4], 1);
    EXPECT_EQ(t[14], 11);
}

TEST(Matrix, SymmetricInverse)
{
    BK3DMATRIX src, dst;
    // The 16 values go in element order. The z row and column hold only the 2, so the inverse
    // splits into the 2×2 block and 1/2.
    MatrixSet(src, 4, 1, 0, 0, 1, 3, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1);
    // Element 3 lies outside the 3×3 block; the final check shows the call leaves this sentinel
    // alone.
    dst[3] = 99;
    MatrixInvertSymmetric3x3(dst, src);
    // inverse of [[4,1],[1,3]] = 1/11 [[3,-1],[-1,4]]; z: 1/2
    EXPECT_FLOAT_EQ(dst[0], 3.0f / 11);
    EXPECT_FLOAT_EQ(dst[1], -1.0f / 11);
    EXPECT_FLOAT_EQ(dst[4], -1.0f / 11);
    EXPECT_FLOAT_EQ(dst[5], 4.0f / 11);
    EXPECT_FLOAT_EQ(dst[10], 0.5f);
    EXPECT_EQ(dst[3], 99);  // not written
}

TEST(Quaternion, MatrixRoundTrip)
{
    struct Case {
        void (*build)(float*, float);
        float angle;
    } cases[] = {{MatrixRotationY, 128},
                 {MatrixRotationX, 30},
                 {MatrixRotationZ, 200},
                 {MatrixRotationY, 0},
                 {MatrixRotationX, 128}};
    for (const Case& c : cases) {
        BK3DMATRIX m, back;
        // Transformed points are compared rather than quaternion elements, since a quaternion and
        // its negation give the same rotation.
        c.build(m, c.angle);
        BK3DQUATERNION q;
        QuaternionFromMatrix(q, m);
        // The third argument is the squared norm of q.
        MatrixFromQuaternion(back, q, q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        BK3DVECTOR a(0.3f, -0.5f, 0.8f), b = a;
        MatrixTransformPoint(m, a);
        MatrixTransformPoint(back, b);
        ExpectPoint(b, a.x, a.y, a.z);
    }
    BK3DMATRIX half;
    MatrixRotationY(half, 128);
    BK3DQUATERNION q;
    QuaternionFromMatrix(q, half);
    // This is a half turn about Y: w is near 0 and y is ±1, so only the size of y is checked.
    EXPECT_NEAR(q.w, 0, 1e-3);
    EXPECT_NEAR(std::fabs(q.y), 1, 1e-6);
}

TEST(Quaternion, NormalizeKeepsNearUnit)
{
    BK3DQUATERNION q(0, 0, 0, std::sqrt(1.00005f));
    // A squared length of 1.00005 is close enough to unit that w is kept as given. The length of 2
    // below is scaled down to 1.
    QuaternionNormalize(q);
    EXPECT_FLOAT_EQ(q.w, std::sqrt(1.00005f));
    q = BK3DQUATERNION(0, 2, 0, 0);
    QuaternionNormalize(q);
    EXPECT_FLOAT_EQ(q.y, 1);
}

TEST(Quaternion, SlerpAndProducts)
{
    BK3DQUATERNION a(0, 0, 0, 1), b(0, 1, 0, 0), out;
    // Halfway from the identity to a half turn about Y is a quarter turn, so w and y are both √½.
    QuaternionSlerp(a, b, 0.5f, out);
    EXPECT_NEAR(out.w, std::sqrt(0.5f), 1e-6);
    EXPECT_NEAR(out.y, std::sqrt(0.5f), 1e-6);
    // The shorter way: b negated when the dot is negative.
    QuaternionSlerp(a, BK3DQUATERNION(0, 0, 0, -1), 0.5f, out);
    // Negating (0,0,0,-1) gives the identity again, so the midpoint stays at w = 1.
    EXPECT_NEAR(out.w, 1, 1e-6);

    BK3DQUATERNION q(1, 2, 3, 4);
    QuaternionMulVector(q, BK3DVECTOR(5, 6, 7));
    // (w.v + q x v, q.v): q x v = (2*7-3*6, 3*5-1*7, 1*6-2*5) = (-4, 8, -4)
    EXPECT_FLOAT_EQ(q.x, 20 - 4);
    EXPECT_FLOAT_EQ(q.y, 24 + 8);
    EXPECT_FLOAT_EQ(q.z, 28 - 4);
    EXPECT_FLOAT_EQ(q.w, 5 + 12 + 21);
    q = BK3DQUATERNION(1, 2, 3, 4);
    QuaternionVectorMul(q, BK3DVECTOR(5, 6, 7));
    // With the vector on the left the cross product changes sign: x = 20 + 4, y = 24 - 8, z = 28 +
    // 4.
    EXPECT_FLOAT_EQ(q.x, 20 + 4);
    EXPECT_FLOAT_EQ(q.y, 24 - 8);
    EXPECT_FLOAT_EQ(q.z, 28 + 4);
}

}  // namespace
