#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Sequence.h"

class Image;
class PrefabNode;
class Resolver;
struct Sprite;

// The start-up scene's controller: it copies the scene's build switches into GSetting, sets the
// screen metrics, makes the "Songs" and "bin" folders, waits for the configuration table (10 s at
// most), has the player data load everything, waits for the song, shop and achievement tables,
// runs the day's bookkeeping and the save migration, starts the online-table check without
// waiting, plays the loading animation, and goes on to "1.Home", or on the very first start into
// the first song through the screen service. Made by the "0.Init" scene; it ends with that scene.
class InitController : public Component {
public:
    static inline Handle<InitController> Instance;

    // Scene settings, copied into GSetting when the controller is created.
    bool isRelease = true;
    bool isTest = false;
    bool isTestRemote = false;
    bool isDisableEndlessMode = true;
    bool isGodMode = false;
    bool isUseContentTool = false;
    bool isActiveFacebook = false;
    bool isShowTimeInRoad = false;
    bool isForScreenRecord = false;
    bool isActiveCameraRadius = false;
    bool isActiveRemoteCurvature = false;
    bool isActiveAds = true;
    bool isActiveNoteEvent = false;
    int maxThemeId = 7;
    bool isActiveTouchTip = true;
    bool isActiveLOD = false;
    bool isActiveBunnyEar = false;
    bool isActiveCgRecord = false;
    std::string loadingSpr;
    Handle<Image> sprLoadingBg;
    Handle<Image> sprLoading;

    // Set by the three tables when each has loaded; all three open the second half of start-up.
    bool loadedSongData = false;
    bool loadedShopData = false;
    bool loadedAchievementData = false;
    bool isCheckRemoteConfig = false;
    float timerToSkip = 0.0f;

    static constexpr float RemoteConfigWaitSeconds = 10.0f;

    void Load(const PrefabNode& node, Resolver& resolver) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;


private:
    Sequence AnimationLoading();
    // Reads the home's pictures during the loading animation, one atlas a frame, so that the home's
    // first frame does not.
    Sequence _ReadHomePictures();
    void OpenTableGate();

    // A notice that start-up could not show yet; shown once it has handed over.
    std::string pendingNotice_;
    bool handedOver_ = false;
};
