/*
 * Keeps the player's profile in memory and mirrors it key by key into PlayerPrefs. LoadAllValue
 * drives the start: NormalLoad reads a finished profile, FirstLoad makes a new one, and then the
 * achievements, the event, the challenge, the songs and the shop follow in an order in which later
 * parts use earlier ones. After that the setters change a field and its saved key together, with
 * lists written as '|' separated records whose fields are split by ','. Times are seconds on the
 * local clock, stored as decimal text. GSetting::CurrentChallenge points into ListChallenged, so
 * code that rebuilds or extends that list must set the pointer again.
 */
#include "data/PlayerData.h"

#include "core/GSetting.h"
#include "core/SaveText.h"
#include "core/SongPath.h"
#include "core/Ultilities.h"
#include "data/AchievementData.h"
#include "data/DataLinks.h"
#include "data/MusicEvent.h"
#include "data/RemoteCfg.h"
#include "data/ShopData.h"
#include "data/SongItemData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/services/Random.h"
#include "platform/services/WallClock.h"
#include "platform/store/PlayerPrefs.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

// A ball skin that exists: one of the shop table's ball rows (any positive id when the table has
// none). The saved selection is not trusted further than that.
bool IsKnownBall(int id) {
    // Ids start at 1, so 0 and negative values are refused even when the table has no ball rows.
    if (id < 1) return false;
    bool anyBall = false;
    for (const ShopItem& item : GSetting::ListShopItem) {
        if (item.EarnType != Currency::BALL) continue;
        anyBall = true;
        if (static_cast<int>(item.Earn) == id) return true;
    }
    return !anyBall;
}

// Keys that only a profile writes: a store holding one of them holds someone's progress.
constexpr const char* kProfileKeys[] = {"PlayerGold", "PlayerDiamond", "PlayerLive", "UnlockedLevel", "SongScore"};

// No profile is saved yet: the first start of the game, not a fault.
struct NoSavedProfile : std::runtime_error {
    NoSavedProfile() : std::runtime_error("No saved profile yet: a new one is made") {}
};

// A saved value that cannot be read takes its default and the rest of the profile is kept: one
// bad value must not cost the player everything else.
void Unreadable(const std::string& key, const std::string& text, const char* instead) {
    Debug::LogError("Unreadable saved value " + key + " = \"" + text + "\"; " + instead);
}

std::optional<int> IntOf(const std::string& key, const std::string& text) {
    const auto value = SaveText::ParseInt(text);
    if (!value) Unreadable(key, text, "it is left out");
    return value;
}

// A saved time: decimal text, "0" when the key is absent or unreadable.
double TimeOf(const std::string& key) {
    const std::string text = PlayerPrefs::GetString(key, "0");
    const auto value = SaveText::ParseDouble(text);
    if (!value) Unreadable(key, text, "0 is used");
    return value.value_or(0.0);
}

// Only a stored 1 reads as true, any other number as false; `absent` is the answer for a key that
// was never saved.
bool BoolPref(const std::string& key, bool absent) { return PlayerPrefs::GetInt(key, absent ? 1 : 0) == 1; }

// The items of a saved list; none for an absent or empty key.
std::vector<std::string> ListItems(const std::string& key) {
    const std::string text = PlayerPrefs::GetString(key, "");
    Debug::Log(key + " = " + text);
    // An empty text means an empty list here, whatever Split would make of it, so callers do not
    // have to handle a single empty item.
    if (text.empty()) return {};
    return SaveText::Split(text, '|');
}

std::vector<int> IntList(const std::string& key) {
    std::vector<int> list;
    // Bad items are dropped one by one: "1|x|3" gives 1 and 3 and logs an error for x.
    for (const auto& item : ListItems(key)) {
        if (const auto value = IntOf(key, item)) list.push_back(*value);
    }
    return list;
}

// Records that cannot be read are left out.
std::vector<SongScore> ScoresFrom(const std::string& key, const std::string& text) {
    std::vector<SongScore> scores;
    if (text.empty()) return scores;
    // A record is path, percent, star and best score, as SongScoreText writes it, so "a,0.5,2,120"
    // is read whole. Fields after the fourth are ignored. The `continue` on success is what keeps
    // a good record from reaching the error report below.
    for (const auto& record : SaveText::Split(text, '|')) {
        const auto fields = SaveText::Split(record, ',');
        if (fields.size() >= 4) {
            const auto percent = SaveText::ParseFloat(fields[1]);
            const auto star = SaveText::ParseInt(fields[2]);
            const auto best = SaveText::ParseInt(fields[3]);
            if (percent && star && best) {
                scores.emplace_back(fields[0], *percent, *star, *best);
                continue;
            }
        }
        Unreadable(key, record, "the record is left out");
    }
    return scores;
}

std::string Upper(std::string text) {
    // The lambda takes an unsigned char because toupper is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

template <class T>
bool Contains(const std::vector<T>& list, const T& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace

// The time base of every timer in this class: local seconds, so that differences can be compared
// with multiples of 86400 and with the event dates, which are read without their offset.
double PlayerData::Now() { return WallClock::Default().LocalSeconds(); }
double PlayerData::Today() { return WallClock::DayStart(Now()); }

void PlayerData::Awake() {
    // The first copy to wake keeps the role of instance; a later one leaves it alone.
    if (!Instance) Instance = this;
}

void PlayerData::Start() {
    // Test mode wipes every saved key here, so a load that follows finds no "OKIE" marker and
    // makes a new profile.
    if (GSetting::IsTest) PlayerPrefs::DeleteAll();
}

void PlayerData::OnDestroy() {
    // A copy that never became the instance must not clear the shared pointers of the one that
    // did.
    if (Instance.get() != this) return;
    Instance.reset();
    // The day's challenge that the screens point at lives in this record's list.
    GSetting::CurrentChallenge = nullptr;
}

// Adds up frame times and asks for the lives countdown to be redrawn about once a second. Nothing
// happens until LoadAllValue sets isStartCountDown, after the lives gained while away are added.
// The timer restarts from 0, so the part of a frame beyond the second is dropped.
void PlayerData::Update() {
    if (!isStartCountDown) return;
    liveTimer += Time::deltaTime();
    if (liveTimer < 1.0f) return;
    liveTimer = 0.0f;
    DataLinks::Call(DataLinks::ShowLiveCountDown, std::string(), true);
}

// ---- Loading ----------------------------------------------------------------------------------

void PlayerData::LoadAllValue() {
    Debug::Log("LoadAllValue");
    // NoSavedProfile is derived from std::runtime_error, so its handler has to stand before the
    // general one; the other way round, a first start would be treated as a damaged profile and
    // FirstLoad would never run.
    try {
        NormalLoad();
    } catch (const NoSavedProfile& e) {
        Debug::Log(e.what());
        FirstLoad();
    } catch (const std::exception& e) {
        // A profile with its completion marker is the player's: what was read is kept.
        Debug::LogError(std::string("Loading the saved profile stopped: ") + e.what() + "; what was read is kept");
        GSetting::IsFirstPlay = false;
    }
    // The language is passed on only now, because both ways of loading set the field.
    DataLinks::Call(DataLinks::LoadLanguage, Language);
    DataLinks::Call(DataLinks::ScheduleNotification);
    Debug::Log("Load AchievementData");
    if (AchievementData* achievements = AchievementData::Instance.get()) {
        achievements->LoadData();
    } else {
        Debug::LogError("AchievementData is missing");
    }
    // This has to follow the achievement load, since LoadNoteEvent reads and resets achievement
    // counters, and to precede LoadChallenge, which looks at the isEventNote flag decided here.
    if (GSetting::IsActiveNoteEvent) LoadNoteEvent();
    LoadChallenge();
    Debug::Log(std::string("isABTest: ") + (IsABTest ? "True" : "False"));
    LoadSoundConfig();
    Debug::Log("AddLiveByTime");
    // Lives are added before the countdown is switched on, so that its first display starts from
    // the updated balance.
    AddLiveByTime();
    isStartCountDown = true;
    // With the content tool the song table is not loaded from here; listeners are told at once
    // that the song data is ready.
    if (GSetting::IsUseContentTool) {
        Debug::Log("UnlockLevel");
        DataLinks::Call(DataLinks::SongDataLoaded);
    } else {
        Debug::Log("SongItemData LoadData");
        if (SongItemData* songs = SongItemData::Instance.get()) {
            songs->LoadData();
        } else {
            Debug::LogError("SongItemData is missing");
        }
    }
    Debug::Log("Load ShopData");
    if (ShopData* shop = ShopData::Instance.get()) {
        shop->LoadData();
    } else {
        Debug::LogError("ShopData is missing");
    }
    // The saved ball can be judged only after the shop has loaded, because IsKnownBall searches
    // the shop rows. A ball that is not among them is replaced by ball 1, both in memory and in
    // the save.
    if (!IsKnownBall(CurrBall)) {
        Debug::LogWarning("PlayerData: the saved ball " + std::to_string(CurrBall) + " is no ball of the shop; the first ball is taken");
        SetCurrBall(1);
    }
    // Raised after all the loading steps above, so code that waits for this flag sees the finished
    // profile. It is also set when a part was missing and only an error was logged.
    isLoadPlayerDataDone = true;
    DataLinks::Call(DataLinks::InitializeOnlineUser);
}

void PlayerData::NormalLoad() {
    // FirstLoad writes this marker last, so its absence means that no profile was ever completed.
    // The exception sends LoadAllValue to FirstLoad.
    if (!PlayerPrefs::HasKey("OKIE")) throw NoSavedProfile();
    // The marker's presence is what counts; its text is only looked at.
    if (!SaveText::ParseInt(PlayerPrefs::GetString("OKIE", ""))) {
        Unreadable("OKIE", PlayerPrefs::GetString("OKIE", ""), "the profile is kept");
    }

    Gold = PlayerPrefs::GetInt("PlayerGold", 0);
    Diamond = PlayerPrefs::GetInt("PlayerDiamond", 0);
    Live = PlayerPrefs::GetInt("PlayerLive", 0);
    // Negative balances are raised to 0 in the save as well. SetIntValue does not lower lives, but
    // 0 is above any negative value, so the correction goes through.
    if (Live < 0) SetIntValue("PlayerLive", 0);
    if (Diamond < 0) SetIntValue("PlayerDiamond", 0);

    LastTimeAddLive = TimeOf("PlayerLastTimeAddLive");
    DailyGiftReceived = PlayerPrefs::GetInt("DailyGiftReceived", 0);
    DailyGiftUnlocked = PlayerPrefs::GetInt("DailyGiftUnlocked", 0);
    CheckDailyGiftTime = TimeOf("CheckDailyGiftTime");
    // Needs the received count, the unlocked count and the check time read just above: it compares
    // them with today and may store new values for all three.
    CheckDailyGift();

    LoadChallenged();
    UnlockedLevel = ListItems("UnlockedLevel");
    UnlockedEventSong.clear();
    for (const auto& record : ListItems("UnlockedEventSong")) {
        const auto fields = SaveText::Split(record, ',');
        // A record is name, path and version. The version exists only when there are at least
        // three fields, which is also what allows fields[1] to be read further down.
        const auto version = fields.size() >= 3 ? SaveText::ParseInt(fields[2]) : std::nullopt;
        if (!version) {
            Unreadable("UnlockedEventSong", record, "the record is left out");
            continue;
        }
        // The saved name is not used: name, difficulty and theme come from the current event
        // configuration, and only the version is taken from the record.
        Song song = GetEventSong(fields[1]);
        song.Version = *version;
        UnlockedEventSong.push_back(std::move(song));
    }
    UnlockedBall = IntList("UnlockedBall");
    UnlockedRoad = IntList("UnlockedRoad");
    UnlockedAchievement = IntList("UnlockedAchievement");
    ReceivedAchievement = IntList("ReceivedAchievement");

    CurrBall = PlayerPrefs::GetInt("CurrBall", 1);
    // Checked against the shop once its table is read (LoadAllValue).
    SetBallTexture(CurrBall);
    CurrRoad = PlayerPrefs::GetInt("CurrRoad", 1);
    IsABTest = BoolPref("ABTest", false);
    IsSoundOn = BoolPref("SoundOn", true);
    IsMusicOn = BoolPref("MusicOn", true);
    LastSongId = PlayerPrefs::GetString("LastSongId", "");
    CurrentFolderPath = PlayerPrefs::GetString("CurrentFolderPath", "");
    Language = static_cast<::Language>(PlayerPrefs::GetInt("Language", static_cast<int>(::Language::English)));
    ListSongScore = ScoresFrom("SongScore", PlayerPrefs::GetString("SongScore", ""));
    Infinite24hLive = TimeOf("Infinite24hLive");
    TimeResetFreeDiamon = TimeOf("TimeResetFreeDiamon");
    TimeResetFreeGold = TimeOf("TimeResetFreeGold");
    IsAutoPlayOn = BoolPref("AutoPlayOn", false);
    IsVibrate = BoolPref("IsVibrate", true);

    if (AchievementData* achievements = AchievementData::Instance.get()) achievements->Load();
    GSetting::IsFirstPlay = false;
    Debug::Log("Normal Load Player Data");
}

// Changes memory only and leaves the store alone. FirstLoad can therefore call it before it has
// decided whether the saved profile may be wiped.
void PlayerData::ResetFields() {
    Gold = Diamond = Live = 0;
    LastTimeAddLive = 0.0;
    DailyGiftReceived = -1;
    DailyGiftUnlocked = 0;
    CheckDailyGiftTime = 0.0;
    UnlockedLevel.clear();
    UnlockedEventSong.clear();
    UnlockedBall.clear();
    UnlockedRoad.clear();
    UnlockedAchievement.clear();
    ReceivedAchievement.clear();
    ListSongScore.clear();
    IsSoundOn = IsMusicOn = IsVibrate = true;
    Language = ::Language::English;
    Infinite24hLive = TimeResetFreeDiamon = TimeResetFreeGold = FirstLoginTimeInDay = 0.0;
    IsAutoPlayOn = IsABTest = false;
    LastSongId.clear();
    CurrentFolderPath.clear();
    CurrBall = CurrRoad = 0;
    ListChallenged.clear();
    ChallengeRound = 0;
    CurrChallenge.clear();
}

void PlayerData::FirstLoad() {
    // A normal load that failed half-way leaves its values behind; the new profile must not see
    // them (a higher saved lives balance would keep the first lives from being stored).
    ResetFields();
    // The new profile reaches the file in one commit, its completion marker "OKIE" last: a start
    // killed half-way leaves the old store or the whole profile, never a profile without its
    // balances that later starts would take as made.
    PlayerPrefs::Batch batch;
    // The first-game flag belongs to the configuration service, which may have written it already
    // this start: a new profile keeps it, or the next start would count as a first open again.
    const int firstGame = PlayerPrefs::GetInt("IsFirstGame", 0);
    // Balances or songs without the completion marker are a profile all the same: it is kept
    // aside, as a damaged store file is, before the store is wiped.
    if (std::any_of(std::begin(kProfileKeys), std::end(kProfileKeys), [](const char* key) { return PlayerPrefs::HasKey(key); })) {
        const std::string copy = PlayerPrefs::KeepCopy();
        if (copy.empty()) {
            // Nothing is deleted without its copy: the profile is taken as it stands.
            Debug::LogError("A saved profile without its marker could not be copied; it is loaded as it is");
            // NormalLoad would throw NoSavedProfile again without this marker. As FirstLoad
            // already runs inside the handler for that exception, a second throw would not be
            // caught by LoadAllValue.
            PlayerPrefs::SetString("OKIE", "0");
            NormalLoad();
            return;
        }
        Debug::LogError("A saved profile without its marker was kept as \"" + copy + "\" and a new profile is made");
    }
    PlayerPrefs::DeleteAll();
    // The wipe has just removed this flag, so it is written back from the copy taken before; 0 is
    // the same as absent and needs no write.
    if (firstGame != 0) PlayerPrefs::SetInt("IsFirstGame", firstGame);

    // Release builds take the starting balances from the remote configuration, others use high
    // fixed ones. The lives are accepted by SetIntValue because ResetFields put the balance at 0.
    if (GSetting::IsRelease) {
        SetIntValue("PlayerGold", RemoteCfg::GetInt(RemoteKey::InitGold));
        SetIntValue("PlayerDiamond", RemoteCfg::GetInt(RemoteKey::InitDiamond));
        SetIntValue("PlayerLive", RemoteCfg::GetInt(RemoteKey::InitLive));
    } else {
        SetIntValue("PlayerGold", 8999);
        SetIntValue("PlayerDiamond", 8999);
        SetIntValue("PlayerLive", 899);
    }
    // The recovery clock starts now. Left at 0, AddLiveByTime would count all the time since the
    // epoch as waiting time and fill the lives to the maximum.
    SetStringValue("PlayerLastTimeAddLive", SaveText::FormatDouble(Now()));
    SetIntValue("DailyGiftReceived", -1);
    SetIntValue("DailyGiftUnlocked", 0);
    // With today as the check day, CheckDailyGift finds a difference of 0 and leaves the gifts
    // alone until the date changes.
    SetStringValue("CheckDailyGiftTime", SaveText::FormatDouble(Today()));

    ListSongScore.clear();
    UnlockedLevel.clear();
    UnlockedEventSong.clear();
    Debug::Log(std::string("Release: ") + (GSetting::IsRelease ? "True" : "False"));
    if (GSetting::IsTest) Debug::Log("UnlockForTest");
    ListChallenged.clear();
    UnlockedBall.clear();
    UnlockedRoad.clear();
    UnlockedAchievement.clear();
    ReceivedAchievement.clear();

    SetCurrBall(1);
    UnlockRoad(1);
    SetCurrRoad(1);
    SetABTest(false);
    SetSoundOn(true);
    SetMusicOn(true);
    SetLastSongId("");
    // No folder is chosen yet; the null is stored as an empty text.
    SetCurrentFolderPath(std::nullopt);
    SetLanguage(::Language::English);
    SetVibrate(true);

    Infinite24hLive = TimeResetFreeDiamon = TimeResetFreeGold = 0.0;
    PlayerPrefs::SetString("Infinite24hLive", "0");
    PlayerPrefs::SetString("TimeResetFreeDiamon", "0");
    PlayerPrefs::SetString("TimeResetFreeGold", "0");
    SetAutoPlayOn(false);

    if (AchievementData* achievements = AchievementData::Instance.get()) {
        // The counters in memory are zeroed first, so that values left from a stopped load are
        // gone when InitSave runs.
        for (auto& [type, value] : achievements->allAchievement) value = 0;
        achievements->InitSave();
    }
    Debug::Log("First Load Player Data");
    GSetting::IsFirstPlay = true;
    // A new profile is already in the current format, so UpgradeToCurrentVersion finds no step to
    // run on it.
    PlayerPrefs::SetInt("PlayerDataVersion", PlayerDataVersion);
    PlayerPrefs::SetString("OKIE", "0");
}

// Turns the two switches into volumes: music plays at 1.0 and sounds at 0.3 when on, and both are
// 0 when off.
void PlayerData::LoadSoundConfig() {
    DataLinks::Call(DataLinks::SetMusicVolume, IsMusicOn ? 1.0f : 0.0f);
    DataLinks::Call(DataLinks::SetSoundVolume, IsSoundOn ? 0.3f : 0.0f);
}

void PlayerData::LoadNoteEvent() {
    // With too few unlocked songs the function leaves at once: the event's times, its flag and its
    // counters all stay as they were.
    if (static_cast<int>(UnlockedLevel.size()) < RemoteCfg::GetInt(RemoteKey::MusicEventAfterUnlockedLevelCount)) return;
    const auto start = IsoToUTime(RemoteCfg::GetString(RemoteKey::NoteEventStartTime).value_or(""));
    const auto end = IsoToUTime(RemoteCfg::GetString(RemoteKey::NoteEventEndTime).value_or(""));
    if (!start || !end) Debug::LogError("The music event's dates are unreadable");
    // An unreadable date is stored as 0 and also fails the test below, so the event counts as not
    // running even if the other date is good.
    GSetting::NoteEventStartTime = start.value_or(0.0);
    GSetting::NoteEventEndTime = end.value_or(0.0);
    const double now = Now();
    if (start && end && *start <= now && now <= *end) {
        // Inside its dates the event runs until the earned count reaches 3, the number of its
        // steps; after that the flag goes off although time is left.
        GSetting::isEventNote = AchievementData::GetInt(AchievementType::NOTE_EVENT_EARN) != 3;
    } else {
        GSetting::isEventNote = false;
        // Outside the dates both counters go back to 0, so that the next event begins without
        // notes or steps carried over from the last one.
        AchievementData::SetInt(AchievementType::NOTE_EVENT, 0);
        AchievementData::SetInt(AchievementType::NOTE_EVENT_EARN, 0);
    }
    if (!GSetting::isEventNote) return;

    GSetting::EventSongUnlocking = GetEventSong(MusicEvent::SongPath());
}

int PlayerData::GetVersion() const { return PlayerPrefs::GetInt("PlayerDataVersion", 0); }

// Runs each step after the saved version in rising order: a save at 1 with the current version at
// 3 gets steps 2 and 3. A save without a number counts as 0 and gets them all, and one that is
// already current gets none. Step 1 and step 2 look songs up in GSetting::ListSong, so the
// catalogue has to be loaded before this is called.
void PlayerData::UpgradeToCurrentVersion() {
    for (int version = GetVersion() + 1; version <= PlayerDataVersion; ++version) UpdateVersion(version);
    PlayerPrefs::SetInt("PlayerDataVersion", PlayerDataVersion);
}

void PlayerData::UpdateVersion(int version) {
    // Old saves named songs by level number; a number the catalogue no longer has is dropped.
    auto pathOfLevel = [](const std::string& text) -> std::optional<std::string> {
        const auto level = SaveText::ParseInt(text);
        if (!level) return std::nullopt;
        const int index = SongItemData::GetIndexByLevel(*level);
        if (index < 0) return std::nullopt;
        return GSetting::ListSong[static_cast<std::size_t>(index)].Path;
    };
    if (version == 1) {
        std::vector<std::string> converted;
        for (const auto& entry : UnlockedLevel) {
            const auto path = pathOfLevel(entry);
            if (!path) {
                Debug::LogWarning("Save migration: no song with level " + entry);
                continue;
            }
            // Two old numbers can lead to the same song, and the path is kept once, at the
            // position of the first.
            if (!Contains(converted, *path)) converted.push_back(*path);
        }
        UnlockedLevel = std::move(converted);
        StoreUnlockedLevel();

        std::vector<SongScore> scores;
        try {
            // In this step the score records are read from the text under "Language". The loop
            // takes each score by value because its path is rewritten before it is moved to the
            // new list.
            for (SongScore score : ScoresFrom("Language", PlayerPrefs::GetString("Language", ""))) {
                const auto path = pathOfLevel(score.Path);
                if (!path) {
                    Debug::LogWarning("Save migration: no song with level " + score.Path);
                    continue;
                }
                score.Path = *path;
                scores.push_back(std::move(score));
            }
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Save migration: old scores unreadable: ") + e.what());
        }
        ListSongScore = std::move(scores);
        StoreSongScore();
        // This writes a number to the same key the scores were read from, so it has to come after
        // they have been converted and stored under "SongScore".
        SetLanguage(::Language::English);
    } else if (version == 2) {
        // Only a text that is a known level number is replaced. A text that is already a path does
        // not parse as a number and stays.
        if (const auto path = pathOfLevel(PlayerPrefs::GetString("LastSongId", ""))) {
            PlayerPrefs::SetString("LastSongId", *path);
        }
        LastSongId = PlayerPrefs::GetString("LastSongId", "");
    } else if (version == 3) {
        // The list is read again from the store, every score step is set back to 0, and the result
        // is saved. If reading throws, whatever records are in the list by then are the ones reset
        // and saved.
        try {
            LoadChallenged();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Save migration: challenges unreadable: ") + e.what());
        }
        for (Challenge& challenge : ListChallenged) challenge.ScoreStep = 0;
        SaveChallenged();
    }
}

// ---- Balances ---------------------------------------------------------------------------------

void PlayerData::SetIntValue(const std::string& key, int value) {
    Debug::Log("SetIntValue " + key + " " + std::to_string(value));
    if (key == "PlayerGold") {
        Gold = value;
        PlayerPrefs::SetInt(key, value);
    } else if (key == "PlayerDiamond") {
        Diamond = value;
        PlayerPrefs::SetInt(key, value);
    } else if (key == "PlayerLive") {
        // Lives can only be raised or kept here: with 5 lives, a value of 3 changes neither the
        // field nor the save. Code that makes a new profile must therefore bring the field to 0
        // first.
        if (value >= Live) {
            Live = value;
            PlayerPrefs::SetInt(key, value);
        }
    } else if (key == "DailyGiftReceived") {
        DailyGiftReceived = value;
        PlayerPrefs::SetInt(key, value);
        return;
    } else if (key == "DailyGiftUnlocked") {
        DailyGiftUnlocked = value;
        PlayerPrefs::SetInt(key, value);
        return;
    } else {
        return;
    }
    DataLinks::Call(DataLinks::ShowCurrency);
}

// Accepts the two time keys only. The text is parsed before anything is changed, so an invalid
// time leaves both the field and the save at their old value and the two never disagree.
void PlayerData::SetStringValue(const std::string& key, const std::string& text) {
    double* field = key == "PlayerLastTimeAddLive" ? &LastTimeAddLive
                    : key == "CheckDailyGiftTime"  ? &CheckDailyGiftTime
                                                   : nullptr;
    if (!field) return;
    const auto value = SaveText::ParseDouble(text);
    if (!value) {
        Debug::LogError("SetStringValue " + key + ": \"" + text + "\" is not a time");
        return;
    }
    *field = *value;
    PlayerPrefs::SetString(key, text);
}

// ---- Unlocking --------------------------------------------------------------------------------

void PlayerData::StoreUnlockedLevel() { PlayerPrefs::SetString("UnlockedLevel", SaveText::Join(UnlockedLevel, '|')); }

void PlayerData::UnlockLevel(const std::string& path) {
    Debug::Log("Unlock Level = " + path);
    if (path.empty()) return;
    // The path becomes an item of a '|' separated list and a field of a score record, so one that
    // fails the check is refused before either is written.
    if (const std::string problem = SongPath::Problem(path); !problem.empty()) {
        Debug::LogWarning("Unlock refused: song path \"" + path + "\" " + problem);
        return;
    }
    // A repeated unlock ends here: no second entry, no tracking call and no reset of the song's
    // score.
    if (Contains(UnlockedLevel, path)) return;
    UnlockedLevel.push_back(path);
    const bool hasScore =
        std::any_of(ListSongScore.begin(), ListSongScore.end(), [&](const SongScore& s) { return s.Path == path; });
    // A song unlocked for the first time gets a score row with best score -1, whereas
    // GetSongBestScore answers 0 for a song without a row. An existing row is kept, so earlier
    // results survive.
    if (!hasScore) SetSongScore(path, 0.0f, 0, -1);
    StoreUnlockedLevel();
    DataLinks::Call(DataLinks::TrackLevel, path);
    // The third unlocked song switches the daily challenge on. The stored counter is then 1, so
    // later unlocks do not ask the home screen to load it again.
    if (UnlockedLevel.size() > 2 && AchievementData::GetInt(AchievementType::ACTIVE_CHALLENGE) == 0) {
        AchievementData::SetInt(AchievementType::ACTIVE_CHALLENGE, 1);
        DataLinks::Call(DataLinks::HomeLoadChallenge);
    }
}

// Gives the text that IntList reads back: 1, 4 and 7 become "1|4|7", and no items become an empty
// list.
std::string PlayerData::JoinInts(const std::vector<int>& items) {
    std::vector<std::string> texts;
    for (int item : items) texts.push_back(std::to_string(item));
    return SaveText::Join(texts, '|');
}

// An id already in the list returns before the save and the announcement, so the home screen is
// told of a ball once. UnlockRoad works the same way.
void PlayerData::UnlockBall(int id) {
    Debug::Log("Unlock Ball Id: " + std::to_string(id));
    if (Contains(UnlockedBall, id)) return;
    UnlockedBall.push_back(id);
    PlayerPrefs::SetString("UnlockedBall", JoinInts(UnlockedBall));
    DataLinks::Call(DataLinks::ShowReceiveSpecialAtHome, Currency::BALL, id);
}

void PlayerData::UnlockRoad(int id) {
    Debug::Log("Unlock Road Id: " + std::to_string(id));
    if (Contains(UnlockedRoad, id)) return;
    UnlockedRoad.push_back(id);
    PlayerPrefs::SetString("UnlockedRoad", JoinInts(UnlockedRoad));
    DataLinks::Call(DataLinks::ShowReceiveSpecialAtHome, Currency::ROAD, id);
}

// Like the ball and road unlocks, but without any announcement. Unlocked and received achievements
// are separate lists, and neither function checks the other's.
void PlayerData::UnlockAchievement(int id) {
    Debug::Log("Unlock Achievement Id: " + std::to_string(id));
    if (Contains(UnlockedAchievement, id)) return;
    UnlockedAchievement.push_back(id);
    PlayerPrefs::SetString("UnlockedAchievement", JoinInts(UnlockedAchievement));
}

void PlayerData::ReceiveAchievement(int id) {
    Debug::Log("Receive Achievement Id: " + std::to_string(id));
    if (Contains(ReceivedAchievement, id)) return;
    ReceivedAchievement.push_back(id);
    PlayerPrefs::SetString("ReceivedAchievement", JoinInts(ReceivedAchievement));
}

// NormalLoad reads these fields by position, so their order is part of the save format.
std::string PlayerData::EventSongText() const {
    std::vector<std::string> records;
    for (const Song& song : UnlockedEventSong) {
        records.push_back(song.Name + "," + song.Path + "," + std::to_string(song.Version));
    }
    return SaveText::Join(records, '|');
}

void PlayerData::WriteEventSong() { PlayerPrefs::SetString("UnlockedEventSong", EventSongText()); }

// A path that is already unlocked is left as it is, even under another name. The song's details
// come from the event configuration, and `name` is used only for the log and the message to the
// event window.
void PlayerData::UnlockEventSong(const std::string& name, const std::string& path) {
    Debug::Log("Unlock Event Song Id: " + name + " - " + path);
    if (std::any_of(UnlockedEventSong.begin(), UnlockedEventSong.end(), [&](const Song& s) { return s.Path == path; })) {
        return;
    }
    Song song = GetEventSong(path);
    // The check runs on the finished song, before the list, the score or the save are touched, so
    // a refusal leaves no trace in the profile.
    if (const std::string refusal = song.Refusal(); !refusal.empty()) {
        Debug::LogWarning("Event song refused: " + refusal);
        return;
    }
    UnlockedEventSong.push_back(song);
    SetSongScore(path, 0.0f, 0, -1);
    DataLinks::Call(DataLinks::MusicEventUnlockEventSong, name);
    WriteEventSong();
}

// Builds a song from its entry in the event configuration, with price 0 and NOTE as its currency.
// Without an entry the result is a default Song. The version is not set here; NormalLoad adds it
// from the save.
Song PlayerData::GetEventSong(const std::string& path) {
    Song song;
    const nlohmann::json entry = MusicEvent::SongEntry(path);
    if (!entry.is_object()) return song;
    song.Path = path;
    song.Name = MusicEvent::TextOf(entry, "name");
    song.Price = 0;
    song.PriceType = Currency::NOTE;
    song.Difficulty = Upper(MusicEvent::TextOf(entry, "difficulty"));
    // A missing theme is passed on as a JSON null, which WholeNumber turns into 0.
    song.Theme = MusicEvent::WholeNumber(entry.value("theme", nlohmann::json()));
    return song;
}

// ---- Song scores ------------------------------------------------------------------------------

std::string PlayerData::SongScoreText() const {
    // The counterpart of ScoresFrom: the four fields must keep this order, since they are read
    // back by position.
    std::vector<std::string> records;
    for (const SongScore& s : ListSongScore) {
        records.push_back(s.Path + "," + SaveText::FormatFloat(s.Percent) + "," + std::to_string(s.Star) + "," +
                          std::to_string(s.BestScore));
    }
    return SaveText::Join(records, '|');
}

void PlayerData::StoreSongScore() { PlayerPrefs::SetString("SongScore", SongScoreText()); }

// Adds or overwrites the row of a song, saves the whole list and returns the row's index, or -1
// for a refused path. The new values replace the old ones without comparison, so a caller that
// wants to keep a better result has to check before calling.
int PlayerData::SetSongScore(const std::string& path, float percent, int star, int bestScore) {
    // A separator inside the path would split the record into wrong fields at the next load, and
    // an empty path names no song.
    if (!SaveText::IsFieldSafe(path) || path.empty()) {
        Debug::LogWarning("Score refused: song path \"" + path + "\" holds a separator");
        return -1;
    }
    auto it = std::find_if(ListSongScore.begin(), ListSongScore.end(), [&](const SongScore& s) { return s.Path == path; });
    if (it == ListSongScore.end()) {
        ListSongScore.emplace_back(path, percent, star, bestScore);
        // Growing the vector may move its storage, which makes the old iterator invalid, so it is
        // taken anew for the index returned below.
        it = ListSongScore.end() - 1;
    } else {
        it->Percent = percent;
        it->Star = star;
        it->BestScore = bestScore;
    }
    StoreSongScore();
    return static_cast<int>(it - ListSongScore.begin());
}

// A song without a row has 0 stars. The lookups of best score and percent follow the same pattern,
// each with 0 for an unknown path.
int PlayerData::GetSongStar(const std::string& path) const {
    for (const SongScore& s : ListSongScore) {
        if (s.Path == path) return s.Star;
    }
    return 0;
}

int PlayerData::GetSongBestScore(const std::string& path) const {
    for (const SongScore& s : ListSongScore) {
        if (s.Path == path) return s.BestScore;
    }
    return 0;
}

float PlayerData::GetSongPercent(const std::string& path) const {
    for (const SongScore& s : ListSongScore) {
        if (s.Path == path) return s.Percent;
    }
    return 0.0f;
}

// ---- Selections and settings ------------------------------------------------------------------

void PlayerData::SetCurrBall(int id) {
    CurrBall = id;
    PlayerPrefs::SetInt("CurrBall", id);
    SetBallTexture(id);
}

// Ids count from 1 and texture names from 0: id 3 asks for "Textures/Ball/ball_2_0" to "ball_2_3",
// with the front and side sprites "ball_2_0_f" and "ball_2_0_l" and so on. The three lists run in
// parallel, four names each.
void PlayerData::SetBallTexture(int id) {
    const std::string ball = std::to_string(id - 1);
    std::vector<std::string> textures, front, side;
    for (int i = 0; i < 4; ++i) {
        textures.push_back("Textures/Ball/ball_" + ball + "_" + std::to_string(i));
        front.push_back("Textures/BallSprite/ball_" + ball + "_" + std::to_string(i) + "_f");
        side.push_back("Textures/BallSprite/ball_" + ball + "_" + std::to_string(i) + "_l");
    }
    DataLinks::Call(DataLinks::SetBallTexture, textures, front, side);
}

void PlayerData::SetCurrRoad(int id) {
    CurrRoad = id;
    PlayerPrefs::SetInt("CurrRoad", id);
}

// Only the switch is changed and saved; the volume follows when LoadSoundConfig is called. The
// same holds for SetMusicOn.
void PlayerData::SetSoundOn(bool on) {
    IsSoundOn = on;
    PlayerPrefs::SetInt("SoundOn", on ? 1 : 0);
}

void PlayerData::SetMusicOn(bool on) {
    IsMusicOn = on;
    PlayerPrefs::SetInt("MusicOn", on ? 1 : 0);
}

void PlayerData::SetVibrate(bool on) {
    IsVibrate = on;
    PlayerPrefs::SetInt("IsVibrate", on ? 1 : 0);
}

// Saves the choice without touching the translation table. The texts change through a separate
// request, such as the LoadLanguage call in LoadAllValue.
void PlayerData::SetLanguage(::Language language) {
    Language = language;
    PlayerPrefs::SetInt("Language", static_cast<int>(language));
}

void PlayerData::SetLastSongId(const std::string& path) {
    LastSongId = path;
    PlayerPrefs::SetString("LastSongId", path);
}

void PlayerData::SetAutoPlayOn(bool on) {
    IsAutoPlayOn = on;
    PlayerPrefs::SetInt("AutoPlayOn", on ? 1 : 0);
}

void PlayerData::SetABTest(bool on) {
    IsABTest = on;
    PlayerPrefs::SetInt("ABTest", on ? 1 : 0);
}

// The field and the save both get the converted text, so what is in memory equals what the next
// start reads.
void PlayerData::SetCurrentFolderPath(const std::optional<std::string>& path) {
    const std::string text = Ultilities::ReplaceEncodedSpaces(path.value_or(std::string()));
    CurrentFolderPath = text;
    PlayerPrefs::SetString("CurrentFolderPath", text);
}

// ---- Timers -----------------------------------------------------------------------------------

void PlayerData::AddLiveByTime() {
    const int maxLive = RemoteCfg::GetInt(RemoteKey::MaxLive);
    const double now = Now();
    if (Live >= maxLive) {
        // With full lives the clock is moved to now, so waiting time does not build up while there
        // is nothing to recover.
        SetStringValue("PlayerLastTimeAddLive", SaveText::FormatDouble(now));
        return;
    }
    const double period = RemoteCfg::GetInt(RemoteKey::LiveRecoveryMinutes) * 60.0;
    // A configured period of 0 or less turns recovery off and also keeps the division below from
    // having a zero divisor.
    if (period <= 0.0) return;
    const double periods = std::floor((now - LastTimeAddLive) / period);
    // This also covers a clock that was set back, where the difference is negative: nothing is
    // added and the old time stays.
    if (periods < 1.0) return;
    // The cap is applied before the cast, because after a very long absence the number of periods
    // could be too large for an int.
    const int gained = static_cast<int>(std::min(periods, static_cast<double>(maxLive)));
    // The lives and the new time are committed together; if only the lives reached the file, the
    // same waiting time would be paid again at the next start.
    PlayerPrefs::Batch batch;
    Credit(Currency::LIVE, std::min(Live + gained, maxLive) - Live, "live_regeneration");
    SetStringValue("PlayerLastTimeAddLive", SaveText::FormatDouble(now));
    DataLinks::Call(DataLinks::ShowCurrency);
}

// The 24 hours count from now; a second call replaces the end time and does not add to what is
// left of the first.
void PlayerData::SetInfinite24hLive() {
    Infinite24hLive = Now() + 86400.0;
    PlayerPrefs::SetString("Infinite24hLive", SaveText::FormatDouble(Infinite24hLive));
    Debug::Log("Set Infinite 24h Live: " + SaveText::FormatDouble(Infinite24hLive));
}

void PlayerData::SetTimeResetFreeDiamon() {
    // Counted from the start of today, so the reset falls on a day boundary: with 3 days set, a
    // call at any hour on Monday gives the start of Thursday. The gold reset uses the same rule.
    TimeResetFreeDiamon = Today() + RemoteCfg::GetInt(RemoteKey::DayResetFreeDiamond) * 86400.0;
    PlayerPrefs::SetString("TimeResetFreeDiamon", SaveText::FormatDouble(TimeResetFreeDiamon));
    Debug::Log("Set Time Reset Free Diamon: " + SaveText::FormatDouble(TimeResetFreeDiamon));
}

void PlayerData::SetTimeResetFreeGold() {
    TimeResetFreeGold = Today() + RemoteCfg::GetInt(RemoteKey::DayResetFreeGold) * 86400.0;
    PlayerPrefs::SetString("TimeResetFreeGold", SaveText::FormatDouble(TimeResetFreeGold));
    Debug::Log("Set Time Reset Free Gold: " + SaveText::FormatDouble(TimeResetFreeGold));
}

// Compares the day of the last check with today. On the same day nothing changes; on the next day
// one more gift is unlocked; after a skipped day, or once the received count has reached 4, the
// row starts over. Moving the check time to today makes a second call on the same day do nothing.
void PlayerData::CheckDailyGift() {
    const double today = Today();
    const double d = today - CheckDailyGiftTime;
    using namespace std::chrono;
    const year_month_day now{floor<days>(UTimeToDTime(today))};
    const year_month_day checked{floor<days>(UTimeToDTime(CheckDailyGiftTime))};
    // A clock moved back (today before the check day) is no new day, whatever month it shows.
    if (d <= 0.0) return;
    // 172800 seconds are two days, so a check on Monday followed by one on Wednesday resets the
    // gifts. On Tuesday, at 86400, they are reset only when the received count is 4 or more.
    if (d >= 172800.0 || (d >= 86400.0 && DailyGiftReceived >= 4)) {
        PlayerPrefs::Batch batch;
        SetIntValue("DailyGiftReceived", -1);
        SetIntValue("DailyGiftUnlocked", 0);
        SetStringValue("CheckDailyGiftTime", SaveText::FormatDouble(today));
        return;
    }
    // Comparing the day number alone would fail at the end of a month, where the 1st follows the
    // 31st, so a changed month or year is enough.
    if (now.year() != checked.year() || now.month() != checked.month() || now.day() > checked.day()) {
        PlayerPrefs::Batch batch;
        SetIntValue("DailyGiftUnlocked", DailyGiftUnlocked + 1);
        SetStringValue("CheckDailyGiftTime", SaveText::FormatDouble(today));
    }
}

void PlayerData::SetLastLoginDay() { PlayerPrefs::SetString("LastLoginDay", SaveText::FormatDouble(Today())); }

// Gives 0 when no login day is saved or it cannot be read, which CheckLoginDay then takes as a day
// long past.
double PlayerData::GetLastLoginDay() const {
    return SaveText::ParseDouble(PlayerPrefs::GetString("LastLoginDay", "0")).value_or(0.0);
}

void PlayerData::SetFirstLoginTimeInDay() {
    FirstLoginTimeInDay = Now();
    PlayerPrefs::SetString("FirstTimeLoginDay", SaveText::FormatDouble(FirstLoginTimeInDay));
    Debug::Log("Now " + SaveText::FormatDouble(FirstLoginTimeInDay));
}

double PlayerData::GetFirstLoginTimeInDay() const {
    return SaveText::ParseDouble(PlayerPrefs::GetString("FirstTimeLoginDay", "0")).value_or(0.0);
}

bool PlayerData::IsLevelUnlocked(std::string_view path) const {
    return std::find(UnlockedLevel.begin(), UnlockedLevel.end(), path) != UnlockedLevel.end();
}

// Returns true for the first login of a day and does the daily work then; later calls that day
// return false.
bool PlayerData::CheckLoginDay() {
    // The comparison is "not later than", so a clock set back to an earlier day does not count as
    // a new login day.
    if (Today() <= GetLastLoginDay()) {
        // The field is empty after a restart on the same day, so it is filled from the save.
        FirstLoginTimeInDay = GetFirstLoginTimeInDay();
        return false;
    }
    AchievementData::Add(AchievementType::LOGIN_DAY);
    AchievementData::SetInt(AchievementType::LOAD_HOME_IN_DAY, 0);
    // From here on the day counts as seen, and the next call takes the early return above.
    SetLastLoginDay();
    SetFirstLoginTimeInDay();
    CalculateChallenge();
    GSetting::IsShowChallengeFirstLoginDay = true;
    return true;
}

// ---- Daily challenge --------------------------------------------------------------------------

void PlayerData::CalculateChallenge() {
    std::vector<const Song*> candidates;
    for (const Song& song : GSetting::ListSong) {
        // Songs with no challenge maximum or no step size cannot serve as a challenge. Of the
        // rest, those unlocked or paid for with ads qualify.
        if (song.MaxChallenge == 0 || song.ChallengeStep == 0) continue;
        if (Contains(UnlockedLevel, song.Path) || song.PriceType == Currency::ADS) candidates.push_back(&song);
    }
    // Without candidates the former challenge stays and nothing is saved. The later stages rely on
    // this, because `draw` needs a list with at least one song.
    if (candidates.empty()) return;

    auto hasChallenge = [&](const std::string& path) {
        return std::any_of(ListChallenged.begin(), ListChallenged.end(), [&](const Challenge& c) { return c.Path == path; });
    };
    // Every song of the list has the same chance.
    auto draw = [](const std::vector<const Song*>& list) {
        const int n = static_cast<int>(list.size());
        // With 3 songs the number lies between 0 and 299, which divided by 100 and cut off gives
        // index 0, 1 or 2. The clamp in the next line keeps the index inside the list at both
        // ends.
        const int index = static_cast<int>(Random::Range(0.0f, static_cast<float>(n * 100 - 1)) / 100.0f);
        return list[static_cast<std::size_t>(std::clamp(index, 0, n - 1))];
    };

    if (ListChallenged.empty()) {
        CurrChallenge = std::string(GSetting::BuiltInFirstSong);
        ListChallenged.push_back(Challenge{CurrChallenge, 0, ChallengeRound, false, 0, 0});
    } else {
        std::vector<const Song*> fresh;
        for (const Song* song : candidates) {
            if (!hasChallenge(song->Path)) fresh.push_back(song);
        }
        if (!fresh.empty()) {
            CurrChallenge = draw(fresh)->Path;
            ListChallenged.push_back(Challenge{CurrChallenge, 0, ChallengeRound, false, 0, 0});
        } else {
            // The lambda sees ChallengeRound by reference, so the second call below works with the
            // raised round and finds the songs of the finished one available again.
            auto availableNow = [&] {
                std::vector<const Song*> available;
                for (const Song* song : candidates) {
                    const bool playedThisRound =
                        std::any_of(ListChallenged.begin(), ListChallenged.end(),
                                    [&](const Challenge& c) { return c.Path == song->Path && c.Round == ChallengeRound; });
                    if (!playedThisRound) available.push_back(song);
                }
                return available;
            };
            auto available = availableNow();
            if (available.empty()) {
                ++ChallengeRound;
                available = availableNow();
            }
            Debug::Log("Challenge songs available: " + std::to_string(available.size()));
            const Song* song = draw(available);
            CurrChallenge = song->Path;
            for (Challenge& c : ListChallenged) {
                if (c.Path != CurrChallenge) continue;
                // The target rises only after a finished challenge and only while it stays within
                // the maximum. With minimum 100, step 50 and maximum 200, score step 1 goes to 2,
                // as 100 + 50 * 2 = 200, but 2 stays, as the next target would be 250.
                if (c.IsDone && song->MinChallenge + song->ChallengeStep * (c.ScoreStep + 1) <= song->MaxChallenge) {
                    ++c.ScoreStep;
                }
                // The song's existing record is used again with its progress cleared, so a path
                // keeps a single record and GetCurrChallenge finds the right one.
                c.IsDone = false;
                c.Cap = 0;
                c.Earn = 0;
                c.Round = ChallengeRound;
            }
        }
    }
    SaveChallenged();
    // The list may have grown under the day's challenge: point it at the record again.
    if (GSetting::CurrentChallenge) GSetting::CurrentChallenge = GetCurrChallenge();
    // This key and "Chanllenged" must keep their exact spelling, since saved profiles are read
    // under the same names.
    PlayerPrefs::SetInt("ChallegeRound", ChallengeRound);
    PlayerPrefs::SetString("CurrChallenge", CurrChallenge);
    Debug::Log("CurrChallenge: " + CurrChallenge);
}

// The pointer goes into the vector's storage, so it is valid only until the list grows or is
// cleared. Null means that no record has the current path.
Challenge* PlayerData::GetCurrChallenge() {
    for (Challenge& c : ListChallenged) {
        if (c.Path == CurrChallenge) return &c;
    }
    return nullptr;
}

// Six fields in a fixed order: path, score step, round, done, cap and earn. LoadChallenged reads
// them by position and accepts no other number of fields.
std::string PlayerData::ChallengedText() const {
    std::vector<std::string> records;
    for (const Challenge& c : ListChallenged) {
        records.push_back(SaveText::Join({c.Path, std::to_string(c.ScoreStep), std::to_string(c.Round),
                                          c.IsDone ? "True" : "False", std::to_string(c.Cap), std::to_string(c.Earn)},
                                         ','));
    }
    return SaveText::Join(records, '|');
}

void PlayerData::SaveChallenged() { PlayerPrefs::SetString("Chanllenged", ChallengedText()); }

void PlayerData::LoadChallenged() {
    // The day's challenge points into the list: it is found again once the list is read.
    const bool pointed = GSetting::CurrentChallenge != nullptr;
    // Cleared before the list is emptied, so that the pointer does not refer to a destroyed record
    // while the new ones are read.
    GSetting::CurrentChallenge = nullptr;
    ListChallenged.clear();
    for (const auto& record : ListItems("Chanllenged")) {
        const auto fields = SaveText::Split(record, ',');
        // A record with the wrong number of fields is passed over without a log entry, unlike one
        // whose values cannot be read.
        if (fields.size() != 6) continue;
        const auto step = SaveText::ParseInt(fields[1]), round = SaveText::ParseInt(fields[2]),
                   cap = SaveText::ParseInt(fields[4]), earn = SaveText::ParseInt(fields[5]);
        // Case and surrounding spaces do not matter, so "True", as ChallengedText writes it, and
        // "true" both count; any other word makes the record unreadable.
        const std::string done = Lower(std::string(SaveText::Trim(fields[3])));
        if (!step || !round || !cap || !earn || (done != "true" && done != "false")) {
            Unreadable("Chanllenged", record, "the record is left out");
            continue;
        }
        ListChallenged.push_back(Challenge{fields[0], *step, *round, done == "true", *cap, *earn});
    }
    if (pointed) GSetting::CurrentChallenge = GetCurrChallenge();
}

void PlayerData::LoadChallenge() {
    // While the event runs with fewer than three steps earned, the round and the current path are
    // not read from the save. LoadNoteEvent has to run first, because it decides the flag.
    if (GSetting::isEventNote && AchievementData::GetInt(AchievementType::NOTE_EVENT_EARN) < 3) return;
    ChallengeRound = PlayerPrefs::GetInt("ChallegeRound", 0);
    CurrChallenge = PlayerPrefs::GetString("CurrChallenge", "");
    Debug::Log("CurrChallenge: " + CurrChallenge);
}

// ---- Time base --------------------------------------------------------------------------------

double PlayerData::DTimeToUTime(DateTime date) {
    // A tick is a ten-millionth of a second, so 15000000 ticks are 1.5 seconds.
    return static_cast<double>(date.time_since_epoch().count()) / 1e7;
}

PlayerData::DateTime PlayerData::UTimeToDTime(double seconds) {
    // Rounds to the nearest tick, because a decimal fraction is seldom exact in a double and plain
    // truncation could land one tick too low.
    return DateTime(Ticks(static_cast<std::int64_t>(std::llround(seconds * 1e7))));
}

std::optional<double> PlayerData::IsoToUTime(const std::string& text) {
    // YYYY-MM-DDTHH:MM:SS, then optional fractional seconds and an offset that is not applied.
    auto digits = [&](std::size_t at, std::size_t count) -> std::optional<int> {
        if (at + count > text.size()) return std::nullopt;
        int value = 0;
        for (std::size_t i = at; i < at + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    // The length is tested first, so the fixed positions after it can be read without running past
    // the end. A space is accepted in place of the T.
    if (text.size() < 19 || text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != ' ') ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    const auto year = digits(0, 4), month = digits(5, 2), day = digits(8, 2), hour = digits(11, 2),
               minute = digits(14, 2), second = digits(17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    double fraction = 0.0;
    std::size_t at = 19;
    if (at < text.size() && text[at] == '.') {
        double scale = 0.1;
        // Each digit weighs a tenth of the one before: ".25" gives 2 * 0.1 + 5 * 0.01 = 0.25.
        // Reading stops at the first character that is no digit, and the rest, such as "+07:00",
        // is left unread.
        for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, scale /= 10.0) {
            fraction += (text[at] - '0') * scale;
        }
    }
    using namespace std::chrono;
    const year_month_day date{std::chrono::year{*year}, std::chrono::month{static_cast<unsigned>(*month)},
                              std::chrono::day{static_cast<unsigned>(*day)}};
    // The calendar check refuses days that do not exist, such as the 30th of February. A second of
    // 60 is accepted, as it occurs in a leap second.
    if (!date.ok() || *hour > 23 || *minute > 59 || *second > 60) return std::nullopt;
    // The clock reading is converted as written, which puts it on the same scale as Now(), the
    // value LoadNoteEvent compares it with.
    return WallClock::NaiveSeconds(*year, *month, *day, *hour, *minute, *second + fraction);
}
