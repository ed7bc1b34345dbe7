#pragma once
#include "core/Challenge.h"
#include "core/Currency.h"
#include "core/Language.h"
#include "core/Song.h"
#include "core/SongScore.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The player's profile: balances, unlocked songs, balls, roads and achievements, best results,
// chosen ball and road, settings, won event songs, daily challenges and the clocks of the timed
// features (lives, daily gift, login day, free items). It lives in the preference store, one key
// per value, and every change is written at once. Start-up calls LoadAllValue once, which also
// loads the song, shop and achievement tables; every screen then reads the public fields and
// changes the profile through the operations below. Saved times are naive local seconds (the
// local date and time counted from 1970-01-01 as if it were UTC), read from WallClock::Default.
class PlayerData : public Component {
public:
    static inline Handle<PlayerData> Instance;
    static constexpr int PlayerDataVersion = 3;

    // A date and time of the local clock, in ticks of 100 ns from 1970-01-01 00:00 (no time zone).
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;
    using DateTime = std::chrono::time_point<std::chrono::system_clock, Ticks>;

    int Gold = 0;
    int Diamond = 0;
    int Live = 0;
    double LastTimeAddLive = 0.0;
    int DailyGiftReceived = -1;
    int DailyGiftUnlocked = 0;
    double CheckDailyGiftTime = 0.0;
    std::vector<std::string> UnlockedLevel;
    // The song of this path is among the unlocked ones.
    bool IsLevelUnlocked(std::string_view path) const;
    std::vector<Song> UnlockedEventSong;
    std::vector<int> UnlockedBall;
    std::vector<int> UnlockedRoad;
    std::vector<int> UnlockedAchievement;
    std::vector<int> ReceivedAchievement;
    std::vector<SongScore> ListSongScore;
    bool IsSoundOn = true;
    bool IsMusicOn = true;
    ::Language Language = ::Language::English;
    double Infinite24hLive = 0.0;
    bool IsAutoPlayOn = false;
    bool IsABTest = false;
    std::string LastSongId;
    std::string CurrentFolderPath;
    double TimeResetFreeDiamon = 0.0;
    double TimeResetFreeGold = 0.0;
    int CurrBall = 0;
    int CurrRoad = 0;
    double FirstLoginTimeInDay = 0.0;
    bool IsVibrate = true;
    std::vector<Challenge> ListChallenged;
    int ChallengeRound = 0;
    std::string CurrChallenge;
    bool isStartCountDown = false;
    bool isLoadPlayerDataDone = false;
    // Seconds of frame time towards the next tick of the lives countdown.
    float liveTimer = 0.0f;

    void Awake() override;
    // A test build starts every run with an empty preference store.
    void Start() override;
    // The per-second lives countdown in the currency header.
    void Update() override;
    void OnDestroy() override;

    // Loading
    // The one start-up load: the profile (or a new one), the language, notifications, the three
    // tables, the music event, the challenge, sound settings and lives.
    void LoadAllValue();
    // The saved profile; throws std::runtime_error when any value is missing or unreadable.
    void NormalLoad();
    // A new profile in a wiped store.
    void FirstLoad();
    void LoadSoundConfig();
    void LoadNoteEvent();
    int GetVersion() const;
    // One step of the save migration (1, 2 or 3).
    void UpdateVersion(int version);
    // Runs every migration step after the saved version and stores the current version (start-up).
    void UpgradeToCurrentVersion();

    // Balances: "PlayerGold", "PlayerDiamond", "PlayerLive" (never lowered), "DailyGiftReceived",
    // "DailyGiftUnlocked"; any other key changes nothing.
    void SetIntValue(const std::string& key, int value);
    // The one way a balance of gold, diamonds or lives changes: adds amount (negative to spend),
    // logging the source and the claim key. A one-time reward names its claim key (a video request,
    // a free item's slot and time, a reward popup); a key already paid is refused, and the keys
    // paid are kept in the preference store so that a restart cannot pay one twice. A spend larger
    // than the balance, any other currency and a lowering of lives are refused too. True when paid.
    bool Credit(Currency currency, int amount, std::string_view source, std::string_view claimKey = {});
    // A balance by its currency (gold, diamonds, lives); 0 for any other.
    int Balance(Currency currency) const;
    static bool IsClaimed(std::string_view claimKey);
    // A claim key for a reward that only this run of the game can pay (a video request, which a
    // restart never replays): it is refused twice like any other, and never reaches the store.
    static std::string NewSessionClaim(std::string_view what);
    // Records a one-time reward that is not a balance (event notes) as paid, so that the same
    // claim key is refused from then on; the caller writes it in one commit with what it pays.
    static void MarkClaimed(std::string_view claimKey);
    // "PlayerLastTimeAddLive" and "CheckDailyGiftTime" from their text.
    void SetStringValue(const std::string& key, const std::string& text);

    // Unlocking; adding what is already there changes nothing. A song path that cannot name a
    // song file, or an event song's name or path holding a record separator, is refused (logged).
    void UnlockLevel(const std::string& path);
    // Buys a song priced in gold or diamonds: the price, the unlock and the purchase counter
    // (UNLOCK_SONG_BY_GOLD / _DIAMOND) in one commit. False, changing nothing, when the balance
    // is short or the price is in another currency.
    bool BuyLevel(const Song& song, std::string_view source);
    void UnlockBall(int id);
    void UnlockRoad(int id);
    void UnlockAchievement(int id);
    void ReceiveAchievement(int id);
    void UnlockEventSong(const std::string& name, const std::string& path);
    // The music-event song of that path from its SongEvent entry (MusicEvent::SongEntry, the last
    // entry of the path); a default song when none matches.
    static Song GetEventSong(const std::string& path);

    // Song scores: the values replace the record's (callers pass the bests); the record's index,
    // or -1 for a refused path.
    int SetSongScore(const std::string& path, float percent, int star, int bestScore);
    int GetSongStar(const std::string& path) const;
    int GetSongBestScore(const std::string& path) const;
    float GetSongPercent(const std::string& path) const;

    // Selections and settings.
    void SetCurrBall(int id);
    void SetBallTexture(int id);
    void SetCurrRoad(int id);
    void SetSoundOn(bool on);
    void SetMusicOn(bool on);
    void SetVibrate(bool on);
    void SetLanguage(::Language language);
    void SetLastSongId(const std::string& path);
    void SetAutoPlayOn(bool on);
    void SetABTest(bool on);
    // "%20" becomes " " in a non-empty path; no path stores an empty text.
    void SetCurrentFolderPath(const std::optional<std::string>& path);

    // Lives
    void AddLiveByTime();
    bool isInfiniteLive() const { return true; }
    void SetInfinite24hLive();
    // Free shop items come back at today's midnight + the configured days.
    void SetTimeResetFreeDiamon();
    void SetTimeResetFreeGold();
    // Daily gift slots, run by the normal load.
    void CheckDailyGift();
    // Login day
    void SetLastLoginDay();
    double GetLastLoginDay() const;
    void SetFirstLoginTimeInDay();
    double GetFirstLoginTimeInDay() const;
    // Start-up's once-a-day steps: on the first start of a new day the login-day counter, the
    // day's home-visit counter, the login marks and the day's challenge; true when it was one.
    bool CheckLoginDay();
    // Daily challenge
    void CalculateChallenge();
    Challenge* GetCurrChallenge();
    void SaveChallenged();
    void LoadChallenged();
    void LoadChallenge();

    // The time base.
    static double DTimeToUTime(DateTime date);
    static DateTime UTimeToDTime(double seconds);
    // An ISO 8601 date-time ("2020-01-01T00:00:00.000Z") as the naive seconds of the date and time
    // it states; any offset is not applied. Nothing when the text is no such date-time.
    static std::optional<double> IsoToUTime(const std::string& text);

    // The texts the preference store keeps for the lists.
    static std::string JoinInts(const std::vector<int>& items);
    std::string SongScoreText() const;
    std::string EventSongText() const;
    // Saves UnlockedEventSong as it stands.
    void WriteEventSong();
    std::string ChallengedText() const;

private:
    int sessionSerial_ = 0;
    std::set<std::string> sessionClaims_;
    // Back to the values of a fresh object, before a first load.
    void ResetFields();
    void StoreSongScore();
    void StoreUnlockedLevel();
    static double Now();
    static double Today();
};
