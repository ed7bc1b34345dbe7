#pragma once
#include "core/Song.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

#include <string>
#include <vector>

// The song catalogue's keeper: it holds no songs itself (the list is GSetting::ListSong) but loads
// and saves "songconfig.csv", adds the music-event songs, drops duplicates and hidden rows, looks
// songs up, and merges a newer online table in. Created at start-up and kept; the player data's
// start-up load, the home screen, the downloader and the music-event window call it.
class SongItemData : public Component {
public:
    static inline Handle<SongItemData> Instance;

    void Awake() override;
    void OnDestroy() override;

    // Rebuilds the catalogue from the file (or the packaged default); nothing in content-tool mode.
    void LoadData();
    // Replaces the file with the whole catalogue; nothing while it is empty.
    void SaveData();

    // First index whose Level / Path matches; -1 when none.
    static int GetIndexByLevel(int level);
    static int GetIndexByPath(const std::string& path);
    // The first song with that path; nullptr when none. Valid until the catalogue is next replaced.
    static Song* GetSongByPath(const std::string& path);
    // 1 + the highest Level below 1000 (1 when there is none): the level of an imported song.
    static int GetNewAddId();
    // Orders the catalogue by Level, ascending (songs of equal level keep their order).
    static void Sort();

    // The downloader's merge of an online table: the catalogue becomes copies of the online songs,
    // each keeping the version of its files already on the device (0 for a song new here), then is
    // saved and gets the event songs in front. An empty online list changes nothing.
    void MergeOnline(const std::vector<Song>& online);

    // The catalogue's file text: the header, then one line per song.
    static std::string DataToCSV(const std::vector<Song>& songs);

    // The music event's current song, taken from the configuration texts NoteEvent (step 3's SONG
    // reward) and SongEvent, put in front of the catalogue when it is not in it yet.
    static void AddEventSong();

private:
    void OnLoadDataDone();
    // Copies the packaged default over the file; reads the packaged default.
    void WriteDefaultData();
    std::vector<Song> LoadDefaultData();
    // FirstSong = the first song whose Level is not -1; unlocked when asked.
    static void SetFirstSong(bool unlock);
    static void InsertEventSongs();
};
