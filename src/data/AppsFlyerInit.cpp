/*
 * Turns game moments into short event names and hands them to AnalyticHelper. The Track methods
 * build a name from the key's table entry, some with a suffix for a count, and pass it to
 * LogEvent, which in test mode only writes it to the log. The counts behind the advert suffixes
 * live in PlayerPrefs, so they carry on across app starts.
 */
#include "data/AppsFlyerInit.h"

#include "core/GSetting.h"
#include "data/AnalyticHelper.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/store/PlayerPrefs.h"

void AppsFlyerInit::Load(const PrefabNode& node, Resolver& resolver) {
    Component::Load(node, resolver);
    appsFlyerKey = node.GetString("appsFlyerKey", appsFlyerKey);
}

void AppsFlyerInit::Awake() {
    if (!instance) {
        instance = this;
        DontDestroyOnLoad(gameObject());
    } else if (instance.get() != this) {
        Destroy(gameObject());
    }
}

void AppsFlyerInit::TrackEvent(KEY k) { LogEvent(ToName(k)); }

void AppsFlyerInit::TrackAd(KEY k) {
    const std::string name = ToName(k);
    LogEvent(name);
    // The counter moves on in test mode too, because it is raised before LogEvent looks at the
    // mode.
    LogEvent(name + "_" + GetCountNumber(name, 5, 15));
}

void AppsFlyerInit::TrackAdBanner(KEY k) { LogEvent(ToName(k)); }

void AppsFlyerInit::TrackSession(int session) {
    const std::string name = ToName(KEY::new_session);
    // Session 10 gives "new_session_10", session 11 and later "new_session_N".
    LogEvent(name + "_" + (session <= 10 ? std::to_string(session) : std::string("N")));
}

void AppsFlyerInit::TrackLvl() {
    AnalyticHelper* helper = AnalyticHelper::instance.get();
    if (!helper) {
        Debug::LogWarning("AppsFlyerInit: TrackLvl without the analytics helper; nothing sent");
        return;
    }
    TrackLvl(AnalyticReadings::Read(helper->readings.unlockedSongCount),
             AnalyticReadings::Read(helper->readings.songCount));
}

void AppsFlyerInit::TrackLvl(int unlockedCount, int songCount) {
    const std::string name = ToName(KEY::new_lvup);
    // One less than the unlocked songs: 4 unlocked songs give "new_lvup_3".
    const int n = unlockedCount - 1;
    if (n <= 10) {
        LogEvent(name + "_" + std::to_string(n));
    } else if (unlockedCount == songCount - 1) {
        LogEvent(name + "_maxminus2");
    } else if (n == songCount) {
        LogEvent(name + "_max");
    }
}

std::string AppsFlyerInit::GetCountNumber(std::string_view k, int N, int max) {
    const std::string key = CountPrefix + std::string(k);
    const int c = PlayerPrefs::GetInt(key, 0) + 1;
    PlayerPrefs::SetInt(key, c);
    if (c < 2) return "1";
    if (c > max) return "N";
    if (k == ToName(KEY::new_session)) return std::to_string(c);
    if (N <= 0) return std::to_string(c);
    // With N = 5 and max = 15, counts 2 to 4 give "5", counts 5 to 9 give "10", and 16 has already
    // left as "N".
    return std::to_string((c / N + 1) * N);
}

void AppsFlyerInit::LogEvent(std::string_view eventName) {
    if (GSetting::IsTest) {
        Debug::Log("AppflyerEvent: " + std::string(eventName));
        return;
    }
    AnalyticHelper::FireString(eventName);
}
