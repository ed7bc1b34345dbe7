// Cost of one mixer callback (512 frames, 11.6 ms of sound at 44.1 kHz) with the music re-pitched
// and every one-shot voice busy; budget_share is the fraction of the audio thread's time it takes.
//   build/release/bin/bench_audio_mix
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kFrames = 512;

std::shared_ptr<const AudioClip> Tone(double seconds) {
    PcmBuffer pcm(static_cast<size_t>(seconds * kRate) * 2);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = AudioClip::FromFloat(0.001f * static_cast<float>(i % 200) - 0.1f);
    return std::make_shared<const AudioClip>("tone", kRate, std::move(pcm));
}

void MixCallback(benchmark::State& state) {
    const int sources = static_cast<int>(state.range(0));
    AudioMixer mixer(kRate);
    const auto music = Tone(60.0);
    const auto effect = Tone(600.0); // long enough to keep every voice busy for the whole run
    for (int s = 0; s < sources; ++s) {
        const int slot = mixer.AcquireSlot();
        AudioCommand c;
        c.slot = slot;
        c.type = AudioCommand::Type::SetClip;
        c.clip = music.get();
        mixer.Send(c);
        c.type = AudioCommand::Type::SetLoop;
        c.value = 1.0;
        mixer.Send(c);
        c.type = AudioCommand::Type::SetPitch;
        c.value = 1.3;
        mixer.Send(c);
        c.type = AudioCommand::Type::Play;
        mixer.Send(c);
    }
    for (int i = 0; i < static_cast<int>(state.range(1)); ++i) {
        AudioCommand c;
        c.type = AudioCommand::Type::PlayOneShot;
        c.clip = effect.get();
        c.value = 0.5;
        mixer.Send(c);
    }
    std::vector<float> out(kFrames * AudioMixer::kChannels);
    double stamp = 0.0;
    for (auto _ : state) {
        mixer.Mix(out.data(), kFrames, stamp);
        stamp += static_cast<double>(kFrames) / kRate;
        benchmark::DoNotOptimize(out.data());
    }
    // Seconds of mixing per second of sound: the fraction of the audio thread's time the mixer needs.
    state.counters["budget_share"] = benchmark::Counter(
        static_cast<double>(kFrames) / kRate, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(MixCallback)->Args({1, 0})->Args({1, AudioMixer::kMaxOneShots})->Args({AudioMixer::kMaxSources, AudioMixer::kMaxOneShots});

BENCHMARK_MAIN();
