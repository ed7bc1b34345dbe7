#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class Button;
class GameObject;
class Image;
class RawImage;
class RectTransform;
class ScrollRect;
class SongObject;
class Text;
class Transform;

// The controller of the home scene "1.Home": the three panels (shop, home, settings) behind their
// tabs, the song list built from the catalogue as pooled rows, the last played song with its
// replay buttons, and on arrival the once-per-visit steps (daily gift, the day's challenge, rate
// prompt, update prompt, achievement reminders, the copy of the built-in charts). Every start of a
// song from the home screen ends in PlaySong. Rows, rewards and the screen service call it
// through Instance, which is empty outside the home scene.
class HomeController : public Component {
public:
    static inline Handle<HomeController> Instance;

    static constexpr float songItemHeight = 275.0f;
    static constexpr float songItemDistance = 15.0f;
    static constexpr float rowStep = songItemHeight + songItemDistance;
    static constexpr float achievementClaimMaxTimer = 3.0f;
    static constexpr int poolSize = 40;
    static constexpr int builtInChartCount = 40;

    // Set in the scene. Sprites are "atlas/sprite" names; uiAtlas is the atlas the rows and other
    // windows look sprites up in by name.
    std::string ActiveHome, Activeshop, ActiveSetting, dehome, desshop, desetting;
    std::string uiAtlas;
    Handle<Image> Background;
    Handle<Button> btnPlay;
    Handle<GameObject> objHead, objHeadLoggedIn, objGroupBtn;
    Handle<Button> btnFreeItem, btnAchievement, btnFreeItemLoggedIn, btnAchievementLoggedIn;
    Handle<Button> btnLetgo, btnCD, btnChallenge, btnNoteEvent;
    Handle<Text> lastSongName;
    Handle<Button> btnHome, btnShop, btnSettings;
    Handle<GameObject> homeTrans, shopTrans, settingTrans;
    Handle<ScrollRect> levelScroll;
    Handle<GameObject> songPrefab;
    Handle<GameObject> achievementClaimDot;
    Handle<Text> achievementCount;
    Handle<RawImage> sprAvatar;

    // Run time.
    Handle<RectTransform> viewPort, contents, headItem;
    std::vector<Handle<SongObject>> allSongItem;
    bool isLoadingItem = false;
    bool isLoadListSongDone = false;
    float levelListHeight = 0.0f;
    float startY = 0.0f;
    bool isMoving = false;
    Handle<GameObject> currentCenter;
    std::string lastSongId;
    bool isLoadLastSong = false;
    bool hasAchievementClaim = false;
    float achievementClaimTimer = achievementClaimMaxTimer;
    bool isSendShowBanner = false;
    // A song is starting (the scene switch is under way): rows take no further payment or start.
    bool isStartingSong = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void LoadSong(bool isFirst);
    SongObject* LoadSongById(int id);
    void ScrollMoved(float position);
    void PlaySong(const std::string& songPath, bool isWasteLive);
    void PlaySong(const std::string& songPath);
    void BuySong(const std::string& songPath);
    void LoadChallenge();
    void CheckHasAchivementClaim();
    void LoadLastSong();
    void BackupItem();
    void MoveToTreasureShop();
    void PlaySelectedSong();
    void Shake(Transform& target, float timer);

    void BtnPlay_Click();
    void BtnFreeItem_Click();
    void BtnAchievement_Click();
    void BtnChallenge_Click();
    void BtnNoteEvent_Click();
    void BtnLetgo_Click();
    void BtnHome_Click();
    void BtnShop_Click();
    void BtnSettings_Click();

    // The latest version of the configuration newer than this build's.
    static bool IsNewVersion();
    // Versions of two to four dot-separated integers, compared part by part from the left, a
    // missing part lower than any present one; nothing when either cannot be read.
    static std::optional<int> CompareVersions(const std::string& a, const std::string& b);
    // Whether the music-event banner heads the list.
    static bool IsBannerShown();
    // The list's rows: the catalogue's songs, and the banner when it shows.
    int RowCount() const;
    // The row built for this index, or nullptr.
    SongObject* RowById(int id) const;
    // This build's version text ("V" + it in the credits).
    static const char* ApplicationVersion();

    void Load(const PrefabNode& node, Resolver& resolver) override;

private:
    enum class Tab { Shop, Home, Settings };
    void SwitchTab(Tab tab);
    void MarkTab(Tab tab);
    void PlaceBackground();
    void PlaceRecordButton();
    void AttachHandlers();
    Sequence _LoadDailyReward();
    Sequence _IEMoveAllBin();
    Sequence _ClearMoving();
    Sequence _MoveToTreasureShop();
    Sequence _Shake(Handle<GameObject> target, float timer);
};
