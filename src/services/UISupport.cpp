/*
 * Switches scenes behind a loading screen and opens popups over the active scene. LoadLevel fades
 * a screen in; the game scene then waits for its song files while other scenes load at once, and
 * LoadLevelDone fades the screen out. The field phase_ tells how far a switch has come (FadingIn,
 * WaitingForFiles for the game scene, Loading, then Idle), and the switch methods log and ignore
 * calls that do not fit it. Update brings the phase up to date, shows download progress and passes
 * on the back key. The DataLinks functions that Awake sets lead to the one instance until
 * OnDestroy clears them.
 */
#include "services/UISupport.h"

#include <array>

#include "core/GSetting.h"
#include "core/LinkTable.h"
#include "data/DataLinks.h"
#include "data/FileDownloader.h"
#include "data/PlayerData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/PrefabNode.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/render/RenderAssets.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tween.h"
#include "services/GameTime.h"
#include "services/SuperpoweredSDK.h"
#include "services/WindowLinks.h"
#include "data/AchievementData.h"
#include "services/SceneWindow.h"
#include "services/UIParts.h"

namespace {

// Finds a part by its path below root. Only a missing object is logged; an object that lacks the
// component T gives an empty handle without a warning.
template <class T>
Handle<T> FindIn(const Transform& root, std::string_view path) {
    Transform* found = root.Find(path);
    if (!found) {
        Debug::LogWarning("UISupport: no " + std::string(path));
        return {};
    }
    // GameObject is not a component, so it is taken directly; if constexpr keeps the GetComponent
    // branch from being compiled for it.
    if constexpr (std::is_same_v<T, GameObject>) {
        return Handle<GameObject>(&found->gameObject());
    } else {
        return Handle<T>(found->gameObject().GetComponent<T>());
    }
}

} // namespace

// A second registration under the same name replaces the first. Both functions must be non-null,
// as _ShowPopup calls them without a check.
void UISupport::RegisterPopup(std::string_view name, PopupCondition canOpen, void (*init)(GameObject& popup)) {
    popups_.insert_or_assign(std::string(name), PopupEntry{canOpen, init});
}

// A condition for RegisterPopup: the popup opens only while the home scene is active.
bool UISupport::OpensAtHome(const UISupport&) { return SceneManager::activeSceneName() == SCENE_HOME; }

// Replaces the slot's handler. An empty one makes the slot answer Pass again, and a slot beyond
// the table makes at() throw.
void UISupport::SetBackKey(BackKeySlot slot, BackKeyHandler handler) { backKeys_.at(static_cast<size_t>(slot)) = std::move(handler); }

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. Being listed here does not make a popup open by name: _ShowPopup looks in popups_,
// which RegisterPopup fills.
const std::vector<std::string_view>& UISupport::PopupNames() {
    static const std::vector<std::string_view> names{
        POPUP_PAUSE, POPUP_NOTICE, POPUP_CONTINUE_PLAY, POPUP_CHOOSE_LANGUAGE, POPUP_IMPORT_MUSIC,
        POPUP_DELETE_SONG, POPUP_ACHIEVEMENT_UNLOCK, POPUP_ACHIEVEMENT_NOTICE, POPUP_RECEIVE_CURRENCY,
        POPUP_RECEIVE_SPECIAL, POPUP_RATE_US, POPUP_FORCE_UPDATE, POPUP_SYSTEM_NOTICE, POPUP_UNLOCK_EVENT_SONG,
        POPUP_NOTE_EVENT_UI, POPUP_NOTE_EVENT_TRY, POPUP_CREDIT};
    return names;
}

void UISupport::Load(const PrefabNode& node, Resolver& resolver) {
    Component::Load(node, resolver);
    // The member's present value serves as the fallback when the node does not set one.
    screenHeight = node.GetInt("screenHeight", screenHeight);
}

// ---------------------------------------------------------------------------------------------
// Creation

void UISupport::Awake() {
    // Written by the run's ball picture; a new session starts without it.
    WindowLinks::Call(WindowLinks::NewSession);
    if (!Instance) Instance = this;
    // A later copy stops here without touching the links; Start, Update and OnDestroy make the
    // same test, so it stays idle.
    if (Instance.get() != this) return;
    // Only a root object is marked to survive scene loads; under a parent, its lifetime is that of
    // the parent.
    if (!transform().parent()) DontDestroyOnLoad(gameObject());
    // Each position lies one 1080 x 1920 screen away from the centre on its side; _ShowPopup puts
    // a popup's window at topPos.
    topPos = {0.0f, 1920.0f, 0.0f};
    rightPos = {1080.0f, 0.0f, 0.0f};
    leftPos = {-1080.0f, 0.0f, 0.0f};
    bottomPos = {0.0f, -1920.0f, 0.0f};
    FindLayers();
    BindFreePanels();
    // The links look the instance up at each call rather than capture this, so none of them can
    // hold a pointer to a destroyed service.
    DataLinks::ShowCurrency = [] {
        if (UISupport* ui = Instance.get()) ui->ShowCurrency();
    };
    DataLinks::ShowLiveCountDown = [](const std::string& text, bool unlimited) {
        if (UISupport* ui = Instance.get()) ui->ShowLiveCountDown(text, unlimited);
    };
    DataLinks::ShowAchievementNotice = [](const Achievement* single) {
        if (UISupport* ui = Instance.get()) ui->ShowAchievementNotice(single);
    };
    DataLinks::ShowNoticeMessage = [](const std::string& text) {
        if (UISupport* ui = Instance.get()) ui->ShowNoticeMessage(text);
    };
    DataLinks::LoadResourceDone = [] {
        if (UISupport* ui = Instance.get()) ui->LoadResourceDone();
    };
    DataLinks::HideOverlay = [] {
        if (UISupport* ui = Instance.get()) ui->HideOverlay();
    };
}

void UISupport::FindLayers() {
    const Transform& root = transform();
    // The paths are part of the template's contract: renaming an object there leaves its handle
    // empty, and the code that uses the handle then skips that part.
    popupParent = FindIn<GameObject>(root, "PopupUI");
    BlackBackground = FindIn<Image>(root, "1.BlackBackground");
    LoadingText = FindIn<Text>(root, "1.BlackBackground/Loading");
    TutorialBackground = FindIn<Image>(root, "2.TutorialBackground");
    LoadingBg = FindIn<Image>(root, "2.TutorialBackground/Loading");
    LoadingFill = FindIn<Image>(root, "2.TutorialBackground/Loading/Fill");
    LoadingPin = FindIn<Image>(root, "2.TutorialBackground/Loading/Pin");
    LbDownloading = FindIn<Text>(root, "2.TutorialBackground/Label/LbDownloading");
    LbLoading = FindIn<Text>(root, "2.TutorialBackground/Label/LbLoading");
    // Emptied first, so that finding the layers again does not list a label twice.
    // SetTutorialAlpha fades every label in this list, LbDownloading and LbLoading included when
    // they are found under the same group.
    tutorialLbs.clear();
    if (Transform* labels = root.Find("2.TutorialBackground/Label")) {
        for (Text* text : labels->gameObject().GetComponentsInChildren<Text>(true)) tutorialLbs.emplace_back(text);
    }
    handSprs.clear();
    if (Transform* hands = root.Find("2.TutorialBackground/Hands")) {
        for (Image* image : hands->gameObject().GetComponentsInChildren<Image>(true)) handSprs.emplace_back(image);
    }
    // The two labels take turns: CheckResource shows the downloading one, and LoadResourceDone
    // swaps it for this one.
    UIParts::Show(LbLoading, false);
    objAdsSupport = FindIn<GameObject>(root, "AdsSupport");
    header = FindIn<GameObject>(root, "Header");
    liveBar = FindIn<GameObject>(root, "Header/LiveBar");
    goldBar = FindIn<GameObject>(root, "Header/GoldBar");
    diamondBar = FindIn<GameObject>(root, "Header/DiamondBar");
    lbLive = FindIn<Text>(root, "Header/LiveBar/Value");
    lbGold = FindIn<Text>(root, "Header/GoldBar/Value");
    lbDiamon = FindIn<Text>(root, "Header/DiamondBar/Value");
    lbLiveCountDown = FindIn<Text>(root, "Header/LiveBar/CountDown");
    livepanel = FindIn<GameObject>(root, "Header/LivePanel");
    coinpanel = FindIn<GameObject>(root, "Header/CoinPanel");
    diamondpanel = FindIn<GameObject>(root, "Header/DiamondPanel");
}

void UISupport::Start() {
    if (Instance.get() != this) return;
    Time::SetTargetFrameRate(60);
    FitLoadingScreen(BlackBackground.get());
    FitLoadingScreen(TutorialBackground.get());
}

void UISupport::FitLoadingScreen(Image* screen) {
    // Before start-up has measured the screen the template's full-screen stretch stays.
    if (!screen || GSetting::ScreenRatio <= 0.0f) return;
    RectTransform& rect = RectTransform::Of(screen->gameObject());
    // The limit equals 1920 / 1080. Up to it the screen spans its parent's width (anchors 0 to 1,
    // size delta 0) and gets an explicit height: a ratio of 1.5 gives 1.5 times
    // GSetting::ScreenHeight. Above it the axes swap, with full height and an explicit width.
    if (GSetting::ScreenRatio <= 1.7777778f) {
        rect.SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
        rect.SetSizeDelta({0.0f, GSetting::ScreenRatio * GSetting::ScreenHeight});
    } else {
        rect.SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
        rect.SetSizeDelta({GSetting::ScreenRatio * GSetting::ScreenWidth, 0.0f});
    }
    rect.SetAnchoredPosition({0.0f, 0.0f});
}

void UISupport::OnDestroy() {
    // Without this test a destroyed copy would clear the links that the living instance still
    // serves.
    if (Instance.get() != this) return;
    Instance = nullptr;
    DataLinks::ShowCurrency = nullptr;
    DataLinks::ShowLiveCountDown = nullptr;
    DataLinks::ShowAchievementNotice = nullptr;
    DataLinks::ShowNoticeMessage = nullptr;
    DataLinks::LoadResourceDone = nullptr;
    DataLinks::HideOverlay = nullptr;
}

void UISupport::Update() {
    if (Instance.get() != this) return;
    // Runs before the back key is handled, so a handler that asks for a new scene meets an
    // up-to-date phase.
    RefreshSwitch();
    if (isLoadingResource) {
        // Progress is polled each frame while the flag is set; LoadResourceDone or a new LoadLevel
        // clears it, and the bar is then left alone.
        if (const FileDownloader* downloader = FileDownloader::Instance.get()) SetFillAmount(downloader->GetProgress());
    }
    if (Input::GetBackDown()) OnBackKey();
}

// ---------------------------------------------------------------------------------------------
// Scene switching

void UISupport::RefreshSwitch() {
    // A load counts as finished once the scene manager's count differs from the one StartLoad
    // kept: with 4 kept, the phase stays Loading at 4 and becomes Idle at 5. WaitingForFiles is
    // not ended here, as a download may take any time.
    if (phase_ == Phase::Loading && gameObject().engine().scenes().loadCount() != loadCountAtRequest_) phase_ = Phase::Idle;
    // A fade-in cut short (the service's object hidden) must not hold every later switch back.
    if (phase_ == Phase::FadingIn && !fadeIn_.IsRunning()) phase_ = Phase::Idle;
}

// Starts a switch from Idle or WaitingForFiles; during a fade-in or a load the request is dropped,
// not queued.
void UISupport::LoadLevel(const std::string& scene) {
    RefreshSwitch();
    if (phase_ == Phase::FadingIn || phase_ == Phase::Loading) {
        Debug::LogWarning("LoadLevel " + scene + " dropped: a scene switch is still under way");
        return;
    }
    // A switch waiting for song files gives way (its download failed and the notice leads home).
    isLoadingResource = false;
    // A fade-out still running would pull the alpha down against the new fade-in and switch the
    // screen off at its end.
    StopSequence(fadeOut_);
    Debug::Log("LoadLevel " + scene);
    if (scene == SCENE_GAME) {
        UIParts::Show(BlackBackground, false);
        UIParts::Show(TutorialBackground, true);
        currBackground = TutorialBackground;
        UIParts::Show(header, false);
        GSetting::StartPlayTime = GameTime::GetTime();
        if (PlayerData* data = PlayerData::Instance.get()) data->SetBallTexture(data->CurrBall);
    } else {
        UIParts::Show(TutorialBackground, false);
        UIParts::Show(BlackBackground, true);
        currBackground = BlackBackground;
    }
    // Set before the sequence starts, so that a later phase set by the sequence is never
    // overwritten here.
    phase_ = Phase::FadingIn;
    fadeIn_ = StartSequence(_LoadLevel(scene, 0.5f));
}

// The scene name is taken by value because the coroutine outlives the call; _PlayWithDelay, for
// one, passes LoadLevel a temporary string.
Sequence UISupport::_LoadLevel(std::string scene, float timer) {
    Sequence fade = Tween::Run(timer, [this](float t) {
        SetBackgroundAlpha(t);
        return true;
    });
    // Nothing is loaded until the fade has ended, so the old scene is covered before it goes.
    co_await std::move(fade);
    if (scene == SCENE_GAME) {
        CheckResource();
    } else {
        StartLoad(scene);
    }
}

void UISupport::StartLoad(const std::string& scene) {
    phase_ = Phase::Loading;
    // The count must be read before the request; read afterwards, it could already include this
    // load, and RefreshSwitch would wait for another one.
    loadCountAtRequest_ = gameObject().engine().scenes().loadCount();
    SceneManager::LoadScene(scene);
}

void UISupport::SetBackgroundAlpha(float alpha) {
    Image* screen = currBackground.get();
    if (!screen) return;
    // The tutorial screen is made of many parts that fade together; the black one has just its
    // picture and one label.
    if (screen == TutorialBackground.get()) {
        SetTutorialAlpha(alpha);
        return;
    }
    screen->SetAlpha(alpha);
    if (Text* text = LoadingText.get()) text->SetAlpha(alpha);
}

void UISupport::CheckResource() {
    Debug::Log("CheckResource");
    // The phase is set before the downloader is called: LoadResourceDone refuses any other phase,
    // so files that are ready at once would otherwise leave the switch waiting.
    phase_ = Phase::WaitingForFiles;
    isLoadingResource = true;
    UIParts::Show(LbDownloading, true);
    UIParts::Show(LbLoading, false);
    SetFillAmount(0.0f);
    // The downloader ends in LoadResourceDone, or in a notice whose close goes home.
    if (FileDownloader* downloader = FileDownloader::Instance.get()) {
        downloader->PrepareData();
    } else {
        LoadResourceDone();
    }
}

void UISupport::LoadResourceDone() {
    // A late answer from the downloader ends here. If the player has meanwhile been sent home, the
    // phase is no longer WaitingForFiles, and going on would load the game scene over that switch.
    if (phase_ != Phase::WaitingForFiles) {
        Debug::LogWarning("LoadResourceDone ignored: no switch is waiting for song files");
        return;
    }
    Debug::Log("LoadResourceDone");
    isLoadingResource = false;
    UIParts::Show(LbDownloading, false);
    UIParts::Show(LbLoading, true);
    SetFillAmount(1.0f);
    StartLoad(std::string(SCENE_GAME));
}

void UISupport::SetFillAmount(float amount) {
    if (Image* fill = LoadingFill.get()) fill->SetFillAmount(amount);
    // The pin moves along a track 710 units long centred on 0: an amount of 0 puts it at -355, 0.5
    // at 0 and 1 at 355.
    if (Image* pin = LoadingPin.get()) pin->transform().SetLocalPosition({amount * 710.0f - 355.0f, 0.0f, 0.0f});
}

void UISupport::SetTutorialAlpha(float alpha) {
    for (const auto& text : tutorialLbs) {
        if (Text* t = text.get()) t->SetAlpha(alpha);
    }
    for (const auto& image : handSprs) {
        if (Image* i = image.get()) i->SetAlpha(alpha);
    }
    Image* screen = TutorialBackground.get();
    if (!screen) return;
    // The bar's parts take the background's whole colour, not just its alpha, so a tint given to
    // one of them in the template is replaced. The labels and hands above keep their own colours.
    glm::vec4 color = screen->color();
    color.a = alpha;
    for (const Handle<Image>& part : {TutorialBackground, LoadingBg, LoadingFill, LoadingPin}) {
        if (Image* i = part.get()) i->SetColor(color);
    }
}

void UISupport::LoadLevelDone() {
    // A new scene may report itself before this frame's Update has run, with the phase still
    // Loading; without the refresh its call would be ignored and the loading screen would stay.
    RefreshSwitch();
    if (!currBackground) return;
    if (phase_ != Phase::Idle) {
        Debug::LogWarning("LoadLevelDone ignored: the next scene is still on its way");
        return;
    }
    StopSequence(fadeOut_);
    fadeOut_ = StartSequence(_LoadLevelDone(0.5f));
}

// The phase is already Idle while this waits and fades, so a new LoadLevel may come in; it stops
// this sequence through fadeOut_.
Sequence UISupport::_LoadLevelDone(float timer) {
    // The scene's pictures decode on the workers: the loading screen stays until every one is
    // there, so the scene never shows a road still plain white.
    co_await WaitUntil([] {
        const RenderAssets* assets = RenderAssets::Current();
        return !assets || assets->PendingCount() == 0;
    });
    Sequence fade = Tween::Run(timer, [this](float t) {
        SetBackgroundAlpha(1.0f - t);
        return true;
    });
    co_await std::move(fade);
    // Switched off once fully faded; LoadLevel shows it again for the next switch.
    if (Image* screen = currBackground.get()) screen->gameObject().SetActive(false);
}

void UISupport::Resume() {
    if (!WindowLinks::Ask(WindowLinks::InRun, false)) return;
    // The song is moved to musicTimer and left paused, because andStop is true; PlayRun is called
    // after that, so the run goes on with the song already in position.
    if (SuperpoweredSDK* music = SuperpoweredSDK::Instance.get()) music->SetPosition(musicTimer, true);
    WindowLinks::Call(WindowLinks::PlayRun);
}

void UISupport::PlayWithDelay(float delay) { StartSequence(_PlayWithDelay(delay)); }

Sequence UISupport::_PlayWithDelay(float delay) {
    co_await WaitForSeconds(delay);
    // The music's fade and the loading screen's fade-in are both given 0.5 seconds and begin
    // together.
    if (SuperpoweredSDK* music = SuperpoweredSDK::Instance.get()) music->SmoothStop(0.5f);
    WindowLinks::Call(WindowLinks::RecycleFileRows);
    if (PlayerData* data = PlayerData::Instance.get()) data->SetLastSongId(GSetting::SelectedPath);
    LoadLevel(std::string(SCENE_GAME));
}

// ---------------------------------------------------------------------------------------------
// Popups

GameObject* UISupport::CreatePopup(std::string_view name, float scale) {
    // Without a popup layer the popup is created with no parent instead of being refused.
    GameObject* parent = popupParent.get();
    GameObject* popup = SceneWindow::Make("Prefabs/Popup/" + std::string(name), parent ? &parent->transform() : nullptr);
    if (!popup) return nullptr;
    // Placed and scaled for its opening, then stretched over the layer again.
    popup->transform().SetLocalPosition(glm::vec3(0.0f));
    // A scale of 0, as _ShowPopup passes, keeps the popup invisible until its scale is set again;
    // the notices pass 1 and show at full size.
    popup->transform().SetLocalScale(glm::vec3(scale));
    RectTransform::Of(*popup).StretchToParent();
    return popup;
}

void UISupport::ShowPopup(const std::string& name, float delay) { StartSequence(_ShowPopup(name, delay)); }

// The name is copied into the coroutine, which may still be waiting after the caller's string is
// gone. With a delay of 0 or less there is no wait.
Sequence UISupport::_ShowPopup(std::string name, float delay) {
    if (delay > 0.0f) co_await WaitForSeconds(delay);
    GameObject* popup = CreatePopup(name, 0.0f);
    if (!popup) co_return;
    // The window part starts one screen height above the centre; a popup without a "Window" child
    // keeps its layout.
    if (Transform* win = popup->transform().Find("Window")) win->SetLocalPosition(topPos);
    if (auto entry = popups_.find(name); entry != popups_.end()) {
        if (entry->second.canOpen(*this)) {
            entry->second.init(*popup);
        } else {
            Debug::Log("ShowPopup " + name + ": not opened here");
        }
        co_return;
    }
    Debug::LogWarning("ShowPopup " + name + ": no window opens by this name");
}

void UISupport::ShowNoticeMessage(NoticeMessageId id) {
    GameObject* popup = CreatePopup(POPUP_NOTICE, 1.0f);
    if (popup) LinkTable::Call(openers.noticeById, *popup, id);
}

void UISupport::ShowNoticeMessage(const std::string& text) {
    GameObject* popup = CreatePopup(POPUP_NOTICE, 1.0f);
    // The || stops at a null popup, so *popup is never formed from null. When no notice takes the
    // text, it goes to the log and is not lost.
    if (!popup || !LinkTable::Ask(openers.noticeText, false, *popup, text)) Debug::LogWarning("Notice: " + text);
}

void UISupport::ShowSystemMessage(const std::string& text) {
    GameObject* popup = CreatePopup(POPUP_SYSTEM_NOTICE, 1.0f);
    if (popup) LinkTable::Call(openers.systemMessage, *popup, text);
}

void UISupport::ShowAchievementNotice(const Achievement* achievement) {
    GameObject* popup = CreatePopup(POPUP_ACHIEVEMENT_NOTICE, 1.0f);
    // The pointer is handed on unchecked, so an opener has to expect whatever the caller passed,
    // null included.
    const bool shown = popup && LinkTable::Ask(openers.achievementNotice, false, *popup, achievement);
    if (AchievementData* table = AchievementData::Instance.get(); table && !shown) {
        // No notice to clear the flag when it goes: the next unlocks must still be announced.
        table->isShowing = false;
    }
}

void UISupport::ShowReceiveCurrency(int earnType1, int earn1, int count1, int earnType2, int earn2, int count2) {
    GameObject* popup = CreatePopup(POPUP_RECEIVE_CURRENCY, 1.0f);
    if (!popup) return;
    // The currency numbers are cast without a range check, so callers must pass values of
    // Currency.
    LinkTable::Call(openers.receiveCurrency, *popup, static_cast<Currency>(earnType1), earn1, count1, static_cast<Currency>(earnType2), earn2,
                    count2);
}

void UISupport::ShowReceiveSpecial(int earnType, int earnId) {
    GameObject* popup = CreatePopup(POPUP_RECEIVE_SPECIAL, 1.0f);
    if (popup) LinkTable::Call(openers.receiveSpecial, *popup, static_cast<Currency>(earnType), earnId);
}

void UISupport::ShowOverlay() { UIParts::Show(objAdsSupport, true); }

void UISupport::HideOverlay() {
    // Called on every hide, whether or not the overlay was showing; ShowOverlay itself does not
    // touch the timer.
    GameTime::ContinueTimer();
    UIParts::Show(objAdsSupport, false);
}

// ---------------------------------------------------------------------------------------------
// The back key

UISupport::BackKeyAnswer UISupport::AskBackKey(BackKeySlot slot) {
    const BackKeyHandler& handler = backKeys_.at(static_cast<size_t>(slot));
    // A slot without a handler passes, so screens that are not there need no special case in
    // OnBackKey.
    return handler ? handler(*this) : BackKeyAnswer::Pass;
}

void UISupport::OnBackKey() {
    // The run is asked first, in whatever scene is active; any answer but Pass uses up the press.
    if (AskBackKey(BackKeySlot::Run) != BackKeyAnswer::Pass) return;
    if (SceneManager::activeSceneName() != SCENE_HOME) return;
    // Each of the home screen's windows (daily gift, achievements, challenge, leaderboard,
    // currency shop) that is open closes, in that order, and a side panel goes back to the home
    // panel, all in one press; with none of them open the key asks to quit.
    bool closed = false;
    for (BackKeySlot slot : {BackKeySlot::DailyGift, BackKeySlot::HomePanel, BackKeySlot::Achievements, BackKeySlot::Challenge,
                             BackKeySlot::Leaderboard, BackKeySlot::CurrencyShop}) {
        // The handler is called on the left of ||, so every slot is asked even after one has
        // closed something. With closed first, a press that closed the daily gift would skip the
        // other five.
        closed = AskBackKey(slot) != BackKeyAnswer::Pass || closed;
    }
    if (!closed) ShowPopup(std::string(POPUP_PAUSE), 0.0f);
}
