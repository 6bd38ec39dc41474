// Joints and ropes: a pendulum keeps its period, a cut or broken chain lets go of what it held,
// and no order of taking bodies, joints and objects away leaves a constraint behind.
#include <cmath>

#include "engine/physics/joint.h"
#include "engine/physics/rope_chain.h"
#include "tests/physics/physics_fixture.h"

namespace ampere::testing {
namespace {

// Builds small scenes of jointed bodies, runs them in steps counted as 0.02 s, and judges the
// joints by where the bodies end up and by holding(). Weight makes the bodies, without drag so
// that nothing but the joint disturbs a swing or a fall; MeasuredPeriod times a pendulum and Hang
// builds a loaded rope. The tests settle a scene first, then take something away and step on.
// Objects belong to the world, so after a removal only Ref handles or objects the case leaves
// alone may be read. The last test loads joints from scene text instead.
Rigidbody* Weight(World& w, const std::string& name, Vec3 at, float mass = 1, float radius = 0.05f) {
  Object* o = Make(w, name, at);
  Ball(o, radius);
  auto* rb = o->AddComponent<Rigidbody>();
  rb->SetMass(mass);
  rb->SetDrag(0);
  rb->SetAngularDrag(0);
  return rb;
}

// Mean time between upward crossings of x = 0 over `seconds`.
double MeasuredPeriod(TestWorld& tw, Transform& bob, double seconds) {
  std::vector<double> ups;
  double t = 0;
  float last = bob.position().x;
  for (int i = 0; i < static_cast<int>(seconds / 0.02); ++i) {
    Steps(tw, 1);
    t += 0.02;
    float x = bob.position().x;
    // Places the crossing between two steps by a straight line: with last = -0.01, x = 0.03 and t
    // = 1.00 it is 1.00 - 0.02 * 0.03 / 0.04 = 0.985. The strict test on last keeps the divisor
    // above zero and counts a crossing once.
    if (last < 0 && x >= 0) ups.push_back(t - 0.02 * x / (x - last));
    last = x;
  }
  // One crossing encloses no full swing; the 0 returned then fails the caller's comparison.
  if (ups.size() < 2) return 0;
  return (ups.back() - ups.front()) / static_cast<double>(ups.size() - 1);
}

TEST(Joints, PendulumSwingsWithItsPeriod) {
  // A small swing of a ball of radius r on a 1 m arm: T = 2 pi sqrt((L^2 + 2 r^2 / 5) / (g L)).
  const double r = 0.2;
  // About 2.02 s here. The bob starts at its rightmost point, so ten seconds hold five upward
  // crossings and the mean covers four swings.
  const double expected = 2 * math::kPi * std::sqrt((1 + 0.4 * r * r) / 9.81);
  for (bool hinge : {false, true}) {
    TestWorld tw;
    // Small enough for the formula: at 8 degrees the true period is only about 0.1% longer, well
    // inside the 2% allowed.
    float angle = 8 * math::kDeg2Rad;
    Rigidbody* bob =
        Weight(tw.world(), "Bob", {std::sin(angle), 1 - std::cos(angle), 0}, 1, static_cast<float>(r));
    Joint* j = hinge ? static_cast<Joint*>(bob->object().AddComponent<HingeJoint>())
                     : bob->object().AddComponent<BallJoint>();
    // The anchor is in the body's own space. The bob is not yet rotated or scaled, so the plain
    // difference of world positions puts it on the pivot at (0, 1, 0).
    j->SetAnchor(Vec3{0, 1, 0} - bob->transform().position());
    double period = MeasuredPeriod(tw, bob->transform(), 10);
    EXPECT_NEAR(period, expected, 0.02 * expected) << (hinge ? "hinge" : "ball");
    // The length holds: the bob stays on its circle.
    EXPECT_NEAR(glm::length(bob->transform().position() - Vec3{0, 1, 0}), 1, 0.01);
    EXPECT_TRUE(j->holding());
  }
}

// A six-link rope from the world holding a weight.
struct HangingRope {
  Object* root;
  RopeChain* rope;
  Rigidbody* weight;
};

HangingRope Hang(World& w) {
  Object* root = Make(w, "Rope", {0, 3, 0});
  root->SetActive(false);  // the chain is built when it wakes, from the fields as set by then
  Rigidbody* weight = Weight(w, "Weight", {0, 1, 0}, 0.5f);
  weight->SetConstraints(RigidbodyConstraints::FreezePositionZ);
  auto* rope = root->AddComponent<RopeChain>();
  // Ends at y = 3 - 2 = 1, right where the weight is, so the rope starts taut and unstrained with
  // segments of about 0.33 m.
  rope->end = {0, -2, 0};
  rope->segments = 6;
  rope->endBody.Reset(weight);
  root->SetActive(true);
  return {root, rope, weight};
}

TEST(Joints, RopeHoldsItsWeightAndACutOneFallsFree) {
  struct Case {
    const char* name;
    std::function<void(HangingRope&)> cut;
    // False where the root goes, because the RopeChain goes with it and h.rope may not be read
    // after the cut.
    bool topStillHangs;
  } cases[] = {
      {"the rope's root destroyed", [](HangingRope& h) { Destroy(h.root); }, false},
      {"a middle segment destroyed", [](HangingRope& h) { Destroy(h.rope->segmentObjects()[3].get()); },
       true},
      {"the joint holding the weight broken",
       [](HangingRope& h) {
         // Relies on the weight's joint being the last BallJoint on the last segment; the other
         // joints there must stay whole for the rope above to keep hanging.
         auto* last = h.rope->segmentObjects().back().get();
         last->GetComponents<BallJoint>().back()->Break();
       },
       true},
  };
  for (auto& c : cases) {
    TestWorld tw;
    HangingRope h = Hang(tw.world());
    Steps(tw, 100);
    // Stops the test here on a wrong count, since the cuts index segment 3 and the last one.
    ASSERT_EQ(h.rope->segmentObjects().size(), 6u);
    for (auto& s : h.rope->segmentObjects()) EXPECT_EQ(s->tag(), "Rope");
    EXPECT_NEAR(h.weight->transform().position().y, 1, 0.15) << c.name << ": the rope holds";
    c.cut(h);
    // From y = 1, half a second of free fall ends near -0.23, so the limit of 0 leaves about 0.2 m
    // for the rope's drag on the weight.
    Steps(tw, 25);
    // Half a second of free fall: 1.2 m below where it hung, give or take the rope's pull.
    EXPECT_LT(h.weight->transform().position().y, 0) << c.name;
    if (c.topStillHangs) {
      // The first segment spans roughly y = 3 down to 2.67, so staying above 2.5 means its joint
      // to the world still holds.
      Object* top = h.rope->segmentObjects()[0].get();
      ASSERT_TRUE(top);
      EXPECT_GT(top->transform().position().y, 2.5f) << c.name << ": the top part still hangs";
    }
  }
}

// Two bodies held together, the upper one hinged to the world; each case takes something away.
TEST(Joints, AnyOrderOfRemovalLeavesNoConstraint) {
  struct Case {
    const char* name;
    std::function<void(World&, Object* upper, Object* lower)> remove;
  } cases[] = {
      {"upper object", [](World&, Object* u, Object*) { Destroy(u); }},
      {"lower object", [](World&, Object*, Object* l) { Destroy(l); }},
      {"both, upper first", [](World&, Object* u, Object* l) { Destroy(u), Destroy(l); }},
      {"both, lower first", [](World&, Object* u, Object* l) { Destroy(l), Destroy(u); }},
      {"the joint", [](World&, Object*, Object* l) { Destroy(l->GetComponent<BallJoint>()); }},
      {"the lower body", [](World&, Object*, Object* l) { Destroy(l->GetComponent<Rigidbody>()); }},
      {"the upper body", [](World&, Object* u, Object*) { Destroy(u->GetComponent<Rigidbody>()); }},
      {"the upper object switched off", [](World&, Object* u, Object*) { u->SetActive(false); }},
      {"the parent of both", [](World& w, Object*, Object*) { Destroy(w.Find("Frame")); }},
      {"the lower body, during a contact",
       [](World&, Object*, Object* l) {
         // Reacts to whatever event comes next. After five steps the body has dropped 6 cm at most
         // and is still inside the Zone trigger, so a stay is enough to destroy it during
         // delivery.
         l->GetComponent<Recorder>()->react = [](Recorder& r, const std::string&, Collider&) {
           Destroy(&r.object());
         };
       }},
      {"nothing, the world ends with the joints in place", [](World&, Object*, Object*) {}},
  };
  for (auto& c : cases) {
    TestWorld tw;
    World& w = tw.world();
    Object* frame = Make(w, "Frame", {0, 0, 0});
    Object* floor = Make(w, "Floor", {0, -0.5f, 0});
    Box(floor, {20, 0.2f, 20});
    Rigidbody* upper = Weight(w, "Upper", {0, 2, 0});
    Rigidbody* lower = Weight(w, "Lower", {0.5f, 1.5f, 0});
    // The frame sits unrotated at the origin, so local and world positions agree and parenting
    // moves nothing.
    upper->transform().SetParent(&frame->transform());
    lower->transform().SetParent(&frame->transform());
    std::vector<std::string> log;
    Record(&lower->object(), log);
    Box(Make(w, "Zone", {0.5f, 1.5f, 0}), {0.5f, 0.5f, 0.5f}, true);
    // With no connected body the hinge holds to the world, at (0, 2.5, 0).
    auto* hinge = upper->object().AddComponent<HingeJoint>();
    hinge->SetAnchor({0, 0.5f, 0});
    auto* link = lower->object().AddComponent<BallJoint>();
    link->SetConnectedBody(upper);
    Steps(tw, 5);
    ASSERT_TRUE(link->holding()) << c.name;
    // These read null once their target is destroyed, which tells the checks below what the case
    // left alive; the raw pointers cannot.
    Ref<BallJoint> linkRef(link);
    Ref<Rigidbody> lowerRef(lower), upperRef(upper);
    c.remove(w, &upper->object(), &lower->object());
    Steps(tw, 100);
    // A joint can outlive the body it was connected to, and must then report that it no longer
    // holds.
    if (BallJoint* j = linkRef.get(); j && !upperRef) {
      EXPECT_FALSE(j->holding()) << c.name;
    }
    // Whatever is left of the lower body now lies on the floor instead of hanging.
    Rigidbody* l = lowerRef.get();
    // Only the "nothing" case has a name starting with n; its lower body should go on hanging. The
    // floor's top is at -0.4, so a fallen ball rests near -0.35, below the limit of 0.
    if (l && c.name[0] != 'n' && l->object().activeInHierarchy() && (!linkRef || !linkRef->holding())) {
      EXPECT_LT(l->transform().position().y, 0) << c.name;
    }
  }
}

TEST(Joints, AuthoredJointsLoadOrNameWhatIsMissing) {
  // Puts the given joint into Bob's component list after its Rigidbody and collider. Top is a
  // kinematic body to connect to, and Plain exists but has no Rigidbody.
  auto scene = [](const std::string& joint) {
    return R"({"name": "T", "objects": [
      {"name": "Top", "position": [0, 2, 0], "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "radius": 0.1}]},
      {"name": "Plain"},
      {"name": "Bob", "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.1}, )" +
           joint + "]}]}";
  };
  {
    TestWorld tw;
    std::string error;
    SceneLoader::Of(*tw).OpenSceneFromString(
        scene(R"({"type": "HingeJoint", "connectedBody": "/Top", "anchor": [0, 2, 0], "axis": [0, 0, 1]})"),
        "scenes/T.json", &error);
    ASSERT_EQ(error, "");
    // One second; without the joint Bob would have fallen almost 5 m.
    Steps(tw, 50);
    EXPECT_NEAR(tw.Find("Bob")->transform().position().y, 0, 0.02) << "held under the top";
  }
  // A joint to the world with an authored world point pulls its anchor there, not where it is.
  for (const char* type : {"BallJoint", "HingeJoint"}) {
    // Bob's anchor starts at (0, 1, 0), about 1.12 m from the authored point, so a loader that
    // ignored connectedAnchor would leave it far outside the 0.05 m allowed.
    TestWorld tw;
    std::string error;
    SceneLoader::Of(*tw).OpenSceneFromString(
        scene(std::string(R"({"type": ")") + type +
              R"(", "anchor": [0, 1, 0], "connectedAnchor": [0.5, 2, 0]})"),
        "scenes/T.json", &error);
    ASSERT_EQ(error, "") << type;
    Steps(tw, 100);
    Transform& bob = tw.Find("Bob")->transform();
    EXPECT_LT(glm::length(bob.TransformPoint({0, 1, 0}) - Vec3{0.5f, 2, 0}), 0.05f) << type;
  }
  struct Case {
    std::string joint, says;
  } cases[] = {
      {R"({"type": "BallJoint", "connectedBody": "/Nowhere"})",
       "field \"connectedBody\": no object at \"/Nowhere\""},
      {R"({"type": "BallJoint", "connectedBody": "/Plain"})",
       "field \"connectedBody\": \"/Plain\" has no Rigidbody"},
      {R"({"type": "HingeJoint", "axis": [0, 0, 0]})", "field \"axis\""},
  };
  // An error must name the file, the object and the field at fault, so each part is searched for
  // separately and the wording between them is free.
  for (auto& c : cases) {
    TestWorld tw;
    std::string error;
    SceneLoader::Of(*tw).OpenSceneFromString(scene(c.joint), "scenes/T.json", &error);
    EXPECT_NE(error.find("scenes/T.json"), std::string::npos) << error;
    EXPECT_NE(error.find("Bob"), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  // Needs its own scene text, because the shared one always gives Bob a Rigidbody.
  TestWorld tw;
  std::string error;
  SceneLoader::Of(*tw).OpenSceneFromString(
      R"({"name": "T", "objects": [{"name": "Loose", "components": [{"type": "BallJoint"}]}]})",
      "scenes/T.json", &error);
  EXPECT_NE(error.find("object \"Loose\": BallJoint needs a Rigidbody"), std::string::npos) << error;
}

}  // namespace
}  // namespace ampere::testing
