/*
 * Achievement counters live in one map that is zeroed on waking, overwritten from the preference
 * store by Load or from a backup by FromJson, and changed during play through SetInt. SetInt ties
 * the parts together: it stores the value, saves the counters, compares the value with the loaded
 * table and queues newly reached rows. LateUpdate later empties that queue into a single notice.
 * The table must be loaded before counters are raised, because SetInt can unlock only rows already
 * in GSetting::ListAchievement.
 */
#include "data/AchievementData.h"

#include "core/GSetting.h"
#include "core/SaveText.h"
#include "data/DataLinks.h"
#include "data/PlayerData.h"
#include "data/TableFile.h"
#include "platform/engine/Debug.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/engine/JsonText.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

// The flag decides what a malformed row costs: with failOnBadRow the whole conversion throws and
// no partial list is returned, without it the row is logged and left out.
std::vector<Achievement> AchievementsFromRows(const TableFile::Rows& rows, bool failOnBadRow) {
    std::vector<Achievement> list;
    for (const auto& cells : rows) {
        std::string error;
        auto row = Achievement::FromCells(cells, &error);
        if (!row) {
            if (failOnBadRow) throw std::runtime_error(error);
            Debug::LogWarning("Achievement row skipped: " + error);
            continue;
        }
        list.push_back(std::move(*row));
    }
    return list;
}

} // namespace

void AchievementData::Awake() {
    // A second copy leaves the first one registered, and the matching test in OnDestroy keeps that
    // copy's removal from clearing the registration.
    if (!Instance) Instance = this;
    allAchievement.clear();
    // Gives every type of the name table an entry. Load walks only existing entries, so it must
    // run after this or it reads nothing.
    for (const auto& entry : EnumNames<AchievementType>::table) allAchievement[entry.value] = 0;
    needShowAchievement.clear();
}

void AchievementData::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
}

// The key is the stored identity of a counter: with another prefix or type name, the value saved
// earlier is no longer found.
std::string AchievementData::Key(AchievementType type) { return std::string(prefix) + ToName(type); }

int AchievementData::GetInt(AchievementType type) {
    AchievementData* self = Instance.get();
    if (!self) {
        Debug::LogError("AchievementData: " + ToName(type) + " was read before the counters exist");
        return 0;
    }
    const auto it = self->allAchievement.find(type);
    return it == self->allAchievement.end() ? 0 : it->second;
}

void AchievementData::Add(AchievementType type, int amount) { SetInt(type, GetInt(type) + amount); }

void AchievementData::SetInt(AchievementType type, int value) {
    AchievementData* self = Instance.get();
    if (!self) {
        Debug::LogError("AchievementData: " + ToName(type) + " was set before the counters exist");
        return;
    }
    self->allAchievement[type] = value;
    // Saved before the table is examined, so the stored counters already hold the new value when
    // unlocks are recorded.
    self->InitSave();

    if (PlayerData* player = PlayerData::Instance.get()) {
        for (const Achievement& row : GSetting::ListAchievement) {
            const auto& unlocked = player->UnlockedAchievement;
            if (std::find(unlocked.begin(), unlocked.end(), row.Id) != unlocked.end()) continue;
            // A threshold counts as reached when the value equals or passes it. A jump from 3 to
            // 10 takes in rows at 5 and 10 in the same call, and both join the queue.
            if (row.Condition != type || row.ConditionValue > value) continue;
            player->UnlockAchievement(row.Id);
            Debug::Log("Unlock Achievement: " + row.Name);
            self->needShowAchievement.push_back(row);
        }
    }

    // Only these two counters also report the selected song, after the new count is in place. The
    // index test skips the report when no catalogue song is selected; a negative id would
    // otherwise wrap to a huge unsigned index.
    if (type == AchievementType::SONG_END || type == AchievementType::SONG_START) {
        const auto index = static_cast<std::size_t>(GSetting::SelectedId);
        if (GSetting::SelectedId >= 0 && index < GSetting::ListSong.size()) {
            const Song& song = GSetting::ListSong[index];
            DataLinks::Call(type == AchievementType::SONG_END ? DataLinks::SongEnd : DataLinks::SongStart, song);
        }
    }
}

void AchievementData::LateUpdate() {
    if (!isCanShowAchievement || isShowing || needShowAchievement.empty()) return;
    // Set before the call so that later frames leave new entries queued until the notice clears
    // the flag.
    isShowing = true;
    // Copied, and the size noted, before the queue is cleared, since clearing destroys the
    // element. The receiver gets a pointer to this local copy, valid only during the call; with
    // two or more queued it gets nullptr instead.
    const Achievement single = needShowAchievement.front();
    const bool one = needShowAchievement.size() == 1;
    needShowAchievement.clear();
    DataLinks::Call(DataLinks::ShowAchievementNotice, one ? &single : nullptr);
}

void AchievementData::LoadData() {
    const std::string path = TableFile::PathOf(GSetting::ACHI_CONFIG_FILE);
    // Writes the built-in table to the path and fills the list from its text, tolerating bad rows;
    // with no built-in text the list becomes empty.
    auto loadDefault = [&] {
        TableFile::WriteDefault("achievementconfig", path);
        const auto text = TableFile::DefaultText("achievementconfig");
        GSetting::ListAchievement = text ? AchievementsFromRows(TableFile::TextRows(*text), false) : std::vector<Achievement>{};
    };
    try {
        auto rows = TableFile::ReadFileRows(path);
        if (!rows) {
            loadDefault();
        } else {
            // Strict here: one bad row throws before the assignment, and the catch below replaces
            // the entire file with the default table.
            GSetting::ListAchievement = AchievementsFromRows(*rows, true);
        }
    } catch (const std::exception& e) {
        Debug::LogError(e.what());
        loadDefault();
    }
    Debug::Log("Loaded " + std::to_string(GSetting::ListAchievement.size()) + " achievement item");
    DataLinks::Call(DataLinks::AchievementDataLoaded);
}

void AchievementData::SaveData() {
    if (GSetting::ListAchievement.empty()) return;
    std::vector<std::string> lines;
    for (const Achievement& row : GSetting::ListAchievement) lines.push_back(row.ToCsvLine());
    TableFile::Save(TableFile::PathOf(GSetting::ACHI_CONFIG_FILE), Achievement::CsvHeader, lines);
}

void AchievementData::Load() {
    // The current value serves as the fallback, so after Awake a counter never saved stays 0.
    for (auto& [type, value] : allAchievement) value = PlayerPrefs::GetInt(Key(type), value);
    Debug::Log("Load achievement data done!");
}

void AchievementData::InitSave() {
    PlayerPrefs::Batch batch;
    for (const auto& [type, value] : allAchievement) PlayerPrefs::SetInt(Key(type), value);
    PlayerPrefs::Save();
    Debug::Log("Save achievement data done!");
}

void AchievementData::SetCanShow(bool canShow) {
    Debug::Log(std::string("isCanShow ") + (canShow ? "True" : "False"));
    isCanShowAchievement = canShow;
}

std::string AchievementData::GetSprite(AchievementType condition) {
    switch (condition) {
    case AchievementType::FIRST_CONNECT_SOCIAL: return "achi_15";
    case AchievementType::TURN_ON_NOTIFICATION: return "achi_13";
    case AchievementType::SHARE_SONG: return "achi_14";
    case AchievementType::RATE_FIVE_STAR: return "achi_18";
    case AchievementType::GET_SCORE: return "achi_17";
    case AchievementType::THREE_STAR: return "achi_1";
    case AchievementType::TOTAL_STAR: return "achi_3";
    case AchievementType::OPEN_MYSTERY: return "icon_giftbox";
    case AchievementType::COLLECT_GOLD: return "achi_20";
    // The three ways to unlock a song share one icon; types without a case of their own fall to
    // "achi_0".
    case AchievementType::UNLOCK_SONG_BY_GOLD:
    case AchievementType::UNLOCK_SONG_BY_DIAMOND:
    case AchievementType::UNLOCK_SONG_BY_ADS: return "achi_19";
    case AchievementType::BUY_BALL: return "achi_7";
    case AchievementType::BUY_ROAD: return "achi_8";
    case AchievementType::REVIVE: return "achi_4";
    case AchievementType::PLAY_SONG_COUNT: return "achi_5";
    case AchievementType::SPEND_LIVE: return "achi_21";
    default: return "achi_0";
    }
}

std::string AchievementData::ToJson() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // Values are written as text, so a count of 12 becomes "12"; FromJson accepts that form as
    // well as a plain number.
    for (const auto& [type, value] : allAchievement) list.push_back({{"type", ToName(type)}, {"value", std::to_string(value)}});
    return JsonText(list);
}

// Writes the map directly instead of going through SetInt, so restoring a backup unlocks nothing
// and queues no notice. Counters the text doesn't mention keep their values.
void AchievementData::FromJson(const std::string& text) {
    try {
        const nlohmann::json list = nlohmann::json::parse(text);
        int count = 0;
        for (const auto& entry : list) {
            const auto type = FromName<AchievementType>(entry.at("type").get<std::string>());
            // A type name this build doesn't know is passed over, and the remaining entries are
            // still read.
            if (!type) continue;
            const auto& raw = entry.at("value");
            const auto value = raw.is_string() ? SaveText::ParseInt(raw.get<std::string>())
                                               : std::optional<int>(raw.get<int>());
            if (!value) continue;
            allAchievement[*type] = *value;
            ++count;
        }
        Debug::Log("Achievement Count: " + std::to_string(count));
        Debug::Log("Load achievement from json done!");
        InitSave();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Achievement backup unreadable: ") + e.what());
    }
}
