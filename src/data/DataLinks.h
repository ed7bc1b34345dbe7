#pragma once
#include "core/Currency.h"
#include "core/Language.h"
#include "core/LinkTable.h"

#include <functional>
#include <string>
#include <vector>

class Achievement;
class Song;

// The calls the player data and its tables make into rooms that stand above them: the screen
// service, the home screen, start-up, the music and effect players, the run's resources, the
// notification scheduler, localization, analytics and the online user. Each room fills in its
// entries when its single instance is created and empties them when it goes; an empty entry is
// skipped, just as the call is skipped when its target does not exist. Main thread only.
class DataLinks : public LinkTable {
public:

    // Screen service (UISupport): the currency header, the lives countdown, the achievement notice
    // (the single reached achievement, or nullptr for the general form).
    static inline std::function<void()> ShowCurrency;
    static inline std::function<void(const std::string& text, bool unlimited)> ShowLiveCountDown;
    static inline std::function<void(const Achievement* single)> ShowAchievementNotice;
    // Screen service: a notice with a free text; the song's files are ready (the game scene loads).
    static inline std::function<void(const std::string& text)> ShowNoticeMessage;
    static inline std::function<void()> LoadResourceDone;
    // Screen service: the input-blocking overlay taken away.
    static inline std::function<void()> HideOverlay;
    // Set only while the home screen exists: the item-received popup for a new ball or road, and
    // the refresh of its challenge button.
    static inline std::function<void(Currency type, int id)> ShowReceiveSpecialAtHome;
    static inline std::function<void()> HomeLoadChallenge;
    // Set only while the home screen exists: its song list is built again (a newer table came).
    static inline std::function<void()> HomeLoadSong;

    // Start-up (InitController): the three tables report that they are loaded.
    static inline std::function<void()> SongDataLoaded;
    static inline std::function<void()> ShopDataLoaded;
    static inline std::function<void()> AchievementDataLoaded;

    // Music player volume (0 or 1) and sound-effect volume (0 or 0.3).
    static inline std::function<void(float)> SetMusicVolume;
    static inline std::function<void(float)> SetSoundVolume;
    // The run's resource holder loads a ball's look: four textures, four front and four side sprites.
    static inline std::function<void(const std::vector<std::string>& textures, const std::vector<std::string>& front,
                                     const std::vector<std::string>& side)>
        SetBallTexture;

    // Localization reads the table the downloader provides for the language.
    static inline std::function<void(Language)> LoadLanguage;
    // The notification scheduler plans the local notifications.
    static inline std::function<void()> ScheduleNotification;
    // The configuration service hears that the configuration table is loaded.
    static inline std::function<void()> ConfigurationGameLoaded;
    // The online user service starts.
    static inline std::function<void()> InitializeOnlineUser;

    // Analytics: the level-up attribution event, the event song won, a song started and finished.
    static inline std::function<void(const std::string& path)> TrackLevel;
    static inline std::function<void(const std::string& name)> MusicEventUnlockEventSong;
    static inline std::function<void(const Song&)> SongStart;
    static inline std::function<void(const Song&)> SongEnd;

    // Empties every entry (tests, and the app before it wires the rooms).
    static void Reset();
};
