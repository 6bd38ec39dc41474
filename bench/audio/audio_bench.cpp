// What streaming the music costs: decoding one buffer of the shipped loop (the work a frame does
// when a buffer has played out), and loading the loop, streamed against decoded whole. The
// counters give the memory each way.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/vorbis_stream.h"

namespace ampere {
namespace {

const std::filesystem::path kMusic = std::filesystem::path(AMPERE_DEFAULT_ASSET_DIR) / "sounds/music.ogg";

std::shared_ptr<AudioClip> LoadMusic() {
  std::string error;
  return AudioClip::LoadAsset(kMusic, "sounds/music.ogg", error);
}

void BM_StreamOneBuffer(benchmark::State& state) {
  auto clip = LoadMusic();
  auto stream = VorbisStream::Open(clip->encoded);
  const size_t frames = 8192;  // one of the streaming device's buffers
  std::vector<int16_t> out(frames * static_cast<size_t>(stream->channels()));
  for (auto _ : state) benchmark::DoNotOptimize(stream->Read(out.data(), frames, true));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(frames));
  state.counters["buffer_ms_of_music"] = 1000.0 * frames / stream->sampleRate();
}
BENCHMARK(BM_StreamOneBuffer)->Unit(benchmark::kMicrosecond);

void BM_LoadMusicStreamed(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) bytes = LoadMusic()->encoded->size();
  state.counters["kept_kb"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_LoadMusicStreamed)->Unit(benchmark::kMillisecond);

void BM_DecodeMusicWhole(benchmark::State& state) {
  auto clip = LoadMusic();
  size_t bytes = 0;
  for (auto _ : state) {
    auto stream = VorbisStream::Open(clip->encoded);
    std::vector<int16_t> all(stream->frames() * static_cast<size_t>(stream->channels()));
    benchmark::DoNotOptimize(stream->Read(all.data(), stream->frames(), false));
    bytes = all.size() * sizeof(int16_t);
  }
  state.counters["kept_kb"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_DecodeMusicWhole)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ampere
