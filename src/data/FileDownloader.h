#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/Song.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Sequence.h"
#include "platform/net/WebRequest.h"

// Makes the selected song playable and keeps the tables fresh. Before every run (called by the
// screen service once its loading screen is up) it keeps the song's two files in "Songs/" when they
// are there and current, or fetches both: the built-in first song from the packaged assets, any
// other from the three mirrors in turn, nine attempts in all, each watched by a once-a-second
// stall check and a floor on its rate; what arrived is written and synced on a worker and judged
// (checkFile) before it replaces the files there. Once at start it fetches the online song, shop and achievement tables and merges
// them in, and it keeps "Localization.csv" in the data folder at the configured version. Every
// transfer goes through the app's web client; nothing here waits on a thread.
// Made at start-up and kept across scene loads.
class FileDownloader : public Component {
public:
    static inline Handle<FileDownloader> Instance;

    static constexpr std::string_view binExt = ".bin";
    static constexpr std::string_view mp3Ext = ".mp3";
    static constexpr std::string_view languageFileName = "Localization";
    // Unchanged once-a-second samples that make a stall, and attempts that end a download.
    static constexpr int timeOut = 3;
    static constexpr int maxRetryTime = 9;
    // A music file shorter than this is no song.
    static constexpr std::uintmax_t MinMusicBytes = 5120;
    // A trickle ends its attempt: fewer than MinWindowBytes in any RateWindowSeconds of it (1.6 KB/s,
    // far below the slowest mobile data that still plays a song) fails it, whether or not its
    // length is known.
    static constexpr std::size_t MinWindowBytes = 16 * 1024;
    static constexpr float RateWindowSeconds = 10.0f;
    // The most a table from outside may hold (lines, and bytes in one cell, and bytes in all);
    // a larger one is refused whole and the tables in force stay.
    static constexpr std::size_t MaxTableRows = 1000;
    static constexpr std::size_t MaxTableCell = 1024;
    static constexpr std::size_t MaxTableBytes = 4u << 20;

    // The request of the song file being fetched (one at a time).
    std::unique_ptr<WebRequest> www;
    bool isDownloading = false;
    float lastProgress = 0.0f;
    // Bytes of the current request at the last sample, and at the start of the rate window.
    std::size_t lastBytes = 0;
    std::size_t windowBytes = 0;
    float windowTimer = 0.0f;
    float timer = 0.0f;
    int countTime = 0;
    bool isDownloadFailed = false;
    bool isDiskFull = false;
    // Failed attempts of the song being fetched; it also picks the mirror.
    int retryTime = 0;
    // The key of the notice the last song download ended with ("DOWNLOAD_ERROR", "DISK_FULL");
    // empty while none failed, and again once the next song is prepared.
    std::string failedNotice;
    std::string backupSongPath;
    // Why a fetched song file (its extension, the path it was written to, its bytes) would not load;
    // "" when it will. Start-up sets it; it runs on a worker thread, so it touches nothing else.
    std::function<std::string(std::string_view ext, const std::string& path, std::string_view bytes)> checkFile;

    void Awake() override;
    void OnDestroy() override;
    // The stall check.
    void Update() override;

    // The selected song's files made ready, then UISupport.LoadResourceDone; or a notice.
    void PrepareData();
    // Starts fetching both files of the catalogue row at index.
    void DownloadData(int index);
    // Mirror address of a song file by the current attempt; "" for another extension.
    std::string RemotePath(int index, std::string_view ext) const;
    std::string RemotePath(const Song& song, std::string_view ext) const;
    // The data folder's copy of a song file; "" for a path that cannot name a song file.
    std::string LocalPath(int index, std::string_view ext) const;
    static std::string LocalPath(const std::string& songPath, std::string_view ext);
    // The current request's progress, 0..1; 0 without one.
    float GetProgress() const;
    // The current request's error; nothing without one or while it is fine.
    std::optional<std::string> GetError() const;
    void StartDownload();
    void FinishDownload();
    // "DOWNLOAD_ERROR" notice.
    void ErrorDownload();

    // Starts the three online-table fetches; nothing waits for them.
    void GetOnlineConfigFile();
    void GetSongOnline();

    // The localization grid's text: the data folder's copy when it is there and whole (a fetch of a
    // newer one is started when the saved version is older), else the packaged one (and a fetch).
    static std::string LoadLanguageData();
    void CheckLanguage();
    void DownloadLanguage();

    // The packaged assets as an address, ending in "/".
    static std::string GetStreamingPath();
    // The persistent data folder + "/".
    static std::string GetPersistentPath();

    // Whether a grid text can be the localization table (its header starts with "Key" and has
    // an "English" column).
    static bool IsLanguageTable(std::string_view text);
    // The version the packaged song table gives a song; nothing when it does not list it.
    static std::optional<int> PackagedVersion(const std::string& path);

private:
    Sequence _DownloadData(Song song);
    Sequence GetListSongOnline();
    Sequence GetListShopOnline();
    Sequence GetListAchievementOnline();
    Sequence _DownloadLanguage();
    // One table fetched into its copy in the data folder and handed to take, whose text ends the
    // done line; a failure of either is logged under the table's name ("Song", "Shop",
    // "Achievement"). The copy stays when keepCopy.
    Sequence FetchTable(std::string address, std::string copyName, bool keepCopy, std::string what,
                        std::function<std::string(const std::string& copy)> take);

    // Where this attempt fetches a song file from; sets fromPackage.
    std::string AddressOf(const Song& song, std::string_view ext, bool& fromPackage) const;
    // Whether attempt 0 of the first song reads the packaged copy: not when the online table
    // offers another version than the one packaged.
    bool UsePackagedCopy(const Song& song) const;
    bool IsUnlockedEventSong(const std::string& path) const;
    // The stall check's verdict on the running request.
    void FailCurrentAttempt(const std::string& reason);
    // Writes one fetched file beside its place, syncs and judges it on a worker; isDiskFull or
    // isDownloadFailed set when it will not do.
    Sequence KeepFile(std::string path, std::string bytes, std::string_view ext);
    void StampVersion(const Song& song, bool fromPackage);
};
