#include "ChartWriter.h"

#include "platform/midi/MidiWriter.h"

#include <algorithm>
#include <cmath>

std::vector<std::uint8_t> ChartWriter::Midi(const ChartPlan& plan) {
    MidiWriter writer(static_cast<std::uint16_t>(plan.division));
    const int conductor = writer.AddTrack();
    writer.TrackName(conductor, "Songroad chart");
    writer.Tempo(conductor, 0, static_cast<std::uint32_t>(std::lround(60000000.0 / plan.tempo)));
    // Short notes (at most 60 ticks, so the game reads them as single notes) that end well before the
    // next group of their layer starts.
    const long ticksIn50ms = std::lround(0.05 * plan.tempo * plan.division / 60.0);
    const auto length = static_cast<std::uint64_t>(std::clamp(ticksIn50ms, 1L, 60L));
    auto layer = [&](const char* name, const std::vector<ChartPlan::Group>& groups, int base) {
        const int track = writer.AddTrack();
        writer.TrackName(track, name);
        for (const auto& group : groups)
            for (int code : group.codes)
                writer.Note(track, static_cast<std::uint64_t>(group.tick), static_cast<std::uint8_t>(base + code),
                            length);
    };
    layer("easy", plan.easy, EasyKey);
    layer("normal", plan.normal, NormalKey);
    layer("advanced", plan.advanced, AdvancedKey);
    return writer.Bytes();
}
