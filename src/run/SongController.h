#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Sequence.h"
#include "run/NoteData.h"
#include "run/SongLoadHooks.h"

class AudioClip;
class RandomSource;

// Loads the selected song when the game scene starts: the music through the music player, then
// the chart, read three times into the easy, normal and advanced note lists, which go to the run
// controller. A missing or empty chart is replaced by one of the 40 built-in charts.
// Any failure ends in the "READ_ERROR" notice and no run: a chart that cannot be read (a
// ContentError from the chart reader, or from the run set-up when it finds the chart unplayable,
// or notes that run on past the music by more than the road's end margin)
// is deleted so that the next start fetches it again; music that cannot be loaded, or whose file
// breaks off part way while the rest of it decodes, is deleted for the same reason; any other
// failure of the set-up deletes nothing. One per game scene; the run
// controller calls OnLoadResourceDone once.
class SongController : public Component {
public:
    using Notes = std::vector<com::Norv::Data::NoteData>;
    static constexpr int kFallbackCharts = 40;

    static inline Handle<SongController> Instance;

    void Awake() override;
    void Update() override;

    SongLoadHooks hooks;

    Notes notesDataEasy;
    Notes notesDataNormal;
    Notes notesDataAdvance;
    bool isLoadBinDone = false;
    bool isLoadMusicDone = false;
    bool isLoadingMusic = false;
    std::string binFile;
    std::string mp3File;
    std::shared_ptr<const AudioClip> audioClip;
    bool isAudioLoadDone = false;
    // The key of the notice a failed load showed ("READ_ERROR"); empty while none failed.
    std::string failedNotice;

    // fileName: the selected song's catalogue path without its ".mp3" (SongPath::Stem); the files
    // are those SongPath names for that path.
    void OnLoadResourceDone(const std::string& fileName);
    void ReadMp3File(const std::string& path);
    void ReadBinFile(const std::string& path);
    // The whole file; nothing when the path is empty or no file can be read there.
    static std::optional<std::vector<std::uint8_t>> LoadFile(const std::string& filePath);
    // Both raise ContentError for a chart that gives no notes; ReadBinFile catches it.
    void LoadContent(const std::vector<std::uint8_t>& data);
    void OnLoadFileDone();
    // ContentError when a note of the song's own chart comes later than the music's end plus the
    // road's end margin (the roads run to the last note).
    static void CheckWithinMusic(const Notes& easy, const Notes& normal, const Notes& advance, float musicLength);
    // Loads an MP3 as a clip named after level, for the music import.
    void ReadAudioFile(const std::string& path, int level);

    // The built-in chart drawn for a song without one: 1 … kFallbackCharts, each as likely.
    static int DrawFallbackChart(RandomSource& random);
    // "bin/data_" + n + ".bin" under the persistent data folder.
    static std::string FallbackChartPath(int n);

private:
    Sequence _ReadAudioFile(std::string path, int level);
    // Runs a step of the hand-over; a failure is caught here and ends the load.
    void Guarded(const std::function<void()>& step, const std::string& chartPath);
    void FailLoad(const std::string& reason, const std::string& fileToDelete);
    void FailMusic(const std::string& what);

    bool isFallbackChart_ = false;
    bool watchingMusic_ = false;
};
