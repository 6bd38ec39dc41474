#pragma once
// The shape of a punch: the fraction of the punch vector added to the rest value at linear
// progress t. It rises to exactly 1 on the first swing out, swings `vibrato` times, shrinking
// to 0 at t = 1; the swings back (below 0) are scaled by `elasticity`.
namespace ampere::tween {

float PunchOffset(float t, int vibrato, float elasticity);

}  // namespace ampere::tween
