/*
 * Replaces the music and chart of the catalogue's level-0 song with an mp3 the player picked and
 * the .bin beside it. BtnImport_Click checks both files and has UISupport copy them to temporary
 * names next to the song's own files. OnCopyDone marks each arrival, and once both are marked
 * Update renames them over the targets. The isImporting flag ties these steps together: it is set
 * by the click and cleared on refusal, failure, closing or completion, and the copy callbacks read
 * it through instance to tell a running import from an abandoned one.
 */
#include "screens/ImportMusic.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/GSetting.h"
#include "core/SongPath.h"
#include "core/SoundKey.h"
#include "data/LocalizationManager.h"
#include "data/SongItemData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/FileObject.h"
#include "screens/FileSelector.h"
#include "services/UIParts.h"
#include "services/UISupport.h"

namespace fs = std::filesystem;

namespace {

// The suffix goes after the full target path, so the temporary file lies in the target's own
// folder and the final step is a rename there. The copy callbacks also recognise import files by
// this suffix.
std::string Temporary(const std::string& target) { return target + std::string(ImportMusic::tempSuffix); }

// With the error_code overload a missing file is no error and nothing is thrown, so callers may
// clean up without checking what exists.
void Remove(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

// A regular file (not a folder, device or pipe) no larger than limit; its size, or nothing.
std::optional<std::uintmax_t> RegularFileSize(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    const std::uintmax_t size = fs::file_size(path, ec);
    // The file can vanish between the two calls, and file_size then returns the largest possible
    // value, which must not pass as a size.
    if (ec) return std::nullopt;
    return size;
}

} // namespace

void ImportMusic::OnDestroy() {
    // Gone during a copy: what is still to come is dropped when it arrives (OnCopyDone).
    if (isImporting) RemoveTemporaries();
    // Init leaves an instance that is already set alone, so a second popup must not clear the
    // first one's registration when it goes.
    if (instance.get() == this) instance = nullptr;
}

void ImportMusic::Init() {
    if (!instance) instance = this;
    SettingWindow();
    songName = UIParts::Find<Text>(*this, "Window/3.Name");
    btnImport = UIParts::Bind(*this, "Window/4.BtnImport", [this] { BtnImport_Click(); });
    rotateCircle = UIParts::Find<GameObject>(*this, "Window/5.RotateCircle");
    lbStatus = UIParts::Find<Text>(*this, "Window/6.LbStatus");
    const FileSelector* selector = FileSelector::Instance.get();
    UIParts::SetText(songName, FileObject::Shorten(selector ? selector->selectedSong : "", FileObject::nameLength));
    UIParts::Show(btnImport, true);
    UIParts::Show(rotateCircle, false);
    UIParts::Show(btnClose, true);
    SetStatus("");
    ShowPopup();
}

void ImportMusic::SetStatus(const std::string& text) { UIParts::SetText(lbStatus, text); }

// Swaps the last four characters, so "songs/a.mp3" gives "songs/a.bin". A name that is not an
// mp3's gives an empty path.
std::string ImportMusic::ChartPathOf(const std::string& mp3Path) {
    if (!FileSelector::IsMp3Name(mp3Path)) return {};
    return mp3Path.substr(0, mp3Path.size() - 4) + ".bin";
}

// Judges by the first three bytes alone; a file shorter than that fails the read and is refused.
bool ImportMusic::LooksLikeMp3(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::array<unsigned char, 3> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
    if (head[0] == 'I' && head[1] == 'D' && head[2] == '3') return true;
    // An MPEG audio frame: eleven set sync bits, a known version and layer, a usable bit rate.
    if (head[0] != 0xFF || (head[1] & 0xE0) != 0xE0) return false;
    // The bytes FF FB 90 give version 3, layer 1 and bit rate index 9 and are accepted; FF FF FF
    // gives bit rate index 15 and is refused.
    const int version = (head[1] >> 3) & 3;
    const int layer = (head[1] >> 1) & 3;
    const int bitrate = head[2] >> 4;
    return version != 1 && layer != 0 && bitrate != 0 && bitrate != 15;
}

// Ends an attempt before any copy has been requested, so there are no new temporaries to remove.
void ImportMusic::Refuse(const std::string& notice) {
    isImporting = false;
    Close();
    if (UISupport* ui = UISupport::Instance.get()) ui->ShowNoticeMessage(notice);
}

void ImportMusic::BtnImport_Click() {
    if (isImporting || isClosing()) return;
    UIParts::ClickSound(SoundKey::CLICK);
    UIParts::Show(btnImport, false);
    isImporting = true;
    isImportMp3Done = false;
    isImportBinDone = false;
    newLevel = SongItemData::GetNewAddId();
    SetStatus("LOADING MP3 FILE...");

    const FileSelector* selector = FileSelector::Instance.get();
    const std::string picked = selector ? selector->selectedSongPath : std::string();
    const auto mp3Size = picked.empty() || !FileSelector::IsMp3Name(picked) ? std::nullopt : RegularFileSize(picked);
    if (!mp3Size) return Refuse("MISSING MP3 FILE!");
    if (*mp3Size > maxSongBytes) return Refuse(LocalizationManager::GetString("IMPORT_TOO_LARGE"));
    if (!LooksLikeMp3(picked)) return Refuse(LocalizationManager::GetString("IMPORT_NOT_MP3"));
    const std::string chart = ChartPathOf(picked);
    const auto chartSize = RegularFileSize(chart);
    if (!chartSize) return Refuse("MISSING BIN FILE!");
    if (*chartSize > maxChartBytes) return Refuse(LocalizationManager::GetString("IMPORT_TOO_LARGE"));

    const int index = SongItemData::GetIndexByLevel(0);
    // The index is checked against the list before use, because a catalogue without a level-0 song
    // has no files to replace.
    if (index < 0 || index >= static_cast<int>(GSetting::ListSong.size())) {
        Debug::LogWarning("Import: the catalogue has no level-0 song to take the music");
        return Refuse(LocalizationManager::GetString("IMPORT_NO_SONG"));
    }
    const std::string& path = GSetting::ListSong[static_cast<std::size_t>(index)].Path;
    const std::string folder = UISupport::GetPersistentPath();
    const auto mp3 = SongPath::FileIn(folder, path, ".mp3");
    const auto bin = SongPath::FileIn(folder, path, ".bin");
    if (!mp3 || !bin) {
        Debug::LogWarning("Import: the level-0 song's path is refused: " + SongPath::Problem(path));
        return Refuse(LocalizationManager::GetString("IMPORT_NO_SONG"));
    }
    std::error_code ec;
    fs::create_directories(fs::path(*mp3).parent_path(), ec);
    mp3Target_ = *mp3;
    binTarget_ = *bin;
    // Clears leftovers of an earlier attempt at the same song. The targets must be set first,
    // since the temporary names are derived from them.
    RemoveTemporaries();
    UIParts::Show(rotateCircle, true);
    if (UISupport* ui = UISupport::Instance.get()) {
        ui->CopyFile(picked, Temporary(mp3Target_));
        ui->CopyFile(chart, Temporary(binTarget_));
    }
}

void ImportMusic::Update() {
    if (GameObject* circle = rotateCircle.get(); circle && circle->activeSelf()) {
        // One turn per second: a frame of 0.25 s rotates by -90 degrees. Unscaled time keeps the
        // circle turning while the game's time scale is zero.
        circle->transform().Rotate({0.0f, 0.0f, -360.0f * Time::unscaledDeltaTime()});
    }
    if (isImporting && isClosing()) {
        // Closed by the player during the copies: the song keeps its files.
        isImporting = false;
        RemoveTemporaries();
        return;
    }
    // The copies may finish in either order; nothing is moved until both have arrived.
    if (!isImporting || !isImportMp3Done || !isImportBinDone) return;
    isImporting = false;
    isImportMp3Done = false;
    isImportBinDone = false;
    if (!ReplaceFiles()) {
        RemoveTemporaries();
        ImportFailed();
        return;
    }
    UIParts::Show(rotateCircle, false);
    SetStatus("DONE!");
    Close();
    if (UISupport* ui = UISupport::Instance.get()) ui->ShowNoticeMessage(std::string("IMPORT FILE DONE!"));
}

// Renaming replaces an existing target. It stops at the first failure and leaves the remaining
// temporaries for the caller to remove.
bool ImportMusic::ReplaceFiles() {
    for (const std::string* target : {&mp3Target_, &binTarget_}) {
        std::error_code ec;
        fs::rename(Temporary(*target), *target, ec);
        if (ec) {
            Debug::LogError("Import: cannot move " + Temporary(*target) + " into place: " + ec.message());
            return false;
        }
    }
    return true;
}

void ImportMusic::RemoveTemporaries() {
    // Targets are empty until a first import gets past its checks, and the bare suffix would
    // otherwise be taken as a file name.
    if (!mp3Target_.empty()) Remove(Temporary(mp3Target_));
    if (!binTarget_.empty()) Remove(Temporary(binTarget_));
}

void ImportMusic::ImportFailed() {
    isImporting = false;
    UIParts::Show(rotateCircle, false);
    SetStatus("FAILED!");
    Debug::Log("Import Failed!");
    Close();
    if (UISupport* ui = UISupport::Instance.get()) ui->ShowNoticeMessage(NoticeMessageId::FAILED_LOAD_FOLDER);
}

void ImportMusic::OnCopyDone(const std::string& desPath) {
    ImportMusic* popup = instance.get();
    if (popup && popup->isImporting && !popup->isClosing() && !popup->mp3Target_.empty()) {
        if (desPath == Temporary(popup->mp3Target_)) {
            popup->isImportMp3Done = true;
            return;
        }
        if (desPath == Temporary(popup->binTarget_)) {
            popup->isImportBinDone = true;
            return;
        }
    }
    // The copy of an import that is no longer running.
    if (desPath.ends_with(tempSuffix)) Remove(desPath);
}

// One failed copy ends the whole import. If the other copy arrives later, OnCopyDone finds
// isImporting cleared and deletes it.
void ImportMusic::OnCopyFailed(const std::string& desPath) {
    if (desPath.ends_with(tempSuffix)) Remove(desPath);
    ImportMusic* popup = instance.get();
    if (!popup || !popup->isImporting) return;
    popup->RemoveTemporaries();
    popup->ImportFailed();
}
