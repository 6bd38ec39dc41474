#pragma once
// Project physics settings, read when a world starts from assets/config/physics.json (optional):
//   { "gravity": [0, -9.81, 0],
//     "layers": { "8": "Ball", "9": "Wall" },        names for scene files and masks
//     "ignore": [["Ball", "Ball"], [8, 10]] }          layer pairs that never collide
// A broken file is reported (file and field) and the defaults stay.
#include <filesystem>

namespace ampere {

class PhysicsWorld;

void LoadPhysicsSettings(PhysicsWorld& physics, const std::filesystem::path& file);

}  // namespace ampere
