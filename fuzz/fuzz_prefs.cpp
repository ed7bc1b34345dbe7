// libFuzzer target for the saved profile: the preference store opening any file as its store
// (a damaged or foreign file is set aside, never read into the profile half-way), and the
// profile's load over any saved values (every value that cannot be read takes its default; the
// load never fails, and what it keeps writes back to texts it reads the same way). The first
// byte picks which; for the values, the rest is one line per profile key, in the order below.
// Built and run by tests/extra/fuzz.sh.
#include "FuzzSupport.h"
#include "core/SaveText.h"
#include "data/PlayerData.h"
#include "platform/engine/Engine.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PrefStore.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

using fuzz::Check;

// The profile's texts and numbers, as a save holds them.
constexpr const char* kTextKeys[] = {"OKIE", "PlayerLastTimeAddLive", "CheckDailyGiftTime", "Chanllenged", "UnlockedLevel",
                                     "UnlockedEventSong", "UnlockedBall", "UnlockedRoad", "UnlockedAchievement",
                                     "ReceivedAchievement", "SongScore", "Infinite24hLive", "TimeResetFreeDiamon",
                                     "TimeResetFreeGold", "LastSongId", "CurrentFolderPath"};
constexpr const char* kIntKeys[] = {"PlayerGold", "PlayerDiamond", "PlayerLive", "DailyGiftReceived", "DailyGiftUnlocked",
                                    "CurrBall", "CurrRoad", "Language", "SoundOn"};

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("songroad_fuzz_prefs_" + std::to_string(::getpid()));
    return folder;
}

void OpenFile(std::string_view bytes) {
    std::error_code ec;
    std::filesystem::remove_all(Folder(), ec);
    std::filesystem::create_directories(Folder(), ec);
    const std::string file = (Folder() / "PlayerPrefs.sqlite").string();
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    PrefStore store = PrefStore::Open(file);
    // Whatever the file was, the store that comes back saves.
    Check(store.IsPersistent());
    store.SetInt("PlayerGold", 1);
    Check(!store.CannotSave());
    Check(PrefStore::Open(file).GetInt("PlayerGold") == 1);
}

void LoadValues(std::string_view text) {
    PlayerPrefs::Close();  // a store in memory
    std::size_t at = 0;
    auto next = [&]() -> std::string {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string line(text.substr(std::min(at, text.size()), end - std::min(at, text.size())));
        at = end + 1;
        return line;
    };
    for (const char* key : kTextKeys) PlayerPrefs::SetString(key, next());
    for (const char* key : kIntKeys) {
        const auto value = SaveText::ParseInt(next());
        if (value) PlayerPrefs::SetInt(key, *value);
    }
    PlayerData data;
    data.NormalLoad();
    // What was kept is written back as texts that read the same.
    const std::string scores = data.SongScoreText();
    PlayerPrefs::SetString("SongScore", scores);
    const std::string challenges = data.ChallengedText();
    PlayerPrefs::SetString("Chanllenged", challenges);
    PlayerData again;
    again.NormalLoad();
    Check(again.SongScoreText() == scores);
    Check(again.ChallengedText() == challenges);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    static Engine engine;
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 0) {
        OpenFile(rest);
    } else {
        LoadValues(rest);
    }
    return 0;
}
