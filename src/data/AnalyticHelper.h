#pragma once
#include "core/Currency.h"
#include "core/EnumNames.h"
#include "data/AnalyticReadings.h"
#include "data/AnalyticSong.h"
#include "data/Click_Show.h"
#include "data/LOCATION_NAME.h"
#include "data/UserProperties.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/services/AnalyticsParams.h"

#include <string>
#include <string_view>

class WallClock;

// Turns what the screens and the run report into named analytics events with parameters, keeps
// the session count across starts and counts the player properties. One component, created in
// the start-up scene and kept across scene loads (a later copy destroys its object). Callers use
// the static event operations (`AnalyticHelper::Song_Start(song)`); in a test build every event
// goes to the debug log instead of the analytics service.
class AnalyticHelper : public Component {
public:
    static inline Handle<AnalyticHelper> instance;
    // Loaded when the instance is created.
    static inline UserProperties userProperties;

    LOCATION_NAME current_location = LOCATION_NAME::POPUP_CLOSE;
    LOCATION_NAME current_popup = LOCATION_NAME::POPUP_CLOSE;
    // Seconds spent in the foreground this session.
    int sessionDuration = 0;
    // Reset with each session; nothing adds to it.
    int playDuration = 0;
    // UTC seconds: start of the current foreground stretch, and when the application last went
    // to the background (or started).
    double startActiveTime = 0.0;
    double lastActiveTime = 0.0;
    // Minutes in the background after which a return counts as a new session.
    float sessionTimeMinutes = 30.0f;
    // Balances, counters and the play clock.
    AnalyticReadings readings = AnalyticReadings::Standard();
    // The clock sessions are timed by; nullptr reads WallClock::Default().
    const WallClock* clock = nullptr;

    static constexpr const char* SessionIdKey = "Session_ID";
    static constexpr const char* SessionDurationKey = "Session_Duration";
    static constexpr const char* SessionPlayKey = "Session_Play";
    // The "app" parameter of a share.
    static constexpr const char* AppIdentifier = "com.songroad.game";

    // Registers the instance and answers the player data's analytics links.
    void Awake() override;
    void OnDestroy() override;

    // Number of sessions so far.
    int sessionID() const { return sessionID_; }

    // Sends one event (in a test build: writes its line to the debug log). Never throws.
    void LogEvent(std::string_view name, const AnalyticsParams& param = {});
    // A new parameter set; with includeScreen it holds "location" already.
    AnalyticsParams GetDefaultParam(bool includeScreen) const;
    // The open popup's name, else the screen's.
    std::string GetCurrentLocation() const;
    void SetCurrentLocation(LOCATION_NAME location, bool isPopup);
    // User properties are not sent.
    void SetUserProperty(std::string_view name, std::string_view value) const {
        (void)name;
        (void)value;
    }

    // Once the configuration table reports it has loaded: the saved session count, then a new session.
    void GameLoaded(bool isFirstGame);
    // The app calls it when it goes to the background (true) and when it comes back (false).
    void OnApplicationPause(bool pauseStatus);

    // The test-build log line of an event.
    static std::string TestLine(std::string_view name, const AnalyticsParams& param);
    // "Default", "Currency - Soft", ...; empty when the song's price type reports no "unlock".
    static std::string UnlockType(const AnalyticSong& song);

    // --- events (each a no-op with a warning when no instance exists) ---
    static void FireString(std::string_view data);
    static void DownloadFailed(const std::string& downloadUrl, const std::string& error, int count);
    static void VideoAds(Click_Show ci, std::string_view rewardType);
    template <NamedEnum E>
    static void VideoAds(Click_Show ci, E type) { VideoAds(ci, ToName(type)); }
    static void Song_Start(const AnalyticSong& song);
    static void Song_End(const AnalyticSong& song);
    static void Song_Revive(const AnalyticSong& song, float progress, int score, int reviveTime);
    static void Song_Result(const AnalyticSong& song, int comboMax, int mistery, float progress, int score, int star,
                            int gold);
    static void Song_Fail(const AnalyticSong& song, int comboMax, int mistery, float progress, int score, int star,
                          int gold, const std::string& obstacle);
    static void Song_Try(const AnalyticSong& song);
    static void Song_Try_Replay(const AnalyticSong& song);
    static void Tutorial();
    static void Tutorial_Start();
    static void Tutorial_Finish();
    static void WrongTouchPlay();
    static void Item_Buy(const std::string& name, const std::string& type, float value, Currency getType);
    static void Currency_Income(Currency currency, const std::string& source, int value);
    static void Item_Usage(const std::string& name, const std::string& type);
    static void Button_Click(const std::string& name);
    static void MisteryBoxPrompt(const AnalyticSong& song, float progress);
    static void MisteryBoxOpen(const AnalyticSong& song, float progress, const std::string& gift1, int quant1,
                               const std::string& gift2, int quant2);
    static void MisteryBoxDouble(const AnalyticSong& song, float progress, const std::string& gift1, int quant1,
                                 const std::string& gift2, int quant2);
    static void MisteryBoxPreview(const AnalyticSong& song, float progress, const std::string& gift1, int quant1,
                                  const std::string& gift2, int quant2);
    static void ClaimMusicEvent(int step);
    static void MusicEventClickBanner();
    static void MusicEventClickSong();
    static void MusicEventClickTry();
    static void MusicEventShowBanner();
    static void MusicEventUnlockEventSong(const std::string& songName);
    static void ChallengeClick();
    static void ChallengePlayClick();
    static void ChallengeDoubleClick();
    static void ChallengeResult(const std::string& name, int stage);
    static void Screen(const std::string& name);
    // Part of the vocabulary, called by nothing yet.
    static void NeedMore(const std::string& type);
    static void ScreenResult(const std::string& type);
    static void Level_Up(int value);
    static void DownloadFail();
    static void Share(const AnalyticSong& song);

private:
    static void Send(std::string_view name, const AnalyticsParams& param = {});
    static AnalyticsParams DefaultParam(bool includeScreen);
    static AnalyticsParams SongParam(const AnalyticSong& song, bool withUnlock);
    static void SetProgress(AnalyticsParams& param, float progress);
    static AnalyticsParams ResultParam(const AnalyticSong& song, int comboMax, int mistery, float progress, int score,
                                       int star, int gold);
    static void MisteryBox(std::string_view name, const AnalyticSong& song, float progress, const std::string& gift1,
                           int quant1, const std::string& gift2, int quant2);
    double Now() const;
    void NewSession();

    int sessionID_ = 0;
};
