#include "engine/audio/audio_source.h"

#include "engine/serialize/fields.h"

namespace ampere {

void AudioSource::PlayOneShot(const std::string& clipPath) {
  if (clipPath.empty() || !isActiveAndEnabled()) return;
  oneShots_.push_back(clipPath);
}

void AudioSource::Visit(Fields& f) {
  f("clip", clip)("mute", mute)("loop", loop)("playOnAwake", playOnAwake)("volume", volume)("pitch", pitch);
}

AMPERE_COMPONENT(AudioSource);

}  // namespace ampere
