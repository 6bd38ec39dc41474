#pragma once
// An audio source: plays clips (named by their path under assets/) once or looped. Until the
// audio device lands it only holds its values and remembers what it was asked to play.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"

namespace ampere {

class AudioSource : public Component {
 public:
  std::string clip;  // the looped or played clip
  bool mute = false;
  bool loop = false;
  bool playOnAwake = false;
  float volume = 1;
  float pitch = 1;

  void Play() { playing_ = true; }
  void Stop() { playing_ = false; }
  bool isPlaying() const { return playing_ && isActiveAndEnabled() && !mute; }
  // Plays `clipPath` once over whatever is playing. An empty path plays nothing.
  void PlayOneShot(const std::string& clipPath);
  // The one-shots played so far (for reports and tests).
  const std::vector<std::string>& oneShots() const { return oneShots_; }

  void Visit(Fields& f) override;

 protected:
  void OnLive() override {
    if (playOnAwake) playing_ = true;
  }

 private:
  bool playing_ = false;
  std::vector<std::string> oneShots_;
};

}  // namespace ampere
