/*
 * Checks object poses, parent links, child order, angle conversion and searches through the
 * hierarchy. Most tests build a small tree in a fresh world, change it through one transform and
 * read the result back from another, so local and world values are tested against each other.
 * Expected positions are worked out by hand and compared through ExpectNear, which allows for
 * rounding. Steps within a test build on one another, so their order matters.
 */
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "tests/support/test_world.h"

namespace ampere::testing {
namespace {

// Compares by distance, so one tolerance covers all three axes; the label tells which check
// failed.
void ExpectNear(Vec3 a, Vec3 b, const char* what) {
  EXPECT_NEAR(glm::distance(a, b), 0, 1e-4) << what << ": (" << a.x << "," << a.y << "," << a.z << ")";
}

TEST(Transform, WorldAndLocalPoseThroughParents) {
  TestWorld w;
  Object* parent = w->CreateObject("Parent");
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetEulerAngles({0, 90, 0});
  parent->transform().SetLocalScale({2, 2, 2});
  Object* child = w->CreateObject("Child", &parent->transform());
  // The parent doubles (0,0,1) to (0,0,2), its quarter turn about y carries +z to +x, and its
  // position adds 10, giving (12,0,0).
  child->transform().SetLocalPosition({0, 0, 1});
  ExpectNear(child->transform().position(), {12, 0, 0}, "child position");
  ExpectNear(child->transform().forward(), {1, 0, 0}, "forward follows the parent");
  ExpectNear(child->transform().right(), {0, 0, -1}, "right");
  ExpectNear(child->transform().up(), {0, 1, 0}, "up");
  // Setting a world position runs the same chain backwards: (10,4,0) less the parent's (10,0,0) is
  // (0,4,0), and halving it for the scale gives (0,2,0).
  child->transform().SetPosition({10, 4, 0});
  ExpectNear(child->transform().localPosition(), {0, 2, 0}, "local from world");
  ExpectNear(parent->transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1}, "inverse point");
}

TEST(Transform, ReparentingKeepsOrDropsTheWorldPose) {
  TestWorld w;
  Object* a = w->CreateObject("A");
  a->transform().SetPosition({5, 0, 0});
  Object* b = w->CreateObject("B");
  b->transform().SetPosition({1, 1, 1});
  // With true the world pose is kept, so the local position becomes (1,1,1) - (5,0,0) = (-4,1,1).
  b->transform().SetParent(&a->transform(), true);
  ExpectNear(b->transform().position(), {1, 1, 1}, "kept");
  ExpectNear(b->transform().localPosition(), {-4, 1, 1}, "local after keep");
  // With false the local values are kept instead, so (-4,1,1) now counts as the world position.
  // The object also joins the scene's roots at the end.
  b->transform().SetParent(nullptr, false);
  ExpectNear(b->transform().position(), {-4, 1, 1}, "dropped");
  EXPECT_EQ(w->activeScene().roots().back(), b);
  // b is a root here, so a may go under it. The reverse link would close a loop, and the refusal
  // leaves b a root.
  a->transform().SetParent(&b->transform());
  b->transform().SetParent(&a->transform());  // a cycle is refused
  EXPECT_EQ(b->transform().parent(), nullptr);
}

// Turning about a point swings the position round it and turns the object by the same angle,
// also for a child of a turned parent; a zero axis changes nothing.
TEST(Transform, RotateAroundAPointAndAxis) {
  TestWorld w;
  Object* parent = w->CreateObject("Parent");
  parent->transform().SetEulerAngles({0, 45, 0});
  Object* o = w->CreateObject("Child");
  // The object must keep its unturned world rotation here. If it took on the parent's 45 degrees,
  // the 90-degree turn below would not end facing +x.
  o->transform().SetParent(&parent->transform());
  o->transform().SetPosition({1, 0, 2});
  // The offset from the point is (0,0,2); turned 90 degrees about y it is (2,0,0), which puts the
  // object at (3,0,0).
  o->transform().RotateAround({1, 0, 0}, {0, 1, 0}, 90);
  ExpectNear(o->transform().position(), {3, 0, 0}, "swung from +z to +x of the point");
  ExpectNear(o->transform().forward(), {1, 0, 0}, "facing the way it turned");
  o->transform().RotateAround({1, 0, 0}, {0, 0, 0}, 90);
  ExpectNear(o->transform().position(), {3, 0, 0}, "no axis, no turn");
}

TEST(Transform, OrderedChildrenAndSiblingIndex) {
  TestWorld w;
  Object* p = w->CreateObject("P");
  for (const char* n : {"a", "b", "c"}) w->CreateObject(n, &p->transform());
  auto names = [&] {
    std::string s;
    for (int i = 0; i < p->transform().childCount(); ++i) s += p->transform().GetChild(i)->object().name();
    return s;
  };
  EXPECT_EQ(names(), "abc");
  // The others shift to make room: "c" goes to the front and "a" and "b" move back one. It is then
  // child 0, which the next move sends to the end.
  p->transform().GetChild(2)->SetSiblingIndex(0);
  EXPECT_EQ(names(), "cab");
  p->transform().GetChild(0)->SetAsLastSibling();
  EXPECT_EQ(names(), "abc");
  EXPECT_EQ(p->transform().Find("b")->GetSiblingIndex(), 1);
  // An index past the last child answers null.
  EXPECT_EQ(p->transform().GetChild(7), nullptr);
}

TEST(Transform, EulerAnglesRoundTrip) {
  for (Vec3 e : {Vec3{0, 0, 0}, Vec3{30, 45, 60}, Vec3{0, 270, 0}, Vec3{350, 10, 180}, Vec3{80, 200, 5}}) {
    Quat q = math::Euler(e);
    // Different angle triples can describe the same turn, so the rotations are compared, not the
    // numbers. Only the plain case after the loop checks the angles themselves.
    Quat back = math::Euler(math::EulerAngles(q));
    EXPECT_NEAR(math::Angle(q, back), 0, 0.05) << e.x << "," << e.y << "," << e.z;
  }
  ExpectNear(math::EulerAngles(math::Euler(30, 45, 60)), {30, 45, 60}, "angles read back");
}

TEST(Transform, ActiveInHierarchyAndComponentSearch) {
  TestWorld w;
  w.OpenScene(R"({"objects": [{"name": "Root", "components": [{"type": "Text", "text": "root"}], "children": [
      {"name": "Off", "active": false, "children": [{"name": "Deep", "components": [{"type": "Text", "text": "deep"}]}]}]}]})");
  Object* deep = w.Find("Root/Off/Deep");
  // Deep's own flag is on, but its parent Off is inactive, and that alone makes it inactive in the
  // hierarchy.
  EXPECT_TRUE(deep->activeSelf());
  EXPECT_FALSE(deep->activeInHierarchy());
  // The child search skips inactive objects unless passed true, which adds Deep's text to Root's.
  EXPECT_EQ(w.Find("Root")->GetComponentsInChildren<Text>().size(), 1u);
  EXPECT_EQ(w.Find("Root")->GetComponentsInChildren<Text>(true).size(), 2u);
  // The upward search starts at the object itself, so Deep finds its own text; Off has none and
  // climbs to Root.
  EXPECT_EQ(deep->GetComponentInParent<Text>()->text, "deep");
  EXPECT_EQ(w.Find("Root/Off")->GetComponentInParent<Text>()->text, "root");
  w.Find("Root/Off")->SetActive(true);
  EXPECT_TRUE(deep->activeInHierarchy());
}

}  // namespace
}  // namespace ampere::testing
