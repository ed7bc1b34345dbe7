/*
 * Drives a run from the selected song to the result window. Start binds hooks on the road builder
 * and the song loader; the loader calls back PrepareGamePlay, which starts the road build, and the
 * builder calls back PrepareGamePlayDone, which shows the play button. A touch on the ready screen
 * leads through BtnPlay_Click to _Play, after which FixedUpdate steers the ball and LateUpdate
 * moves the camera and the progress bar. The flag isPlaying gates this per-frame work, while
 * isEnding_ lets the first of ShowEndGame and FadeEndGame win and turns later calls away. The
 * result opens through OpenResult, at once or after a revive offer; Replay, and ContinuePlay while
 * revives are left, clear isEnding_ so that the run can end again.
 */
#include "run/GameController.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/GSetting.h"
#include "core/SongPath.h"
#include "data/AchievementData.h"
#include "data/AnalyticHelper.h"
#include "data/LocalizationManager.h"
#include "data/PlayerData.h"
#include "data/RemoteCfg.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Euler.h"
#include "platform/engine/Input.h"
#include "platform/engine/PrefabNode.h"
#include "platform/engine/Resolver.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/services/Random.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "run/BallController.h"
#include "run/CSplinePoint.h"
#include "run/EndGame.h"
#include "services/GameTime.h"
#include "run/GameCam.h"
#include "run/InfiniteRun.h"
#include "run/RunnerCalls.h"
#include "run/SongController.h"
#include "services/SuperpoweredSDK.h"
#include "services/FlatEffect.h"
#include "services/UISupport.h"
#include "services/UIParts.h"
#include "services/WindowLinks.h"

using com::Norv::Data::NoteData;

namespace {

// How far from the ball, towards the camera, PrepareGamePlayDone has the ball's overlay placed.
constexpr float kOverlayDistance = 1.5f;
// Added to the length of the camera's start offset by SetupMainCamera, which gives the far end of
// the move in _CameraEndGame.
constexpr float kEndCameraPullBack = 35.0f;

// False for an empty handle and also for an object that is active itself but sits under an
// inactive parent.
bool Shown(const Handle<GameObject>& object) {
    const GameObject* o = object.get();
    return o && o->activeInHierarchy();
}

void SetColor(const Handle<Image>& image, glm::vec4 color) {
    if (Image* i = image.get()) i->SetColor(color);
}

// A tutorial element fades as a whole: one that carries a canvas group (a window with its title,
// picture and texts; a button with its label) takes the alpha on the group, its image staying
// opaque; a plain image takes the colour itself.
void SetFade(Image* image, glm::vec4 color) {
    if (!image) return;
    if (auto* group = image->GetComponent<CanvasGroup>()) {
        group->SetAlpha(color.a);
        // The alpha is already on the group; left on the image too it would count twice, 0.5 on
        // both giving 0.25 on screen.
        color.a = 1.0f;
    }
    image->SetColor(color);
}

// The star marks of the progress bar: dim until the run's progress reaches the mark's place on
// the bar, then in their own gold.
constexpr glm::vec4 kStarUnreached{0.3f, 0.3f, 0.4f, 0.85f};

// Null when the scene has no music player, so callers test the result before using it.
SuperpoweredSDK* Music() { return SuperpoweredSDK::Instance.get(); }

// Does not clamp t; the caller keeps it within 0 to 1.
float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Entries of the revive price list.
int ContinueCount() { return static_cast<int>(RemoteCfg::GetIntArray(RemoteKey::Continues, '|', {}).size()); }

} // namespace

// ---------------------------------------------------------------------------------------------
// Scene life

void GameController::Awake() {
    // The first controller keeps the slot, and OnDestroy empties it only if it still holds this
    // object.
    if (!Instance) Instance = this;
    // An empty entry means no ball has been stored yet, so ball 1 is granted and made current. The
    // list in memory is searched first, so that it does not get a second 1.
    if (PlayerPrefs::GetString("UnlockedBall").empty()) {
        PlayerPrefs::SetString("UnlockedBall", "1");
        if (PlayerData* data = PlayerData::Instance.get()) {
            if (std::find(data->UnlockedBall.begin(), data->UnlockedBall.end(), 1) == data->UnlockedBall.end()) {
                data->UnlockedBall.push_back(1);
            }
            data->SetCurrBall(1);
        }
    }
    // Read after the grant above, so a first start already sees ball 1 as the current one.
    const PlayerData* data = PlayerData::Instance.get();
    const int currBall = data ? data->CurrBall : 0;
    const bool deep = currBall == 6 || currBall == 7 || currBall == 8;
    const glm::vec4 c2 = deep ? glm::vec4(0.0f, 0.5921569f, 0.9568627f, 1.0f) : glm::vec4(0.2235294f, 0.8588235f, 0.9490196f, 1.0f);
    const glm::vec4 c3 = deep ? glm::vec4(0.9882353f, 0.1529412f, 0.6117647f, 1.0f) : glm::vec4(0.9647059f, 0.1960784f, 0.4980392f, 1.0f);
    // The current ball decides entries 2 and 3 of both palettes. A palette with fewer than four
    // entries is left alone, since index 3 would lie outside it.
    for (std::vector<glm::vec4>* palette : {&GSetting::Colors, &GSetting::ListColor}) {
        if (palette->size() < 4) continue;
        (*palette)[2] = c2;
        (*palette)[3] = c3;
    }
}

void GameController::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void GameController::Load(const PrefabNode& node, Resolver& resolver) {
    Component::Load(node, resolver);
    // A key the node does not carry leaves the field as it was, so a scene may omit elements; the
    // methods below test their handles for this reason.
    const auto object = [&](Handle<GameObject>& field, const char* key) {
        if (node.Has(key)) field = resolver.Object(node, key);
    };
    object(btnPlay, "btnPlay");
    object(endlessMode, "endlessMode");
    object(progressBar, "progressBar");
    object(objEndGameEffect_1, "objEndGameEffect_1");
    object(objEndGameEffect_2, "objEndGameEffect_2");
    object(tutorialTrans, "tutorialTrans");
    object(subTutorial, "subTutorial");
    object(gateEndGame, "gateEndGame");
    object(goldBar, "goldBar");
    object(misteryBar, "misteryBar");
    object(noteBar, "noteBar");
    object(objPause, "objPause");
    object(objTryTip, "objTryTip");
    if (node.Has("btnNextAction")) btnNextAction = resolver.Get<Button>(node, "btnNextAction");
    if (node.Has("scoreLb")) scoreLb = resolver.Get<Text>(node, "scoreLb");
    if (node.Has("lbScoreStatus")) lbScoreStatus = resolver.Get<Text>(node, "lbScoreStatus");
    if (node.Has("sprTutorialBg")) sprTutorialBg = resolver.Get<Image>(node, "sprTutorialBg");
    if (node.Has("sprTutorial")) sprTutorial = resolver.Get<Image>(node, "sprTutorial");
    if (node.Has("btnGo")) btnGo = resolver.Get<Button>(node, "btnGo");
    if (node.Has("mainCamera")) mainCamera = resolver.Get<Camera>(node, "mainCamera");
    if (node.Has("gateEndGameEffect")) gateEndGameEffect = resolver.Get<ParticleSystem>(node, "gateEndGameEffect");
    if (node.Has("fadeEndGameEffect")) fadeEndGameEffect = resolver.Get<Image>(node, "fadeEndGameEffect");
    if (node.Has("ball")) ball = resolver.Get<BallController>(node, "ball");
    // The banner's image and text, the bar's fill and star marks are found by their places.
    if (GameObject* banner = endlessMode.get()) {
        endlessModeBg = banner->GetComponent<Image>();
        if (banner->transform().childCount() > 0) endlessModeLb = banner->transform().GetChild(0).gameObject().GetComponent<Text>();
    }
    if (GameObject* bar = progressBar.get()) {
        if (Transform* fill = bar->transform().Find("fill")) progressBarFill = fill->gameObject().GetComponent<Image>();
        // Emptied first, so that loading again replaces the marks instead of appending them a
        // second time.
        stars.clear();
        if (Transform* marks = bar->transform().Find("stars")) {
            for (int k = 0; k < std::min(3, marks->childCount()); ++k) stars.emplace_back(&marks->GetChild(k).gameObject());
        }
    }
}

// Puts the scene into its waiting state and sets off the load. What follows the load arrives
// through the hooks, ending in PrepareGamePlayDone or in a failure notice.
void GameController::Start() {
    Time::SetTargetFrameRate(60);
    Input::SetMultiTouchEnabled(false);
    // A ball named in the scene's settings wins; otherwise the registered one is taken.
    if (!ball) ball = BallController::Instance;

    UIParts::Show(btnPlay, false);
    playButtonShown_ = false;
    UIParts::Show(endlessMode, false);
    if (Button* next = btnNextAction.get()) {
        next->gameObject().SetActive(false);
        next->onClick.AddListener(*this, [this] { StartSequence(_ShowEndGame()); });
    }
    if (Image* fill = progressBarFill.get()) {
        // A template entry's "type" names the component, so the fill's image type is set here.
        fill->SetType(Image::Type::Filled);
        fill->SetFillAmount(0.0f);
    }

    // The boxes are drawn before the song is requested, because the road builder asks for them
    // through its MisteryBox hook.
    GenerateMisteryBox();
    for (int k = 0; k < 3; ++k) {
        Debug::Log("MisteryBox " + std::to_string(k + 1) + ": " + (misteryBox[k] ? "True" : "False"));
    }

    ResetObject();
    InfiniteRun* run = InfiniteRun::Instance.get();
    if (run) run->SetRoad(PlayerData::Instance ? PlayerData::Instance->CurrRoad : 1);

    RenderSettings* render = GameObject::FindObjectOfType<RenderSettings>(true);
    if (render && GSetting::IsActiveCgRecord) render->fog.enabled = false;

    // Both sets of hooks are bound before the loader is asked for the song, so that an answer
    // given within that very call would still reach this object.
    BindRoadBuilder();
    BindSongLoader();
    const Song* song = GSetting::SelectedSong();
    if (!song) {
        // Nothing to play (a developer's start straight into the game scene): said as a song
        // that cannot be read, whose notice leads home.
        Debug::LogError("No song is selected (" + std::to_string(GSetting::SelectedId) + ")");
        failedNotice = "READ_ERROR";
        if (UISupport* ui = UISupport::Instance.get()) ui->ShowNoticeMessage(LocalizationManager::GetString(failedNotice));
    } else {
        if (SongController* loader = SongController::Instance.get()) {
            loader->OnLoadResourceDone(SongPath::Stem(song->Path));
        } else {
            Debug::LogError("No song loader in the game scene");
        }
        // The song stores its volume in percent: 80 becomes 0.8 for the player.
        if (SuperpoweredSDK* music = Music()) music->songVolume = song->Volume / 100.0f;
        Debug::Log("Volume: " + std::to_string(song->Volume));
    }

    if (render) render->fog.end = static_cast<float>(RemoteCfg::GetInt(RemoteKey::FogEndDistance));
    if (Button* go = btnGo.get()) go->onClick.AddListener(*this, [this] { BtnGo_Click(); });
    if (GSetting::IsActiveTouchTip) {
        // The pause object's own image is its backdrop and is kept out of this list:
        // ShowBgTouchTip takes it to 0.8 alpha, while _FadeTouchTip takes the graphics collected
        // here to 1.
        aniPause.clear();
        if (GameObject* pause = objPause.get()) {
            Image* own = pause->GetComponent<Image>();
            if (own) own->SetAlpha(0.0f);
            for (Graphic* g : pause->GetComponentsInChildren<Graphic>(true)) {
                if (g != own) aniPause.emplace_back(g);
            }
        }
    }
    if (GSetting::IsTryPlay) UIParts::Show(objTryTip, true);
    LocalizeLabels();
}

void GameController::LocalizeLabels() {
    // The scene carries the English texts; with a language table they follow the player's language.
    if (!LocalizationManager::instance) return;
    // An empty path means the root itself carries the text. A missing root, child or text
    // component is passed over.
    const auto label = [](GameObject* root, const char* path, const char* key) {
        Transform* t = !root ? nullptr : path[0] ? root->transform().Find(path) : &root->transform();
        Text* text = t ? t->gameObject().GetComponent<Text>() : nullptr;
        if (text) text->SetText(LocalizationManager::GetString(key));
    };
    label(btnPlay.get(), "Label", "TAP_TO_PLAY");
    label(subTutorial.get(), "", "TUTORIAL_STEER");
    label(tutorialTrans.get(), "Picture/Label", "TUTORIAL_COLOR");
    label(btnGo ? &btnGo->gameObject() : nullptr, "Label", "GO");
    label(objPause.get(), "Label", "TOUCH_TIP");
    label(objTryTip.get(), "", "TRY_TIP");
}

// A failure noted by this controller comes before the loader's own. An empty string means neither
// has reported one.
std::string GameController::LoadFailure() const {
    if (!failedNotice.empty()) return failedNotice;
    const SongController* loader = SongController::Instance.get();
    return loader ? loader->failedNotice : std::string();
}

void GameController::BindSongLoader() {
    SongController* loader = SongController::Instance.get();
    if (!loader) return;
    loader->hooks.PrepareGamePlay = [this](const std::vector<NoteData>& easy, const std::vector<NoteData>& normal,
                                           const std::vector<NoteData>& advance) { PrepareGamePlay(easy, normal, advance); };
    // Without the screen service the text still reaches the log, so a failed load does not pass in
    // silence.
    loader->hooks.ShowNoticeMessage = [](const std::string& text) {
        if (UISupport* ui = UISupport::Instance.get()) {
            ui->ShowNoticeMessage(text);
        } else {
            Debug::LogWarning("Notice (no screen service): " + text);
        }
    };
    loader->hooks.GetString = [](const std::string& key) { return LocalizationManager::GetString(key); };
}

// Gives the road builder its ways back into this controller. Start calls it before the loader,
// since a song that loads quickly goes straight on to the road build.
void GameController::BindRoadBuilder() {
    InfiniteRun* run = InfiniteRun::Instance.get();
    if (!run) return;
    // Returns a copy of the boxes as they stand when asked, so after Replay the builder sees the
    // restored set.
    run->hooks.MisteryBox = [this] { return misteryBox; };
    run->hooks.SetEndGamePoint = [this](const CSplinePoint& point) { SetEndGamePoint(point); };
    run->hooks.SetStarPosition = [this](int id, float percent) { SetStarPosition(id, percent); };
    run->hooks.PrepareGamePlayDone = [this] { PrepareGamePlayDone(); };
    run->hooks.RoadBuildFailed = [this](const std::string& reason) {
        Debug::LogError("Road build failed: " + reason);
        failedNotice = "READ_ERROR";
        const std::string text = LocalizationManager::GetString(failedNotice);
        if (UISupport* ui = UISupport::Instance.get()) ui->ShowNoticeMessage(text);
    };
}

// Draws the boxes in order until MaxBox is used up. With MaxBox 1 and a hit on the first draw,
// left falls to 0 and the second and third are not drawn at all. A percent of 0 skips its box
// without a draw.
void GameController::GenerateMisteryBox() {
    misteryBox = {false, false, false};
    const Song* song = GSetting::SelectedSong();
    int left = song ? song->MaxBox : 0;
    if (song && left > 0) {
        const int percents[3] = {song->BoxPercent1, song->BoxPercent2, song->BoxPercent3};
        for (int k = 0; k < 3 && left > 0; ++k) {
            if (percents[k] != 0 && UISupport::RandomByPercent(percents[k])) {
                misteryBox[k] = true;
                --left;
            }
        }
    }
    // Outside a release build, or with the content tool, all three boxes are set whatever the draw
    // and MaxBox say.
    if (!GSetting::IsRelease || GSetting::IsUseContentTool) misteryBox = {true, true, true};
    // Replay copies this back, so a replayed run gets the same boxes and not a new draw.
    misteryBoxBackup = misteryBox;
}

// ---------------------------------------------------------------------------------------------
// Road ready and the first touch

void GameController::PrepareGamePlay(const std::vector<NoteData>& easy, const std::vector<NoteData>& normal,
                                     const std::vector<NoteData>& advance) {
    // Only the three-lane mode builds a road here; in another mode the call ends without one and
    // the play button does not appear from it.
    if (GSetting::LineMode != ::LineMode::THREE) return;
    if (InfiniteRun* run = InfiniteRun::Instance.get()) {
        run->StartGamePlay(easy, normal, advance);
    } else {
        Debug::LogError("PrepareGamePlay: no road builder");
    }
}

// Called by the road builder once the road stands. It sets the camera before anything is shown,
// then offers the play button, with the tutorial over it on a first play.
void GameController::PrepareGamePlayDone() {
    SetupMainCamera();
    UIParts::Show(btnPlay, true);
    // FixedUpdate wants this flag as well as a visible button before it takes a touch as the start
    // of the run.
    playButtonShown_ = true;
    UpdateProgress();
    if (UISupport* ui = UISupport::Instance.get()) ui->LoadLevelDone();
    // SetupMainCamera may have put the camera off the middle through the configured x; the run
    // begins with x at 0. The configured offset stays in startCameraPos.
    RecenterCamera();

    // isLoadedTutorial keeps the tutorial from opening again when a road is finished a second time
    // in this scene.
    if (GSetting::IsFirstPlay && !isLoadedTutorial) {
        isLoadedTutorial = true;
        isSendStartTutorial = false;
        if (GameObject* overlay = tutorialTrans.get()) {
            overlay->transform().SetLocalPosition(glm::vec3(0.0f));
            overlay->SetActive(true);
        }
        // Everything starts out transparent before _ShowTutorial's half-second wait, otherwise the
        // window would stand fully visible and then jump to nothing when the fade begins.
        SetColor(sprTutorialBg, glm::vec4(0, 0, 0, 0));
        SetFade(sprTutorial.get(), glm::vec4(1, 1, 1, 0));
        SetFade(btnGo ? btnGo->GetComponent<Image>() : nullptr, glm::vec4(1, 1, 1, 0));
        UIParts::Show(subTutorial, false);
        PaintTutorialBalls();
        AnalyticHelper::Tutorial();
        tutorialFade_ = StartSequence(_ShowTutorial());
    } else {
        UIParts::Show(tutorialTrans, false);
        UIParts::Show(subTutorial, true);
    }

    // The play is counted when the road is ready, not when the ball starts to move.
    AchievementData::Add(AchievementType::PLAY_COUNT);
    BallController* b = ball.get();
    GameCam* cam = GameCam::Instance.get();
    if (b && cam && b->tranUVFake) cam->SetUVPos(b->tranUVFake->transform(), b->transform().position(), kOverlayDistance);
}

void GameController::PaintTutorialBalls() {
    // The picture's middle ball is the player's own colour, the ones beside it two others, so that
    // what the window says matches the ball on the road.
    Transform* row = sprTutorial ? sprTutorial->transform().Find("Balls") : nullptr;
    const BallController* b = ball.get();
    if (!row || !b || row->childCount() < 3) return;
    // With list colours A, B, C and a ball of colour B, the row becomes A, B, C. If the list has
    // fewer than two other colours, the free places repeat the ball's own.
    std::vector<glm::vec4> others;
    for (const glm::vec4& c : GSetting::ListColor) {
        if (c != b->currColor) others.push_back(c);
    }
    const glm::vec4 colors[3] = {others.size() > 0 ? others[0] : b->currColor, b->currColor,
                                 others.size() > 1 ? others[1] : b->currColor};
    for (int k = 0; k < 3; ++k) {
        if (auto* image = row->GetChild(k).gameObject().GetComponent<Image>()) image->SetColor(colors[k]);
    }
}

// Fades the window and the button to full and the backdrop to 0.6, so the road stays faintly
// visible behind them. At 60 frames a second each frame adds 1/30 to t, so the fade takes about 30
// frames.
Sequence GameController::_ShowTutorial() {
    co_await WaitForSeconds(0.5f);
    Image* go = btnGo ? btnGo->GetComponent<Image>() : nullptr;
    for (float t = 0.0f; t < 1.0f;) {
        t = std::min(1.0f, t + Time::deltaTime() / 0.5f);
        SetFade(sprTutorial.get(), glm::vec4(1, 1, 1, t));
        SetFade(go, glm::vec4(1, 1, 1, t));
        SetColor(sprTutorialBg, glm::vec4(0, 0, 0, 0.6f * t));
        if (t >= 1.0f) break;
        co_await NextFrame();
    }
    SetFade(sprTutorial.get(), glm::vec4(1, 1, 1, 1));
    SetFade(go, glm::vec4(1, 1, 1, 1));
    SetColor(sprTutorialBg, glm::vec4(0, 0, 0, 0.6f));
}

void GameController::BtnGo_Click() {
    UIParts::ClickSound(SoundKey::CLICK);
    HideTutorial();
    UIParts::Show(subTutorial, true);
}

// The fade-in is stopped first, because both sequences write the same alphas and would fight over
// them if the button is pressed early.
void GameController::HideTutorial() {
    StopSequence(tutorialFade_);
    tutorialFade_ = StartSequence(_HideTutorial());
}

Sequence GameController::_HideTutorial() {
    Image* go = btnGo ? btnGo->GetComponent<Image>() : nullptr;
    for (float t = 0.0f; t < 1.0f;) {
        t = std::min(1.0f, t + Time::deltaTime() / 0.5f);
        SetFade(sprTutorial.get(), glm::vec4(1, 1, 1, 1.0f - t));
        SetFade(go, glm::vec4(1, 1, 1, 1.0f - t));
        SetColor(sprTutorialBg, glm::vec4(0, 0, 0, 0.6f * (1.0f - t)));
        if (t >= 1.0f) break;
        co_await NextFrame();
    }
    // The overlay stays active until the fade is over, and FixedUpdate takes no start touch while
    // it is shown. So the tap on the go button does not also start the run.
    UIParts::Show(tutorialTrans, false);
}

Sequence GameController::StartTutorial() {
    co_await WaitForSeconds(1.0f);
    BtnPlay_Click();
}

// Reached from the touch in FixedUpdate and from StartTutorial. Clearing playButtonShown_ along
// with the button keeps a further touch from starting the run twice during the frame _Play waits.
void GameController::BtnPlay_Click() {
    UIParts::Show(btnPlay, false);
    playButtonShown_ = false;
    UIParts::Show(objTryTip, false);
    // The steering hint belongs to the ready state; over the running road it would hide the balls.
    UIParts::Show(subTutorial, false);
    Play();
}

void GameController::BtnContinuePlay_Click() {
    UIParts::ClickSound(SoundKey::CLICK);
    ContinuePlay();
}

void GameController::Play() {
    if (AchievementData* achievements = AchievementData::Instance.get()) achievements->SetCanShow(false);
    StartSequence(_Play());
}

// Serves the first start and the return from the touch tip alike. The music's fade-in begins one
// frame before the road and the ball are set moving.
Sequence GameController::_Play() {
    if (SuperpoweredSDK* music = Music()) music->SmoothPlay(0.5f);
    co_await NextFrame();
    // From here FixedUpdate steers and LateUpdate follows; until now both treat the run as
    // standing still.
    isPlaying = true;
    // The run's play time in the analytics counts from here.
    GSetting::StartPlayTime = GameTime::GetTime();
    if (InfiniteRun* run = InfiniteRun::Instance.get()) runner::StartRun(*run);
    if (BallController* b = ball.get()) b->Run();
}

// The local setting and the remote one must both be on for a lifted finger to pause the run.
bool GameController::TouchTipOn() const {
    return GSetting::IsActiveTouchTip && RemoteCfg::GetBool(RemoteKey::ActiveTouchTip);
}

bool GameController::ResultShowing() const {
    const EndGame* end = EndGame::Instance.get();
    return end && end->IsShowing();
}

// While playing it either pauses on a lifted finger or steers; while standing it either resumes
// from the touch tip or starts the run. The result window blocks both pausing and resuming.
void GameController::FixedUpdate() {
    if (isPlaying) {
        // The touch tip belongs to a first play. Returning here skips steering in the step that
        // pauses the run.
        if (TouchTipOn() && Input::touchCount() == 0 && GSetting::IsFirstPlay && !Shown(objPause) && !ResultShowing()) {
            ReleaseTouch();
            return;
        }
        if (Input::GetMouseButtonDown()) TouchDown();
        Steer();
    } else {
        if (TouchTipOn() && Input::touchCount() > 0 && GSetting::IsFirstPlay && Shown(objPause) && !ResultShowing()) {
            Resume();
            AnalyticHelper::WrongTouchPlay();
        } else if (playButtonShown_ && Shown(btnPlay) && !Shown(tutorialTrans) && Input::GetMouseButtonDown()) {
            // The anchor is set before the start, so the same touch that starts the run can go on
            // to steer it, measured from where the finger came down.
            TouchDown();
            BtnPlay_Click();
            // The fade-in that Play started brings the music to the song's volume (silent with
            // music off); setting the source louder here would blare for a frame.
            if (GSetting::IsFirstPlay && isLoadedTutorial && !isSendStartTutorial) {
                // Set before sending, so the tutorial's start is reported once although a replay
                // may come through here again.
                isSendStartTutorial = true;
                AnalyticHelper::Tutorial_Start();
            }
        }
    }
    // The result may open while the tip is up; the tip then gives way to it.
    if (ResultShowing() && Shown(objPause)) UIParts::Show(objPause, false);
}

// ---------------------------------------------------------------------------------------------
// Touch tip

void GameController::ReleaseTouch() {
    isPlaying = false;
    if (SuperpoweredSDK* music = Music()) {
        // The position is read before the music is stopped, and Resume goes back to it so that
        // song and road carry on from the same place.
        musicTimer = music->GetPosition();
        music->SmoothStop(0.0f);
    }
    if (InfiniteRun* run = InfiniteRun::Instance.get()) runner::StopRun(*run);
    UIParts::Show(objPause, true);
    StartSequence(_FadeTouchTip(0.0f, 1.0f, 0.75f));
    StartSequence(ShowBgTouchTip());
    isShowTouchTip = true;
}

// Moves the collected graphics evenly from one alpha to the other: 0 to 1 in 0.75 seconds stands
// at 0.5 after 0.375. A time of 0 or less skips the loop, which also avoids dividing by it, and
// sets the final alpha at once.
Sequence GameController::_FadeTouchTip(float from, float to, float time) {
    const auto alpha = [this](float a) {
        for (const Handle<Graphic>& g : aniPause) {
            if (Graphic* graphic = g.get()) graphic->SetAlpha(a);
        }
    };
    alpha(from);
    for (float t = 0.0f; time > 0.0f && t < 1.0f;) {
        co_await NextFrame();
        t = std::min(1.0f, t + Time::deltaTime() / time);
        alpha(from + (to - from) * t);
    }
    alpha(to);
}

Sequence GameController::ShowBgTouchTip() {
    Image* image = objPause ? objPause->GetComponent<Image>() : nullptr;
    for (float t = 0.0f; t < 1.0f;) {
        t = std::min(1.0f, t + Time::deltaTime() / 0.75f);
        if (image) image->SetColor(glm::vec4(0, 0, 0, 0.8f * t));
        if (t >= 1.0f) break;
        co_await NextFrame();
    }
}

// The song is moved back to the stored position before Play begins the fade-in, so that what is
// heard starts at the place where the road stopped.
void GameController::Resume() {
    isShowTouchTip = false;
    UIParts::Show(objPause, false);
    if (SuperpoweredSDK* music = Music()) music->SetPosition(musicTimer, true);
    Play();
}

// ---------------------------------------------------------------------------------------------
// Ways out of a run

void GameController::OnEndSong() {
    Debug::Log("Win");
    // This only marks the win. The run itself is ended by ShowEndGame or FadeEndGame, and GetStar
    // then gives three stars.
    isWin = true;
}

// Stops ball, road and music at once, then decides between the revive offer and the result. The
// chosen sequence waits a moment before it opens anything.
void GameController::ShowEndGame() {
    // Two killing contacts in one step, or a kill during the end fade, end the run once.
    if (isEnding_) return;
    isEnding_ = true;
    isPlaying = false;
    if (BallController* b = ball.get()) b->StopRun();
    if (InfiniteRun* run = InfiniteRun::Instance.get()) runner::StopRun(*run);
    if (SuperpoweredSDK* music = Music()) music->SmoothStop(0.5f);

    bool eligible = false;
    // A finished song is not offered a revive when endless mode is disabled, as there is nothing
    // left to run.
    if (!(GSetting::IsDisableEndlessMode && isWin)) {
        const int continues = ContinueCount();
        const InfiniteRun* run = InfiniteRun::Instance.get();
        if (RemoteCfg::GetBool(RemoteKey::ActiveDirectContinue)) {
            // Needs a minimum time on the road and a revive left. With three prices, offers come
            // at 0 and 1 revives used; at 2 the test is 3 < 3 and the result follows. ContinuePlay
            // counts by the same limit.
            eligible = run && run->positionTimer >= RemoteCfg::GetFloat(RemoteKey::MinTimeDirectContinue) &&
                       continuePlayCount + 1 < continues;
        } else {
            // Without direct continue the road position decides: a run ended in the first spline
            // section, id 0, goes to the result without an offer.
            eligible = run && run->GetCurrSplineId() != 0 && continuePlayCount + 1 != continues;
        }
    }
    StartSequence(eligible ? _ShowContinueDelay() : _ShowEndGameDelay());
}

Sequence GameController::_ShowEndGameDelay() {
    co_await WaitForSeconds(GSetting::IsRelease ? 1.0f : 2.0f);
    OpenResult();
}

Sequence GameController::_ShowContinueDelay() {
    co_await WaitForSeconds(GSetting::IsRelease ? 1.0f : 2.0f);
    // The revive offer; its countdown, its decline and a revive that the count no longer allows
    // lead to the result.
    if (UISupport* ui = UISupport::Instance.get()) {
        ui->ShowPopup(std::string(UISupport::POPUP_CONTINUE_PLAY), 0.0f);
    } else {
        OpenResult();
    }
}

// Handles the next button, hiding it before the result opens so it cannot be pressed again. There
// is no wait inside; co_return is what makes the body a coroutine.
Sequence GameController::_ShowEndGame() {
    if (Button* next = btnNextAction.get()) next->gameObject().SetActive(false);
    OpenResult();
    co_return;
}

// The different ways out of a run meet here. The flag is set even in a scene without a result
// window, and ResetValue clears it.
void GameController::OpenResult() {
    isShowEndGame = true;
    if (EndGame* end = EndGame::Instance.get()) end->Init();
}

void GameController::PlayEndGameEffect() {
    if (ParticleSystem* effect = gateEndGameEffect.get()) effect->Play();
}

// Takes isEnding_ at once, before the delay, so a kill during the delay or the fade no longer
// starts an ending of its own.
void GameController::FadeEndGame(float delay, float timer) {
    if (isEnding_) return;
    isEnding_ = true;
    StartSequence(_FadeEndGame(delay, timer));
}

// The run goes on under the delay and the fade: isPlaying stays true, so steering and camera still
// work until the screen is covered. Road and ball are stopped after that, out of sight.
Sequence GameController::_FadeEndGame(float delay, float timer) {
    co_await WaitForSeconds(delay);
    Image* fade = fadeEndGameEffect.get();
    if (fade) {
        // The alpha is cleared before the image is activated, otherwise the full cover left by an
        // earlier fade could show for a moment.
        fade->SetAlpha(0.0f);
        fade->gameObject().SetActive(true);
    }
    for (float t = 0.0f; timer > 0.0f && t < 1.0f;) {
        t = std::min(1.0f, t + Time::deltaTime() / timer);
        if (fade) fade->SetAlpha(t);
        if (t >= 1.0f) break;
        co_await NextFrame();
    }
    if (fade) fade->SetAlpha(1.0f);
    isPlaying = false;
    if (BallController* b = ball.get()) b->StopRun();
    if (InfiniteRun* run = InfiniteRun::Instance.get()) runner::StopRun(*run);
    // Music that is already stopped or silent is left alone.
    if (SuperpoweredSDK* music = Music(); music && music->IsPlaying() && music->GetVolume() != 0.0f) music->SmoothStop(0.5f);
    OpenResult();
}

// Called by the road builder, which knows where the road ends; the gate takes the position and the
// rotation of that point.
void GameController::SetEndGamePoint(const CSplinePoint& point) {
    GameObject* gate = gateEndGame.get();
    if (!gate) return;
    gate->SetActive(true);
    gate->transform().SetPosition(point.position);
    gate->transform().SetRotation(point.rotation);
}

// The round shown is the road's speed step, so step 2 reads as the two localized words followed by
// 2.
void GameController::ShowEndlessMode() {
    const InfiniteRun* run = InfiniteRun::Instance.get();
    UIParts::SetText(endlessModeLb, LocalizationManager::GetString("ENDLESS_MODE") + " " + LocalizationManager::GetString("ROUND") +
                               " " + std::to_string(run ? run->currSpeedStep : 0));
    StartSequence(_ShowEndlessMode());
}

// One second up to 0.8 alpha and one second back down. The alpha is set to 0 before the banner is
// shown, so it does not flash at its old strength.
Sequence GameController::_ShowEndlessMode() {
    Image* bg = endlessModeBg.get();
    Text* lb = endlessModeLb.get();
    const auto alpha = [&](float a) {
        if (bg) bg->SetAlpha(a);
        if (lb) lb->SetAlpha(a);
    };
    alpha(0.0f);
    UIParts::Show(endlessMode, true);
    for (float t = 0.0f; t < 1.0f;) {
        t = std::min(1.0f, t + Time::deltaTime());
        alpha(0.8f * t);
        if (t >= 1.0f) break;
        co_await NextFrame();
    }
    for (float t = 0.0f; t < 1.0f;) {
        t = std::min(1.0f, t + Time::deltaTime());
        alpha(0.8f * (1.0f - t));
        if (t >= 1.0f) break;
        co_await NextFrame();
    }
    UIParts::Show(endlessMode, false);
}

void GameController::ResetObject() {
    if (Image* fade = fadeEndGameEffect.get()) fade->gameObject().SetActive(false);
    UIParts::Show(goldBar, false);
    UIParts::Show(misteryBar, false);
    UIParts::Show(noteBar, false);
    UIParts::Show(objEndGameEffect_1, false);
    UIParts::Show(objEndGameEffect_2, false);
    Debug::Log("ResetObject");
}

// Clears what a run has gathered. ContinuePlay does not come here, so score, gold and boxes
// outlast a revive.
void GameController::ResetValue() {
    SetScore(0);
    totalGold = 0;
    misteryCount = 0;
    noteCount = 0;
    for (GameObject* bar : {goldBar.get(), misteryBar.get()}) {
        if (!bar) continue;
        if (Transform* value = bar->transform().Find("Value")) {
            if (auto* text = value->gameObject().GetComponent<Text>()) text->SetText("0");
        }
    }
    isWin = false;
    isShowEndGame = false;
    // Other builds keep the flag from one replay to the next.
    if (GSetting::IsRelease) GSetting::IsGodMode = false;
}

// Takes the run back to its beginning without loading the scene or the song again. isPlaying goes
// down first; the next start comes through Play.
void GameController::Replay() {
    if (AchievementData* achievements = AchievementData::Instance.get()) achievements->SetCanShow(false);
    isPlaying = false;
    combo = 0;
    comboMax = 0;
    ResetValue();
    ResetObject();
    continuePlayCount = 0;
    isEnding_ = false;
    if (SuperpoweredSDK* music = Music()) music->SetPosition(0.0f, true);
    // Restored before the road is replayed, so a builder asking for the boxes during its replay
    // gets the full set.
    misteryBox = misteryBoxBackup;
    if (InfiniteRun* run = InfiniteRun::Instance.get()) runner::Replay(*run);
    if (EndGame* end = EndGame::Instance.get()) {
        end->showAdsCount = 0;
        end->Close();
    }
}

// Spends a revive, and resets the current combo but not comboMax. With three prices the first two
// calls leave the count at 1 and 2 and continue; a third makes it 3, fails the test and opens the
// result.
void GameController::ContinuePlay() {
    isPlaying = false;
    combo = 0;
    ++continuePlayCount;
    const int continues = ContinueCount();
    if (continuePlayCount < continues) {
        // Cleared only when the run really goes on. On the other branch the run stays ended and
        // further kills are ignored.
        isEnding_ = false;
        if (InfiniteRun* run = InfiniteRun::Instance.get()) runner::ContinuePlay(*run);
        RecenterCamera();
    } else {
        OpenResult();
    }
}

void GameController::CheckMisteryReward(float delay) { StartSequence(_CheckMisteryReward(delay)); }

// Hands the collected boxes to the reward window. With none collected it ends quietly, and a delay
// of 0 skips the wait.
Sequence GameController::_CheckMisteryReward(float delay) {
    Debug::Log("Mistery Count: " + std::to_string(misteryCount));
    if (delay != 0.0f) co_await WaitForSeconds(delay);
    if (misteryCount <= 0) co_return;
    if (WindowLinks::Ask(WindowLinks::OpenMisteryBoxReward, false)) co_return;
    // A scene without the window cannot pay the boxes: they go, and the result screen goes on.
    Debug::LogWarning("No mystery-box window in this scene: " + std::to_string(misteryCount) + " box(es) dropped");
    // A negative amount lowers the count without a flying effect. With the boxes gone,
    // CheckAchievement can move the result screen along instead of waiting for a window that will
    // not open.
    AddMistery(-misteryCount);
    if (EndGame* end = EndGame::Instance.get()) end->CheckAchievement();
}

void GameController::ShowEndTryMusicEvent() {
    GSetting::IsGodMode = true;
    if (SuperpoweredSDK* music = Music()) music->SmoothStop(4.0f);
    if (UISupport* ui = UISupport::Instance.get()) ui->ShowPopup("NoteEventTry");
}

// Stars follow from how far the run came in the road's time sections. Without a road only the win
// counts.
int GameController::GetStar() const {
    const InfiniteRun* run = InfiniteRun::Instance.get();
    if (!run) return isWin ? 3 : 0;
    // A speed step above 0 earns the full three stars even if the run then ends in a death.
    if (run->currSpeedStep > 0) return 3;
    if (isWin) return 3;
    const float t = run->positionTimer;
    const auto& settings = run->ListSplineSettings;
    // If the second section runs from 30 to 60, a time of 45 gives one star, while exactly 30 does
    // not, as the start is excluded.
    if (settings.size() > 1 && settings[1].StartTime < t && t <= settings[1].EndTime) return 1;
    if (settings.size() > 2 && settings[2].StartTime < t && t < settings[2].EndTime) return 2;
    return 0;
}

float GameController::GetProgress() const {
    const InfiniteRun* run = InfiniteRun::Instance.get();
    return run ? runner::GetProgress(*run) : 0.0f;
}

// Blinks the button's label between white and the first palette colour every tenth of a second. It
// ends by itself once the button is hidden, so nobody has to stop it.
Sequence GameController::BtnPlayAnimation() {
    Text* label = nullptr;
    if (GameObject* play = btnPlay.get(); play && play->transform().childCount() > 0) {
        label = play->transform().GetChild(0).gameObject().GetComponent<Text>();
    }
    bool white = true;
    while (Shown(btnPlay)) {
        // Testing for an empty palette here keeps the index 0 valid; the label then simply stays
        // white.
        if (label) label->SetColor(white || GSetting::Colors.empty() ? glm::vec4(1.0f) : GSetting::Colors[0]);
        white = !white;
        co_await WaitForSeconds(0.1f);
    }
}

Sequence GameController::Shake(Transform& target, float time) {
    const glm::vec3 start = target.localEulerAngles();
    // The target may be destroyed between two frames, which the plain reference cannot tell; the
    // handle is tested before each use after a wait.
    Handle<GameObject> object(&target.gameObject());
    for (float t = 0.0f; t < time; t += Time::deltaTime()) {
        if (!object) co_return;
        // The offset is added to the starting angle and not to the current one, so the shaking
        // does not drift away, and the last line can restore the exact pose.
        target.SetLocalEulerAngles(glm::vec3(start.x, start.y, start.z + Random::Range(-10.0f, 10.0f)));
        co_await NextFrame();
    }
    if (object) target.SetLocalEulerAngles(start);
}

// ---------------------------------------------------------------------------------------------
// Steering and the camera

glm::vec3 GameController::BallLocal() const {
    const BallController* b = ball.get();
    return b ? b->transform().localPosition() : glm::vec3(0.0f);
}

void GameController::TouchDown() {
    // Records where the finger and the ball are, so that steering is relative: the ball does not
    // jump to the finger. Steer may move mouseCenterX later, while the original stays as the
    // reference for that.
    mouseCenterX = mouseCenterXOriginal = Input::mousePosition().x;
    centerX = BallLocal().x;
}

// Turns the finger's distance from its anchor into a wanted x and moves the ball part of the way
// there in each physics step, keeping it on the road.
void GameController::Steer() {
    BallController* b = ball.get();
    if (!b || !Input::GetMouseButton()) return;
    const float width = static_cast<float>(std::max(1, Screen::width()));
    // Dividing by the screen width makes the same share of the screen steer equally far on any
    // device. With a finger speed of 10 and a width of 1000, a drag of 100 pixels aims 1 unit
    // beside centerX.
    destination = centerX + (Input::mousePosition().x - mouseCenterX) * RemoteCfg::GetFloat(RemoteKey::FingerSpeed) / width;
    glm::vec3 local = b->transform().localPosition();
    const float sensitivity = RemoteCfg::GetFloat(RemoteKey::FingerSensitivity);
    // A larger sensitivity value means a slower approach: with a time scale of 1, a gap of 1 and a
    // value of 5, the ball moves 0.2. A value of 0 gives no movement rather than a division by
    // zero.
    const float step = sensitivity != 0.0f ? timeScale * (destination - local.x) / sensitivity : 0.0f;
    float x = local.x + step;
    // The ball is held at the road's edge. Moving the anchor outwards brings destination back for
    // the same finger position; max on this side and min on the other keep it from slipping
    // inwards again.
    if (x > kRoadHalfWidth) {
        mouseCenterX = std::max(mouseCenterX, mouseCenterXOriginal + (x - kRoadHalfWidth));
        x = kRoadHalfWidth;
    } else if (x < -kRoadHalfWidth) {
        mouseCenterX = std::min(mouseCenterX, mouseCenterXOriginal + (x + kRoadHalfWidth));
        x = -kRoadHalfWidth;
    }
    local.x = x;
    b->transform().SetLocalPosition(local);
}

// Works out both ends of the camera's path, then places the camera at the near one. The values
// come from the remote configuration.
void GameController::SetupMainCamera() {
    Camera* camera = mainCamera.get();
    if (!camera) return;
    if (GSetting::IsActiveCameraRadius) {
        const glm::vec3 ballPos = ball ? ball->transform().position() : glm::vec3(0.0f);
        // In radius mode the camera lies on the line from the ball through the origin, tilted by
        // the camera angle and set at the configured distance.
        glm::vec3 v = glm::vec3(0.0f) - ballPos;
        v = Euler::ToQuat(glm::vec3(RemoteCfg::GetFloat(RemoteKey::CameraAngle), 0.0f, 0.0f)) * v;
        // A ball standing at the origin gives no direction, and normalizing a zero vector would
        // yield invalid numbers, so the offset becomes zero instead.
        startCameraPos = glm::length(v) > 0.0f ? glm::normalize(v) * RemoteCfg::GetFloat(RemoteKey::CameraDistance) : glm::vec3(0.0f);
    } else {
        startCameraPos = glm::vec3(RemoteCfg::GetFloat(RemoteKey::CameraPosX), RemoteCfg::GetFloat(RemoteKey::CameraPosY),
                                   RemoteCfg::GetFloat(RemoteKey::CameraPosZ));
    }
    // Extends the start offset along its own direction. From (0, 3, -4), 5 units long, the end
    // lies at (0, 24, -32), 40 units out.
    endCameraPos = glm::length(startCameraPos) > 0.0f ? startCameraPos + glm::normalize(startCameraPos) * kEndCameraPullBack
                                                      : startCameraPos;
    Transform& t = camera->transform();
    t.SetLocalPosition(startCameraPos);
    // In radius mode the camera looks 10 degrees flatter than the angle it was placed with: 30
    // gives a pitch of 20.
    const float rotX = GSetting::IsActiveCameraRadius ? RemoteCfg::GetFloat(RemoteKey::CameraAngle) - 10.0f
                                                      : RemoteCfg::GetFloat(RemoteKey::CameraRotX);
    t.SetLocalEulerAngles(glm::vec3(rotX, 0.0f, 0.0f));
    camera->SetFieldOfView(static_cast<float>(RemoteCfg::GetInt(RemoteKey::CameraViewField)));
    mainCameraPos = t.localPosition();
}

// Brings just x back to the middle and keeps height and distance. Used when a road is ready and
// when a revive begins.
void GameController::RecenterCamera() {
    Camera* camera = mainCamera.get();
    if (!camera) return;
    glm::vec3 p = camera->transform().localPosition();
    p.x = 0.0f;
    camera->transform().SetLocalPosition(p);
    mainCameraPos = p;
}

// Called once before the start and then each frame of the run, so the bar already shows the right
// state while waiting.
void GameController::UpdateProgress() {
    const float progress = GetProgress();
    if (Image* fill = progressBarFill.get()) fill->SetFillAmount(progress);
    for (const Handle<GameObject>& star : stars) {
        GameObject* mark = star.get();
        Image* image = mark ? mark->GetComponent<Image>() : nullptr;
        if (!image) continue;
        // A mark's horizontal anchor is its fraction of the bar, on the same scale as the
        // progress. The small tolerance lights a mark at 0.5 from 0.499 on, so rounding does not
        // leave it dim.
        const float place = RectTransform::Of(*mark).anchorMin().x;
        image->SetColor(progress >= place - 0.001f ? glm::vec4(1.0f) : kStarUnreached);
    }
}

// Runs after the frame's updates, so the camera follows the ball's newest position.
void GameController::LateUpdate() {
    if (!isPlaying) return;
    UpdateProgress();
    Camera* camera = mainCamera.get();
    if (!camera) return;
    mainCameraPos = camera->transform().localPosition();
    // The camera closes a fixed share of the sideways gap each frame: a follow speed of 0.2 gives
    // 0.1, so a gap of 2 shrinks by 0.2. The lag softens quick steering.
    mainCameraPos.x += (BallLocal().x - mainCameraPos.x) * RemoteCfg::GetFloat(RemoteKey::CameraFollowSpeed) * 0.5f;
    camera->transform().SetLocalPosition(mainCameraPos);
}

void GameController::CameraEndGame(float time) {
    // An earlier move still under way would write the same position, so it is stopped first.
    StopSequence(cameraEnd_);
    cameraEnd_ = StartSequence(_CameraEndGame(time));
}

Sequence GameController::_CameraEndGame(float time) {
    // Without a positive time the camera stays where it is, and the division below is avoided.
    if (time <= 0.0f) co_return;
    for (float t = 0.0f;;) {
        t += Time::deltaTime() / time;
        if (Camera* camera = mainCamera.get()) {
            // The step may carry t past 1 on the last frame; the min lands the camera exactly on
            // endCameraPos.
            camera->transform().SetLocalPosition(startCameraPos + (endCameraPos - startCameraPos) * std::min(t, 1.0f));
        }
        if (t >= 1.0f) break;
        co_await NextFrame();
    }
}

// ---------------------------------------------------------------------------------------------
// Score and pickups

void GameController::AddScore(int value) {
    (void)value;
    // The combo itself is the score of a hit, so three hits from 0 add 1 + 2 + 3 = 6. At kMaxCombo
    // it stops growing and further hits add that same amount.
    combo = std::min(combo + 1, kMaxCombo);
    // Kept apart from combo, which a revive sets back to 0, so the best streak of the whole run is
    // remembered until Replay.
    comboMax = std::max(comboMax, combo);
    if (BallController* b = ball.get()) b->ShowScore(combo);
    ShowScoreStatus(Random::Range(1, 12));
    totalScore += combo;
    UIParts::SetText(scoreLb, std::to_string(totalScore));
}

// Id 0 is shown at once, past the counter; other ids go through it and appear only on the fourth
// call since the last one shown that way.
void GameController::ShowScoreStatus(int id) {
    if (GSetting::IsForScreenRecord) return;
    if (id != 0) {
        if (++countScoreStatus < 4) return;
        countScoreStatus = 0;
        // The id indexes the kScoreStatus table, so values outside it are turned away here.
        if (id < 1 || id > 12) return;
    }
    UIParts::SetText(lbScoreStatus, LocalizationManager::GetString(kScoreStatus[id]));
    StartSequence(_ShowScoreStatus());
}

// Three phases of 0.3 seconds: the text rises from 500 to 650 while growing, settles at 600 a
// little smaller, then fades out in place.
Sequence GameController::_ShowScoreStatus() {
    Text* label = lbScoreStatus.get();
    if (!label) co_return;
    Handle<Text> handle(label);
    Transform& t = label->transform();
    t.SetLocalPosition(glm::vec3(0.0f, 500.0f, 0.0f));
    t.SetLocalScale(glm::vec3(0.7f));
    label->SetColor(glm::vec4(1.0f));
    const struct Phase {
        float y0, y1, s0, s1, a0, a1;
    } phases[] = {{500, 650, 0.7f, 1.0f, 1, 1}, {650, 600, 1.0f, 0.8f, 1, 1}, {600, 600, 0.8f, 0.8f, 1, 0}};
    for (const Phase& p : phases) {
        for (float k = 0.0f;;) {
            co_await NextFrame();
            // The label can disappear during the wait, so the handle is checked before the
            // transform is touched again.
            if (!handle) co_return;
            k = std::min(1.0f, k + Time::deltaTime() / 0.3f);
            t.SetLocalPosition(glm::vec3(0.0f, Lerp(p.y0, p.y1, k), 0.0f));
            t.SetLocalScale(glm::vec3(Lerp(p.s0, p.s1, k)));
            label->SetAlpha(Lerp(p.a0, p.a1, k));
            if (k >= 1.0f) break;
        }
    }
    t.SetLocalPosition(glm::vec3(0.0f, 600.0f, 0.0f));
    t.SetLocalScale(glm::vec3(0.0f));
    label->SetAlpha(0.0f);
}

// Sets total and label together, so the two cannot drift apart on a reset.
void GameController::SetScore(int value) {
    totalScore = value;
    UIParts::SetText(scoreLb, std::to_string(totalScore));
}

// Sends a pickup effect from the ball's place on the screen to the given bar. Without a camera or
// a ball it starts from zero, and a missing bar is passed on as null with a zero target.
void GameController::FlyIn(GameObject* bar, int type) {
    glm::vec3 source(0.0f);
    if (Camera* camera = mainCamera.get(); camera && ball) source = camera->WorldToScreenPoint(ball->transform().position());
    if (FlatEffect* effect = FlatEffect::Instance.get()) {
        effect->AddEffectInGame(bar ? bar->transform().localPosition() : glm::vec3(0.0f), source, bar,
                                static_cast<FlatEffectType>(type));
    }
}

// The total changes at once and does not wait for the effect; an amount of 0 or less changes the
// count without one.
void GameController::AddGold(int amount) {
    totalGold += amount;
    if (amount > 0) FlyIn(goldBar.get(), static_cast<int>(FlatEffectType::INGAME_GOLD));
}

// Also used with a negative value by _CheckMisteryReward to take boxes away, which must not send
// anything flying.
void GameController::AddMistery(int value) {
    misteryCount += value;
    if (value > 0) FlyIn(misteryBar.get(), static_cast<int>(FlatEffectType::INGAME_MISTERY));
}

// Counts the note for this run and for the achievement in one go.
void GameController::AddNote() {
    ++noteCount;
    AchievementData::Add(AchievementType::NOTE_EVENT);
    FlyIn(noteBar.get(), static_cast<int>(FlatEffectType::INGAME_NOTE));
}
