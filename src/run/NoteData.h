#pragma once
#include "run/NoteDataType.h"

namespace com::Norv::Data {

// One note of one difficulty layer of a chart, as the chart reader makes it and the road builder reads it.
class NoteData {
public:
    float timeAppear = 0.0f;  // seconds from the song's start to the Note-On
    int nodeID = 0;           // MIDI key, 0-127
    float duration = 0.0f;    // held length in seconds; 0 for a short note
    int stringIndex = 0;      // nodeID mod 12: a lane (0-3) or a marker (4) for the road builder
    int noteOrder = 0;        // index in its list
    NoteDataType type = NoteDataType::Single;
    bool isSlash = false;
    bool isShake = false;
    int numberNoteID = 0;

    bool operator==(const NoteData&) const = default;
};

} // namespace com::Norv::Data
