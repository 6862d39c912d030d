#pragma once
// 4x4 float matrices and quaternions. A matrix is 16 floats, row-major: element
// (row r, column c) at index 4r + c. Points are row vectors multiplied from the
// left (p' = p . M), the translation lies in m12..m14, and A . B applies A first.
// Rotations take angles in 256ths of a turn.

#include "bkstring.h"
#include "vector.h"

// A matrix as a value; the operations below work on any 16 floats.
struct BK3DMATRIX {
    float m[16];

    BK3DMATRIX();  // identity
    float& operator[](int i) { return m[i]; }
    float operator[](int i) const { return m[i]; }
    operator float*() { return m; }
    operator const float*() const { return m; }
};

// m0, m5, m10, m15 exactly 1.0 and every other element +0 or -0.
bool IsIdentityMatrix(const float* m);

void MatrixIdentity(float* m);
void MatrixCopy(float* m, const float* src);
void MatrixSet(float* m, float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8,
               float m9, float m10, float m11, float m12, float m13, float m14, float m15);
void MatrixAdd(float* m, const float* b);
void MatrixScale(float* m, float f);
// a = a . b; a and b may be the same matrix.
void MatrixMultiply(float* a, const float* b);
// p = p . m with the division by w; unchanged when m is the identity or w is 0.
void MatrixTransformPoint(const float* m, BK3DVECTOR& p);
void MatrixRotationX(float* m, float angle);
void MatrixRotationY(float* m, float angle);
void MatrixRotationZ(float* m, float angle);
void MatrixClearTranslation(float* m);
// Inverse of an affine matrix; the identity for any other.
void MatrixInverse(float* dst, const float* src);
// Inverse of the symmetric 3x3 part; seven elements of dst are not written.
void MatrixInvertSymmetric3x3(float* dst, const float* src);
void MatrixTranspose(float* m);
void MatrixOrthonormalize(float* m);
// p . m = p x v
void MatrixFromCrossProduct(float* m, const BK3DVECTOR& v);
struct BK3DQUATERNION;
// len2 is the squared length of q.
void MatrixFromQuaternion(float* m, const BK3DQUATERNION& q, float len2);
// Turns the unit direction d onto the +y axis.
void MatrixFromDirection(float* m, const BK3DVECTOR& d);
void MatrixPerspective(float* m, float fov, float nearZ, float farZ);
// "\nMatrix <name>:\n" and the four rows to the log.
void DumpMatrix(const float* m, const String& name);
// Not part of the engine's matrix set; ends the program with "simtransform".
[[noreturn]] void MatrixSimilarityTransform();

// Orientation of a rigid body; w is the scalar part.
struct BK3DQUATERNION {
    float x = 0, y = 0, z = 0, w = 0;

    BK3DQUATERNION() = default;
    BK3DQUATERNION(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
};

void QuaternionSet(BK3DQUATERNION& q, float x, float y, float z, float w);
void QuaternionFromMatrix(BK3DQUATERNION& q, const float* m);
// out = a.wa + b.wb (not normalised), the shorter way round.
void QuaternionSlerp(const BK3DQUATERNION& a, const BK3DQUATERNION& b, float t, BK3DQUATERNION& out);
// q = (w.v + q x v, q.v)
void QuaternionMulVector(BK3DQUATERNION& q, const BK3DVECTOR& v);
// q = (w.v - q x v, q.v)
void QuaternionVectorMul(BK3DQUATERNION& q, const BK3DVECTOR& v);
void QuaternionScale(BK3DQUATERNION& q, float f);
void QuaternionAdd(BK3DQUATERNION& q, const BK3DQUATERNION& b);
void QuaternionNormalize(BK3DQUATERNION& q);
void DumpQuaternion(const BK3DQUATERNION& q, const String& name);
