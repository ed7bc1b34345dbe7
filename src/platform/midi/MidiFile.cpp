#include "platform/midi/MidiFile.h"

#include <algorithm>

std::optional<std::vector<MidiEvent>> MidiFile::MergedEvents() const {
    if (tracks.size() < 2) return std::nullopt;
    std::size_t total = 0;
    for (const auto& track : tracks) total += track.size();
    std::vector<MidiEvent> merged;
    merged.reserve(total);
    for (const auto& track : tracks) merged.insert(merged.end(), track.begin(), track.end());
    // Tracks were appended in order and each is in file order, so a stable sort by tick keeps both tie rules.
    std::stable_sort(merged.begin(), merged.end(),
                     [](const MidiEvent& a, const MidiEvent& b) { return a.absoluteTick < b.absoluteTick; });
    return merged;
}
