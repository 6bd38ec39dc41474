/*
 * Gives each source one main voice and a list of one-shot voices, held as ids from the audio
 * device. Play and PlayOneShot start them, and each AudioSources::Run updates the open device,
 * then has every registered source push its current settings through Refresh. Sources join that
 * list in OnLive and leave it in OnNotLive, which also silences them.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_device.h"
#include "engine/core/world.h"
#include "engine/serialize/fields.h"

namespace ampere {

void AudioSource::Play() {
  AudioDevice& d = AudioDevice::Get();
  // Once voice_ is overwritten the old voice can no longer be stopped, so it ends first.
  if (voice_) d.Stop(voice_);
  paused_ = false;
  voice_ = clip ? d.Start(clip.asset, Gain(), pitch, loop) : 0;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale,
                              float pitchScale) {
  if (!oneShot) return;
  std::uniform_real_distribution<float> unit(0, 1);
  // A draw of 0.75 with pitchVariation 0.1 multiplies the pitch by 1 + 0.1 * 0.5 = 1.05.
  if (pitchVariation > 0) pitchScale *= 1 + pitchVariation * (2 * unit(variety_) - 1);
  if (volumeVariation > 0) volumeScale *= 1 - volumeVariation * unit(variety_);
  if (played_.size() >= 64) played_.erase(played_.begin());
  // Recorded before the device is asked, so a shot that gets no voice is listed too, and a muted
  // one shows its unmuted volume.
  played_.push_back({oneShot, volume * volumeScale, pitch * pitchScale});
  int v = AudioDevice::Get().Start(oneShot, Gain(volumeScale), pitch * pitchScale, false);
  if (v) oneShots_.push_back({v, volumeScale, pitchScale});
}

void AudioSource::Stop() {
  if (AudioDevice* d = AudioDevice::IfOpen()) {
    if (voice_) d->Stop(voice_);
    for (auto& o : oneShots_) d->Stop(o.voice);
  }
  oneShots_.clear();
  voice_ = 0;
  paused_ = false;
}

void AudioSource::Pause() {
  if (!voice_ || paused_) return;
  AudioDevice::Get().Pause(voice_, true);
  paused_ = true;
}

void AudioSource::UnPause() {
  if (!voice_ || !paused_) return;
  AudioDevice::Get().Pause(voice_, false);
  paused_ = false;
}

bool AudioSource::isPlaying() const {
  // One-shots play beside the source; they are not its own playing.
  return voice_ && !paused_ && AudioDevice::Get().Playing(voice_);
}

float AudioSource::time() const { return voice_ ? AudioDevice::Get().Time(voice_) : 0; }

void AudioSource::SetClip(std::shared_ptr<AudioClip> c) {
  clip.asset = std::move(c);
  clip.path = clip.asset ? clip.asset->name : "";
}

void AudioSource::Refresh() {
  // Leaving before Get keeps silent sources from opening the device.
  if (!voice_ && oneShots_.empty()) return;
  AudioDevice& d = AudioDevice::Get();
  if (voice_) d.Set(voice_, Gain(), pitch, loop);
  // Held one-shots are not playing but not over either.
  if (!AudioDevice::held())
    oneShots_.erase(
        std::remove_if(oneShots_.begin(), oneShots_.end(), [&](auto& o) { return !d.Playing(o.voice); }),
        oneShots_.end());
  // One-shots follow the source's later changes but keep their own scales: volume 0.5 with scale
  // 0.8 gives 0.4.
  for (auto& o : oneShots_) d.Set(o.voice, Gain(o.volumeScale), pitch * o.pitchScale, false);
}

void AudioSource::OnLive() {
  if (auto* w = object().world())
    if (auto* sys = w->GetSystem<AudioSources>()) {
      sys->Add(this);
      registered_ = true;
    }
  // Comes after Add, which may set mute, so the first sound already starts at the right gain.
  if (playOnAwake && clip) Play();
}

void AudioSource::OnNotLive() {
  Stop();
  if (!registered_) return;
  if (auto* w = object().world())
    if (auto* sys = w->GetSystem<AudioSources>()) sys->Remove(this);
  registered_ = false;
}

// Harmless after an earlier OnNotLive: by then the voices are cleared and registered_ is false.
void AudioSource::OnFree() { OnNotLive(); }

void AudioSource::Visit(Fields& f) {
  f("clip", clip)("volume", volume)("pitch", pitch)("loop", loop)("mute", mute)("playOnAwake", playOnAwake);
  f("pitchVariation", pitchVariation, 0.0f, 0.5f)("volumeVariation", volumeVariation, 0.0f, 1.0f);
}

void AudioSources::Run(Phase, float) {
  if (AudioDevice* d = AudioDevice::IfOpen()) d->Update(world_.unscaledDeltaTime());
  for (AudioSource* s : live_) s->Refresh();
}

void AudioSources::Add(AudioSource* s) {
  // Only a first time live counts, so a source unmuted by hand stays unmuted when it is enabled
  // again.
  if (!s->everLive_ && allMuted_) s->mute = true;
  s->everLive_ = true;
  if (std::find(live_.begin(), live_.end(), s) == live_.end()) live_.push_back(s);
}

void AudioSources::Remove(AudioSource* s) {
  live_.erase(std::remove(live_.begin(), live_.end(), s), live_.end());
}

void AudioSources::SetAllMuted(bool muted) {
  allMuted_ = muted;
  for (AudioSource* s : world_.FindObjectsOfType<AudioSource>(true)) {
    s->mute = muted;
    s->everLive_ = true;
  }
}

AMPERE_COMPONENT(AudioSource);
AMPERE_SYSTEM(AudioSources);

}  // namespace ampere
