#pragma once
#include <cstdint>

class AudioClip;

// One change the main thread asks of the mixer (play, seek, volume, a one-shot...). Plain data, so
// it can pass through the lock-free AudioCommandQueue; the mixer applies it at the start of its
// next buffer. The clip is borrowed: the main thread keeps it alive until the mixer has let go.
struct AudioCommand {
    enum class Type : uint8_t {
        SetClip,      // slot's clip = clip, stopped at 0
        Play,         // slot plays from its position (from 0 when it had reached the end)
        Pause,        // slot stops, keeping its position
        Stop,         // slot stops and rewinds to 0
        Seek,         // slot position = value (frames)
        SetVolume,    // slot volume = value
        SetPitch,     // slot playback rate = value
        SetLoop,      // slot loops when value != 0
        ReleaseSlot,  // slot forgets its clip and settings
        PlayOneShot,  // clip plays once over everything at gain value
        StopOneShots, // every one-shot stops
    };

    Type type = Type::Play;
    int slot = -1;
    const AudioClip* clip = nullptr;
    double value = 0.0;
    uint64_t seq = 0; // set by the mixer when sent; the mixer publishes the last one it applied
};
