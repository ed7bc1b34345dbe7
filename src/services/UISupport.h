#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Currency.h"
#include "services/VIDEOREWARD.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "services/NoticeMessageId.h"

class Achievement;
struct FileObjectItem;
class Image;
class ShopItem;
class Text;

// The persistent screen service, on the interface canvas that start-up makes and keeps across
// every scene: it switches scenes behind its loading screens (with the song-file check before the
// game scene), creates popups by name from their templates under "Prefabs/Popup/", shows notices,
// answers the back key, blocks input with its overlay while something is pending, carries the
// currency header with its fly-ins and grants shop rows, and runs tweens for windows that may go
// before their tween ends. Everyone reaches it through Instance.
class UISupport : public Component {
public:
    static inline Handle<UISupport> Instance;

    static constexpr std::string_view SCENE_HOME = "1.Home";
    static constexpr std::string_view SCENE_GAME = "2.Game";
    static constexpr std::string_view POPUP_PAUSE = "PauseGame";
    static constexpr std::string_view POPUP_NOTICE = "NoticeMessage";
    static constexpr std::string_view POPUP_CONTINUE_PLAY = "ContinuePlay";
    static constexpr std::string_view POPUP_CHOOSE_LANGUAGE = "ChooseLanguage";
    static constexpr std::string_view POPUP_IMPORT_MUSIC = "ImportMusic";
    static constexpr std::string_view POPUP_DELETE_SONG = "DeleteSong";
    static constexpr std::string_view POPUP_ACHIEVEMENT_UNLOCK = "AchievementUnlock";
    static constexpr std::string_view POPUP_ACHIEVEMENT_NOTICE = "AchievementNotice";
    static constexpr std::string_view POPUP_RECEIVE_CURRENCY = "ReceiveCurrency";
    static constexpr std::string_view POPUP_RECEIVE_SPECIAL = "ReceiveSpecial";
    static constexpr std::string_view POPUP_RATE_US = "RateUs";
    static constexpr std::string_view POPUP_FORCE_UPDATE = "ForceUpdate";
    static constexpr std::string_view POPUP_SYSTEM_NOTICE = "SystemMessage";
    static constexpr std::string_view POPUP_UNLOCK_EVENT_SONG = "UnlockEventSong";
    static constexpr std::string_view POPUP_NOTE_EVENT_UI = "NoteEventUI";
    static constexpr std::string_view POPUP_NOTE_EVENT_TRY = "NoteEventTry";
    static constexpr std::string_view POPUP_CREDIT = "Credit";
    // Every popup the factory knows, in the order above (tests open each).
    static const std::vector<std::string_view>& PopupNames();

    // --- What the rooms above give the service at start (their registration functions)
    // A popup opened by name: when it may open here, and its first call once it is made. Each
    // window's room registers its own; a name registered again replaces the entry.
    using PopupCondition = bool (*)(const UISupport&);
    static void RegisterPopup(std::string_view name, PopupCondition canOpen, void (*init)(GameObject& popup));
    template <class W>
    static void RegisterPopup(std::string_view name, PopupCondition canOpen) {
        RegisterPopup(name, canOpen, [](GameObject& popup) {
            if (W* window = popup.GetComponent<W>()) window->Init();
        });
    }
    static bool OpensAnywhere(const UISupport&) { return true; }
    // At home: the home scene is the active one.
    static bool OpensAtHome(const UISupport&);
    // The popups the service fills in with more than a name. A notice's and the achievement
    // notice's answer false when the popup has no such window.
    struct Openers {
        std::function<bool(GameObject& popup, NoticeMessageId id)> noticeById;
        std::function<bool(GameObject& popup, const std::string& text)> noticeText;
        std::function<void(GameObject& popup, const std::string& text)> systemMessage;
        std::function<bool(GameObject& popup, const Achievement* achievement)> achievementNotice;
        std::function<void(GameObject& popup, Currency earnType1, int earn1, int count1, Currency earnType2, int earn2, int count2)>
            receiveCurrency;
        std::function<void(GameObject& popup, Currency earnType, int earnId)> receiveSpecial;
    };
    static inline Openers openers;
    // What a handler did with the back key: not its window (the next one is asked), closed its
    // window (the other home windows are still asked), or done with the key (the run).
    enum class BackKeyAnswer { Pass, Closed, Taken };
    // Who answers the back key, in the order asked: the run wherever it is, then, at home only,
    // the home screen's windows. With none of those answering at home the key asks to quit.
    enum class BackKeySlot { Run, DailyGift, HomePanel, Achievements, Challenge, Leaderboard, CurrencyShop, Count };
    using BackKeyHandler = std::function<BackKeyAnswer(UISupport& ui)>;
    static void SetBackKey(BackKeySlot slot, BackKeyHandler handler);

    // Where a new popup's window starts, and the other sides (set when the service is created).
    static inline glm::vec3 topPos{0.0f};
    static inline glm::vec3 rightPos{0.0f};
    static inline glm::vec3 leftPos{0.0f};
    static inline glm::vec3 bottomPos{0.0f};

    // Found under the service's canvas when it is created.
    Handle<GameObject> popupParent;
    Handle<Image> BlackBackground;
    Handle<Text> LoadingText;
    Handle<Image> TutorialBackground;
    std::vector<Handle<Text>> tutorialLbs;
    std::vector<Handle<Image>> handSprs;
    Handle<Image> LoadingBg;
    Handle<Image> LoadingFill;
    Handle<Image> LoadingPin;
    Handle<Text> LbDownloading;
    Handle<Text> LbLoading;
    Handle<GameObject> objAdsSupport;

    // The currency header.
    Handle<GameObject> header;
    Handle<GameObject> liveBar;
    Handle<GameObject> goldBar;
    Handle<GameObject> diamondBar;
    Handle<Text> lbGold;
    Handle<Text> lbDiamon;
    Handle<Text> lbLive;
    Handle<Text> lbLiveCountDown;
    Handle<GameObject> livepanel;
    Handle<GameObject> coinpanel;
    Handle<GameObject> diamondpanel;

    // Run time.
    Handle<Image> currBackground;
    bool isLoadingResource = false;
    bool isPausePopupShow = false;
    bool isNeedGameResume = false;
    float musicTimer = 0.0f;
    int screenHeight = 1920;
    // The purpose of the rewarded video just asked for, and the song a video unlock is for.
    VIDEOREWARD videoReward = VIDEOREWARD::SKIPABLE;
    std::string videoUnlockLevel;
    // The next ShowCurrency is skipped, so the bars keep their figures until the icons land.
    bool isPassShowCurrency = false;
    // Start and end of the next fly-in, in effect-layer coordinates, and how many icons it sends.
    glm::vec3 sourcePos{0.0f};
    glm::vec3 targetPos{0.0f};
    int flatEffectCount = 1;
    // The music-file browser's row template (the browser's window hands it over when it is made).
    Handle<GameObject> fileObjectPrefab;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // --- Scenes
    // Switches to the scene behind the loading screen. A request while another switch is still
    // fading in or loading is dropped (logged): the screens never see a half-loaded scene.
    void LoadLevel(const std::string& scene);
    // The new scene is ready: the loading screen fades out.
    void LoadLevelDone();
    void CheckResource();
    // The song's files are ready: the game scene loads.
    void LoadResourceDone();
    void SetFillAmount(float amount);
    void SetTutorialAlpha(float alpha);
    // A switch is fading in, waiting for files or loading its scene.
    bool isSwitching() const { return phase_ != Phase::Idle; }
    void Resume();
    void PlayWithDelay(float delay);

    // --- Popups
    void ShowPopup(const std::string& name, float delay = 0.0f);
    void ShowNoticeMessage(NoticeMessageId id);
    void ShowNoticeMessage(const std::string& text);
    void ShowSystemMessage(const std::string& text);
    void ShowAchievementNotice(const Achievement* achievement = nullptr);
    void ShowReceiveCurrency(int earnType1, int earn1, int count1, int earnType2, int earn2, int count2);
    void ShowReceiveSpecial(int earnType, int earnId);
    void ShowOverlay();
    void HideOverlay();
    // The back key's action (Update calls it when the key goes down).
    void OnBackKey();

    // --- Header, fly-ins and granting
    void ReloadHeader();
    void ShowCurrency();
    void ShowLiveCountDown(const std::string& text, bool isInfinite);
    void PayShowReceiveCurrency(const ShopItem& item);
    void DailyShowReceiveCurrency();
    void AchievementShowReceiveCurrency(Currency currency, int count);
    // Grants a shop row; a one-time grant (a video's item) passes its claim key.
    void Pay(const ShopItem& item, const std::string& claimKey = {});
    // Credits a balance with the header held back until the icons land (let go again when the
    // credit is refused) and logs the income. False when nothing was paid.
    static bool CreditHeld(Currency currency, int amount, std::string_view source, std::string_view claimKey = {});
    void OnPayFinish(const ShopItem& item, const std::string& claimKey = {});
    // The income event of a shop row's grant, once for each shop on screen.
    static void AnnounceShopIncome(const ShopItem& item, int amount);
    void livebtn();
    void coinbtn();
    void diamondbtn();
    void rewardadshow(int no);
    // The bar of a currency (gold, diamonds or lives); nullptr for any other.
    GameObject* BarOf(Currency currency) const;
    // Sends count icons, a tenth of a second apart, from source to the bar's icon (the bar itself
    // when it has none). Returns where they land; nothing flies, and nullopt, for a currency with no bar.
    std::optional<glm::vec3> FlyToBar(Currency currency, glm::vec3 source, int count = 1);
    // Where an interface object sits in effect-layer coordinates.
    static glm::vec3 EffectPosOf(const Transform& object);

    // --- Tweens; each runs on the service, so it outlives the window that asked for it.
    void MoveToPos(Transform& target, glm::vec3 position, float timer);
    void Move(Transform& target, glm::vec3 from, glm::vec3 to, float timer);
    void MoveRectAnimation(Transform& target, glm::vec3 source, glm::vec3 destination, float timer);
    void Scale(Transform& target, float scaleFrom, float scaleTo, float timer);
    void Fade(Image& image, float alphaFrom, float alphaTo, float timer);
    void FadeText(Text& text, float alphaFrom, float alphaTo, float timer);
    void Rotate(Transform& target, glm::vec3 from, glm::vec3 to, float timer);
    void ChangeTextSize(Text& text, int startSize, int endSize, float timer);
    // Turns the object about z around its rest angle for timer seconds. A shake of an object that
    // is still shaking takes over from it, starting from the same rest angle.
    void Shake(Transform& target, float timer);
    void ScaleAnimation(Transform& target, float startScale, float endScale, float timer);

    // --- Utilities
    static glm::vec4 GetRGBColor(float r, float g, float b, float a);
    // True with the given chance: a uniform integer in 0..99 below percent.
    static bool RandomByPercent(int percent);
    static float FloadRandom(float min, float max);
    static std::string GetPersistentPath();
    static std::string GetStreamingPath();
    static std::string GetLanguage(int language);
    // Copies a file of this device with plain file operations, a frame later. While the music
    // import runs, its popup hears of the outcome (OnCopyDone, ImportFailed).
    void CopyFile(const std::string& sourcePath, const std::string& desPath);
    void PrepareShowFileSelector(float waitTime);
    // One row of the music-file browser from the row template's pool, placed under parent.
    void CreateFileObjectItem(const FileObjectItem& item, Transform& parent, float x, float y, float z, const std::string& name);
    void ShareScreenShot();
    void OnShareScreenDone();

    // "screenHeight". The layers are found by their names when the service is created.
    void Load(const PrefabNode& node, Resolver& resolver) override;

private:
    enum class Phase { Idle, FadingIn, WaitingForFiles, Loading };

    Sequence _LoadLevel(std::string scene, float timer);
    Sequence _LoadLevelDone(float timer);
    Sequence _ShowPopup(std::string name, float delay);
    Sequence _PlayWithDelay(float delay);
    Sequence _ShowReceiveCurrency(float delay, glm::vec3 target, glm::vec3 source, GameObject* bar, Currency currency);
    Sequence _CopyFile(std::string sourcePath, std::string desPath);
    Sequence _PrepareShowFileSelector(float waitTime);
    Sequence _ShareScreenShot();
    void SetBackgroundAlpha(float alpha);
    void FitLoadingScreen(Image* screen);
    void FindLayers();
    // The header's bars open their free panels; each panel's watch button asks for its video.
    void BindFreePanels();
    void RefreshSwitch();
    void FlyIcons(int count, glm::vec3 target, glm::vec3 source, Currency currency);
    void StartLoad(const std::string& scene);
    // A popup from its template under popupParent, stretched over it; nullptr (logged) when the
    // template is missing.
    GameObject* CreatePopup(std::string_view name, float scale);

    BackKeyAnswer AskBackKey(BackKeySlot slot);

    struct PopupEntry {
        PopupCondition canOpen;
        void (*init)(GameObject&);
    };
    static inline std::map<std::string, PopupEntry, std::less<>> popups_;
    static inline std::array<BackKeyHandler, static_cast<size_t>(BackKeySlot::Count)> backKeys_;

    Phase phase_ = Phase::Idle;
    int loadCountAtRequest_ = 0;
    SequenceHandle fadeIn_;
    SequenceHandle fadeOut_;
};
