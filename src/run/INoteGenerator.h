#pragma once
#include "core/Difficulty.h"
#include "run/NoteData.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace com::Norv::Data {

// Turns deciphered chart bytes into the note list of one difficulty, reporting through callbacks
// (each called only when given). Implemented by ContentNoteGenerator.
class INoteGenerator {
public:
    using ProgressCallback = std::function<void(float progress, const std::vector<NoteData>& notes)>;
    using CompleteCallback = std::function<void(const std::vector<NoteData>& notes)>;
    using ErrorCallback = std::function<void(const std::string& message)>;

    virtual ~INoteGenerator() = default;

    virtual void GenerateNotes(std::span<const std::uint8_t> source, Difficulty difficulty,
                               const ProgressCallback& OnProgress, const CompleteCallback& OnComplete,
                               const ErrorCallback& OnError) = 0;
};

} // namespace com::Norv::Data
