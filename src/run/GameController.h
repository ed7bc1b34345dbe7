#pragma once
#include <array>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Sequence.h"
#include "run/NoteData.h"

class BallController;
class Button;
class Camera;
class CSplinePoint;
class Graphic;
class Image;
class InfiniteRun;
class ParticleSystem;
class Text;

// The run controller of the game scene: it prepares the scene for the selected song, hands the
// note lists to the road builder, waits for the first touch, starts and stops the run, steers the
// ball, moves the camera, keeps the run's counters (score, combo, gold, boxes, notes, revives) and
// leads every way out of a run (death, the song's end, replay, revive). The song loader, the road
// builder and runner, the ball, the result screen and the screen service call it through Instance.
class GameController : public Component {
public:
    static inline Handle<GameController> Instance;
    static constexpr int kMaxCombo = 20;
    static constexpr float kRoadHalfWidth = 4.75f;
    // Praise words by id; 0 is the miss.
    static constexpr std::array<const char*, 13> kScoreStatus{
        "Miss",    "Good",      "Awesome",   "Wonderful", "Marvellous", "Perfect",  "Incredible",
        "Fantastic", "Amazing", "Outstanding", "Excellent", "Exciting",  "Brilliant"};

    bool isPlaying = false;
    Handle<BallController> ball;
    float mouseCenterX = 0.0f;
    float mouseCenterXOriginal = 0.0f;
    float centerX = 0.0f;
    float destination = 0.0f;
    int continuePlayCount = 0;
    float timeScale = 1.0f;
    bool isWin = false;
    int totalScore = 0;
    int totalGold = 0;
    int combo = 0;
    int comboMax = 0;
    int misteryCount = 0;
    int noteCount = 0;
    int countScoreStatus = 0;
    bool isShowEndGame = false;
    // The key of the notice that a failed road build showed; empty while none failed.
    std::string failedNotice;
    std::array<bool, 3> misteryBox{false, false, false};
    std::array<bool, 3> misteryBoxBackup{false, false, false};
    bool isLoadedTutorial = false;
    bool isSendStartTutorial = false;
    glm::vec3 mainCameraPos{0.0f};
    glm::vec3 startCameraPos{0.0f};
    glm::vec3 endCameraPos{0.0f};
    float musicTimer = 0.0f;
    bool isShowTouchTip = false;

    // Interface and scene objects, bound by the scene file.
    Handle<GameObject> btnPlay;
    Handle<Button> btnNextAction;
    Handle<GameObject> endlessMode;
    Handle<Image> endlessModeBg;
    Handle<Text> endlessModeLb;
    Handle<GameObject> progressBar;
    Handle<Image> progressBarFill;
    std::vector<Handle<GameObject>> stars;
    Handle<Text> scoreLb;
    Handle<Text> lbScoreStatus;
    Handle<GameObject> objEndGameEffect_1;
    Handle<GameObject> objEndGameEffect_2;
    Handle<GameObject> tutorialTrans;
    Handle<Image> sprTutorialBg;
    Handle<Image> sprTutorial;
    Handle<Button> btnGo;
    Handle<GameObject> subTutorial;
    Handle<Camera> mainCamera;
    Handle<GameObject> gateEndGame;
    Handle<ParticleSystem> gateEndGameEffect;
    Handle<Image> fadeEndGameEffect;
    Handle<GameObject> goldBar;
    Handle<GameObject> misteryBar;
    Handle<GameObject> noteBar;
    Handle<GameObject> objPause;
    // The touch tip's fader: every graphic under objPause but objPause's own image, whose black
    // background fades by itself.
    std::vector<Handle<Graphic>> aniPause;
    Handle<GameObject> objTryTip;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;
    // Settings: a reference for each interface object above, by its field name.
    void Load(const PrefabNode& node, Resolver& resolver) override;

    // Run preparation and flow.
    void PrepareGamePlay(const std::vector<com::Norv::Data::NoteData>& easy,
                         const std::vector<com::Norv::Data::NoteData>& normal,
                         const std::vector<com::Norv::Data::NoteData>& advance);
    void PrepareGamePlayDone();
    void GenerateMisteryBox();
    void BtnPlay_Click();
    void BtnGo_Click();
    void BtnContinuePlay_Click();
    void Play();
    void OnEndSong();
    void ShowEndGame();
    void FadeEndGame(float delay, float timer);
    // Marks the run's result shown and opens the result screen.
    void OpenResult();
    void PlayEndGameEffect();
    void SetEndGamePoint(const CSplinePoint& point);
    void ShowEndlessMode();
    void ResetObject();
    void ResetValue();
    void Replay();
    void ContinuePlay();
    void CheckMisteryReward(float delay);
    void ShowEndTryMusicEvent();
    void ReleaseTouch();
    void Resume();
    void GenerateNoteEvent() {}
    void SetStarPosition(int id, float percent) { (void)id; (void)percent; }

    // Steering, camera and scoring.
    void TouchDown();
    void Steer();
    void SetupMainCamera();
    void UpdateProgress();
    void CameraEndGame(float time);
    void AddScore(int value);
    void ShowScoreStatus(int id);
    void SetScore(int value);
    void AddGold(int amount);
    void AddMistery(int value);
    void AddNote();

    // Readers.
    int GetStar() const;
    // Why this run never started: the key of the notice its song load or road build showed
    // ("READ_ERROR"); empty while the song loads, plays or has ended as a run.
    std::string LoadFailure() const;
    float GetProgress() const;
    int GetScore() const { return totalScore; }
    int GetGold() const { return totalGold; }
    int GetMistery() const { return misteryCount; }
    int GetNote() const { return noteCount; }
    int GetComboMax() const { return comboMax; }
    int GetContinueCount() const { return continuePlayCount; }
    // The run's way out has begun (death or end fade) and not yet been undone by a replay or revive.
    bool IsEnding() const { return isEnding_; }

    // Offered, called by no flow.
    Sequence StartTutorial();
    void HideTutorial();
    Sequence BtnPlayAnimation();
    Sequence Shake(Transform& target, float time);

private:
    Sequence _Play();
    Sequence _ShowTutorial();
    Sequence _HideTutorial();
    Sequence _ShowEndGame();
    Sequence _ShowEndGameDelay();
    Sequence _ShowContinueDelay();
    Sequence _FadeEndGame(float delay, float timer);
    Sequence _ShowEndlessMode();
    Sequence _CameraEndGame(float time);
    Sequence _ShowScoreStatus();
    Sequence _CheckMisteryReward(float delay);
    Sequence ShowBgTouchTip();
    Sequence _FadeTouchTip(float from, float to, float time);
    void RecenterCamera();
    void PaintTutorialBalls();
    void BindSongLoader();
    void LocalizeLabels();
    void BindRoadBuilder();
    void FlyIn(GameObject* bar, int type);
    bool ResultShowing() const;
    bool TouchTipOn() const;
    glm::vec3 BallLocal() const;

    bool isEnding_ = false;
    bool playButtonShown_ = false;
    SequenceHandle tutorialFade_;
    SequenceHandle cameraEnd_;
};
