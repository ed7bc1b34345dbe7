#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/Handle.h"
#include "services/PopupUI.h"

class Button;
class GameObject;
class Text;

// The import popup of the music-file browser: it shows the MP3 the player picked and, on its
// button, copies that MP3 and the chart beside it (same name, ".bin") into "Songs/" under the
// file names of the catalogue's level-0 song, which from then on plays them. Both files are
// copied to temporary names first and replace the old ones only once both copies succeeded, so a
// failed import leaves the song as it was. A file that is not an MP3, or too large to be a song,
// is refused before anything is copied.
class ImportMusic : public PopupUI {
public:
    static inline Handle<ImportMusic> instance;

    // Larger than any song of this game by far; a larger pick is not a song.
    static constexpr std::uintmax_t maxSongBytes = 50ull * 1024 * 1024;
    static constexpr std::uintmax_t maxChartBytes = 2ull * 1024 * 1024;
    // What the copies are written as beside their final names.
    static constexpr std::string_view tempSuffix = ".importing";

    Handle<Text> songName;
    Handle<Button> btnImport;
    bool isImporting = false;
    bool isImportMp3Done = false;
    bool isImportBinDone = false;
    int newLevel = 0;
    Handle<GameObject> rotateCircle;
    Handle<Text> lbStatus;

    void OnDestroy() override;
    void Update() override;

    void Init();
    void BtnImport_Click();
    void ImportFailed();

    // The screen service's copy of desPath finished or failed.
    static void OnCopyDone(const std::string& desPath);
    static void OnCopyFailed(const std::string& desPath);

    // The chart beside an MP3: its path with the final ".mp3" (or ".MP3") replaced by ".bin".
    static std::string ChartPathOf(const std::string& mp3Path);
    // Whether the file's first bytes are those of an MP3 (an ID3 tag or an MPEG audio frame).
    static bool LooksLikeMp3(const std::string& path);

private:
    // Ends the import before any copy: the popup closes and the notice shows text.
    void Refuse(const std::string& notice);
    void SetStatus(const std::string& text);
    // Moves both copies to their final names; false (logged) when either cannot be moved.
    bool ReplaceFiles();
    void RemoveTemporaries();

    std::string mp3Target_, binTarget_;
};
