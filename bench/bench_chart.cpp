// The chart pipeline as the song loader runs it (decipher, read, three note lists, each list
// deciphering and reading the whole file again) on a song-sized chart, and its parts alone.
#include "platform/engine/Debug.h"
#include "platform/midi/MidiReader.h"
#include "platform/midi/MidiWriter.h"
#include "run/ContentNoteGenerator.h"
#include "run/CryptoHelper.h"
#include "run/NoteGeneration.h"

#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <vector>

namespace {

using com::Norv::Content::CryptoHelper;
using com::Norv::Data::ContentNoteGenerator;
using com::Norv::Data::NoteData;
using com::Norv::Data::NoteGeneration;

// 20,000 notes over four tracks and all three played bands, a quarter of them held.
const std::vector<std::uint8_t>& Midi() {
    // Built on the first call and kept, so each benchmark that fetches it before its loop leaves
    // this work out of the timing.
    static const std::vector<std::uint8_t> midi = [] {
        constexpr std::array<std::uint8_t, 15> keys = {72, 73, 74, 75, 76, 84, 85, 86, 87, 88, 96, 98, 100, 102, 80};
        // The fixed seed gives the same draws on every run of a build, which keeps timings
        // comparable.
        std::mt19937 random(7);
        MidiWriter writer(480);
        writer.Tempo(0, 0, 480000);
        // Each track has its own clock, which only moves forward, so a track's notes are written
        // in time order.
        std::array<std::uint64_t, 4> clock{};
        for (int i = 0; i < 20000; ++i) {
            const auto track = static_cast<std::size_t>(random() % 4);
            // Steps are 0, 60, 120, 180 or 240 ticks; a step of 0 puts a note on the same tick as
            // the track's previous one.
            clock[track] += 60 * (random() % 5);
            const bool held = random() % 4 == 0;
            // Notes go on tracks 1 to 4, since the tempo has track 0. A held note gets 120 to 1079
            // ticks, any other 40.
            writer.Note(static_cast<int>(track) + 1, clock[track], keys[random() % keys.size()],
                        held ? 120 + random() % 960 : 40);
        }
        return writer.Bytes();
    }();
    return midi;
}

const std::vector<std::uint8_t>& Chart() {
    static const std::vector<std::uint8_t> chart = CryptoHelper::EnCryptContentFile(Midi());
    return chart;
}

// Times all three difficulties together, starting from the enciphered bytes.
void BM_ChartPipeline(benchmark::State& state) {
    Debug::SetEchoToStderr(false);
    const auto& chart = Chart();
    std::size_t notes = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter reports the three lists of one pass and doesn't grow
        // with the iteration count.
        notes = 0;
        for (Difficulty d : {Difficulty::Easy, Difficulty::Normal, Difficulty::Advanced})
            NoteGeneration::LoadFileContent(chart, d, [&](const std::vector<NoteData>& list) { notes += list.size(); },
                                            nullptr);
        benchmark::DoNotOptimize(notes);
    }
    state.counters["notes"] = static_cast<double>(notes);
    state.counters["chart_bytes"] = static_cast<double>(chart.size());
}
BENCHMARK(BM_ChartPipeline)->Unit(benchmark::kMillisecond);

void BM_MidiReader(benchmark::State& state) {
    const auto& midi = Midi();
    for (auto _ : state) {
        auto file = MidiReader::Read(midi);
        // Merging the tracks' events is timed along with the parse.
        auto merged = file->MergedEvents();
        benchmark::DoNotOptimize(merged);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * midi.size()));
}
BENCHMARK(BM_MidiReader)->Unit(benchmark::kMicrosecond);

void BM_Decipher(benchmark::State& state) {
    const auto& chart = Chart();
    for (auto _ : state) benchmark::DoNotOptimize(CryptoHelper::DeCryptContentFile(chart));
}
BENCHMARK(BM_Decipher)->Unit(benchmark::kMicrosecond);

// Starts from the plain MIDI bytes, so unlike the pipeline it has no deciphering in its time, and
// it makes one difficulty's list with a fresh generator each pass.
void BM_GenerateOneLayer(benchmark::State& state) {
    const auto& midi = Midi();
    for (auto _ : state)
        ContentNoteGenerator().GenerateNotes(midi, Difficulty::Easy, nullptr,
                                             [](const std::vector<NoteData>& list) { benchmark::DoNotOptimize(list.data()); },
                                             nullptr);
}
BENCHMARK(BM_GenerateOneLayer)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
