#pragma once
// The device's vibration motor, one implementation per platform.

namespace ampere::platform {

bool HasMotor();  // a phone; a browser that offers the vibration call
// Runs the motor for `milliseconds`; true when it did.
bool RunMotor(int milliseconds);

}  // namespace ampere::platform
