// Vectors and planes: the operations that carry a decision of their own.

#include <gtest/gtest.h>

#include <cmath>

#include "vector.h"

namespace {

BK3DPLANE GroundPlane()  // y = 0, front is +y
{
    BK3DPLANE p;
    // The normal is (b-a)×(c-a) normalised: (0,0,1)×(1,0,0) = (0,1,0), with d = 0.
    p.PlaneFromPoints(BK3DVECTOR(0, 0, 0), BK3DVECTOR(0, 0, 1), BK3DVECTOR(1, 0, 0));
    return p;
}

TEST(Plane, FromPointsGivesUnitNormalAndDistance)
{
    BK3DPLANE p;
    // The cross product (0,0,5)×(3,0,0) = (0,15,0) normalises to (0,1,0). d = n·a = 2, so the
    // plane holds the points with n·p = d.
    p.PlaneFromPoints(BK3DVECTOR(0, 2, 0), BK3DVECTOR(0, 2, 5), BK3DVECTOR(3, 2, 0));
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_FLOAT_EQ(p.y, 1);
    EXPECT_FLOAT_EQ(p.z, 0);
    EXPECT_FLOAT_EQ(p.d, 2);
}

TEST(Plane, ClassifyPointUsesTolerance)
{
    struct Case {
        float y;
        uint8_t expected;
    } cases[] = {
        {0.0005f, PLANE_ON}, {-0.0005f, PLANE_ON}, {0.002f, PLANE_INFRONT}, {-0.002f, PLANE_BEHIND}, {0.0f, PLANE_ON}};
    // A distance of ±0.0005 still counts as on the plane, while ±0.002 does not. The x and z of
    // the point play no part.
    BK3DPLANE p = GroundPlane();
    for (const Case& c : cases)
        EXPECT_EQ(p.ClassifyPoint(BK3DVECTOR(3, c.y, -4)), c.expected) << c.y;
}

TEST(Plane, ClassifyTriangle)
{
    struct Case {
        float a, b, c;
        uint8_t expected;
    } cases[] = {
        {0, 0, -1, PLANE_SPANNING},  // two on the plane, one behind
        {-1, -1, -1, PLANE_BEHIND}, {1, 1, 1, PLANE_INFRONT},
        {0, 0, 0, PLANE_INFRONT},  // on the plane counts as not behind
        {1, -1, 1, PLANE_SPANNING},
    };
    BK3DPLANE p = GroundPlane();
    // Corners on the plane count as in front. A triangle is spanning only when some corner lies
    // behind and another does not. A triangle lying fully in the plane is in front.
    for (const Case& c : cases)
        EXPECT_EQ(p.ClassifyTriangle(BK3DVECTOR(0, c.a, 0), BK3DVECTOR(1, c.b, 0), BK3DVECTOR(0, c.c, 1)), c.expected);
}

TEST(Plane, TurnAwayFromPointInFront)
{
    BK3DPLANE p = GroundPlane();
    p.d = 1;  // y = 1
    // The point lies 4 in front of y = 1, so the normal and d both flip. The second call finds the
    // point behind and changes nothing.
    p.TurnPlaneAwayFromPoint(BK3DVECTOR(0, 5, 0));
    EXPECT_FLOAT_EQ(p.y, -1);
    EXPECT_FLOAT_EQ(p.d, -1);
    EXPECT_EQ(p.ClassifyPoint(BK3DVECTOR(0, 5, 0)), PLANE_BEHIND);
    p.TurnPlaneAwayFromPoint(BK3DVECTOR(0, 5, 0));  // already behind: unchanged
    EXPECT_FLOAT_EQ(p.y, -1);
}

TEST(Plane, SegmentCrossing)
{
    struct Case {
        float ya, yb;
        bool crosses;
    } cases[] = {{-1, 1, true}, {1, 2, false}, {-1, -2, false}, {0, 1, true},  // one end on the plane
                 {0, 0, false},                                                // lying in the plane
                 {1, 1, false}};
    BK3DPLANE p = GroundPlane();
    for (const Case& c : cases) {
        float da, db;
        // da and db get the signed distances of both ends whatever the result. One end on the
        // plane counts as crossing; both ends on it do not.
        EXPECT_EQ(p.SegmentCrossesPlane(BK3DVECTOR(0, c.ya, 0), BK3DVECTOR(2, c.yb, 0), da, db), c.crosses)
            << c.ya << " " << c.yb;
        EXPECT_FLOAT_EQ(da, c.ya);
        EXPECT_FLOAT_EQ(db, c.yb);
    }
    float da, db;
    BK3DVECTOR a(1, 0, 1), b(1, 3, 1), hit;
    ASSERT_TRUE(p.SegmentCrossesPlane(a, b, da, db));
    // The crossing lies da/(da-db) of the way from a to b. Here 0/(0-3) = 0 gives a itself; below,
    // -1/(-1-3) = 0.25 gives x = 4·0.25 = 1.
    p.PlaneCrossingPoint(a, b, hit, da, db);
    EXPECT_FLOAT_EQ(hit.y, 0);
    EXPECT_FLOAT_EQ(hit.x, 1);
    p.PlaneCrossingPoint(BK3DVECTOR(0, -1, 0), BK3DVECTOR(4, 3, 0), hit, -1, 3);
    EXPECT_FLOAT_EQ(hit.x, 1);
    EXPECT_FLOAT_EQ(hit.y, 0);
}

TEST(Vector, HeadingAngles)
{
    struct Case {
        BK3DVECTOR v;
        float xz;
    } cases[] = {{{0, 0, 1}, 256},
                 {{0, 0, -1}, 128},
                 {{1, 0, 0}, 64},
                 {{-1, 0, 0}, 192},
                 {{std::sqrt(0.5f), 0, std::sqrt(0.5f)}, 32}};
    for (const Case& c : cases) {
        // Headings go 256 to a turn, with +z at 256 rather than 0. GetVectorAngleXY reads y where
        // the XZ form reads z.
        EXPECT_NEAR(GetVectorAngleXZ(c.v), c.xz, 1e-3);
        EXPECT_NEAR(GetVectorAngleXY(BK3DVECTOR(c.v.x, c.v.z, 0)), c.xz, 1e-3);
    }
}

TEST(Vector, OrthonormalBasisIsPerpendicular)
{
    BK3DVECTOR dirs[] = {{1, 0, 0},       {0, 1, 0},       {0, 0, 1},
                         {0.6f, 0.8f, 0}, {0.6f, 0, 0.8f}, {std::sqrt(0.5f), std::sqrt(0.5f), 0}};
    for (const BK3DVECTOR& d : dirs) {
        BK3DVECTOR u, v;
        // Each direction, axis-aligned or not, must give u and v perpendicular to it and to each
        // other, with u of unit length.
        OrthonormalBasis(d, u, v);
        EXPECT_NEAR(u.x * d.x + u.y * d.y + u.z * d.z, 0, 1e-6);
        EXPECT_NEAR(v.x * d.x + v.y * d.y + v.z * d.z, 0, 1e-6);
        EXPECT_NEAR(u.x * v.x + u.y * v.y + u.z * v.z, 0, 1e-6);
        EXPECT_NEAR(u.x * u.x + u.y * u.y + u.z * u.z, 1, 1e-6);
    }
    // |x| == |y| takes the second branch: u has no x part.
    BK3DVECTOR u, v;
    OrthonormalBasis(BK3DVECTOR(std::sqrt(0.5f), std::sqrt(0.5f), 0), u, v);
    EXPECT_EQ(u.x, 0);
}

TEST(Vector, LinesAndSpheres)
{
    BK3DVECTOR out;
    // Only x and z of the lines matter. The line along x at z = 0 meets the line x = 3 at (3, 0,
    // 0).
    IntersectLinesXZ(BK3DVECTOR(0, 5, 0), BK3DVECTOR(1, 5, 0), BK3DVECTOR(3, 0, -1), BK3DVECTOR(3, 0, 1), out);
    EXPECT_FLOAT_EQ(out.x, 3);
    EXPECT_FLOAT_EQ(out.y, 0);
    EXPECT_FLOAT_EQ(out.z, 0);

    BK3DVECTOR p1, p2;
    // The two points define a line, not a segment. It meets the radius-2 sphere at x = -2 and x =
    // 2, with the point nearer the first input coming first.
    ASSERT_TRUE(LineSphereIntersection(BK3DVECTOR(-10, 0, 0), BK3DVECTOR(-9, 0, 0), BK3DVECTOR(0, 0, 0), 2, p1, p2));
    EXPECT_FLOAT_EQ(p1.x, -2);
    EXPECT_FLOAT_EQ(p2.x, 2);
    // Tangent: both points the same.
    ASSERT_TRUE(LineSphereIntersection(BK3DVECTOR(-10, 2, 0), BK3DVECTOR(10, 2, 0), BK3DVECTOR(0, 0, 0), 2, p1, p2));
    EXPECT_FLOAT_EQ(p1.x, p2.x);
    EXPECT_NEAR(p1.x, 0, 1e-5);
    BK3DVECTOR keep(7, 7, 7);
    p1 = keep;
    EXPECT_FALSE(LineSphereIntersection(BK3DVECTOR(-10, 3, 0), BK3DVECTOR(10, 3, 0), BK3DVECTOR(0, 0, 0), 2, p1, p2));
    // On a miss the call returns false and leaves p1 as it was.
    EXPECT_EQ(p1.x, 7);
}

}  // namespace
