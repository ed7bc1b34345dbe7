/*
 * Builds named events with parameters and sends them to the analytics service, and counts sessions
 * from the times the app leaves and returns. The static event functions assemble an
 * AnalyticsParams set, usually starting from DefaultParam or SongParam, and pass it to Send, which
 * forwards it to LogEvent on the registered instance. Awake must have run before events get
 * through; it also installs the DataLinks callbacks by which the data classes report songs and
 * levels. Session state belongs to the instance, while userProperties is static and shared.
 */
#include "data/AnalyticHelper.h"

#include "core/GSetting.h"
#include "core/Song.h"
#include "data/AppsFlyerInit.h"
#include "data/DataLinks.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/WallClock.h"
#include "platform/store/PlayerPrefs.h"

#include <cctype>
#include <cmath>
#include <exception>

namespace {

std::string Lower(std::string text) {
    // The cast is needed because std::tolower is undefined for negative char values other than
    // EOF.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

void AnalyticHelper::Awake() {
    // A second copy leaves before touching the callbacks, the session number or the shared
    // userProperties.
    if (instance && instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
    lastActiveTime = Now();
    // Both times start equal, so the first pause measures from here.
    startActiveTime = lastActiveTime;
    // Read now, not only in GameLoaded: a return after a long pause before the configuration
    // table has loaded must count on from the saved number, not overwrite it with 1.
    sessionID_ = PlayerPrefs::GetInt(SessionIdKey, 0);
    userProperties = UserProperties::Load();
    // The callbacks capture nothing and call static functions, which look up the instance at each
    // call, so they hold no pointer to this component.
    DataLinks::TrackLevel = [](const std::string&) { AppsFlyerInit::TrackLvl(); };
    DataLinks::MusicEventUnlockEventSong = [](const std::string& name) { MusicEventUnlockEventSong(name); };
    DataLinks::SongStart = [](const ::Song& song) { Song_Start(song); };
    DataLinks::SongEnd = [](const ::Song& song) { Song_End(song); };
}

void AnalyticHelper::OnDestroy() {
    // A rejected duplicate is destroyed too, and must not disconnect the callbacks of the copy in
    // use.
    if (instance.get() != this) return;
    DataLinks::TrackLevel = nullptr;
    DataLinks::MusicEventUnlockEventSong = nullptr;
    DataLinks::SongStart = nullptr;
    DataLinks::SongEnd = nullptr;
}

// Reads UTC time rather than a frame timer, so time spent in the background is part of the
// difference between two readings.
double AnalyticHelper::Now() const { return (clock ? *clock : WallClock::Default()).UtcSeconds(); }

// For one parameter the result looks like: FirebaseEvent: screen{  item_name : "X"; }. Without
// parameters the braces are left out.
std::string AnalyticHelper::TestLine(std::string_view name, const AnalyticsParams& param) {
    std::string line = "FirebaseEvent: " + std::string(name);
    if (param.empty()) return line;
    line += "{ ";
    for (const auto& [key, value] : param) {
        line += " " + key + " : \"" + AnalyticsParams::ToText(value) + "\";";
    }
    line += " }";
    return line;
}

void AnalyticHelper::LogEvent(std::string_view name, const AnalyticsParams& param) {
    // Covers formatting the test line as well as the service call. A failing event is logged and
    // lost, and the caller carries on.
    try {
        if (GSetting::IsTest) {
            Debug::Log(TestLine(name, param));
            return;
        }
        AnalyticsService::LogEvent(name, param);
    } catch (const std::exception& e) {
        Debug::LogError("AnalyticHelper: event " + std::string(name) + " failed: " + e.what());
    }
}

AnalyticsParams AnalyticHelper::GetDefaultParam(bool includeScreen) const {
    AnalyticsParams param;
    if (includeScreen) param.Set("location", GetCurrentLocation());
    return param;
}

std::string AnalyticHelper::GetCurrentLocation() const {
    // POPUP_CLOSE doubles as the mark for "no popup open", so an open popup hides the screen
    // beneath it.
    return ToName(current_popup != LOCATION_NAME::POPUP_CLOSE ? current_popup : current_location);
}

void AnalyticHelper::SetCurrentLocation(LOCATION_NAME location, bool isPopup) {
    if (isPopup) {
        current_popup = location;
        // Opening a popup is reported as a screen view; closing one just resets the field and
        // sends nothing.
        if (location != LOCATION_NAME::POPUP_CLOSE) Screen(ToName(location));
    } else {
        current_location = location;
        if (current_popup != LOCATION_NAME::POPUP_CLOSE) Screen(ToName(location));
    }
}

// --- sessions ---------------------------------------------------------------------------------

void AnalyticHelper::GameLoaded(bool isFirstGame) {
    // Reading the number again loses nothing, since NewSession stores each increase at once. A
    // stored 4 becomes session 5.
    sessionID_ = PlayerPrefs::GetInt(SessionIdKey, 0);
    NewSession();
    if (isFirstGame) AppsFlyerInit::TrackEvent(AppsFlyerInit::KEY::new_firstopen);
}

// Shared by start-up and by a return after a long pause. It resets the durations, so the finished
// session's seconds must be stored before it runs, as the pause branch does.
void AnalyticHelper::NewSession() {
    sessionDuration = 0;
    playDuration = 0;
    sessionID_ += 1;
    PlayerPrefs::SetInt(SessionIdKey, sessionID_);
    // The very first session, where the absent key's 0 becomes 1, is counted but not reported;
    // reporting begins with the second.
    if (sessionID_ >= 2) {
        userProperties.OnStartSession(readings);
        AppsFlyerInit::TrackSession(sessionID_);
    }
}

void AnalyticHelper::OnApplicationPause(bool pauseStatus) {
    // Read once, so the comparison and the stored times below agree.
    const double now = Now();
    if (pauseStatus) {
        lastActiveTime = now;
        // Adds the foreground stretch in whole seconds: 90.7 adds 90. The lower bound of 0 keeps a
        // clock that was set back from reducing the total.
        sessionDuration += static_cast<int>(std::floor(std::max(0.0, now - startActiveTime)));
        PlayerPrefs::SetFloat(SessionDurationKey, static_cast<float>(sessionDuration));
        PlayerPrefs::SetFloat(SessionPlayKey, static_cast<float>(playDuration));
        return;
    }
    // With the default of 30 minutes the limit is 1800 seconds: a gap of 1801 starts a new
    // session, exactly 1800 continues the old one.
    if (now - lastActiveTime > static_cast<double>(sessionTimeMinutes) * 60.0) {
        NewSession();
        // Moved forward so that a second return without a pause in between does not count the same
        // gap again.
        lastActiveTime = now;
    }
    // Restarts the foreground stretch in both cases; otherwise the next pause would add the
    // background time to sessionDuration.
    startActiveTime = now;
}

// --- parameters -------------------------------------------------------------------------------

void AnalyticHelper::Send(std::string_view name, const AnalyticsParams& param) {
    // The static events meet the instance here. Without one the event is dropped, not kept for
    // later.
    if (AnalyticHelper* helper = instance.get()) {
        helper->LogEvent(name, param);
    } else {
        Debug::LogWarning("AnalyticHelper: no instance; event " + std::string(name) + " dropped");
    }
}

// Lets static callers build parameters without checking for an instance. The fallback location
// equals what a fresh instance reports before any location is set.
AnalyticsParams AnalyticHelper::DefaultParam(bool includeScreen) {
    if (AnalyticHelper* helper = instance.get()) return helper->GetDefaultParam(includeScreen);
    AnalyticsParams param;
    if (includeScreen) param.Set("location", ToName(LOCATION_NAME::POPUP_CLOSE));
    return param;
}

std::string AnalyticHelper::UnlockType(const AnalyticSong& song) {
    // Level 0 is tested before the price, so a song with Level 0 and PriceType GOLD reports
    // "Default".
    if (song.Level == 0) return "Default";
    switch (song.PriceType) {
    case Currency::GOLD: return "Currency - Soft";
    case Currency::DIAMOND: return "Currency - Hard";
    case Currency::ADS: return "Ad";
    case Currency::AV: return "Progression";
    // The empty text makes SongParam leave out "unlock" altogether.
    default: return {};
    }
}

// Common base of the song events. The "name" parameter carries the song's Path, so reports group
// by path.
AnalyticsParams AnalyticHelper::SongParam(const AnalyticSong& song, bool withUnlock) {
    AnalyticsParams param = DefaultParam(true);
    param.Set("name", song.Path);
    param.Set("level", song.Level);
    if (withUnlock) {
        const std::string unlock = UnlockType(song);
        if (!unlock.empty()) param.Set("unlock", unlock);
    }
    return param;
}

void AnalyticHelper::SetProgress(AnalyticsParams& param, float progress) {
    // Turns a fraction into a whole percentage by cutting off decimals: 0.456 becomes 45. The
    // value is not clamped, so 1.25 becomes 125.
    param.Set("progress", static_cast<int>(progress * 100.0f));
}

// Shared by Song_Result and Song_Fail, so a parameter added here appears in both events.
AnalyticsParams AnalyticHelper::ResultParam(const AnalyticSong& song, int comboMax, int mistery, float progress,
                                            int score, int star, int gold) {
    AnalyticsParams param = SongParam(song, true);
    param.Set("combo_max", comboMax);
    param.Set("mistery_box", mistery);
    SetProgress(param, progress);
    param.Set("score", score);
    param.Set("star", star);
    int playTime = 0;
    if (AnalyticHelper* helper = instance.get()) playTime = AnalyticReadings::Read(helper->readings.playTime);
    // Play time of this run alone, as the difference from the clock value kept at its start: 500 -
    // 320 = 180. The 0 used without an instance does not get out, because Send then drops the
    // event.
    param.Set("playtime", playTime - GSetting::StartPlayTime);
    param.Set("currency", gold);
    return param;
}

// --- events -----------------------------------------------------------------------------------

void AnalyticHelper::FireString(std::string_view data) { Send(data); }

// Carries no "location", only the failed address, the error text and the retry count. DownloadFail
// sends a separate event without details.
void AnalyticHelper::DownloadFailed(const std::string& downloadUrl, const std::string& error, int count) {
    AnalyticsParams param;
    param.Set("url", downloadUrl);
    param.Set("error", error);
    param.Set("retry_times", count);
    Send("download_failed_new", param);
}

void AnalyticHelper::VideoAds(Click_Show ci, std::string_view rewardType) {
    AnalyticsParams param = DefaultParam(true);
    param.Set("reward", std::string(rewardType));
    // The event name is assembled from the enum value's name, so renaming a Click_Show value also
    // renames the reported event.
    Send("videoads_" + ToName(ci), param);
    // The counters are static and go up even when Send dropped the event. Click and show are also
    // passed to AppsFlyer, finish is only counted, and request does neither.
    switch (ci) {
    case Click_Show::click:
        userProperties.videoads_click += 1;
        AppsFlyerInit::TrackAd(AppsFlyerInit::KEY::video_ads_click);
        break;
    case Click_Show::show:
        userProperties.videoads_show += 1;
        AppsFlyerInit::TrackAd(AppsFlyerInit::KEY::video_ads);
        break;
    case Click_Show::finish:
        userProperties.videoads_finish += 1;
        break;
    case Click_Show::request:
        break;
    }
}

// Also reached through DataLinks::SongStart when AchievementData sets its SONG_START counter, so
// calling it directly as well would report one start twice. Song_End is wired the same way.
void AnalyticHelper::Song_Start(const AnalyticSong& song) { Send("song_start", SongParam(song, true)); }

void AnalyticHelper::Song_End(const AnalyticSong& song) { Send("song_end", SongParam(song, true)); }

// Sends the song's parameters with progress and score at the revive, but none of the combo, star
// or currency figures that belong to a finished run.
void AnalyticHelper::Song_Revive(const AnalyticSong& song, float progress, int score, int reviveTime) {
    AnalyticsParams param = SongParam(song, true);
    SetProgress(param, progress);
    param.Set("score", score);
    param.Set("revive_time", reviveTime);
    Send("song_revive", param);
}

void AnalyticHelper::Song_Result(const AnalyticSong& song, int comboMax, int mistery, float progress, int score,
                                 int star, int gold) {
    Send("song_result", ResultParam(song, comboMax, mistery, progress, score, star, gold));
}

void AnalyticHelper::Song_Fail(const AnalyticSong& song, int comboMax, int mistery, float progress, int score,
                               int star, int gold, const std::string& obstacle) {
    // Starts from the full result set, so a failed run can be compared with a song_result event
    // field by field.
    AnalyticsParams param = ResultParam(song, comboMax, mistery, progress, score, star, gold);
    param.Set("challenge", "");
    param.Set("obstacle", obstacle);
    Send("song_fail", param);
}

void AnalyticHelper::Song_Try(const AnalyticSong& song) {
    // Built from DefaultParam instead of SongParam, so a try reports neither level nor unlock
    // type. Song_Try_Replay does the same.
    AnalyticsParams param = DefaultParam(true);
    param.Set("name", song.Path);
    Send("song_try", param);
}

void AnalyticHelper::Song_Try_Replay(const AnalyticSong& song) {
    AnalyticsParams param = DefaultParam(true);
    param.Set("name", song.Path);
    Send("song_try_replay", param);
}

// This event and the three after it are sent bare, without even a "location".
void AnalyticHelper::Tutorial() { Send("tutorial"); }
void AnalyticHelper::Tutorial_Start() { Send("tutorial_start"); }
void AnalyticHelper::Tutorial_Finish() { Send("tutorial_finish"); }
void AnalyticHelper::WrongTouchPlay() { Send("wrong_touch_play"); }

void AnalyticHelper::Item_Buy(const std::string& name, const std::string& type, float value, Currency getType) {
    AnalyticsParams param = DefaultParam(true);
    param.Set("name", name);
    param.Set("type", type);
    param.Set("value", value);
    // Keeps the enum name's own letter case, unlike Currency_Income, which sends its currency in
    // lower case; queries across both events must allow for that.
    param.Set("get_type", ToName(getType));
    Debug::Log(AnalyticsParams::ToText(value) + " " + ToName(getType));
    Send("item_buy", param);
}

void AnalyticHelper::Currency_Income(Currency currency, const std::string& source, int value) {
    AnalyticsParams param = DefaultParam(true);
    // Lower-cased here, at the point of sending, so callers pass the plain enum value.
    param.Set("type", Lower(ToName(currency)));
    param.Set("source", source);
    param.Set("value", value);
    Send("currency_income", param);
}

void AnalyticHelper::Item_Usage(const std::string& name, const std::string& type) {
    AnalyticsParams param = DefaultParam(true);
    param.Set("name", name);
    param.Set("type", type);
    Send("item_usage", param);
}

void AnalyticHelper::Button_Click(const std::string& name) {
    // The location is read at the moment of the call, so report a click before the handler
    // switches screen or popup, or it is credited to the new one.
    AnalyticsParams param = DefaultParam(true);
    param.Set("name", name);
    Send("button_click", param);
}

void AnalyticHelper::MisteryBoxPrompt(const AnalyticSong& song, float progress) {
    // The false leaves "unlock" out; the other mystery box events do the same through MisteryBox.
    AnalyticsParams param = SongParam(song, false);
    SetProgress(param, progress);
    Send("mistery_box_prompt", param);
}

// Common body of the open, double and preview events, which differ only in name. Both gift pairs
// are sent as given, so a caller with a single gift still has to supply values for the second.
void AnalyticHelper::MisteryBox(std::string_view name, const AnalyticSong& song, float progress,
                                const std::string& gift1, int quant1, const std::string& gift2, int quant2) {
    AnalyticsParams param = SongParam(song, false);
    SetProgress(param, progress);
    param.Set("gift_1", gift1);
    param.Set("quant_1", quant1);
    param.Set("gift_2", gift2);
    param.Set("quant_2", quant2);
    Send(name, param);
}

void AnalyticHelper::MisteryBoxOpen(const AnalyticSong& song, float progress, const std::string& gift1, int quant1,
                                    const std::string& gift2, int quant2) {
    MisteryBox("mistery_box_open", song, progress, gift1, quant1, gift2, quant2);
}

void AnalyticHelper::MisteryBoxDouble(const AnalyticSong& song, float progress, const std::string& gift1, int quant1,
                                      const std::string& gift2, int quant2) {
    MisteryBox("mistery_box_double", song, progress, gift1, quant1, gift2, quant2);
}

void AnalyticHelper::MisteryBoxPreview(const AnalyticSong& song, float progress, const std::string& gift1, int quant1,
                                       const std::string& gift2, int quant2) {
    MisteryBox("mistery_box_preview", song, progress, gift1, quant1, gift2, quant2);
}

void AnalyticHelper::ClaimMusicEvent(int step) {
    AnalyticsParams param = DefaultParam(true);
    param.Set("step", step);
    Send("claim_music_event", param);
}

void AnalyticHelper::MusicEventClickBanner() { Send("music_event_click_banner"); }
void AnalyticHelper::MusicEventClickSong() { Send("music_event_click_song"); }
void AnalyticHelper::MusicEventClickTry() { Send("music_event_click_try"); }
void AnalyticHelper::MusicEventShowBanner() { Send("music_event_show_banner"); }

void AnalyticHelper::MusicEventUnlockEventSong(const std::string& songName) {
    // The log line appears even when no instance exists and Send drops the event. Besides direct
    // calls, this is reached through the DataLinks callback installed in Awake.
    Debug::Log("MusicEventUnlockEventSong " + songName);
    AnalyticsParams param = DefaultParam(true);
    param.Set("name", songName);
    Send("music_event_unlock_song", param);
}

void AnalyticHelper::ChallengeClick() { Send("challenge_click"); }
void AnalyticHelper::ChallengePlayClick() { Send("challenge_play_click"); }
void AnalyticHelper::ChallengeDoubleClick() { Send("challenge_double_click"); }

void AnalyticHelper::ChallengeResult(const std::string& name, int stage) {
    AnalyticsParams param = DefaultParam(true);
    param.Set("name", name);
    param.Set("stage", stage);
    Send("challenge_result", param);
}

// No "location" is added, since the name being reported is itself the place, as when
// SetCurrentLocation calls it.
void AnalyticHelper::Screen(const std::string& name) {
    AnalyticsParams param;
    param.Set("item_name", name);
    Send("screen", param);
}

void AnalyticHelper::NeedMore(const std::string& type) {
    // Starts from an empty set, so neither this event nor screen_result tells where it happened.
    AnalyticsParams param;
    param.Set("name", type);
    Send("needmore", param);
}

void AnalyticHelper::ScreenResult(const std::string& type) {
    AnalyticsParams param;
    param.Set("name", type);
    Send("screen_result", param);
}

void AnalyticHelper::Level_Up(int value) {
    AnalyticsParams param = DefaultParam(true);
    param.Set("value", value);
    Send("level_up", param);
}

void AnalyticHelper::DownloadFail() { Send("download_fail"); }

void AnalyticHelper::Share(const AnalyticSong& song) {
    AnalyticsParams param = SongParam(song, true);
    // A fixed value naming this application, not the target the song was shared to.
    param.Set("app", AppIdentifier);
    Send("share", param);
}
