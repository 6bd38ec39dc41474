#pragma once
// The order of the engine's systems inside every phase, lowest first: one list, as `Phase` is
// one list of phases. A phase runs the systems that joined it in this order; the scene-load,
// notice and current-world calls reach all of them in this order too. AMPERE_SYSTEM(T) takes T's
// place from here, so a new system is named here or does not build.
namespace ampere {

enum class SystemOrder : int {
  Input,            // FrameStart: the frame's events apply before anything reads them
  EventSystem,      // FrameStart: interface presses, before pointer events on colliders; Layout
  TimeScaleOnLoad,  // before a scene unloads: normal speed, before anything else hears of it
  // AfterUpdate, in this order: the publisher SDK's callbacks (videos closed, remote
  // configuration ready) act like the frame's game code, so the tweens and clips they start
  // move in this same frame, as those started in Update do.
  OfflineSdkClock,
  TweenSystem,
  PhysicsWorld,   // FixedStep: Bullet steps and records contacts; Contacts: delivers them
  Animators,      // AfterUpdate: clips, after the tweens
  PointerEvents,  // FrameStart: colliders' pointer events, after the interface took its presses
  ParticleSystems,
  RenderLists,
  AudioSources,
  SceneLoader,                 // SceneLoad: the frame's requested loads
  NotificationDeliverySystem,  // AfterUpdate: notifications fallen due, after the frame's sounds
  ApplicationNotices,          // notices reach Application's listeners before the store saves
  PrefsSystem,                 // EndOfFrame: the frame's writes, whoever made them, commit last
};

}  // namespace ampere
