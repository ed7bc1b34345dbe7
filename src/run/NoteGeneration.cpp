/*
 * Deciphers the whole content file into a local buffer, then has a fresh generator read it,
 * passing the notes or an error text on through forwarding lambdas.
 */
#include "run/NoteGeneration.h"

#include "run/ContentNoteGenerator.h"
#include "run/CryptoHelper.h"

namespace com::Norv::Data {

void NoteGeneration::LoadFileContent(std::span<const std::uint8_t> data, Difficulty difficulty,
                                     const std::function<void(const std::vector<NoteData>&)>& callbackNoteData,
                                     const std::function<void(const std::string&)>& errorLog) {
    const std::vector<std::uint8_t> plain = Content::CryptoHelper::DeCryptContentFile(data);
    ContentNoteGenerator generator;
    generator.GenerateNotes(
        plain, difficulty, [](float, const std::vector<NoteData>&) {},
        [&](const std::vector<NoteData>& notes) {
            // Calling an empty std::function throws std::bad_function_call, so a callback that was
            // not given is skipped.
            if (callbackNoteData) callbackNoteData(notes);
        },
        [&](const std::string& message) {
            if (errorLog) errorLog(message);
        });
}

} // namespace com::Norv::Data
