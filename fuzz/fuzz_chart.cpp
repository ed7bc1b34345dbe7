// libFuzzer target for the chart pipeline: deciphering, the MIDI reader and note generation.
// The first byte picks what the rest is: 0 a deciphered chart, 1 a deciphered chart that is
// enciphered first and then run through the whole loader for one layer (picked by the same byte),
// 2 a content file as found on disk.
// Built (with the whole game library) and run by tests/extra/fuzz.sh.
#include "FuzzSupport.h"
#include "run/CryptoHelper.h"
#include "run/NoteGeneration.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

namespace {

using com::Norv::Content::ContentError;
using com::Norv::Content::CryptoHelper;
using com::Norv::Data::ContentNoteGenerator;
using com::Norv::Data::NoteData;
using com::Norv::Data::NoteDataType;
using com::Norv::Data::NoteGeneration;

constexpr Difficulty Layers[] = {Difficulty::Easy, Difficulty::Normal, Difficulty::Advanced};

using fuzz::Check;
using fuzz::Generate;

// What every list must satisfy, whatever the input.
void CheckList(const std::vector<NoteData>& notes, Difficulty difficulty) {
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const NoteData& n = notes[i];
        Check(n.noteOrder == static_cast<int>(i));
        Check(n.nodeID >= 0 && n.nodeID < 128);
        Check(n.stringIndex == n.nodeID % 12);
        Check(ContentNoteGenerator::GetSuitableDifficulty(static_cast<std::uint8_t>(n.nodeID)) == difficulty);
        Check(n.timeAppear >= 0.0f && n.duration >= 0.0f);
        Check((n.type == NoteDataType::Multi) == (n.duration > 0.0f));
        Check(!n.isSlash && !n.isShake && n.numberNoteID == 0);
    }
}

std::optional<std::vector<NoteData>> Load(std::span<const std::uint8_t> chart, Difficulty difficulty) {
    std::optional<std::vector<NoteData>> out;
    try {
        NoteGeneration::LoadFileContent(chart, difficulty, [&](const auto& notes) { out = notes; }, nullptr);
    } catch (const ContentError&) {
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    if (size == 0) return 0;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0:
        for (Difficulty d : Layers)
            if (const auto notes = Generate(rest, d)) CheckList(*notes, d);
        break;
    case 1: {
        // Deriving the key is the slow part, so each input goes through the loader for one layer only.
        const Difficulty d = Layers[(data[0] / 3) % 3];
        const std::vector<std::uint8_t> chart = CryptoHelper::EnCryptContentFile(rest);
        const auto loaded = Load(chart, d);
        const auto direct = Generate(rest, d);
        Check(loaded.has_value() == direct.has_value());
        if (loaded) {
            Check(*loaded == *direct);
            CheckList(*loaded, d);
        }
        break;
    }
    default:
        if (const auto notes = Load(rest, Difficulty::Easy)) CheckList(*notes, Difficulty::Easy);
        break;
    }
    return 0;
}
