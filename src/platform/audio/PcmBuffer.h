#pragma once
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

// An allocator that leaves new elements uninitialised, so a decoder can size a buffer for a whole
// song and write straight into it without the memory being zeroed first (a visible share of the
// time a three-minute MP3 takes to load). Used only through PcmBuffer.
template <typename T>
class UninitializedAllocator : public std::allocator<T> {
public:
    template <typename U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() = default;
    template <typename U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}

    template <typename U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// Interleaved signed 16-bit samples as decoders write them and clips hold them: what an MP3 or a
// CD-quality WAV carries, at half the memory of float (a three-minute stereo song is 32 MB).
using PcmBuffer = std::vector<int16_t, UninitializedAllocator<int16_t>>;
