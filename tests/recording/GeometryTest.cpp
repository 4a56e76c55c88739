/*
 * Checks the arithmetic, text output and change notification of ClassVector and ClassCoordinates.
 * Vectors are set by components, altered by length, rotation or a single component, and read back,
 * so a stale cached length would show up as a wrong l(). Clones are altered after copying to prove
 * that they share neither values nor Change handlers with their source.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ClassCoordinates.h"
#include "ClassVector.h"

TEST(ClassVector, LengthWrites) {
  struct Row {
    const char* name;
    double x, y, z, newLength;
    double ex, ey, ez, el;
  };
  // A new length scales the components by new over old: 3, 0, 4 has length 5, so -5 gives the
  // factor -1 and -3, 0, -4, which reads back as 5. The zero vector has no direction to scale, so
  // it stays as it is.
  const Row rows[] = {
      {"same length", 3, 0, 4, 5, 3, 0, 4, 5},
      {"doubled", 3, 0, 4, 10, 6, 0, 8, 10},
      {"negative reverses", 3, 0, 4, -5, -3, 0, -4, 5},
      {"zero vector stays zero", 0, 0, 0, 7, 0, 0, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ClassVector v;
    v.SetVector(r.x, r.y, r.z);
    v.l(r.newLength);
    EXPECT_DOUBLE_EQ(v.x(), r.ex);
    EXPECT_DOUBLE_EQ(v.y(), r.ey);
    EXPECT_DOUBLE_EQ(v.Z(), r.ez);
    EXPECT_DOUBLE_EQ(v.l(), r.el);
  }
}

TEST(ClassVector, RotationsAndCachedLength) {
  ClassVector v;
  EXPECT_EQ(v.l(), 0);
  v.SetVector(1, 0, 2);
  v.ZRotate(std::numbers::pi / 2);
  EXPECT_NEAR(v.x(), 0, 1e-12);
  EXPECT_DOUBLE_EQ(v.y(), 1);
  EXPECT_EQ(v.Z(), 2);
  EXPECT_DOUBLE_EQ(v.l(), std::sqrt(5.0));
  ClassVector w;
  w.SetVector(1, 0, 0);
  w.YRotate(std::numbers::pi / 2);
  EXPECT_NEAR(w.x(), 0, 1e-12);
  EXPECT_DOUBLE_EQ(w.Z(), -1);
  // After the rotation the vector is about 0, 0, -1; writing y must refresh the length, now the
  // root of 0 + 4 + 1.
  w.y(2);
  EXPECT_DOUBLE_EQ(w.l(), std::sqrt(w.x() * w.x() + 4 + 1));
}

TEST(Geometry, EqualsComparesAllThreeComponents) {
  ClassVector a, b;
  a.SetVector(1, 2, 3);
  b.SetVector(1, 2, -3);
  EXPECT_FALSE(a.Equals(b));
  b.Z(3);
  EXPECT_TRUE(a.Equals(b));
  ClassCoordinates p, q;
  p.SetCoordinates(1, 2, 3);
  q.SetCoordinates(1, 2, -3);
  EXPECT_FALSE(p.Equals(q));
  q.Z(3);
  EXPECT_TRUE(p.Equals(q));
}

TEST(Geometry, ToString) {
  ClassCoordinates p;
  p.SetCoordinates(1.23456, -0.0004, 0);
  EXPECT_EQ(p.ToString(), "(1.235 /0 /0 )");
  // Halves round upwards, not away from zero: 0.0625 becomes 0.063, but -0.0625 becomes -0.062.
  p.SetCoordinates(0.0625, -0.0625, 52.5);
  EXPECT_EQ(p.ToString(), "(0.063 /-0.062 /52.5 )");
  ClassVector v;
  v.SetVector(3, 0, 4);
  EXPECT_EQ(v.ToString(), "(3/0/4); L = 5");
}

TEST(Geometry, ChangeIsRaisedOncePerCallAndClonesAreIndependent) {
  ClassCoordinates p;
  int changes = 0;
  p.Change.connect([&] { ++changes; });
  p.SetCoordinates(1, 2, 3);
  EXPECT_EQ(changes, 1);
  p.x(1);  // same value, still a change
  EXPECT_EQ(changes, 2);
  auto c = p.Clone();
  c->x(9);
  EXPECT_EQ(p.x(), 1);
  EXPECT_EQ(changes, 2);  // the clone has its own handlers
  ClassVector v;
  int vchanges = 0;
  v.Change.connect([&] { ++vchanges; });
  v.SetVector(1, 1, 1);
  v.ZRotate(1);
  v.l(3);
  EXPECT_EQ(vchanges, 3);
  auto vc = v.Clone();
  EXPECT_TRUE(vc->Equals(v));
  vc->x(0);
  EXPECT_FALSE(vc->Equals(v));
}
