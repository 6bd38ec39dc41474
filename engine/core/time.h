#pragma once
// Game time, read by behaviours through Time:: (the current world's clock).
namespace ampere {

struct Time {
  static constexpr double kFixedDeltaTime = 0.02;

  // Scaled; the fixed step inside physics steps. Inline: behaviours read it every frame, so
  // the current world points it at its own figure.
  static float deltaTime() { return *delta_; }
  static float unscaledDeltaTime();
  static float fixedDeltaTime() { return static_cast<float>(kFixedDeltaTime); }
  static float time();          // scaled game time since start
  static float unscaledTime();  // real time since start (fixed frames when headless)
  static double timeAsDouble();
  static double unscaledTimeAsDouble();
  static float timeScale();
  static void SetTimeScale(float scale);
  static long long frameCount();
  static float realtimeSinceStartup() { return unscaledTime(); }

 private:
  friend class World;
  static constexpr float kNoWorld = 0;
  static inline const float* delta_ = &kNoWorld;
};

}  // namespace ampere
