/*
 * Brings a song's music and chart into the data folder and refreshes the song, shop, achievement
 * and localization tables from configured addresses. PrepareData either reports the files ready or
 * hands over to DownloadData, which runs one _DownloadData sequence per attempt; each attempt
 * fetches both files, and a failed one starts the next. While a transfer runs, Update samples the
 * shared www request and aborts it when it stalls or trickles, which wakes the waiting sequence.
 * retryTime links the attempts and selects the mirror, while isDownloadFailed and isDiskFull
 * collect the outcome of a single attempt. The tables take a separate path through FetchTable and
 * its take callback, and replace the GSetting lists only after they have been read whole.
 */
#include "data/FileDownloader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/store/AtomicFile.h"
#include "core/GSetting.h"
#include "core/ShopItem.h"
#include "core/Achievement.h"
#include "core/SongPath.h"
#include "data/AchievementData.h"
#include "data/AnalyticHelper.h"
#include "data/DataLinks.h"
#include "data/LocalizationManager.h"
#include "data/PlayerData.h"
#include "data/RemoteCfg.h"
#include "data/ShopData.h"
#include "data/SongContainer.h"
#include "data/SongItemData.h"
#include "data/TableFile.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SequenceWaits.h"
#include "platform/engine/Workers.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/net/WebClient.h"
#include "platform/store/PlayerPrefs.h"

namespace fs = std::filesystem;

namespace {

// The song copy stays on disk after it is read; the shop and achievement copies are removed by
// FetchTable as soon as their rows are taken.
constexpr const char* kSongTableCopy = "songconfig_online.csv";
constexpr const char* kShopTableCopy = "shopconfig_online.csv";
constexpr const char* kAchievementTableCopy = "achievementconfig_online.csv";
constexpr const char* kLanguageVersionKey = "LanguageVersion";

// Every address from a setting or a table is http or https; only the packaged assets are read
// by a file address.
std::unique_ptr<WebRequest> Request(const std::string& url, bool packaged = false) {
    // Without a client the caller still gets a request, already aborted, so it can be awaited and
    // handled in the usual failed() branch and no caller needs a null check.
    if (WebClient* client = WebClient::Current()) return packaged ? client->GetPackaged(url) : client->Get(url);
    auto request = std::make_unique<WebRequest>(nullptr, url);
    request->Abort("No web client");
    return request;
}

// A failed download names its address: the transfer's error alone ("Couldn't connect to server")
// does not say which file or table did not come.
void LogFailed(const WebRequest& request) { Debug::LogWarning("Cannot download " + request.url() + ": " + request.error()); }

// Why a table from outside is refused before it is written or read: too many lines, a cell too
// long, too many bytes. "" when it is within the bounds. The reason quotes none of the text.
std::string Oversize(std::string_view text) {
    if (text.size() > FileDownloader::MaxTableBytes) {
        return std::to_string(text.size()) + " bytes, more than " + std::to_string(FileDownloader::MaxTableBytes);
    }
    // Lines are counted by their line feeds and cells by raw commas, with no regard to quotes.
    // With the limits of 1000 and 1024, the 1001st line feed or the 1025th byte in a row without a
    // comma or line feed refuses the table.
    std::size_t lines = 0;
    std::size_t cell = 0;
    for (const char c : text) {
        if (c == '\n') {
            if (++lines > FileDownloader::MaxTableRows) {
                return "more than " + std::to_string(FileDownloader::MaxTableRows) + " lines";
            }
            cell = 0;
        } else if (c == ',') {
            cell = 0;
        } else if (++cell > FileDownloader::MaxTableCell) {
            return "a cell in line " + std::to_string(lines + 1) + " longer than " +
                   std::to_string(FileDownloader::MaxTableCell) + " bytes";
        }
    }
    return {};
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    // An empty pattern matches at every position, so the loop below would never end.
    if (from.empty()) return text;
    // The search goes on behind the inserted text, so a replacement that contains the pattern is
    // not replaced again. Turning " " into "%20" moves on by three characters each time.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The whole byte string into a file; 0, or the errno of what failed (the file is then removed).
int WriteBytes(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    int error = 0;
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    // write may take only part of the bytes, so the loop advances by what was accepted. An
    // interrupted call (EINTR) leaves error at 0 and is simply tried again.
    while (left > 0 && error == 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno != EINTR) error = errno;
            continue;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    // EINVAL means the file does not support syncing, which is no reason to reject the written
    // bytes; any other sync error fails the file.
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) ::unlink(path.c_str());
    return error;
}

// The part file lies in the same folder as its target, so the final rename stays within one file
// system and swaps the file in one step instead of copying it.
std::string PartPath(const std::string& path) { return path + ".part"; }

void RemovePart(const std::string& path) {
    std::error_code ec;
    // The error code overload keeps this from throwing, and a part file that is already gone, as
    // after a successful rename, is no error.
    fs::remove(PartPath(path), ec);
}

// The rows of a fetched table copy, each through its row reader; a row it cannot read fails the
// whole table (a damaged table is not half taken).
template <class Record>
std::vector<Record> ReadTableCopy(const std::string& path) {
    std::vector<Record> records;
    // A copy that yields no rows object gives an empty list rather than an exception; the callers
    // treat an empty list as nothing to take over and leave the table in force.
    const auto rows = TableFile::ReadFileRows(path);
    if (!rows) return records;
    for (const auto& cells : *rows) {
        std::string error;
        auto record = Record::FromCells(cells, &error);
        // Rows are numbered from 1 in the message: after four good rows the failing one is
        // reported as row 5. FetchTable catches the exception and logs it.
        if (!record) throw std::runtime_error("row " + std::to_string(records.size() + 1) + ": " + error);
        records.push_back(std::move(*record));
    }
    return records;
}

} // namespace

void FileDownloader::Awake() {
    // The first instance keeps the role. A later one does not take it over, and OnDestroy clears
    // the handle only when the registered instance itself goes.
    if (!Instance) Instance = this;
}

void FileDownloader::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

// ---- Paths -------------------------------------------------------------------------------------

std::string FileDownloader::GetStreamingPath() { return WebClient::FileUrl(Application::assetsPath()) + "/"; }

std::string FileDownloader::GetPersistentPath() { return Application::persistentDataPath() + "/"; }

std::string FileDownloader::LocalPath(const std::string& songPath, std::string_view ext) {
    return SongPath::FileIn(Application::persistentDataPath(), songPath, ext).value_or(std::string());
}

std::string FileDownloader::LocalPath(int index, std::string_view ext) const {
    if (index < 0 || index >= static_cast<int>(GSetting::ListSong.size())) return {};
    return LocalPath(GSetting::ListSong[index].Path, ext);
}

std::string FileDownloader::RemotePath(int index, std::string_view ext) const {
    if (index < 0 || index >= static_cast<int>(GSetting::ListSong.size())) return {};
    return RemotePath(GSetting::ListSong[index], ext);
}

std::string FileDownloader::RemotePath(const Song& song, std::string_view ext) const {
    if (ext != mp3Ext && ext != binExt) return {};
    const std::string stem = SongPath::Stem(song.Path);
    if (stem.empty()) return {};
    // retryTime counts the failures so far: 0 to 3 use mirror "1", 4 to 6 use "2", and 7 upwards
    // uses "3". As the ninth failure ends the download, the third mirror serves the attempts made
    // at 7 and 8.
    const char* key = "1";
    if (retryTime >= 4 && retryTime <= 6) key = "2";
    if (retryTime >= 7 && retryTime <= 9) key = "3";
    const nlohmann::json mirrors = RemoteCfg::GetJson(RemoteKey::SongPath);
    std::string base;
    // A setting that is no object, lacks the key or holds something other than a string gives an
    // empty address instead of a JSON exception.
    if (mirrors.is_object() && mirrors.contains(key) && mirrors[key].is_string()) base = mirrors[key].get<std::string>();
    if (base.empty()) return {};
    return base + stem + std::string(ext);
}

std::optional<int> FileDownloader::PackagedVersion(const std::string& path) {
    const auto text = TableFile::DefaultText("songconfig");
    if (!text) return std::nullopt;
    // The packaged table is parsed anew on each call and the first matching row wins. Unlike in
    // ReadTableCopy, a row that cannot be read is passed over.
    for (const auto& cells : TableFile::TextRows(*text)) {
        if (auto song = Song::FromCells(cells); song && song->Path == path) return song->Version;
    }
    return std::nullopt;
}

bool FileDownloader::IsUnlockedEventSong(const std::string& path) const {
    const PlayerData* data = PlayerData::Instance.get();
    if (!data) return false;
    return std::any_of(data->UnlockedEventSong.begin(), data->UnlockedEventSong.end(),
                       [&](const Song& s) { return s.Path == path; });
}

bool FileDownloader::UsePackagedCopy(const Song& song) const {
    // Any retry leaves the package and goes to the mirrors, so a packaged copy that failed once is
    // not tried again in the same download.
    if (song.Path != GSetting::FirstSong || retryTime != 0) return false;
    const std::optional<int> packaged = PackagedVersion(song.Path);
    // With packaged version 3, an online row of version 3 still allows the packaged copy and one
    // of version 4 forbids it. When the online list is empty or does not name the song, the
    // packaged copy is used.
    for (const Song& online : GSetting::ListSongOnline) {
        if (online.Path == song.Path && (!packaged || online.Version != *packaged)) return false;
    }
    return true;
}

std::string FileDownloader::AddressOf(const Song& song, std::string_view ext, bool& fromPackage) const {
    fromPackage = false;
    // With the content tool the row carries the full address of the music file; the chart is
    // expected beside it under the same name, so only the extension is exchanged. Spaces are
    // escaped because the address goes into a request as it stands.
    if (GSetting::IsUseContentTool) {
        std::string address = song.ContentPath;
        if (ext == binExt) address = ReplaceAll(address, mp3Ext, binExt);
        return ReplaceAll(address, " ", "%20");
    }
    if (UsePackagedCopy(song)) {
        fromPackage = true;
        return GetStreamingPath() + "Songs/" + SongPath::Stem(song.Path) + std::string(ext);
    }
    return RemotePath(song, ext);
}

// ---- Progress and the stall check --------------------------------------------------------------

float FileDownloader::GetProgress() const { return www ? www->progress() : 0.0f; }

std::optional<std::string> FileDownloader::GetError() const {
    if (www && www->failed()) return www->error();
    return std::nullopt;
}

void FileDownloader::StartDownload() {
    // Must run after www holds the new request. The counters start from zero with it; a
    // windowBytes left over from a longer transfer would make the unsigned subtraction in Update
    // wrap to a huge number and hide a slow one.
    isDownloading = true;
    lastProgress = 0.0f;
    timer = 0.0f;
    countTime = 0;
    lastBytes = 0;
    windowBytes = 0;
    windowTimer = 0.0f;
}

void FileDownloader::FinishDownload() {
    // Stops the sampling before the file is written. www is empty during that time, and Update
    // would otherwise count its zero bytes as a stall.
    isDownloading = false;
    lastProgress = 0.0f;
    timer = 0.0f;
    countTime = 0;
    lastBytes = 0;
    windowBytes = 0;
    windowTimer = 0.0f;
}

void FileDownloader::Update() {
    if (!isDownloading) return;
    timer += Time::deltaTime();
    windowTimer += Time::deltaTime();
    // Frame times add up until a second has passed, so everything below runs about once a second
    // whatever the frame rate.
    if (timer < 1.0f) return;
    timer = 0.0f;
    if (const auto error = GetError()) {
        FailCurrentAttempt(*error);
        return;
    }
    // Bytes, not progress: a body without a length has no progress while it flows.
    const std::size_t bytes = www ? www->bytesReceived() : 0;
    lastProgress = GetProgress();
    // Any change in the byte count clears the stall counter. A request that has received nothing
    // yet equals the initial 0, so the time to connect counts too: with timeOut at 3, three such
    // samples in a row end the attempt.
    if (bytes != lastBytes) {
        lastBytes = bytes;
        countTime = 0;
    } else if (++countTime >= timeOut) {
        FailCurrentAttempt("Request stalled");
        return;
    }
    // The window is judged only on a one-second sample, so it may last slightly longer than
    // RateWindowSeconds. Exactly 16384 bytes pass and 16383 fail. A finished request is exempt,
    // because the tail of a file may be shorter than the floor.
    if (windowTimer >= RateWindowSeconds) {
        const std::size_t came = bytes - windowBytes;
        windowBytes = bytes;
        windowTimer = 0.0f;
        if (came < MinWindowBytes && !(www && www->IsDone())) {
            FailCurrentAttempt("Request too slow: " + std::to_string(came) + " bytes in " +
                               std::to_string(static_cast<int>(RateWindowSeconds)) + " s");
        }
    }
}

void FileDownloader::FailCurrentAttempt(const std::string& reason) {
    // Nothing is retried from here. The abort resumes _DownloadData, which counts the failure once
    // per attempt however many of its two files failed; clearing isDownloading keeps Update from
    // judging the same request again.
    lastProgress = 0.0f;
    timer = 0.0f;
    countTime = 0;
    isDownloading = false;
    isDownloadFailed = true;
    // Cancelled, not left running: the waiting attempt goes on at once as after an error.
    if (www && !www->IsDone()) www->Abort(reason);
}

// ---- Song files --------------------------------------------------------------------------------

void FileDownloader::PrepareData() {
    failedNotice.clear();
    if (GSetting::ListSong.empty()) {
        if (SongItemData* songs = SongItemData::Instance.get()) songs->LoadData();
    }
    // The last row of the selected path; a path with no row is an error, not another song.
    int index = -1;
    for (int i = 0; i < static_cast<int>(GSetting::ListSong.size()); ++i) {
        if (GSetting::ListSong[i].Path == GSetting::SelectedPath) index = i;
    }
    if (index < 0) {
        Debug::LogError("PrepareData: no song has the selected path " + GSetting::SelectedPath);
        // The index is -1 here, which DownloadData turns into the download error notice, so the
        // player gets an answer as well as the log.
        DownloadData(index);
        return;
    }
    const Song& song = GSetting::ListSong[index];
    const std::string music = LocalPath(song.Path, mp3Ext);
    const std::string chart = LocalPath(song.Path, binExt);
    std::error_code ec;
    // The order matters: an empty music path ends the test before the disk is touched, and ec is
    // looked at last because file_size returns the largest possible number on failure, which would
    // pass the size test.
    const bool present = !music.empty() && fs::is_regular_file(music, ec) && fs::is_regular_file(chart, ec) &&
                         fs::file_size(music, ec) >= MinMusicBytes && !ec;
    // Unlocked event songs, and every song while no online table is known, count as current
    // whatever their version. Otherwise an online row must carry the same version: local 2 against
    // online 3 fetches again, and StampVersion then writes 3 so that the next run finds them
    // equal. A song missing from a filled online list is fetched too.
    bool current = IsUnlockedEventSong(song.Path) || GSetting::ListSongOnline.empty();
    for (const Song& online : GSetting::ListSongOnline) {
        if (online.Path == song.Path && online.Version == song.Version) current = true;
    }
    if (!GSetting::IsUseContentTool && present && current) {
        DataLinks::Call(DataLinks::LoadResourceDone);
        return;
    }
    DownloadData(index);
}

void FileDownloader::DownloadData(int index) {
    Debug::Log("Download Song Index = " + std::to_string(index));
    if (index < 0 || index >= static_cast<int>(GSetting::ListSong.size())) {
        Debug::Log("ERROR TODO HERE!!");
        ErrorDownload();
        return;
    }
    const Song& song = GSetting::ListSong[index];
    // A path that cannot name a file in the data folder is refused before any request is made,
    // since there would be no place to keep the result.
    if (LocalPath(song.Path, mp3Ext).empty()) {
        Debug::LogError("Download refused: " + SongPath::Problem(song.Path));
        ErrorDownload();
        return;
    }
    // The files already there stay until a whole new pair replaces them.
    retryTime = 0;
    // The sequence gets its own copy of the song. The online merge can rebuild ListSong while a
    // transfer is waiting, and a reference into the list would then dangle.
    StartSequence(_DownloadData(song));
}

Sequence FileDownloader::KeepFile(std::string path, std::string bytes, std::string_view ext) {
    struct Kept {
        int writeError = 0;
        std::string problem;
    };
    // Only music has a minimum size; a chart of any length goes on to checkFile.
    const std::uintmax_t minBytes = ext == mp3Ext ? MinMusicBytes : 0;
    // Writing, syncing and judging a song take longer than a frame: a worker does them.
    Workers::Job<Kept> job = gameObject().engine().workers().Run<Kept>(
        [part = PartPath(path), bytes = std::move(bytes), ext = std::string(ext), minBytes,
         check = checkFile](const Workers::StopFlag&) {
            Kept kept;
            // The file is written before it is judged because checkFile is given the path of the
            // part file and may open it.
            kept.writeError = WriteBytes(part, bytes);
            if (kept.writeError != 0) return kept;
            if (bytes.size() < minBytes) {
                kept.problem = "only " + std::to_string(bytes.size()) + " bytes";
            } else if (check) {
                kept.problem = check(ext, part, bytes);
            }
            return kept;
        });
    co_await WaitUntil([&job] { return job.done(); });
    // A job that ends without a result is treated as an I/O error, so the attempt fails instead of
    // passing as a kept file.
    const Kept kept = job.Take().value_or(Kept{EIO, {}});
    if (kept.writeError != 0) {
        // A full disk is kept apart from other write errors: it ends the download with its own
        // notice, while the others count as a failed attempt and are tried again.
        Debug::LogError("Cannot write " + path + ": " + std::strerror(kept.writeError));
        (kept.writeError == ENOSPC ? isDiskFull : isDownloadFailed) = true;
    } else if (!kept.problem.empty()) {
        Debug::LogWarning(path + ": " + kept.problem);
        isDownloadFailed = true;
    }
}

Sequence FileDownloader::_DownloadData(Song song) {
    // Both flags belong to one attempt and are cleared at its start; otherwise a retry would
    // inherit the failure that caused it.
    isDownloadFailed = false;
    isDiskFull = false;
    const std::string localMusic = LocalPath(song.Path, mp3Ext);
    const std::string localChart = LocalPath(song.Path, binExt);
    bool fromPackage = false;

    // Music first, then the chart, always both.
    const std::array<std::string_view, 2> exts = {mp3Ext, binExt};
    for (const std::string_view ext : exts) {
        const bool isMusic = ext == mp3Ext;
        const std::string address = AddressOf(song, ext, fromPackage);
        if (isMusic && !fromPackage && !GSetting::IsUseContentTool) Debug::Log(address);
        // The request must be in www before StartDownload turns the sampling on, because Update
        // reads its bytes and errors from there.
        www = Request(address, fromPackage);
        StartDownload();
        co_await *www;
        FinishDownload();
        if (www->failed()) {
            LogFailed(*www);
            isDownloadFailed = true;
            continue;
        }
        // The body is moved out and the request released before the worker starts, so the song is
        // not held in memory twice while it is written.
        std::string bytes = www->TakeBody();
        www.reset();
        Sequence keep = KeepFile(isMusic ? localMusic : localChart, std::move(bytes), ext);
        co_await std::move(keep);
    }
    www.reset();

    // Checked before the ordinary failure, since another attempt would meet the same full disk.
    // Only the part files go; the files from an earlier download stay.
    if (isDiskFull) {
        RemovePart(localMusic);
        RemovePart(localChart);
        Debug::Log("Disk Full");
        failedNotice = "DISK_FULL";
        DataLinks::Call(DataLinks::ShowNoticeMessage, LocalizationManager::GetString(failedNotice));
        co_return;
    }
    if (!isDownloadFailed) {
        std::error_code ec;
        // Reached only when both part files were written and accepted, so a failed transfer never
        // replaces a playable file.
        fs::rename(PartPath(localMusic), localMusic, ec);
        if (!ec) fs::rename(PartPath(localChart), localChart, ec);
        if (ec) {
            Debug::LogError("Cannot move the new files of " + song.Path + " into place: " + ec.message());
            isDownloadFailed = true;
        }
    }
    RemovePart(localMusic);
    RemovePart(localChart);
    if (!isDownloadFailed) {
        Debug::Log("Download Okie");
        retryTime = 0;
        // The new version is stored before the game is told to go on. It must match the files now
        // in place, or the next PrepareData would fetch them again.
        StampVersion(song, fromPackage);
        DataLinks::Call(DataLinks::LoadResourceDone);
        co_return;
    }
    Debug::Log("Download Failed");
    ++retryTime;
    Debug::Log("retryTime: " + std::to_string(retryTime) + " " + RemotePath(song, mp3Ext));
    // The count is raised before the test: the failure that takes it from 8 to 9 ends the
    // download, and any earlier one goes on to the next attempt.
    if (retryTime >= maxRetryTime) {
        retryTime = 0;
        AnalyticHelper::DownloadFailed(song.Path, "download_error", retryTime);
        ErrorDownload();
        co_return;
    }
    // The next attempt is a new sequence started at once, without a pause, and it fetches both
    // files again even when only one had failed.
    StartSequence(_DownloadData(std::move(song)));
}

void FileDownloader::StampVersion(const Song& song, bool fromPackage) {
    if (IsUnlockedEventSong(song.Path)) return;
    try {
        // The row of the path the download began with, wherever a merge has moved it since.
        std::optional<int> version;
        // The version has to describe the bytes that came: the packaged table's for a packaged
        // copy, the online table's for a mirror, where the last matching row counts. When neither
        // lists the song, the row keeps its old version.
        if (fromPackage) {
            version = PackagedVersion(song.Path);
        } else {
            for (const Song& online : GSetting::ListSongOnline) {
                if (online.Path == song.Path) version = online.Version;
            }
        }
        if (!version) return;
        bool changed = false;
        for (Song& row : GSetting::ListSong) {
            if (row.Path != song.Path) continue;
            row.Version = *version;
            changed = true;
        }
        if (!changed) return;
        Debug::Log("Update " + song.Path + " to version " + std::to_string(*version));
        if (SongItemData* songs = SongItemData::Instance.get()) songs->SaveData();
    } catch (const std::exception& e) {
        // A failure to save the catalogue is only logged. The files are already in place, so the
        // caller still reports them ready.
        Debug::LogError(e.what());
    }
}

void FileDownloader::ErrorDownload() {
    Debug::Log("@LOG ErrorDownload");
    failedNotice = "DOWNLOAD_ERROR";
    DataLinks::Call(DataLinks::ShowNoticeMessage, LocalizationManager::GetString(failedNotice));
}

// ---- Online tables -----------------------------------------------------------------------------

void FileDownloader::GetOnlineConfigFile() {
    if (GSetting::IsUseContentTool) return;
    if (RemoteCfg::GetBool(RemoteKey::ActiveJsonSongConfig)) {
        GetSongOnline();
    } else {
        // The online lists are emptied before their fetches start. Until the song table arrives,
        // or if it never does, PrepareData sees an empty list and accepts the local files as
        // current.
        GSetting::ListSongOnline.clear();
        StartSequence(GetListSongOnline());
    }
    GSetting::ListShopItemOnline.clear();
    StartSequence(GetListShopOnline());
    GSetting::ListAchievementOnline.clear();
    StartSequence(GetListAchievementOnline());
}

Sequence FileDownloader::FetchTable(std::string address, std::string copyName, bool keepCopy, std::string what,
                                    std::function<std::string(const std::string& copy)> take) {
    Debug::Log(address);
    auto request = Request(address);
    co_await *request;
    if (request->failed()) {
        LogFailed(*request);
        co_return;
    }
    const std::string copy = GetPersistentPath() + copyName;
    bool taken = false;
    try {
        // The size is checked before anything is written, and the copy is written before take runs
        // because take reads its rows from that file. A failure at any of the three steps lands in
        // the same catch.
        if (const std::string problem = Oversize(request->body()); !problem.empty()) throw std::runtime_error(problem);
        if (!AtomicFile::Write(copy, request->body())) throw std::runtime_error("cannot write " + copy);
        const std::string counts = take(copy);
        // Set only after take has returned, so a table whose rows cannot be read loses its copy
        // even when keepCopy is true.
        taken = true;
        Debug::Log("Load List " + what + " Online Done!" + counts);
    } catch (const std::exception& e) {
        Debug::LogError("Load List " + what + " Online Failed: " + e.what());
    }
    // A refused table leaves no copy behind.
    if (!keepCopy || !taken) {
        std::error_code ec;
        fs::remove(copy, ec);
    }
}

Sequence FileDownloader::GetListSongOnline() {
    // This function is not itself a sequence: it runs up to the FetchTable call as soon as it is
    // called, so the selection is remembered before the transfer begins. The path is kept because
    // a merge can change the row numbers.
    backupSongPath.clear();
    if (const Song* selected = GSetting::SelectedSong()) {
        backupSongPath = selected->Path;
        Debug::Log("SelectedId " + std::to_string(GSetting::SelectedId));
        Debug::Log("backupSongPath " + backupSongPath);
    }
    const std::string address = ReplaceAll(RemoteCfg::GetString(RemoteKey::NewSongConfigPath).value_or(""), " ", "");
    return FetchTable(address, kSongTableCopy, true, "Song", [this](const std::string& copy) {
        try {
            GSetting::ListSongOnline = ReadTableCopy<Song>(copy);
        } catch (...) {
            // A table that cannot be read leaves the list empty, which the version checks take as
            // no online table. The exception is passed on so that FetchTable logs it and removes
            // the copy.
            GSetting::ListSongOnline.clear();
            throw;
        }
        if (!GSetting::ListSongOnline.empty()) {
            if (SongItemData* songs = SongItemData::Instance.get()) songs->MergeOnline(GSetting::ListSongOnline);
        }
        if (!backupSongPath.empty()) {
            // The selection follows its song: if the merge moves it from row 4 to row 6,
            // SelectedId becomes 6. A song no longer in the list leaves the selection untouched.
            const int index = SongItemData::GetIndexByPath(backupSongPath);
            if (index >= 0) {
                GSetting::SelectedId = index;
                GSetting::SelectedPath = backupSongPath;
                Debug::Log("SelectedId " + std::to_string(index));
            }
        }
        DataLinks::Call(DataLinks::HomeLoadSong);
        return std::string();
    });
}

void FileDownloader::GetSongOnline() {
    // A missing or undecodable setting becomes an empty list, and then nothing is merged into the
    // catalogue.
    GSetting::ListSongOnline =
        SongContainer::JsonDecode(RemoteCfg::GetString(RemoteKey::SongConfig).value_or("")).value_or(std::vector<Song>());
    Debug::Log("@LOG GetSongOnline");
    if (!GSetting::ListSongOnline.empty()) {
        if (SongItemData* songs = SongItemData::Instance.get()) songs->MergeOnline(GSetting::ListSongOnline);
    }
}

Sequence FileDownloader::GetListShopOnline() {
    return FetchTable(RemoteCfg::GetString(RemoteKey::ShopConfigPath).value_or(""), kShopTableCopy, false, "Shop",
                      [](const std::string& copy) {
        std::vector<ShopItem> rows = ReadTableCopy<ShopItem>(copy);
        GSetting::ListShopItemOnline = rows;
        // An empty table stops here, before the shop list in force and the default ball are
        // changed.
        if (rows.empty()) return std::string();
        GSetting::ListShopItem = rows;
        if (ShopData* shop = ShopData::Instance.get()) shop->SaveData();
        // The first ball row without a price names the default through its Earn value: with Earn 7
        // the default becomes 7. If no ball is free, it stays 1.
        GSetting::DefaultBall = 1;
        for (const ShopItem& item : rows) {
            if (item.ShopType == ShopType::BALL && item.PriceType == Currency::NONE) {
                GSetting::DefaultBall = static_cast<int>(item.Earn);
                break;
            }
        }
        PlayerData* data = PlayerData::Instance.get();
        if (!data) return std::string();
        // An empty entry means no unlocked ball is stored yet: the player gets the default ball
        // and it becomes the current one. With a stored entry, the free balls of the new table are
        // unlocked and the current ball is left alone.
        if (PlayerPrefs::GetString("UnlockedBall", "").empty()) {
            PlayerPrefs::SetString("UnlockedBall", std::to_string(GSetting::DefaultBall));
            data->UnlockBall(GSetting::DefaultBall);
            data->SetCurrBall(GSetting::DefaultBall);
            return std::string();
        }
        for (const ShopItem& item : rows) {
            if (item.ShopType == ShopType::BALL && item.PriceType == Currency::NONE) data->UnlockBall(static_cast<int>(item.Earn));
        }
        return std::string();
    });
}

Sequence FileDownloader::GetListAchievementOnline() {
    return FetchTable(RemoteCfg::GetString(RemoteKey::AchievementConfigPath).value_or(""), kAchievementTableCopy, false,
                      "Achievement", [](const std::string& copy) {
        std::vector<Achievement> rows = ReadTableCopy<Achievement>(copy);
        GSetting::ListAchievementOnline = rows;
        if (!rows.empty()) {
            GSetting::ListAchievement = rows;
            if (AchievementData* achievements = AchievementData::Instance.get()) achievements->SaveData();
        }
        // Ends the log line with the fetched count and the count in force. An empty fetch over a
        // list of 20 gives " 0 - 20", as the old list stays.
        return " " + std::to_string(GSetting::ListAchievementOnline.size()) + " - " +
               std::to_string(GSetting::ListAchievement.size());
    });
}

// ---- The localization table --------------------------------------------------------------------

bool FileDownloader::IsLanguageTable(std::string_view text) {
    // A UTF-8 byte order mark would stand before "Key" and make a good table fail the header test.
    // A text without a line feed is taken as one header line.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const std::string_view header = text.substr(0, text.find('\n'));
    if (!header.starts_with("Key,")) return false;
    return header.find(",English") != std::string_view::npos;
}

std::string FileDownloader::LoadLanguageData() {
    const std::string path = GetPersistentPath() + "Localization.csv";
    std::string text;
    std::error_code ec;
    if (fs::exists(path, ec)) {
        text = AtomicFile::Read(path).value_or("");
        if (!text.empty() && !IsLanguageTable(text)) {
            Debug::LogError(path + " is not a localization table; the packaged one is used");
            text.clear();
        }
        // The copy on disk is returned at once even when a newer one is being fetched. The fetch
        // only writes the file, so its text is seen the next time this function reads it.
        if (FileDownloader* downloader = Instance.get(); downloader && !text.empty()) downloader->CheckLanguage();
    }
    if (text.empty()) {
        // Reached for a missing, empty or rejected copy. The download starts without comparing
        // versions, since the saved number says nothing about a file that cannot be used.
        if (FileDownloader* downloader = Instance.get()) downloader->DownloadLanguage();
        return Resources::LoadText(languageFileName).value_or("");
    }
    return text;
}

void FileDownloader::CheckLanguage() {
    // A version never saved counts as 0: 0 against a configured 3 starts a fetch, while 3 against
    // 3 does not.
    if (PlayerPrefs::GetInt(kLanguageVersionKey, 0) < RemoteCfg::GetInt(RemoteKey::LanguageVersion)) DownloadLanguage();
}

void FileDownloader::DownloadLanguage() { StartSequence(_DownloadLanguage()); }

Sequence FileDownloader::_DownloadLanguage() {
    // Read before the wait, so that a configuration refreshed during the transfer cannot record a
    // newer number for the older file.
    const int version = RemoteCfg::GetInt(RemoteKey::LanguageVersion);
    auto request = Request(RemoteCfg::GetString(RemoteKey::LanguagePath).value_or(""));
    co_await *request;
    if (request->failed()) {
        LogFailed(*request);
        co_return;
    }
    // A damaged file is neither kept nor counted as the new version.
    if (!IsLanguageTable(request->body())) {
        Debug::LogError("The downloaded localization table has no \"Key\",\"English\" header; it is not kept");
        co_return;
    }
    if (const std::string problem = Oversize(request->body()); !problem.empty()) {
        Debug::LogError("The downloaded localization table is too large (" + problem + "); it is not kept");
        co_return;
    }
    // The version is saved only after the file is written. If the write fails, the old number
    // remains and the next check starts the fetch again.
    if (!AtomicFile::Write(GetPersistentPath() + "Localization.csv", request->body())) co_return;
    PlayerPrefs::SetInt(kLanguageVersionKey, version);
}
