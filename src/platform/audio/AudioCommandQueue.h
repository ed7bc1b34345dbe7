#pragma once
#include "platform/audio/AudioCommand.h"

#include <array>
#include <atomic>
#include <cstddef>

// A fixed-size single-producer single-consumer ring of AudioCommands: the main thread pushes, the
// mixer pops at the start of each buffer. Neither side allocates, locks or waits.
class AudioCommandQueue {
public:
    static constexpr size_t kCapacity = 4096;

    // Main thread. False when the ring is full (the mixer has not run for a long while).
    bool Push(const AudioCommand& command) {
        const size_t tail = tail_.load(std::memory_order_relaxed);
        const size_t next = (tail + 1) % kCapacity;
        if (next == head_.load(std::memory_order_acquire)) return false;
        items_[tail] = command;
        tail_.store(next, std::memory_order_release);
        return true;
    }

    // Mixer thread.
    bool Pop(AudioCommand& out) {
        const size_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire)) return false;
        out = items_[head];
        head_.store((head + 1) % kCapacity, std::memory_order_release);
        return true;
    }

private:
    std::array<AudioCommand, kCapacity> items_{};
    alignas(64) std::atomic<size_t> head_{0};
    alignas(64) std::atomic<size_t> tail_{0};
};
