/*
 * Converts a list of songs to a JSON text with a "songs" array, and back. Both directions spell
 * out the same member names, so a new Song field must be added to each, or it returns to its
 * default after a round trip. Decoding fails at two levels: a song that its own Refusal rejects is
 * skipped, while broken JSON or a member of the wrong type rejects the whole text.
 */
#include "data/SongContainer.h"

#include "platform/engine/Debug.h"
#include "platform/engine/JsonText.h"

#include <nlohmann/json.hpp>

namespace {

template <class T>
void Take(const nlohmann::json& object, const char* name, T& field) {
    const auto it = object.find(name);
    // A missing or null member leaves the field at its default, so shorter texts still load. A
    // value of the wrong type, such as text for a number, makes get throw, which ends the whole
    // decode.
    if (it != object.end() && !it->is_null()) field = it->get<T>();
}

} // namespace

std::string SongContainer::JsonEncode(const std::vector<Song>& list) {
    // Created as an array from the start, so an empty list is written as [] and not as null.
    nlohmann::ordered_json songs = nlohmann::ordered_json::array();
    for (const Song& s : list) {
        nlohmann::ordered_json j;
        j["Level"] = s.Level;
        j["Path"] = s.Path;
        j["Name"] = s.Name;
        j["Price"] = s.Price;
        // Stored as a number, so changing the values behind Currency would change what saved texts
        // mean.
        j["PriceType"] = static_cast<int>(s.PriceType);
        j["Velocity"] = s.Velocity;
        j["BoxPercent1"] = s.BoxPercent1;
        j["BoxPercent2"] = s.BoxPercent2;
        j["BoxPercent3"] = s.BoxPercent3;
        j["MaxBox"] = s.MaxBox;
        j["Difficulty"] = s.Difficulty;
        j["Volume"] = s.Volume;
        j["Theme"] = s.Theme;
        j["Version"] = s.Version;
        j["StarBonus1"] = s.StarBonus1;
        j["StarBonus2"] = s.StarBonus2;
        j["StarBonus3"] = s.StarBonus3;
        j["MinChallenge"] = s.MinChallenge;
        j["MaxChallenge"] = s.MaxChallenge;
        j["ChallengeStep"] = s.ChallengeStep;
        j["TryPlay"] = s.TryPlay;
        j["Label"] = s.Label;
        j["LabelEnd"] = s.LabelEnd;
        j["SongUnlock"] = s.SongUnlock;
        j["ContentPath"] = s.ContentPath;
        songs.push_back(std::move(j));
    }
    nlohmann::ordered_json root;
    root["songs"] = std::move(songs);
    return JsonText(root);
}

std::optional<std::vector<Song>> SongContainer::JsonDecode(const std::string& text) {
    try {
        const nlohmann::json root = nlohmann::json::parse(text);
        // at() throws when "songs" is missing, which ends in the catch below; an empty array gives
        // an empty list.
        const auto& list = root.at("songs");
        std::vector<Song> songs;
        for (const auto& j : list) {
            Song s;
            Take(j, "Level", s.Level);
            Take(j, "Path", s.Path);
            Take(j, "Name", s.Name);
            Take(j, "Price", s.Price);
            // Starts from the song's own default, so an absent member casts back to the same
            // currency.
            int priceType = static_cast<int>(s.PriceType);
            Take(j, "PriceType", priceType);
            s.PriceType = static_cast<Currency>(priceType);
            Take(j, "Velocity", s.Velocity);
            Take(j, "BoxPercent1", s.BoxPercent1);
            Take(j, "BoxPercent2", s.BoxPercent2);
            Take(j, "BoxPercent3", s.BoxPercent3);
            Take(j, "MaxBox", s.MaxBox);
            Take(j, "Difficulty", s.Difficulty);
            Take(j, "Volume", s.Volume);
            Take(j, "Theme", s.Theme);
            Take(j, "Version", s.Version);
            Take(j, "StarBonus1", s.StarBonus1);
            Take(j, "StarBonus2", s.StarBonus2);
            Take(j, "StarBonus3", s.StarBonus3);
            Take(j, "MinChallenge", s.MinChallenge);
            Take(j, "MaxChallenge", s.MaxChallenge);
            Take(j, "ChallengeStep", s.ChallengeStep);
            Take(j, "TryPlay", s.TryPlay);
            Take(j, "Label", s.Label);
            Take(j, "LabelEnd", s.LabelEnd);
            Take(j, "SongUnlock", s.SongUnlock);
            Take(j, "ContentPath", s.ContentPath);
            // Checked once every field is filled, since the verdict is on the finished song. If
            // the second of three is refused, the first and third are returned in their order.
            if (const std::string refusal = s.Refusal(); !refusal.empty()) {
                Debug::LogWarning("Song refused: " + refusal);
                continue;
            }
            songs.push_back(std::move(s));
        }
        // A list whose songs were all refused is still a result, though empty; nullopt is kept for
        // a text that could not be read.
        return songs;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Song list unreadable: ") + e.what());
        return std::nullopt;
    }
}
