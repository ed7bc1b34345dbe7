/*
 * Loads a downloaded song in stages: file names are checked, the music player starts on the MP3,
 * and Update polls it until it is ready. In normal mode the chart is then read into three note
 * lists; other modes go straight on with the lists as they stand. OnLoadFileDone checks the notes
 * and hands them to the run controller through a hook. Chart and set-up errors travel as
 * exceptions to Guarded, and failures of either kind end in FailLoad, which may delete the damaged
 * file and shows one notice. ReadAudioFile is a separate path that decodes a clip on a worker.
 */
#include "run/SongController.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/Difficulty.h"
#include "core/GSetting.h"
#include "core/SongPath.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/Mp3Clip.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Random.h"
#include "run/ContentError.h"
#include "run/InfiniteRun.h"
#include "run/NoteGeneration.h"
#include "services/SuperpoweredSDK.h"

namespace fs = std::filesystem;
using com::Norv::Content::ContentError;
using com::Norv::Data::NoteGeneration;

void SongController::Awake() {
    if (!Instance) Instance = this;
}

void SongController::OnLoadResourceDone(const std::string& fileName) {
    // The same gate and the same names as the downloader's, so the loader reads what it wrote.
    const std::string songPath = fileName + std::string(SongPath::Extension);
    const std::string folder = Application::persistentDataPath();
    // Each file name is built from the song path by FileIn, and an empty result for either one
    // ends the load before a member is set or a file is touched.
    const std::optional<std::string> bin = SongPath::FileIn(folder, songPath, ".bin");
    const std::optional<std::string> mp3 = SongPath::FileIn(folder, songPath, ".mp3");
    if (!bin || !mp3) {
        FailLoad("song path \"" + songPath + "\" " + SongPath::Problem(songPath), "");
        return;
    }
    binFile = *bin;
    mp3File = *mp3;
    ReadMp3File(mp3File);
}

void SongController::ReadMp3File(const std::string& path) {
    Debug::Log("ReadMp3File");
    SuperpoweredSDK* player = SuperpoweredSDK::Instance.get();
    if (!player) {
        FailLoad("there is no music player", "");
        return;
    }
    player->LoadMusic(path, false, false);
    // From here Update takes over: it looks at the player each frame while this flag is set.
    isLoadingMusic = true;
}

void SongController::Update() {
    SuperpoweredSDK* player = SuperpoweredSDK::Instance.get();
    // This stands before the isLoadingMusic return because watching begins only once that flag has
    // been cleared.
    if (watchingMusic_) {
        // The song was ready from its first second and the rest decodes meanwhile: a file that
        // breaks off part way is as damaged as one that cannot be opened.
        if (player && player->isLoadFailed) {
            watchingMusic_ = false;
            // A failure that was already reported keeps its notice, so the player does not see a
            // second one.
            if (failedNotice.empty()) FailMusic("broke off part way");
        } else if (!player || !player->isDecoding) {
            watchingMusic_ = false;
        }
    }
    if (!isLoadingMusic) return;
    if (!player || player->isLoadFailed) {
        // Waiting on would hang the loading screen for ever; a damaged file goes so that the
        // next start downloads it again.
        isLoadingMusic = false;
        FailMusic("could not be loaded");
    } else if (player->isReady) {
        Debug::Log("Load Mp3 Done!");
        isLoadMusicDone = true;
        isLoadingMusic = false;
        // Music that is already fully decoded needs no further watching.
        watchingMusic_ = player->isDecoding;
        if (GSetting::GameMode == GameMode::NORMAL) {
            ReadBinFile(binFile);
        } else {
            // No chart file is read in this mode, so the empty path leaves Guarded nothing to
            // delete.
            Guarded([this] { OnLoadFileDone(); }, "");
        }
    }
}

// The file is named for deletion only if it exists, since FailLoad would otherwise log a deletion
// that never happened.
void SongController::FailMusic(const std::string& what) {
    std::error_code ec;
    FailLoad("music " + mp3File + " " + what, fs::exists(mp3File, ec) ? mp3File : "");
}

void SongController::ReadBinFile(const std::string& path) {
    Debug::Log("ReadBinFile " + path);
    // The path given to Guarded is the song's own chart even when a built-in one was read, so a
    // ContentError can delete only the song's file.
    Guarded(
        [&] {
            std::optional<std::vector<std::uint8_t>> bytes = LoadFile(path);
            // A missing, unreadable or zero-length chart counts as absent. The flag also turns off
            // the check against the music's length later on.
            isFallbackChart_ = !bytes || bytes->empty();
            if (isFallbackChart_) bytes = LoadFile(FallbackChartPath(DrawFallbackChart(Random::Default())));
            LoadContent(bytes ? *bytes : std::vector<std::uint8_t>());
        },
        path);
}

// No value means the file is missing or failed while being read; an empty vector means it was
// opened or tried but gave no bytes.
std::optional<std::vector<std::uint8_t>> SongController::LoadFile(const std::string& filePath) {
    std::error_code ec;
    if (filePath.empty() || !fs::is_regular_file(filePath, ec)) return std::nullopt;
    std::ifstream in(filePath, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Debug::LogWarning("Cannot read " + filePath);
        return std::nullopt;
    }
    return bytes;
}

void SongController::LoadContent(const std::vector<std::uint8_t>& data) {
    const struct {
        Difficulty difficulty;
        Notes* list;
        const char* name;
    } layers[] = {{Difficulty::Easy, &notesDataEasy, "easy"},
                  {Difficulty::Normal, &notesDataNormal, "normal"},
                  {Difficulty::Advanced, &notesDataAdvance, "advanced"}};
    // Each pass deciphers the same bytes again for one difficulty. A failure in a later layer
    // leaves the earlier lists already replaced, which is why isLoadBinDone is set only after all
    // three.
    for (const auto& layer : layers) {
        bool given = false;
        std::string error;
        NoteGeneration::LoadFileContent(
            data, layer.difficulty,
            [&](const Notes& notes) {
                *layer.list = notes;
                given = true;
            },
            [&](const std::string& text) {
                Debug::LogWarning("Error:" + text);
                error = text;
            });
        // A chart whose content deciphers to nothing is as unreadable as a damaged one.
        if (!given) throw ContentError(std::string("chart gives no ") + layer.name + " notes: " + error);
    }
    isLoadBinDone = true;
    OnLoadFileDone();
}

void SongController::OnLoadFileDone() {
    Debug::Log("OnLoadMusicDone");
    SuperpoweredSDK* player = SuperpoweredSDK::Instance.get();
    // Must come before CheckWithinMusic, which compares the notes with the player's musicLength.
    if (player) player->UpdateMusicLength();
    // The easy list must hold a note because back() is called on it below; the other two may be
    // empty.
    if (notesDataEasy.empty()) throw ContentError("chart has no easy notes");
    // The roads run to the last note: a note days past the music would make a road that takes
    // minutes and gigabytes to build, for a run that could never be played to it. A built-in chart
    // stands in for a missing one and was never made for this music.
    if (player && !isFallbackChart_) {
        CheckWithinMusic(notesDataEasy, notesDataNormal, notesDataAdvance, player->musicLength);
    }
    // The run's length comes from the last easy note, not from the music: with that note at 95 s,
    // a 100 s song gives 95.
    GSetting::SongLength = notesDataEasy.back().timeAppear;
    if (hooks.PrepareGamePlay) {
        hooks.PrepareGamePlay(notesDataEasy, notesDataNormal, notesDataAdvance);
    } else {
        Debug::LogWarning("Song loaded, but no run controller takes the notes");
    }
}

// Scans every note rather than each list's last, so it does not depend on the lists being sorted.
// Empty layers count as 0 s.
void SongController::CheckWithinMusic(const Notes& easy, const Notes& normal, const Notes& advance, float musicLength) {
    float last = 0.0f;
    for (const Notes* layer : {&easy, &normal, &advance}) {
        for (const auto& note : *layer) last = std::max(last, note.timeAppear);
    }
    // The negated comparison also refuses a music length that is not a number, which a plain
    // "greater than" would let through.
    if (!(last <= musicLength + InfiniteRun::kRoadEndMargin)) {
        throw ContentError("a note at " + std::to_string(last) + " s runs past the music's " +
                           std::to_string(musicLength) + " s");
    }
}

void SongController::ReadAudioFile(const std::string& path, int level) { StartSequence(_ReadAudioFile(path, level)); }

// The path is taken by value because the coroutine outlives the call that started it; a reference
// could dangle after the first wait.
Sequence SongController::_ReadAudioFile(std::string path, int level) {
    const SuperpoweredSDK* player = SuperpoweredSDK::Instance.get();
    const int rate = player ? player->SampleRate() : AudioDevice::kDefaultSampleRate;
    // Named by the level as it is decoded: no second copy of the song just to rename it. Decoded
    // on a worker, like the music player's songs.
    Workers::Job<Mp3Clip::Result> job =
        Mp3Clip::DecodeLater(gameObject().engine().workers(), path, rate, std::to_string(level));
    co_await NextFrame();
    co_await WaitUntil([&job] { return job.done(); });
    // A job that yields no value becomes an empty result and leaves through the missing-clip
    // branch below.
    Mp3Clip::Result decoded = job.Take().value_or(Mp3Clip::Result{});
    if (!decoded.error.empty()) Debug::LogError(decoded.error);
    std::shared_ptr<const AudioClip> clip = std::move(decoded.clip);
    if (!clip) {
        Debug::LogError("ReadAudioFile: cannot load " + path);
        co_return;
    }
    // The clip is stored before the flag is set, so whoever sees isAudioLoadDone finds the clip in
    // place.
    audioClip = std::move(clip);
    isAudioLoadDone = true;
}

int SongController::DrawFallbackChart(RandomSource& random) { return random.Range(1, kFallbackCharts + 1); }

// For n = 3 this gives bin/data_3.bin under the persistent data folder.
std::string SongController::FallbackChartPath(int n) {
    return (fs::path(Application::persistentDataPath()) / "bin" / ("data_" + std::to_string(n) + ".bin")).string();
}

// The exception type decides the file's fate: a ContentError blames the chart and deletes it if
// present, while other exceptions leave it alone, since the fault may lie in the set-up. The step
// includes the PrepareGamePlay hook, so errors thrown there are caught as well.
void SongController::Guarded(const std::function<void()>& step, const std::string& chartPath) {
    try {
        step();
    } catch (const ContentError& e) {
        std::error_code ec;
        FailLoad(std::string("chart unreadable: ") + e.what(), fs::exists(chartPath, ec) ? chartPath : "");
    } catch (const std::exception& e) {
        FailLoad(std::string("run set-up failed: ") + e.what(), "");
    } catch (...) {
        FailLoad("run set-up failed", "");
    }
}

void SongController::FailLoad(const std::string& reason, const std::string& fileToDelete) {
    Debug::LogError("Song load failed: " + reason);
    if (!fileToDelete.empty()) {
        // The error-code form of remove does not throw on a file-system error, which matters
        // because FailLoad also runs inside Guarded's catch blocks.
        std::error_code ec;
        fs::remove(fileToDelete, ec);
        if (ec) {
            Debug::LogError("Cannot delete " + fileToDelete + ": " + ec.message());
        } else {
            Debug::Log("Deleted " + fileToDelete + "; the next start fetches it again");
        }
    }
    // Also marks the failure for Update, which checks failedNotice before reporting broken music.
    // Without a GetString hook the key itself is shown as the text.
    failedNotice = "READ_ERROR";
    const std::string text = hooks.GetString ? hooks.GetString(failedNotice) : failedNotice;
    if (hooks.ShowNoticeMessage) {
        hooks.ShowNoticeMessage(text);
    } else {
        Debug::LogError("Notice: " + text);
    }
}
