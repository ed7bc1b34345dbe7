/*
 * Fills GSetting::ListSong from the saved table or the packaged default and reworks that shared
 * list in place. LoadData sets the songs, then OnLoadDataDone puts the event songs in front, thins
 * out repeated paths and hidden rows, and signals DataLinks::SongDataLoaded. MergeOnline swaps in
 * an online table and saves it before it adds event songs, so the file it writes holds the online
 * songs alone. Indexes and pointers from the lookups refer to the live list and go stale when
 * songs are inserted, sorted or replaced.
 */
#include "data/SongItemData.h"

#include "platform/store/AtomicFile.h"
#include "core/GSetting.h"
#include "data/AchievementData.h"
#include "data/DataLinks.h"
#include "data/MusicEvent.h"
#include "data/PlayerData.h"
#include "data/RemoteCfg.h"
#include "data/TableFile.h"
#include "platform/engine/Debug.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

// Songs from table rows. An unreadable row makes the file unreadable (the caller falls back to the
// default table) or, for the packaged default, is skipped; a row the catalogue must not take is
// left out with a log line either way.
std::vector<Song> SongsFromRows(const TableFile::Rows& rows, bool failOnBadRow) {
    std::vector<Song> songs;
    for (const auto& cells : rows) {
        std::string error;
        auto song = Song::FromCells(cells, &error);
        if (!song) {
            // Drops the songs gathered so far; the catch in LoadData then writes the packaged
            // default over the file and loads that instead.
            if (failOnBadRow) throw std::runtime_error(error);
            Debug::LogWarning("Song row skipped: " + error);
            continue;
        }
        if (const std::string refusal = song->Refusal(); !refusal.empty()) {
            Debug::LogWarning("Song row refused: " + refusal);
            continue;
        }
        songs.push_back(std::move(*song));
    }
    return songs;
}

// With an earn count of 0, 1 or 2 the event song is still due; from 3 on it is not.
bool EventSongDue() {
    return GSetting::isEventNote && AchievementData::GetInt(AchievementType::NOTE_EVENT_EARN) < 3 &&
           !GSetting::IsUseContentTool;
}

} // namespace

void SongItemData::Awake() {
    // The first instance to wake keeps the handle; a later one does not replace it.
    if (!Instance) Instance = this;
}

void SongItemData::OnDestroy() {
    // Only the registered instance clears the handle, so destroying another one leaves it usable.
    if (Instance.get() == this) Instance.reset();
}

void SongItemData::LoadData() {
    if (GSetting::IsUseContentTool) return;
    const std::string path = TableFile::PathOf(GSetting::SONG_CONFIG_FILE);
    Debug::Log("path " + path);
    try {
        auto rows = TableFile::ReadFileRows(path);
        if (!rows) {
            WriteDefaultData();
            // The songs come from the packaged text, not from the file just written, so this load
            // does not depend on the write succeeding.
            GSetting::ListSong = LoadDefaultData();
        } else {
            GSetting::ListSong = SongsFromRows(*rows, true);
            SetFirstSong(true);
        }
    } catch (const std::exception& e) {
        Debug::LogError(e.what());
        WriteDefaultData();
        GSetting::ListSong = LoadDefaultData();
    }
    // Reached from the file, the default and the error path alike, since each has set ListSong by
    // now.
    OnLoadDataDone();
}

void SongItemData::SaveData() {
    // A file with a header and no songs would count as damaged in ReadFileRows, and the next load
    // would replace it with the default.
    if (GSetting::ListSong.empty()) return;
    AtomicFile::Write(TableFile::PathOf(GSetting::SONG_CONFIG_FILE), DataToCSV(GSetting::ListSong));
}

std::string SongItemData::DataToCSV(const std::vector<Song>& songs) {
    // ReadFileRows skips the first line unread, so without the header the first song would be
    // lost.
    std::string text = Song::CsvHeader;
    text += '\n';
    for (const Song& song : songs) text += song.ToCsvLine() + '\n';
    return text;
}

void SongItemData::WriteDefaultData() {
    TableFile::WriteDefault("songconfig", TableFile::PathOf(GSetting::SONG_CONFIG_FILE));
}

std::vector<Song> SongItemData::LoadDefaultData() {
    const auto text = TableFile::DefaultText("songconfig");
    if (!text) return {};
    auto songs = SongsFromRows(TableFile::TextRows(*text), false);
    const auto first = std::find_if(songs.begin(), songs.end(), [](const Song& s) { return s.Level != -1; });
    if (first != songs.end()) GSetting::FirstSong = first->Path;
    return songs;
}

void SongItemData::SetFirstSong(bool unlock) {
    const auto& list = GSetting::ListSong;
    const auto first = std::find_if(list.begin(), list.end(), [](const Song& s) { return s.Level != -1; });
    // With no song but hidden ones, FirstSong keeps its earlier value and nothing is unlocked.
    if (first == list.end()) return;
    GSetting::FirstSong = first->Path;
    if (!unlock) return;
    PlayerData* player = PlayerData::Instance.get();
    if (!player) return;
    const auto& unlocked = player->UnlockedLevel;
    // Loads and merges both come through here, so a song that is already unlocked is not unlocked
    // again.
    if (std::find(unlocked.begin(), unlocked.end(), GSetting::FirstSong) == unlocked.end()) {
        player->UnlockLevel(GSetting::FirstSong);
    }
}

void SongItemData::InsertEventSongs() {
    PlayerData* player = PlayerData::Instance.get();
    if (!player || player->UnlockedEventSong.empty()) return;
    std::vector<Song> list;
    // Unlocked event songs keep their order ahead of the table. A path that is also in the table
    // now occurs twice; after a load, OnLoadDataDone drops the front copy.
    for (const Song& song : player->UnlockedEventSong) list.push_back(song.CatalogueCopy());
    list.insert(list.end(), GSetting::ListSong.begin(), GSetting::ListSong.end());
    GSetting::ListSong = std::move(list);
}

void SongItemData::OnLoadDataDone() {
    Debug::Log("Loaded " + std::to_string(GSetting::ListSong.size()) + " songs");
    InsertEventSongs();
    // Must follow InsertEventSongs: an event song the player has already unlocked is then found by
    // its path and not added a second time.
    if (EventSongDue()) AddEventSong();

    // Each path keeps only its last copy (a table row outlives an event song put in front of it);
    // then, unless popular songs are shown, the hidden rows go.
    auto& list = GSetting::ListSong;
    std::map<std::string, int> remaining;
    for (const Song& song : list) ++remaining[song.Path];
    const bool showHidden = RemoteCfg::GetBool(RemoteKey::ActivePopularSong);
    std::vector<Song> kept;
    for (const Song& song : list) {
        // The count falls to 0 only at a path's last copy. For paths A, B, A the counts start at 2
        // and 1: the first A leaves 1 and is skipped, B and the second A reach 0, and the list
        // becomes B, A. The hidden test below therefore looks at the last copy only.
        if (--remaining[song.Path] > 0) continue;
        if (!showHidden && song.Level == -1) continue;
        kept.push_back(song);
    }
    list = std::move(kept);

    // Comes last, so that whoever is called finds the finished list.
    DataLinks::Call(DataLinks::SongDataLoaded);
}

void SongItemData::AddEventSong() {
    const std::string path = MusicEvent::SongPath();
    if (path.empty() || GetIndexByPath(path) >= 0) return;
    Song song = PlayerData::GetEventSong(path);
    if (song.Path.empty()) return;
    // The third threshold becomes the price. It is set before the Refusal check, so the song is
    // judged with the price it will carry.
    song.Price = MusicEvent::Thresholds()[2];
    if (const std::string refusal = song.Refusal(); !refusal.empty()) {
        Debug::LogWarning("Event song refused: " + refusal);
        return;
    }
    GSetting::ListSong.insert(GSetting::ListSong.begin(), song);
    Debug::Log("Copy Song " + ToName(song.PriceType));
}

void SongItemData::MergeOnline(const std::vector<Song>& online) {
    std::map<std::string, int> versions;
    // emplace keeps the first entry, so for a path that occurs twice the version of the front copy
    // counts. The versions must be collected before ListSong is replaced below.
    for (const Song& song : GSetting::ListSong) versions.emplace(song.Path, song.Version);
    if (online.empty()) return;
    std::vector<Song> list;
    for (const Song& song : online) {
        if (const std::string refusal = song.Refusal(); !refusal.empty()) {
            Debug::LogWarning("Online song refused: " + refusal);
            continue;
        }
        Song copy = song.CatalogueCopy();
        const auto known = versions.find(copy.Path);
        // A song held here at version 2 that arrives online as version 5 is stored with 2; an
        // unknown one is stored with 0.
        copy.Version = known == versions.end() ? 0 : known->second;
        list.push_back(std::move(copy));
    }
    // If every online song was refused, the present catalogue and its file stay as they are.
    if (list.empty()) return;
    GSetting::ListSong = std::move(list);
    // Runs before the event songs go in front, so FirstSong is taken from the online table and not
    // from an event song.
    SetFirstSong(true);
    SaveData();
    InsertEventSongs();
    if (EventSongDue()) AddEventSong();
}

int SongItemData::GetIndexByLevel(int level) {
    const auto& list = GSetting::ListSong;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].Level == level) return static_cast<int>(i);
    }
    return -1;
}

int SongItemData::GetIndexByPath(const std::string& path) {
    const auto& list = GSetting::ListSong;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].Path == path) return static_cast<int>(i);
    }
    return -1;
}

Song* SongItemData::GetSongByPath(const std::string& path) {
    const int index = GetIndexByPath(path);
    return index < 0 ? nullptr : &GSetting::ListSong[static_cast<std::size_t>(index)];
}

int SongItemData::GetNewAddId() {
    int highest = 0;
    bool any = false;
    for (const Song& song : GSetting::ListSong) {
        // Levels -1, 4 and 1200 give 5, because 1200 is not considered. The flag lets the first
        // level below 1000 count even when it is negative.
        if (song.Level < 1000 && (!any || song.Level > highest)) {
            highest = song.Level;
            any = true;
        }
    }
    return any ? highest + 1 : 1;
}

void SongItemData::Sort() {
    std::stable_sort(GSetting::ListSong.begin(), GSetting::ListSong.end(),
                     [](const Song& a, const Song& b) { return a.Level < b.Level; });
}
