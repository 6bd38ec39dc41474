/*
 * Replaces Bullet's constraint row functions with SSE2 versions. A row function measures the
 * pair's velocity along the row, works out the impulse still missing, clamps the running total and
 * feeds the difference back into both bodies, so later rows see the result. Velocity rows and
 * penetration rows keep separate totals and separate velocities. Install puts the functions in
 * place at construction and after each group setup; without SSE2 it changes nothing.
 */
#include "engine/physics/contact_solver.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ampere {

#if defined(__SSE2__)
namespace {

// btVector3 is four floats; the fourth is padding and never summed. The solver's pools are not
// always sixteen-byte aligned in the Bullet we link, so the loads are unaligned ones.
inline __m128 Load(const btVector3& v) { return _mm_loadu_ps(v.m_floats); }
inline void Store(btVector3& v, __m128 x) { _mm_storeu_ps(v.m_floats, x); }

// The result is read from the lowest lane: (1, 2, 3, 9) gives 1 + 2 + 3 = 6, and the padding 9
// drops out.
inline float Sum3(__m128 v) {
  __m128 y = _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1));
  __m128 z = _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 2, 2));
  return _mm_cvtss_f32(_mm_add_ss(_mm_add_ss(v, y), z));
}

// The row's velocity along its axis, both bodies together: n1.v1 + r1.w1 + n2.v2 + r2.w2.
inline float RowVelocity(const btSolverConstraint& c, const btVector3& linA, const btVector3& angA,
                         const btVector3& linB, const btVector3& angB) {
  // Products are added lane by lane, so the four dot products need just one sum across lanes at
  // the end.
  __m128 a = _mm_add_ps(_mm_mul_ps(Load(c.m_contactNormal1), Load(linA)),
                        _mm_mul_ps(Load(c.m_relpos1CrossNormal), Load(angA)));
  __m128 b = _mm_add_ps(_mm_mul_ps(Load(c.m_contactNormal2), Load(linB)),
                        _mm_mul_ps(Load(c.m_relpos2CrossNormal), Load(angB)));
  return Sum3(_mm_add_ps(a, b));
}

// As btSolverBody::internalApplyImpulse, into the given pair of velocities.
inline void Apply(const btSolverBody& s, const btVector3& normal, const btVector3& angular, float impulse,
                  btVector3& lin, btVector3& ang) {
  // A solver body without an original body stands for something fixed, which no impulse may move.
  if (!s.m_originalBody) return;
  __m128 m = _mm_set1_ps(impulse);
  __m128 dl = _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(Load(normal), Load(s.m_invMass)), m), Load(s.m_linearFactor));
  Store(lin, _mm_add_ps(Load(lin), dl));
  // The angular component already has the inverse inertia worked in, so no mass term appears here.
  Store(ang, _mm_add_ps(Load(ang), _mm_mul_ps(Load(angular), _mm_mul_ps(m, Load(s.m_angularFactor)))));
}

inline void ApplyBoth(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c, float impulse) {
  Apply(a, c.m_contactNormal1, c.m_angularComponentA, impulse, a.internalGetDeltaLinearVelocity(),
        a.internalGetDeltaAngularVelocity());
  Apply(b, c.m_contactNormal2, c.m_angularComponentB, impulse, b.internalGetDeltaLinearVelocity(),
        b.internalGetDeltaAngularVelocity());
}

float DeltaOf(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
  float v = RowVelocity(c, a.internalGetDeltaLinearVelocity(), a.internalGetDeltaAngularVelocity(),
                        b.internalGetDeltaLinearVelocity(), b.internalGetDeltaAngularVelocity());
  // The right-hand side is already scaled by the inverse diagonal; the measured velocity is not,
  // and gets it here. The cfm term softens the row in proportion to the impulse it already
  // carries.
  return c.m_rhs - c.m_appliedImpulse * c.m_cfm - v * c.m_jacDiagABInv;
}

// A velocity row, clamped to its limits: both for friction and joints, only the lower one for
// contacts (they push, never pull).
template <bool kUpperLimit>
btScalar VelocityRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
  float delta = DeltaOf(a, b, c);
  float applied = c.m_appliedImpulse;
  float sum = applied + delta;
  // The limits bind the accumulated impulse, not this pass's share, so a row may take back what it
  // gave earlier. With applied 2, delta -3 and lower limit 0 the sum is -1, so delta becomes -2
  // and the total 0.
  if (sum < c.m_lowerLimit) {
    delta = c.m_lowerLimit - applied;
    c.m_appliedImpulse = c.m_lowerLimit;
  } else if (kUpperLimit && sum > c.m_upperLimit) {
    delta = c.m_upperLimit - applied;
    c.m_appliedImpulse = c.m_upperLimit;
  } else {
    c.m_appliedImpulse = sum;
  }
  ApplyBoth(a, b, c, delta);
  // Dividing by the inverse diagonal turns the impulse back into a velocity error, which is what
  // Bullet expects as the row's residual.
  return delta / c.m_jacDiagABInv;
}

// The push out of a penetration, into the bodies' push and turn velocities.
btScalar SplitRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
  if (!c.m_rhsPenetration) return 0;
  // Push and turn velocities are kept apart from the real ones, so pushing shapes apart adds no
  // lasting speed.
  float v = RowVelocity(c, a.internalGetPushVelocity(), a.internalGetTurnVelocity(),
                        b.internalGetPushVelocity(), b.internalGetTurnVelocity());
  float applied = c.m_appliedPushImpulse;
  float delta = c.m_rhsPenetration - applied * c.m_cfm - v * c.m_jacDiagABInv;
  float sum = applied + delta;
  if (sum < c.m_lowerLimit) {
    delta = c.m_lowerLimit - applied;
    c.m_appliedPushImpulse = c.m_lowerLimit;
  } else {
    c.m_appliedPushImpulse = sum;
  }
  Apply(a, c.m_contactNormal1, c.m_angularComponentA, delta, a.internalGetPushVelocity(),
        a.internalGetTurnVelocity());
  Apply(b, c.m_contactNormal2, c.m_angularComponentB, delta, b.internalGetPushVelocity(),
        b.internalGetTurnVelocity());
  return delta / c.m_jacDiagABInv;
}

}  // namespace

ContactSolver::Rows ContactSolver::rows() { return {VelocityRow<true>, VelocityRow<false>, SplitRow}; }
#else
// Null functions tell Install to leave Bullet's choice alone.
ContactSolver::Rows ContactSolver::rows() { return {}; }
#endif

void ContactSolver::Install() {
  Rows r = rows();
  if (!r.generic) return;
  m_resolveSingleConstraintRowGeneric = r.generic;
  m_resolveSingleConstraintRowLowerLimit = r.lowerLimit;
  m_resolveSplitPenetrationImpulse = r.split;
}

ContactSolver::ContactSolver() { Install(); }

btScalar ContactSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                                     btPersistentManifold** manifolds, int numManifolds,
                                                     btTypedConstraint** constraints, int numConstraints,
                                                     const btContactSolverInfo& info,
                                                     btIDebugDraw* debugDrawer) {
  // The base setup has to come first: it may choose its own row functions and would overwrite
  // ours. The iterations that use them start after it.
  btScalar r = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
      bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
  Install();
  return r;
}

}  // namespace ampere
