#pragma once
// Game time, read by behaviours through Time:: (the current world's clock).
namespace ampere {

struct Time {
  static constexpr double kFixedDeltaTime = 0.02;

  static float deltaTime();          // scaled; the fixed step inside physics steps
  static float unscaledDeltaTime();
  static float fixedDeltaTime() { return static_cast<float>(kFixedDeltaTime); }
  static float time();               // scaled game time since start
  static float unscaledTime();       // real time since start (fixed frames when headless)
  static double timeAsDouble();
  static double unscaledTimeAsDouble();
  static float timeScale();
  static void SetTimeScale(float scale);
  static long long frameCount();
  static float realtimeSinceStartup() { return unscaledTime(); }
};

}  // namespace ampere
