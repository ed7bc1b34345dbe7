#pragma once
#include "core/Achievement.h"
#include "core/Challenge.h"
#include "core/GameMode.h"
#include "core/LineMode.h"
#include "core/ShopItem.h"
#include "core/Song.h"
#include "platform/engine/Handle.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class GameObject;

// The process-wide state every scene shares: build switches, screen metrics, the selected song
// and how the next run is played, the ball palette, and the day's challenge and music-event
// state. Start-up copies the build switches in, then calls Init once; after that each field keeps
// the last value a screen or the run wrote. Main thread only.
class GSetting {
public:
    GSetting() = delete;

    // Build switches, copied by start-up from its scene object before Init.
    static inline bool IsRelease = false;
    static inline bool IsTest = false;
    static inline bool IsDisableEndlessMode = false;
    static inline bool IsGodMode = false;
    static inline bool IsUseContentTool = false;
    static inline bool IsShowTimeInRoad = false;
    static inline bool IsForScreenRecord = false;
    static inline bool IsActiveCameraRadius = false;
    static inline bool IsActiveRemoteCurvature = false;
    static inline bool IsActiveAds = false;
    static inline bool IsActiveNoteEvent = false;
    static inline bool IsActiveTouchTip = false;
    static inline bool IsActiveLOD = false;
    static inline bool IsActiveCgRecord = false;
    static inline int MaxThemeId = 7;
    static inline bool IsTestRemote = false;
    static inline bool IsActiveFacebook = false;
    static inline bool IsActiveBunnyEar = false;
    // A content-tool switch is pending (settings and credits screens).
    static inline bool IsInitContentTool = false;

    // Screen metrics against the 1080 x 1920 reference; see SetScreenMetrics.
    static inline float ScreenHeight = 1920.0f;
    static inline float ScreenWidth = 0.0f;
    static inline float WidthRatio = 0.0f;
    static inline float ScreenRatio = 0.0f;
    // Parking places of panels that slide in and out.
    static inline glm::vec3 LeftPos{0.0f};
    static inline glm::vec3 RightPos{0.0f};
    static inline glm::vec3 TopPos{0.0f};
    static inline glm::vec3 BottomPos{0.0f};

    // Selection and run state.
    static inline int StartPlayTime = 0;
    static inline bool IsFirstPlay = false;
    static inline ::GameMode GameMode = ::GameMode::NORMAL;
    static inline int SelectedId = 0;
    static inline std::string SelectedPath;
    static inline ::LineMode LineMode = ::LineMode::THREE;
    static inline float SongLength = 0.0f;
    static inline bool IsTryPlay = false;
    static inline int TryPlayCount = 0;
    // The data folder's "Songs" folder, set by start-up.
    static inline std::string SongPath;
    // The first song with a level other than -1; its files ship with the game. The song table
    // sets it on load; until then it names the packaged first song.
    // The same song is the first day's challenge and the song the two JINGLE_BELL counters watch.
    static constexpr std::string_view BuiltInFirstSong = "jingle_bells.mp3";
    static inline std::string FirstSong{BuiltInFirstSong};
    static inline int DefaultBall = 0;
    static inline std::vector<int> SpecialBalls;

    // Palette and road-object constants, set by Init. Colors and ListColor stay empty until then.
    static inline int ColorCount = 4;
    static inline std::vector<glm::vec4> Colors;
    static inline std::vector<glm::vec4> ListColor;
    static inline float RunColorTrapSpeed = 10.0f;
    static inline float Intensity = 1.0f;
    static inline float ShadownAlpha = 0.5f;
    static inline bool IsNeedShowTreasureShop = false;
    static inline bool IsCanShowForceUpdate = true;

    // The catalogues, each replaced whole by its loader; the online copies are the last downloaded
    // tables (server versions).
    static inline std::vector<Song> ListSong;
    static inline std::vector<Song> ListSongOnline;
    static inline std::vector<ShopItem> ListShopItem;
    static inline std::vector<ShopItem> ListShopItemOnline;
    static inline std::vector<Achievement> ListAchievement;
    static inline std::vector<Achievement> ListAchievementOnline;

    // The rows of the music-file browser now handed out from the pool (empty after Init).
    static inline std::vector<Handle<GameObject>> AllFileObject;

    // Day's challenge and music event.
    // The saved challenge of the day's challenge song, a record of PlayerData::ListChallenged that
    // the challenge window edits in place before it has the list saved. The home screen sets it
    // on arrival (PlayerData::GetCurrChallenge); it is valid until that list is next rebuilt.
    static inline Challenge* CurrentChallenge = nullptr;
    // The music event's current song; none after Init.
    static inline std::optional<Song> EventSongUnlocking;
    static inline bool IsShowChallengeFirstLoginDay = false;
    static inline bool isEventNote = false;
    static inline double NoteEventStartTime = 0.0;
    static inline double NoteEventEndTime = 0.0;
    static inline std::string NoteEventUnlockSong;

    // Table files under the persistent data folder.
    static constexpr std::string_view SONG_CONFIG_FILE = "songconfig.csv";
    static constexpr std::string_view SHOP_CONFIG_FILE = "shopconfig.csv";
    static constexpr std::string_view ACHI_CONFIG_FILE = "achievementconfig.csv";

    // Called once by start-up after it has copied the build switches. Resets the run state and
    // builds the palette; leaves the build switches, screen metrics and catalogues alone.
    static void Init();

    // Screen metrics from the device's pixel size (start-up calls it).
    static void SetScreenMetrics(int pixelWidth, int pixelHeight);

    // A colour from 0-255 components.
    static glm::vec4 GetRGBColor(float r, float g, float b, float a);
    // The catalogue entry at SelectedId; null when SelectedId is outside ListSong.
    static const Song* SelectedSong();
};
