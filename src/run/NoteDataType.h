#pragma once

namespace com::Norv::Data {

// The kind of a chart note. The chart reader makes only Single (short) and Multi (held) notes.
enum class NoteDataType : int {
    Single = 0,
    Multi = 1,
    Slash = 2,
    Shake = 3,
};

} // namespace com::Norv::Data
