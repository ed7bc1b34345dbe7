/*
 * Empties the whole table of links in one go. The entries are static, so a callback left set would
 * still be called after its owner is gone or in the next test; an entry added to the class needs
 * its line here too.
 */
#include "data/DataLinks.h"

void DataLinks::Reset() {
    ShowCurrency = nullptr;
    ShowLiveCountDown = nullptr;
    ShowAchievementNotice = nullptr;
    ShowNoticeMessage = nullptr;
    LoadResourceDone = nullptr;
    HideOverlay = nullptr;
    ShowReceiveSpecialAtHome = nullptr;
    HomeLoadChallenge = nullptr;
    HomeLoadSong = nullptr;
    SongDataLoaded = nullptr;
    ShopDataLoaded = nullptr;
    AchievementDataLoaded = nullptr;
    SetMusicVolume = nullptr;
    SetSoundVolume = nullptr;
    SetBallTexture = nullptr;
    LoadLanguage = nullptr;
    ScheduleNotification = nullptr;
    InitializeOnlineUser = nullptr;
    TrackLevel = nullptr;
    MusicEventUnlockEventSong = nullptr;
    SongStart = nullptr;
    SongEnd = nullptr;
}
