// The solver's vector contact rows give what Bullet's own rows give, row by row: the same
// impulse, clamped the same way, into the same body velocities (to float rounding).
#include <gtest/gtest.h>

#include <random>

#include "engine/physics/contact_solver.h"

namespace ampere {
namespace {

// Bullet's own split-impulse row is only reachable from inside a solver.
struct BulletRows : btSequentialImpulseConstraintSolver {
  btSingleConstraintRowSolver split() const { return m_resolveSplitPenetrationImpulse; }
};

// Both bodies and the constraint are held by value, so copying a Row gives a second solver the
// same starting state without sharing its results; only the m_originalBody pointers stay common.
struct Row {
  btSolverBody a, b;
  btSolverConstraint c;
};

// Braces evaluate the three draws left to right, so x, y and z take the generator's numbers in a
// fixed order; plain call arguments would not promise that.
btVector3 Random3(std::mt19937& rng, float scale = 1) {
  std::uniform_real_distribution<float> u(-scale, scale);
  return {u(rng), u(rng), u(rng)};
}

// Bodies with free or locked axes, now and then the world's fixed body; limits and impulses
// spread so that rows clamp below, clamp above and stay free.
Row RandomRow(std::mt19937& rng, btRigidBody* someBody) {
  std::uniform_real_distribution<float> u(-1, 1);
  std::bernoulli_distribution oneIn4(0.25);
  Row r;
  for (btSolverBody* s : {&r.a, &r.b}) {
    s->m_worldTransform.setIdentity();
    // Only b can be the fixed body. Bullet's scalar rows leave the velocities of a body with a
    // null m_originalBody alone, and the vector rows must do the same although it gets a mass and
    // velocities here.
    s->m_originalBody = s == &r.b && oneIn4(rng) ? nullptr : someBody;
    // Between 0.1 and 0.9, so the inverse mass itself never makes a body immovable; a zero in the
    // factors below locks single axes.
    s->m_invMass = btVector3(1, 1, 1) * (0.5f + u(rng) * 0.4f);
    s->m_linearFactor = btVector3(oneIn4(rng) ? 0 : 1, 1, oneIn4(rng) ? 0 : 1);
    s->m_angularFactor = btVector3(1, oneIn4(rng) ? 0 : 1, 1);
    s->m_deltaLinearVelocity = Random3(rng);
    s->m_deltaAngularVelocity = Random3(rng);
    s->m_pushVelocity = Random3(rng, 0.1f);
    s->m_turnVelocity = Random3(rng, 0.1f);
  }
  btSolverConstraint& c = r.c;
  c.m_contactNormal1 = Random3(rng).normalized();
  c.m_contactNormal2 = -c.m_contactNormal1;
  c.m_relpos1CrossNormal = Random3(rng, 0.3f);
  c.m_relpos2CrossNormal = Random3(rng, 0.3f);
  c.m_angularComponentA = Random3(rng, 0.5f);
  c.m_angularComponentB = Random3(rng, 0.5f);
  c.m_appliedImpulse = u(rng);
  c.m_appliedPushImpulse = u(rng) * 0.1f;
  c.m_jacDiagABInv = 0.3f + 0.2f * u(rng);
  c.m_rhs = 2 * u(rng);
  // Bullet's split row does nothing when this is zero, so a quarter of the rows take that early
  // way out.
  c.m_rhsPenetration = oneIn4(rng) ? 0 : 0.2f * u(rng);
  c.m_cfm = oneIn4(rng) ? 0 : 0.01f;
  // The lower limit lies in -1.5 to -0.5 and the upper in -0.5 to 1.5, so they never cross, while
  // the starting impulse of -1 to 1 may already lie outside them.
  c.m_lowerLimit = u(rng) - 0.5f;
  c.m_upperLimit = u(rng) + 0.5f;
  return r;
}

// The tolerance grows with the value: 1e-5 at 0, 4e-5 at 3. The fourth, unused component of
// btVector3 is not compared.
void ExpectNear(const btVector3& got, const btVector3& want, const char* what) {
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(got[i], want[i], 1e-5f * (1 + std::fabs(want[i]))) << what << " " << i;
}

TEST(ContactRows, AgreeWithBulletsOwnRows) {
  ContactSolver::Rows ours = ContactSolver::rows();
  if (!ours.generic) GTEST_SKIP() << "no vector rows on this processor";
  BulletRows bullet;
  struct Kind {
    const char* name;
    btSingleConstraintRowSolver ours, theirs;
  };
  const Kind kinds[] = {{"generic", ours.generic, bullet.getScalarConstraintRowSolverGeneric()},
                        {"lower limit", ours.lowerLimit, bullet.getScalarConstraintRowSolverLowerLimit()},
                        {"split", ours.split, bullet.split()}};
  btSphereShape shape(0.5f);
  // Serves only as a non-null m_originalBody; the masses and velocities the rows use come from the
  // random btSolverBody.
  btRigidBody body(1, nullptr, &shape);
  // A fixed seed repeats the same rows on each run. The generator is not reset between kinds, so
  // each kind gets 300 rows of its own.
  std::mt19937 rng(7);
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    for (int i = 0; i < 300; ++i) {
      SCOPED_TRACE(i);
      Row want = RandomRow(rng, &body);
      Row got = want;
      btScalar wantResidual = kind.theirs(want.a, want.b, want.c);
      btScalar gotResidual = kind.ours(got.a, got.b, got.c);
      EXPECT_NEAR(gotResidual, wantResidual, 1e-4f * (1 + std::fabs(wantResidual)));
      EXPECT_NEAR(got.c.m_appliedImpulse, want.c.m_appliedImpulse, 1e-5f);
      EXPECT_NEAR(got.c.m_appliedPushImpulse, want.c.m_appliedPushImpulse, 1e-5f);
      // All four velocities are compared for every kind, so a generic row that touched the push
      // velocities, or a split row that touched the ordinary ones, would fail too.
      for (auto [g, w] : {std::pair{&got.a, &want.a}, std::pair{&got.b, &want.b}}) {
        ExpectNear(g->m_deltaLinearVelocity, w->m_deltaLinearVelocity, "linear");
        ExpectNear(g->m_deltaAngularVelocity, w->m_deltaAngularVelocity, "angular");
        ExpectNear(g->m_pushVelocity, w->m_pushVelocity, "push");
        ExpectNear(g->m_turnVelocity, w->m_turnVelocity, "turn");
      }
    }
  }
}

}  // namespace
}  // namespace ampere
