#include "AudioTestSupport.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/EffectsMixer.h"
#include "platform/audio/SdlAudioDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

// The real device on SDL's dummy driver (no sound card needed): its callback thread consumes
// samples in real time while the main thread keeps sending changes and effects, and the position
// read each frame only moves forward.
TEST(SdlAudioDevice, CallbackConsumesSamplesAndThePositionOnlyMovesForward) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto device = SdlAudioDevice::Open(audiotest::kRate, 512);
    if (!device) GTEST_SKIP() << "no SDL audio driver here";
    EXPECT_FALSE(device->IsVirtual());
    auto source = std::make_unique<AudioSource>(*device);
    source->SetClip(audiotest::RampClip(30.0));
    source->Play();
    EffectsMixer effects(*device);
    effects.Add("tick", audiotest::ConstantClip(0.1f, 300, "tick"));

    double last = 0.0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (last < 0.1 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        device->Advance(0.0);
        source->SetVolume(source->GetVolume() < 1.0f ? 1.0f : 0.5f);
        effects.Play("tick");
        const double now = source->GetTime();
        ASSERT_GE(now, last);
        last = now;
    }
    EXPECT_GE(last, 0.1);
    EXPECT_TRUE(source->IsPlaying());
    device.reset(); // the source may outlive the device
    source->Pause();
    source.reset();
}

} // namespace
