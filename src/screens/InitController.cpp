/*
 * Carries start-up from the scene's creation to the first scene change. Load reads the scene's
 * switches into the object; Awake publishes them through GSetting, prepares the folders and hooks
 * the three table callbacks. Update first settles the configuration wait and has PlayerData load,
 * then watches the flags the callbacks set until OpenTableGate can run. From there a timed
 * sequence blinks the loading picture and leaves for the home or the first song. PlayerData,
 * UISupport and the other singletons are reached through handles and skipped when absent.
 */
#include "screens/InitController.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "core/AchievementType.h"
#include "core/GSetting.h"
#include "data/AchievementData.h"
#include "data/DataLinks.h"
#include "data/FileDownloader.h"
#include "data/LocalizationManager.h"
#include "data/PlayerData.h"
#include "data/RemoteCfg.h"
#include "data/SongItemData.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/engine/Resolver.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteAtlas.h"
#include "services/GameTime.h"
#include "services/SoundManager.h"
#include "screens/FPSDisplay.h"
#include "services/UISupport.h"

namespace fs = std::filesystem;

// Each read passes the member's present value as the fallback, so a switch the scene leaves out
// keeps its default from the header. A new switch needs its member, a line here and a copy in
// Awake, or GSetting does not see it.
void InitController::Load(const PrefabNode& node, Resolver& resolver) {
    Component::Load(node, resolver);
    isRelease = node.GetBool("isRelease", isRelease);
    isTest = node.GetBool("isTest", isTest);
    isTestRemote = node.GetBool("isTestRemote", isTestRemote);
    isDisableEndlessMode = node.GetBool("isDisableEndlessMode", isDisableEndlessMode);
    isGodMode = node.GetBool("isGodMode", isGodMode);
    isUseContentTool = node.GetBool("isUseContentTool", isUseContentTool);
    isActiveFacebook = node.GetBool("isActiveFacebook", isActiveFacebook);
    isShowTimeInRoad = node.GetBool("isShowTimeInRoad", isShowTimeInRoad);
    isForScreenRecord = node.GetBool("isForScreenRecord", isForScreenRecord);
    isActiveCameraRadius = node.GetBool("isActiveCameraRadius", isActiveCameraRadius);
    isActiveRemoteCurvature = node.GetBool("isActiveRemoteCurvature", isActiveRemoteCurvature);
    isActiveAds = node.GetBool("isActiveAds", isActiveAds);
    isActiveNoteEvent = node.GetBool("isActiveNoteEvent", isActiveNoteEvent);
    maxThemeId = node.GetInt("maxThemeId", maxThemeId);
    isActiveTouchTip = node.GetBool("isActiveTouchTip", isActiveTouchTip);
    isActiveLOD = node.GetBool("isActiveLOD", isActiveLOD);
    isActiveBunnyEar = node.GetBool("isActiveBunnyEar", isActiveBunnyEar);
    isActiveCgRecord = node.GetBool("isActiveCgRecord", isActiveCgRecord);
    loadingSpr = node.GetString("loadingSpr", loadingSpr);
    // Both pictures are optional: without the entry the handle stays as it was, and later code
    // tests it before use.
    if (node.Has("sprLoadingBg")) sprLoadingBg = resolver.GetHandle<Image>(node, "sprLoadingBg");
    if (node.Has("sprLoading")) sprLoading = resolver.GetHandle<Image>(node, "sprLoading");
}

void InitController::Awake() {
    // The first controller wins; OnDestroy relies on this to tell the owner from a later one.
    if (!Instance) Instance = this;
    GSetting::IsRelease = isRelease;
    // The test switches (a wiped save at each start, a ball that cannot die, the content tool)
    // belong to test builds: a release build never has them, whatever its scene says.
    GSetting::IsTest = isTest && !isRelease;
    GSetting::IsTestRemote = isTestRemote && !isRelease;
    GSetting::IsDisableEndlessMode = isDisableEndlessMode;
    GSetting::IsGodMode = isGodMode && !isRelease;
    GSetting::IsUseContentTool = isUseContentTool && !isRelease;
    // Reads the GSetting value written just above, not the scene's switch, so the order matters.
    // With isRelease and isUseContentTool both true the tool ends up off, and Facebook still
    // follows isActiveFacebook.
    GSetting::IsActiveFacebook = isActiveFacebook && !GSetting::IsUseContentTool;
    GSetting::IsShowTimeInRoad = isShowTimeInRoad;
    GSetting::IsForScreenRecord = isForScreenRecord;
    GSetting::IsActiveCameraRadius = isActiveCameraRadius;
    GSetting::IsActiveRemoteCurvature = isActiveRemoteCurvature;
    // The build may have switched videos off already (the advertising policy is made first).
    GSetting::IsActiveAds = GSetting::IsActiveAds && isActiveAds;
    GSetting::IsActiveNoteEvent = isActiveNoteEvent;
    GSetting::MaxThemeId = maxThemeId;
    GSetting::IsActiveTouchTip = isActiveTouchTip;
    GSetting::IsActiveLOD = isActiveLOD;
    GSetting::IsActiveBunnyEar = isActiveBunnyEar;
    FPSDisplay::ShowForBuild();
    GSetting::IsActiveCgRecord = isActiveCgRecord;
    GSetting::Init();

    // Screen metrics against the 1080 x 1920 reference, and the parking places beside the screen.
    GSetting::SetScreenMetrics(Screen::width(), Screen::height());
    Debug::Log("ScreenWidth: " + std::to_string(GSetting::ScreenWidth));
    Debug::Log("WidthRatio: " + std::to_string(GSetting::WidthRatio));
    Debug::Log("Screen Ratio: " + std::to_string(GSetting::ScreenRatio));

    const std::string data = Application::persistentDataPath();
    Debug::Log(data);
    if (Image* bg = sprLoadingBg.get(); bg && !loadingSpr.empty()) bg->SetSprite(loadingSpr);
    // Hidden until AnimationLoading starts to blink it.
    if (Image* picture = sprLoading.get()) picture->gameObject().SetActive(false);
    // The start-up screen shows no currency header; the screens that want it show it.
    if (UISupport* ui = UISupport::Instance.get()) {
        if (GameObject* header = ui->header.get()) header->SetActive(false);
    }

    for (const char* folder : {"Songs", "bin"}) {
        std::error_code ec;
        const fs::path path = fs::path(data) / folder;
        // Set before the folder is made, so SongPath is filled in even when creation fails. The
        // std::string makes this a comparison of characters; two plain const char* would compare
        // addresses.
        if (folder == std::string("Songs")) GSetting::SongPath = path.string();
        // This overload reports file system errors through ec instead of throwing. A folder that
        // already exists is no error, so a normal later start takes the continue below.
        fs::create_directories(path, ec);
        if (!ec) continue;
        Debug::LogError("Cannot create " + path.string() + ": " + ec.message());
        // Shown once start-up has handed over: a notice's close goes home, which must not happen
        // in the middle of start-up.
        if (ec == std::errc::no_space_on_device) pendingNotice_ = LocalizationManager::GetString("DISK_FULL");
    }

    // The callbacks look the controller up through Instance rather than capturing this, so a table
    // that finishes after the controller is gone finds an empty handle and does nothing. They just
    // set flags; the work waits for Update.
    DataLinks::SongDataLoaded = [] {
        if (InitController* init = Instance.get()) init->loadedSongData = true;
    };
    DataLinks::ShopDataLoaded = [] {
        if (InitController* init = Instance.get()) init->loadedShopData = true;
    };
    DataLinks::AchievementDataLoaded = [] {
        if (InitController* init = Instance.get()) init->loadedAchievementData = true;
    };

    // With the content tool on, the wait is not armed and Update goes straight to the table check.
    if (!GSetting::IsUseContentTool) {
        timerToSkip = 0.0f;
        isCheckRemoteConfig = true;
    }
}

void InitController::Start() { GameTime::StartTimer(); }

void InitController::OnDestroy() {
    // A controller that never became Instance must leave the callbacks alone: they serve the one
    // that did.
    if (Instance.get() != this) return;
    Instance = nullptr;
    DataLinks::SongDataLoaded = nullptr;
    DataLinks::ShopDataLoaded = nullptr;
    DataLinks::AchievementDataLoaded = nullptr;
}

void InitController::Update() {
    if (isCheckRemoteConfig) {
        timerToSkip += Time::deltaTime();
        // The timeout is tested before RemoteCfg::loaded, so a configuration that arrives in the
        // very frame the sum reaches 10 s is ignored and the scene's switches stand. Both branches
        // clear isCheckRemoteConfig, so LoadAllValue is called from here once.
        if (timerToSkip >= RemoteConfigWaitSeconds) {
            Debug::Log("Skip Load Remote Config!");
            isCheckRemoteConfig = false;
            if (PlayerData* data = PlayerData::Instance.get()) data->LoadAllValue();
            return;
        }
        if (RemoteCfg::loaded) {
            Debug::Log("RemoteCfg.loaded");
            isCheckRemoteConfig = false;
            // The remote key says active while the setting says disabled, hence the negation:
            // ActiveEndlessMode true gives IsDisableEndlessMode false. Both remote values are in
            // place before LoadAllValue runs.
            GSetting::IsDisableEndlessMode = !RemoteCfg::GetBool(RemoteKey::ActiveEndlessMode);
            Debug::Log(std::string("IsDisableEndlessMode: ") + (GSetting::IsDisableEndlessMode ? "True" : "False"));
            GSetting::IsActiveNoteEvent = RemoteCfg::GetBool(RemoteKey::ActiveMusicEvent);
            if (PlayerData* data = PlayerData::Instance.get()) data->LoadAllValue();
            if (UISupport* ui = UISupport::Instance.get()) ui->ReloadHeader();
        }
    }
    // The tables may finish in any order; the gate opens in the first frame that finds all three
    // flags set.
    if (loadedSongData && loadedShopData && loadedAchievementData) OpenTableGate();
}

void InitController::OpenTableGate() {
    Debug::Log("Load Login Day");
    if (PlayerData* data = PlayerData::Instance.get()) {
        data->CheckLoginDay();
        // A save of version 2 or lower is migrated; version 3 passes untouched.
        if (data->GetVersion() <= 2) data->UpgradeToCurrentVersion();
    }
    // Update tests all three flags every frame, so clearing one is enough to shut the gate.
    // Without it the next frame would start the online check and the sequences again.
    loadedSongData = false;
    if (FileDownloader* downloader = FileDownloader::Instance.get()) downloader->GetOnlineConfigFile();
    StartSequence(AnimationLoading());
    // The same test in AnimationLoading picks "1.Home": a plain first start goes to the game
    // instead, so the home's atlases are not read ahead then.
    if (!GSetting::IsFirstPlay || GSetting::IsUseContentTool) StartSequence(_ReadHomePictures());
}

Sequence InitController::_ReadHomePictures() {
    for (const char* atlas : {"home", "shop", "settings", "rewards", "songlist"}) {
        // Waiting before each read keeps even the first atlas out of the frame that opens the
        // gate; the five reads fall in five separate frames while the animation is still in its
        // opening pause.
        co_await NextFrame();
        SpriteAtlas::Preload(atlas);
    }
}

// Takes 3.8 s in all: a 2.0 s pause, then the picture on and off twice at 0.2 s a step (0.8 s),
// and a last 1.0 s on.
Sequence InitController::AnimationLoading() {
    co_await WaitForSeconds(2.0f);
    if (SoundManager* sound = SoundManager::instance.get()) sound->Play(SoundKey::LOADING);
    for (const auto& [shown, seconds] : {std::pair{true, 0.2f}, {false, 0.2f}, {true, 0.2f}, {false, 0.2f}, {true, 1.0f}}) {
        // The handle is resolved again at each step, because the picture may have gone during the
        // wait.
        if (Image* picture = sprLoading.get()) picture->gameObject().SetActive(shown);
        co_await WaitForSeconds(seconds);
    }
    // Copied to a local before the scene change, so the text shown at the end does not depend on
    // the member.
    const std::string notice = pendingNotice_;
    if (!GSetting::IsFirstPlay || GSetting::IsUseContentTool) {
        SceneManager::LoadScene("1.Home");
    } else {
        if (!GSetting::ListSong.empty() && !GSetting::FirstSong.empty()) {
            if (PlayerData* data = PlayerData::Instance.get()) data->UnlockLevel(GSetting::FirstSong);
        }
        GSetting::GameMode = GameMode::NORMAL;
        GSetting::LineMode = LineMode::THREE;
        // Turns the first song's path into its index in ListSong and stops at the first match: a
        // match on the third entry gives SelectedId 2. When no entry matches, SelectedId and
        // SelectedPath keep what they held.
        for (int i = 0; i < static_cast<int>(GSetting::ListSong.size()); ++i) {
            if (GSetting::ListSong[i].Path != GSetting::FirstSong) continue;
            GSetting::SelectedId = i;
            GSetting::SelectedPath = GSetting::ListSong[i].Path;
            break;
        }
        Debug::Log("SelectedId " + std::to_string(GSetting::SelectedId));
        AchievementData::Add(AchievementType::SONG_START);
        if (UISupport* ui = UISupport::Instance.get()) {
            ui->LoadLevel("2.Game");
        } else {
            SceneManager::LoadScene("2.Game");
        }
    }
    handedOver_ = true;
    if (!notice.empty()) {
        if (UISupport* ui = UISupport::Instance.get()) ui->ShowNoticeMessage(notice);
    }
}
